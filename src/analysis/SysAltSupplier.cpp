/*
 * Reads, checks and writes the alternate supplier rows of a stock item. A caller has to run
 * asp_Validate before an add or update, because asp_Save makes none of those checks itself.
 * asp_Save takes the row's statement from asp_Statement, queues it with the audit SQL and the till
 * triggers in the shared sg_ batch, and has the data module run that batch. Company, branch and
 * user come from session globals, so the result depends on the current session as well as on the
 * arguments.
 */
#include "SysAltSupplier.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysOTLTriggers.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "vtSysAudit.h"

using namespace qor;

namespace {

// Gives null while there is no data module; asp_Save makes the same test before it runs the batch.
TDBConnection* company() { return qData ? &qData->Corvane : nullptr; }

double num(const TQuery& q, const char* field) { return q.FieldByName(QString::fromLatin1(field)).AsFloat(); }
QString text(const TQuery& q, const char* field) { return q.FieldByName(QString::fromLatin1(field)).AsString(); }

// The audit texts of a mode: form code, field description and old text.
struct TAudit {
    QString txTp, fieldDesc, oldText;
};
TAudit auditOf(const TAltSupplierCall& call, const TAltSupplierData& data)
{
    // Function has to be 1, 2 or 3: another value would get the update texts here but an insert in
    // asp_Statement. An update is described by its supplier code, an add or delete by its account,
    // while the old text is the account in each case.
    switch (call.Function) {
    case 1:
        return {QStringLiteral("STKASA"), "Add Alternate Supplier : " + data.Account, data.Account};
    case 3:
        return {QStringLiteral("STKASD"), "Delete Supplier : " + data.Account, data.Account};
    default:
        return {QStringLiteral("STKASU"), "Update Alternate Supplier : " + data.SuppCode, data.Account};
    }
}

} // namespace

bool asp_ReadRow(int recId, TAltSupplierData& out)
{
    TQuery q(QStringLiteral("qryAltSupplier"), company());
    q.SQL = QStringList{QStringLiteral("SELECT * FROM STKAltSuppliers WHERE RecID = $1::integer")};
    q.Params = {QString::number(recId)};
    q.Open();
    // With no row found, out keeps whatever the caller had in it. When one is found, the GRV date,
    // number and costs are still left as they were; of that group just the currency code and cost
    // are filled.
    if (q.Eof())
        return false;
    out.Account = text(q, "Account");
    out.Name = text(q, "Name");
    out.SuppCode = text(q, "SuppCode");
    out.Units = num(q, "Units");
    out.PackSize = text(q, "PackSize");
    out.PackCase = num(q, "PackCase");
    out.CasePall = num(q, "CasePall");
    out.ReOrderType = text(q, "ReOrderType");
    out.PinRuleCode = text(q, "PinRuleCode");
    out.SupplierStatus = text(q, "SupplierStatus");
    out.StatusReason = text(q, "StatusReason");
    out.BuyCostExcl = num(q, "BuyCostExcl");
    out.BuyCostIncl = num(q, "BuyCostIncl");
    out.CCYCode = text(q, "CCYCode");
    out.CCYBuyCost = num(q, "CCYBuyCost");
    out.GRVCCYCode = text(q, "GRVCCYCode");
    out.GRVCCYCost = num(q, "GRVCCYCost");
    return true;
}

TAltLastGRV asp_LastGRV(const QString& stockCode, const QString& account)
{
    TQuery q(QStringLiteral("qryLastGRV"), company());
    // RecID breaks the tie between lines of the same date, so the line with the highest RecID is
    // taken.
    q.SQL = QStringList{QStringLiteral(
        "SELECT GRVDate, GRVNo, RecvTotalIncl, RecvQty, RecvPrice FROM STKGRVDetl"
        " WHERE CO = $1 AND Branch = $2 AND StockCode = $3 AND Account = $4 ORDER BY GRVDate DESC, RecID DESC LIMIT 1")};
    q.Params = {xCO, xSHSTK, stockCode, account};
    q.Open();
    TAltLastGRV g;
    if (q.Eof())
        return g;
    g.Found = true;
    g.Date = text(q, "GRVDate");
    bool ok = false;
    // A blank or non-numeric GRVNo ends as 0 and the rest of the line is still returned.
    g.GRVNo = text(q, "GRVNo").trimmed().toInt(&ok);
    if (!ok)
        g.GRVNo = 0;
    // The inclusive cost is worked out per unit: a line total of 230 over 10 received gives 23.
    // The test keeps a zero quantity from dividing. The exclusive cost is RecvPrice as stored and
    // is not divided.
    const double qty = num(q, "RecvQty");
    g.CostIncl = qty != 0 ? num(q, "RecvTotalIncl") / qty : 0;
    g.CostExcl = num(q, "RecvPrice");
    return g;
}

TAltSupplierCheck asp_Validate(const TAltSupplierCall& call, const TAltSupplierData& data)
{
    TAltSupplierCheck c;
    if (data.SuppCode.trimmed().isEmpty())
        return {QStringLiteral("SuppCode must be entered"), QStringLiteral("edSuppCode"), QString()};
    // Both sides are trimmed, so padding cannot hide a match; two blank accounts also count as the
    // same and are refused.
    if (data.Account.trimmed() == call.MstAccount.trimmed())
        return {QStringLiteral("Alternate Supplier Account CANNOT be Same as Master Supplier Account"),
                QStringLiteral("edAccount"), QString()};
    if (data.SuppCode.trimmed() == call.MstSuppCode.trimmed())
        return {QStringLiteral("Alternate Supplier Code CANNOT be Same as Master Supplier Code"),
                QStringLiteral("edAccount"), QString()};
    // An update runs both lookups too, but only a failed read can refuse it. Its own row may
    // already hold the code, so a hit proves no duplicate there.
    const bool adding = call.Function == 1;
    TQuery q(QStringLiteral("qryCheck"), company());
    q.SQL = QStringList{QStringLiteral("SELECT StockCode, LinkCode, Description1 FROM STKMaster WHERE CO = $1"
                                       " AND Branch = $2 AND Supplier = $3 AND SuppCode = $4 ORDER BY RecID LIMIT 1")};
    q.Params = {xCO, xSHSTK, data.Account, data.SuppCode};
    try {
        q.Open();
    } catch (const EQorError& e) {
        return {"SQL Error on Table: STKMASTER :-\r" + e.Message, QStringLiteral("edSuppCode"), QStringLiteral("200087")};
    }
    // The error number sends this refusal to the error screen, although no read failed; the
    // alternate code refusal below has none and goes to the status bar.
    if (adding && !q.Eof())
        return {"Supplier Code Already Exists for Item:\r" + text(q, "StockCode") + "/" + text(q, "Description1"),
                QStringLiteral("edSuppCode"), QStringLiteral("999-99")};
    // Params is not set again, so the second statement has to take the same four values in the
    // same order: company, branch, account, supplier code.
    q.Close();
    q.SQL = QStringList{QStringLiteral("SELECT StockCode, LinkCode FROM STKAltSuppliers WHERE CO = $1 AND Branch = $2"
                                       " AND Account = $3 AND SuppCode = $4 ORDER BY RecID LIMIT 1")};
    try {
        q.Open();
    } catch (const EQorError& e) {
        return {"SQL Error on Table: STKALTSUPPLIERS :-\r" + e.Message, QStringLiteral("edSuppCode"),
                QStringLiteral("200088")};
    }
    if (adding && !q.Eof())
        return {"Suppcode already an Alternate Code to [" + text(q, "StockCode") + "] ", QStringLiteral("edSuppCode"),
                QString()};
    return c;
}

QString asp_Statement(const TAltSupplierCall& call, const TAltSupplierData& d)
{
    if (call.Function == 3)
        return QStringLiteral("DELETE FROM STKAltSuppliers WHERE RecID = ") + vt_Integer(call.RecID);
    const QString date = sg_GetDate(0), time = sg_GetTime();
    // Generic over its target: it needs just a Set(column, value), which TUpdateSQL has and TAdd
    // supplies for the insert. A column added here is written by both modes. Item, account, name
    // and the goods-received columns are left out, so an update does not change them.
    auto common = [&](auto& s) {
        s.Set("SuppCode", vt_Text(d.SuppCode, 50));
        s.Set("Units", vt_Amount(d.Units));
        s.Set("PackSize", vt_Text(d.PackSize, 10));
        s.Set("PackCase", vt_Amount(d.PackCase));
        s.Set("CasePall", vt_Amount(d.CasePall));
        s.Set("ReOrderType", vt_Text(d.ReOrderType, 1));
        s.Set("PinRuleCode", vt_Text(d.PinRuleCode, 5));
        s.Set("SupplierStatus", vt_Text(d.SupplierStatus, 10));
        s.Set("StatusReason", vt_Text(d.StatusReason, 10));
        s.Set("BuyCostExcl", vt_Amount(d.BuyCostExcl));
        s.Set("BuyCostIncl", vt_Amount(d.BuyCostIncl));
        s.Set("CCYCode", vt_Text(d.CCYCode, 3));
        s.Set("CCYBuyCost", vt_Amount(d.CCYBuyCost));
        s.Set("DTODate", vt_Text(date));
        s.Set("DTOTime", vt_Text(time));
        s.Set("DTOUser", vt_Text(xUserCode, 10));
        s.Set("DTOMacID", vt_Text(xComputerName, 20));
    };
    if (call.Function == 2) {
        TUpdateSQL u(QStringLiteral("STKAltSuppliers"));
        common(u);
        // The RecID condition confines the update to the one row.
        u.Where(QStringLiteral("RecID"), vt_Integer(call.RecID));
        return u.Text();
    }
    // Gives TInsertSQL the Set that common expects. It holds a reference, so the insert must
    // outlive it.
    struct TAdd {
        TInsertSQL& i;
        void Set(const char* c, const QString& v) { i.Add(QString::fromLatin1(c), v); }
    };
    TInsertSQL i(QStringLiteral("STKAltSuppliers"));
    TAdd a{i};
    a.Set("CO", vt_Text(xCO));
    a.Set("Branch", vt_Text(xSHSTK));
    a.Set("StockCode", vt_Text(call.StockCode, 25));
    a.Set("LinkCode", vt_Text(call.LinkCode, 25));
    a.Set("Account", vt_Text(d.Account, 10));
    a.Set("Name", vt_Text(d.Name, 50));
    common(a);
    // The goods-received figures are stored when the row is added, as the caller filled them in
    // data.
    a.Set("GRVDate", vt_Text(d.GRVDate, 10));
    a.Set("GRVNo", vt_Integer(d.GRVNo));
    a.Set("GRVCostExcl", vt_Amount(d.GRVCostExcl));
    a.Set("GRVCostIncl", vt_Amount(d.GRVCostIncl));
    a.Set("GRVCCYCode", vt_Text(d.GRVCCYCode, 3));
    a.Set("GRVCCYCost", vt_Amount(d.GRVCCYCost));
    return i.Text();
}

bool asp_Save(const TAltSupplierCall& call, const TAltSupplierData& data, QString* error)
{
    const TAudit au = auditOf(call, data);
    TSysAudit audit;
    audit.Prepare();
    audit.zCO = xCO;
    audit.zBranch = xSHSTK;
    audit.zMODCode = QStringLiteral("STK");
    audit.zFormCode = au.txTp;
    audit.zStockCode = call.StockCode;
    audit.zLinkCode = call.LinkCode;
    audit.zDescription1 = call.Description1;
    audit.zFieldName = QStringLiteral("Alternate Supplier");
    audit.zFieldDesc = au.fieldDesc;
    audit.zOldText = au.oldText;
    audit.zDTODate = sg_GetDate(0);
    audit.zDTOTime = sg_GetTime();
    audit.zDTOUser = xUserCode;
    audit.zDTOMacID = xComputerName;
    // GenerateSQL answers "0" on success and otherwise the error text. It runs before the batch is
    // cleared, so a failure here leaves the shared batch untouched.
    const QString result = audit.GenerateSQL();
    if (result != QLatin1String("0")) {
        if (error)
            *error = "Error Writing SysAudit : \r" + result;
        return false;
    }
    // The batch is shared, so statements left by earlier work are dropped first; otherwise they
    // would run with this save. The row's statement goes in ahead of its audit row.
    sg_ClearSQL();
    sg_AddSQL(asp_Statement(call, data), QStringLiteral("NEW"));
    sg_AddSQL(audit.zReturnSQL, QString());
    if (sfqor_GetParamValue(QStringLiteral("BRANCH"), 134) == QLatin1String("Y")) {
        // The trigger builder takes no arguments and works from the otl globals, so they are
        // filled after the initialise and before otltrig_Add_Triggers. The sub account is the same
        // for add, update and delete, unlike the audit's form code.
        otltrig_Initialise();
        otlCO = xCO;
        otlBranch = xSHSTK;
        otlSubAccount = QStringLiteral("STKASA");
        otlStockCode = call.StockCode;
        otlLinkCode = call.LinkCode;
        otlDescription1 = call.Description1;
        otlAccount = data.Account;
        otlText1 = data.Name;
        if (!otltrig_Add_Triggers()) {
            // Empties the batch again, so the row and audit statements already queued cannot be
            // run by a later caller.
            sg_ClearSQL();
            if (error)
                *error = xErrMessage;
            return false;
        }
    }
    // A false from here leaves error untouched, so a caller must not expect a text in it for each
    // failed save.
    return qData && qData->qor_ExecSQL(1);
}

QString asp_DeleteQuestion(const QString& account) { return "Delete Alternate Supplier : " + account.trimmed() + " ?"; }
