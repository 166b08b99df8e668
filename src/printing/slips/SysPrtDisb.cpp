/*
 * Prints till payout slips by gathering one payout into a TTillPayoutSlip, turning that struct
 * into printer bytes and sending them as one raw job. Both public print routines end in
 * printPayout, which runs spo_Read, then spo_Layout, then the send, so a failed payout or currency
 * read prints nothing. The two table readers share qData->vLoadQuery1, so each copies what it
 * needs and closes the query before the next one starts. The layout works from the struct alone.
 */
#include "SysPrtDisb.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysSlipWriter.h"
#include "documents/SysDeb.h"

using namespace qor;

QString sdrfDocNo, sdrfTxTp;

namespace {

// Refund errors are shown under a unit name of their own, which tells the two kinds of slip apart
// on the error screen.
QString unitOf(bool refund) { return refund ? QStringLiteral("SysPrtSlipDebRefund") : QStringLiteral("SysPrtDisb"); }

// The queries use SELECT *, so a column is looked for before it is read; one the table lacks gives
// an empty text.
QString text(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsString() : QString();
}

double amount(const TQuery& q, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return q.FieldExists(n) ? q.FieldByName(n).AsFloat() : 0.0;
}

// Takes the first row found and closes the query on each return. Both failures are shown here, so
// a caller that gets false has nothing more to report.
bool readPayout(TTillPayoutSlip& s)
{
    const QString routine = s.Refund ? QStringLiteral("sdrf_GetData") : QStringLiteral("sdbp_GetData");
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    // The shared query may still carry parameters of its last user; the values here are quoted
    // into the text instead.
    q.Params.clear();
    q.SQL << "SELECT * FROM POSPayouts" << " WHERE CO = " + sql_Quote(xCO) << " AND Branch = " + sql_Quote(xBranch)
          << " AND TxTp = " + sql_Quote(s.TxTp) << " AND DocNo = " + sql_Quote(s.DocNo);
    // A refund document is narrowed to its DEBPAY row; a disbursement or replenishment is found by
    // the document key alone.
    if (s.Refund)
        q.SQL << " AND GLAcNo = " + sql_Quote(QStringLiteral("DEBPAY"));
    try {
        q.Open();
    } catch (const EDatabaseError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("100398"),
                     (s.Refund ? QStringLiteral("SQL Error on Local Table: POSPayouts")
                               : QStringLiteral("SQL Error on Local Table: POSPAYOUTS")) +
                         "\r" + e.Message,
                     unitOf(s.Refund), routine);
        return false;
    }
    if (q.Eof()) {
        q.Close();
        sg_ShowError(QStringLiteral("100397"), "No Disbursement Found for : " + s.DocNo, unitOf(s.Refund), routine);
        return false;
    }
    // Everything is copied before Close, since readCurrencies reloads the same query object.
    s.PayDate = text(q, "PayDate");
    s.PayTime = text(q, "PayTime");
    s.TillNo = text(q, "TillNo");
    s.Amount = amount(q, "Amount");
    s.Payee = text(q, "Payee");
    s.Details = text(q, "Details");
    s.Reference = text(q, "Reference");
    s.SAPGLAcNo = text(q, "SAPGLAcNo");
    q.Close();
    return true;
}

// Fills the six slots in a fixed order, home currency at 0 and the foreign ones at 1 to 5, which
// is also the order they print in.
bool readCurrencies(TTillPayoutSlip& s)
{
    const QString routine =
        s.Refund ? QStringLiteral("sdrf_Read_POSTillCCYTxans") : QStringLiteral("sdbp_Read_POSTillCCYTxans");
    const QString codes[6] = {xCCYCode, xForeignCCY1, xForeignCCY2, xForeignCCY3, xForeignCCY4, xForeignCCY5};
    s.CCYTotal = 0;
    for (int i = 0; i < 6; ++i)
        s.CCY[i] = {codes[i], 0};
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    // A refund's currency rows are looked up under DEBRFN, not under the type that found the
    // payout row. RecID order settles which row of a currency counts as the later one.
    q.SQL << "SELECT * FROM POSTillCCYTxans" << " WHERE CO = " + sql_Quote(xCO)
          << " AND Branch = " + sql_Quote(xBranch)
          << " AND TxTp = " + sql_Quote(s.Refund ? QStringLiteral("DEBRFN") : s.TxTp)
          << " AND DocNo = " + sql_Quote(s.DocNo) << " ORDER BY RecID";
    try {
        q.Open();
    } catch (const EDatabaseError& e) {
        q.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: POSTillCCYTxans\r" + e.Message, unitOf(s.Refund),
                     routine);
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString code = text(q, "CCYCode");
        const double a = amount(q, "CCYAmount");
        // The total takes in every row, even one whose currency fits no slot; the layout only
        // tests whether it is above zero.
        s.CCYTotal += a;
        for (TPayoutCCY& c : s.CCY)
            if (code == c.Code) {
                c.Amount = a;   // a later row of the currency replaces an earlier one
                break;
            }
    }
    q.Close();
    return true;
}

// Writes one copy; copyNo starts at 1 and changes the title of a refund, and both title and
// signature of a POSDBP slip. A replenishment ignores it.
void copy(TSlipWriter& w, const TTillPayoutSlip& s, int copyNo)
{
    QStringList titles;
    QString signature;
    if (s.Refund) {
        titles << QStringLiteral("DEBTOR CASH REFUND");
        if (copyNo == 2)
            titles << QStringLiteral("INTERNAL COPY");
        signature = QStringLiteral("Receipient Signature:_________________");
    } else if (s.TxTp == QLatin1String("POSDBP")) {
        titles << QStringLiteral("DISBURSEMENT")
               << (copyNo == 1 ? QStringLiteral("CASHIERS COPY") : QStringLiteral("RECEIPIENT COPY"));
        signature = copyNo == 1 ? QStringLiteral("Recipient Signature:_________________")
                                : QStringLiteral("Supervisor Signature:_________________");
    } else {
        titles << QStringLiteral("TILL REPLENISHMENT");
        signature = QStringLiteral("Recipient Signature:_________________");
    }
    w.Blank();
    w.Ctl(QByteArray("\x1B\x40", 2)).Ctl(QByteArray("\x1B\x21\x31", 3)).Ctl(QByteArray("\x1D\x42\x01", 3));
    for (const QString& t : titles)
        w.Centre(t, 28);
    // Reverse printing ends after the titles, but the large print mode holds for the branch name
    // until the reset two steps on.
    w.Ctl(QByteArray("\x1D\x42\x00", 3));
    w.Line(TSlipWriter::Cut(s.BRName, 30));
    w.Ctl(QByteArray("\x1B\x40", 2));
    w.Rule('=');
    w.Line("Date  : " + s.PayDate + "  " + s.PayTime);
    w.Line("Till  : " + s.TillNo + "/" + s.CashierName);
    w.Rule('=');
    w.Line("Doc.No.: " + s.DocNo);
    if (!s.Refund)
        w.Line("Payee  : " + s.Payee.trimmed());
    w.Line("Ref No.: " + s.Reference.trimmed());
    w.Line("Details: " + s.Details.trimmed());
    if (s.Refund) {
        w.Line("Account: " + s.SAPGLAcNo.trimmed());
        w.Line(TSlipWriter::Cut(s.DebtorName, 40));
    }
    w.Rule('=');
    w.Ctl(QByteArray("\x1B\x21\x31", 3));
    w.Line(s.Refund ? QStringLiteral("REFUND AMOUNT") : QStringLiteral("PAYOUT AMOUNT"));
    w.Line(s.HomeCCYCode + " " + sg_FormatNumber(QStringLiteral("%-10.2f"), s.Amount));
    w.Ctl(QByteArray("\x1B\x40", 2));
    w.Rule('-');
    // With the parameter off or no money in the split, the heading and closing rule are left out
    // too.
    if (s.CCYBlock && s.CCYTotal > 0) {
        w.Line(s.Refund ? QStringLiteral("REFUNDED VALUES :") : QStringLiteral("PAYOUT VALUES :"));
        for (const TPayoutCCY& c : s.CCY)
            if (c.Amount > 0)
                w.Line(c.Code + sg_FormatNumber(QStringLiteral("%12.2f"), c.Amount));
        w.Rule('-');
    }
    w.Blank(2);
    w.Line(signature);
    w.Blank(6);
    w.Ctl(QByteArray("\x1B\x50\x01", 3)).Ctl(QByteArray("\x1B\x6D", 2));
}

// A false from spo_Read was already shown, so it returns quietly; only a thrown look-up error is
// reported here, under the public routine's name.
void printPayout(bool refund, const QString& docNo, const QString& txTp, const char* routine)
{
    TTillPayoutSlip s;
    try {
        if (!spo_Read(refund, docNo, txTp, s))
            return;
    } catch (const EQorError& e) {   // a look-up that failed: nothing prints
        sg_ShowError(QStringLiteral("999999"), e.Message, unitOf(refund), QString::fromLatin1(routine));
        return;
    }
    QString reason;
    if (!sw_SendSlip(spo_Layout(s), xDefaultPrinter, QStringLiteral("RawPrint"), &reason))
        sg_ShowError(QStringLiteral("999999"), sw_FailureText(xDefaultPrinter, reason), unitOf(refund),
                     QString::fromLatin1(routine));
}

} // namespace

bool spo_Read(bool refund, const QString& docNo, const QString& txTp, TTillPayoutSlip& s)
{
    // Clears whatever an earlier read left in the slip. For that reason docNo and txTp must not
    // refer to fields of this same slip, which would be emptied before they are copied.
    s = TTillPayoutSlip();
    s.Refund = refund;
    s.DocNo = docNo;
    s.TxTp = txTp;
    if (!readPayout(s))
        return false;
    s.CCYBlock = xCOParm30.trimmed() == QLatin1String("Y");
    if (s.CCYBlock && !readCurrencies(s))
        return false;
    // The names come after the payout row because its till number, pay date and account are the
    // look-up keys.
    sld_GetCashierName(xBranch, s.TillNo, s.PayDate, s.CashierName);
    while (s.CashierName.endsWith(QLatin1Char(' ')))
        s.CashierName.chop(1);
    if (refund)
        deb_GetDebtorName(s.SAPGLAcNo.trimmed(), s.DebtorName);
    s.BRName = xBRName;
    s.HomeCCYCode = xCCYCode;
    return true;
}

QByteArray spo_Layout(const TTillPayoutSlip& s)
{
    TSlipWriter w(39);
    // Example: a refund or POSDBP gives two copies, POSDSR one; the copies are joined in one byte
    // string and so go out as one job.
    const int copies = (s.Refund || s.TxTp == QLatin1String("POSDBP")) ? 2 : 1;
    for (int c = 1; c <= copies; ++c)
        copy(w, s, c);
    return w.Bytes();
}

void sdbp_PrintDisbursement(const QString& docNo, const QString& txTp)
{
    printPayout(false, docNo, txTp, "sdbp_PrintDisbursement");
}

void sdrf_PrintRefund() { printPayout(true, sdrfDocNo, sdrfTxTp, "sdrf_PrintRefund"); }
