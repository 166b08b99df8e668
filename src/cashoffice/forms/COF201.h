#pragma once
// "Cash Office : Bank Deposits": the editor of one deposit. A new deposit
// takes its slip number, reference, cash (its currency split when the split
// is on) and the ticked outstanding cheques; in delete mode the deposit is
// shown with its cheques and F10 deletes it. Modal.
#include "SysCofDeposits.h"
#include "SysCurrencySplit.h"
#include "SysFormParts.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TAmountBox;
class TStatusBar;

class TfrmCOF201 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF201(QWidget* parent = nullptr);

    int xFunction = 1;   // 1 new deposit, 3 delete
    int xRecID = 0;
    QString xDepositDate;
    QString xBranch;     // the branch whose cash office banks
    QString xReturn;     // "OK" after a save or a deletion

    QWidget* pnlMain;
    QLineEdit *edDepositDate, *edDepositTime, *edDepositSlip, *edReference;
    TAmountBox *edCash, *edCheques;
    QTableWidget* grdLines;
    QLabel* lblCheqCnt;
    QToolButton *dxSave, *dxExit, *dxSelectAll, *dxUnselectAll, *dxCurrency;
    TStatusBar* StatusBar;
    TCurrencyCapture Capture{TSplitTable::CashOffice};

    void FormShow();
    void BuildCheqGrid();
    void ExtractData();
    // Ticks or clears every cheque, then totals.
    void SelectAll(bool tick);
    void TickCheque(int row, bool tick);
    const QList<TCofDepositCheque>& Cheques() const { return m_cheques; }
    void dxSaveClick();
    void dxCurrencyClick();
    void btnCancelClick() override { reject(); }

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showCheques(bool checkable);
    void totalCheques();
    void refuse(const QString& text, QWidget* focus);
    QList<TCofDepositCheque> m_cheques;
    bool m_filling = false;
};
