#pragma once
// "Select a Creditor": a modal pick list of the company's creditors (shared
// creditor branch), without those of status "X", optionally only trade or
// non-trade creditors and those of one main account.
#include "DataQuery.h"
#include "QueryModel.h"

#include <QDialog>

class QToolButton;
class TGridFindPanel;
class TListSearchPanel;
class TStatusBar;
class TSysGrid;

class TfrmQOR001 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR001(QWidget* parent = nullptr);
    ~TfrmQOR001() override;

    // Inputs: "T" trade creditors only, "N" non-trade only; a main account;
    // a name filter for the first list only.
    QString xTrade, xMainAccount, xStart;
    // Outputs: "START" while open, "OK" after a choice, "CANCEL" after Exit.
    QString xReturn;
    int xRecID = 0;
    QString xAccount, xName, xHaldenAccNo, xStatus, xVATInd;

    TQuery qryCreditors;
    TSysGrid* grdCreditors;
    TListSearchPanel* pnlSearch;
    // The grid's find panel: any key but Enter typed in the grid opens it.
    TGridFindPanel* pnlFind;
    TStatusBar* StatusBar;
    QToolButton *btnSelect, *btnExit, *btnAccount, *btnName, *btnRestore;

    void FormShow();
    // Lists the creditors under the input conditions and filter; raises on
    // a failed read.
    void BuildGrid(const QString& filter);
    void Choose();
    void ExitClick();
    void Search();
    void RestoreGrid();
    int RowCount() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void failed(const QString& errorNo, const QString& text, const QString& routine, const EQorError& e);
    bool m_shown = false;
    TQueryModel m_rows;
};
