/*
 * Shows one cashier commission run with its totals and margins, and prints its report.
 * GetHeaderData() gets the figures from ccm_LoadFigures() and the period and item from the header
 * table, while prepareRows() supplies the query for the cashier rows. For printing, the rows are
 * copied into a work table whose name is kept in sTempTable, and the shared query cds01 reads them
 * from there. The name is given once and reused, while the table is dropped after each print and
 * again when the screen closes.
 */
#include "POS050E.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCashierComm.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMoney.h"
#include "SysReport.h"
#include "SysSession.h"
#include "SysTempTables.h"

#include <QCloseEvent>
#include <QLineEdit>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050E");

// Net profit is worked out per row as profit plus rebate, so 80 and 5 show as 85; if either is
// NULL, the sum is NULL too. The alias NETPROFIT is also the key in the column list and in
// profitColumns, so all three must change together.
void prepareRows(TQuery& q, int comNo)
{
    q.SQL << QStringLiteral("SELECT ComNo, CashierName, Quantity, SalesExcl, CostExcl, Profit + Rebate AS NETPROFIT,")
          << QStringLiteral("       Commission, TotalCommission")
          << QStringLiteral("  FROM PosCashierComDet WHERE CO = $1 AND Branch = $2 AND ComNo = $3")
          << QStringLiteral(" ORDER BY CashierName");
    q.Params << xCO << xBranch << QString::number(comNo);
}

TCommRunViewShape shape()
{
    using K = TGridColumnKind;
    TCommRunViewShape s;
    s.code = kScreen;
    s.title = QStringLiteral("Cashier Commissions");
    s.printTitle = QStringLiteral("POS050E - Cashier Commission Details");
    s.gridName = QStringLiteral("grdCashiers");
    s.status = QStringLiteral("Cashier Commission");
    s.width = 1080;
    s.height = 520;
    s.header = {
        {
            {"edComNo", "Comm No."},
            {"edFromDate", "From Date", 110, false},
            {"edToDate", "To Date", 110, false},
            {"edStockCode", "Stock Code", 180, false},
            {"edDescription", "Description", 300, false},
        },
        {
            {"edSalesExcl", "Total Sales Excl"},
            {"edCostExcl", "Total Cost Excl"},
            {"edNetProfit", "Net Profit"},
            {"edProfitLessCom", " Profit less Com"},
            {"edCom", "Com."},
        },
        {
            {"edGPLessCom", " GP% less Com", 110, true, "", " %"},
            {"edNetGP", "Net GP%", 110, true, "", " %"},
            {"edTotCashiers", "Tot Cashiers"},
            {"edTotQty", "Tot Qty"},
        },
    };
    s.columns = {
        {"CashierName", "Cashier Name", 180, K::Text, true},
        {"Quantity", "Quantity", 90, K::Float, true},
        {"SalesExcl", "Sales Excl", 100, K::Float, true},
        {"CostExcl", "Cost Excl", 100, K::Float, true},
        {"NETPROFIT", "Net Profit", 100, K::Float, true},
        {"Commission", "Commission", 100, K::Float, true},
        {"TotalCommission", "Total Commission", 110, K::Float, true},
        {"ComNo", "ComNo", 60, K::Integer, false},
    };
    s.prints = true;
    s.focusOnEveryRead = true;
    s.detailTable = QStringLiteral("POSCashierComDet");
    s.prepareRows = prepareRows;
    s.costColumns = {QStringLiteral("CostExcl")};
    s.profitColumns = {QStringLiteral("NETPROFIT")};
    // The header repeats cost and profit as totals, so these fields have to be listed as well as
    // the grid columns. The two percentages belong here because, together with the total sales,
    // they would give the profit away.
    s.costFields = {QStringLiteral("edCostExcl")};
    s.profitFields = {QStringLiteral("edProfitLessCom"), QStringLiteral("edNetProfit"), QStringLiteral("edGPLessCom"),
                      QStringLiteral("edNetGP")};
    return s;
}

} // namespace

// Field() looks the widgets up by the names given in shape(), and the members only point to them.
// The cashier grid is the base view's own grid under another name.
TfrmPOS050E::TfrmPOS050E(QWidget* parent) : TfrmCommRunView(shape(), parent)
{
    edFromDate = Field(QStringLiteral("edFromDate"));
    edToDate = Field(QStringLiteral("edToDate"));
    edStockCode = Field(QStringLiteral("edStockCode"));
    edDescription = Field(QStringLiteral("edDescription"));
    edSalesExcl = Field(QStringLiteral("edSalesExcl"));
    edCostExcl = Field(QStringLiteral("edCostExcl"));
    edNetProfit = Field(QStringLiteral("edNetProfit"));
    edProfitLessCom = Field(QStringLiteral("edProfitLessCom"));
    edCom = Field(QStringLiteral("edCom"));
    edGPLessCom = Field(QStringLiteral("edGPLessCom"));
    edNetGP = Field(QStringLiteral("edNetGP"));
    edTotCashiers = Field(QStringLiteral("edTotCashiers"));
    edTotQty = Field(QStringLiteral("edTotQty"));
    grdCashiers = grdRows;
}

// A name that is already set is kept, so showing the screen again goes on using the same work
// table.
void TfrmPOS050E::showEvent(QShowEvent* e)
{
    // The work table is named before the run is read.
    if (sTempTable.isEmpty())
        sTempTable = sg_TempTableName(kScreen);
    TfrmCommRunView::showEvent(e);
}

void TfrmPOS050E::closeEvent(QCloseEvent* e)
{
    // The drop needs the database, so it is skipped when the data module no longer exists.
    if (!sTempTable.isEmpty() && qData)
        stt_DropTable(sTempTable);
    TfrmCommRunView::closeEvent(e);
}

// Works in two steps, and a failure stops it where it stands. Without figures nothing on the
// screen changes; if the header query fails after that, the totals are already new while the
// period and item keep their earlier text.
void TfrmPOS050E::GetHeaderData()
{
    TCashierCommFigures f;
    if (!ccm_LoadFigures(m_comNo, f))
        return;
    edSalesExcl->setText(sg_FormatAmount(f.Sales, 2, true));
    edCostExcl->setText(sg_FormatAmount(f.Cost, 2, true));
    // Both profits and both percentages are worked out by the figures object from the one set of
    // totals loaded above, so they agree with the sales and cost shown beside them.
    edProfitLessCom->setText(sg_FormatAmount(f.ProfitLessCom(), 2, true));
    edNetProfit->setText(sg_FormatAmount(f.NetProfit(), 2, true));
    edCom->setText(sg_FormatAmount(f.TotalCommission, 2, true));
    edGPLessCom->setText(sg_FormatAmount(f.GPLessCom()));
    edNetGP->setText(sg_FormatAmount(f.NetGP()));
    edTotCashiers->setText(QString::number(f.Cashiers));
    edTotQty->setText(sg_FormatAmount(f.Quantity, 0, true));

    TQuery q(QStringLiteral("qryComHdr"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT FromDate, ToDate, StockCode, Description1 FROM PosCashierComHdr")
          << QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND ComNo = $3");
    q.Params << xCO << xBranch << QString::number(m_comNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCashierComHdr :-\r" + e.Message, kScreen, "GetHeaderData");
        return;
    }
    if (!q.IsEmpty()) {
        edFromDate->setText(q.FieldByName("FromDate").AsString());
        edToDate->setText(q.FieldByName("ToDate").AsString());
        edStockCode->setText(q.FieldByName("StockCode").AsString());
        edDescription->setText(q.FieldByName("Description1").AsString());
    }
    q.Close();
}

// The order matters: fill the work table, set the criteria, point cds01 at the table, run the
// report, then close the query and drop the table.
void TfrmPOS050E::PrintReport()
{
    // Covers a print that is asked for before showEvent() has named the table.
    if (sTempTable.isEmpty())
        sTempTable = sg_TempTableName(kScreen);
    // The work table holds this run's cashier rows only, while the report
    // runs.
    if (!ccm_FillReportTable(sTempTable, m_comNo)) {
        // A failed fill may have left the table behind, so it is dropped here too, and no report
        // is run.
        stt_DropTable(sTempTable);
        return;
    }
    sr_ClearReportParams();
    sr_AddCriteria(QStringLiteral("Commission No."), QString::number(m_comNo));
    // The item and dates are taken from the screen's fields, so GetHeaderData() must have filled
    // them before the report is printed.
    sr_AddCriteria(QStringLiteral("Stock Code"), edStockCode->text() + " - " + edDescription->text());
    sr_AddCriteria(QStringLiteral("From Date"), edFromDate->text());
    sr_AddCriteria(QStringLiteral("To Date"), edToDate->text());
    srUseCDS1 = 1;
    // cds01 is shared, so it may still be open with another user's SQL and parameters. It is
    // closed first, its SQL is replaced rather than added to, and the old parameters are cleared
    // because this statement has none.
    qData->cds01.Close();
    qData->cds01.SQL = QStringList{"SELECT * FROM " + sTempTable + " ORDER BY RecID"};
    qData->cds01.Params.clear();
    sr_RunReport(QStringLiteral("POS"), QStringLiteral("POS050E"));
    // The query is closed before the drop so that it no longer reads from the table being removed.
    qData->cds01.Close();
    stt_DropTable(sTempTable);
}
