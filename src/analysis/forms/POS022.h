#pragma once
// "Sales/Return Stats  by Item": the item lines a branch sold and took back
// over a range of days, one row per type and item with cost, sales, profit,
// rebates and the four ratios, staged in the window's own work table. Opened
// from a day row of the branch statistics with the day, the branch code and
// its name in the text result slots 1 to 3; the first extract starts by
// itself a second after the window is shown.
#include "SysScreen.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS022 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS022(QWidget* parent = nullptr);
    ~TfrmPOS022() override;

    QLineEdit* edDate;
    QLineEdit* edBranchName;
    QDateEdit* edFromDate;
    QDateEdit* edToDate;
    QRadioButton* rbSales;
    QRadioButton* rbReturns;
    QRadioButton* rbALL;
    TSysGrid* cxGrid1;
    QTimer* Timer1;
    QToolButton *btnExtract, *btnExit, *btnItemStats, *btnDebtorSales;
    TStatusBar* StatusBar;

    QString sDate, sBranch, sTempFileName;
    int sRows = 0;

    // Runs an extract now (the timer's work).
    void Extract();
    void BuildGrid();
    void ItemStats();
    void DebtorSales();
    // Whether a grid row (source row) is a return, drawn light yellow.
    bool IsReturnRow(int sourceRow) const;

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void dropWorkTable();
    bool m_shown = false;
};
