#pragma once
// "Select a Debtor": a modal pick list of the company's debtors (shared
// debtor branch), without those of status "X". Without a filter it lists the
// first 500 by name; a search or "Show All" lists every match. Opened through
// deb_SelectDebtor.
#include "DataQuery.h"
#include "QueryModel.h"

#include <QDialog>

class QToolButton;
class TListSearchPanel;
class TStatusBar;
class TSysGrid;

class TfrmQOR002 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR002(QWidget* parent = nullptr);
    ~TfrmQOR002() override;

    QString xStartSearch;                 // input: a start filter on account or name
    QString xAccount, xName, xDefBranch;  // outputs: blank unless a debtor was chosen

    TQuery qryDebtors;
    TSysGrid* grdDebtors;
    TListSearchPanel* pnlSearch;
    TStatusBar* StatusBar;
    QToolButton *btnSelect, *btnExit, *btnAccount, *btnName, *btnGeneric, *btnCRM, *btnShowAll, *btnRestore;

    void FormShow();
    // Lists the debtors under filter (SQL conditions starting with " AND");
    // limited to 500 when limit is set. A failed read raises.
    void BuildGrid(const QString& filter, bool limit);
    void Choose();
    void ExitClick();
    void OpenSearch(const QString& label);
    void Search();
    void ShowAll();
    void RestoreGrid();
    int RowCount() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showCount();
    QString sSearchStatus;
    QString m_filter;
    bool m_searched = false;
    bool m_shown = false;
    TQueryModel m_rows;
};
