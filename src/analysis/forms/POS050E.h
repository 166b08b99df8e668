#pragma once
// "Cashier Commissions" for one run (the view of CommRunView.h): its item,
// period and totals with the gross-profit figures, one row per cashier, and
// the run's report. Cost and profit figures are shown only to users who may
// see them.
#include "CommRunView.h"

class TfrmPOS050E : public TfrmCommRunView {
    Q_OBJECT
public:
    explicit TfrmPOS050E(QWidget* parent = nullptr);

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

    // The session work table the report reads.
    QString sTempTable;

    void GetHeaderData() override;
    void PrintReport() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
