/*
 * Builds the list of salesrep commission runs by filling one shape record and handing it to the
 * base list class; the form class adds no behaviour of its own. The shape carries the texts, the
 * columns, the names of the related screens and table, and three callbacks for preparing the
 * query, deleting a run and printing it. The delete and print callbacks get only a grid and a row
 * number, so they read the run back from that row by field name.
 */
#include "POS050.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysReport.h"
#include "SysSalesComm.h"

using namespace qor;

namespace {

// Rebuilds the run from the grid row instead of reading it again from the database. Text that is
// not a number, an empty value included, turns into 0 here, and the result of scm_DeleteRun() is
// passed on unchanged.
bool deleteRun(const TSysGrid& grid, int row)
{
    TSalesCommRun run;
    run.ComNo = grid.SourceText(row, "ComNo").toInt();
    run.SalesExcl = grid.SourceText(row, "SalesExcl").toDouble();
    run.Commpaid = grid.SourceText(row, "Commpaid").toDouble();
    run.Netcommpaid = grid.SourceText(row, "Netcommpaid").toDouble();
    return scm_DeleteRun(run);
}

// Nothing is touched until the user agrees to print. The sr values are shared by all reports, so
// they are cleared before this run's criteria are added; otherwise those of an earlier report
// could be printed with it.
void printReport(const TSysGrid& grid, int row)
{
    if (!sg_AskPrint(QStringLiteral("Begin Printing Report ?")))
        return;
    const int comNo = grid.SourceText(row, "ComNo").toInt();
    sr_ClearReportParams();
    const QString where = scm_ReportWhere(comNo);
    // Both filters get the same condition on the commission number, so the two parts of the report
    // cover the same run; only the second is given an order.
    srWhere01 = where;
    srWhere02 = where;
    srOrderBy02 = QStringLiteral(" RepName ");
    sr_AddCriteria(QStringLiteral("Commission No."), QString::number(comNo));
    sr_AddCriteria(QStringLiteral("From Date"), grid.SourceText(row, "FromDate"));
    sr_AddCriteria(QStringLiteral("To Date"), grid.SourceText(row, "ToDate"));
    sr_AddCriteria(QStringLiteral("Base Limit"), sg_FormatAmount(grid.SourceText(row, "BaseLimit").toDouble()));
    sr_AddCriteria(QStringLiteral("Target Commission %"), sg_FormatAmount(grid.SourceText(row, "TargetComm").toDouble()));
    sr_AddCriteria(QStringLiteral("Below Target Commission %"),
                   sg_FormatAmount(grid.SourceText(row, "BelowTargetComm").toDouble()));
    sr_AddCriteria(QStringLiteral("Base GP%"), sg_FormatAmount(grid.SourceText(row, "BaseGP").toDouble()));
    sr_RunReport(QStringLiteral("POS"), QStringLiteral("POS050"));
}

TCommRunListShape shape()
{
    using K = TGridColumnKind;
    TCommRunListShape s;
    s.code = QStringLiteral("POS050");
    s.title = QStringLiteral("Salesrep Commissions");
    s.printTitle = QStringLiteral("POS050 - Branch Commissions");
    s.width = 820;
    s.columns = {
        {"ComNo", "Commission No.", 100, K::Integer, true},
        {"FromDate", "From Date", 80, K::Text, true},
        {"ToDate", "To Date", 80, K::Text, true},
        {"BaseLimit", "Base Limit", 90, K::Float, true},
        {"SalesExcl", "SalesExcl", 100, K::Float, true},
        {"DTODate", "DTODate", 80, K::Text, true},
        {"DTOUser", "DTOUser", 80, K::Text, true},
        {"RecID", "RecID", 50, K::Integer, false},
        {"CO", "CO", 40, K::Text, false},
        {"Branch", "Branch", 50, K::Text, false},
        {"CostExcl", "CostExcl", 100, K::Float, false},
        {"Profit", "Profit", 100, K::Float, false},
        {"NetSales", "NetSales", 100, K::Float, false},
        {"Commpaid", "Commpaid", 100, K::Float, false},
        {"Netcommpaid", "Netcommpaid", 100, K::Float, false},
        {"DTOTime", "DTOTime", 70, K::Text, false},
        {"DTOMacID", "DTOMacID", 100, K::Text, false},
    };
    s.runScreen = QStringLiteral("POS050A");
    s.viewScreen = QStringLiteral("POS050B");
    s.table = QStringLiteral("POSCommissionHdr");
    s.prepare = scm_PrepareRuns;
    s.deleteRun = deleteRun;
    s.printReport = printReport;
    return s;
}

} // namespace

TfrmPOS050::TfrmPOS050(QWidget* parent) : TfrmCommRunList(shape(), parent) {}
