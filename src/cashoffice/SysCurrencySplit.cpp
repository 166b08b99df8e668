/*
 * Handles payments split over the home currency and a set of foreign ones, for both tills and the
 * cash office. ccy_LoadCurrencySet supplies the codes and rates against which amounts are valued
 * and stored lines are sorted into slots. For a capture, amounts become lines, travel through the
 * dialog as numbered text fields, land in a TCurrencyCapture and are turned into SQL by
 * ccy_SaveStatements. The views read the lines back, singly or summed, through one shared filter.
 * TSplitTable decides the table and the name of its till column throughout.
 */
#include "SysCurrencySplit.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysTillCodes.h"

using namespace qor;

namespace {

const QString kUnit = QStringLiteral("SysCurrencySplit");

// Codes are compared through this on both sides, so " usd" and "USD" are the same currency.
QString upperCode(const QString& code) { return code.trimmed().toUpper(); }

// A read on the company connection with bound values.
struct TRead {
    // Without qData the query gets no connection instead of following a null pointer.
    TQuery q{QStringLiteral("qryCCYSplit"), qData ? &qData->Corvane : nullptr};
    QString bind(const QString& value)
    {
        // The placeholder number is the size of the list after adding, so the first value is $1.
        // Each value must be bound once, and its returned text used for that value.
        q.Params << value;
        return QStringLiteral("$") + QString::number(q.Params.size());
    }
};

// The filter of a transaction's lines or of a day's: each input only when
// given (a text when it is not blank after trimming, the number when not
// 0); the branch only when branchGiven.
struct TLineFilter {
    bool branchGiven = true;
    QString branch;
    QString tillNo;
    // An empty list means no filter on the type, one entry gives "=", several give IN.
    QStringList txTps;
    int txNo = 0;
    QString docNo, tranDate, tranTime;
};

// Company is the one condition that is always there. With a branch, a till and two types the
// values become $1 to $5, and the types read "TxTp IN ($4, $5)". Inputs left out widen the
// selection, so a filter holding just a branch matches all of that branch's lines.
void addWhere(TRead& r, TSplitTable table, const TLineFilter& f)
{
    r.q.SQL << " WHERE CO = " + r.bind(xCO);
    if (f.branchGiven)
        r.q.SQL << "   AND Branch = " + r.bind(f.branch);
    // Trimming serves the test alone; the value is bound as it was given, spaces included.
    const auto given = [](const QString& v) { return !v.trimmed().isEmpty(); };
    if (given(f.tillNo))
        r.q.SQL << "   AND " + ccy_TillColumn(table) + " = " + r.bind(f.tillNo);
    if (f.txTps.size() == 1)
        r.q.SQL << "   AND TxTp = " + r.bind(f.txTps.first());
    else if (f.txTps.size() > 1) {
        QStringList params;
        for (const QString& t : f.txTps)
            params << r.bind(t);
        r.q.SQL << "   AND TxTp IN (" + params.join(", ") + ")";
    }
    if (f.txNo != 0)
        r.q.SQL << "   AND TxNo = " + r.bind(QString::number(f.txNo));
    if (given(f.docNo))
        r.q.SQL << "   AND DocNo = " + r.bind(f.docNo);
    if (given(f.tranDate))
        r.q.SQL << "   AND TranDate = " + r.bind(f.tranDate);
    if (given(f.tranTime))
        r.q.SQL << "   AND TranTime = " + r.bind(f.tranTime);
}

// A blank type becomes an empty list, so addWhere leaves the type out instead of looking for a
// blank one.
QStringList typesOf(const QString& txTp)
{
    return txTp.trimmed().isEmpty() ? QStringList{} : QStringList{txTp};
}

// Every line of a transaction in the order entered; a later line of a
// currency replaces the earlier one.
TCurrencyAmounts readLines(TSplitTable table, const TLineFilter& f, const TCurrencySet& set)
{
    TRead r;
    r.q.SQL << "SELECT CCYCode, CCYAmount FROM " + ccy_TableName(table);
    addWhere(r, table, f);
    // The order matters because ccy_Apply overwrites: the last line entered for a currency is the
    // one that stays.
    r.q.SQL << " ORDER BY RecID";
    r.q.Open();
    TCurrencyAmounts a;
    for (; !r.q.Eof(); r.q.Next())
        ccy_Apply(set, a, r.q.FieldByName("CCYCode").AsString(), r.q.FieldByName("CCYAmount").AsFloat());
    r.q.Close();
    return a;
}

// The sum of each currency's lines.
TCurrencyAmounts readSums(TSplitTable table, const TLineFilter& f, const TCurrencySet& set)
{
    // The adding is left to the query because ccy_Apply assigns an amount and does not add to it.
    TRead r;
    r.q.SQL << "SELECT CCYCode, SUM(CCYAmount) AS CCYAmount FROM " + ccy_TableName(table);
    addWhere(r, table, f);
    r.q.SQL << " GROUP BY CCYCode ";
    r.q.Open();
    TCurrencyAmounts a;
    for (; !r.q.Eof(); r.q.Next())
        ccy_Apply(set, a, r.q.FieldByName("CCYCode").AsString(), r.q.FieldByName("CCYAmount").AsFloat());
    r.q.Close();
    return a;
}

} // namespace

// ---------------------------------------------------------------- the currency set

QString ccy_TableName(TSplitTable table)
{
    // Use together with ccy_TillColumn for the same value; the two tables name their till column
    // differently.
    return table == TSplitTable::Till ? QStringLiteral("POSTillCCYTxans") : QStringLiteral("POSCOFTillCCYTxans");
}

QString ccy_TillColumn(TSplitTable table)
{
    return table == TSplitTable::Till ? QStringLiteral("TillNo") : QStringLiteral("COFTillNo");
}

// Returns the first slot in use with this code, or -1. A blank code is turned away at once, so it
// cannot match anything.
int TCurrencySet::slotOf(const QString& code) const
{
    const QString c = upperCode(code);
    if (c.isEmpty())
        return -1;
    for (int n = 0; n < kCurrencySlots; ++n)
        if (slot[n].used() && upperCode(slot[n].code) == c)
            return n;
    return -1;
}

// With no home code set up nothing is home, not even a blank code, which would otherwise compare
// equal.
bool TCurrencySet::isHome(const QString& code) const
{
    return !homeCode.isEmpty() && upperCode(code) == upperCode(homeCode);
}

// Exactly "Y" after trimming switches splitting on; a small "y" or a blank leaves it off.
bool ccy_SplitActive() { return sfqor_GetParamValue(QStringLiteral("CO"), 30).trimmed() == QLatin1String("Y"); }

// Slot n takes its code from company parameter 80 + n, so slot 0 reads 80 and slot 1 reads 81. A
// slot whose currency has no rate row or no master row keeps the rate, date and name it started
// with.
TCurrencySet ccy_LoadCurrencySet()
{
    TCurrencySet set;
    set.homeCode = sfqor_GetParamValue(QStringLiteral("CO"), 32).trimmed();
    set.homeCaption = sfqor_GetParamValue(QStringLiteral("CO"), 29);
    QStringList codes;
    for (int n = 0; n < kCurrencySlots; ++n) {
        set.slot[n].code = sfqor_GetParamValue(QStringLiteral("CO"), 80 + n).trimmed();
        if (set.slot[n].used())
            codes << upperCode(set.slot[n].code);
    }
    // Besides saving a read, this avoids an empty "IN ()", which the server would reject.
    if (codes.isEmpty())
        return set;
    // One read for every used slot: per currency the latest rate date, and
    // of several rows on that date the one entered last.
    TRead r;
    QStringList params;
    for (const QString& c : codes)
        params << r.bind(c);
    // DISTINCT ON keeps the first row of each code, so the ORDER BY must begin with the same
    // expression; the descending date and RecID then put the wanted row first.
    r.q.SQL << "SELECT DISTINCT ON (upper(trim(T0.CCYCode))) T0.CCYCode, T0.CCYRateDate, T0.CCYRate, T1.CCYName"
            << "  FROM SYSCurrencyRates T0"
            << " INNER JOIN SYSCurrencyMst T1 ON T0.CCYCode = T1.CCYCode"
            << " WHERE upper(trim(T0.CCYCode)) IN (" + params.join(", ") + ")"
            << " ORDER BY upper(trim(T0.CCYCode)), T0.CCYRateDate DESC, T0.RecID DESC";
    try {
        r.q.Open();
    } catch (const EQorError& e) {
        // The error is passed on under the function's name, so a caller gets an exception and not
        // a set that lacks its rates.
        throw EDatabaseError(QStringLiteral("[%1.ccy_LoadCurrencySet] SQL Error reading object SysCurrencyRates :-\r%2")
                                 .arg(kUnit, e.Message));
    }
    for (; !r.q.Eof(); r.q.Next()) {
        const QString code = upperCode(r.q.FieldByName("CCYCode").AsString());
        // The loop does not stop at a match: if two slots hold the same code, both get the rate.
        for (TCurrencySlot& s : set.slot) {
            if (!s.used() || upperCode(s.code) != code)
                continue;
            s.rate = r.q.FieldByName("CCYRate").AsFloat();
            s.rateDate = r.q.FieldByName("CCYRateDate").AsString();
            s.name = r.q.FieldByName("CCYName").AsString();
        }
    }
    r.q.Close();
    return set;
}

QString ccy_RateLabel(double rate) { return QStringLiteral(" x ") + vt_AmountText(rate); }

// ---------------------------------------------------------------- amounts and values

TCurrencyValues ccy_Value(const TCurrencySet& set, const TCurrencyAmounts& amounts)
{
    // Each amount is rounded before it is added, so the total agrees with the single figures. Home
    // 100 plus 12.50 at a rate of 18.4567 gives 230.70875, rounded to 230.71, and a total of
    // 330.71. Amounts in unused slots do not count. The last rounding removes the small errors of
    // adding doubles.
    TCurrencyValues v;
    v.home = sg_RoundAway(2, amounts.home);
    double total = v.home;
    for (int n = 0; n < kCurrencySlots; ++n) {
        if (!set.slot[n].used())
            continue;
        v.foreign[n] = sg_RoundAway(2, amounts.foreign[n]);
        v.homeEquivalent[n] = sg_RoundAway(2, v.foreign[n] * set.slot[n].rate);
        total += v.homeEquivalent[n];
    }
    v.total = sg_RoundAway(2, total);
    return v;
}

// Home is tested first, so a home code that also sits in a slot goes to the home amount. The
// amount replaces what was there, and a code that is neither home nor in a slot changes nothing.
void ccy_Apply(const TCurrencySet& set, TCurrencyAmounts& amounts, const QString& code, double amount)
{
    if (set.isHome(code)) {
        amounts.home = amount;
        return;
    }
    const int n = set.slotOf(code);
    if (n >= 0)
        amounts.foreign[n] = amount;
}

// ---------------------------------------------------------------- the capture

QList<TSplitLine> ccy_CaptureLines(const TCurrencySet& set, const TCurrencyAmounts& amounts,
                                   const QString& businessDate)
{
    // Lines are made from the rounded values. The home line carries the business date and rate 1,
    // a foreign line its slot's rate and rate date. A foreign amount stays in its own currency and
    // is not converted.
    const TCurrencyValues v = ccy_Value(set, amounts);
    QList<TSplitLine> lines;
    // Zero and negative amounts give no line, so a payment wholly in one foreign currency yields a
    // single line.
    if (v.home > 0 && !sg_SameAmount(v.home, 0))
        lines << TSplitLine{set.homeCode, businessDate, 1, v.home};
    for (int n = 0; n < kCurrencySlots; ++n) {
        const TCurrencySlot& s = set.slot[n];
        if (s.used() && v.foreign[n] > 0 && !sg_SameAmount(v.foreign[n], 0))
            lines << TSplitLine{s.code, s.rateDate, s.rate, v.foreign[n]};
    }
    return lines;
}

// Accepting an empty list is not the same as not accepting: with ReplaceExisting it deletes the
// stored lines and puts none back.
void TCurrencyCapture::Accept(const QList<TSplitLine>& lines, double homeTotal)
{
    m_accepted = true;
    m_lines = lines;
    m_total = homeTotal;
}

// After this a ReplaceExisting save leaves the stored lines alone. The key and heading fields of
// the capture are not touched.
void TCurrencyCapture::Clear()
{
    m_accepted = false;
    m_lines.clear();
    m_total = 0;
}

// The name is the dialog kind, so it must agree with the one under which the screen is registered.
QString ccy_CaptureScreen(TSplitTable table)
{
    return table == TSplitTable::Till ? QStringLiteral("POS910") : QStringLiteral("COF910");
}

// The transaction key goes over as text fields, with the till under xTillNo or xCOFTillNo
// according to the table. Preload becomes "Y" or "N" in xExtractData.
TDialogRequest ccy_CaptureRequest(const TCurrencyCapture& c)
{
    TDialogRequest r;
    r.Kind = ccy_CaptureScreen(c.Table());
    r.Fields["xExtractData"] = c.Preload ? QStringLiteral("Y") : QStringLiteral("N");
    r.Fields["xBranch"] = c.Branch;
    r.Fields[c.Table() == TSplitTable::Till ? QStringLiteral("xTillNo") : QStringLiteral("xCOFTillNo")] = c.TillNo;
    r.Fields["xTxTp"] = c.TxTp;
    r.Fields["xTxNo"] = QString::number(c.TxNo);
    r.Fields["xDocNo"] = c.DocNo;
    r.Fields["xTranDate"] = c.TranDate;
    r.Fields["xTranTime"] = c.TranTime;
    r.Fields["edTillNo"] = c.HeadingTill;
    r.Fields["edName"] = c.HeadingName;
    r.Fields["edCashupNo"] = QString::number(c.HeadingCashupNo);
    return r;
}

// The counterpart of ccy_ShowCapture: both must use the same field names. Lines are numbered from
// 1, so two lines give CCYCode1 and CCYCode2 with "Lines" set to 2.
TDialogAnswer ccy_AcceptAnswer(const QList<TSplitLine>& lines, double homeTotal)
{
    TDialogAnswer a;
    a.Result = QStringLiteral("OK");
    a.Fields["xLocTendered"] = vt_AmountText(homeTotal);
    a.Fields["Lines"] = QString::number(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString n = QString::number(i + 1);
        a.Fields["CCYCode" + n] = lines[i].code;
        a.Fields["CCYRateDate" + n] = lines[i].rateDate;
        a.Fields["CCYRate" + n] = vt_AmountText(lines[i].rate);
        a.Fields["CCYAmount" + n] = vt_AmountText(lines[i].amount);
    }
    return a;
}

bool ccy_ShowCapture(TCurrencyCapture& capture)
{
    const TDialogAnswer a = dlg_Show(ccy_CaptureRequest(capture));
    // Any other answer leaves the capture untouched, including lines accepted earlier.
    if (a.Result != QLatin1String("OK"))
        return false;
    QList<TSplitLine> lines;
    const int count = a.Fields.value("Lines").toInt();
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        TSplitLine l;
        l.code = a.Fields.value("CCYCode" + n);
        l.rateDate = a.Fields.value("CCYRateDate" + n);
        l.rate = a.Fields.value("CCYRate" + n).toDouble();
        l.amount = a.Fields.value("CCYAmount" + n).toDouble();
        if (!l.code.trimmed().isEmpty())
            lines << l;
    }
    capture.Accept(lines, a.Fields.value("xLocTendered").toDouble());
    return true;
}

// ---------------------------------------------------------------- writing the lines

QStringList ccy_SaveStatements(const TCurrencyCapture& capture, const TSplitTransaction& t, TSplitSave save)
{
    // Builds the statements without running them; the caller must run them in the given order.
    // With splitting switched off the list is empty.
    if (!ccy_SplitActive())
        return {};
    // Without an accepted capture there is nothing to replace the stored lines with, so they are
    // not deleted.
    if (save == TSplitSave::ReplaceExisting && !capture.Accepted())
        return {};
    const QString table = ccy_TableName(capture.Table());
    const QString till = ccy_TillColumn(capture.Table());
    // A blank branch falls back to the session's branch, in the delete as well as in the inserts,
    // so both address the same transaction.
    const QString branch = t.branch.trimmed().isEmpty() ? xBranch : t.branch.trimmed();
    QStringList out;
    if (save == TSplitSave::ReplaceExisting) {
        // Exactly the transaction's lines: all of them carry its whole key.
        out << "DELETE FROM " + table + " WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(branch) +
                   " AND " + till + " = " + vt_Text(t.tillNo) + " AND TxTp = " + vt_Text(t.txTp) +
                   " AND TxNo = " + vt_Integer(t.txNo) + " AND DocNo = " + vt_Text(t.docNo) +
                   " AND TranDate = " + vt_Text(t.tranDate) + " AND TranTime = " + vt_Text(t.tranTime);
    }
    // These follow the delete because they carry the same key and would otherwise be removed by
    // it.
    for (const TSplitLine& l : capture.Lines()) {
        if (l.code.trimmed().isEmpty())
            continue;   // a line without a currency is no line
        TInsertSQL s(table);
        s.Add("CO", vt_Text(xCO));
        s.Add("Branch", vt_Text(branch));
        s.Add(till, vt_Text(t.tillNo));
        s.Add("TxTp", vt_Text(t.txTp));
        s.Add("TxNo", vt_Integer(t.txNo));
        s.Add("DocNo", vt_Text(t.docNo));
        s.Add("TranDate", vt_Text(t.tranDate));
        s.Add("TranTime", vt_Text(t.tranTime));
        s.Add("CCYCode", vt_Text(l.code));
        s.Add("CCYRateDate", vt_Text(l.rateDate));
        s.Add("CCYRate", vt_Amount(l.rate));
        s.Add("CCYAmount", vt_Amount(l.amount));
        out << s.Text();
    }
    return out;
}

// ---------------------------------------------------------------- the views

TSplitTable ccy_ViewTable(TSplitView view)
{
    // COF920 and COF120B both read the cash-office table.
    return view == TSplitView::POS920 ? TSplitTable::Till : TSplitTable::CashOffice;
}

QString ccy_ViewScreen(TSplitView view)
{
    // These names double as dialog kinds, and ccy_ViewInput turns them back into a view. A new
    // view needs a case here, in ccy_ViewTitle and in ccy_ViewInput.
    switch (view) {
    case TSplitView::POS920: return QStringLiteral("POS920");
    case TSplitView::COF920: return QStringLiteral("COF920");
    case TSplitView::COF120B: return QStringLiteral("COF120B");
    }
    return {};
}

QString ccy_ViewTitle(TSplitView view)
{
    switch (view) {
    case TSplitView::POS920: return QStringLiteral("Point of Sale: Split Currency View");
    case TSplitView::COF920: return QStringLiteral("Cash Office: Split Currency View");
    case TSplitView::COF120B: return QStringLiteral("Cash Office: Management Payouts Split Currency View");
    }
    return {};
}

// Gives the code followed directly by its label, so any space or dash between them has to come
// from the label. A code without a label gives a blank text, and so does "COFTPU" in COF120B.
QString ccy_ViewTypeText(TSplitView view, const QString& txTp)
{
    const QString code = txTp.trimmed();
    if (view == TSplitView::COF120B && code == QLatin1String("COFTPU"))
        return {};
    const QString label = tcd_CurrencyLineLabel(
        view == TSplitView::POS920 ? TCurrencyLines::Till : TCurrencyLines::CashOffice, code);
    return label.isEmpty() ? QString() : code + label;
}

TCurrencyAmounts ccy_ReadView(const TSplitViewInput& in, const TCurrencySet& set)
{
    TLineFilter f;
    // In COF120B a blank branch drops the branch condition and reads across branches. The other
    // views fall back to the session's branch.
    if (in.view == TSplitView::COF120B) {
        f.branchGiven = !in.branch.trimmed().isEmpty();
        f.branch = in.branch;
    } else {
        f.branch = in.branch.trimmed().isEmpty() ? xBranch : in.branch.trimmed();
    }
    f.tillNo = in.tillNo.trimmed();
    f.txTps = typesOf(in.txTp);
    // The input is two type codes written together, standing for both; taken as one code it would
    // be compared whole.
    if (in.view == TSplitView::POS920 && in.txTp == QLatin1String("POSDBPPOSDSR"))
        f.txTps = {QStringLiteral("POSDBP"), QStringLiteral("POSDSR")};
    const TSplitTable table = ccy_ViewTable(in.view);
    // A summary covers a day: number, document and time are left out of the filter, and the lines
    // are added up per currency.
    if (in.summary) {
        // In this summary the management payouts take in the supplier type "SUPPAY" too; the
        // single-transaction read below keeps to the type given.
        if (in.view == TSplitView::COF120B && in.txTp == QLatin1String("MANPAY"))
            f.txTps = {QStringLiteral("MANPAY"), QStringLiteral("SUPPAY")};
        f.tranDate = in.tranDate.trimmed();
        return readSums(table, f, set);
    }
    f.txNo = in.txNo;
    f.docNo = in.docNo;
    f.tranDate = in.tranDate;
    f.tranTime = in.tranTime;
    return readLines(table, f, set);
}

// Finds the lines stored for the capture's own transaction. The branch is bound as it stands, even
// when blank, with no fallback to the session's branch as in ccy_ReadView.
TCurrencyAmounts ccy_ReadCaptureLines(const TCurrencyCapture& c, const TCurrencySet& set)
{
    TLineFilter f;
    f.branch = c.Branch;
    f.tillNo = c.TillNo;
    f.txTps = typesOf(c.TxTp);
    f.txNo = c.TxNo;
    f.docNo = c.DocNo;
    f.tranDate = c.TranDate;
    f.tranTime = c.TranTime;
    return readLines(c.Table(), f, set);
}

TDialogRequest ccy_ViewRequest(const TSplitViewInput& in)
{
    TDialogRequest r;
    r.Kind = ccy_ViewScreen(in.view);
    // The branch travels with COF120B alone; for the other views in.branch is not passed on.
    if (in.view == TSplitView::COF120B)
        r.Fields["xBranch"] = in.branch;
    r.Fields[in.view == TSplitView::POS920 ? QStringLiteral("xTillNo") : QStringLiteral("xCOFTillNo")] = in.tillNo;
    r.Fields["xTxTp"] = in.txTp;
    r.Fields["xTxNo"] = QString::number(in.txNo);
    r.Fields["xDocNo"] = in.docNo;
    r.Fields["xTranDate"] = in.tranDate;
    r.Fields["xTranTime"] = in.tranTime;
    r.Fields["xSummary"] = in.summary ? QStringLiteral("Y") : QStringLiteral("N");
    return r;
}

// The reverse of ccy_ViewRequest, so field names must be changed in both. The view has to be
// settled first because it decides which till field is read. Text that is no number gives TxNo 0,
// which addWhere treats as not given.
TSplitViewInput ccy_ViewInput(const TDialogRequest& r)
{
    TSplitViewInput in;
    if (r.Kind == QLatin1String("COF920"))
        in.view = TSplitView::COF920;
    else if (r.Kind == QLatin1String("COF120B"))
        in.view = TSplitView::COF120B;
    in.branch = r.field("xBranch");
    in.tillNo = r.field(in.view == TSplitView::POS920 ? QStringLiteral("xTillNo") : QStringLiteral("xCOFTillNo"));
    in.txTp = r.field("xTxTp");
    in.txNo = r.field("xTxNo").toInt();
    in.docNo = r.field("xDocNo");
    in.tranDate = r.field("xTranDate");
    in.tranTime = r.field("xTranTime");
    in.summary = r.field("xSummary") == QLatin1String("Y");
    return in;
}

// The answer is ignored, since a view has nothing to hand back.
void ccy_ShowView(const TSplitViewInput& input) { dlg_Show(ccy_ViewRequest(input)); }
