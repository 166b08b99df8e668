/*
 * Prints one stored document and writes an audit row for each copy delivered. sdpc_PrintControl
 * takes the sdpc fields its caller has set, works out the form type and line order, and loads the
 * form's settings. It then either hands over to the routine found by sdpc_FindRoute or follows the
 * document road: read the document, print and audit the copies, then run the follow-up prints. The
 * steps pass data through globals, shared queries and work tables instead of arguments, so their
 * order matters and one print must end before the next begins.
 */
#include "SysDocPrintControl.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysDocPrintData.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysPrtSlipForms.h"
#include "SysReport.h"
#include "SysReportForms.h"
#include "SysSession.h"
#include "SysTempTables.h"

using namespace qor;

// Inputs of a print, set by the caller before sdpc_PrintControl, apart from a few that are worked
// out on the way, such as sdpcSerialBranch and sdpcVoucherType.
QString sdpcSourceBranch, sdpcTxTp, sdpcDocNo, sdpcAccount, sdpcRePrint, sdpcPrintPrices, sdpcPrintTxTp,
    sdpcPickFormTxTp, sdpcPickSOValue, sdpcSortOrder, sdpcPickSlipOnInvoice, sdpcDelNoteOnInvoice,
    sdpcPrintSerialSheet, sdpcVoucherType, sdpcSerialBranch, sdpcDocTitle;
QString sdpcOrderBy;
// Names of the work tables, made afresh by each sdpc_PrintControl call and used by cleanUp to drop
// them.
QString sdpcHdrTable, sdpcDetTable, sdpcPayTable, sdpcKitTable, sdpcSerTable, sdpcVoucherTable;
// What the next audit row will say. Fill these before sdpc_WritePrintAudit, which copies them as
// they stand.
QString sdpcAuditBranch, sdpcAuditTxTp, sdpcAuditDocNo, sdpcAuditComment, sdpcAuditPrtTxTp, sdpcAuditPrtDocNo,
    sdpcAuditModCode;
// Holds the last audit object after its row has been queued, until the next audit replaces it.
std::unique_ptr<TSysPrintAudit> sdpcPrintAudit;

namespace qor {
// The chosen form's settings, copied from the srPrt fields once the form has been looked up.
QString xPrtFormCode, xPrtReportName, xPrtMsgCode, xPrtPrinterName, xPrtDirectPrint, xPrtDocTitle;
int xPrtCopies = 1;
} // namespace qor

// An assignable function, so whatever is put here receives the document report and the cage slip's
// report. It must not be left empty, because calling an empty std::function throws.
std::function<void(const QString&, const QString&)> sdpc_RunReport = [](const QString& mod, const QString& rep) {
    sr_RunReport(mod, rep);
};

namespace {

const QString k_unit = QStringLiteral("SysDocPrintControl");
const QString k_program = QStringLiteral("SysPrintControl");

bool blank(const QString& s) { return s.trimmed().isEmpty(); }
// Trimmed, so that a padded "Y " still equals "Y" in the tests below.
QString param(const char* code, int no) { return sfqor_GetParamValue(QLatin1String(code), no).trimmed(); }

// The form's printer serves this print only: the session's printer is put
// back on every way out of the dispatcher.
class TPrinterKeeper {
public:
    TPrinterKeeper() : m_saved(xDefaultPrinter) {}
    ~TPrinterKeeper() { xDefaultPrinter = m_saved; }
    TPrinterKeeper(const TPrinterKeeper&) = delete;
    TPrinterKeeper& operator=(const TPrinterKeeper&) = delete;

private:
    QString m_saved;
};

void cleanUp()
{
    // Names all six tables whichever road was taken, including those that road did not create or
    // has already dropped.
    for (const QString& t : {sdpcHdrTable, sdpcDetTable, sdpcPayTable, sdpcKitTable, sdpcSerTable, sdpcVoucherTable})
        stt_DropTable(t);
    for (TQuery* q : {&qData->vQuery1, &qData->vQuery2, &qData->vQuery3, &qData->vQrySerials, &qData->vUpdSQL})
        q->Close();
}

QString documentRoadComment(const QString& txTp)
{
    static const struct {
        const char* type;
        const char* comment;
    } k[] = {
        {"POSCSH", "[SysDocPrintControl] - Re-Print Cash Sale"},
        {"POSCSR", "[SysDocPrintControl] - Re-Print Cash Return"},
        {"POSASL", "[SysDocPrintControl] - Re-Print Account Sale"},
        {"POSART", "[SysDocPrintControl] - Re-Print Account Return"},
    };
    for (const auto& e : k)
        if (txTp == QLatin1String(e.type))
            return QLatin1String(e.comment);
    // Other document types are audited with an empty comment. The match is exact, so the caller
    // trims the type first.
    return QString();
}

// One copy of the document road: the slip of the form code, then the
// form's report. True when the copy is to be audited: something printed, or
// the form names neither a layout nor a report.
bool printCopy(bool& printed)
{
    // A form may have a slip layout, a report, both or neither. printed gathers over all copies
    // and is not reset here, while the return value speaks for this copy alone. With both present,
    // each must succeed for true.
    const TSlipLayoutEntry layout = prt_FindSlipForm(xPrtFormCode);
    const bool report = !blank(xPrtReportName);
    bool delivered = true;
    if (layout) {
        const bool ok = layout();
        printed = printed || ok;
        delivered = ok;
    }
    if (report) {
        // Run before it is combined with delivered, so a failed slip does not keep the report from
        // being tried.
        const bool ok = sdpc_PrintDocumentReport();
        printed = printed || ok;
        delivered = delivered && ok;
    }
    return delivered;
}

} // namespace

// ---------------------------------------------------------------- parameters

void sdpc_ResetParams()
{
    // Clears the optional inputs, the form settings and the audit fields. The document's keys
    // (sdpcSourceBranch, sdpcTxTp, sdpcDocNo, sdpcAccount) are not assigned here, nor are
    // sdpcRePrint, sdpcSortOrder and sdpcPickSlipOnInvoice, so the caller sets those itself.
    for (QString* s : {&sdpcSerialBranch, &sdpcPickFormTxTp, &sdpcPrintTxTp, &sdpcDocTitle})
        s->clear();
    sdpc_ClearDebtorDetails();
    sdpcDelNoteOnInvoice = QStringLiteral("N");
    sdpcPrintSerialSheet = QStringLiteral("N");
    for (QString* s : {&xPrtFormCode, &xPrtReportName, &xPrtMsgCode, &xPrtMessageText, &xPrtPrinterName,
                       &xPrtDirectPrint, &xPrtDocTitle})
        s->clear();
    xPrtCopies = 1;
    for (QString* s : {&sdpcAuditBranch, &sdpcAuditTxTp, &sdpcAuditDocNo, &sdpcAuditComment, &sdpcAuditPrtTxTp,
                       &sdpcAuditPrtDocNo, &sdpcAuditModCode})
        s->clear();
}

QString sdpc_DetailOrder(const QString& code, bool fromOverride)
{
    // The code is the index into this list, so entries must keep their places. T0 and T1 are the
    // aliases of the lines query in sdpc_Read_Document: T0 the document's lines, T1 the stock
    // master.
    static const char* const k_orders[] = {
        "T0.RecID", "T0.StockCode", "T0.Description1", "T1.Food, T0.Description1", "T1.Category1, T0.Description1",
        "T1.Category2, T0.Description1", "T1.Category3, T0.Description1", "T1.Category4, T0.Description1",
        "T0.LineNo",
    };
    // An empty result means no ORDER BY at all.
    if (code.isEmpty() || code < QLatin1String("0"))
        return QString();
    // A text comparison, not a numeric one: "9" and letters sort after "8" and give record order,
    // while "10" sorts before it and is turned away by the length test below.
    if (code > QLatin1String("8")) {
        if (fromOverride && code == QLatin1String("X"))
            return QString();   // the lines in the server's order
        return QStringLiteral(" T0.RecID ");
    }
    const int n = code.at(0).digitValue();
    if (code.size() != 1 || n < 0 || n > 8)
        return QString();
    // Example: "3" gives " T1.Food, T0.Description1 ".
    return QStringLiteral(" ") + QLatin1String(k_orders[n]) + QStringLiteral(" ");
}

QString sdpc_FormTxTp()
{
    // Later rules win over earlier ones. The two parameter tests look at sdpcTxTp and not at type,
    // so they also replace a type taken from sdpcPrintTxTp.
    QString type = sdpcTxTp;
    if (sdpcPrintTxTp != sdpcTxTp && !blank(sdpcPrintTxTp))
        type = sdpcPrintTxTp;
    const bool cashCustomer = sdpcAccount == xDefAccount;
    // With the parameter on, a cash sale on the default account becomes POSPRC and one on another
    // account POSPRD.
    if (sdpcTxTp == QLatin1String("POSCSH") && param("BRANCH", 63) == QLatin1String("Y"))
        type = cashCustomer ? QStringLiteral("POSPRC") : QStringLiteral("POSPRD");
    // Orders and quotes change to the slip forms only for the default account; other accounts keep
    // the type found so far.
    if ((sdpcTxTp == QLatin1String("DEBSOR") || sdpcTxTp == QLatin1String("DEBQOT")) &&
        param("BRANCH", 83) == QLatin1String("Y") && cashCustomer)
        type = sdpcTxTp == QLatin1String("DEBQOT") ? QStringLiteral("SLIPQUOTE") : QStringLiteral("SLIPORDER");
    return type;
}

// ---------------------------------------------------------------- audit

bool sdpc_WritePrintAudit()
{
    // Builds the row's statement and queues it without running it. The caller opens a batch before
    // the call and executes and clears it afterwards, as auditStep does.
    sdpcPrintAudit = std::make_unique<TSysPrintAudit>();
    TSysPrintAudit& a = *sdpcPrintAudit;
    a.Prepare();
    a.zCO = xCO;
    a.zBranch = sdpcAuditBranch;
    a.zTxTp = sdpcAuditTxTp;
    a.zDocNo = sdpcAuditDocNo;
    a.zPrtTxTp = sdpcAuditPrtTxTp;
    a.zPrtDocNo = sdpcAuditPrtDocNo;
    a.zModCode = sdpcAuditModCode;
    a.zComment = sdpcAuditComment;
    a.zDTODate = sg_GetDate(0);
    a.zDTOTime = sg_GetTime();
    a.zDTOUser = xUserCode;
    a.zDTOMacID = xComputerName;
    const QString result = a.GenerateSQL();
    // "0" is the answer for success; other text is shown as the reason, and nothing is queued.
    if (result.trimmed() != QLatin1String("0")) {
        sg_ShowError(QStringLiteral("900004"), "Print audit refused: " + result, k_unit,
                     QStringLiteral("sdpc_WritePrintAudit"));
        return false;
    }
    sg_AddSQL(a.zReturnSQL, QString());
    return true;
}

namespace {
// Writes one audit row as a unit of work of its own; the caller's queued
// statements stay queued.
void auditStep()
{
    TSideBatch side(TSideBatch::Fresh);
    // A refused row has been reported by then and does not stop the remaining copies, since this
    // one is already printed.
    if (sdpc_WritePrintAudit())
        qData->qor_ExecSQL(1);
    sg_ClearSQL();
}
} // namespace

// ---------------------------------------------------------------- document reader

bool sdpc_Read_Document()
{
    // On success the header, lines and payments stay open in vQuery1, vQuery2 and vQuery3 for the
    // steps that follow; cleanUp closes them.
    TQuery& h = qData->vQuery1;
    try {
        h.Close();
        h.SQL = QStringList{QStringLiteral("SELECT * FROM DOCHeader WHERE CO = $1 AND SourceBranch = $2"
                                           " AND TxTp = $3 AND DocNo = $4")};
        h.Params = QStringList{xCO, srPrtBranch, sdpcTxTp, srPrtDocNo};
        h.Open();
    } catch (const EQorError& e) {
        h.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: DOCHEADER :-\r" + e.Message, k_unit,
                     QStringLiteral("sdpc_Read_Document"));
        return false;
    }
    // Only a missing header counts as not found. A document without lines or payments still
    // returns true.
    if (h.Eof()) {
        xLogMessage = "[" + xCO + "] " + srPrtBranch;
        sg_ShowError(QStringLiteral("900002"), "Document NOT FOUND : [" + sdpcTxTp + "] : " + srPrtDocNo, k_program,
                     QStringLiteral("sdpc_PrintControl"));
        return false;
    }
    // The order of these two lines matters: the branch used for the header search is saved before
    // the header's own Branch replaces it. Searching with "02" and finding Branch "01" leaves
    // sdpcSerialBranch "02", and the lines and payments are read with "01".
    sdpcSerialBranch = srPrtBranch;
    srPrtBranch = h.FieldByName(QStringLiteral("Branch")).AsString();

    TQuery& l = qData->vQuery2;
    try {
        l.Close();
        // The left joins keep a line whose stock item, bin or picker is not on file; its joined
        // columns are then null. Stock and bins are looked up in branch xSHSTK, not in the
        // document's branch.
        QString sql = QStringLiteral(
            "SELECT T0.*, T1.Descriptions, T1.Food, T1.Category1, T1.Category2, T1.Category3, T1.Category4,"
            " T1.KitFunction, T1.KitPrint, T1.QtyDecimal, T1.TileItem, T1.SugSell,"
            " T1.Binlocation, T1.SuppCode, T2.Picker, T3.Description AS PickerName"
            " FROM DOCDetails T0"
            " LEFT JOIN STKMaster T1 ON T1.CO = T0.CO AND T1.Branch = $1 AND T1.StockCode = T0.StockCode"
            " AND T1.LinkCode = T0.LinkCode"
            " LEFT JOIN STKBinLoc T2 ON T2.CO = T0.CO AND T2.Branch = $1 AND T2.WH = T0.WH"
            " AND T2.BinLoc = T1.BinLocation"
            " LEFT JOIN SysCodeMaster T3 ON T3.CO = T0.CO AND T3.CodeType = 'BRCPIK' AND T3.Code = T2.Picker"
            " WHERE T0.CO = $2 AND T0.Branch = $3 AND T0.TxTp = $4 AND T0.DocNo = $5");
        // A column list cannot be passed as a query parameter, so it is added to the text.
        if (!blank(sdpcOrderBy))
            sql += " ORDER BY " + sdpcOrderBy;   // one of the fixed lists of sdpc_DetailOrder
        l.SQL = QStringList{sql};
        l.Params = QStringList{xSHSTK, xCO, srPrtBranch, sdpcTxTp, srPrtDocNo};
        l.Open();
    } catch (const EQorError& e) {
        l.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: DOCDETAILS :-\r" + e.Message, k_unit,
                     QStringLiteral("sdpc_Read_Document"));
        return false;
    }

    TQuery& t = qData->vQuery3;
    try {
        t.Close();
        t.SQL = QStringList{QStringLiteral("SELECT * FROM DOCPayments WHERE CO = $1 AND Branch = $2 AND TxTp = $3"
                                           " AND DocNo = $4 ORDER BY RecID")};
        t.Params = QStringList{xCO, srPrtBranch, sdpcTxTp, srPrtDocNo};
        t.Open();
    } catch (const EQorError& e) {
        t.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: DOCPAYMENTS :-\r" + e.Message, k_unit,
                     QStringLiteral("sdpc_Read_Document"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the document report road

bool sdpc_PrintDocumentReport()
{
    // On failure, tables that were already created are left for cleanUp.
    if (!sdpc_CreatePrintTables() || !sdpc_FillDocPrintTables())
        return false;
    // The report finds its data by position: 1 header, 2 lines, 3 serials, 4 kits. A change of
    // order here breaks the report layouts.
    qData->cds01.SQL = QStringList{"SELECT * FROM " + sdpcHdrTable};
    qData->cds02.SQL = QStringList{"SELECT * FROM " + sdpcDetTable};
    qData->cds03.SQL = QStringList{"SELECT * FROM " + sdpcSerTable};
    qData->cds04.SQL = QStringList{"SELECT * FROM " + sdpcKitTable};
    for (TQuery* q : {&qData->cds01, &qData->cds02, &qData->cds03, &qData->cds04})
        q->Params.clear();
    srUseCDS1 = srUseCDS2 = srUseCDS3 = srUseCDS4 = 1;
    // "Y" in sdpcPickSOValue swaps the form's report for DEBPIK3.
    sdpc_RunReport(QStringLiteral("TIL"),
                   sdpcPickSOValue.trimmed() == QLatin1String("Y") ? QStringLiteral("DEBPIK3") : xPrtFormCode);
    // Dropped after each run because the next copy comes through here again and creates them anew.
    for (const QString& t : {sdpcHdrTable, sdpcDetTable, sdpcSerTable, sdpcKitTable})
        stt_DropTable(t);
    return true;
}

// ---------------------------------------------------------------- the dispatcher

bool sdpc_PrintControl()
{
    // Comes first so that every return below, and an exception too, puts the session's printer
    // back.
    TPrinterKeeper printer;
    if (sdpcPrintPrices.trimmed().isEmpty())
        sdpcPrintPrices = QStringLiteral("Y");
    sr_ClearFormDetails();
    su_Get_Slip_Titles();

    // Named before a road is chosen, because cleanUp drops by these names on whichever road ends
    // the print.
    sdpcHdrTable = sg_TempTableName(QStringLiteral("PRTINVHDR"));
    sdpcDetTable = sg_TempTableName(QStringLiteral("PRTINVDET"));
    sdpcPayTable = sg_TempTableName(QStringLiteral("PRTINVPAY"));
    sdpcKitTable = sg_TempTableName(QStringLiteral("PRTINVKIT"));
    sdpcSerTable = sg_TempTableName(QStringLiteral("PRTINVSER"));
    sdpcVoucherTable = sg_TempTableName(QStringLiteral("PRTVOUCHERS"));

    srPrtTxTp = sdpcTxTp;
    srPrtBranch = sdpcSourceBranch;
    srPrtDocNo = sdpcDocNo;
    srPrtFormTxTp.clear();
    // Account "A100", type "POSCSH" and number "55" give "A100-POSCSH-55". The parts go in
    // untrimmed, while srDocNo below is trimmed.
    srDocKey = sdpcAccount + "-" + sdpcTxTp + "-" + sdpcDocNo;
    srDocNo = sdpcDocNo.trimmed();
    srAccount = sdpcAccount;
    srDocRef = sdpcDocNo;

    sdpcOrderBy.clear();
    sdpcVoucherType.clear();
    sdpc_ClearDebtorDetails();
    // An order asked for by the caller beats parameter POS 15, and only the caller's code may use
    // "X".
    sdpcOrderBy = blank(sdpcSortOrder) ? sdpc_DetailOrder(param("POS", 15), false)
                                       : sdpc_DetailOrder(sdpcSortOrder.trimmed(), true);

    // From here srPrtTxTp holds the form's type, which may differ from the document's.
    // sdpc_Read_Document goes on using sdpcTxTp to find the records.
    srPrtTxTp = sdpc_FormTxTp();
    if (sdpcPickFormTxTp == QLatin1String("DEBPIK"))
        srPrtFormTxTp = QStringLiteral("DEBPIK");

    if (!sr_GetFormDetails()) {
        sg_ShowError(QStringLiteral("900001"), xErrMessage, k_program, QStringLiteral("sdpc_PrintControl"));
        return false;
    }

    xPrtFormCode = srPrtFormCode;
    xPrtCopies = srPrtCopies;
    xPrtReportName = srPrtReportName;
    xPrtMsgCode = srPrtMsgCode;
    xPrtPrinterName = srPrtPrinterName;
    xPrtMessageText = srPrtMsgText;
    xPrtDirectPrint = srDirectPrint;
    // A form without a printer of its own prints on the session's.
    if (!srPrtPrinterName.isEmpty())
        xDefaultPrinter = srPrtPrinterName;

    // The route depends on the form type and on whether the form names a report. A route with its
    // own road prints and returns here, without the copy loop and follow-up prints below.
    const TPrintRoute& route = sdpc_FindRoute(srPrtTxTp, !blank(xPrtReportName));
    if (route.road) {
        // An empty prefix leaves xPrtDocTitle as it was.
        if (*route.titlePrefix)
            xPrtDocTitle = QLatin1String(route.titlePrefix) + sdpcDocNo.trimmed();
        const bool printed = route.road();
        cleanUp();
        return printed;
    }

    // The document road.
    if (!sdpc_Read_Document()) {
        cleanUp();
        return false;
    }
    // A picking slip prints at least once even if its form says 0 copies. For other types 0 skips
    // the loop, yet the follow-up prints still run.
    int copies = xPrtCopies;
    if (srPrtTxTp.trimmed() == QLatin1String("DEBPIK") && copies == 0)
        copies = 1;

    // Set once for all copies, with the document's own type and source branch rather than the
    // form's type.
    sdpcAuditBranch = sdpcSourceBranch;
    sdpcAuditTxTp = sdpcTxTp;
    sdpcAuditDocNo = sdpcDocNo;
    sdpcAuditModCode = QStringLiteral("POS");
    sdpcAuditComment = documentRoadComment(sdpcTxTp.trimmed());

    bool printed = false;
    for (int i = 1; i <= copies; ++i) {
        // On a first print of three copies, the second and third carry the mark; on a re-print all
        // three do.
        if (i > 1 || sdpcRePrint == QLatin1String("Y"))
            xPrtRePrintMark = 1;
        if (printCopy(printed))
            auditStep();
    }

    // Follow-up prints.
    bool followUp = false;
    if (sdpcPickSlipOnInvoice == QLatin1String("Y") || sdpcDelNoteOnInvoice == QLatin1String("Y")) {
        followUp = true;
        // Failure here ends the whole print, including the serial sheet and cage slips, but the
        // result still tells whether the document itself was printed.
        if (!sdpc_Read_Document() || !sdpc_CreatePrintTables() || !sdpc_FillOrderPrintTables()) {
            cleanUp();
            return printed;
        }
        if (sdpcPickSlipOnInvoice == QLatin1String("Y"))
            sdpc_PickSlipOnInvoiceRoad();
        if (sdpcDelNoteOnInvoice == QLatin1String("Y"))
            sdpc_DelNoteOnInvoiceRoad();
    }
    static const QStringList k_sales{"POSCSH", "POSASL", "POSCSR", "POSART"};
    if (k_sales.contains(sdpcTxTp.trimmed()) && param("POS", 17) == QLatin1String("N") &&
        sdpcPrintSerialSheet.trimmed() == QLatin1String("Y"))
        sdpc_SerialSheetRoad();
    // Cage slips are left out when a picking slip or delivery note was asked for. The test is on
    // the form's type, so a cash sale that sdpc_FormTxTp turned into POSPRC does not pass it.
    if (!followUp && param("TIL", 92) == QLatin1String("Y") &&
        (srPrtTxTp == QLatin1String("POSCSH") || srPrtTxTp == QLatin1String("POSASL")))
        sdpc_CageSlipsRoad();

    cleanUp();
    // Follow-up prints do not change this result.
    return printed;
}
