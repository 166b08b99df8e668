#pragma once
// "Store Budgets : Creditors": per supplier the budgeted, last year's and
// this year's sales for the full year and the year to date, with profit,
// income, rebates, net profit, GP percentages and growth. Read only; a
// store sees its own branch only.
#include "SysScreen.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmPOS320 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS320(QWidget* parent = nullptr);

    QComboBox* cmbBudYear;
    QComboBox* cmbBuyers;
    QComboBox* cmbBranch;
    QTabWidget* pgPages;
    QTableWidget* grdPerform;   // a row per supplier and the footer
    QLineEdit* edCreditor;
    QTableWidget* grdMonths;    // no action fills it
    QToolButton *btnViewMonths, *btnExit;
    TStatusBar* StatusBar;

    QString sBudYear, sBuyerCode, sBranch;
    QString PeriodLimit;   // the last period of the year to date, "yyyymm"

    void BuildGrid();
    void Exit();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    bool m_shown = false;
    bool m_loading = false;
};
