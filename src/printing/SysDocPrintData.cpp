/*
 * Fetches what a print road needs besides the document's own lines and leaves it in globals, in
 * open queries of qData or in the print work tables. The document keys, branches and work-table
 * names come from globals that must be set before a reader runs. Readers share query objects:
 * vQuery11 serves both the serial list and the serial flag, vLoadQuery1 both the voucher and the
 * debtor, so a result has to be used before the next reader takes the query. Each reader catches
 * the error of its own query and shows it, but some still answer true afterwards.
 */
#include "SysDocPrintData.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysDeb.h"
#include "SysDocPrintControl.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysPrtWorkTables.h"
#include "SysReport.h"
#include "SysReportForms.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysTempTables.h"
#include "slips/SysPrtSlip01.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace qor;

QString sdpcDebTradeName, sdpcDebEMail, sdpcDebVATNumber, sdpcDebCORegNo, sdpcDebSaleType, sdpcDebLicenseNo,
    sdpcDebLicenseExpDate, sdpcDebPhone;
int sdpcDebTermFromValue = 0;

namespace {

const QString k_unit = QStringLiteral("SysDocPrintControl");
const QString k_program = QStringLiteral("SysPrintControl");

// Text made only of spaces counts as blank, so a space-padded code is treated as absent.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// A column the data set lacks reads as empty text (0 in the two numeric helpers), so the same code
// can serve reads that select different columns. The caller cannot tell a missing column from an
// empty one.
QString text(const TQuery& q, const QString& name)
{
    return q.FieldExists(name) ? q.FieldByName(name).AsString() : QString();
}
double number(const TQuery& q, const QString& name)
{
    return q.FieldExists(name) ? q.FieldByName(name).AsFloat() : 0.0;
}
int integer(const TQuery& q, const QString& name)
{
    return q.FieldExists(name) ? q.FieldByName(name).AsInteger() : 0;
}

// Closes first because the shared queries may still be open from an earlier read. Parameters bind
// by position, the first list entry being $1. A failure of Open leaves as an exception, which the
// readers catch.
void openBound(TQuery& q, const QString& sql, const QStringList& params)
{
    q.Close();
    q.SQL = QStringList{sql};
    q.Params = params;
    q.Open();
}

// The report forms of these print types get no serial numbers and no kit
// components.
bool reportWithoutDetails()
{
    // Both conditions must hold: the same print types without a report name, thus printed by a
    // slip layout, still get their serials and kit components.
    static const QStringList types{"DEBDSP", "DEBPMT", "DEBPMC", "DEBPMX"};
    return !blank(srPrtReportName) && types.contains(srPrtTxTp);
}

QString paramValue(const char* code, int no) { return sfqor_GetParamValue(QLatin1String(code), no).trimmed(); }

// The lines' statement of a document read: the line table joined with its
// stock item, bin location and picker of the shared stock branch.
QString lineJoins(const QString& lineTable, bool docLines)
{
    // Expects its parameters in this order: stock branch, company, document branch, transaction
    // type, document number. The stock item is looked up under $1 and the lines under $3, so
    // swapping the two reads the wrong branch without an SQL error.
    QString cols = QStringLiteral("SELECT T0.*, T1.Descriptions, T1.Food, T1.Category1, T1.Category2, T1.Category3, "
                                  "T1.Category4, ");
    if (docLines)
        cols += QStringLiteral("T1.KitFunction, T1.KitPrint, T1.QtyDecimal, T1.TileItem, T1.SugSell, ");
    cols += QStringLiteral("T1.Binlocation, T1.SuppCode, T2.Picker, T3.Description AS PickerName");
    // These two columns are needed in both variants because the line filler reads them; with
    // docLines they were already added above, so they are selected once either way.
    if (!docLines)
        cols += QStringLiteral(", T1.TileItem, T1.SugSell");
    // Left joins keep a line whose stock code has no master record; its item columns are then
    // null. The bin is found through the line's warehouse and the item's bin location, so without
    // a stock item there is no picker either.
    return cols + " FROM " + lineTable +
           " T0"
           " LEFT JOIN STKMaster T1 ON T1.CO = T0.CO AND T1.Branch = $1 AND T1.StockCode = T0.StockCode"
           " AND T1.LinkCode = T0.LinkCode"
           " LEFT JOIN STKBinLoc T2 ON T2.CO = T0.CO AND T2.Branch = $1 AND T2.WH = T0.WH"
           " AND T2.BinLoc = T1.BinLocation"
           " LEFT JOIN SysCodeMaster T3 ON T3.CO = T0.CO AND T3.CodeType = 'BRCPIK' AND T3.Code = T2.Picker"
           " WHERE T0.CO = $2 AND T0.Branch = $3 AND T0.TxTp = $4 AND T0.DocNo = $5";
}

} // namespace

// sdpc_Get_DEBMaster assigns the details only when the account has a row, so values of an earlier
// debtor last until this clears them.
void sdpc_ClearDebtorDetails()
{
    for (QString* s : {&sdpcDebTradeName, &sdpcDebEMail, &sdpcDebVATNumber, &sdpcDebCORegNo, &sdpcDebSaleType,
                       &sdpcDebLicenseNo, &sdpcDebLicenseExpDate, &sdpcDebPhone})
        s->clear();
    sdpcDebTermFromValue = 0;
}

bool sdpc_CreatePrintTables()
{
    // The chain stops at the first table that cannot be created and drops none of those made
    // before it.
    return prt_CreateWorkTable(sdpcHdrTable, prt_InvHdrColumns()) &&
           prt_CreateWorkTable(sdpcDetTable, prt_InvDetColumns()) &&
           prt_CreateWorkTable(sdpcSerTable, prt_InvSerColumns()) &&
           prt_CreateWorkTable(sdpcKitTable, prt_InvKitColumns());
}

// ---------------------------------------------------------------- readers

bool sp_Read_OrderDocument()
{
    // The header and the lines are read under the shared debtor branch xSHDEB, not under
    // sdpcSourceBranch.
    TQuery& h = qData->vQuery1;
    try {
        openBound(h, QStringLiteral("SELECT * FROM ORDHeader WHERE CO = $1 AND Branch = $2 AND TxTp = $3 AND DocNo = $4"),
                  {xCO, xSHDEB, sdpcTxTp, sdpcDocNo});
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: ORDHEADER :-\r" + e.Message, k_program,
                     QStringLiteral("sp_Read_OrderDocument"));
        return false;
    }
    if (h.Eof()) {
        sg_ShowError(QStringLiteral("900002"), "Document NOT FOUND : [" + sdpcTxTp + "] : " + srPrtDocNo, k_program,
                     QStringLiteral("sp_Read_OrderDocument"));
        return false;
    }
    // The order's own account replaces whatever the caller had set, so later reads by sdpcAccount
    // concern the debtor on the document.
    sdpcAccount = text(h, QStringLiteral("Account"));
    try {
        openBound(qData->vQuery2, lineJoins(QStringLiteral("ORDDetails"), false),
                  {xSHSTK, xCO, xSHDEB, sdpcTxTp, sdpcDocNo});
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: ORDDETAILS :-\r" + e.Message, k_program,
                     QStringLiteral("sp_Read_OrderDocument"));
        return false;
    }
    return true;
}

bool sdpc_CreateVoucherTable() { return prt_CreateWorkTable(sdpcVoucherTable, prt_VoucherColumns()); }

bool sdpc_Read_Voucher()
{
    // A missing voucher is answered with a silent false; only a failed read shows an error.
    TQuery& q = qData->vLoadQuery1;
    try {
        openBound(q, QStringLiteral("SELECT * FROM POSVouchers WHERE CO = $1 AND VoucherBranch = $2 AND VoucherNo = $3"),
                  {xCO, srPrtBranch, srPrtDocNo});
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: POSVouchers :-\r" + e.Message, k_unit,
                     QStringLiteral("sdpc_Read_Voucher"));
        return false;
    }
    if (q.Eof()) {
        q.Close();
        return false;
    }
    sdpcVoucherType = text(q, QStringLiteral("VoucherType"));
    // The work-table layout drives the copy: each column is taken from the voucher column of the
    // same name, 'F' as a number and the rest as text. Columns of type 'P' are passed over here. A
    // column added to the layout is therefore filled without a change to this loop, provided the
    // voucher record has it.
    TWorkRow row(sdpcVoucherTable, prt_VoucherColumns());
    for (const TWorkColumn& c : prt_VoucherColumns()) {
        const QString name = QString::fromLatin1(c.name);
        if (c.type == 'F')
            row.Float(name, number(q, name));
        else if (c.type != 'P')
            row.Text(name, text(q, name));
    }
    q.Close();
    // Branch parameter 148 replaces the default image code when it is not empty. The choice stays
    // in the global xSlipImageCode, which the header filler also uses for its logo.
    xSlipImageCode = QStringLiteral("IMAGESMALL");
    if (!paramValue("BRANCH", 148).isEmpty())
        xSlipImageCode = paramValue("BRANCH", 148);
    // The loader leaves the picture in xMemStream, which is used only when it answered true.
    // Without a picture the column gets empty bytes and the voucher row is still written.
    row.Bytes(QStringLiteral("ImageSmall"), sld_LoadSmallImage(xSlipImageCode) ? xMemStream : QByteArray());
    row.Insert();
    return true;
}

// Leaves vQuery11 open for the caller to walk and close. The match covers account, document number
// and transaction type together, so srAccount and srPrtDocNo must already belong to the document
// being printed.
void sdpc_Read_Serials(const QString& stockCode, const QString& linkCode)
{
    // Serial numbers are kept under the shared stock branch, where the till
    // writes them and the items are flagged.
    try {
        openBound(qData->vQuery11,
                  QStringLiteral("SELECT SerialNo FROM STKSerialMst WHERE CO = $1 AND Branch = $2 AND StockCode = $3"
                                 " AND LinkCode = $4 AND DebAccount = $5 AND DebDocNo = $6 AND DocTxTp = $7"
                                 " ORDER BY SerialNo"),
                  {xCO, xSHSTK, stockCode, linkCode, srAccount, srPrtDocNo, sdpcTxTp});
    } catch (const EQorError& e) {
        // Closing after a failure lets the caller notice it: the line filler tests Active() before
        // it walks the serials.
        qData->vQuery11.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: STKSerialMst\r" + e.Message, k_unit,
                     QStringLiteral("sdpc_Read_Serials"));
    }
}

// Besides writing rows, the answer steers filler A: with serials switched on, it goes on to a
// line's kit components only after a true.
bool sdpc_WriteSerails(const QString& docNo, const QString& stockCode, const QString& linkCode)
{
    if (reportWithoutDetails())
        return false;
    QString sql = QStringLiteral("SELECT SerialNo FROM STKSerialMst WHERE CO = $1 AND Branch = $2 AND StockCode = $3"
                                 " AND LinkCode = $4");
    QStringList params{xCO, xSHSTK, stockCode, linkCode};
    // A serial record holds the sale and the return in separate columns, so the sale types match
    // on DEBDocNo and the return types on RetnDocNo.
    if (srPrtTxTp == QLatin1String("POSASL") || srPrtTxTp == QLatin1String("POSCSH")) {
        sql += QStringLiteral(" AND DEBDocNo = $5");
        params << docNo;
    } else if (srPrtTxTp == QLatin1String("POSART") || srPrtTxTp == QLatin1String("POSCSR")) {
        sql += QStringLiteral(" AND RetnDocNo = $5");
        params << docNo;
    }
    TQuery& s = qData->vQuery4;
    try {
        openBound(s, sql + QStringLiteral(" ORDER BY SerialNo"), params);
    } catch (const EQorError& e) {
        s.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: STKSerialMst :-\r" + e.Message, k_unit,
                     QStringLiteral("sdpc_WriteSerails"));
        // A failed read answers true, unlike a read that finds no serials, so the filler still
        // goes on to the kit components.
        return true;
    }
    if (s.Eof())
        return false;
    // The descriptions, date, account and name come from the current row of vQuery2. The caller
    // must therefore stand on the line whose codes it passes, and this loop must not move that
    // query.
    const TQuery& line = qData->vQuery2;
    for (s.First(); !s.Eof(); s.Next()) {
        TWorkRow row(sdpcSerTable, prt_InvSerColumns());
        row.Text(QStringLiteral("DocNo"), docNo);
        row.Integer(QStringLiteral("LineNo"), integer(line, QStringLiteral("LineNo")));
        row.Text(QStringLiteral("StockCode"), stockCode);
        row.Text(QStringLiteral("LinkCode"), linkCode);
        // The link code is printed when there is one, otherwise the stock code: stock A100 with a
        // blank link prints A100, with link B7 it prints B7.
        row.Text(QStringLiteral("PrintCode"), blank(linkCode) ? stockCode : linkCode);
        row.Text(QStringLiteral("Description1"), text(line, QStringLiteral("Description1")));
        row.Text(QStringLiteral("Description2"), text(line, QStringLiteral("Description2")));
        row.Text(QStringLiteral("SerialNo"), text(s, QStringLiteral("SerialNo")));
        row.Text(QStringLiteral("TranDate"), text(line, QStringLiteral("TranDate")));
        row.Text(QStringLiteral("Account"), text(line, QStringLiteral("Account")));
        row.Text(QStringLiteral("Name"), text(line, QStringLiteral("Name")));
        row.Insert();
    }
    return true;
}

// The number and quantity are not used here; the filler multiplies the component quantities
// itself. On success vQuery5 stays open on the components in RecID order, for the caller to walk
// and close.
bool sdpc_WriteKITLines(const QString& /*docNo*/, const QString& stockCode, double /*quantity*/)
{
    if (reportWithoutDetails())
        return false;
    TQuery& k = qData->vQuery5;
    try {
        // The inner join leaves out a component that has no stock record under the same branch,
        // because its description comes from there.
        openBound(k,
                  QStringLiteral("SELECT T0.*, T1.Description1 FROM STKKITMaster T0"
                                 " INNER JOIN STKMaster T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch"
                                 " AND T1.StockCode = T0.KITStockCode"
                                 " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.StockCode = $3 ORDER BY T0.RecID"),
                  {xCO, xSHSTK, stockCode});
    } catch (const EQorError& e) {
        k.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: STKKITMaster :-\r" + e.Message, k_unit,
                     QStringLiteral("sdpc_WriteKITLines"));
        return true;
    }
    return !k.IsEmpty();
}

// Two separate reads: an error in the first is shown and the contacts are still read. Since the
// answer is true in each case, a caller learns of missing details only from the variables
// themselves.
bool sdpc_Get_DEBMaster()
{
    TQuery& q = qData->vLoadQuery1;
    try {
        openBound(q,
                  QStringLiteral("SELECT Account, Name, TradeName, EMail, VATNumber, Telephone, Telephone2, Cellphone,"
                                 " CORegNo, SaleType, TermFromValue, LicenseNo, LicenseExpDate FROM DEBMaster"
                                 " WHERE CO = $1 AND Branch = $2 AND Account = $3"),
                  {xCO, xSHDEB, sdpcAccount});
        if (!q.Eof()) {
            sdpcDebTradeName = text(q, QStringLiteral("TradeName"));
            sdpcDebEMail = text(q, QStringLiteral("EMail"));
            sdpcDebVATNumber = text(q, QStringLiteral("VATNumber"));
            sdpcDebCORegNo = text(q, QStringLiteral("CORegNo"));
            sdpcDebSaleType = text(q, QStringLiteral("SaleType"));
            sdpcDebTermFromValue = integer(q, QStringLiteral("TermFromValue"));
            sdpcDebLicenseNo = text(q, QStringLiteral("LicenseNo"));
            sdpcDebLicenseExpDate = text(q, QStringLiteral("LicenseExpDate"));
            sdpcDebPhone = text(q, QStringLiteral("Cellphone"));
            // The first number that is not blank wins, in the order Cellphone, Telephone,
            // Telephone2.
            if (blank(sdpcDebPhone))
                sdpcDebPhone = text(q, QStringLiteral("Telephone"));
            if (blank(sdpcDebPhone))
                sdpcDebPhone = text(q, QStringLiteral("Telephone2"));
        }
        q.Close();
    } catch (const EQorError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: DEBMaster :-\r" + e.Message, k_unit,
                     QStringLiteral("sdpc_Get_DEBMaster"));
    }
    try {
        openBound(q,
                  QStringLiteral("SELECT EMail FROM DEBContacts WHERE CO = $1 AND Branch = $2 AND Account = $3"
                                 " AND EMail > '' AND MailInv = 'Y' ORDER BY RecID"),
                  {xCO, xSHDEB, sdpcAccount});
        // Contact addresses are added behind the debtor's own, separated by semicolons, and one
        // already in the text is not added again. With master address M and contacts M and C the
        // result is M;C; with no master address the first contact starts the list.
        for (q.First(); !q.Eof(); q.Next()) {
            const QString mail = text(q, QStringLiteral("EMail"));
            if (sdpcDebEMail.isEmpty())
                sdpcDebEMail = mail;
            else if (!sdpcDebEMail.contains(mail))
                sdpcDebEMail += ";" + mail;
        }
        q.Close();
    } catch (const EQorError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error Reading : DEBContacts \r" + e.Message, k_unit,
                     QStringLiteral("sdpc_Get_DEBMaster"));
    }
    return true;
}

namespace {
// The column name goes into the SQL text itself, since a name cannot be bound, so pass only fixed
// names as the two callers below do. The query is a local one because the line filler calls this
// while it is walking vQuery2. COALESCE turns the null sum of no rows into 0.
double stockSum(const char* column, const QString& stockCode, const QString& wh, const QString& routine)
{
    TQuery q(QStringLiteral("qryStockSum"), &qData->Corvane);
    QString sql = QStringLiteral("SELECT COALESCE(SUM(%1), 0) AS Total FROM STKBalance"
                                 " WHERE CO = $1 AND Branch = $2 AND StockCode = $3")
                      .arg(QLatin1String(column));
    QStringList params{xCO, xSHSTK, stockCode};
    if (!blank(wh)) {
        sql += QStringLiteral(" AND WH = $4");
        params << wh;
    }
    try {
        openBound(q, sql, params);
        return q.Eof() ? 0.0 : number(q, QStringLiteral("Total"));
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("200009"), "SQL Error Reading : STKBalance \r" + e.Message, k_unit, routine);
        return 0.0;
    }
}
} // namespace

double sp_GetOnhandStock(const QString& stockCode, const QString& wh)
{
    return stockSum("Onhand", stockCode, wh, QStringLiteral("sp_GetOnhandStock"));
}

double sdpc_GetSalesOrder(const QString& stockCode, const QString& wh)
{
    return stockSum("SalesOrder", stockCode, wh, QStringLiteral("sdpc_GetSalesOrder"));
}

// The flag is cleared first, so an unknown item or a failed read gives empty text and not the
// caller's old value; the filler passes in N and may get empty back, and neither counts as Y. This
// takes and closes vQuery11, so it has to run before sdpc_Read_Serials opens that query for the
// same line.
void sdpc_Verify_SerialItem(const QString& stockCode, const QString& linkCode, QString& flag)
{
    flag.clear();
    TQuery& q = qData->vQuery11;
    try {
        openBound(q, QStringLiteral("SELECT SerialTrack FROM STKMaster WHERE CO = $1 AND Branch = $2"
                                    " AND StockCode = $3 AND LinkCode = $4"),
                  {xCO, xSHSTK, stockCode, linkCode});
        if (!q.Eof())
            flag = text(q, QStringLiteral("SerialTrack"));
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), e.Message, k_unit, QStringLiteral("sdpc_Verify_SerialItem"));
    }
    q.Close();
}
