#pragma once
// "Store Budget Performance : Debtors": each debtor's sales budget of a
// budget year against the year's actual sales and last year's, with profit,
// rebates and growth; "View Months" splits one debtor's figures by period.
// Read only.
#include "SysScreen.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmPOS310 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS310(QWidget* parent = nullptr);

    QComboBox* cmbBudgetYear;
    QComboBox* cmbCRM;
    QTabWidget* pgPages;
    QTableWidget* grdSummary;   // a row per debtor and the footer
    QLineEdit* edDebtor;
    QTableWidget* grdMonths;    // a row per period and the footer
    QToolButton *btnViewMonths, *btnExit;
    TStatusBar* StatusBar;

    QString sBudgetYear, sCRMCode, sAccount, sName;

    void BuildGrid();
    void ViewMonths();
    void Exit();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool m_shown = false;
    bool m_loading = false;
};
