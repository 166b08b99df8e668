/*
 * Adds and corrects pickup rows for the cash office and moves the stored totals that depend on
 * them, the writes of one save sharing one TUnitOfWork. A save settles what it can before it opens
 * that unit, then locks and writes its rows, runs the currency statements if a capture was given,
 * and commits last. Tenders travel by index 0 to 9 through pcr_Amount, pcr_SetAmount and kColumns,
 * so the order of all three must agree. Refusals raised inside a save are thrown as TRefusal and,
 * like database errors, come back in a fresh TCorrectionResult, so callers read saved and error.
 */
#include "SysPickupCorrections.h"

#include "DataUQOR.h"
#include "SysCurrencySplit.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"

#include <QSet>
#include <QTime>

using namespace qor;

namespace {


// The tender columns in screen order.
const char* const kColumns[10] = {"Cash",          "Cheques",       "CreditCards",   "Vouchers",      "Transfers",
                                  "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4", "Wallets"};

// Reads by column name, so the row may be a stored POSCOFPickUps row or the row of sums built in
// cpk_SumTillPickups, which names its sums after the same ten columns.
TPickupDraw amountsOf(const TRow& r)
{
    TPickupDraw d;
    for (int i = 0; i < 10; ++i)
        pcr_SetAmount(d, i, r.Amount(kColumns[i]));
    return d;
}

QString serverText(const std::exception& e) { return QString::fromUtf8(e.what()).trimmed(); }

// Overwrites the row's stamp, so after a change the row names its last writer and no longer the
// one who added it.
void setAudit(TUpdateSQL& u)
{
    u.Set("DTODate", vt_Text(sg_GetDate(0)));
    u.Set("DTOTime", vt_Text(sg_GetTime()));
    u.Set("DTOUser", vt_Text(xUserCode));
    u.Set("DTOMacID", vt_Text(xComputerName, 20));
}

// The insert side of setAudit. Both must fill the same four columns, or added and changed rows
// would carry different stamps.
void addAudit(TInsertSQL& s)
{
    s.Add("DTODate", vt_Text(sg_GetDate(0)));
    s.Add("DTOTime", vt_Text(sg_GetTime()));
    s.Add("DTOUser", vt_Text(xUserCode));
    s.Add("DTOMacID", vt_Text(xComputerName, 20));
}

// Adds each tender's change to a cash-office till's totals; the till must
// exist when anything changes.
void creditCofTill(TUnitOfWork& tx, const QString& branch, const QString& cofTillNo, const TPickupDraw& change)
{
    TUpdateSQL cof(QStringLiteral("POSCOFTillMst"));
    bool any = false;
    for (int i = 0; i < 10; ++i) {
        const double v = pcr_Amount(change, i);
        // Unchanged tenders stay out of the statement, so a correction of cash alone touches no
        // other tender column.
        if (sg_SameAmount(v, 0))
            continue;
        // The addition is left to the database (Cash = Cash + change) and no total is read here
        // first, so two users crediting the same till at once cannot overwrite each other's
        // amount. A negative change lowers the total.
        cof.Set(kColumns[i], QString::fromLatin1(kColumns[i]) + " + " + vt_Amount(v));
        any = true;
    }
    // Without a changed tender there would be only the stamp to write, so the till row is neither
    // touched nor required to exist.
    if (!any)
        return;
    setAudit(cof);
    cof.Where("CO", vt_Text(xCO));
    cof.Where("Branch", vt_Text(branch));
    cof.Where("COFTillNo", vt_Text(cofTillNo));
    // Exactly one row must take the credit. Throwing here keeps the save from reaching Commit with
    // pickup rows written but no till credited.
    if (tx.Exec(cof.Text()).Affected() != 1)
        throw TRefusal{QString(), "Cash Office Till : " + cofTillNo + " NOT FOUND", QStringLiteral("till")};
}

// Carries a change of a till's pickups to its cash-up: the live till row
// while the cash-up is the till's current one (and the till not closed),
// else the till's history row of that cash-up and date. The till figure
// rises by what was picked up, so a stored figure moves with the pickups:
// the history row's, and the live row's once the till is balanced. The
// row is locked first. Once the cash-office day is closed every till of it
// is closed, so its pickups always reach the history row.
void carryToCashup(TUnitOfWork& tx, const QString& branch, const QString& tillNo, int cashupNo, const QString& date,
                   double change)
{
    // A zero change returns before any lock or lookup, so a correction that only moves money
    // between tenders needs no history row.
    if (sg_SameAmount(change, 0))
        return;
    {
        // The lock holds the till's status and cash-up number still between the test below and the
        // update, so the till cannot be balanced or moved to its next cash-up in between. It is
        // taken even when the change then goes to the history row.
        const TRows till = tx.Exec(
            "SELECT RecID, Status, CashupNo FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND TillNo = $3 "
            "FOR UPDATE",
            {xCO, branch, tillNo});
        const QString status = till.Empty() ? QString() : till[0].Text("Status").trimmed();
        // Example: the live row stands at cash-up 12 and is not closed. A pickup of cash-up 12 is
        // carried here; one of cash-up 11 falls through to the history row, as does any pickup
        // when the live row is missing, has status C or has a null CashupNo.
        if (!till.Empty() && status != QLatin1String("C") && !till[0].IsNull("CashupNo") &&
            till[0].Integer("CashupNo") == cashupNo) {
            TUpdateSQL m(QStringLiteral("POSTillMaster"));
            m.Set("PickUps", "PickUps + " + vt_Amount(change));
            // Only a balanced till has a stored over/short to move. Example: with UnderOver at -50
            // and a change of 50, PickUps rises by 50 and UnderOver becomes 0.
            if (status == QLatin1String("B"))
                m.Set("UnderOver", "UnderOver + " + vt_Amount(change));
            m.Where("RecID", vt_Integer(till[0].Integer("RecID")));
            tx.Exec(m.Text());
            return;
        }
    }
    // If several history rows match, the one with the lowest RecID is locked and changed. The same
    // cash-up number on another date does not match.
    const TRows hist = tx.Exec(
        "SELECT RecID FROM POSTillHistory WHERE CO = $1 AND Branch = $2 AND TillNo = $3 AND CashUpDate = $4 AND "
        "CashUpNo = $5 ORDER BY RecID LIMIT 1 FOR UPDATE",
        {xCO, branch, tillNo, date, QString::number(cashupNo)});
    // With neither a live nor a history row there is nowhere to carry the change, so the whole
    // save is refused instead of leaving the pickup and the cash-up apart.
    if (hist.Empty())
        throw TRefusal{QString(), "Till History Data not found for Till : " + tillNo + " Cashup : " + QString::number(cashupNo),
                       QStringLiteral("cash")};
    TUpdateSQL h(QStringLiteral("POSTillHistory"));
    h.Set("Pickups", "Pickups + " + vt_Amount(change));
    // Unlike the live row, the history row has its over/short moved whatever the till's status,
    // and by the same amount as the pickups.
    h.Set("OverUnder", "OverUnder + " + vt_Amount(change));
    h.Where("RecID", vt_Integer(hist[0].Integer(0)));
    tx.Exec(h.Text());
}

// The next free second from now for a pickup of this till, cash-up and
// date, so that every pickup keeps a key of its own.
QString freeTime(TUnitOfWork& tx, const QString& tillNo, int cashupNo, const QString& date)
{
    // A time text that cannot be parsed falls back to midnight, so the search below still starts
    // from a valid time.
    QTime at = QTime::fromString(sg_GetTime(), QStringLiteral("HH:mm:ss"));
    if (!at.isValid())
        at = QTime(0, 0, 0);
    // Looks only at the session's branch, which is where mpk_Save, its one caller, writes the
    // pickup.
    const TRows taken = tx.Exec(
        "SELECT PickUpTime FROM POSTillPickUps WHERE CO = $1 AND Branch = $2 AND TillNo = $3 AND CashupNo = $4 "
        "AND PickUpDate = $5",
        {xCO, xBranch, tillNo, QString::number(cashupNo), date});
    QSet<QString> used;
    for (const auto& r : taken)
        used.insert(r.Text(0).trimmed());
    // Example: at 10:15:00, with 10:15:00 and 10:15:01 taken, the result is 10:15:02. The second
    // condition ends the search at 23:59:59, because addSecs would wrap to 00:00:00 and the time
    // would no longer follow the pickup's date.
    while (used.contains(at.toString(QStringLiteral("HH:mm:ss"))) && at < QTime(23, 59, 59))
        at = at.addSecs(1);
    return at.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// Indexes 5 to 8 map to tender[0] to tender[3]. Index 9, and any index outside 0 to 9, gives the
// wallets, so callers must keep to the range themselves.
double pcr_Amount(const TPickupDraw& d, int i)
{
    switch (i) {
    case 0: return d.cash;
    case 1: return d.cheques;
    case 2: return d.creditCards;
    case 3: return d.vouchers;
    case 4: return d.transfers;
    case 5:
    case 6:
    case 7:
    case 8: return d.tender[i - 5];
    default: return d.wallets;
    }
}

// Must mirror pcr_Amount case by case. If the two differed, an amount read from one column would
// be written back to another.
void pcr_SetAmount(TPickupDraw& d, int i, double value)
{
    switch (i) {
    case 0: d.cash = value; break;
    case 1: d.cheques = value; break;
    case 2: d.creditCards = value; break;
    case 3: d.vouchers = value; break;
    case 4: d.transfers = value; break;
    case 5:
    case 6:
    case 7:
    case 8: d.tender[i - 5] = value; break;
    default: d.wallets = value; break;
    }
}

// Judges each tender by itself and not the sum: cash 50 with cheques -50 is not all zero, although
// mpk_Check would refuse it for its zero total.
bool pcr_AllZero(const TPickupDraw& d)
{
    for (int i = 0; i < 10; ++i)
        if (!sg_SameAmount(pcr_Amount(d, i), 0))
            return false;
    return true;
}

// ---------------------------------------------------------------- cash-office pickups

TCofPickupRow cpk_Read(const QString& branch, int recID)
{
    TCofPickupRow out;
    try {
        const TRows r = uow_Read(qData->Corvane,
                                 QStringLiteral("SELECT * FROM POSCOFPickUps WHERE RecID = $1 AND CO = $2 AND Branch = $3"),
                                 {QString::number(recID), xCO, branch});
        // A row that is not there leaves both found and error unset, which is how a caller tells
        // it from a failed read.
        if (r.Empty())
            return out;
        const TRow p = r[0];
        out.found = true;
        out.recID = p.Integer("RecID");
        out.cofTillNo = p.Text("COFTillNo");
        out.pickupDate = p.Text("PickUpDate");
        out.pickupTime = p.Text("PickUpTime");
        out.details = p.Text("Details");
        out.cashupNo = p.Integer("CashupNo");
        out.amounts = amountsOf(p);
    } catch (const std::exception& e) {
        // Starts again from an empty row, so an error in the middle of the copying cannot leave
        // found set beside half the fields.
        out = TCofPickupRow{};
        out.error = serverText(e);
    }
    return out;
}

TPickupDraw cpk_SumTillPickups(const QString& branch, const QString& date, QString* error)
{
    TPickupDraw out;
    QString sums;
    // Builds one sum per tender, each under its column's own name so that amountsOf can read it.
    // COALESCE turns the null that SUM gives over no rows into 0.
    for (int i = 0; i < 10; ++i)
        sums += QString(i ? ", " : "") + "COALESCE(SUM(" + kColumns[i] + "), 0) AS " + kColumns[i];
    try {
        const TRows r = uow_Read(qData->Corvane, 
            "SELECT " + sums + " FROM POSTillPickUps WHERE CO = $1 AND Branch = $2 AND PickUpDate = $3",
            {xCO, branch, date});
        // Aggregates without GROUP BY give one row even when no pickup matches, so r[0] exists on
        // an empty day too.
        out = amountsOf(r[0]);
    } catch (const std::exception& e) {
        if (error)
            *error = serverText(e);
        // Zeros are returned on a failed read as well, so only the error text tells it from a day
        // without pickups. A caller that passes no error pointer cannot see the difference.
        return TPickupDraw{};
    }
    return out;
}

QString cpk_CofTillName(const QString& branch, const QString& cofTillNo)
{
    if (cofTillNo.trimmed().isEmpty())
        return QString();
    QString name;
    sld_GetCOFCashierName(branch, cofTillNo.trimmed(), name);
    return name.trimmed();
}

// Function 1 adds a row; any other value takes the change path. Only the change path uses
// edit.recID, and only the add path uses the till, date and time of the edit.
TCorrectionResult cpk_Save(const TCofPickupEdit& edit)
{
    TCorrectionResult out;
    const QString branch = edit.branch.trimmed().isEmpty() ? xBranch : edit.branch.trimmed();
    try {
        if (pcr_AllZero(edit.amounts))
            throw TRefusal{QString(), QString::fromLatin1(kEnterPickupAmount), QStringLiteral("cash")};
        const QString till = edit.cofTillNo.trimmed();
        // Checked only for an added row, since a changed row keeps its stored till. A blank name
        // counts as an unknown till.
        if (edit.function == 1 && cpk_CofTillName(branch, till).isEmpty())
            throw TRefusal{QString(), QStringLiteral("InValid Cash Office Till Entered"), QStringLiteral("till")};
        TUnitOfWork tx(qData->Corvane);
        TSplitTransaction key;
        TSplitSave how = TSplitSave::NewTransaction;
        if (edit.function == 1) {
            TInsertSQL s(QStringLiteral("POSCOFPickUps"));
            s.Add("CO", vt_Text(xCO));
            s.Add("Branch", vt_Text(branch));
            s.Add("COFTillNo", vt_Text(till));
            s.Add("PickUpDate", vt_Text(edit.pickupDate));
            s.Add("PickUpTime", vt_Text(edit.pickupTime));
            for (int i = 0; i < 10; ++i)
                s.Add(kColumns[i], vt_Amount(pcr_Amount(edit.amounts, i)));
            addAudit(s);
            s.Add("Details", vt_Text("Manual PickUps"));
            // Cash-up 0 is stored and also used in the currency key below. A later change builds
            // its key from the stored row and so arrives at the same key.
            s.Add("CashupNo", vt_Integer(0));
            out.recID = tx.Exec(s.Text() + QStringLiteral(" RETURNING RecID"))[0].Integer(0);
            key = TSplitTransaction{till, QStringLiteral("COFTPU"), 0, QString(), edit.pickupDate, edit.pickupTime,
                                    branch};
        } else {
            // Locks the row and reads it in full, because its stored till, cash-up, date and time
            // form the key of its currency lines. CO and Branch in the condition keep a RecID of
            // another branch from being changed.
            const TRows r = tx.Exec(
                "SELECT * FROM POSCOFPickUps WHERE RecID = $1 AND CO = $2 AND Branch = $3 FOR UPDATE",
                {QString::number(edit.recID), xCO, branch});
            if (r.Empty())
                throw TRefusal{QString(), QString::fromLatin1(kPickupNotFound), QString()};
            TUpdateSQL u(QStringLiteral("POSCOFPickUps"));
            for (int i = 0; i < 10; ++i)
                u.Set(kColumns[i], vt_Amount(pcr_Amount(edit.amounts, i)));
            setAudit(u);
            u.Where("RecID", vt_Integer(edit.recID));
            if (tx.Exec(u.Text()).Affected() != 1)
                throw TRefusal{QString(), QString::fromLatin1(kPickupNotFound), QString()};
            out.recID = edit.recID;
            // The key comes from the stored row and not from the edit. A key with another time or
            // till would miss the existing currency lines, and ReplaceExisting would not replace
            // them.
            const TRow p = r[0];
            key = TSplitTransaction{p.Text("COFTillNo"), QStringLiteral("COFTPU"),
                                    p.Integer("CashupNo"), QString(),
                                    p.Text("PickUpDate"), p.Text("PickUpTime"), branch};
            how = TSplitSave::ReplaceExisting;
        }
        // No capture means the stored currency lines stay as they are. The statements run in the
        // same transaction as the row, so both are committed together.
        if (edit.capture)
            for (const QString& s : ccy_SaveStatements(*edit.capture, key, how))
                tx.Exec(s);
        out.note = tx.Commit();
        out.saved = true;
    } catch (const TRefusal& r) {
        // Dropping the earlier result also clears a recID set before the failure, so a failed save
        // never reports a row number.
        out = TCorrectionResult{};
        out.error = r.text;
        out.focus = r.focus;
    } catch (const std::exception& e) {
        out = TCorrectionResult{};
        out.error = "SQL Error\r" + serverText(e);
    }
    return out;
}

// ---------------------------------------------------------------- manual pickup

TManualPickupTill mpk_ReadTill(const QString& tillNo, const QString& date, bool dayOpen)
{
    TManualPickupTill out;
    // Chosen before the read so that a failure can be reported with the table it concerns.
    const QString table = dayOpen ? QStringLiteral("POSTillMaster") : QStringLiteral("POSTillHistory");
    try {
        const TRows r =
            dayOpen ? uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSTillMaster WHERE CO = $1 AND Branch = $2 "
                                                         "AND TillNo = $3 ORDER BY RecID LIMIT 1"),
                                          {xCO, xBranch, tillNo})
                    : uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSTillHistory WHERE CO = $1 AND Branch = $2 "
                                                         "AND TillNo = $3 AND CashUpDate = $4 ORDER BY RecID LIMIT 1"),
                                          {xCO, xBranch, tillNo, date});
        if (r.Empty())
            return out;
        out.found = true;
        out.returnTill = r[0].Text("ReturnTill").trimmed();
        out.cashupNo = r[0].Integer("CashupNo");
    } catch (const std::exception& e) {
        out.errorTable = table;
        out.error = serverText(e);
        return out;
    }
    // Only a returns till needs the document total, so other tills save that query.
    if (out.returnTill != QLatin1String("Y"))
        return out;
    // The documents are looked up under xSHDEB when it is filled, else under the session's branch,
    // while the till row above is read under the session's branch in either case.
    const QString debtorBranch = xSHDEB.trimmed().isEmpty() ? xBranch : xSHDEB.trimmed();
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT COALESCE(SUM(TotalIncl), 0) FROM DOCHeader WHERE CO = $1 AND Branch = $2 AND "
                           "TranDate = $3 AND TxTp = 'POSCSR' AND TillNo = $4"),
            {xCO, debtorBranch, date, tillNo});
        out.returns = r[0].Amount(0);
    } catch (const std::exception& e) {
        // Kept apart from error: the till was found and its cash-up number stays usable even when
        // the returns could not be summed.
        out.returnsError = serverText(e);
    }
    return out;
}

// Reports the first failing check only, in the order amount, cash-up, cash-office till. An empty
// error means the pickup may go on; saved stays false here because nothing is written.
TCorrectionResult mpk_Check(const TManualPickup& p)
{
    TCorrectionResult out;
    // Tests the rounded sum, so cash 50 with cheques -50 is refused: it would change nothing in
    // the till's cash-up.
    if (sg_SameAmount(sg_RoundTo(2, p.amounts.total()), 0)) {
        out.error = QString::fromLatin1(kEnterPickupAmount);
        out.focus = QStringLiteral("cash");
    } else if (p.cashupNo == 0) {
        out.error = QString::fromLatin1(kCashupZero);
        out.focus = QStringLiteral("cash");
    } else if (p.cofTillNo.trimmed().isEmpty()) {
        // Never another user's cash-office till: the money is the user's.
        out.error = QString::fromLatin1(kNoCofTill);
        out.focus = QStringLiteral("cash");
    }
    return out;
}

TCorrectionResult mpk_Save(const TManualPickup& p)
{
    // The checks run again here, so a caller that skipped mpk_Check still cannot save a pickup
    // that fails them.
    TCorrectionResult out = mpk_Check(p);
    if (!out.error.isEmpty())
        return out;
    const double total = sg_RoundTo(2, p.amounts.total());
    // The sign of the total decides: cash -200 with cheques 50 totals -150 and needs the right,
    // while cash 200 with cheques -50 does not. It is asked before the transaction opens, so no
    // row is locked meanwhile.
    if (total < 0 && !sfqor_CheckUserAccess(QStringLiteral("COF"), kReverseRight, QStringLiteral("N"))) {
        out.error = QString::fromLatin1(kReplenishRight);
        out.focus = QStringLiteral("cash");
        return out;
    }
    const QString cofTill = p.cofTillNo.trimmed();
    try {
        TUnitOfWork tx(qData->Corvane);
        // The cash-up first (its row locked), then the rows of the pickup.
        carryToCashup(tx, xBranch, p.tillNo, p.cashupNo, p.pickupDate, total);
        // Chosen once and used for both rows and both currency keys, which ties the two sides of
        // the pickup together. It follows carryToCashup because a second pickup of the same till
        // waits at that row lock before it looks for its own time.
        const QString time = freeTime(tx, p.tillNo, p.cashupNo, p.pickupDate);

        TInsertSQL t(QStringLiteral("POSTillPickUps"));
        t.Add("CO", vt_Text(xCO));
        t.Add("Branch", vt_Text(xBranch));
        t.Add("TillNo", vt_Text(p.tillNo));
        t.Add("CashupNo", vt_Integer(p.cashupNo));
        t.Add("PickUpDate", vt_Text(p.pickupDate));
        t.Add("PickUpTime", vt_Text(time));
        for (int i = 0; i < 10; ++i)
            t.Add(kColumns[i], vt_Amount(pcr_Amount(p.amounts, i)));
        t.Add("CashOfficeTill", vt_Text(cofTill));
        addAudit(t);
        t.Add("COFTillNo", vt_Text(cofTill));
        t.Add("PickupNotes", vt_Amount(0));
        t.Add("PickupCoins", vt_Amount(0));
        out.recID = tx.Exec(t.Text() + QStringLiteral(" RETURNING RecID"))[0].Integer(0);

        TInsertSQL c(QStringLiteral("POSCOFPickUps"));
        c.Add("CO", vt_Text(xCO));
        c.Add("Branch", vt_Text(xBranch));
        c.Add("COFTillNo", vt_Text(cofTill));
        c.Add("PickUpDate", vt_Text(p.pickupDate));
        c.Add("PickUpTime", vt_Text(time));
        for (int i = 0; i < 10; ++i)
            c.Add(kColumns[i], vt_Amount(pcr_Amount(p.amounts, i)));
        addAudit(c);
        c.Add("Details", vt_Text("MANUAL PICKUP"));
        c.Add("CashupNo", vt_Integer(p.cashupNo));
        tx.Exec(c.Text());

        // Credits per tender, where the cash-up above took only the total. An unknown cash-office
        // till is refused here, before Commit.
        creditCofTill(tx, xBranch, cofTill, p.amounts);

        if (p.capture) {
            // The one capture gives the lines of both sides.
            TCurrencyCapture till(TSplitTable::Till);
            // Lines are copied only from an accepted capture; otherwise the new capture stays as
            // it was constructed. Two captures are needed because each is bound to its own split
            // table.
            if (p.capture->Accepted())
                till.Accept(p.capture->Lines(), p.capture->HomeTotal());
            const TSplitTransaction tillKey{p.tillNo, QStringLiteral("POSTPU"), p.cashupNo, QString(), p.pickupDate,
                                            time};
            for (const QString& s : ccy_SaveStatements(till, tillKey, TSplitSave::NewTransaction))
                tx.Exec(s);
            TCurrencyCapture cof(TSplitTable::CashOffice);
            if (p.capture->Accepted())
                cof.Accept(p.capture->Lines(), p.capture->HomeTotal());
            // Differs from the till's key in the till number and the type code. Cash-up, date and
            // time are the same on both sides.
            const TSplitTransaction cofKey{cofTill, QStringLiteral("COFTPU"), p.cashupNo, QString(), p.pickupDate,
                                           time};
            for (const QString& s : ccy_SaveStatements(cof, cofKey, TSplitSave::NewTransaction))
                tx.Exec(s);
        }
        out.note = tx.Commit();
        // Set only after Commit has returned, so an exception anywhere earlier leaves the caller
        // with saved false.
        out.saved = true;
    } catch (const TRefusal& r) {
        out = TCorrectionResult{};
        out.error = r.text;
        out.focus = r.focus;
    } catch (const std::exception& e) {
        out = TCorrectionResult{};
        out.error = "SQL Error\r" + serverText(e);
    }
    return out;
}

// ---------------------------------------------------------------- pickup correction

TTillPickupRead cpc_Read(const QString& branch, int recID)
{
    TTillPickupRead out;
    try {
        const TRows r = uow_Read(qData->Corvane,
                                 QStringLiteral("SELECT * FROM POSTillPickUps WHERE RecID = $1 AND CO = $2 AND Branch = $3"),
                                 {QString::number(recID), xCO, branch});
        if (!r.Empty()) {
            out.found = true;
            out.row = tpu_PickupRow(r[0]);
        }
    } catch (const std::exception& e) {
        out = TTillPickupRead{};
        out.error = serverText(e);
    }
    return out;
}

TCorrectionResult cpc_Save(const QString& branch, int recID, const TPickupDraw& amounts,
                           const TCurrencyCapture* capture)
{
    TCorrectionResult out;
    // Asked before any row is locked: the right may call for a supervisor,
    // and no till waits on that.
    if (!sfqor_CheckUserAccess(QStringLiteral("COF"), kReverseRight, QStringLiteral("N"))) {
        out.error = QString::fromLatin1(kCorrectPickupRight);
        out.focus = QStringLiteral("cash");
        return out;
    }
    try {
        TUnitOfWork tx(qData->Corvane);
        // The pickup's till first, read without a lock, then locked in the
        // order a capture locks: till row, then the pickup.
        const TRows peek = tx.Exec(
            "SELECT TillNo, CashupNo, PickUpDate FROM POSTillPickUps WHERE RecID = $1 AND CO = $2 AND Branch = $3",
            {QString::number(recID), xCO, branch});
        if (peek.Empty())
            throw TRefusal{QString(), QString::fromLatin1(kPickupNotFound), QString()};
        // Only the lock matters, so the result is not used. No match is no error: the till may
        // have just its history row. carryToCashup selects this row again later, which does not
        // block because the same transaction already holds it.
        tx.Exec("SELECT RecID FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND TillNo = $3 FOR UPDATE",
                {xCO, branch, peek[0].Text("TillNo")});
        // Read again under the lock, because another correction may have committed after the first
        // look. The change below must be taken from these amounts, or that other change would be
        // counted twice.
        const TRows r = tx.Exec("SELECT * FROM POSTillPickUps WHERE RecID = $1 FOR UPDATE", {QString::number(recID)});
        if (r.Empty())
            throw TRefusal{QString(), QString::fromLatin1(kPickupNotFound), QString()};
        const TPickupRow stored = tpu_PickupRow(r[0]);

        TPickupDraw change;
        // New minus stored, rounded to the cent so that binary remainders do not count as changes.
        // Example: cash 100 and cheques 0 corrected to 80 and 20 give -20 and +20. The total is 0,
        // so the cash-up stays as it is, but both tender columns of the cash-office till move.
        for (int i = 0; i < 10; ++i)
            pcr_SetAmount(change, i, sg_RoundTo(2, pcr_Amount(amounts, i) - pcr_Amount(stored.draw, i)));

        TUpdateSQL u(QStringLiteral("POSTillPickUps"));
        // The row takes the new amounts outright, while the totals further down take only the
        // difference.
        for (int i = 0; i < 10; ++i)
            u.Set(kColumns[i], vt_Amount(pcr_Amount(amounts, i)));
        setAudit(u);
        u.Where("RecID", vt_Integer(recID));
        if (tx.Exec(u.Text()).Affected() != 1)
            throw TRefusal{QString(), QString::fromLatin1(kPickupNotFound), QString()};

        carryToCashup(tx, branch, stored.tillNo, stored.cashupNo, stored.pickupDate, sg_RoundTo(2, change.total()));
        // A pickup stored without a cash-office till has no tender totals to move, so only its
        // cash-up is corrected.
        if (!stored.cofTillNo.trimmed().isEmpty())
            creditCofTill(tx, branch, stored.cofTillNo.trimmed(), change);

        if (capture) {
            // Built from the stored pickup, whose time and cash-up a correction leaves alone, so
            // the existing currency lines are found under the same key.
            const TSplitTransaction key{stored.tillNo, QStringLiteral("POSTPU"), stored.cashupNo, QString(),
                                        stored.pickupDate, stored.pickupTime, branch};
            for (const QString& s : ccy_SaveStatements(*capture, key, TSplitSave::ReplaceExisting))
                tx.Exec(s);
        }
        out.note = tx.Commit();
        out.saved = true;
        out.recID = recID;
    } catch (const TRefusal& r) {
        out = TCorrectionResult{};
        out.error = r.text;
        out.focus = r.focus;
    } catch (const std::exception& e) {
        out = TCorrectionResult{};
        out.error = "SQL Error\r" + serverText(e);
    }
    return out;
}
