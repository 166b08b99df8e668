/*
 * Matches one sale's lines against the cages' item lists and prints a dispatching slip for the
 * cage that parameter TIL 93 names. scage_PrintCageSlips drives the run: it loads the document's
 * lines and the cages into memory and creates one work table. Then, cage by cage, it loads the
 * item list and calls scage_PrintCage, which refills the table from the matching lines. The steps
 * share the lists and globals below, so the document, the cages and the table must be in place
 * before a cage is printed. Read errors are shown and end in no slip, while the entry itself still
 * returns true.
 */
#include "SysCagePrint.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysDocPrintControl.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysPrtSlipForms.h"
#include "SysPrtWorkTables.h"
#include "SysReport.h"
#include "SysReportForms.h"
#include "SysSession.h"
#include "SysTempTables.h"

using namespace qor;

// The work table's name and the cage in hand. The loop in scage_PrintCageSlips sets code, name and
// printer before it calls scage_PrintCage, which takes them from here rather than as arguments.
QString scageTable, scageCageCode, scageCageName, scagePrinter;
int scageCageCount = 0;

namespace {

const QString k_unit = QStringLiteral("SysCagePrint");

// Filled by position in scage_Read_CageCodes, so the fields must stay in the order code, name,
// printer.
struct TCage {
    QString code, name, printer;
};
// A sale line belongs to the cage when both codes match. This too is filled by position.
struct TCageItem {
    QString stockCode, linkCode;
};
// One detail line with its header's fields repeated on it, so that a row of the work table can be
// written without a second lookup. Date and time are kept as the text the query returns.
struct TCageDocLine {
    QString account, name, tillNo, docNo, txTp, tranDate, tranTime, stockCode, linkCode, description1, description2;
    double quantity = 0, price = 0, priceExcl = 0, priceIncl = 0, lineVAT = 0, lineTotal = 0, lineTotalExcl = 0,
           lineTotalIncl = 0;
};

// Lists for one run: g_cages and g_lines are loaded once per document, g_items again for each
// cage. scage_PrintCageSlips empties all three at the end.
QList<TCage> g_cages;
QList<TCageItem> g_items;
QList<TCageDocLine> g_lines;

QString text(const TQuery& q, const char* name) { return q.FieldByName(QLatin1String(name)).AsString(); }
double number(const TQuery& q, const char* name) { return q.FieldByName(QLatin1String(name)).AsFloat(); }

// Closes the query before giving it new text, because the query objects are shared and may still
// be open from earlier use. A failure arrives as EQorError and not through the return value, so
// each reader calls this inside a try block.
bool open(TQuery& q, const QString& sql, const QStringList& params)
{
    q.Close();
    q.SQL = QStringList{sql};
    q.Params = params;
    q.Open();
    return true;
}

// One statement run at once as a unit of work of its own.
void runAlone(const QString& statement)
{
    // Declared first so that it is destroyed last, after the statement has been run and cleared.
    TSideBatch side(TSideBatch::Fresh);
    sg_AddSQL(statement, QString());
    qData->qor_ExecSQL(1);
    sg_ClearSQL();
}

void writeLine(const TCageDocLine& l)
{
    // Uses the same column list as scage_CreateCageTable, so a new column needs an entry in
    // prt_CageLineColumns as well as a line here.
    TWorkRow row(scageTable, prt_CageLineColumns());
    row.Text(QStringLiteral("CageName"), scageCageName);
    row.Text(QStringLiteral("Account"), l.account);
    row.Text(QStringLiteral("Name"), l.name);
    row.Text(QStringLiteral("TillNo"), l.tillNo);
    row.Text(QStringLiteral("DocNo"), l.docNo);
    row.Text(QStringLiteral("TxTp"), l.txTp);
    row.Text(QStringLiteral("TranDate"), l.tranDate);
    row.Text(QStringLiteral("TranTime"), l.tranTime);
    row.Text(QStringLiteral("StockCode"), l.stockCode);
    row.Text(QStringLiteral("LinkCode"), l.linkCode);
    // The link code is printed when there is one, otherwise the stock code: stock "A1" with link
    // "B7" gives "B7", and with a blank link gives "A1".
    row.Text(QStringLiteral("PrintCode"), l.linkCode.trimmed().isEmpty() ? l.stockCode : l.linkCode);
    row.Text(QStringLiteral("Description1"), l.description1);
    row.Text(QStringLiteral("Description2"), l.description2);
    row.Float(QStringLiteral("Quantity"), l.quantity);
    row.Float(QStringLiteral("Price"), l.price);
    row.Float(QStringLiteral("PriceExcl"), l.priceExcl);
    row.Float(QStringLiteral("PriceIncl"), l.priceIncl);
    row.Float(QStringLiteral("LineVAT"), l.lineVAT);
    row.Float(QStringLiteral("LineTotal"), l.lineTotal);
    row.Float(QStringLiteral("LineTotalExcl"), l.lineTotalExcl);
    row.Float(QStringLiteral("LineTotalIncl"), l.lineTotalIncl);
    row.Insert();
}

// The session's printer is the cage's for one print only.
class TCagePrinter {
public:
    explicit TCagePrinter(const QString& printer) : m_saved(xDefaultPrinter) { xDefaultPrinter = printer; }
    ~TCagePrinter() { xDefaultPrinter = m_saved; }
    TCagePrinter(const TCagePrinter&) = delete;
    TCagePrinter& operator=(const TCagePrinter&) = delete;

private:
    QString m_saved;
};

} // namespace

bool scage_Read_Document()
{
    g_lines.clear();
    // A query apart from vQuery1 to vQuery3, where sdpc_Read_Document leaves the document's
    // header, lines and payments.
    TQuery& q = qData->vQuery11;
    try {
        open(q,
             QStringLiteral("SELECT T0.TxTp, T0.DocNo, T0.StockCode, T0.LinkCode, T0.Description1, T0.Description2,"
                            " T0.Quantity, T0.Price, T0.PriceExcl, T0.PriceIncl, T0.LineTotalExcl,"
                            " T0.LineVAT, T0.LineTotalIncl, T0.LineTotal,"
                            " T1.Account, T1.Name, T1.TranDate, T1.TranTime, T1.TillNo"
                            " FROM DOCDetails T0"
                            " INNER JOIN DOCHeader T1 ON T0.CO = T1.CO AND T0.Branch = T1.Branch"
                            " AND T0.TxTp = T1.TxTp AND T0.DocNo = T1.DocNo"
                            " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.TxTp = $3 AND T0.DocNo = $4"
                            " ORDER BY T0.RecID"),
             {xCO, srPrtBranch, srPrtTxTp, srPrtDocNo.trimmed()});
        for (q.First(); !q.Eof(); q.Next()) {
            TCageDocLine l;
            l.account = text(q, "Account");
            l.name = text(q, "Name");
            l.tillNo = text(q, "TillNo");
            l.docNo = text(q, "DocNo");
            l.txTp = text(q, "TxTp");
            l.tranDate = text(q, "TranDate");
            l.tranTime = text(q, "TranTime");
            l.stockCode = text(q, "StockCode");
            l.linkCode = text(q, "LinkCode");
            l.description1 = text(q, "Description1");
            l.description2 = text(q, "Description2");
            l.quantity = number(q, "Quantity");
            l.price = number(q, "Price");
            l.priceExcl = number(q, "PriceExcl");
            l.priceIncl = number(q, "PriceIncl");
            l.lineVAT = number(q, "LineVAT");
            l.lineTotal = number(q, "LineTotal");
            l.lineTotalExcl = number(q, "LineTotalExcl");
            l.lineTotalIncl = number(q, "LineTotalIncl");
            g_lines.append(l);
        }
    } catch (const EQorError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: DOCDetails :-\r" + e.Message, k_unit,
                     QStringLiteral("scage_Read_Document"));
        return false;
    }
    q.Close();
    // A document without lines counts as nothing to do, and the caller then stops without a
    // message.
    return !g_lines.isEmpty();
}

bool scage_Read_CageCodes()
{
    g_cages.clear();
    scageCageCount = 0;
    // This query and vQuery2 below are the ones sdpc_Read_Document uses for the document's header
    // and lines. The document must therefore be finished with before the cages are read.
    TQuery& q = qData->vQuery1;
    try {
        open(q,
             QStringLiteral("SELECT CageCode, Description, NetPrinter FROM STKCageMst"
                            " WHERE CO = $1 AND Branch = $2 ORDER BY CageCode"),
             {xCO, xSHSTK});
        for (q.First(); !q.Eof(); q.Next())
            g_cages.append({text(q, "CageCode"), text(q, "Description"), text(q, "NetPrinter")});
    } catch (const EQorError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("900001"), "Error Reading STKCageMst\r" + e.Message, k_unit,
                     QStringLiteral("scage_Read_CageCodes"));
        xErrMessage = QStringLiteral("SQL Error reading STKCageMst");
        xErrCode = 99;
        return false;
    }
    q.Close();
    // Set after a complete read; after an error the count stays at the 0 given above.
    scageCageCount = int(g_cages.size());
    return !g_cages.isEmpty();
}

bool scage_Read_CageItems(const QString& cageCode)
{
    g_items.clear();
    TQuery& q = qData->vQuery2;
    try {
        open(q, QStringLiteral("SELECT * FROM STKCageItems WHERE CO = $1 AND Branch = $2 AND CageCode = $3"
                               " ORDER BY RecID"),
             {xCO, xSHSTK, cageCode});
        for (q.First(); !q.Eof(); q.Next())
            g_items.append({text(q, "StockCode"), text(q, "LinkCode")});
    } catch (const EQorError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: STKCageItems :-\r" + e.Message, k_unit,
                     QString());
        return false;
    }
    q.Close();
    return !g_items.isEmpty();
}

bool scage_CreateCageTable() { return prt_CreateWorkTable(scageTable, prt_CageLineColumns()); }

void scage_ClearPrintControl()
{
    for (QString* s : {&xPrtFormCode, &xPrtReportName, &xPrtMsgCode, &xPrtMessageText, &xPrtPrinterName,
                       &xPrtDirectPrint, &xPrtDocTitle})
        s->clear();
    xPrtCopies = 1;
}

bool scage_PrintCage()
{
    // The cages take turns in one table, so the rows of the cage before must go first or they
    // would appear on this slip.
    runAlone("TRUNCATE TABLE " + scageTable);
    int count = 0;
    try {
        // Items form the outer loop, so the slip follows the cage's item list and keeps document
        // order within an item. With items A, B and sale lines B, A, the rows are written A, B.
        // The codes are compared exactly, without trimming.
        for (const TCageItem& item : g_items)
            for (const TCageDocLine& line : g_lines)
                if (line.stockCode == item.stockCode && line.linkCode == item.linkCode) {
                    writeLine(line);
                    ++count;
                }
    } catch (const EQorError& e) {   // a cage slip with lines missing is not printed
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: PRTCAGELINES :-\r" + e.Message, k_unit,
                     QStringLiteral("scage_PrintCage"));
        return true;
    }
    // No line of the sale is kept in this cage, so there is nothing to audit or print.
    if (count == 0)
        return true;
    scage_ClearPrintControl();
    // Cages other than the one named by the parameter stop here, with their rows written but no
    // slip printed.
    if (scageCageCode.trimmed() != sfqor_GetParamValue(QStringLiteral("TIL"), 93).trimmed())
        return true;

    sdpcAuditBranch = xBranch;
    sdpcAuditTxTp = srPrtTxTp;
    sdpcAuditDocNo = srPrtDocNo;
    sdpcAuditModCode = QStringLiteral("POS");
    sdpcAuditComment = QStringLiteral("[SysDocPrintControl] - Print Cage Dispatching Slip");
    // Emptied because sdpc_WritePrintAudit copies all the audit globals into its row, and values
    // from an earlier print would go with them.
    sdpcAuditPrtTxTp.clear();
    sdpcAuditPrtDocNo.clear();
    {
        // The audit comes before the print here, so a refused row means no slip. The batch is
        // cleared on both outcomes before the function goes on or returns.
        TSideBatch side(TSideBatch::Fresh);
        const bool accepted = sdpc_WritePrintAudit();
        if (accepted)
            qData->qor_ExecSQL(1);
        sg_ClearSQL();
        if (!accepted)
            return false;
    }

    // A follow-up report: cleared run parameters, printed directly, reading
    // only this cage's lines.
    const QString direct = srDirectPrint;
    // The direct-print setting is held in a local across this call and put back after it.
    sr_ClearReportParams();
    srDirectPrint = direct;
    srOutPutType = QStringLiteral("D");
    qData->cds01.Close();
    qData->cds01.SQL = QStringList{"SELECT * FROM " + scageTable + " ORDER BY RecID"};
    qData->cds01.Params.clear();
    srUseCDS1 = 1;
    // Must stay in scope until the report has run; its destructor puts the session's printer back
    // when the function returns.
    TCagePrinter printer(scagePrinter);
    sdpc_RunReport(QStringLiteral("TIL"), QStringLiteral("U_SLIP_CAGE01"));
    return true;
}

bool scage_PrintCageSlips()
{
    // Both checks come before the work table is created, so a sale without lines or a branch
    // without cages costs no table.
    if (!scage_Read_Document() || !scage_Read_CageCodes())
        return true;
    scageTable = sg_TempTableName(QStringLiteral("PRTCAGELINES"));
    if (scage_CreateCageTable()) {
        // The loop walks a copy, so a change to g_cages during a print cannot disturb it.
        const QList<TCage> cages = g_cages;
        for (const TCage& cage : cages) {
            scageCageCode = cage.code;
            scageCageName = cage.name;
            scagePrinter = cage.printer;
            if (scage_Read_CageItems(cage.code))
                scage_PrintCage();
        }
    }
    // Reached whether or not the table could be created.
    stt_DropTable(scageTable);
    g_cages.clear();
    g_items.clear();
    g_lines.clear();
    return true;
}
