// The dispatcher's routing table and the roads other than the document road:
// order documents and debtor payments through the form's report over the
// document work tables; vouchers, till payouts and debtor refunds through
// their slips (or the form's report for payouts and refunds); dispatch notes
// through their slip or a report over the dispatch's own rows; delivery
// orders; and the follow-up prints (picking slip and delivery note after an
// invoice, the serial sheet). Every road writes its own print-audit row.
// Follow-up reports start from cleared run parameters and name the datasets
// they read, so nothing an earlier road set reaches them.
#include "SysDocPrintControl.h"

#include "DataUQOR.h"
#include "SysDocPrintData.h"
#include "SysFuncGlobal.h"
#include "SysReport.h"
#include "SysSession.h"
#include "SysPrtWorkTables.h"
#include "SysTempTables.h"
#include "SysCagePrint.h"
#include "DataQuery.h"
#include "slips/SysPrtSlip_Dispatch1.h"
#include "slips/SysPrtDisb.h"
#include "slips/SysPrtVoucher.h"
#include "slips/SysPrt_CCYVoucher.h"
#include "SysReportForms.h"

using namespace qor;

namespace {

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// One audit row as a unit of work of its own; the caller's queued statements
// stay queued. An empty comment writes an empty comment; a follow-up print
// names its own type and the document's number.
void auditRow(const QString& comment, const QString& followUpType = QString())
{
    sdpcAuditBranch = sdpcSourceBranch;
    sdpcAuditTxTp = sdpcTxTp;
    sdpcAuditDocNo = sdpcDocNo;
    sdpcAuditModCode = QStringLiteral("POS");
    sdpcAuditComment = comment.isEmpty() ? QString() : "[SysDocPrintControl] - " + comment;
    sdpcAuditPrtTxTp = followUpType;
    sdpcAuditPrtDocNo = followUpType.isEmpty() ? QString() : sdpcDocNo;
    TSideBatch side(TSideBatch::Fresh);
    if (sdpc_WritePrintAudit())
        qData->qor_ExecSQL(1);
    sg_ClearSQL();
    sdpcAuditPrtTxTp.clear();
    sdpcAuditPrtDocNo.clear();
}

void dataset(TQuery& q, int& flag, const QString& sql)
{
    q.Close();
    q.SQL = QStringList{sql};
    q.Params.clear();
    flag = 1;
}

// The document work tables as datasets 1 to 4 of the report.
void documentTables()
{
    dataset(qData->cds01, srUseCDS1, "SELECT * FROM " + sdpcHdrTable);
    dataset(qData->cds02, srUseCDS2, "SELECT * FROM " + sdpcDetTable);
    dataset(qData->cds03, srUseCDS3, "SELECT * FROM " + sdpcSerTable);
    dataset(qData->cds04, srUseCDS4, "SELECT * FROM " + sdpcKitTable);
}

void dropDocumentTables()
{
    for (const QString& t : {sdpcHdrTable, sdpcDetTable, sdpcSerTable, sdpcKitTable})
        stt_DropTable(t);
}

// A follow-up report starts from cleared run parameters: only the caller's
// output choice is kept, so no where text or dataset of an earlier road
// reaches it.
void clearedRunParams()
{
    const QString output = srOutPutType;
    const QString direct = srDirectPrint;
    sr_ClearReportParams();
    srOutPutType = output;
    srDirectPrint = direct;
}

// ---------------------------------------------------------------- order documents and payments

bool sdpc_RePrintOrderDocument()
{
    if (!sp_Read_OrderDocument() || !sdpc_CreatePrintTables() || !sdpc_FillOrderPrintTables())
        return false;
    documentTables();
    const QString type = sdpcTxTp.trimmed();
    auditRow(type == QLatin1String("DEBQOT")   ? QStringLiteral("Re-Print Quotation")
             : type == QLatin1String("DEBSOR") ? QStringLiteral("Re-Print Sales Order")
                                               : QString());
    sdpc_RunReport(QStringLiteral("TIL"), srPrtFormCode);
    dropDocumentTables();
    return true;
}

bool sdpc_RePrintDebtorPayment()
{
    sr_ClearReportParams();
    if (!sdpc_Read_Document() || !sdpc_CreatePrintTables() || !sdpc_FillDocPrintTables())
        return false;
    documentTables();
    const QString type = sdpcTxTp.trimmed();
    auditRow(type == QLatin1String("DEBPMT")   ? QStringLiteral("Re-Print Debtor Payment")
             : type == QLatin1String("DEBPMR") ? QStringLiteral("Re-Print Debtor Payment Reversal")
                                               : QString());
    sdpc_RunReport(QStringLiteral("DEB"), srPrtFormCode);
    dropDocumentTables();
    return true;
}

// ---------------------------------------------------------------- vouchers

bool slipForm() { return xPrtFormCode.startsWith(QLatin1String("SLIP")) || xPrtReportName.trimmed().isEmpty(); }

// A voucher whose form is a slip: printed once whatever the copy count; the
// currency voucher for type D.
bool sdpc_PrintVoucherSlip()
{
    if (!sdpc_CreateVoucherTable())
        return true;
    if (!sdpc_Read_Voucher())
        return false;
    auditRow(QStringLiteral("Re-Print Voucher"));
    if (sdpcVoucherType.trimmed() == QLatin1String("D"))
        spvccy_PrintVoucher(QStringLiteral("D"), sdpcDocNo, QStringLiteral("N"));
    else
        spv_PrintVoucher(QStringLiteral("G"), sdpcDocNo, QStringLiteral("N"));
    stt_DropTable(sdpcVoucherTable);
    return true;
}

// A voucher whose form names a report: the voucher slip once per copy, the
// second and later ones marked as re-prints; no report runs.
bool sdpc_RePrintVoucher()
{
    sdpcPrintTxTp = QStringLiteral("V");
    if (!sdpc_CreateVoucherTable())
        return true;
    if (sdpc_Read_Voucher())
        for (int i = 1; i <= srPrtCopies; ++i) {
            if (i > 1)
                sdpcRePrint = QStringLiteral("Y");
            auditRow(QStringLiteral("Re-Print Voucher"));
            spv_PrintVoucher(sdpcVoucherType.trimmed(), sdpcDocNo, QStringLiteral("N"));
        }
    stt_DropTable(sdpcVoucherTable);
    return true;
}

bool sdpc_PrintTillPayout()
{
    srWhere01 = " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
                " AND TxTp = " + sql_Quote(sdpcTxTp) + " AND DocNo = " + sql_Quote(sdpcDocNo);
    if (slipForm())
        sdbp_PrintDisbursement(sdpcDocNo, sdpcTxTp);
    else
        sdpc_RunReport(QStringLiteral("TIL"), xPrtFormCode);
    auditRow(sdpcTxTp.trimmed() == QLatin1String("POSDBP") ? QStringLiteral("Print Till Disbursement")
                                                             : QStringLiteral("Print Till Replenishment"));
    return true;
}

bool sdpc_RePrintDebtorRefund()
{
    srWhere01 = " WHERE T0.CO = " + sql_Quote(xCO) + " AND T0.Branch = " + sql_Quote(xSHDEB) +
                " AND T0.TxTp = " + sql_Quote(sdpcTxTp) + " AND T0.DocNo = " + sql_Quote(sdpcDocNo);
    if (slipForm()) {
        sdrfDocNo = sdpcDocNo;
        sdrfTxTp = sdpcTxTp;
        sdrf_PrintRefund();
    } else {
        sdpc_RunReport(QStringLiteral("TIL"), xPrtFormCode);
    }
    auditRow(QStringLiteral("Re-Print Debtors Refund"));
    return true;
}
// ---------------------------------------------------------------- dispatch notes and delivery orders

// The dispatch's rows: company, the debtor-sharing branch, the account and
// the dispatch number.
QString dispatchWhere()
{
    return " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xSHDEB) +
           " AND Account = " + sql_Quote(sdpcAccount) + " AND DispatchNo = " + sql_Quote(sdpcDocNo);
}

// A dispatch report reads the dispatch header as dataset 1 and its lines as
// dataset 2; no other dataset of an earlier print is used.
void dispatchDatasets()
{
    const QString where = dispatchWhere();
    dataset(qData->cds01, srUseCDS1, "SELECT * FROM DEBDispHdr" + where);
    dataset(qData->cds02, srUseCDS2, "SELECT * FROM DEBDispDet" + where + " ORDER BY RecID");
    srUseCDS3 = srUseCDS4 = srUseCDS5 = 0;
}

bool sdpc_RePrintDispatchNote()
{
    if (xPrtFormCode.startsWith(QLatin1String("SLIP"))) {
        srWhere01 = dispatchWhere();
        srWhere02 = srWhere01;
        ssDisp1HdrWhere = srWhere01;
        ssDisp1DetWhere = srWhere02;
        ss_Disp1_PrintDispatchNote();
    } else {
        dispatchDatasets();
        sdpc_RunReport(QStringLiteral("TIL"), xPrtFormCode);
    }
    auditRow(QStringLiteral("Re-Print Dispatch Note"));
    return true;
}

bool sdpc_RePrintDeliveryOrder()
{
    dispatchDatasets();
    sdpc_RunReport(QStringLiteral("TIL"), xPrtFormCode);
    auditRow(QStringLiteral("Re-Print Delivery Order"));
    return true;
}

// ---------------------------------------------------------------- prints after an invoice

// The form of a follow-up print; false (shown) when there is none.
bool followUpForm(const QString& type, const QString& program)
{
    for (QString* s : {&srPrtFormCode, &srPrtReportName, &srPrtPrinterName, &srPrtMsgModCode, &srPrtMsgCode,
                       &srPrtMsgText, &srPrtFormTxTp})
        s->clear();
    srPrtCopies = 0;
    srPrtTxTp = type;
    if (!sr_GetFormDetails()) {
        sg_ShowError(QStringLiteral("999999"), "Error Reading Form Details\r" + xErrMessage, program,
                     QStringLiteral("sp_PrintControl"));
        return false;
    }
    return true;
}

// The dispatcher has read the invoice again and refilled the work tables.
bool printAfterInvoice(const QString& type, const QString& program, const QString& comment)
{
    if (!followUpForm(type, program))
        return false;
    clearedRunParams();
    documentTables();
    auditRow(comment, type);
    sdpc_RunReport(QStringLiteral("TIL"), srPrtFormCode);
    return true;
}

bool sp_Print_PickingSlip_OnInvoice()
{
    return printAfterInvoice(QStringLiteral("DEBPIK"), QStringLiteral("sp_Print_PickingSlip_OnInvoice"),
                             QStringLiteral("Re-Print Picking Slip On Invoice"));
}

bool sp_Print_DeliveryNote_OnInvoice()
{
    return printAfterInvoice(QStringLiteral("DEBDNT"), QStringLiteral("sp_Print_DeliveryNote_OnInvoice"),
                             QStringLiteral("Re-Print Delivery Note On Invoice"));
}

// The four steps and the serial table's drop.
bool serialSheetRoad()
{
    const bool printed = sp_ReadSerials() && sp_CreateSerialTable() && sp_WriteSerialLines() && sp_PrintSerialSheet();
    stt_DropTable(sdpcSerTable);
    qData->vQrySerials.Close();
    return printed;
}

bool isSale(const QString& type) { return type == QLatin1String("POSCSH") || type == QLatin1String("POSASL"); }
bool isReturn(const QString& type) { return type == QLatin1String("POSCSR") || type == QLatin1String("POSART"); }

const char* const k_orderSOR[] = {"DEBSOR", nullptr};
const char* const k_orderQOT[] = {"DEBQOT", nullptr};
const char* const k_orderPRO[] = {"DEBPRO", nullptr};
const char* const k_payments[] = {"DEBPMT", "DEBPMR", "DEBPMC", "DEBPMX", nullptr};
const char* const k_dispatchReport[] = {"POSDN", nullptr};
const char* const k_voucher[] = {"POSVCS", nullptr};
const char* const k_refund[] = {"DEBRFN", nullptr};
const char* const k_payout[] = {"POSDBP", "POSDSR", nullptr};
const char* const k_dispatch[] = {"DEBDSP", nullptr};
const char* const k_delivery[] = {"DEBDEL", nullptr};
const char* const k_any[] = {nullptr};

// First matching row wins; a report form of a type no report row serves
// falls through to the rows for any form.
const TPrintRoute k_routes[] = {
    {"order document", true, k_orderSOR, false, "Sales Order : ", &sdpc_RePrintOrderDocument},
    {"order document", true, k_orderQOT, false, "Quotation : ", &sdpc_RePrintOrderDocument},
    {"order document", true, k_orderPRO, false, "", &sdpc_RePrintOrderDocument},
    {"debtor payment", true, k_payments, false, "Payment : ", &sdpc_RePrintDebtorPayment},
    {"dispatch note", true, k_dispatchReport, true, "", &sdpc_RePrintDispatchNote},
    {"voucher, report form", true, k_voucher, false, "", &sdpc_RePrintVoucher},
    {"debtor refund", false, k_refund, false, "", &sdpc_RePrintDebtorRefund},
    {"voucher, slip", false, k_voucher, false, "", &sdpc_PrintVoucherSlip},
    {"till payout", false, k_payout, false, "", &sdpc_PrintTillPayout},
    {"dispatch note", false, k_dispatch, false, "Dispatch Note: ", &sdpc_RePrintDispatchNote},
    {"delivery order", false, k_delivery, false, "Delivery Order: ", &sdpc_RePrintDeliveryOrder},
    {"document", false, k_any, false, "", nullptr},
};

bool serves(const TPrintRoute& r, const QString& type)
{
    if (!r.types[0])
        return true;
    for (const char* const* t = r.types; *t; ++t)
        if (r.prefix ? type.startsWith(QLatin1String(*t)) : type == QLatin1String(*t))
            return true;
    return false;
}

} // namespace

TPrintRoad sdpc_PickSlipOnInvoiceRoad = &sp_Print_PickingSlip_OnInvoice;
TPrintRoad sdpc_DelNoteOnInvoiceRoad = &sp_Print_DeliveryNote_OnInvoice;
TPrintRoad sdpc_SerialSheetRoad = &serialSheetRoad;
TPrintRoad sdpc_CageSlipsRoad = &scage_PrintCageSlips;

// ---------------------------------------------------------------- the serial sheet

bool sp_ReadSerials()
{
    const QString type = sdpcTxTp.trimmed();
    QString sql = QStringLiteral(
        "SELECT T0.DebDocNo, T0.DEBDocLineNo, T0.StockCode, T0.LinkCode, T0.SerialNo,"
        " T0.DebDocDate, T1.Description1, T1.Description2, T0.DebAccount, T0.DebName,"
        " T0.RetnDate, T0.RetnAccount, T0.RetnDocNo"
        " FROM STKSerialMst T0"
        " LEFT OUTER JOIN STKMaster T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch"
        " AND T1.StockCode = T0.StockCode AND T1.LinkCode = T0.LinkCode"
        " WHERE T0.CO = $1 AND T0.Branch = $2");
    QStringList params{xCO, xSHSTK};
    if (isSale(type)) {
        sql += QStringLiteral(" AND T0.DebDocNo = $3 AND T0.DebAccount = $4 AND T0.DocTxTp = $5");
        params << sdpcDocNo << sdpcAccount << sdpcTxTp;
    } else if (isReturn(type)) {
        sql += QStringLiteral(" AND T0.RetnDocNo = $3 AND T0.RetnAccount = $4 AND T0.RetnTxTp = $5");
        params << sdpcDocNo << sdpcAccount << sdpcTxTp;
    }
    sql += QStringLiteral(" ORDER BY T0.DEBDocLineNo, T0.RecID");
    TQuery& q = qData->vQrySerials;
    try {
        q.Close();
        q.SQL = QStringList{sql};
        q.Params = params;
        q.Open();
    } catch (const EQorError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("SVR-34"), "SQL Error on Table: STKSerialMst\r" + e.Message,
                     QStringLiteral("SysDocPrintControl"), QStringLiteral("sp_ReadSerials"));
        return false;
    }
    return !q.Eof();
}

bool sp_CreateSerialTable()
{
    sdpcSerTable = sg_TempTableName(QStringLiteral("PRTINVSER"));
    return prt_CreateWorkTable(sdpcSerTable, prt_SerialSheetColumns());
}

bool sp_WriteSerialLines()
{
    TQuery& q = qData->vQrySerials;
    const bool ret = isReturn(sdpcTxTp.trimmed());
    auto text = [&q](const char* name) { return q.FieldByName(QLatin1String(name)).AsString(); };
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            TWorkRow row(sdpcSerTable, prt_SerialSheetColumns());
            const QString stock = text("StockCode"), link = text("LinkCode");
            row.Text(QStringLiteral("DocNo"), text(ret ? "RetnDocNo" : "DebDocNo"));
            row.Integer(QStringLiteral("LineNo"), q.FieldByName(QStringLiteral("DEBDocLineNo")).AsInteger());
            row.Text(QStringLiteral("StockCode"), stock);
            row.Text(QStringLiteral("LinkCode"), link);
            row.Text(QStringLiteral("PrintCode"), blank(link) ? stock : link);
            row.Text(QStringLiteral("Description1"), text("Description1"));
            row.Text(QStringLiteral("Description2"), text("Description2"));
            row.Text(QStringLiteral("SerialNo"), text("SerialNo"));
            row.Text(QStringLiteral("TranDate"), text(ret ? "RetnDate" : "DebDocDate"));
            row.Text(QStringLiteral("Account"), text(ret ? "RetnAccount" : "DebAccount"));
            row.Text(QStringLiteral("Name"), text("DebName"));
            row.Insert();
        }
    } catch (const EQorError& e) {   // the sheet is not printed half-filled
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: PRTINVSER :-\r" + e.Message,
                     QStringLiteral("SysDocPrintControl"), QStringLiteral("sp_WriteSerialLines"));
        return false;
    }
    return true;
}

bool sp_PrintSerialSheet()
{
    auditRow(QStringLiteral("Re-Print Serial Sheet"), QStringLiteral("INVSER"));
    srPrtFormCode = QStringLiteral("INVSER");
    clearedRunParams();
    dataset(qData->cds01, srUseCDS1, "SELECT * FROM " + sdpcSerTable + " ORDER BY RecID");
    sdpc_RunReport(QStringLiteral("TIL"), QStringLiteral("INVSER"));
    return true;
}

std::span<const TPrintRoute> sdpc_Routes() { return k_routes; }

const TPrintRoute& sdpc_FindRoute(const QString& prtTxTp, bool reportForm)
{
    const QString type = prtTxTp.trimmed();
    for (const TPrintRoute& r : k_routes)
        if ((!r.reportOnly || reportForm) && serves(r, type))
            return r;
    return k_routes[std::size(k_routes) - 1];
}
