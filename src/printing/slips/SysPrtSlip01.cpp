#include "SysPrtSlip01.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysPrtCodes.h"
#include "SysPrtSlipForms.h"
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
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsString() : QString();
}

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
        {"Status", &TSlip1Header::Status},
    };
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
    };
    for (const AmountField& f : amounts)
        h.*f.target = fieldFloat(q, f.name);
    h.LoyaltyPnts = fieldInt(q, "LoyaltyPnts");
    return h;
}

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
        {"Text1", &TSlip1Line::Text1}, {"Text2", &TSlip1Line::Text2},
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
        {"SplitPriceIncl", &TSlip1Line::SplitPriceIncl},
    };
    for (const AmountField& f : amounts)
        l.*f.target = fieldFloat(q, f.name);
    l.NoOfBox = fieldInt(q, "NoOfBox");
    l.SplitUnits = fieldInt(q, "SplitUnits");
    return l;
}

// Opens a look-up; a failure is shown on the error screen and answers false.
bool openLookup(TQuery& q, const QString& errorNo, const QString& message, const QString& program,
                const QString& routine)
{
    try {
        q.Close();
        q.Open();
        return true;
    } catch (const EDatabaseError& e) {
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
    QString kitPrint = QStringLiteral("1");
    if (openLookup(q, "999999", "SQL Error on Table: STKMaster :-", k_unit, "sps1_GetItem") && !q.Eof())
        kitPrint = q.FieldByName("KitPrint").AsString();
    q.Close();
    return kitPrint;
}

QString sps1_Verify_SerialItem(const QString& stockCode, const QString& linkCode)
{
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << "SELECT SerialTrack FROM STKMaster" << " WHERE CO = " + sql_Quote(xCO)
          << " AND Branch = " + sql_Quote(xSHSTK) << " AND StockCode = " + sql_Quote(stockCode)
          << " AND LinkCode = " + sql_Quote(linkCode);
    QString flag;
    if (openLookup(q, "SVR-34", "SQL Error on Table: STKMaster", q.Name(), "sps1_Verify_SerialItem") && !q.Eof())
        flag = q.FieldByName("SerialTrack").AsString();
    q.Close();
    return flag;
}

// The serial numbers sold under this document. Read under the shared-stock
// branch, where the serial flag and the kit rows are read too: serials of
// a branch that shares another's stock are kept under that branch.
bool sps1_Read_Serials(const QString& stockCode, const QString& linkCode, const TSlip1Header& h,
                       QStringList& serials)
{
    TQuery& q = qData->vQuery11;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << "SELECT SerialNo FROM STKSerialMst" << " WHERE CO = " + sql_Quote(xCO)
          << " AND Branch = " + sql_Quote(xSHSTK) << " AND StockCode = " + sql_Quote(stockCode)
          << " AND LinkCode = " + sql_Quote(linkCode) << " AND DebAccount = " + sql_Quote(h.Account)
          << " AND DebDocNo = " + sql_Quote(h.DocNo) << " AND DocTxTp = " + sql_Quote(h.TxTp)
          << " ORDER BY SerialNo";
    if (!openLookup(q, "SVR-34", "SQL Error on Table: STKSerialMst", q.Name(), "sps1_Read_Serials"))
        return false;
    for (q.First(); !q.Eof(); q.Next())
        serials << q.FieldByName("SerialNo").AsString();
    q.Close();
    return !serials.isEmpty();
}

QList<TSlip1KitRow> readKit(const QString& stockCode)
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
    if (!openLookup(q, "999999", "SQL Error on Table: STKKITMASTER :-", k_unit, "ss_Slip1_PrintKits"))
        return rows;
    for (q.First(); !q.Eof(); q.Next())
        rows.append({q.FieldByName("Description1").AsString(), q.FieldByName("KitQty").AsFloat(),
                     q.FieldByName("KitPriceIncl").AsFloat(), q.FieldByName("KitPrintPrice").AsString()});
    q.Close();
    return rows;
}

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

struct TCombo {
    QString ComboNo, Description;
    double SellExcl = 0, SellIncl = 0, Quantity = 0, TotalExcl = 0, TotalIncl = 0;
};
struct TComponent {
    QString ComboNo, ItemCode, Description;
    double Quantity = 0;
};

void buildCombos(const TSlip1& s, QList<TCombo>& combos, QList<TComponent>& components)
{
    combos.clear();
    components.clear();
    bool any = false;
    for (const TSlip1Line& l : s.Lines) {
        if (l.PromotionType != QLatin1String("G"))
            continue;
        any = true;
        auto it = std::find_if(combos.begin(), combos.end(), [&](const TCombo& c) { return c.ComboNo == l.Text1; });
        if (it == combos.end()) {
            combos.append({l.Text1, l.Text2, l.SplitPriceExcl, l.SplitPriceIncl, 0, 0, 0});
            it = combos.end() - 1;
        }
        if (l.SplitUnits > it->Quantity)
            it->Quantity = l.SplitUnits;
    }
    if (!any)
        return;
    for (TCombo& c : combos) {
        c.TotalExcl = c.Quantity * c.SellExcl;
        c.TotalIncl = c.Quantity * c.SellIncl;
    }
    for (const TSlip1Line& l : s.Lines) {
        if (l.PromotionType != QLatin1String("G"))
            continue;
        const QString item = l.LinkCode.trimmed().isEmpty() ? l.StockCode : l.LinkCode;
        auto it = std::find_if(components.begin(), components.end(),
                               [&](const TComponent& c) { return c.ComboNo == l.Text1 && c.ItemCode == item; });
        if (it == components.end()) {
            components.append({l.Text1, item, l.Description1, 0});
            it = components.end() - 1;
        }
        it->Quantity += l.Quantity;
    }
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

void printHeading(W& w, const TSlip1& s)
{
    const TSlip1Header& h = s.Header;
    if (s.PrintLogo == QLatin1String("Y")) {
        if (s.LogoFound) {
            w.Picture(s.Logo, 440, 220, QStringLiteral("N"), 546);
            w.Blank();
        }
        w.Blank();
    }
    // Title.
    w.Ctl(prtc::Init).Ctl(prtc::TitleMode).Ctl(prtc::ReverseOn);
    const QString mark = s.RePrintMark == 1 ? QStringLiteral("- Reprint") : QString();
    if (h.TxTp == QLatin1String("POSCSH") || h.TxTp == QLatin1String("POSASL"))
        w.Line(W::CentreIn("TAX INVOICE " + mark, 28));
    else if (h.TxTp == QLatin1String("POSCSR") || h.TxTp == QLatin1String("POSART"))
        w.Line(W::CentreIn(("*TAX CREDIT-NOTE* " + mark).trimmed(), 28));
    w.Ctl(prtc::Init).Ctl(prtc::LineSpacing8);

    // Company block.
    w.Line(TSlipText() << xPrtBoldOn << W::Cut(s.SlipName, 28) << xPrtNormal);
    if (s.SlipSource == QLatin1String("W") && !blank(s.SlipCOName))
        w.Line("t/a " + W::Cut(s.SlipCOName, k_width));
    for (const QString& a : {s.SlipAddress1, s.SlipAddress2, s.SlipAddress3, s.SlipAddress4})
        if (!blank(a))
            w.Line(W::Cut(a, k_width));
    if (!blank(s.SlipTel))
        w.Line("Tel  : " + s.SlipTel);
    if (!blank(s.SlipFax))
        w.Line("Fax  : " + s.SlipFax);
    if (!blank(s.SlipEMail))
        w.Line("EMail: " + s.SlipEMail);
    w.Line("Reg No.: " + s.CORegNo);
    w.Line("VAT No.: " + s.COVatNo);
    w.Rule('=');

    // Customer and document block.
    w.Line("Account : " + h.Account);
    w.Line(W::Cut(h.Name, k_width));
    w.Line(TSlipText() << "Date : " << xPrtReverseBoldOn << h.TranDate + " " + h.TranTime << xPrtNormal
                       << " [" + s.DayName.trimmed() + "]");
    w.Line("Till : " + h.TillNo.trimmed() + "/" + s.CashierName.trimmed());
    if (s.NoRepLine != QLatin1String("Y") && !blank(h.Salesrep))
        w.Line("Rep  : " + h.Salesrep + "/" + s.RepName.trimmed());
    if (!blank(h.Supervisor))
        w.Line("Supervisor : " + h.Supervisor.trimmed());
    QString desc = s.TxDesc;
    while (desc.endsWith(QLatin1Char(' ')))
        desc.chop(1);
    w.Line(desc + " No. :  " + h.DocNo);
    if (!blank(h.Reference))
        w.Line("Our Reference : " + h.Reference.trimmed());
    if (!blank(h.VATNumber))
        w.Line("Cust.VAT.No.  : " + h.VATNumber.trimmed());
    if (h.BaseType == QLatin1String("DEBQOT"))
        w.Line("Ref.Quote     : " + h.BaseRef.trimmed());
    if (h.BaseType == QLatin1String("DEBSOR"))
        w.Line("Ref.Order     : " + h.BaseRef.trimmed());
    if (!blank(h.LicenseNo))
        w.Line("License No.   : " + h.LicenseNo.trimmed() + "  [" + h.LicenseExpDate + "]");
    w.Rule('=');

    // Notes and delivery block.
    const bool cashType = h.TxTp == QLatin1String("POSCSH") || h.TxTp == QLatin1String("POSCSR");
    const bool accountType = h.TxTp == QLatin1String("POSASL") || h.TxTp == QLatin1String("POSART");
    if (accountType || (cashType && h.Account.trimmed() != s.DefAccount.trimmed())) {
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

void printCombos(W& w, const QList<TCombo>& combos, const QList<TComponent>& components)
{
    for (const TCombo& c : combos) {
        w.Line(c.Description);
        w.Line("Combo: " + c.ComboNo.trimmed() + " " + W::Fixed(c.Quantity, 3, 0) + " x " + W::Fixed(c.SellIncl, 6, 2) +
               "  " + W::Fixed(c.TotalIncl, 8, 2));
        w.Rule('.');
        for (const TComponent& p : components) {
            if (p.ComboNo != c.ComboNo)
                continue;
            w.Line(p.Description);
            w.Line("Code: " + p.ItemCode.trimmed() + "         x   " + W::Fixed(p.Quantity, 5, 0));
        }
        w.Rule('-');
    }
}

void printKits(W& w, const TSlip1Line& l)
{
    if (l.Kit.isEmpty())
        return;
    bool prices = false;
    for (const TSlip1KitRow& k : l.Kit)
        prices = prices || k.KitPrintPrice == QLatin1String("Y");
    const QString dashes(24, QLatin1Char('-'));
    w.Line(W::CentreIn(dashes, k_width));
    w.Line(W::CentreIn(QStringLiteral("*> KIT ITEM BREAKDOWN <*"), k_width));
    w.Line(W::CentreIn(dashes, k_width));
    for (const TSlip1KitRow& k : l.Kit) {
        const double qty = k.KitQty * l.Quantity;
        const QString price = W::LeftIn(W::FixedTrim(k.KitPriceIncl, 10, 2), 9);
        if (prices) {
            w.Line(W::Cut(k.Description1, k_width));
            w.Line("         " + W::FixedTrim(qty, 6, 2) + " @ " + price);
        } else {
            w.Line(W::FixedTrim(qty, 6, 2) + " x " + W::Cut(k.Description1, 28));
        }
    }
}

struct TLineSums {
    double Items = 0, Weight = 0, SavingsBase = 0;
};

void printLines(W& w, const TSlip1& s, const QList<TCombo>& combos, const QList<TComponent>& components,
                TLineSums& sums)
{
    sums = {};
    if (!combos.isEmpty())
        printCombos(w, combos, components);
    for (const TSlip1Line& l : s.Lines) {
        if (l.PromotionType == QLatin1String("G"))
            continue;
        const bool held = l.Status == QLatin1String("W");
        const double qty = held ? l.MANQty : l.Quantity;
        const double price = held ? l.MANPrice : l.Price;
        const double discount = held ? l.MANDiscount : l.LineDiscount;
        const double total = held ? l.MANTotal : l.LineTotalIncl;
        sums.Items += qty;
        sums.Weight += l.Weight;
        sums.SavingsBase += sg_RoundTo(2, l.BasePrice * qty);

        const QByteArray qtyField = xPrtBoldOn + xPrtReverseBoldOn;
        const QString qtyText = W::CentreIn("*" + W::General(qty, 7) + "*", 8);
        const QString priceField = W::LeftIn(W::FixedTrim(price, 10, 2), 9);
        const QString totalField = W::RightIn(W::FixedTrim(total, 11, 2), 11);
        const QString marker = l.Promotion == QLatin1String("Y") && l.PromotionType == QLatin1String("V") &&
                                       l.PromotionCode.startsWith(QLatin1String("VAR"))
                                   ? QStringLiteral(" [V]")
                                   : QStringLiteral("  ");
        const bool printedKit = l.StockType == QLatin1String("K") && l.KitPrint == QLatin1String("2");

        w.Line(l.Description1);
        w.Line("Item Code : " + (blank(l.LinkCode) ? l.StockCode.trimmed() : l.LinkCode.trimmed()) +
               "    Units: " + l.PackSize.trimmed());
        if (l.SerialFlag.trimmed() == QLatin1String("Y") && !l.Serials.isEmpty()) {
            w.Line(QStringLiteral("Serial Number:"));
            for (const QString& serial : l.Serials)
                w.Line(serial);
        }
        if (l.FreeLineInd == QLatin1String("Y"))
            w.Line("** PROMOTION FREE STOCK : " + W::FixedTrim(qty, 6, 2));
        else
            w.Line(TSlipText() << qtyField << qtyText << xPrtNormal << " x " + priceField +
                                                                          (printedKit ? " " : "  ") + totalField + marker);
        if (l.NoOfBox > 0)
            w.Line(TSlipText() << "Box Qty : " << xPrtBoldOn + xPrtReverseBoldOn << "*" + QString::number(l.NoOfBox) + "*"
                               << xPrtNormal);
        if (discount > 0 && l.DiscountType == QLatin1String("P"))
            w.Line("Discount Perc    " + W::FixedTrim(l.DiscountValue, 6, 2) + "%  " + W::FixedTrim(discount, 6, 2));
        if (discount > 0 && l.DiscountType == QLatin1String("V"))
            w.Line("Discount Value    " + W::FixedTrim(qty, 6, 2) + " x " + W::FixedTrim(l.DiscountValue, 6, 2) + "  " +
                   W::FixedTrim(discount, 6, 2));
        if (!blank(l.Barcode))
            w.Line("BARCODE: " + l.Barcode.trimmed());
        if (l.StockType == QLatin1String("E"))
            w.Right(QStringLiteral("** RETURNED EMPTY ITEM **"), k_width);
        if (printedKit)
            printKits(w, l);
        w.Rule('-');
    }
}

void printTotals(W& w, const TSlip1& s, const TLineSums& sums, int comboCount)
{
    const TSlip1Header& h = s.Header;
    double sub = h.TotalExcl, vat = h.TotalVAT, total = h.TotalIncl, up = h.RoundingUp, down = h.RoundingDown,
           tendered = h.Tendered, change = h.TenderChange, cash = h.Cash + h.TenderChange, cheques = h.Cheques,
           cards = h.CreditCards, vouchers = h.Vouchers, transfers = h.Transfers, wallets = h.Wallets,
           t1 = h.TenderAmount1, t2 = h.TenderAmount2, t3 = h.TenderAmount3, t4 = h.TenderAmount4;
    if (h.Status == QLatin1String("W")) {
        sub = h.MANTotal - h.MANVAT;
        vat = h.MANVAT;
        total = h.MANTotal;
        cash = tendered = h.FinalTotal;
        up = down = change = cheques = cards = vouchers = transfers = wallets = t1 = t2 = t3 = t4 = 0;
    }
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
    const bool charity = s.Charity == QLatin1String("Y") && up > 0;
    if (charity) {
        w.Blank();
        w.Line("Customer contribution to Charity.: " + W::Fixed(up, 2, 2));
        w.Line("Company  contribution to Charity.: " + W::Fixed(down, 2, 2));
    }
    if (down > 0 && (s.Charity != QLatin1String("Y") || up == 0)) {
        w.Blank();
        w.Line("   Cents Rounded Down.....: " + W::Fixed(down, 10, 2));
    }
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
    if (saving > 0) {
        w.Rule('-');
        w.Line("***  Today you have SAVED " + s.CCYSymbol + " " + W::General(saving, 8) + "  ***");
        w.Centre(QStringLiteral("on our GREAT In-Store DEALS"), k_width);
        w.Blank();
        w.Rule('-');
    }

    // Loyalty block.
    if (s.Loyalty != QLatin1String("Y")) {
        w.Blank();
    } else {
        w.Rule('-');
        const bool member = s.MemberFlag == QLatin1String("Y");
        if (!member && h.LoyaltyPnts != 0) {
            w.Centre("By not being a " + s.VIPName.trimmed() + " Member", k_width);
            w.Blank();
            w.Line(s.PointsMessage);
            w.Blank();
            w.Line("JOIN THE " + s.VIPName.trimmed() + " Program Now!");
            w.Rule('-');
        } else if (member && s.PointsBalance != 0) {
            w.Centre("* " + s.VIPName.trimmed() + " Member *", k_width);
            w.Line(s.PointsMessage);
            w.Line("You NOW HAVE: " + QString::number(s.PointsBalance) + " Points.");
            w.Line("Your LEVEL IS: " + s.MemberLevel);
            w.Rule('-');
        }
    }

    // Rewards block.
    if (s.Rewards.trimmed() == QLatin1String("Y") && h.UField4.contains(QLatin1String("Lumora"), Qt::CaseInsensitive)) {
        w.Line(QStringLiteral("Lumora Rewards"));
        w.Blank();
        w.Line("Balance: " + s.RewardsBalance);
        w.Blank();
        w.Line(s.RewardsMessage1);
        w.Line(s.RewardsMessage2);
        w.Rule('-');
    }

    // Trailer, barcode, feed and cut, drawer kick.
    if (!blank(s.MessageText)) {
        w.Line(s.MessageText);
        w.Blank();
    }
    w.BarcodeBlock(sps1_BarcodeText(h.DocNo), s.RePrintMark == 0);
    w.Closing(7);
    if (h.TxTp == QLatin1String("POSCSH") || h.TxTp == QLatin1String("POSCSR"))
        w.DrawerKick();
    w.Blank();
}

} // namespace

// ---------------------------------------------------------------- public

void sps1_SplitMemberCode(const QString& code, QString& flag, QString& memberNo)
{
    sg_ClearReturnValues(QString());
    const int at = code.indexOf(QLatin1String("-MemberNo-"));
    if (at >= 0) {
        xRetStr[1] = QStringLiteral("Y");
        const int from = at + 10;
        const int card = code.indexOf(QLatin1String("-CardNo-"), from);
        xRetStr[2] = card < 0 ? code.mid(from) : code.mid(from, card - from);
        xRetStr[3] = card < 0 ? QString() : code.mid(card + 8);
    }
    flag = xRetStr[1];
    memberNo = xRetStr[2];
}

QString sps1_PointsMessage(bool member, int points, const QString& earnedTemplate, const QString& lostTemplate)
{
    const QString pts = QString::number(points);
    QString message = member ? "You Earned: " + pts + " points on this Sale"
                             : "You have LOST: " + pts + " points on this Sale.";
    // The marker is found in the template as stored, so that blanks before
    // it cannot shift the pieces around it.
    const QString& stored = member ? earnedTemplate : lostTemplate;
    const int p = stored.indexOf(QLatin1String("&&"));
    if (!stored.trimmed().isEmpty() && p >= 0)
        message = stored.left(p) + pts + stored.mid(p + 2, 50);
    return message;
}

QString sps1_BarcodeText(const QString& docNo)
{
    return "60" + sg_PadLeft(docNo.trimmed().left(10), QLatin1Char('0'), 10);
}

TSlip1 sps1_Read(const TQuery& header, TQuery& lines)
{
    TSlip1 s;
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
    s.RePrintMark = xPrtRePrintMark;
    s.MessageText = xPrtMessageText;

    s.PrintLogo = sfqor_GetParamValue(QStringLiteral("USER"), 123);
    s.NoRepLine = sfqor_GetParamValue(QStringLiteral("TIL"), 15);
    s.Charity = sfqor_GetParamValue(QStringLiteral("CO"), 2);
    s.Loyalty = sfqor_GetParamValue(QStringLiteral("CO"), 73);
    s.Rewards = sfqor_GetParamValue(QStringLiteral("CO"), 93);
    s.VIPName = sfqor_GetParamValue(QStringLiteral("VIP"), 1);
    s.VIPEarned = sfqor_GetParamValue(QStringLiteral("VIP"), 5);
    s.VIPLost = sfqor_GetParamValue(QStringLiteral("VIP"), 6);

    if (!header.Active() || header.Eof())
        throw EQorError(QStringLiteral("The document has no header row"));
    s.Header = readHeader(header);
    const TSlip1Header& h = s.Header;

    if (h.UField4.left(3) == QLatin1String("VIP"))
        sps1_SplitMemberCode(h.UField4, s.MemberFlag, s.MemberNo);
    sld_GetSalesRep(h.Branch, h.Salesrep, s.RepName);
    sld_GetCashierName(xBranch, h.TillNo, QString(), s.CashierName);
    const QDate tranDate = QDate::fromString(h.TranDate, QStringLiteral("yyyy/MM/dd"));
    s.DayName = tranDate.isValid() ? sg_DayName(tranDate.dayOfWeek() % 7 + 1) : QString();
    sld_GetTxDesc(h.TxTp, s.TxDesc);

    if (s.Loyalty == QLatin1String("Y")) {
        const bool member = s.MemberFlag == QLatin1String("Y");
        if (member) {
            const int vipNo = wholeNumber(s.MemberNo, QStringLiteral("member number"));
            s.PointsBalance = su_SumMemberPoints(vipNo);
            if (s.PointsBalance != 0)
                s.MemberLevel = sfqor_Get_VIPMember_Level(vipNo);
        }
        s.PointsMessage = sps1_PointsMessage(member, h.LoyaltyPnts, s.VIPEarned, s.VIPLost);
    }

    if (s.PrintLogo == QLatin1String("Y") && sld_LoadSmallImage(QStringLiteral("RAWIMAGE"))) {
        s.Logo = QImage::fromData(xMemStream);
        s.LogoFound = !s.Logo.isNull();
    }

    if (s.Rewards.trimmed() == QLatin1String("Y") && h.UField4.contains(QLatin1String("Lumora"), Qt::CaseInsensitive)) {
        const QJsonDocument doc =
            QJsonDocument::fromJson(sg_TextToJSON(h.UField3, QStringLiteral("Y"), QStringLiteral("#br"),
                                                  QStringLiteral(":")).toUtf8());
        if (doc.isObject()) {
            const QJsonObject o = doc.object();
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
            if (l.PromotionType != QLatin1String("G")) {
                l.KitPrint = sps1_GetItem(l.StockCode, l.LinkCode);
                l.SerialFlag = sps1_Verify_SerialItem(l.StockCode, l.LinkCode);
                if (l.SerialFlag.trimmed() == QLatin1String("Y"))
                    sps1_Read_Serials(l.StockCode, l.LinkCode, h, l.Serials);
                if (l.StockType == QLatin1String("K") && l.KitPrint == QLatin1String("2"))
                    l.Kit = readKit(l.StockCode);
            }
            s.Lines.append(l);
        }

    s.PrintDate = sg_GetDate(0);
    s.PrintTime = sg_GetTime();
    return s;
}

QByteArray sps1_Layout(const TSlip1& s)
{
    QList<TCombo> combos;
    QList<TComponent> components;
    buildCombos(s, combos, components);
    W w(k_width);
    printHeading(w, s);
    TLineSums sums;
    printLines(w, s, combos, components, sums);
    printTotals(w, s, sums, int(combos.size()));
    return w.Bytes();
}

bool sps1_PrintSlip()
{
    QByteArray bytes;
    try {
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
