#pragma once
// "Debtors Cheque Register": the cheques that debtors handed over at the
// branch, newest first, with searches by date, deposit date, account and
// amount. Adds, changes and deletes go through the details screen
// (POS030A); Deposit opens the deposit screen (POS030B).
#include "DataQuery.h"
#include "QueryModel.h"
#include "SysScreen.h"

#include <QPointer>

class QToolButton;
class TListSearchPanel;
class TStatusBar;
class TSysGrid;

class TfrmPOS030 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS030(QWidget* parent = nullptr);
    ~TfrmPOS030() override;

    TSysGrid* grdCheques;
    TListSearchPanel* pnlSearch;
    TStatusBar* StatusBar;
    QToolButton *btnAdd, *btnUpdate, *btnDelete, *btnDeposit, *btnExit;
    QToolButton *btnDate, *btnDepositDate, *btnAccount, *btnAmount;

    // Lists the register with an optional search condition; a failed read
    // is shown and the grid keeps what it showed.
    void BuildGrid(const QString& filter = QString());
    // 1 add, 2 update, 3 delete the current cheque through the details screen.
    void OpenCheque(int mode);
    void OpenSearch(const QString& label);
    void btnSearchClick();
    void DepositClick();
    void ExitClick();
    int RowCount() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_shown = false;
    TQueryModel m_rows;
    QPointer<TQorScreen> m_deposit;   // the deposit screen this register watches
};
