#pragma once
// "Stock Control : Manufacturer Master Maintenance": adds, changes or
// deletes one manufacturer link of a stock item (manufacturer, OEM number
// and brand, EAN number). Modal; opened through the dialog seam as
// "STK156A" with xFunction (1 add, 2 change, 3 delete), xRecID, xStockCode
// and xLinkCode. A save that fails keeps the screen open with its input.
#include "SysManufItems.h"

#include "SysScreen.h"

class QLineEdit;
class QToolButton;
class TStatusBar;

class TfrmSTK156A : public TModalScreen {
    Q_OBJECT
public:
    explicit TfrmSTK156A(QWidget* parent = nullptr);
    ~TfrmSTK156A() override;

    int xFunction = 2;
    int xRecID = 0;
    QString xStockCode, xLinkCode;

    QWidget* pnlEdit;
    QLineEdit *edManufCode, *edManufName, *edOEMNumber, *edOEMBrand, *edEANNumber;
    QToolButton *btnManufCode, *btnOEMNumber, *btnSave, *btnExit;
    TStatusBar* StatusBar;

    bool Saved = false;

    void FormShow();
    void ExtractData();
    // The manufacturer check: fills the name; false when the code is not a
    // manufacturer (or the read failed, shown in the status bar).
    bool CheckManufacturer();
    void ManufCodeExit();
    void OEMNumberExit();
    void SelectManufacturer();
    void SelectOEMNumber();
    void dxSaveClick();
    TManufItem ReadInput() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_shown = false;
};
