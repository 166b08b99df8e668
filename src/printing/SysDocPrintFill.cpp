// The fillers of the print work tables: the document the reader left in the
// company module's data sets becomes one PRTINVHDR row and one PRTINVDET row
// per printed line and kit component, every value looked up, converted and
// made ready for the report.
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

namespace {

const QString k_unit = QStringLiteral("SysDocPrintControl");

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// Columns that are not in the data set give empty text or 0, which lets one filler work on order
// headers, sales headers and their different line reads.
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
QString param(const char* code, int no) { return sfqor_GetParamValue(QLatin1String(code), no).trimmed(); }
// The number of decimals is the first argument of sg_RoundTo. Amounts worked out here pass through
// this, so excluding and including VAT figures carry two decimals.
double round2(double v) { return sg_RoundTo(2, v); }

// Copies the named columns of a data set's current row into a work row, each
// by its work-table type.
void copyColumns(TWorkRow& row, const TQuery& q, std::span<const TWorkColumn> layout, const QStringList& names)
{
    // The type comes from the work-table layout, not from the source column, and names are
    // compared without regard to case. A name the layout does not list is handed over as text.
    for (const QString& name : names) {
        int type = 'C';
        for (const TWorkColumn& c : layout)
            if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                type = c.type;
        if (type == 'F')
            row.Float(name, number(q, name));
        else if (type == 'I')
            row.Integer(name, integer(q, name));
        else
            row.Text(name, text(q, name));
    }
}

// The lists are split at spaces, and their string pieces are joined by the compiler, so each piece
// but the last must end in a space; otherwise two column names run together.
QStringList names(const char* list) { return QString::fromLatin1(list).split(' ', Qt::SkipEmptyParts); }

// Header columns copied unchanged by both fillers.
const char* const k_headerCopied =
    "TxTp SourceBranch DocNo Status TillNo TranDate TranTime Account Name Address1 Address2 Address3 Address4 "
    "Cellphone Fax Contact Salesrep Reference VATIndicator BaseType BaseRef TotalTaxable TotalExempt TotalCostExcl "
    "TotalCostIncl TotalDiscount TotalLineDisc WH PaymentDate Details Notes DeliveryMethod DeliveryDate Cheques "
    "CreditCards Vouchers Transfers TenderAmount1 TenderAmount2 TenderAmount3 TenderAmount4 Tendered TenderChange "
    "RoundingDown RoundingUP UField1 UField2 UField3 UField4 UnAllocated ReturnInvoice Paid Balance RefInv "
    "DeliveryAddress1 DeliveryAddress2 DeliveryAddress3 DeliveryAddress4 DCURR D030 D060 D090 D120 D150 D180 DOver "
    "Weight Cases Pallets DTODate DTOTime DTOUser ScanDate ScanTime ExportDoc RegNo PembaDiscExcl PembaDiscIncl";

// Line columns copied unchanged by both fillers (the stock item's where the
// line read joined them).
const char* const k_lineCopied =
    "DocNo LineNo StockCode LinkCode Description1 Description2 QtyBalance QtyInvoice QtyReturned Price PriceExcl "
    "PriceIncl DiscountType DiscountValue LineDiscount LineVAT LineTotal LineTotalExcl LineTotalIncl LinkQty "
    "VATRate WH Salesrep Units Weight Text1 Text2 Promotion Category1 Category2 Category3 Category4 PackSize Cases "
    "Palettes TileItem SQMBox NoOfBox Barcode StockType BinLocation SuppCode Picker PickerName FabricItem SizeItem "
    "SizeCode PembaDiscExcl PembaDiscIncl LineNotes";

// Both fillers run through the same functions, and the steps that differ test for B. A change
// outside such a test affects order documents and document reports alike.
enum class TFiller { A, B };

// Collects the complete header row in memory and inserts it at the end. The debtor is read first,
// because several columns below fall back on or come from those details.
void fillHeader(TFiller f, const TQuery& h)
{
    const bool b = f == TFiller::B;
    TWorkRow row(sdpcHdrTable, prt_InvHdrColumns());
    row.Text(QStringLiteral("DOCType"), sdpc_DocTypeLetter(sdpcDocTitle));

    // The debtor: filler A takes the account of the first line, B the header's.
    const TQuery& lines = qData->vQuery2;
    // For filler A without lines the account stays empty, and so does sdpcAccount below.
    QString account;
    if (b)
        account = text(h, QStringLiteral("Account"));
    else if (lines.Active() && lines.RecordCount() > 0) {
        TQuery& l = qData->vQuery2;
        l.First();
        account = text(l, QStringLiteral("Account"));
    }
    // sdpc_Get_DEBMaster looks the debtor up by this global, so it must be set before the call.
    sdpcAccount = account;
    sdpc_Get_DEBMaster();
    // The report's mail address is replaced only when the debtor has one. It receives the full
    // list, while the Email column below is cut to 1000 characters.
    if (b && !blank(sdpcDebEMail))
        xReportMailTo = sdpcDebEMail;

    copyColumns(row, h, prt_InvHdrColumns(), names(k_headerCopied));
    row.Text(QStringLiteral("TradeName"), sdpcDebTradeName);
    // Telephone and VATNumber are left out of the copied list because filler B replaces blank ones
    // with the debtor's. Filler A prints what the document holds, even when it is blank.
    QString telephone = text(h, QStringLiteral("Telephone"));
    QString vatNumber = text(h, QStringLiteral("VATNumber"));
    if (b && blank(telephone))
        telephone = sdpcDebPhone;
    if (b && blank(vatNumber))
        vatNumber = sdpcDebVATNumber;
    row.Text(QStringLiteral("Telephone"), telephone);
    row.Text(QStringLiteral("VATNumber"), vatNumber);
    row.Text(QStringLiteral("Email"), b ? sdpcDebEMail.left(1000) : sdpcDebEMail);
    row.Text(QStringLiteral("CORegNo"), sdpcDebCORegNo);
    row.Text(QStringLiteral("SaleType"), sdpcDebSaleType);
    row.Integer(QStringLiteral("TermFromValue"), sdpcDebTermFromValue);
    row.Text(QStringLiteral("LicenseNo"), sdpcDebLicenseNo);
    row.Text(QStringLiteral("LicenseExpDate"), sdpcDebLicenseExpDate);

    QString repName, repMail, repTel;
    const QString rep = text(h, QStringLiteral("Salesrep"));
    if (!blank(rep)) {
        // Filler B looks the representative up under the document's branch, filler A under
        // xBranch.
        const QString branch = b ? sdpcSourceBranch : xBranch;
        sld_GetSalesRep(branch, rep, repName);
        sld_GetSalesrepEmail(branch, rep, repMail);
        sld_GetSalesRepTelephone(branch, rep, repTel);
    }
    row.Text(QStringLiteral("SalesrepName"), repName);
    row.Text(QStringLiteral("SalesrepEmail"), repMail);
    row.Text(QStringLiteral("SalesrepTelephone"), repTel);

    const QString docNo = text(h, QStringLiteral("DocNo"));
    const QString txTp = text(h, QStringLiteral("TxTp"));
    row.Text(QStringLiteral("DocBarCode"), sdpc_DocBarCode(docNo));

    double debBalance = 0, docBalance = 0, docPaid = 0, allocated = 0;
    const QString headerAccount = text(h, QStringLiteral("Account"));
    // Documents on the default account get no balance lookups, and their balance columns stay 0.
    if (headerAccount != xDefAccount) {
        debBalance = round2(deb_GetDEBBalance(headerAccount, xAP));
        docBalance = round2(deb_Get_TxanBalance(headerAccount, txTp, docNo));
        // The paid amount comes back through the global xRetDbl, so it is picked up straight after
        // deb_Get_TxanBalance and before the next balance call can change it.
        docPaid = xRetDbl[2];
        if (b)
            allocated = round2(deb_Get_AllocBalance(headerAccount, txTp, docNo));
    }
    row.Float(QStringLiteral("DEBBalance"), debBalance);
    row.Float(QStringLiteral("DOCBalance"), docBalance);
    row.Float(QStringLiteral("DOCPaid"), docPaid);
    if (b)
        row.Float(QStringLiteral("AllocatedBal"), allocated);

    const QString status = text(h, QStringLiteral("Status"));
    // For status W or M filler B takes the totals from the Man columns. The exclusive total is
    // derived: a ManTotal of 115 with a ManVAT of 15 gives 100. Cash then shows FinalTotal. In the
    // other cases the same six columns are copied as they stand, so both branches must fill the
    // same set.
    if (b && (status == QLatin1String("W") || status == QLatin1String("M"))) {
        const double manVAT = number(h, QStringLiteral("ManVAT"));
        const double manTotal = number(h, QStringLiteral("ManTotal"));
        row.Float(QStringLiteral("DOCDiscount"), number(h, QStringLiteral("ManDiscount")));
        row.Float(QStringLiteral("TotalVAT"), manVAT);
        row.Float(QStringLiteral("TotalExcl"), manTotal - manVAT);
        row.Float(QStringLiteral("TotalIncl"), manTotal);
        row.Float(QStringLiteral("Profit"), number(h, QStringLiteral("ManProfit")));
        row.Float(QStringLiteral("Cash"), number(h, QStringLiteral("FinalTotal")));
    } else {
        copyColumns(row, h, prt_InvHdrColumns(), names("DOCDiscount TotalVAT TotalExcl TotalIncl Profit Cash"));
    }

    const QString reprint = sdpcRePrint;
    row.Text(QStringLiteral("RePrint"), reprint);
    row.Text(QStringLiteral("RPrt"), reprint);
    row.Text(QStringLiteral("Message"), srPrtMsgText);
    // Only filler B follows the caller's price flag; forms filled by A are marked to show prices.
    row.Text(QStringLiteral("PrintPrices"), b ? sdpcPrintPrices : QStringLiteral("Y"));
    // Both start empty; fillFiscal updates them in the inserted row when a fiscal tender exists.
    row.Text(QStringLiteral("Signature"), QString());
    row.Text(QStringLiteral("BPNumber"), QString());

    double earned = 0, total = 0;
    QString level;
    const QString uField4 = text(h, QStringLiteral("UField4"));
    // The field holds a member code only when it starts with VIP; otherwise points stay 0 and the
    // level empty. A member part that is not a whole number throws, which ends the fill, so no
    // report is printed with a wrong member.
    if (uField4.left(3) == QLatin1String("VIP")) {
        QString flag, memberText;
        sps1_SplitMemberCode(uField4, flag, memberText);
        bool ok = false;
        const int member = memberText.trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError("'" + memberText + "' is not a valid member number");
        earned = number(h, QStringLiteral("LoyaltyPnts"));
        total = su_SumMemberPoints(member);
        level = sfqor_Get_VIPMember_Level(member);
    }
    row.Float(QStringLiteral("VIPPointsEarned"), earned);
    row.Float(QStringLiteral("VIPTotalPoints"), total);
    row.Text(QStringLiteral("VIPLevel"), level);

    // Filler A writes a plain N here. Filler B writes the rewards text, and only when company
    // parameter 93 is Y and UField3 is filled; otherwise the column is empty.
    QString lumora = b ? QString() : QStringLiteral("N");
    const QString uField3 = text(h, QStringLiteral("UField3"));
    if (b && param("CO", 93) == QLatin1String("Y") && !blank(uField3))
        lumora = sdpc_RewardsText(uField3);
    row.Text(QStringLiteral("Lumora"), lumora);

    // The logo, then the document's signature.
    if (sld_LoadSmallImage(xSlipImageCode))
        row.Bytes(QStringLiteral("ImageSmall"), xMemStream);
    else if (b)
        row.Bytes(QStringLiteral("ImageSmall"), QByteArray(""));
    else
        row.Null(QStringLiteral("ImageSmall"));
    // This has to follow the logo: both loaders deliver through xMemStream, so the logo must
    // already be in the row before the signature is loaded.
    if (sld_Load_DOCSignatures(xCO, xSHDEB, srPrtTxTp, docNo))
        row.Bytes(QStringLiteral("ImageSign"), xMemStream);
    else
        row.Null(QStringLiteral("ImageSign"));
    row.Insert();
}

// Builds and inserts one row per document line, followed by a row for each kit component. Nothing
// is written for the two payment types tested first, nor when the line query is not open.
void fillLines(TFiller f, const TQuery& h)
{
    const bool b = f == TFiller::B;
    if (srPrtTxTp == QLatin1String("DEBPMT") || srPrtTxTp == QLatin1String("DEBPMX"))
        return;
    // POS parameter 17 switches serial numbers on. It governs filler B's lookup and list, and for
    // filler A only the rows of the separate serial table.
    const bool serialsOn = param("POS", 17) == QLatin1String("Y");
    // The header's VAT indicator decides how the base price is read; the discount further down
    // goes by the line's own indicator.
    const bool headerInclusive = text(h, QStringLiteral("VATIndicator")) == QLatin1String("I");
    // Stock quantities are taken for the warehouse in branch parameter 1, not for the line's WH.
    // If the parameter is empty, all warehouses are summed.
    const QString wh = param("BRANCH", 1);
    TQuery& lines = qData->vQuery2;
    if (!lines.Active())
        return;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        TWorkRow row(sdpcDetTable, prt_InvDetColumns());
        copyColumns(row, lines, prt_InvDetColumns(), names(k_lineCopied));
        const QString stockCode = text(lines, QStringLiteral("StockCode"));
        const QString linkCode = text(lines, QStringLiteral("LinkCode"));
        const QString stockType = text(lines, QStringLiteral("StockType"));
        const QString docNo = text(lines, QStringLiteral("DocNo"));
        const double stored = number(lines, QStringLiteral("Quantity"));
        // A line of no quantity keeps its 0; its discount is the whole line's.
        const double divisor = stored == 0 ? 1 : stored;
        // The rate is stored as a percentage: 15 becomes 0.15, and 1 + r converts between
        // exclusive and inclusive amounts.
        const double r = number(lines, QStringLiteral("VATRate")) / 100;
        row.Float(QStringLiteral("Quantity"), stored);
        row.Text(QStringLiteral("PrintCode"), blank(linkCode) ? stockCode : linkCode);
        row.Text(QStringLiteral("Category0"), text(lines, QStringLiteral("Food")));

        const double basePrice = number(lines, QStringLiteral("BasePrice"));
        // One side is the stored price and the other is calculated. At 15%, an inclusive base
        // price of 115 gives 100 exclusive, and an exclusive one of 100 gives 115 inclusive.
        row.Float(QStringLiteral("BasePriceExcl"), headerInclusive ? round2(basePrice / (1 + r)) : basePrice);
        row.Float(QStringLiteral("BasePriceIncl"), headerInclusive ? basePrice : round2(basePrice * (1 + r)));

        // With filler B and serials switched off the item is not looked up and N stays. The lookup
        // uses vQuery11, so it must come before the serials are read into the same query.
        QString serialTrack = QStringLiteral("N");
        if (!b || serialsOn)
            sdpc_Verify_SerialItem(stockCode, linkCode, serialTrack);
        row.Text(QStringLiteral("SerialTrack"), serialTrack);

        QString lineRep;
        const QString rep = text(lines, QStringLiteral("Salesrep"));
        if (!blank(rep))
            sld_GetSalesRep(xBranch, rep, lineRep);
        row.Text(QStringLiteral("SalesrepName"), lineRep);

        double onhand = 0, salesOrder = 0, discExcl = 0, discIncl = 0, nettExcl = 0, nettIncl = 0;
        // Lines of stock type H keep 0 in these columns and are not subject to the picking slip
        // checks inside this block.
        if (stockType != QLatin1String("H")) {
            const int units = integer(lines, QStringLiteral("Units"));
            onhand = sp_GetOnhandStock(stockCode, wh);
            // Stock is converted to the line's selling unit: 24 on hand with Units 6 prints as 4.
            // Units of 0 or less leave the figure unchanged and avoid a division by zero.
            if (units > 0)
                onhand /= units;
            if (b) {
                salesOrder = sdpc_GetSalesOrder(stockCode, wh);
                if (units > 0)
                    salesOrder /= units;
            }
            // On a picking slip a skipped line is left before the insert, so it gets no line row,
            // serial rows or kit rows. Parameter TIL 96 drops lines without stock, and TIL 97
            // drops lines of sales orders and quotations with no balance left to deliver.
            if (srPrtTxTp == QLatin1String("DEBPIK")) {
                if (param("TIL", 96) == QLatin1String("Y") && onhand <= 0)
                    continue;
                if (param("TIL", 97) == QLatin1String("Y") &&
                    (sdpcTxTp == QLatin1String("DEBSOR") || sdpcTxTp == QLatin1String("DEBQOT")) &&
                    number(lines, QStringLiteral("QtyBalance")) <= 0)
                    continue;
            }
            // The stored discount covers the whole line and is brought down to one unit, then
            // converted to the other VAT basis. An inclusive discount of 23 on quantity 2 at 15%
            // gives 11.50 inclusive and 10.00 exclusive; with unit prices of 115 and 100 the nett
            // prices are 103.50 and 90.00.
            const double lineDiscount = number(lines, QStringLiteral("LineDiscount"));
            if (text(lines, QStringLiteral("VATIndicator")) == QLatin1String("I")) {
                discIncl = round2(lineDiscount / divisor);
                discExcl = round2(discIncl / (1 + r));
            } else {
                discExcl = round2(lineDiscount / divisor);
                discIncl = round2(discExcl * (1 + r));
            }
            nettExcl = number(lines, QStringLiteral("PriceExcl")) - discExcl;
            nettIncl = number(lines, QStringLiteral("PriceIncl")) - discIncl;
        }
        row.Float(QStringLiteral("Onhand"), onhand);
        row.Float(QStringLiteral("SalesOrder"), salesOrder);
        row.Float(QStringLiteral("DiscountExcl"), discExcl);
        row.Float(QStringLiteral("DiscountIncl"), discIncl);
        row.Float(QStringLiteral("NettPriceExcl"), nettExcl);
        row.Float(QStringLiteral("NettPriceIncl"), nettIncl);

        const double sugSell = number(lines, QStringLiteral("SugSell"));
        row.Float(QStringLiteral("SuggSellIncl"), sugSell);
        // The suggested price is taken as including VAT, so only the exclusive one is calculated:
        // 115 at 15% gives 100.
        row.Float(QStringLiteral("SuggSellExcl"), sugSell == 0 ? 0 : round2(sugSell / (1 + r)));

        QString serials;
        int serialCount = 0;
        // Filler A lists the serials of a tracked item whatever POS parameter 17 says; filler B
        // needs the parameter as well.
        if (serialTrack == QLatin1String("Y") && (!b || serialsOn)) {
            sdpc_Read_Serials(stockCode, linkCode);
            TQuery& s = qData->vQuery11;
            if (s.Active())
                for (s.First(); !s.Eof(); s.Next()) {
                    // The separator goes in front of each number, so the text also begins with
                    // one: a carriage return for filler B, five spaces for filler A.
                    serials += (b ? QStringLiteral("\r") : QStringLiteral("     ")) + text(s, QStringLiteral("SerialNo"));
                    ++serialCount;
                }
            // Frees vQuery11 for the flag lookup of the next line.
            s.Close();
        }
        // Despite its name this column carries the serial numbers. The item's own Descriptions,
        // which the line read also selects, is not copied.
        row.Text(QStringLiteral("Descriptions"), serials);
        // Filler A writes 0 here even when serials were listed.
        row.Integer(QStringLiteral("SerialCount"), b ? serialCount : 0);
        row.Null(QStringLiteral("ImageLine"));
        // The line's own row has empty kit columns; the component rows below start as copies of it
        // and fill them.
        for (const char* t : {"KitStockCode", "KitLinkCode", "KITDescription1"})
            row.Text(QLatin1String(t), QString());
        row.Text(QStringLiteral("KitPrintPrice"), b ? QString() : QStringLiteral("N"));
        for (const char* n : {"KITQty", "KITQuantity", "KitPriceExcl", "KitPriceIncl"})
            row.Float(QLatin1String(n), 0);
        row.Insert();

        // Only filler A with serials on writes the serial table, and there the answer decides
        // whether components follow. In the other cases the kit test alone decides. Since the
        // conditions are tested from left to right, components are read for type K lines only.
        bool kitRows = true;
        if (!b && serialsOn)
            kitRows = sdpc_WriteSerails(docNo, stockCode, linkCode);
        if (kitRows && stockType == QLatin1String("K") && sdpc_WriteKITLines(docNo, stockCode, stored)) {
            TQuery& k = qData->vQuery5;
            for (k.First(); !k.Eof(); k.Next()) {
                // Copying the row repeats all values of the parent line on each component row,
                // including quantity and totals, so a sum over this table has to tell the two
                // kinds of row apart.
                TWorkRow kit = row;
                kit.Text(QStringLiteral("KitStockCode"), text(k, QStringLiteral("KITStockCode")));
                kit.Text(QStringLiteral("KitLinkCode"), text(k, QStringLiteral("KitLinkCode")));
                kit.Text(QStringLiteral("KITDescription1"), text(k, QStringLiteral("Description1")));
                kit.Float(QStringLiteral("KITQty"), number(k, QStringLiteral("KITQty")));
                // The total needed for the line: 3 per kit on a line of 2 gives 6. It uses the
                // stored quantity and not the divisor, so a line of quantity 0 gives 0.
                kit.Float(QStringLiteral("KITQuantity"), number(k, QStringLiteral("KITQty")) * stored);
                kit.Text(QStringLiteral("KitPrintPrice"), text(k, QStringLiteral("KitPrintPrice")));
                kit.Float(QStringLiteral("KitPriceExcl"), number(k, QStringLiteral("KitPriceExcl")));
                kit.Float(QStringLiteral("KitPriceIncl"), number(k, QStringLiteral("KitPriceIncl")));
                kit.Insert();
            }
            k.Close();
        }
    }
}

// The fiscal device's signature and number, from the tenders paid "RV".
void fillFiscal()
{
    // Runs after fillHeader because it updates the header row that was inserted there. Without an
    // active device, or without open tenders, the two columns stay empty. If several tenders are
    // paid RV, the last one's values remain.
    if (xRevmaxActive.trimmed() != QLatin1String("Y"))
        return;
    TQuery& t = qData->vQuery3;
    if (!t.Active())
        return;
    for (t.First(); !t.Eof(); t.Next()) {
        if (text(t, QStringLiteral("PayCode")).trimmed() != QLatin1String("RV"))
            continue;
        TUpdateSQL u(sdpcHdrTable);
        // The text is limited to the width the layout gives the column, so the update follows a
        // change of the layout by itself.
        u.Set(QStringLiteral("Signature"), vt_Text(text(t, QStringLiteral("Signature")),
                                                   prt_WorkColumnWidth(prt_InvHdrColumns(), "Signature")));
        u.Set(QStringLiteral("BPNumber"), vt_Text(text(t, QStringLiteral("BPNumber")),
                                                  prt_WorkColumnWidth(prt_InvHdrColumns(), "BPNumber")));
        u.AllRows();   // the table holds the one header row
        // The batch object is declared before the statement is queued and lives for one pass of
        // the loop, so each tender runs its own update. A false from the execution becomes an
        // exception, which ends the fill.
        TSideBatch side(TSideBatch::Fresh);
        sg_AddSQL(u.Text(), QStringLiteral("NEW"));
        if (!qData->qor_ExecSQL(1))
            throw EQorError(QStringLiteral("The fiscal signature could not be written"));
    }
}

// Runs the three steps in a fixed order: the header sets the debtor, and the fiscal step needs the
// header row. On success the tables and data sets are left in place for the report.
bool fill(TFiller f, const QString& routine)
{
    try {
        const TQuery& h = qData->vQuery1;
        if (!h.Active() || h.Eof())
            throw EQorError(QStringLiteral("No document header to print"));
        fillHeader(f, h);
        fillLines(f, h);
        fillFiscal();
        return true;
    } catch (const std::exception& e) {
        // EQorError carries its text in Message; other exceptions are shown by what().
        const auto* qe = dynamic_cast<const EQorError*>(&e);
        sg_ShowError(QStringLiteral("999999"), qe ? qe->Message : QString::fromLocal8Bit(e.what()), k_unit, routine);
    }
    // Reached only after a failure. All four tables go, even those already filled, so that no
    // partly filled document is left behind.
    for (const QString& table : {sdpcHdrTable, sdpcDetTable, sdpcSerTable, sdpcKitTable})
        stt_DropTable(table);
    for (TQuery* q : {&qData->vQuery1, &qData->vQuery2, &qData->vQuery3})
        q->Close();
    return false;
}

} // namespace

// The title must match exactly, including case. One that is not listed, such as a plain invoice
// title, gives an empty letter.
QString sdpc_DocTypeLetter(const QString& docTitle)
{
    static const struct {
        const char* title;
        const char* letter;
    } k[] = {{"Pro-Forma Invoice", "P"}, {"Picking Slip", "K"}, {"Quotation", "Q"}, {"Sales Order", "S"},
             {"Receipt", "R"}};
    for (const auto& e : k)
        if (docTitle == QLatin1String(e.title))
            return QLatin1String(e.letter);
    return QString();
}

QString sdpc_DocBarCode(const QString& docNo)
{
    // The result has twelve characters: 12345 becomes 610000012345. A longer number keeps its
    // first ten characters, so INV123456789 becomes 61INV1234567.
    return "61" + sg_PadLeft(docNo.trimmed().left(10), QLatin1Char('0'), 10);
}

QString sdpc_RewardsText(const QString& uField3)
{
    // The field is first rewritten as JSON from its item and key separators and then parsed. Text
    // that does not parse gives a null document, which the object test turns into an empty answer.
    const QJsonDocument doc = QJsonDocument::fromJson(
        sg_TextToJSON(uField3, QStringLiteral("Y"), QStringLiteral("#br"), QStringLiteral(":")).toUtf8());
    if (!doc.isObject())
        return QString();
    const QJsonObject o = doc.object();
    // Takes text and numbers; a missing key or another kind of value gives empty text, so one
    // absent item does not spoil the rest.
    const auto member = [&](const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
    };
    // The card number is accepted under either spelling of the key, the one without a space first.
    QString card = member("CardNumber");
    if (card.isEmpty())
        card = member("Card Number");
    const QString cr = QStringLiteral("\r");
    // The labels and line breaks are written even when their values are empty, so the text keeps
    // the same number of lines as long as the values hold no breaks themselves.
    return "Lumora Rewards " + cr + "Card Number: " + card + cr + "Name: " + member("Name") + cr +
           "Balance: " + member("Balance") + cr + cr + member("Message1") + cr + member("Message2");
}

// The name passed on serves only the error screen, where it tells which filler failed.
bool sdpc_FillOrderPrintTables() { return fill(TFiller::A, QStringLiteral("sdpc_FillOrderPrintTables")); }

bool sdpc_FillDocPrintTables() { return fill(TFiller::B, QStringLiteral("sdpc_FillDocPrintTables")); }
