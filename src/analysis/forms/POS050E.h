#pragma once
// "Cashier Commissions" for one run: its item, period and totals with the
// gross-profit figures, one row per cashier, and the run's report. It takes
// the run number from the first integer result slot when it is shown and
// sets the slot back to 0. Cost and profit figures are shown only to users
// who may see them.
#include "SysScreen.h"

class QLineEdit;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS050E : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS050E(QWidget* parent = nullptr);

    QLineEdit* edComNo;
    QLineEdit* edFromDate;
    QLineEdit* edToDate;
    QLineEdit* edStockCode;
    QLineEdit* edDescription;
    QLineEdit* edSalesExcl;
    QLineEdit* edCostExcl;
    QLineEdit* edNetProfit;
    QLineEdit* edProfitLessCom;
    QLineEdit* edCom;
    QLineEdit* edGPLessCom;
    QLineEdit* edNetGP;
    QLineEdit* edTotCashiers;
    QLineEdit* edTotQty;
    TSysGrid* grdCashiers;
    TStatusBar* StatusBar;
    QToolButton* btnPrint;
    QToolButton* btnExit;

    // The session work table the report reads.
    QString sTempTable;

    int ComNo() const { return m_comNo; }
    void GetHeaderData();
    // False when the read failed.
    bool ExtractData();
    void PrintReport();

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int m_comNo = 0;
    bool m_shown = false;
};
