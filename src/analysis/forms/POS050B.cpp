/*
 * Shows one salesrep commission run: its header values above and a grid with its detail rows
 * below. shape() describes the fields, the columns and which of them reveal cost or profit, and
 * the constructor then fetches the finished fields by name. Header and rows are read by separate
 * queries, GetHeaderData() and prepareRows(), which use the same key of company, branch and run
 * number, so a change to that key has to be made in both.
 */
#include "POS050B.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysSession.h"

#include <QLineEdit>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050B");

// Only fills in the SQL and its parameters; opening the query is left to the caller. The
// parameters must be added in the order of $1 to $3.
void prepareRows(TQuery& q, int comNo)
{
    // GPPerc is worked out in the query from the row's own figures: sales of 200 with a profit of
    // 50 give 50 / 200 * 100 = 25, and a loss of 50 gives -25. The CASE keeps zero sales from
    // causing a division by zero, and a missing amount also ends in the ELSE branch as 0.
    q.SQL << QStringLiteral("SELECT d.*, CASE WHEN d.SalesExcl <> 0 AND d.Profit <> 0")
          << QStringLiteral("            THEN d.Profit / d.SalesExcl * 100 ELSE 0 END AS GPPerc")
          << QStringLiteral("  FROM PosCommissionDet d WHERE d.CO = $1 AND d.Branch = $2 AND d.ComNo = $3")
          << QStringLiteral(" ORDER BY d.RepName");
    q.Params << xCO << xBranch << QString::number(comNo);
}

TCommRunViewShape shape()
{
    using K = TGridColumnKind;
    TCommRunViewShape s;
    s.code = kScreen;
    s.title = QStringLiteral("Salesrep Commissions");
    s.printTitle = QStringLiteral("POS050B - Branch Commission Details");
    s.gridName = QStringLiteral("grdReps");
    s.width = 980;
    s.height = 480;
    // The names in this list are the ones the constructor passes to Field(), so a field must be
    // renamed in both places.
    s.header = {
        {
            {"edComNo", "Commission No.", 110, false},
            {"edFromDate", "From Date", 110, false},
            {"edToDate", "To Date", 110, false},
            {"edBaseLimit", "Base Limit", 110, true, "0.00"},
        },
        {
            {"edTargetComm", "Target Commission %", 110, true, "0.00"},
            {"edBaseGP", "Base GP%", 110, true, "0.00", " %"},
            {"edBelowTargetComm", "Below Target Commission %", 110, true, "0.00"},
        },
    };
    s.columns = {
        {"RepCode", "Rep Code", 70, K::Text, true},
        {"RepName", "Salesrep Name", 160, K::Text, true},
        {"SalesExcl", "Sales Excl", 100, K::Float, true},
        {"CostExcl", "Cost Excl", 100, K::Float, true},
        {"Profit", "Profit", 100, K::Float, true},
        {"GPPerc", "G.P %", 70, K::Float, true},
        {"Commission", "Commission", 100, K::Float, true},
        {"Netcommission", "Net Commission", 100, K::Float, true},
        {"Invoices", "Invoices", 70, K::Integer, true},
        {"Crnotes", "CRNotes", 70, K::Integer, true},
        {"Cashsalecnt", "CashSaleCnt", 80, K::Integer, true},
        {"CashSales", "CashSales", 100, K::Float, true},
        {"Accsalecnt", "AccSaleCnt", 80, K::Integer, true},
        {"AccountSales", "AccountSales", 100, K::Float, true},
        {"Cashretncnt", "CashRetnCnt", 80, K::Integer, true},
        {"CashReturns", "CashReturns", 100, K::Float, true},
        {"Accretncnt", "AccRetnCnt", 80, K::Integer, true},
        {"AccReturns", "AccReturns", 100, K::Float, true},
        {"RecID", "RecID", 50, K::Integer, false},
        {"CO", "CO", 40, K::Text, false},
        {"Branch", "Branch", 50, K::Text, false},
        {"ComNo", "ComNo", 60, K::Integer, false},
    };
    s.detailTable = QStringLiteral("POSCommissionDet");
    s.prepareRows = prepareRows;
    // GPPerc is listed with the profit because the sales column stands beside it: 25 % on sales of
    // 200 would tell a user the hidden profit of 50.
    s.costColumns = {QStringLiteral("CostExcl")};
    s.profitColumns = {QStringLiteral("Profit"), QStringLiteral("GPPerc")};
    return s;
}

} // namespace

// The members are shortcuts to widgets that the base view has made from the shape, so nothing is
// created here, and grdReps is the same grid as grdRows.
TfrmPOS050B::TfrmPOS050B(QWidget* parent) : TfrmCommRunView(shape(), parent)
{
    edFromDate = Field(QStringLiteral("edFromDate"));
    edToDate = Field(QStringLiteral("edToDate"));
    edBaseLimit = Field(QStringLiteral("edBaseLimit"));
    edTargetComm = Field(QStringLiteral("edTargetComm"));
    edBaseGP = Field(QStringLiteral("edBaseGP"));
    edBelowTargetComm = Field(QStringLiteral("edBelowTargetComm"));
    grdReps = grdRows;
}

// Relies on m_comNo being set already. If the query fails, the error is shown and the fields keep
// their text; if no row is found, they keep it without a message.
void TfrmPOS050B::GetHeaderData()
{
    TQuery q(QStringLiteral("qryCommHdr"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM PosCommissionHdr WHERE CO = $1 AND Branch = $2 AND ComNo = $3");
    q.Params << xCO << xBranch << QString::number(m_comNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCommissionHdr :-\r" + e.Message, kScreen, "GetHeaderData");
        return;
    }
    if (!q.IsEmpty()) {
        // The lambda holds a reference to q and reads its current row, so it may be used only
        // while the query is open, before the Close() below.
        const auto amount = [&q](const char* f) { return sg_FormatAmount(q.FieldByName(QString::fromLatin1(f)).AsFloat()); };
        edFromDate->setText(q.FieldByName("FromDate").AsString());
        edToDate->setText(q.FieldByName("ToDate").AsString());
        edBaseLimit->setText(amount("BaseLimit"));
        edTargetComm->setText(amount("TargetComm"));
        edBaseGP->setText(amount("BaseGP"));
        edBelowTargetComm->setText(amount("BelowTargetComm"));
    }
    q.Close();
}
