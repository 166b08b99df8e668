#pragma once
// "Sales Budgets : Performance Summary": per debtor the full-year budget,
// its share up to "Sales to Date", last year's sales for the year and up to
// the same date a year earlier, and this year's sales to date, with the
// percentages on budget and on last year. Prints and exports its grid.
#include "SysScreen.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmPOS311 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS311(QWidget* parent = nullptr);

    QComboBox* cmbBudgetYear;
    QComboBox* cmbCRM;
    QDateEdit* edCYExtDate;   // "Sales to Date"; blank until a budget header gives it
    QLineEdit* edLYDate;
    QLineEdit* edBudDays;
    QTableWidget* grdSummary;
    QToolButton *btnExtract, *btnExit, *btnPrint, *btnExcel;
    TStatusBar* StatusBar;
    QProgressBar* pbProgress;

    QString sBudgetYear, sBudFromAP, sBudToAP, sBudFromAPFromDate, sBudToAPToDate, sBudFromLYFromDate, sCRMCode;
    int sBudDays = 0;

    // "Sales to Date" as text, empty when blank; setting an empty text
    // blanks it.
    QString SalesToDate() const;
    void SetSalesToDate(const QString& date);

    // Works out the dates and the days into the year and builds the grid;
    // with a date missing it says which and reads nothing.
    void ExtractData();
    void BuildGrid();
    void PrintGrid();
    // Asks, then writes the grid to "POS311-<date>-<seconds>.xlsx" in the
    // "Temp" folder and opens it; answers the path, empty when not written.
    QString ExcelExport();
    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool budgetYearChanged();
    bool m_shown = false;
    bool m_loading = false;
};
