#pragma once
// "Deposit Cheques": lists the branch's cheques that are not yet deposited
// with a cheque date on or before the chosen date; the ticked ones are
// marked deposited on the deposit date. Cheques that could not be deposited
// stay ticked and are named in one message.
#include "SysScreen.h"

class QLineEdit;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmPOS030B : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS030B(QWidget* parent = nullptr);
    ~TfrmPOS030B() override;

    enum Column { colSelect = 0, colStatus, colCheqDate, colCheqNo, colAmount, colAccount, colName, colRecID };

    QLineEdit *edtCheqDate, *edtDepositDate;
    QTableWidget* grdCheques;
    QToolButton *btnDeposit, *btnMarkAll, *btnClearAll, *btnExit;
    TStatusBar* StatusBar;

    // Loads the cheques for the cheque date, all unticked.
    void edCheqDateExit();
    void MarkAll(bool ticked);
    void dxExecuteClick();
    bool Ticked(int row) const;
    int RecIDOf(int row) const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_shown = false;
};
