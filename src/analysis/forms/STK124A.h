#pragma once
// "Item Sales Summary by Debtor": the document lines of one stock item for
// one debtor account on one day, sales and returns (drawn yellow), each
// with its document number, quantity, price, totals and profit. Prints the
// lines as report "STK316" through a session work table, and opens a line
// in full (STK124B). Modal; opened through the dialog seam as "STK124A".
#include "QueryModel.h"

#include "SysScreen.h"

class QLineEdit;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmSTK124A : public TModalScreen {
    Q_OBJECT
public:
    explicit TfrmSTK124A(QWidget* parent = nullptr);
    ~TfrmSTK124A() override;

    QString xAccount, xName, xStockCode, xDesc, xTranDate, xBranch;

    QLineEdit *edAccount, *edName, *edStockCode, *edDescription1;
    TSysGrid* cxGrid1;
    QToolButton *btnViewDetails, *btnExit, *btnPrint;
    TStatusBar* StatusBar;
    QString sTempTable;

    void FormShow();
    void BuildGrid();
    void ShowLineDetails();
    // Print/Preview: asks, fills the work table, runs the report, drops it.
    void PrintPreview();
    bool CreateWorkTable();
    // Fills the work table with the lines shown; false (reported) on failure.
    bool FillWorkTable();
    void PrintReport();
    bool IsReturnRow(int sourceRow) const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TQueryModel m_rows;
    bool m_shown = false;
};
