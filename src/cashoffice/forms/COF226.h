#pragma once
// "Cash Office : COF Till Pickup Maintenance": adds a cash-office pickup row
// by hand (xFunction 1) or changes the amounts of one (xFunction 2, xRecID),
// with its currency split; "Import Pickups" fills the amounts from the
// day's till pickups. The rows are the consolidation's allocation source;
// the cash-office till totals are not moved. Modal; the consolidation
// opens it. A failed save keeps the screen open with its values.
#include "PickupAmountBoxes.h"
#include "SysCurrencySplit.h"
#include "SysFormParts.h"

class QGroupBox;
class QLineEdit;
class QToolButton;
class TStatusBar;

class TfrmCOF226 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF226(QWidget* parent = nullptr);

    int xFunction = 1;
    int xRecID = 0;
    QString xBranch;   // the rows' branch: the session's unless given
    QString xReturn = QStringLiteral("CANCEL");   // "OK" once saved

    QLineEdit *edCOFTillNo, *edName, *edPickUpDate, *edPickUpTime;
    TPickupAmountBoxes Updated, Current;
    QGroupBox* grpFunctions;
    QToolButton *dxSave, *dxImport, *dxCurrency, *dxExit;
    TStatusBar* StatusBar;
    TCurrencyCapture Capture{TSplitTable::CashOffice};

    void FormShow();
    void ExtractData();
    bool edCOFTillNoExit();
    void ImportPickups();
    void dxCurrencyClick();
    bool dxSaveClick();
    void btnCancelClick() override { reject(); }

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int sCashupNo = 0;
};
