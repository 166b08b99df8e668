// The dispatcher's routing table and the roads other than the document road.
// The voucher, till-payout and debtor-refund roads print their slips (or the
// form's report for payouts and refunds). The order-document, debtor-payment,
// dispatch-note and delivery-order roads, and the follow-up prints, are not
// built yet: each answers "not built" and prints nothing. Building one means
// replacing its entry's routine here; the dispatcher does not change.
#include "SysDocPrintControl.h"

#include "DataUQOR.h"
#include "SysDocPrintData.h"
#include "SysFuncGlobal.h"
#include "SysReport.h"
#include "SysSession.h"
#include "SysTempTables.h"
#include "slips/SysPrtDisb.h"
#include "slips/SysPrtVoucher.h"
#include "slips/SysPrt_CCYVoucher.h"
#include "SysReportForms.h"

using namespace qor;

namespace {

bool notBuilt(const char* road)
{
    sg_ShowError(QStringLiteral("900009"), QStringLiteral("Print road \"%1\": not built").arg(QLatin1String(road)),
                 QStringLiteral("SysDocPrintControl"), QStringLiteral("sdpc_PrintControl"));
    return false;
}

bool sdpc_RePrintOrderDocument() { return notBuilt("order document"); }
bool sdpc_RePrintDebtorPayment() { return notBuilt("debtor payment"); }
bool sdpc_RePrintDispatchNote() { return notBuilt("dispatch note"); }
// One audit row of the road's comment, as a unit of work of its own; the
// caller's queued statements stay queued.
void auditRow(const QString& comment)
{
    sdpcAuditBranch = sdpcSourceBranch;
    sdpcAuditTxTp = sdpcTxTp;
    sdpcAuditDocNo = sdpcDocNo;
    sdpcAuditModCode = QStringLiteral("POS");
    sdpcAuditComment = "[SysDocPrintControl] - " + comment;
    TSideBatch side(TSideBatch::Fresh);
    if (sdpc_WritePrintAudit())
        qData->qor_ExecSQL(1);
    sg_ClearSQL();
}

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
bool sdpc_RePrintDeliveryOrder() { return notBuilt("delivery order"); }
bool sp_Print_PickingSlip_OnInvoice() { return notBuilt("picking slip on invoice"); }
bool sp_Print_DeliveryNote_OnInvoice() { return notBuilt("delivery note on invoice"); }
bool sp_PrintSerialSheet() { return notBuilt("serial sheet"); }
bool scage_PrintCageSlips() { return notBuilt("cage dispatching slips"); }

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
TPrintRoad sdpc_SerialSheetRoad = &sp_PrintSerialSheet;
TPrintRoad sdpc_CageSlipsRoad = &scage_PrintCageSlips;

std::span<const TPrintRoute> sdpc_Routes() { return k_routes; }

const TPrintRoute& sdpc_FindRoute(const QString& prtTxTp, bool reportForm)
{
    const QString type = prtTxTp.trimmed();
    for (const TPrintRoute& r : k_routes)
        if ((!r.reportOnly || reportForm) && serves(r, type))
            return r;
    return k_routes[std::size(k_routes) - 1];
}
