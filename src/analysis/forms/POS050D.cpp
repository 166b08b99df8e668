/*
 * Builds the list of cashier commission runs from one shape record, which the constructor hands to
 * the base list class. The run query comes from ccm_PrepareRuns(), while deleting goes through the
 * local callback, which collects the run's values from the grid row. No print callback is set,
 * because a run's report is printed from the screen that shows it.
 */
#include "POS050D.h"

#include "SysCashierComm.h"

namespace {

// Takes the run's number, item and totals from the row as the list loaded them, without another
// query. The stock code stays text, while the other values become 0 if they are not numeric.
bool deleteRun(const TSysGrid& grid, int row)
{
    TCashierCommRun run;
    run.ComNo = grid.SourceText(row, "ComNo").toInt();
    run.StockCode = grid.SourceText(row, "StockCode");
    run.Quantity = grid.SourceText(row, "Quantity").toDouble();
    run.TotalCommission = grid.SourceText(row, "TotalCommission").toDouble();
    return ccm_DeleteRun(run);
}

TCommRunListShape shape()
{
    using K = TGridColumnKind;
    TCommRunListShape s;
    s.code = QStringLiteral("POS050D");
    s.title = QStringLiteral("Cashier Commissions");
    s.printTitle = QStringLiteral("POS050D - Branch Cashier Commissions");
    s.width = 880;
    s.columns = {
        {"ComNo", "Commission No.", 100, K::Integer, true},
        {"FromDate", "From Date", 80, K::Text, true},
        {"ToDate", "To Date", 80, K::Text, true},
        {"Quantity", "Quantity", 90, K::Float, true},
        {"TotalCashiers", "Cashiers", 80, K::Float, true},
        {"Commission", "Commission", 90, K::Float, true},
        {"DTODate", "DTODate", 80, K::Text, true},
        {"DTOUser", "DTOUser", 80, K::Text, true},
        {"TotalCommission", "Total Commission", 100, K::Float, false},
        {"StockCode", "Stock Code", 100, K::Text, false},
    };
    s.runScreen = QStringLiteral("POS050C");
    s.viewScreen = QStringLiteral("POS050E");
    s.table = QStringLiteral("POSCashierComHdr");
    s.prepare = ccm_PrepareRuns;
    s.deleteRun = deleteRun;
    return s;
}

} // namespace

TfrmPOS050D::TfrmPOS050D(QWidget* parent) : TfrmCommRunList(shape(), parent) {}
