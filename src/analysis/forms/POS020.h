#pragma once
// "Point of Sale : Branch Sales Stats": one row per day and trading branch
// over a date range with the day's sales less returns, and the grand totals
// below. From a row the branch day view (POS021) or the item statistics of
// that day and branch (POS022).
#include "SysScreen.h"
#include "SysSalesStats.h"

#include <QStandardItemModel>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS020 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS020(QWidget* parent = nullptr);

    // Grid columns (column 18, the total rounding, is not shown).
    enum { colDate, colBranch, colBranchName, colSlips, colSalesExcl, colSalesIncl, colVAT, colExempt,
           colCostExcl, colCostIncl, colProfit, colGP, colRebates, colNettProfit, colNettGP, colDiscount,
           colRoundUp, colRoundDown, colRounding, colCount };

    QDateEdit* edFromDate;
    QDateEdit* edToDate;
    QComboBox* cmbBranch;
    QComboBox* cmbBranchCat;
    TSysGrid* grdLines;
    QLineEdit *edSalesExcl, *edSalesIncl, *edCostExcl, *edCostIncl, *edRebates, *edNetProfit, *edGP, *edNettGP,
        *edProfit, *edRounding, *edAvgSale, *edSlips;
    QToolButton *btnExtract, *btnExit, *btnViewDetails, *btnLineStats;
    TStatusBar* StatusBar;

    QString sBranch;
    bool sDoExit = false;

    void Extract();
    void BuildGrid();
    void Exit();
    void ViewDetails();
    void ViewLineStats();
    // The workbook of the grid in the "Temp" folder, opened when written;
    // answers its path.
    QString ExportExcel();
    // The 19 cells of a grid row as the branch day view reads them.
    QStringList RowCells(int sourceRow) const;

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void clearGrid();
    void showTotals(const TBranchStatsTotals& t);
    QStandardItemModel m_rows;
    bool m_shown = false;
};
