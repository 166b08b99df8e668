/*
 * Reads a till for a pickup, checks vouchers, and saves, reverses and lists pickups. tpu_ReadTill
 * supplies the tender rows, tpu_DrawOf turns the keyed rows into a TPickupDraw, and tpu_SavePickup
 * spreads that draw over the pickup row, the till, the cash-office till, the vouchers and the
 * currency lines. tpu_ReversePickup undoes the same set from the stored row. Till, cash-up, date
 * and time together tie these records to one another, so save and reversal must agree on them.
 * Both lock the till row before changing anything.
 */
#include "SysTillPickup.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysAudit.h"
#include "SysCofBoard.h"
#include "SysCurrencySplit.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"
#include "SysLoadData.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"
#include "SysVoucherList.h"

#include <QHash>
#include <QSet>
#include <QTime>

using namespace qor;

namespace {


// The tender columns of a pickup and of a cash-office till, with the drawn
// amount of each.
struct TTenderColumn {
    // The name is also pasted into SQL expressions such as "Cash + 10", so it must be a plain
    // column name and not user input.
    const char* column;
    double amount;
};
// The one pairing of columns and amounts, used for the pickup insert and for raising and lowering
// the cash-office till. A new tender must also be added to TPickupDraw::total, tpu_DrawOf,
// tpu_PickupRow, the reversal's read and the SQL sums, or the totals stop agreeing. Notes and
// coins are left out because they are only a split of the cash.
QList<TTenderColumn> tenderColumns(const TPickupDraw& d)
{
    return {{"Cash", d.cash},
            {"Cheques", d.cheques},
            {"CreditCards", d.creditCards},
            {"Vouchers", d.vouchers},
            {"Transfers", d.transfers},
            {"TenderAmount1", d.tender[0]},
            {"TenderAmount2", d.tender[1]},
            {"TenderAmount3", d.tender[2]},
            {"TenderAmount4", d.tender[3]},
            {"Wallets", d.wallets}};
}

// Stamps the cash-office till with the user, machine and time of its last change; save and
// reversal both call it.
void setAudit(TUpdateSQL& u)
{
    u.Set("DTODate", vt_Text(sg_GetDate(0)));
    u.Set("DTOTime", vt_Text(sg_GetTime()));
    u.Set("DTOUser", vt_Text(xUserCode));
    u.Set("DTOMacID", vt_Text(xComputerName, 20));
}

} // namespace

// Notes and coins are not added, since cash already holds them: cash 500 (notes 450, coins 50)
// with cheques 100 gives 600, not 1100.
double TPickupDraw::total() const
{
    return cash + cheques + creditCards + vouchers + transfers + wallets + tender[0] + tender[1] + tender[2] +
           tender[3];
}

TPickupTill tpu_ReadTill(const QString& tillNo)
{
    TPickupTill out;
    out.tillNo = tillNo;
    TRows till;
    try {
        till = uow_Read(qData->Corvane, QStringLiteral("SELECT * FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND "
                                                  "TillNo = $3"),
                                   {xCO, xBranch, tillNo});
    } catch (const std::exception& e) {
        out.errorNo = QStringLiteral("014-002");
        out.error = QStringLiteral("SQL Error Reading POSTILLMASTER\r") + QString::fromUtf8(e.what()).trimmed();
        return out;
    }
    if (till.Empty()) {
        out.errorNo = QStringLiteral("014-001");
        out.error = "Till : " + tillNo + " NOT FOUND ";
        return out;
    }
    const TRow t = till[0];
    // Set as soon as the till row is read. If the pickups read below fails, found stays true while
    // errorNo is filled, so a caller has to look at both.
    out.found = true;
    out.recID = t.Integer("RecID");
    out.name = t.Text("Name");
    out.status = t.Text("Status").trimmed();
    static const QHash<QString, QString> statusTexts{{"O", "Open"},     {"X", "Locked"},  {"B", "Balanced"},
                                                     {"C", "Closed"},   {"W", "Counting"}};
    // A status outside this table gives an empty text; the raw code stays in out.status.
    out.statusText = statusTexts.value(out.status);
    out.openFloat = t.Amount("OpenFloat");
    out.closeFloat = t.Amount("CloseFloat");
    out.cashupNo = t.Integer("CashupNo");

    QHash<QString, double> picked;
    try {
        // A sum without GROUP BY returns one row even when no pickup matches, and COALESCE turns
        // its nulls into 0, so p[0] exists for a till without pickups. The cash-up number is sent
        // as text, hence the cast.
        const TRows p = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT COALESCE(sum(Cash), 0) AS Cash, COALESCE(sum(Cheques), 0) AS Cheques, "
                           "COALESCE(sum(CreditCards), 0) AS CreditCards, COALESCE(sum(Vouchers), 0) AS Vouchers, "
                           "COALESCE(sum(Transfers), 0) AS Transfers, COALESCE(sum(Wallets), 0) AS Wallets, "
                           "COALESCE(sum(TenderAmount1), 0) AS TenderAmount1, "
                           "COALESCE(sum(TenderAmount2), 0) AS TenderAmount2, "
                           "COALESCE(sum(TenderAmount3), 0) AS TenderAmount3, "
                           "COALESCE(sum(TenderAmount4), 0) AS TenderAmount4 FROM POSTillPickUps "
                           "WHERE CO = $1 AND Branch = $2 AND TillNo = $3 AND CashupNo = $4::integer"),
            {xCO, xBranch, tillNo, QString::number(out.cashupNo)});
        // PostgreSQL folds unquoted aliases to lower case, so CreditCards comes back as
        // "creditcards". Lowering the name here and again at the lookup makes the two match.
        for (int c = 0; c < p[0].Columns(); ++c)
            picked.insert(p[0].Name(c).toLower(), p[0].Amount(c));
    } catch (const std::exception& e) {
        out.errorNo = QStringLiteral("014004");
        out.error = QStringLiteral("SQL Error on Table: POSTillPickups\r") + QString::fromUtf8(e.what()).trimmed();
    }

    struct TRowDef {
        const char* code;
        QString label;
        const char* column;
        bool shown;
    };
    const auto allowed = [](const QString& v) { return v.trimmed() == QLatin1String("Y"); };
    // Called just for tender types the user may draw, so no description is looked up for a row
    // that will not be shown.
    const auto tenderLabel = [](const QString& type) {
        QString desc;
        sld_GetTenderDesc(type, desc);
        return desc;
    };
    // The order here is the order of the rows in the grid. The codes are the ones tpu_DrawOf
    // recognises, and the column names serve both the till's takings and the summed pickups.
    const TRowDef defs[] = {
        {"CA", "Cash", "Cash", allowed(xAllowCash)},
        {"CQ", "Cheques", "Cheques", allowed(xAllowCheques)},
        {"CR", "Credit Cards", "CreditCards", allowed(xAllowCreditCards)},
        {"VC", "Vouchers", "Vouchers", allowed(xAllowVouchers)},
        {"TR", "Transfers", "Transfers", allowed(xAllowTransfers)},
        {"WL", "Wallets", "Wallets", true},
        {"T1", allowed(xAllowTenderType1) ? tenderLabel(xTenderType1) : QString(), "TenderAmount1",
         allowed(xAllowTenderType1)},
        {"T2", allowed(xAllowTenderType2) ? tenderLabel(xTenderType2) : QString(), "TenderAmount2",
         allowed(xAllowTenderType2)},
        {"T3", allowed(xAllowTenderType3) ? tenderLabel(xTenderType3) : QString(), "TenderAmount3",
         allowed(xAllowTenderType3)},
        {"T4", allowed(xAllowTenderType4) ? tenderLabel(xTenderType4) : QString(), "TenderAmount4",
         allowed(xAllowTenderType4)},
    };
    for (const TRowDef& d : defs) {
        // A tender that is not allowed gets no row, so a draw built from these rows leaves its
        // amount at 0.
        if (!d.shown)
            continue;
        TPickupTenderRow r;
        r.code = QString::fromLatin1(d.code);
        r.label = d.label;
        // Takings come from the till row and pickups from the current cash-up's sums. With takings
        // 1200 and pickups 500, balance() gives 700 still in the till.
        r.takings = t.Amount(d.column);
        r.pickups = picked.value(QString::fromLatin1(d.column).toLower());
        out.rows << r;
    }
    return out;
}

// Amounts are assigned, not added: if a code occurs twice the last row counts. A code that is not
// recognised is ignored, and tenders without a row stay 0.
TPickupDraw tpu_DrawOf(const QList<TPickupTenderRow>& rows)
{
    TPickupDraw d;
    // The digit of a "T" code picks the array slot: "T3" goes to tender[2]. Only "T1" to "T4" pass
    // the test, which keeps the index within 0 to 3.
    for (const TPickupTenderRow& r : rows) {
        if (r.code == QLatin1String("CA")) {
            d.cash = r.draw;
            d.notes = r.notes;
            d.coins = r.coins;
        } else if (r.code == QLatin1String("CQ"))
            d.cheques = r.draw;
        else if (r.code == QLatin1String("CR"))
            d.creditCards = r.draw;
        else if (r.code == QLatin1String("VC"))
            d.vouchers = r.draw;
        else if (r.code == QLatin1String("TR"))
            d.transfers = r.draw;
        else if (r.code == QLatin1String("WL"))
            d.wallets = r.draw;
        else if (r.code.size() == 2 && r.code[0] == QLatin1Char('T') && r.code[1] >= QLatin1Char('1') &&
                 r.code[1] <= QLatin1Char('4'))
            d.tender[r.code[1].digitValue() - 1] = r.draw;
    }
    return d;
}

// The tests run from the most specific message to the most general, and the first that fails ends
// the check. This is a read without a lock, so an accepted voucher can still be taken by someone
// else; tpu_SavePickup repeats the conditions when it marks the voucher.
TVoucherCheck tpu_CheckVoucher(const QString& entry, const QList<TPickupVoucher>& list)
{
    TVoucherCheck out;
    const QString key = entry.trimmed();
    // A blank entry is not an error: ok stays false and the error text stays empty, so there is
    // nothing to show.
    if (key.isEmpty())
        return out;
    TRows r;
    try {
        // The entry may be the voucher's number or its key. Should several rows match, the order
        // by RecID makes the first row the same one each time.
        r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT RecID, VoucherNo, Status, Name, Amount, PickUpTill, PickUpDate FROM POSVouchers "
                           "WHERE CO = $1 AND VoucherBranch = $2 AND (VoucherNo = $3 OR VoucherKey = $3) "
                           "ORDER BY RecID"),
            {xCO, xBranch, key});
    } catch (const std::exception& e) {
        out.error = QStringLiteral("SQL Error on Table: POSVouchers :-\r") + QString::fromUtf8(e.what()).trimmed();
        return out;
    }
    if (r.Empty()) {
        out.error = QStringLiteral("Voucher Number Entered is Invalid");
        return out;
    }
    const auto row = r[0];
    const QString status = row.Text("Status").trimmed();
    const QString pickupTill = row.Text("PickUpTill").trimmed();
    if (status == QLatin1String("U")) {
        out.error = QStringLiteral("Voucher NOT USED. CANNOT Pickup Unused Vouchers");
        return out;
    }
    // Tested before the redeemed check so that the user learns where and when the voucher went,
    // although its status is still "P" after a pickup.
    if (!pickupTill.isEmpty()) {
        out.error = QStringLiteral("Voucher Pickup Done\rTill.No : ") + pickupTill + QStringLiteral("\rPickUp Date : ") +
                    row.Text("PickUpDate");
        return out;
    }
    // Only a redeemed voucher holds money that is in the till.
    if (status != QLatin1String("P")) {
        out.error = QStringLiteral("Voucher NOT REDEEMED. CANNOT Pickup");
        return out;
    }
    const QString voucherNo = row.Text("VoucherNo").trimmed();
    // Both the entry and the stored number are passed, because the user may have keyed the
    // voucher's key while the list holds its number.
    if (cof_VoucherListed(list, key, voucherNo)) {
        out.error = QStringLiteral("Voucher Already Selected");
        return out;
    }
    out.ok = true;
    out.voucher.recID = row.Integer("RecID");
    out.voucher.voucherNo = voucherNo;
    out.voucher.status = status;
    out.voucher.name = row.Text("Name");
    out.voucher.amount = row.Amount("Amount");
    return out;
}

// The two checks that need no database come first, so a zero draw or a missing cash-office till
// locks nothing. After that, refusals are thrown as TRefusal, which leaves the block before Commit
// and so stores none of the earlier statements.
TPickupResult tpu_SavePickup(const TPickupRequest& request)
{
    TPickupResult out;
    const TPickupDraw& d = request.draw;
    // Tests the net total, so amounts that cancel out, such as 100 and -100, are refused as well.
    if (d.total() == 0) {
        out.error = QString::fromLatin1(kZeroDrawing);
        return out;
    }
    const QString cofTill = xCOFTillNo.trimmed();
    if (cofTill.isEmpty()) {
        out.error = QString::fromLatin1(kNoCofTillRefusal);
        return out;
    }
    try {
        TUnitOfWork tx(qData->Corvane);
        // The till row first: whoever holds it saves first, the other waits
        // and then reads the till as the first left it.
        const TRows till = tx.Exec(
            "SELECT RecID, Status, CashupNo FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND TillNo = $3 "
            "FOR UPDATE",
            {xCO, xBranch, request.tillNo});
        if (till.Empty())
            throw TRefusal{"014-001", "Till : " + request.tillNo + " NOT FOUND "};
        // Read from the locked row, not from what the screen showed. Statuses other than "B" and
        // "C" pass, so a till that is locked ("X") or being counted ("W") can still be picked up
        // from.
        const QString status = till[0].Text("Status").trimmed();
        if (status == QLatin1String("B"))
            throw TRefusal{"999999", "Cannot Pickup - Till Already Balanced"};
        if (status == QLatin1String("C"))
            throw TRefusal{"999999", "Cannot Pickup - Till is CLOSED"};
        const int tillRecID = till[0].Integer("RecID");
        // Taken under the lock because the till may have moved to another cash-up since the
        // capture was opened.
        out.cashupNo = till[0].Integer("CashupNo");

        // The stamp, after the lock: the next free second of this till's
        // cash-up, so that every pickup keeps a key of its own.
        out.pickupDate = sg_GetDate(0);
        QTime at = QTime::fromString(sg_GetTime(), QStringLiteral("HH:mm:ss"));
        // Reads the times already used by this till in this cash-up on this date. Because the till
        // row is locked, another save from the same till cannot add one between this read and the
        // insert.
        const TRows taken = tx.Exec(
            "SELECT PickUpTime FROM POSTillPickUps WHERE CO = $1 AND Branch = $2 AND TillNo = $3 AND CashupNo = $4 "
            "AND PickUpDate = $5",
            {xCO, xBranch, request.tillNo, QString::number(out.cashupNo), out.pickupDate});
        QSet<QString> used;
        for (const auto& r : taken)
            used.insert(r.Text(0).trimmed());
        // With 10:15:07 and 10:15:08 taken, a pickup at 10:15:07 is stamped 10:15:09. The upper
        // limit is needed because QTime::addSecs wraps at midnight, which would give the pickup a
        // time at the start of the same date.
        while (used.contains(at.toString(QStringLiteral("HH:mm:ss"))) && at < QTime(23, 59, 59))
            at = at.addSecs(1);
        out.pickupTime = at.toString(QStringLiteral("HH:mm:ss"));

        TInsertSQL ins(QStringLiteral("POSTillPickUps"));
        ins.Add("CO", vt_Text(xCO));
        ins.Add("Branch", vt_Text(xBranch));
        ins.Add("TillNo", vt_Text(request.tillNo));
        ins.Add("CashupNo", vt_Integer(out.cashupNo));
        ins.Add("PickUpDate", vt_Text(out.pickupDate));
        ins.Add("PickUpTime", vt_Text(out.pickupTime));
        // All ten columns are written here, zeros included, so the reversal and the SQL sums find
        // a value in each.
        for (const TTenderColumn& t : tenderColumns(d))
            ins.Add(t.column, vt_Amount(t.amount));
        ins.Add("PickupNotes", vt_Amount(d.notes));
        ins.Add("PickupCoins", vt_Amount(d.coins));
        // Both columns receive the same till; the reversal reads COFTillNo to know which
        // cash-office till to lower.
        ins.Add("CashOfficeTill", vt_Text(cofTill));
        ins.Add("COFTillNo", vt_Text(cofTill));
        ins.Add("DTODate", vt_Text(sg_GetDate(0)));
        ins.Add("DTOTime", vt_Text(sg_GetTime()));
        ins.Add("DTOUser", vt_Text(xUserCode));
        ins.Add("DTOMacID", vt_Text(xComputerName, 20));
        // RETURNING hands back the new row's RecID, the value tpu_ReversePickup later takes.
        out.recID = tx.Exec(ins.Text() + QStringLiteral(" RETURNING RecID"))[0].Integer(0);

        TUpdateSQL master(QStringLiteral("POSTillMaster"));
        // The addition is done by the database on the stored value, so no figure read earlier by a
        // screen can overwrite it.
        master.Set("PickUps", "PickUps + " + vt_Amount(d.total()));
        master.Where("RecID", vt_Integer(tillRecID));
        tx.Exec(master.Text());

        TUpdateSQL cof(QStringLiteral("POSCOFTillMst"));
        // Tenders at 0 are left out of the update. A draw of cash 300 and cheques 50 changes just
        // those two columns, besides the audit stamp.
        for (const TTenderColumn& t : tenderColumns(d))
            if (t.amount != 0)
                cof.Set(t.column, QString::fromLatin1(t.column) + " + " + vt_Amount(t.amount));
        setAudit(cof);
        cof.Where("CO", vt_Text(xCO));
        cof.Where("Branch", vt_Text(xBranch));
        cof.Where("COFTillNo", vt_Text(cofTill));
        // An update that matches no row is not an SQL error, so the count has to be tested.
        // Without this the money would leave the till and arrive nowhere.
        if (tx.Exec(cof.Text()).Affected() != 1)
            throw TRefusal{"999999", "Cash Office Till : " + cofTill + " NOT FOUND"};

        for (const TPickupVoucher& v : request.vouchers) {
            // A list line without a voucher number stands for no voucher and is passed over.
            if (v.voucherNo.trimmed().isEmpty())
                continue;
            TUpdateSQL u(QStringLiteral("POSVouchers"));
            u.Set("PickupTill", vt_Text(request.tillNo));
            u.Set("PickUpDate", vt_Text(out.pickupDate));
            u.Set("PickUpTime", vt_Text(out.pickupTime));
            u.Set("CashUpNo", vt_Integer(out.cashupNo));
            // RecID finds the voucher; the conditions after it make the update match only while
            // the voucher is still redeemed and not picked up.
            u.Where("RecID", vt_Integer(v.recID));
            u.Where("CO", vt_Text(xCO));
            u.Where("VoucherBranch", vt_Text(xBranch));
            u.Where("Status", vt_Text("P"));
            // COALESCE makes a null till count as an empty one, so a voucher that was never picked
            // up matches either way.
            u.Where("COALESCE(PickupTill, '')", vt_Text(QString()));
            // No row changed means the voucher was altered after tpu_CheckVoucher accepted it. The
            // whole pickup is refused, because its voucher amount would no longer fit the vouchers
            // marked.
            if (tx.Exec(u.Text()).Affected() != 1)
                throw TRefusal{"999999", "Voucher " + v.voucherNo.trimmed() + " was picked up by another user"};
        }

        if (request.capture) {
            // Carries the pickup's till, cash-up, date and time under the type POSTPU. The
            // reversal deletes the currency lines by these same values, so a change here must be
            // made there too.
            const TSplitTransaction key{request.tillNo, QStringLiteral("POSTPU"), out.cashupNo, QString(),
                                        out.pickupDate, out.pickupTime};
            for (const QString& s : ccy_SaveStatements(*request.capture, key, TSplitSave::NewTransaction))
                tx.Exec(s);
        }
        // The result is marked saved only after Commit returns; a note can accompany a saved
        // pickup, so it is no sign of failure.
        out.note = tx.Commit();
        out.saved = true;
    } catch (const TRefusal& r) {
        // By now the cash-up, stamp and RecID may be filled in. Starting from an empty result
        // keeps the caller from seeing the key of a pickup that was not stored.
        out = TPickupResult{};
        out.errorNo = r.errorNo;
        out.error = r.text;
    } catch (const std::exception& e) {
        out = TPickupResult{};
        out.errorNo = QStringLiteral("999999");
        out.error = QStringLiteral("SQL Error\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}

// Works from the stored row, not from amounts passed in: the pickup is deleted with its values
// returned, and those values are taken off the till and the cash-office till. Every check that
// fails after the delete throws, so the deleted row comes back with the transaction.
TReverseResult tpu_ReversePickup(int recID)
{
    TReverseResult out;
    // Asked before any row is locked: the right may call for a supervisor.
    if (!sfqor_CheckUserAccess(QStringLiteral("COF"), kReverseRight, QStringLiteral("N"))) {
        out.error = QString::fromLatin1(kReverseRightRefusal);
        return out;
    }
    try {
        TUnitOfWork tx(qData->Corvane);
        // The pickup's till first, read without a lock, then locked in the
        // order a save locks: till row, then the pickup.
        const TRows peek = tx.Exec(
            "SELECT TillNo FROM POSTillPickUps WHERE RecID = $1 AND CO = $2 AND Branch = $3",
            {QString::number(recID), xCO, xBranch});
        if (peek.Empty())
            throw TRefusal{"999999", "Pickup already deleted"};
        const QString tillNo = peek[0].Text(0);
        const TRows till = tx.Exec(
            "SELECT RecID, Status, CashupNo FROM POSTillMaster WHERE CO = $1 AND Branch = $2 AND TillNo = $3 "
            "FOR UPDATE",
            {xCO, xBranch, tillNo});
        // Under the till's lock: a till balanced or closed meanwhile keeps
        // the figure that was taken with this pickup in it.
        const QString status = till.Empty() ? QString() : till[0].Text("Status").trimmed();
        if (status == QLatin1String("B"))
            throw TRefusal{"999999", QString::fromLatin1(kReverseBalanced)};
        if (status == QLatin1String("C"))
            throw TRefusal{"999999", QString::fromLatin1(kReverseClosed)};
        // Deleting and reading in one statement means the amounts subtracted are those of the row
        // removed. Company and branch need no repeat here, as the first read already tested them
        // for this RecID.
        const TRows gone = tx.Exec("DELETE FROM POSTillPickUps WHERE RecID = $1 RETURNING *", {QString::number(recID)});
        // Reached when another user reversed the pickup while this one waited for the till's lock.
        if (gone.Size() != 1)
            throw TRefusal{"999999", "Pickup already deleted"};
        const TRow p = gone[0];
        const int cashupNo = p.Integer("CashupNo");
        // PickUps on the till belongs to its current cash-up, so an older pickup must not lower
        // it: a pickup of cash-up 41 is refused once the till is on 42. A till row that no longer
        // exists passes the status tests above with an empty status and is refused here.
        if (till.Empty() || till[0].Integer("CashupNo") != cashupNo)
            throw TRefusal{"999999", "Only a pickup of the till's current cash-up can be reversed"};
        // Notes and coins stay 0 in this draw; neither total() nor tenderColumns uses them.
        TPickupDraw d;
        d.cash = p.Amount("Cash");
        d.cheques = p.Amount("Cheques");
        d.creditCards = p.Amount("CreditCards");
        d.vouchers = p.Amount("Vouchers");
        d.transfers = p.Amount("Transfers");
        d.wallets = p.Amount("Wallets");
        // The columns count from 1 and the array from 0, so tender[0] is read from TenderAmount1.
        for (int n = 0; n < 4; ++n)
            d.tender[n] = p.Amount(("TenderAmount" + std::to_string(n + 1)).c_str());
        const QString date = p.Text("PickUpDate"), time = p.Text("PickUpTime");
        const QString cofTill = p.Text("COFTillNo").trimmed();

        TUpdateSQL master(QStringLiteral("POSTillMaster"));
        // The mirror of the save: the same total() that was added to PickUps is subtracted.
        master.Set("PickUps", "PickUps - " + vt_Amount(d.total()));
        master.Where("RecID", vt_Integer(till[0].Integer("RecID")));
        tx.Exec(master.Text());

        // A pickup stored without a cash-office till has no totals to take back there.
        if (!cofTill.isEmpty()) {
            TUpdateSQL cof(QStringLiteral("POSCOFTillMst"));
            // Lowers the same columns the save raised, through the same list, with the sign turned
            // round.
            for (const TTenderColumn& t : tenderColumns(d))
                if (t.amount != 0)
                    cof.Set(t.column, QString::fromLatin1(t.column) + " - " + vt_Amount(t.amount));
            setAudit(cof);
            cof.Where("CO", vt_Text(xCO));
            cof.Where("Branch", vt_Text(xBranch));
            cof.Where("COFTillNo", vt_Text(cofTill));
            tx.Exec(cof.Text());
        }

        // Clears the four fields the save filled, which lets tpu_CheckVoucher and the save's own
        // condition accept these vouchers again. Status is not touched.
        TUpdateSQL v(QStringLiteral("POSVouchers"));
        v.Set("PickupTill", vt_Text(QString()));
        v.Set("PickUpDate", vt_Text(QString()));
        v.Set("PickUpTime", vt_Text(QString()));
        v.Set("CashUpNo", vt_Integer(0));
        v.Where("CO", vt_Text(xCO));
        v.Where("VoucherBranch", vt_Text(xBranch));
        // The vouchers hold no RecID of their pickup. They are found by till, cash-up, date and
        // time, which is why a pickup needs a stamp not shared with another of the same cash-up.
        v.Where("PickupTill", vt_Text(tillNo));
        v.Where("CashupNo", vt_Integer(cashupNo));
        v.Where("PickUpDate", vt_Text(date));
        v.Where("PickUpTime", vt_Text(time));
        tx.Exec(v.Text());

        // The audit trail keeps who reversed which pickup and what it held.
        sa_InitAudit();
        audBranch = xBranch;
        audModCode = QStringLiteral("COF");
        audFormCode = QStringLiteral("COF012");
        audAccount = tillNo;
        audFieldName = QStringLiteral("PICKUP");
        audFieldDesc = QStringLiteral("Pickup Deleted");
        audDescription1 = "Cashup " + QString::number(cashupNo) + " " + date + " " + time;
        audOldText = cofTill;
        // The old value is the pickup's full total and the new value 0, so a reversed pickup of
        // 350 reads as 350 going to 0.
        audOldValue = d.total();
        audNewValue = 0;
        // Only builds the statement; it is run on this transaction just below, so the audit row
        // and the reversal are stored together or not at all.
        if (!sa_GenerateAuditSQL())
            throw TRefusal{"999999", "Audit : " + audErrorMsg};
        tx.Exec(audReturnSQL);

        // Uses the key the save gave the currency lines. A pickup without such lines simply
        // matches no row, so the count is not tested.
        if (ccy_SplitActive())
            tx.Exec("DELETE FROM POSTillCCYTxans WHERE CO = $1 AND Branch = $2 AND TillNo = $3 AND TxTp = "
                       "'POSTPU' AND TxNo = $4 AND TranDate = $5 AND TranTime = $6",
                    {xCO, xBranch, tillNo, QString::number(cashupNo), date, time});
        out.note = tx.Commit();
        out.reversed = true;
    } catch (const TRefusal& r) {
        // Clears whatever was set before the failure; unlike a save, a reversal passes on the
        // refusal's text without its number.
        out = TReverseResult{};
        out.error = r.text;
    } catch (const std::exception& e) {
        out = TReverseResult{};
        out.error = QStringLiteral("SQL Error\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}

// Reads columns by name, so the row must come from a query that returns the whole table row; the
// order of the columns does not matter.
TPickupRow tpu_PickupRow(const TRow& p)
{
    TPickupRow r;
    r.recID = p.Integer("RecID");
    r.co = p.Text("CO");
    r.branch = p.Text("Branch");
    r.tillNo = p.Text("TillNo");
    r.cashupNo = p.Integer("CashupNo");
    r.pickupDate = p.Text("PickUpDate");
    r.pickupTime = p.Text("PickUpTime");
    r.cashOfficeTill = p.Text("CashOfficeTill");
    r.cofTillNo = p.Text("COFTillNo");
    const auto amount = [&](const char* c) { return p.Amount(c); };
    r.draw.cash = amount("Cash");
    r.draw.cheques = amount("Cheques");
    r.draw.creditCards = amount("CreditCards");
    r.draw.vouchers = amount("Vouchers");
    r.draw.transfers = amount("Transfers");
    r.draw.wallets = amount("Wallets");
    for (int n = 0; n < 4; ++n)
        r.draw.tender[n] = amount(("TenderAmount" + std::to_string(n + 1)).c_str());
    // Read here, unlike in the reversal, because the list shows how the cash was split.
    r.draw.notes = amount("PickupNotes");
    r.draw.coins = amount("PickupCoins");
    r.dtoDate = p.Text("DTODate");
    r.dtoTime = p.Text("DTOTime");
    r.dtoUser = p.Text("DTOUser");
    r.dtoMacID = p.Text("DTOMacID");
    return r;
}


// Selects by date and not by cash-up, so pickups of several cash-ups on one day appear together
// and are summed together. The sum covers the same ten tenders as TPickupDraw::total.
TPickupList tpu_ListPickups(const QString& tillNo, const QString& pickupDate)
{
    TPickupList out;
    // Shared by both queries, which keeps the sum and the list on the same till and day.
    const QStringList keys{xCO, xBranch, tillNo, pickupDate};
    try {
        const TRows t = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT COALESCE(sum(Cash + Cheques + CreditCards + Vouchers + Transfers + TenderAmount1 + "
                           "TenderAmount2 + TenderAmount3 + TenderAmount4 + Wallets), 0) FROM POSTillPickUps "
                           "WHERE CO = $1 AND Branch = $2 AND TillNo = $3 AND PickUpDate = $4"),
            keys);
        // A day without pickups gives a total of 0 and an empty list, with no error.
        out.total = t[0].Amount(0);
    } catch (const std::exception& e) {
        out.errorNo = QStringLiteral("012-001");
        out.error = QStringLiteral("SQL Error on Table: POSTillPickups :-\r") + QString::fromUtf8(e.what()).trimmed();
        return out;
    }
    try {
        // RecID settles the order of pickups that carry the same time.
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT * FROM POSTillPickUps WHERE CO = $1 AND Branch = $2 AND TillNo = $3 AND "
                           "PickUpDate = $4 ORDER BY PickUpTime, RecID"),
            keys);
        for (const auto& row : r)
            out.rows << tpu_PickupRow(row);
    } catch (const std::exception& e) {
        // A failure part of the way through drops the rows read so far, so a short list is not
        // taken for the full day. The total from the first query is kept.
        out.rows.clear();
        out.errorNo = QStringLiteral("012-002");
        out.error = QStringLiteral("SQL Error on Table: POSTillPickups :-\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}
