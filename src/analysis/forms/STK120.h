#pragma once
// "Stock Item : Sales Stats": one stock item of a branch on nine pages: its
// sales by accounting period with a six-line summary, a period day by day,
// its costs and selling prices, and its goods received, transfers, purchase
// orders, promotions, supplier rebate, alternate suppliers and manufacturer
// items. Opened as a new child window each time with the stock code,
// description, item type text ("P - ..." for an item with packs) and branch
// in the text result slots 1 to 4; the pages load a second after the window
// is created, and again a second after another pack is chosen.
#include "SysScreen.h"
#include "SysSTKEnquiry.h"

#include "QueryModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QShortcut;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmSTK120 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmSTK120(QWidget* parent = nullptr);
    ~TfrmSTK120() override;

    // Page positions.
    enum { pgSalesStats, pgGRV, pgIBT, pgOrders, pgPromos, pgRebates, pgDailyStats, pgAltSuppliers, pgOEM };

    QLineEdit *edStockCode, *edDescription1, *edSuppCode, *edBarcode, *edLinkCode, *edUnits;
    QLabel *lblLinkCode, *lblUnits;
    QComboBox* cmbLinkCode;
    QTabWidget* PageControl;
    // Sales Stats
    QTableWidget *grdSalesStats, *grdSalesSummary, *grdItemPrices;
    QLineEdit *edLastCostExcl, *edLastCostIncl, *edAvgCostExcl, *edAvgCostIncl, *edBuyCostExcl, *edBuyCostIncl,
        *edRebateLastExcl, *edRebateAvgExcl;
    // Daily Stats
    QTableWidget* grdDailyStats;
    // history pages
    TSysGrid *grdGRV, *grdIBTReceived, *grdIBTSent, *grdOrders, *grdRebates, *grdOEM;
    QTableWidget *grdPromo, *grdAltSuppliers;
    QLineEdit *edRebateNo, *edRebateDesc, *edValidFrom, *edValidTo, *edRebateName, *edRebateAccount;
    QLabel* lblRebateTotal;
    QTimer* Timer1;
    QToolButton* btnExit;
    TStatusBar* StatusBar;
    QList<QShortcut*> PageKeys;   // Ctrl+1 to Ctrl+6

    QString sBranch, sStockType;
    QString sSupplier, sSuppName, sSuppStatus, sSuppStatusReason, sForeignCCY;
    double sForeignBuyCost = 0;
    bool sRebatesHidden = false;
    // The last progress shown (for the progress panel).
    int Progress = 0;
    TSkeTxTpCache TxTpCache;

    int Units() const;

    // The load sequence and its steps.
    void Build_ItemStats();
    void GetStockData();
    void Read_Periods();
    void Build_SalesStats();
    void Build_SalesSummary();
    void LoadSellingPrices();
    void ShowDailyStats(const QString& month);
    void BuildGrid_GRV();
    void BuildGrid_IBT();
    void BuildGrid_Orders();
    void BuildGrid_Promos();
    bool BuildGrid_Rebates();
    void BuildGrid_AltSuppliers();
    void BuildGrid_OEM();

    // Double-clicks.
    void SalesStatsDblClick(int row);
    void AltSuppliersDblClick(int row);
    void OEMDblClick(int sourceRow);
    // A pack chosen: the load runs again a second later.
    void LinkCodeChange();
    // Selects a page by its position when its tab is shown.
    void SelectPage(int position);
    // Exit by page.
    void Exit();
    // The export of the active page's grid; the file written, blank when
    // nothing was exported.
    QString ExportExcel();

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormShow();
    void setProgress(int percent);
    void putStatRow(QTableWidget* grid, int row, int firstValue, const TSkeStatRow& r, bool net);
    int firstShownPage() const;
    bool m_shown = false;
    TQueryModel m_grv, m_ibtReceived, m_ibtSent, m_orders, m_rebates, m_oem;
};
