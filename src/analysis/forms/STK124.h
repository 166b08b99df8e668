#pragma once
// "Stocks : Debtor/Item Sales Stats": who bought and who returned one stock
// item over a range of days, the document lines grouped by day, type,
// price, debtor and source branch, returns negated and drawn yellow, with the
// grid's footer of the sums and, when the user groups the rows, the group
// rows' quantities and the group footers' profits. An account narrows the list to one debtor. A row
// opens the item sales summary of that debtor and day (STK124A). Opened as a
// child window with the stock code, description and dates in the text
// result slots 1 to 4 and, in the Boolean slot 1, whether to read at once.
#include "SysScreen.h"

#include "QueryModel.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmSTK124 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmSTK124(QWidget* parent = nullptr);
    ~TfrmSTK124() override;

    QDateEdit* edFromDate;
    QDateEdit* edToDate;
    QLineEdit *edAccount, *edName, *edStockCode, *edLinkCode, *edDescription1;
    QToolButton *btnAccount, *btnStockCode, *btnViewDetails, *btnExit;
    TSysGrid* cxGrid1;
    TStatusBar* StatusBar;

    bool sAutoStart = false;
    int sItemRecID = 0;

    void FormShow();
    void BuildGrid();
    // Enter in "Stock Code": validates the code (the stock item find, then
    // the item search) and reads.
    void StockCodeEnter();
    // Leaving "Account No.".
    void AccountExit();
    void SearchStockItem();
    void SearchAccount();
    void ShowItemSummary();
    void Exit();
    // Whether a grid row (source row) is a return, drawn yellow.
    bool IsReturnRow(int sourceRow) const;

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearGrid();
    void showItem(int recId);
    TQueryModel m_rows;
    bool m_shown = false;
};
