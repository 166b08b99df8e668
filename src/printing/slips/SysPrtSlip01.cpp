/*
 * Prints the sale slip of a document whose header and lines are already loaded in data sets.
 * sps1_Read copies them, the session's settings and the results of several look-ups into a TSlip1;
 * sps1_Layout turns that struct into bytes through heading, lines and totals; sps1_PrintSlip joins
 * the two and sends the job. Other slips can call sps1_Read with options that choose kits,
 * serials, line reps and payments. The look-ups reuse the shared queries vLoadQuery1 and vQuery11,
 * so the results of one must be copied before the next begins.
 */
#include "SysPrtSlip01.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysPrtCodes.h"
#include "SysPrtSlipForms.h"
#include "SysPrtSlipParts.h"
#include "SysSession.h"
#include "SysSlipWriter.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

using namespace qor;

namespace {

const int k_width = 39;
const char* const k_unit = "SysPrtSlip01";

// ---------------------------------------------------------------- reading

QString fieldText(const TQuery& q, const char* name)
{
    // A column the data set does not hold gives an empty text, so data sets with fewer columns can
    // still be read.
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsString() : QString();
}

// A missing column counts as 0, and most amounts on the slip print only when above zero, so their
// lines simply drop out.
double fieldFloat(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsFloat() : 0.0;
}

int fieldInt(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsInteger() : 0;
}

// Copies the current row by tables that pair a column name with a member, so a new text or amount
// field needs one more table row and nothing else here.
TSlip1Header readHeader(const TQuery& q)
{
    TSlip1Header h;
    struct TextField {
        const char* name;
        QString TSlip1Header::*target;
    };
    const TextField texts[] = {
        {"Branch", &TSlip1Header::Branch}, {"Account", &TSlip1Header::Account}, {"Name", &TSlip1Header::Name},
        {"DocNo", &TSlip1Header::DocNo}, {"TranDate", &TSlip1Header::TranDate},
        {"TranTime", &TSlip1Header::TranTime}, {"TillNo", &TSlip1Header::TillNo}, {"TxTp", &TSlip1Header::TxTp},
        {"Salesrep", &TSlip1Header::Salesrep}, {"Supervisor", &TSlip1Header::Supervisor},
        {"Reference", &TSlip1Header::Reference}, {"VATNumber", &TSlip1Header::VATNumber},
        {"BaseType", &TSlip1Header::BaseType}, {"BaseRef", &TSlip1Header::BaseRef},
        {"LicenseNo", &TSlip1Header::LicenseNo}, {"LicenseExpDate", &TSlip1Header::LicenseExpDate},
        {"UField3", &TSlip1Header::UField3}, {"UField4", &TSlip1Header::UField4}, {"Notes", &TSlip1Header::Notes},
        {"DeliveryAddress1", &TSlip1Header::DeliveryAddress1}, {"DeliveryAddress2", &TSlip1Header::DeliveryAddress2},
        {"DeliveryAddress3", &TSlip1Header::DeliveryAddress3}, {"DeliveryAddress4", &TSlip1Header::DeliveryAddress4},
        {"Status", &TSlip1Header::Status}, {"Address1", &TSlip1Header::Address1},
        {"Address2", &TSlip1Header::Address2}, {"Address3", &TSlip1Header::Address3},
        {"Address4", &TSlip1Header::Address4}, {"CellPhone", &TSlip1Header::CellPhone},
    };
    // The member pointer picks the field of h to fill; the name in the table must be the column's
    // name, as a misspelt one silently gives an empty field.
    for (const TextField& f : texts)
        h.*f.target = fieldText(q, f.name);
    struct AmountField {
        const char* name;
        double TSlip1Header::*target;
    };
    const AmountField amounts[] = {
        {"TotalExcl", &TSlip1Header::TotalExcl}, {"TotalVAT", &TSlip1Header::TotalVAT},
        {"TotalIncl", &TSlip1Header::TotalIncl}, {"RoundingUp", &TSlip1Header::RoundingUp},
        {"RoundingDown", &TSlip1Header::RoundingDown}, {"Tendered", &TSlip1Header::Tendered},
        {"TenderChange", &TSlip1Header::TenderChange}, {"Cash", &TSlip1Header::Cash},
        {"Cheques", &TSlip1Header::Cheques}, {"CreditCards", &TSlip1Header::CreditCards},
        {"Vouchers", &TSlip1Header::Vouchers}, {"Transfers", &TSlip1Header::Transfers},
        {"Wallets", &TSlip1Header::Wallets}, {"TenderAmount1", &TSlip1Header::TenderAmount1},
        {"TenderAmount2", &TSlip1Header::TenderAmount2}, {"TenderAmount3", &TSlip1Header::TenderAmount3},
        {"TenderAmount4", &TSlip1Header::TenderAmount4}, {"MANTotal", &TSlip1Header::MANTotal},
        {"MANVAT", &TSlip1Header::MANVAT}, {"FinalTotal", &TSlip1Header::FinalTotal},
        {"TotalLineDisc", &TSlip1Header::TotalLineDisc},
    };
    for (const AmountField& f : amounts)
        h.*f.target = fieldFloat(q, f.name);
    // Read on its own because the two tables only take text and double members.
    h.LoyaltyPnts = fieldInt(q, "LoyaltyPnts");
    return h;
}

// Fills only what comes from the row itself. KitPrint, Kit, SerialFlag, Serials and RepName are
// left for sps1_Read, which fills them according to its options.
TSlip1Line readLine(const TQuery& q)
{
    TSlip1Line l;
    struct TextField {
        const char* name;
        QString TSlip1Line::*target;
    };
    const TextField texts[] = {
        {"PromotionType", &TSlip1Line::PromotionType}, {"StockCode", &TSlip1Line::StockCode},
        {"LinkCode", &TSlip1Line::LinkCode}, {"StockType", &TSlip1Line::StockType},
        {"Description1", &TSlip1Line::Description1}, {"DiscountType", &TSlip1Line::DiscountType},
        {"PackSize", &TSlip1Line::PackSize}, {"Barcode", &TSlip1Line::Barcode},
        {"FreeLineInd", &TSlip1Line::FreeLineInd}, {"Promotion", &TSlip1Line::Promotion},
        {"PromotionCode", &TSlip1Line::PromotionCode}, {"Status", &TSlip1Line::Status},
        {"Text1", &TSlip1Line::Text1}, {"Text2", &TSlip1Line::Text2}, {"Units", &TSlip1Line::Units},
        {"Salesrep", &TSlip1Line::Salesrep}, {"SizeItem", &TSlip1Line::SizeItem},
        {"SizeCode", &TSlip1Line::SizeCode}, {"TileSize", &TSlip1Line::TileSize},
    };
    for (const TextField& f : texts)
        l.*f.target = fieldText(q, f.name);
    struct AmountField {
        const char* name;
        double TSlip1Line::*target;
    };
    const AmountField amounts[] = {
        {"Quantity", &TSlip1Line::Quantity}, {"Price", &TSlip1Line::Price},
        {"DiscountValue", &TSlip1Line::DiscountValue}, {"LineDiscount", &TSlip1Line::LineDiscount},
        {"LineTotalIncl", &TSlip1Line::LineTotalIncl}, {"BasePrice", &TSlip1Line::BasePrice},
        {"Weight", &TSlip1Line::Weight}, {"MANQty", &TSlip1Line::MANQty}, {"MANPrice", &TSlip1Line::MANPrice},
        {"MANDiscount", &TSlip1Line::MANDiscount}, {"MANTotal", &TSlip1Line::MANTotal},
        {"MANVAT", &TSlip1Line::MANVAT}, {"SplitPriceExcl", &TSlip1Line::SplitPriceExcl},
        {"SplitPriceIncl", &TSlip1Line::SplitPriceIncl}, {"VATRate", &TSlip1Line::VATRate},
        {"PriceExcl", &TSlip1Line::PriceExcl}, {"PriceIncl", &TSlip1Line::PriceIncl},
        {"LineVAT", &TSlip1Line::LineVAT}, {"LineTotalExcl", &TSlip1Line::LineTotalExcl},
    };
    for (const AmountField& f : amounts)
        l.*f.target = fieldFloat(q, f.name);
    l.NoOfBox = fieldInt(q, "NoOfBox");
    l.SplitUnits = fieldInt(q, "SplitUnits");
    l.QtyDecimal = fieldInt(q, "QtyDecimal");
    return l;
}

// Opens a look-up; a failure is shown on the error screen and answers false.
bool openLookup(TQuery& q, const QString& errorNo, const QString& message, const QString& program,
                const QString& routine)
{
    try {
        // Closes a result left open so that Open runs the new SQL, which the caller must have set
        // already.
        q.Close();
        q.Open();
        return true;
    } catch (const EDatabaseError& e) {
        // Leaves the query closed after a failure, so no caller can go on to read rows from it.
        q.Close();
        sg_ShowError(errorNo, message + "\r" + e.Message, program, routine);
        return false;
    }
}

// KitPrint of the stock item; "1" when there is none.
QString sps1_GetItem(const QString& stockCode, const QString& linkCode)
{
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << "SELECT StockCode, LinkCode, KitFunction, KitPrint" << " FROM STKMaster "
          << " WHERE CO = " + sql_Quote(xCO) << " AND Branch = " + sql_Quote(xSHSTK)
          << " AND StockCode = " + sql_Quote(stockCode) << " AND LinkCode = " + sql_Quote(linkCode);
    // The "1" also stands when the read fails. Since a breakdown is printed only for "2", a failed
    // look-up costs the slip its kit rows but not the item line.
    QString kitPrint = QStringLiteral("1");
    // The order of the test matters: Eof is asked only after the query has opened.
    if (openLookup(q, "999999", "SQL Error on Table: STKMaster :-", k_unit, "sps1_GetItem") && !q.Eof())
        kitPrint = q.FieldByName("KitPrint").AsString();
    q.Close();
    return kitPrint;
}

// Answers the flag as stored, or an empty text for an unknown item or a failed read. The callers
// trim it and compare with "Y", so both of those mean no serials.
QString sps1_Verify_SerialItem(const QString& stockCode, const QString& linkCode,
                               const QString& routine = QStringLiteral("sps1_Verify_SerialItem"))
{
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << "SELECT SerialTrack FROM STKMaster" << " WHERE CO = " + sql_Quote(xCO)
          << " AND Branch = " + sql_Quote(xSHSTK) << " AND StockCode = " + sql_Quote(stockCode)
          << " AND LinkCode = " + sql_Quote(linkCode);
    QString flag;
    if (openLookup(q, "SVR-34", "SQL Error on Table: STKMaster", q.Name(), routine) && !q.Eof())
        flag = q.FieldByName("SerialTrack").AsString();
    q.Close();
    return flag;
}

// The serial numbers sold under this document. Read under the shared-stock
// branch, where the serial flag and the kit rows are read too: serials of
// a branch that shares another's stock are kept under that branch.
bool sps1_Read_Serials(const QString& stockCode, const QString& linkCode, const TSlip1Header& h,
                       QStringList& serials, const QString& routine = QStringLiteral("sps1_Read_Serials"))
{
    // Account, document number and type together tie a serial to this sale, so the same item sold
    // on another document does not bring its serials along.
    TQuery& q = qData->vQuery11;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << "SELECT SerialNo FROM STKSerialMst" << " WHERE CO = " + sql_Quote(xCO)
          << " AND Branch = " + sql_Quote(xSHSTK) << " AND StockCode = " + sql_Quote(stockCode)
          << " AND LinkCode = " + sql_Quote(linkCode) << " AND DebAccount = " + sql_Quote(h.Account)
          << " AND DebDocNo = " + sql_Quote(h.DocNo) << " AND DocTxTp = " + sql_Quote(h.TxTp)
          << " ORDER BY SerialNo";
    if (!openLookup(q, "SVR-34", "SQL Error on Table: STKSerialMst", q.Name(), routine))
        return false;
    // Rows are added to what the list already holds, and the answer is true when the list is not
    // empty; pass an empty list to learn about this item alone.
    for (q.First(); !q.Eof(); q.Next())
        serials << q.FieldByName("SerialNo").AsString();
    q.Close();
    return !serials.isEmpty();
}

// Reads the components of a kit with their descriptions from the stock master. The kit is found by
// its stock code alone, without a link code, and a component that has no stock master row is
// dropped by the inner join. A failed read gives an empty list.
QList<TSlip1KitRow> readKit(const QString& stockCode, const QString& unit, const QString& routine)
{
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << " SELECT T0.*, T1.DESCRIPTION1 " << " FROM STKKitMaster T0 " << " INNER JOIN STKMaster T1 "
          << " ON T0.CO = T1.CO " << " AND T0.BRANCH = T1.BRANCH " << " AND T0.KITSTOCKCODE = T1.STOCKCODE "
          << " AND T0.KITLINKCODE = T1.LINKCODE " << " WHERE T0.CO = " + sql_Quote(xCO)
          << " AND T0.BRANCH = " + sql_Quote(xSHSTK) << " AND T0.STOCKCODE = " + sql_Quote(stockCode)
          << " ORDER BY T1.DESCRIPTION1 ";
    QList<TSlip1KitRow> rows;
    if (!openLookup(q, "999999", "SQL Error on Table: STKKITMASTER :-", unit, routine))
        return rows;
    // The values must stay in the order of TSlip1KitRow's members, since the row is built by
    // position.
    for (q.First(); !q.Eof(); q.Next())
        rows.append({q.FieldByName("Description1").AsString(), q.FieldByName("KitQty").AsFloat(),
                     q.FieldByName("KitPriceIncl").AsFloat(), q.FieldByName("KitPrintPrice").AsString()});
    q.Close();
    return rows;
}

// The document's payment rows from the payments data set, and the
// currencies of the session with the foreign ones' names.
void readPayments(TSlip1& s)
{
    s.CCYCode = xCCYCode;
    s.CCYName = xCCYName;
    s.RevmaxActive = xRevmaxActive;
    const QString foreign[5] = {xForeignCCY1, xForeignCCY2, xForeignCCY3, xForeignCCY4, xForeignCCY5};
    for (int n = 0; n < 5; ++n)
        s.ForeignCCY[n] = foreign[n];
    TQuery& p = qData->vQuery3;
    // This data set is not opened here; if the caller has not loaded it, the slip gets no payment
    // rows and no error is shown.
    if (p.Active())
        for (p.First(); !p.Eof(); p.Next())
            s.Payments.append({fieldText(p, "PayCode"), fieldText(p, "CCYCode"), fieldText(p, "VoucherType"),
                               fieldText(p, "Signature"), fieldText(p, "BPNumber"), fieldFloat(p, "CCYAmount"),
                               fieldFloat(p, "CCYChange")});
    TQuery& q = qData->vLoadQuery1;
    // One look-up for each foreign currency in use. A blank slot is skipped but keeps its place,
    // so ForeignCCYName[n] always belongs to ForeignCCY[n]; a failed or empty look-up leaves just
    // that name blank.
    for (int n = 0; n < 5; ++n) {
        if (s.ForeignCCY[n].trimmed().isEmpty())
            continue;
        q.Close();
        q.SQL.clear();
        q.Params.clear();
        q.SQL << "SELECT CCYName FROM SYSCurrencyMst" << " WHERE CCYCode = " + sql_Quote(s.ForeignCCY[n].trimmed());
        if (openLookup(q, "999999", "SQL Error on Table: SYSCurrencyMst :-", k_unit, "sps20_ReadCurrencyTenders") &&
            !q.Eof())
            s.ForeignCCYName[n] = q.FieldByName("CCYName").AsString().trimmed();
        q.Close();
    }
}

// Strict conversion: " 1042 " gives 1042, while "10A" or an empty text throws instead of passing
// on a 0 that could be taken for a real number.
int wholeNumber(const QString& text, const QString& what)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, what));
    return n;
}

// ---------------------------------------------------------------- layout

using W = TSlipWriter;

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

void printHeading(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    sp_PrintLogo(w, s);
    sp_PrintTitle(w, s);

    sp_PrintCompanyBlock(w, s, 28);

    // Customer and document block.
    w.Line("Account : " + h.Account);
    w.Line(W::Cut(h.Name, k_width));
    // The normal mode is restored before the day name, so only date and time stand out.
    w.Line(TSlipText() << "Date : " << xPrtReverseBoldOn << h.TranDate + " " + h.TranTime << xPrtNormal
                       << " [" + s.DayName.trimmed() + "]");
    w.Line("Till : " + h.TillNo.trimmed() + "/" + s.CashierName.trimmed());
    // The rep line goes when the till parameter says "Y"; sps1_Read then looks up a rep for each
    // line instead, if its options ask for that.
    if (s.NoRepLine != QLatin1String("Y") && !blank(h.Salesrep))
        w.Line("Rep  : " + h.Salesrep + "/" + s.RepName.trimmed());
    if (!blank(h.Supervisor))
        w.Line("Supervisor : " + h.Supervisor.trimmed());
    // Only blanks at the end are removed, as trimmed() would also take those in front.
    QString desc = s.TxDesc;
    while (desc.endsWith(QLatin1Char(' ')))
        desc.chop(1);
    w.Line(desc + " No. :  " + h.DocNo);
    sp_PrintDocumentRefs(w, h);
    w.Rule('=');

    // Notes and delivery block.
    const bool cashType = h.TxTp == QLatin1String("POSCSH") || h.TxTp == QLatin1String("POSCSR");
    const bool accountType = h.TxTp == QLatin1String("POSASL") || h.TxTp == QLatin1String("POSART");
    // Account documents always qualify. A cash document does so only when it was booked to an
    // account other than the default one, so an ordinary cash sale shows no notes or address.
    if (accountType || (cashType && h.Account.trimmed() != s.DefAccount.trimmed())) {
        // Remembers whether anything was written, so that the closing rule does not appear under
        // an empty block.
        bool printed = false;
        if (!h.Notes.isEmpty()) {
            w.Line("Notes : " + W::Cut(h.Notes.trimmed(), k_width));
            printed = true;
        }
        for (const QString& a : {h.DeliveryAddress1, h.DeliveryAddress2, h.DeliveryAddress3, h.DeliveryAddress4})
            if (!blank(a)) {
                w.Line(W::Cut(a.trimmed(), k_width));
                printed = true;
            }
        if (printed)
            w.Rule('=');
    }
}

using TLineSums = TSlipLineSums;

// Prints the combos, then the item lines, and fills sums for printTotals. The sums are cleared
// first, so the caller's earlier values do not count.
void printLines(W& w, const TSlip1& s, const QList<TSlipCombo>& combos, const QList<TSlipComponent>& components,
                TLineSums& sums)
{
    sums = {};
    if (!combos.isEmpty())
        sp_PrintCombos(w, combos, components);
    for (const TSlip1Line& l : s.Lines) {
        // These lines are neither printed nor added to the sums; sps1_Read skips their look-ups
        // for the same reason.
        if (l.PromotionType == QLatin1String("G"))
            continue;
        // A line of status "W" takes quantity, price, discount and total from its MAN columns. All
        // four switch together, and the sums get the same quantity that is printed.
        const bool held = l.Status == QLatin1String("W");
        const double qty = held ? l.MANQty : l.Quantity;
        const double price = held ? l.MANPrice : l.Price;
        const double discount = held ? l.MANDiscount : l.LineDiscount;
        const double total = held ? l.MANTotal : l.LineTotalIncl;
        sums.Add(l, qty);

        const QByteArray qtyField = xPrtBoldOn + xPrtReverseBoldOn;
        const QString qtyText = W::CentreIn("*" + W::General(qty, 7) + "*", 8);
        const QString priceField = W::LeftIn(W::FixedTrim(price, 10, 2), 9);
        const QString totalField = W::RightIn(W::FixedTrim(total, 11, 2), 11);
        // The " [V]" mark needs all three: the promotion flag, type "V" and a code beginning with
        // "VAR". Other lines get two blanks.
        const QString marker = l.Promotion == QLatin1String("Y") && l.PromotionType == QLatin1String("V") &&
                                       l.PromotionCode.startsWith(QLatin1String("VAR"))
                                   ? QStringLiteral(" [V]")
                                   : QStringLiteral("  ");
        // Both the type and KitPrint must agree. The result also takes one blank out of the price
        // line and decides on the breakdown further down.
        const bool printedKit = l.StockType == QLatin1String("K") && l.KitPrint == QLatin1String("2");

        w.Line(l.Description1);
        w.Line("Item Code : " + (blank(l.LinkCode) ? l.StockCode.trimmed() : l.LinkCode.trimmed()) +
               "    Units: " + l.PackSize.trimmed());
        // Serials are there only when sps1_Read was asked for them, so without that option this
        // block stays out.
        if (l.SerialFlag.trimmed() == QLatin1String("Y") && !l.Serials.isEmpty()) {
            w.Line(QStringLiteral("Serial Number:"));
            for (const QString& serial : l.Serials)
                w.Line(serial);
        }
        // A free line shows its quantity only; price and total are left off.
        if (l.FreeLineInd == QLatin1String("Y"))
            w.Line("** PROMOTION FREE STOCK : " + W::FixedTrim(qty, 6, 2));
        else
            w.Line(TSlipText() << qtyField << qtyText << xPrtNormal << " x " + priceField +
                                                                          (printedKit ? " " : "  ") + totalField + marker);
        if (l.NoOfBox > 0)
            w.Line(TSlipText() << "Box Qty : " << xPrtBoldOn + xPrtReverseBoldOn << "*" + QString::number(l.NoOfBox) + "*"
                               << xPrtNormal);
        // Takes the quantity and discount chosen above, so a line of status "W" is described by
        // its MAN figures here too.
        sp_PrintDiscountLines(w, l.DiscountType, qty, l.DiscountValue, discount);
        if (!blank(l.Barcode))
            w.Line("BARCODE: " + l.Barcode.trimmed());
        if (l.StockType == QLatin1String("E"))
            w.Right(QStringLiteral("** RETURNED EMPTY ITEM **"), k_width);
        if (printedKit)
            sp_PrintKitBreakdown(w, l);
        w.Rule('-');
    }
}

// Works out the figures first and prints them after, so that a document of status "W" can replace
// them in one place. Needs the sums that printLines filled.
void printTotals(W& w, const TSlip1& s, const TLineSums& sums, int comboCount)
{
    const TSlip1Header& h = s.Header;
    // The change is added back to the cash to show what was handed over: Cash 80 with TenderChange
    // 20 prints as cash 100 and change 20.
    double sub = h.TotalExcl, vat = h.TotalVAT, total = h.TotalIncl, up = h.RoundingUp, down = h.RoundingDown,
           tendered = h.Tendered, change = h.TenderChange, cash = h.Cash + h.TenderChange, cheques = h.Cheques,
           cards = h.CreditCards, vouchers = h.Vouchers, transfers = h.Transfers, wallets = h.Wallets,
           t1 = h.TenderAmount1, t2 = h.TenderAmount2, t3 = h.TenderAmount3, t4 = h.TenderAmount4;
    // Status "W" uses the MAN totals: MANTotal 115 with MANVAT 15 gives a subtotal of 100. The
    // whole FinalTotal is shown as cash, and the other tenders, roundings and change are zeroed so
    // that none of the header's own amounts slip through.
    if (h.Status == QLatin1String("W")) {
        sub = h.MANTotal - h.MANVAT;
        vat = h.MANVAT;
        total = h.MANTotal;
        cash = tendered = h.FinalTotal;
        up = down = change = cheques = cards = vouchers = transfers = wallets = t1 = t2 = t3 = t4 = 0;
    }
    // Rounding up is tried first: 9.98 with 0.02 up gives 10.00, and otherwise 10.03 with 0.03
    // down gives 10.00. With neither, the total stays as it is.
    const double rounded = up > 0 ? total + up : total - down;
    // Judged to the cent: a saving of a few binary crumbs is no saving.
    const double saving = sg_RoundTo(2, sums.SavingsBase - total);

    const QByteArray on = xPrtBoldOn + xPrtReverseBoldOn;
    TSlipText totalField;
    if (down > 0)
        totalField << on << W::RightIn(W::FixedTrim(rounded, 10, 2), 10) << xPrtNormal;
    else
        totalField << on << " " + W::RightIn(W::FixedTrim(total, 10, 2), 10) << xPrtNormal;

    w.Line("        SubTotal..........: " + W::Fixed(sub, 10, 2));
    w.Line("        V.A.T.............: " + W::Fixed(vat, 10, 2));
    w.Line(TSlipText() << "        T O T A L.........: " << totalField.Bytes());
    if (down > 0)
        w.Line("        Rounded Total.....: " + W::RightIn(W::FixedTrim(rounded, 10, 2), 10));
    sp_PrintCharityOrCents(w, s, up, down);
    // The heading depends on the tendered amount, but the rows below each depend on their own, so
    // a row can print without the heading.
    if (tendered > 0) {
        w.Blank();
        w.Line(QStringLiteral("Tendered Values :"));
        w.Blank();
    }
    const std::pair<const char*, double> tenders[] = {
        {"Cash...............: ", cash},      {"Cheques............: ", cheques},
        {"Credit Cards.......: ", cards},     {"Vouchers...........: ", vouchers},
        {"Transfers..........: ", transfers}, {"Wallets............: ", wallets},
        {"Tender1............: ", t1},        {"Tender2............: ", t2},
        {"Tender3............: ", t3},        {"Tender4............: ", t4},
    };
    // Zero and negative amounts are passed over, so only the tenders that took money are listed.
    for (const auto& [label, amount] : tenders)
        if (amount > 0)
            w.Line(QString::fromLatin1(label) + W::Fixed(amount, 12, 2));
    if (change > 0)
        w.Line(TSlipText() << "Change Given.......: " + W::Fixed(change, 12, 2) << xPrtNormal);
    w.Blank();
    w.Line(TSlipText() << "Total Items  : " << on << " " + W::CentreIn("*" + W::General(sums.Items, 8) + "*", 8) + " "
                       << xPrtNormal);
    w.Line("Total Weight : " + W::General(sums.Weight, 8).trimmed());
    if (comboCount > 0)
        w.Line("Combo Packs  : " + QString::number(comboCount));
    w.Rule('-');
    w.Line("Printed : " + s.PrintDate.trimmed() + " : " + s.PrintTime.trimmed());
    w.Rule('-');
    // Example: a savings base of 120 against a total of 100 prints a saving of 20; a base at or
    // below the total prints nothing.
    if (saving > 0) {
        w.Rule('-');
        w.Line("***  Today you have SAVED " + s.CCYSymbol + " " + W::General(saving, 8) + "  ***");
        w.Centre(QStringLiteral("on our GREAT In-Store DEALS"), k_width);
        w.Blank();
        w.Rule('-');
    }

    sp_PrintLoyalty(w, s, true, QStringLiteral("Program"));
    sp_PrintRewards(w, s);

    // Trailer, barcode, feed and cut, drawer kick.
    if (!blank(s.MessageText)) {
        w.Line(s.MessageText);
        w.Blank();
    }
    w.BarcodeBlock(sps1_BarcodeText(h.DocNo), s.RePrintMark == 0);
    w.Closing(7);
    // The drawer command comes after the closing feed and cut, so the slip is finished before the
    // drawer opens.
    if (sp_OpensDrawer(s))
        w.DrawerKick();
    w.Blank();
}

} // namespace

// ---------------------------------------------------------------- public

void sps1_SplitMemberCode(const QString& code, QString& flag, QString& memberNo)
{
    // The shared return values are cleared first, so a code without the marker gives an empty flag
    // and number rather than those of an earlier call.
    sg_ClearReturnValues(QString());
    const int at = code.indexOf(QLatin1String("-MemberNo-"));
    if (at >= 0) {
        xRetStr[1] = QStringLiteral("Y");
        // The 10 is the length of "-MemberNo-", and the 8 further down that of "-CardNo-".
        // Example: "VIP-MemberNo-1042-CardNo-77" has its markers at 3 and 17, so the number is the
        // four characters from 13, "1042", and the card "77".
        const int from = at + 10;
        const int card = code.indexOf(QLatin1String("-CardNo-"), from);
        xRetStr[2] = card < 0 ? code.mid(from) : code.mid(from, card - from);
        // The card number is handed over only through xRetStr; the function has no parameter for
        // it.
        xRetStr[3] = card < 0 ? QString() : code.mid(card + 8);
    }
    flag = xRetStr[1];
    memberNo = xRetStr[2];
}

QString sps1_PointsMessage(bool member, int points, const QString& earnedTemplate, const QString& lostTemplate)
{
    const QString pts = QString::number(points);
    // The built-in sentence stands unless the stored template is usable, which means it holds the
    // "&&" marker.
    QString message = member ? "You Earned: " + pts + " points on this Sale"
                             : "You have LOST: " + pts + " points on this Sale.";
    // The marker is found in the template as stored, so that blanks before
    // it cannot shift the pieces around it.
    const QString& stored = member ? earnedTemplate : lostTemplate;
    const int p = stored.indexOf(QLatin1String("&&"));
    // Example: with 25 points, "Well done, && points" becomes "Well done, 25 points". At most 50
    // characters after the marker are kept, and a second marker would stay as text.
    if (!stored.trimmed().isEmpty() && p >= 0)
        message = stored.left(p) + pts + stored.mid(p + 2, 50);
    return message;
}

// Example: document "1234" gives "600000001234", twelve characters. Park-sale slips start with
// "61" instead, so equal numbers still give different barcodes.
QString sps1_BarcodeText(const QString& docNo)
{
    return "60" + sg_PadLeft(docNo.trimmed().left(10), QLatin1Char('0'), 10);
}

// Reads the header at its current row and walks the lines from the first, moving that data set's
// position. Throws when there is no header row; a failed table look-up made here is shown and
// leaves its field empty.
TSlip1 sps1_Read(const TQuery& header, TQuery& lines, const TSlipReadOptions& options)
{
    TSlip1 s;
    // Must run before the xSlip values are copied below, as they are taken just as they stand
    // after this call.
    su_Get_Slip_Titles();
    s.SlipSource = xSlipSource;
    s.SlipName = xSlipName;
    s.SlipCOName = xSlipCOName;
    s.SlipAddress1 = xSlipAddress1;
    s.SlipAddress2 = xSlipAddress2;
    s.SlipAddress3 = xSlipAddress3;
    s.SlipAddress4 = xSlipAddress4;
    s.SlipTel = xSlipTel;
    s.SlipFax = xSlipFax;
    s.SlipEMail = xSlipEMail;
    s.CORegNo = xCORegNo;
    s.COVatNo = xCOVatNo;
    s.CCYSymbol = xCCYSymbol;
    s.DefAccount = xDefAccount;
    s.COName = xCOName;
    s.RePrintMark = xPrtRePrintMark;
    s.MessageText = xPrtMessageText;

    // The parameters are stored in the struct, so the layout can decide from the slip what to
    // print.
    s.PrintLogo = sfqor_GetParamValue(QStringLiteral("USER"), 123);
    s.NoRepLine = sfqor_GetParamValue(QStringLiteral("TIL"), 15);
    s.Charity = sfqor_GetParamValue(QStringLiteral("CO"), 2);
    s.Loyalty = sfqor_GetParamValue(QStringLiteral("CO"), 73);
    s.Rewards = sfqor_GetParamValue(QStringLiteral("CO"), 93);
    s.VIPName = sfqor_GetParamValue(QStringLiteral("VIP"), 1);
    s.VIPEarned = sfqor_GetParamValue(QStringLiteral("VIP"), 5);
    s.VIPLost = sfqor_GetParamValue(QStringLiteral("VIP"), 6);
    s.VIPPointsRule = sfqor_GetParamValue(QStringLiteral("VIP"), 17);
    s.VIPMemberPart = sfqor_GetParamValue(QStringLiteral("VIP"), 21);
    s.VIPNonMemberPart = sfqor_GetParamValue(QStringLiteral("VIP"), 22);
    s.VIPShowBalance = sfqor_GetParamValue(QStringLiteral("VIP"), 23);
    s.PrintBarcode = sfqor_GetParamValue(QStringLiteral("TIL"), 68);
    s.PrintSavings = sfqor_GetParamValue(QStringLiteral("TIL"), 79);

    // Account, till, type and document number all come from this row, so the slip stops here
    // without it.
    if (!header.Active() || header.Eof())
        throw EQorError(QStringLiteral("The document has no header row"));
    s.Header = readHeader(header);
    const TSlip1Header& h = s.Header;

    // Only a code that starts with "VIP" is split. Otherwise the flag stays empty and the sale
    // counts as one without a member.
    if (h.UField4.left(3) == QLatin1String("VIP"))
        sps1_SplitMemberCode(h.UField4, s.MemberFlag, s.MemberNo);
    sld_GetSalesRep(h.Branch, h.Salesrep, s.RepName);
    // The option decides whether the till is looked up in the document's branch or in the
    // session's own, which matters when a document of another branch is printed.
    sld_GetCashierName(options.CashierOfDocumentBranch ? h.Branch : xBranch, h.TillNo, QString(), s.CashierName);
    const QDate tranDate = QDate::fromString(h.TranDate, QStringLiteral("yyyy/MM/dd"));
    // Qt counts Monday as 1 to Sunday as 7, and the remainder turns that into Sunday 1, Monday 2
    // up to Saturday 7. A date that does not parse as yyyy/MM/dd gives no day name.
    s.DayName = tranDate.isValid() ? sg_DayName(tranDate.dayOfWeek() % 7 + 1) : QString();
    sld_GetTxDesc(h.TxTp, s.TxDesc);

    // The message is built for buyers without a member number too, telling them the points they
    // lost. A member number that is not whole throws and ends the read.
    if (s.Loyalty == QLatin1String("Y")) {
        const bool member = s.MemberFlag == QLatin1String("Y");
        if (member) {
            const int vipNo = wholeNumber(s.MemberNo, QStringLiteral("member number"));
            s.PointsBalance = su_SumMemberPoints(vipNo);
            // The level is looked up only for a member with a balance; at zero MemberLevel keeps
            // its initial value.
            if (s.PointsBalance != 0)
                s.MemberLevel = sfqor_Get_VIPMember_Level(vipNo);
        }
        s.PointsMessage = sps1_PointsMessage(member, h.LoyaltyPnts, s.VIPEarned, s.VIPLost);
    }

    // The load leaves the picture in xMemStream. If it cannot be decoded, LogoFound is not set and
    // the slip carries on.
    if (s.PrintLogo == QLatin1String("Y") && sld_LoadSmallImage(QStringLiteral("RAWIMAGE"))) {
        s.Logo = QImage::fromData(xMemStream);
        s.LogoFound = !s.Logo.isNull();
    }

    if (s.Rewards.trimmed() == QLatin1String("Y") && h.UField4.contains(QLatin1String("Lumora"), Qt::CaseInsensitive)) {
        // UField3 is stored as marked-up text and has to be turned into JSON first. If the result
        // is no JSON object, the balance and messages stay empty and no error is shown.
        const QJsonDocument doc =
            QJsonDocument::fromJson(sg_TextToJSON(h.UField3, QStringLiteral("Y"), QStringLiteral("#br"),
                                                  QStringLiteral(":")).toUtf8());
        if (doc.isObject()) {
            const QJsonObject o = doc.object();
            // Takes a text or a number; a missing key or a value of another kind gives an empty
            // text.
            const auto text = [&](const char* key) {
                const QJsonValue v = o.value(QLatin1String(key));
                return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
            };
            s.RewardsBalance = text("Balance");
            s.RewardsMessage1 = text("Message1");
            s.RewardsMessage2 = text("Message2");
        }
    }

    if (lines.Active())
        for (lines.First(); !lines.Eof(); lines.Next()) {
            TSlip1Line l = readLine(lines);
            // In this mode KitPrint comes from the lines' data set; the other kit mode fetches it
            // from the stock master below.
            if (options.Kits == TSlipReadOptions::KitsUnlessKitPrintN)
                l.KitPrint = fieldText(lines, "KitPrint");
            // Lines of promotion type "G" need no kit or serials because printLines leaves them
            // out, but they still join s.Lines, which sp_BuildCombos receives whole.
            if (l.PromotionType != QLatin1String("G")) {
                if (options.Kits == TSlipReadOptions::KitsOfPrintedKits) {
                    l.KitPrint = sps1_GetItem(l.StockCode, l.LinkCode);
                    // Reads the components only for a kit whose KitPrint is "2", the same test
                    // printLines makes before it prints them.
                    if (l.StockType == QLatin1String("K") && l.KitPrint == QLatin1String("2"))
                        l.Kit = readKit(l.StockCode, options.Unit, options.KitRoutine);
                } else if (options.Kits == TSlipReadOptions::KitsUnlessKitPrintN) {
                    // Anything but "N" counts here, a blank KitPrint included.
                    if (l.StockType == QLatin1String("K") && l.KitPrint != QLatin1String("N"))
                        l.Kit = readKit(l.StockCode, options.Unit, options.KitRoutine);
                }
                if (options.Serials) {
                    l.SerialFlag = sps1_Verify_SerialItem(l.StockCode, l.LinkCode,
                                                          options.Prefix + "_Verify_SerialItem");
                    // The serials are read only for an item flagged "Y", which saves the second
                    // query for all others.
                    if (l.SerialFlag.trimmed() == QLatin1String("Y"))
                        sps1_Read_Serials(l.StockCode, l.LinkCode, h, l.Serials, options.Prefix + "_Read_Serials");
                }
            }
            if (options.LineReps && s.NoRepLine == QLatin1String("Y") && !blank(l.Salesrep))
                sld_GetSalesRep(h.Branch, l.Salesrep, l.RepName);
            s.Lines.append(l);
        }

    if (options.Payments)
        readPayments(s);

    // The moment of printing, not of the sale, so a reprint shows its own date and time.
    s.PrintDate = sg_GetDate(0);
    s.PrintTime = sg_GetTime();
    return s;
}

// The order is fixed: the combos are built before the lines that print them, and the lines run
// before the totals, which need their sums and the combo count.
QByteArray sps1_Layout(const TSlip1& s)
{
    QList<TSlipCombo> combos;
    QList<TSlipComponent> components;
    sp_BuildCombos(s, combos, components);
    W w(k_width);
    printHeading(w, s);
    TLineSums sums;
    printLines(w, s, combos, components, sums);
    printTotals(w, s, sums, int(combos.size()));
    return w.Bytes();
}

// Needs the header in vQuery1 and the lines in vQuery2, both open. Answers true once the job has
// been sent; each failure is shown before it answers false.
bool sps1_PrintSlip()
{
    QByteArray bytes;
    try {
        // Reading and layout finish before anything is sent, so an exception in either leaves no
        // half-printed slip.
        bytes = sps1_Layout(sps1_Read(qData->vQuery1, qData->vQuery2));
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), e.Message, k_unit, QStringLiteral("sps1_PrintSlip"));
        return false;
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("999999"), QString::fromLocal8Bit(e.what()), k_unit,
                     QStringLiteral("sps1_PrintSlip"));
        return false;
    }
    QString reason;
    if (!sw_SendSlip(bytes, xDefaultPrinter, QStringLiteral("RawPrint"), &reason)) {
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), k_unit,
                     QStringLiteral("sps1_PrintSlip"));
        return false;
    }
    return true;
}
