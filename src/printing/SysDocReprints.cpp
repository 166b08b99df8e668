/*
 * Builds the SELECT behind the reprint list and turns a chosen document into a print. For the
 * dispatcher's prints a setter resets the shared sdpc globals, loads the document's keys and adds
 * its own form values, so it must run before the print is started. The I.O.U. takes another way:
 * it fills a one-row work table, runs a report on it and drops the table.
 */
#include "SysDocReprints.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysDocPrintControl.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysNumToWords.h"
#include "SysPrtSlipForms.h"
#include "SysReport.h"
#include "SysSQLBuild.h"
#include "SysTempTables.h"

using namespace qor;

const QStringList drp_ListTypes = {QStringLiteral("POSCSH"), QStringLiteral("POSASL"), QStringLiteral("POSCSR"),
                                   QStringLiteral("POSART"), QStringLiteral("DEBPMT")};

std::function<bool()> drp_PrintControl = [] { return sdpc_PrintControl(); };
// drp_PrintIOU calls through this variable before it drops its work table. A replacement must be
// callable: an empty std::function throws, and the drop is then skipped.
std::function<void(const QString&, const QString&)> drp_RunReport = [](const QString& mod, const QString& rep) {
    sr_RunReport(mod, rep);
};

// The match is exact, with case and full stops: "Till.No." is found, "Till No." gives None and so
// the plain list by date.
TReprintSearch drp_SearchOfLabel(const QString& label)
{
    if (label == QLatin1String("Account No."))
        return TReprintSearch::Account;
    if (label == QLatin1String("Document No."))
        return TReprintSearch::DocNo;
    if (label == QLatin1String("Till.No."))
        return TReprintSearch::TillNo;
    if (label == QLatin1String("Debtor Name"))
        return TReprintSearch::Name;
    if (label == QLatin1String("Cell Number"))
        return TReprintSearch::Cell;
    return TReprintSearch::None;
}

// Must agree with the switch in drp_ListSQL, where the Account and DocNo cases leave the dates
// out. It sees the search alone: with blank text drp_ListSQL applies the dates even for Account.
bool drp_SearchKeepsDates(TReprintSearch search)
{
    return search != TReprintSearch::Account && search != TReprintSearch::DocNo;
}

// The inner join on SYSTxTp drops a document whose type has no description, while the left join
// keeps one whose sales rep is unknown. GP tests TotalExcl before dividing, so a zero total gives
// 0 instead of a division error.
QString drp_ListSQL(const TReprintQuery& q)
{
    // SYSTxTp and SYSSalesReps may hold a code twice (per module, per
    // entry); each document is listed once with the first description.
    QString sql = QStringLiteral(
        "SELECT T0.*, T1.TxTpDesc, T2.RepName AS SalesrepName,"
        " CASE WHEN T0.Profit <> 0 AND T0.TotalExcl <> 0 THEN T0.Profit / T0.TotalExcl * 100 ELSE 0 END AS GP,"
        " CASE WHEN T0.Status = 'W' THEN T0.ManTotal ELSE T0.TotalIncl END AS DocTotalIncl"
        " FROM DOCHeader T0"
        " JOIN LATERAL (SELECT S.TxTpDesc FROM SYSTxTp S WHERE S.TxTp = T0.TxTp ORDER BY S.RecID LIMIT 1) T1"
        " ON true"
        " LEFT JOIN LATERAL (SELECT R.RepName FROM SYSSalesReps R WHERE R.CO = T0.CO"
        " AND R.Branch = T0.SourceBranch AND R.RepCode = T0.SalesRep ORDER BY R.RecID LIMIT 1) T2 ON true"
        " WHERE T0.CO = ");
    sql += sql_Quote(q.co);
    QStringList types;
    for (const QString& t : drp_ListTypes)
        types << sql_Quote(t);
    sql += " AND T0.TxTp IN (" + types.join(", ") + ")";
    // A blank branch does not mean all branches; it asks for documents with an empty SourceBranch.
    if (q.branch.trimmed() != QLatin1String("*ALL*"))
        sql += " AND T0.SourceBranch = " + sql_Quote(q.branch.trimmed());

    const QString text = q.text.trimmed();
    // Without this, a blank text would turn into the pattern '%' or a comparison with an empty
    // account.
    const TReprintSearch search = text.isEmpty() ? TReprintSearch::None : q.search;
    const QString dates =
        " AND T0.TranDate BETWEEN " + sql_Quote(q.fromDate) + " AND " + sql_Quote(q.toDate);
    // Typed texts come in capitals; stored names and codes keep their case.
    const QString upper = sql_Quote(text.toUpper());
    // "CSH0" becomes 'CSH0%', which ILIKE matches at the start of the value in either case, so no
    // capitals are needed here.
    const QString prefix = sql_Quote(text + "%");
    switch (search) {
    case TReprintSearch::None:
        return sql + dates + " ORDER BY T0.TranDate DESC, T0.RecID DESC";
    case TReprintSearch::Account:
        return sql + " AND upper(trim(T0.Account)) = " + upper + " ORDER BY T0.TranDate DESC, T0.RecID DESC";
    case TReprintSearch::DocNo:
        return sql + " AND T0.DocNo ILIKE " + prefix + " ORDER BY T0.TranDate DESC, T0.RecID DESC";
    case TReprintSearch::TillNo:
        return sql + " AND T0.TillNo ILIKE " + prefix + dates + " ORDER BY T0.DocNo DESC, T0.RecID DESC";
    case TReprintSearch::Name:
        return sql + " AND T0.Name ILIKE " + prefix + dates + " ORDER BY T0.DocNo DESC, T0.RecID DESC";
    case TReprintSearch::Cell:
        // Newer documents keep the number in CellPhone, older ones in
        // Telephone.
        return sql + " AND (upper(trim(T0.CellPhone)) = " + upper + " OR upper(trim(T0.Telephone)) = " + upper +
               ")" + dates + " ORDER BY T0.DocNo DESC, T0.RecID DESC";
    }
    // Reached only by a value outside the enum, since every named case returns.
    return sql;
}

// ---------------------------------------------------------------- print commands

QString drp_RePrintFlag(const QString& vatIndicator)
{
    // A blank or a lower-case "n" also gives "Y".
    return vatIndicator.trimmed() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("Y");
}

namespace {
// The reset stands before the keys, and the callers add their own values after this call, so that
// it cannot undo them.
void setKeys(const TReprintDoc& doc)
{
    sdpc_ResetParams();
    sdpcSourceBranch = doc.sourceBranch;
    sdpcTxTp = doc.txTp;
    sdpcDocNo = doc.docNo;
    sdpcAccount = doc.account;
}
} // namespace

void drp_SetPrintDocument(const TReprintDoc& doc)
{
    setKeys(doc);
    sdpcPrintPrices = QStringLiteral("Y");
    sdpcVoucherType.clear();
    sdpcPickSOValue.clear();
    // A document printed from this list has been printed before: a reprint
    // whatever its VAT kind, so a no-VAT document never prints as a second
    // original with its barcode.
    sdpcRePrint = QStringLiteral("Y");
    xPrtRePrintMark = 1;
    // Has to precede the sr values below for the same reason as the reset in setKeys.
    sr_ClearReportParams();
    srRepTitle = "DocumentNo-" + doc.docNo.trimmed();
    srDocNo = doc.docNo;
    srAccount = doc.account;
    srOutPutType = QStringLiteral("V");
    srGridOutPut.clear();
    sdpcPrintTxTp = doc.txTp;
}

// sdpcTxTp keeps the document's own type from setKeys; only the form and print types become
// DEBPIK. Unlike drp_SetPrintDocument, the reprint flag follows the VAT indicator.
void drp_SetPickingSlip(const TReprintDoc& doc, bool salesOrderValue)
{
    setKeys(doc);
    sdpcPickFormTxTp = QStringLiteral("DEBPIK");
    sdpcPrintPrices = QStringLiteral("Y");
    sdpcVoucherType.clear();
    sdpcPrintTxTp = QStringLiteral("DEBPIK");
    sdpcRePrint = drp_RePrintFlag(doc.vatIndicator);
    sdpcPickSOValue = salesOrderValue ? QStringLiteral("Y") : QString();
}

void drp_SetDeliveryNote(const TReprintDoc& doc)
{
    setKeys(doc);
    sdpcPickFormTxTp = QStringLiteral("DEBDNT");
    sdpcPrintPrices = QStringLiteral("Y");
    sdpcVoucherType.clear();
    sdpcPrintTxTp = QStringLiteral("DEBDNT");
    sdpcPickSOValue.clear();
    sdpcRePrint = drp_RePrintFlag(doc.vatIndicator);
}

void drp_SetSerialSheet(const TReprintDoc& doc)
{
    setKeys(doc);
    sdpcSerialBranch = doc.sourceBranch;
}

bool drp_PrintSerialSheet()
{
    // Needs the keys from drp_SetSerialSheet. The result is held back so that the drop below also
    // runs when a step fails part way.
    const bool printed =
        sp_ReadSerials() && sp_CreateSerialTable() && sp_WriteSerialLines() && sp_PrintSerialSheet();
    // The serial table lives for this one print.
    if (!sdpcSerTable.isEmpty())
        stt_DropTable(sdpcSerTable);
    return printed;
}

// ---------------------------------------------------------------- I.O.U.

namespace {
// k_iouColumns drives both the CREATE and the INSERT. Its order is also that of texts in
// drp_IouInsertSQL, so a column added or moved here needs the same change there.
struct TIouColumn {
    const char* name;
    const char* type;
    int width;
};
// ACCOUNT takes the document's account width, so a long account is never
// cut on the I.O.U.
constexpr TIouColumn k_iouColumns[] = {
    {"ACCOUNT", "C", 20},   {"NAME", "C", 50},      {"TRANDATE", "C", 10},  {"TRANTIME", "C", 8},
    {"DOCNO", "C", 25},     {"ADDRESS1", "C", 50},  {"ADDRESS2", "C", 50},  {"ADDRESS3", "C", 50},
    {"ADDRESS4", "C", 50},  {"TELEPHONE", "C", 40}, {"FAX", "C", 20},       {"VATNUMBER", "C", 20},
    {"TOTALINCL", "F", 0},  {"PAYMENTDATE", "C", 10}, {"NUMTOWORDS", "C", 500}};
} // namespace

QString drp_IouTableName()
{
    return sg_TempTableName(QStringLiteral("POS040IOU"));
}

QString drp_IouInsertSQL(const TReprintDoc& doc)
{
    const QString words = sntw_AmountInWords(sg_RoundTo(2, doc.totalIncl));
    // Paired with k_iouColumns by position. The empty QString keeps the place of TOTALINCL, which
    // is written as an amount; without it the payment date and the words would move up one column.
    const QString texts[] = {doc.account,   doc.name,     doc.tranDate, doc.tranTime,  doc.docNo,
                             doc.address1,  doc.address2, doc.address3, doc.address4,  doc.telephone,
                             doc.fax,       doc.vatNumber, QString(),   doc.paymentDate, words};
    TInsertSQL ins(drp_IouTableName());
    for (int i = 0; i < int(std::size(k_iouColumns)); ++i) {
        const TIouColumn& c = k_iouColumns[i];
        if (QLatin1String(c.type) == QLatin1String("F"))
            ins.Add(QLatin1String(c.name), vt_Amount(doc.totalIncl));
        else
            ins.Add(QLatin1String(c.name), vt_Text(texts[i], c.width));
    }
    return ins.Text();
}

bool drp_CreateIouTable()
{
    stt_CreateTable_Start(drp_IouTableName());
    for (const TIouColumn& c : k_iouColumns)
        stt_AddColumn(QLatin1String(c.name), QLatin1String(c.type), c.width);
    return stt_CreateTable_Execute();
}

bool drp_PrintIOU(const TReprintDoc& doc)
{
    const QString table = drp_IouTableName();
    if (!drp_CreateIouTable())
        return false;
    sg_AddSQL(drp_IouInsertSQL(doc), QStringLiteral("NEW"));
    const bool written = qData->qor_ExecSQL(1);
    if (written) {
        sr_ClearReportParams();
        srDocNo = doc.docNo;
        srAccount = doc.account;
        srOutPutType = QStringLiteral("V");
        // The table is dropped right after this call, so the runner must have finished reading it
        // when it returns.
        drp_RunReport(QStringLiteral("TIL"), QStringLiteral("IOU001"));
    }
    stt_DropTable(table);
    return written;
}
