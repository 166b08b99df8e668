#pragma once
// "Alternate Suppliers": adds, changes or deletes one alternate supplier of
// a stock item (its code at that supplier, pack sizes, reorder type, status,
// buying costs) and shows the last goods received from that supplier. A
// save writes the row, its audit row and the offline tills' triggers in one
// batch and closes the screen. Modal; opened through the dialog seam as
// "STK119A" with xFunction (1 add, 2 update, 3 delete), xRecID and the item.
#include "SysAltSupplier.h"

#include "SysScreen.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TStatusBar;

class TfrmSTK119A : public TModalScreen {
    Q_OBJECT
public:
    explicit TfrmSTK119A(QWidget* parent = nullptr);
    ~TfrmSTK119A() override;

    int xFunction = 2;
    int xRecID = 0;
    QString xStockCode, xLinkCode, xDescription1, xMstAccount, xMstSuppCode;

    QWidget* pnlMain;
    QLineEdit *edSuppCode, *edName, *edUnits, *edPackSize, *edPackCase, *edCasePall, *edPinRuleCode, *edAccount;
    QToolButton* btnAccount;
    QComboBox *cmbReOrderType, *cmbSupplierStatus, *cmbStatusReason, *cmbCurrency;
    QLineEdit *edStockCode, *edDescription1;
    QLineEdit *edGRVDate, *edGRVNo, *edGRVCostIncl, *edGRVCCYCode, *edGRVCostExcl, *edGRVCCYCost;
    QLineEdit *edBuyCostExcl, *edCCYBuyCost, *edBuyCostIncl;
    QToolButton *btnSave, *btnExit;
    TStatusBar* StatusBar;

    // Whether the last save wrote its batch.
    bool Saved = false;

    void FormShow();
    void ExtractData();
    // Fills the last GRV group; false after a failed read (reported).
    bool Get_Last_GRV();
    // Leaving "Account No." (add mode).
    void AccountExit();
    void Select_Creditor();
    void dxSaveClick();
    TAltSupplierData ReadInput() const;
    TAltSupplierCall Call() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusField(const QString& name);
    bool m_shown = false;
};
