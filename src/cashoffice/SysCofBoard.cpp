/*
 * Builds the cash office's board of tills: one row per till of the branch with its takings,
 * pickups, what is left in it and a colour. Two reads feed it, the tills and the pickups summed
 * per till and cash-up number, and they are joined in memory. The cash limit is parsed beforehand
 * from a parameter and passed in, since it decides the strongest colour. The remaining functions
 * work on a finished row or a till number: whether a pickup is refused, which screen takes it, and
 * how a cashier is called.
 */
#include "SysCofBoard.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysTillCodes.h"

#include <QHash>
#include <QPair>

#include <cmath>

using namespace qor;

namespace {

// The nine tender columns and the wallets, as the till and pickup rows name them.
const char* const kTenders[] = {"Cash",          "Cheques",       "CreditCards",   "Vouchers",      "Transfers",
                                "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4", "Wallets"};

// The alias is put in front of each name exactly as given, so it must bring its own dot; an empty
// one gives "Cash + Cheques + ..." for a query on a single table.
QString tenderSum(const QString& alias)
{
    QStringList parts;
    for (const char* t : kTenders)
        parts << alias + QString::fromLatin1(t);
    return parts.join(" + ");
}

} // namespace

const QList<TBoardLegend>& cofb_Legend()
{
    // Built on the first call and then shared. Counting and Locked have the same colour value, so
    // a colour cannot be traced back to one status.
    static const QList<TBoardLegend> legend = {
        {TBoardColour::Counting, qRgb(0xFF, 0xFF, 0xDE), QStringLiteral("Counting Float")},
        {TBoardColour::Locked, qRgb(0xFF, 0xFF, 0xDE), QStringLiteral("Till Locked")},
        {TBoardColour::Balanced, qRgb(0xD5, 0xFF, 0xD5), QStringLiteral("Till Balanced")},
        {TBoardColour::Closed, qRgb(0xE6, 0xE6, 0xE6), QStringLiteral("Till Closed")},
        {TBoardColour::Called, qRgb(0xFF, 0xFF, 0x80), QStringLiteral("Cashier CALLED - Waiting")},
        {TBoardColour::CashLimit, qRgb(0xFF, 0xDD, 0xBB), QStringLiteral("Call Cashier (Cash Limit)")},
    };
    return legend;
}

QRgb cofb_Rgb(TBoardColour colour)
{
    for (const TBoardLegend& l : cofb_Legend())
        if (l.colour == colour)
            return l.rgb;
    // Reached for None, which has no legend entry: the row stays white.
    return qRgb(0xFF, 0xFF, 0xFF);
}

// There are three outcomes. Blank leaves both flags false, meaning no limit; "1500.00" sets the
// limit to 1500; "abc" marks it invalid, and no limit is applied. The raw text is kept for the
// message.
TCashLimit cofb_CashLimit(const QString& parameter)
{
    TCashLimit limit;
    limit.text = parameter;
    const QString t = parameter.trimmed();
    if (t.isEmpty())
        return limit;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !sg_IsAmount(value)) {
        limit.invalid = true;
        return limit;
    }
    limit.set = true;
    limit.amount = value;
    return limit;
}

TCashLimit cofb_SessionCashLimit() { return cofb_CashLimit(sfqor_GetParamValue(QStringLiteral("POS"), 14)); }

QString cofb_InvalidLimitText(const TCashLimit& limit)
{
    return QStringLiteral("POS Parameter 14 (Cash Limit) is not an amount: \"%1\" - no cash limit applied")
        .arg(limit.text.trimmed());
}

TBoardColour cofb_RowColour(const TBoardRow& row, const TCashLimit& limit)
{
    // Later tests overwrite earlier ones, so the order is the priority: status first, then a
    // waiting message, then the cash limit. A closed till with a message shows as called.
    TBoardColour c = TBoardColour::None;
    const QString s = row.status.trimmed();
    if (s == QLatin1String("W"))
        c = TBoardColour::Counting;
    if (s == QLatin1String("X"))
        c = TBoardColour::Locked;
    if (s == QLatin1String("B"))
        c = TBoardColour::Balanced;
    if (s == QLatin1String("C"))
        c = TBoardColour::Closed;
    if (!row.tillMessage.trimmed().isEmpty())
        c = TBoardColour::Called;
    // Cash must be truly above the limit: at a limit of 5000, cash of 5000 is not coloured and
    // 5200 is. sg_SameAmount keeps a tiny floating-point excess from counting. A limit of 0 is
    // still a limit, so any real cash exceeds it.
    if (limit.set && limit.amount < row.cashInTill && !sg_SameAmount(limit.amount, row.cashInTill))
        c = TBoardColour::CashLimit;
    return c;
}

TBoardRead cofb_ReadTills(const TCashLimit& limit)
{
    TBoardRead out;
    TQuery tills(QStringLiteral("qryTills"), &qData->Corvane);
    // Takings include the opening float, whereas the Cash column is read without it. The two
    // figures derived from them below differ in the same way.
    tills.SQL << "SELECT RecID, TillNo, Name, Status, OpenFloat, CashupNo, ReturnTill, TillMessage, Cash, "
                     + tenderSum(QString()) + " + OpenFloat AS Takings"
              << "  FROM POSTillMaster"
              << " WHERE CO = $1 AND Branch = $2"
              << " ORDER BY TillNo ";
    tills.Params << xCO << xBranch;
    try {
        tills.Open();
    } catch (const EQorError& e) {
        out.errorNo = QStringLiteral("010002");
        out.error = "SQL Error on Table: POSTILLMASTER\r" + e.Message;
        return out;
    }
    // A branch without tills is reported as an error, so the caller never gets an empty board
    // without a reason.
    if (tills.IsEmpty()) {
        out.errorNo = QStringLiteral("010001");
        out.error = QStringLiteral("There are no TILL listed for this branch");
        return out;
    }

    // The pickups of the branch per till and cash-up, in one read; a till
    // counts those of its current cash-up number.
    QHash<QPair<QString, int>, QPair<double, double>> pickups;
    TQuery p(QStringLiteral("qryPickups"), &qData->Corvane);
    p.SQL << "SELECT TillNo, CashupNo, SUM(" + tenderSum(QString()) + ") AS Pickups, SUM(Cash) AS CashPickups"
          << "  FROM POSTillPickUps"
          << " WHERE CO = $1 AND Branch = $2"
          << " GROUP BY TillNo, CashupNo";
    p.Params << xCO << xBranch;
    try {
        p.Open();
        for (; !p.Eof(); p.Next())
            pickups.insert({p.FieldByName("TillNo").AsString(), p.FieldByName("CashupNo").AsInteger()},
                           {p.FieldByName("Pickups").AsFloat(), p.FieldByName("CashPickups").AsFloat()});
    } catch (const EQorError& e) {
        // Unlike a failed till read, this does not end the function. Partial sums are dropped and
        // the board is still built, with every pickup at 0 and the reason in pickupError, so the
        // values in the tills then appear before pickups.
        out.pickupError = "SQL Error on Table: POSTillPickUps\r" + e.Message;
        pickups.clear();
    }

    for (; !tills.Eof(); tills.Next()) {
        TBoardRow r;
        r.recID = tills.FieldByName("RecID").AsInteger();
        r.tillNo = tills.FieldByName("TillNo").AsString();
        r.name = tills.FieldByName("Name").AsString();
        r.status = tills.FieldByName("Status").AsString();
        r.statusText = tcd_StatusLabel(r.status.trimmed(), TStatusWording::OpenTill);
        r.openFloat = tills.FieldByName("OpenFloat").AsFloat();
        r.cash = tills.FieldByName("Cash").AsFloat();
        r.takings = tills.FieldByName("Takings").AsFloat();
        r.cashupNo = tills.FieldByName("CashupNo").AsInteger();
        r.returnsTill = tills.FieldByName("ReturnTill").AsString();
        r.tillMessage = tills.FieldByName("TillMessage").AsString();
        // The key needs the same till number text and the till's current cash-up number. Pickups
        // of earlier cash-ups therefore stay out, and a till without a match gets zeros.
        const QPair<double, double> picked = pickups.value({r.tillNo, r.cashupNo}, {0.0, 0.0});
        r.pickups = picked.first;
        r.cashPickups = picked.second;
        // With cash 1200, cards 800 and a float of 500, takings are 2500. Pickups of 1000, of
        // which 700 in cash, leave a value of 1500 and cash of 500.
        r.valueInTill = sg_RoundTo(2, r.takings - r.pickups);
        r.cashInTill = r.cash - r.cashPickups;
        // The colour must come last, as it reads the status, message and cash figure filled in
        // above.
        r.colour = cofb_RowColour(r, limit);
        out.rows << r;
    }
    return out;
}

QString cofb_PickupRefusal(const TBoardRow& row, const QString& cofTillNo)
{
    if (cofTillNo.trimmed().isEmpty())
        return QString::fromLatin1(kNoCofTillRefusal);
    // The tests compare the label from tcd_StatusLabel and not the status code, so rewording those
    // labels would silently let pickups through.
    if (row.statusText == QLatin1String("Balanced"))
        return QStringLiteral("Cannot Pickup - Till Already Balanced");
    if (row.statusText == QLatin1String("Closed"))
        return QStringLiteral("Cannot Pickup - Till is CLOSED");
    return {};
}

QString cofb_PickupScreen(const TBoardRow& row)
{
    // Only "Y" selects COF016; a blank or any other value goes to COF014.
    return row.returnsTill.trimmed() == QLatin1String("Y") ? QStringLiteral("COF016") : QStringLiteral("COF014");
}

QString cofb_CallQuestion(const QString& tillNo)
{
    return QStringLiteral("Send Pickup Request to....\r\r Till : ") + tillNo + QStringLiteral(" ?");
}

QString cofb_CallStatement(const QString& tillNo)
{
    // Only builds the text and runs nothing. Once the message is stored, cofb_RowColour shows the
    // till as called, unless the cash limit outranks it.
    TUpdateSQL u(QStringLiteral("POSTillMaster"));
    u.Set("TillMessage", vt_Text(QStringLiteral("CASH-OFFICE PICKUP REQUEST")));
    u.Where("CO", vt_Text(xCO));
    u.Where("Branch", vt_Text(xBranch));
    u.Where("TillNo", vt_Text(tillNo));
    return u.Text();
}
