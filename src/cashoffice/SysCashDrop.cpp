/*
 * Lists the pickups booked to the cash-drop till and moves one of them to a user's own cash-office
 * till. The verification first claims the pickup row with a conditional update, then uses the
 * amounts that update returns to lower one till's totals and raise the other's. All three updates
 * share one unit of work, and every failure comes back as text in the result instead of as an
 * exception.
 */
#include "SysCashDrop.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"


using namespace qor;

namespace {


// These names are read from the pickup row and also written to the cash-office till row, so a
// tender added here must exist as a column in both tables.
const char* const kTenderColumns[] = {"Cash",          "Cheques",       "CreditCards",   "Vouchers",
                                      "Transfers",     "TenderAmount1", "TenderAmount2", "TenderAmount3",
                                      "TenderAmount4", "Wallets"};

void setAudit(TUpdateSQL& u)
{
    u.Set("DTODate", vt_Text(sg_GetDate(0)));
    u.Set("DTOTime", vt_Text(sg_GetTime()));
    u.Set("DTOUser", vt_Text(xUserCode));
    u.Set("DTOMacID", vt_Text(xComputerName, 20));
}

} // namespace

QString cdv_CashDropTill() { return sfqor_GetParamValue(QStringLiteral("BRANCH"), 17).trimmed(); }

QString cdv_OpenRefusal(const QString& cofTillNo, const QString& cashDropTill)
{
    // A blank own till is not refused here, even when the cash-drop till is blank too; cdv_Verify
    // tests for blanks itself before it asks this function.
    if (!cofTillNo.trimmed().isEmpty() && cofTillNo.trimmed() == cashDropTill.trimmed())
        return QStringLiteral("The Cash Drop TILL Number \rCANNOT BE THE SAME AS \rthe Cash Office Till Number");
    return QString();
}

TCashDropList cdv_ReadList(const QString& cashDropTill)
{
    TCashDropList out;
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT RecID, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, Cheques, CreditCards, "
                           "Vouchers, Transfers, Wallets FROM POSTillPickUps WHERE CO = $1 AND Branch = $2 AND "
                           "COFTillNo = $3 ORDER BY PickUpDate DESC, TillNo, PickUpTime"),
            {xCO, xBranch, cashDropTill});
        for (const auto& p : r) {
            TPickupRow row;
            row.recID = p.Integer("RecID");
            row.tillNo = p.Text("TillNo");
            // A pickup without a cash-up number is listed with 0.
            row.cashupNo = p.IsNull("CashupNo") ? 0 : p.Integer("CashupNo");
            row.pickupDate = p.Text("PickUpDate");
            row.pickupTime = p.Text("PickUpTime");
            row.draw.cash = p.Amount("Cash");
            row.draw.cheques = p.Amount("Cheques");
            row.draw.creditCards = p.Amount("CreditCards");
            row.draw.vouchers = p.Amount("Vouchers");
            row.draw.transfers = p.Amount("Transfers");
            row.draw.wallets = p.Amount("Wallets");
            out.rows << row;
        }
    } catch (const std::exception& e) {
        // Rows read before the failure are dropped, so a result with an error never carries half a
        // list.
        out.rows.clear();
        out.error = QStringLiteral("SQL Error on Table: POSTillPickups :-\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}

TCashDropResult cdv_Verify(int recID, const QString& cashDropTill, const QString& cofTillNo)
{
    TCashDropResult out;
    const QString drop = cashDropTill.trimmed(), own = cofTillNo.trimmed();
    // With a blank till on either side there is no row to move the amounts from or to, so nothing
    // is sent to the database.
    if (own.isEmpty() || drop.isEmpty()) {
        out.error = QStringLiteral("Cannot Verify - No Cash Office Till for this User");
        return out;
    }
    if (!cdv_OpenRefusal(own, drop).isEmpty()) {
        out.error = cdv_OpenRefusal(own, drop);
        return out;
    }
    try {
        TUnitOfWork tx(qData->Corvane);
        // The pickup changes hands only while it is still the cash-drop
        // till's: of two users verifying it at once, the second finds it gone.
        TUpdateSQL pickup(QStringLiteral("POSTillPickUps"));
        pickup.Set("COFTillNo", vt_Text(own));
        setAudit(pickup);
        pickup.Where("RecID", vt_Integer(recID));
        pickup.Where("CO", vt_Text(xCO));
        pickup.Where("Branch", vt_Text(xBranch));
        pickup.Where("COFTillNo", vt_Text(drop));
        // RETURNING hands back the row as it is stored at the moment of the claim, so the amounts
        // moved below do not depend on what the user's list showed when it was read.
        const TRows moved = tx.Exec(pickup.Text() + QStringLiteral(" RETURNING *"));
        // No row back means that the pickup no longer names the cash-drop till, or that no such
        // pickup exists for this company and branch; both get the same message.
        if (moved.Size() != 1)
            throw TRefusal{QString(), QString::fromLatin1(kCashDropAlreadyVerified)};
        const TRow p = moved[0];
        // A pickup with 150.00 in cash sets Cash to "Cash - 150.00" on the cash-drop till and to
        // "Cash + 150.00" on the user's. The database does the sum on its current value, so a
        // total changed by someone else in the meantime is not overwritten.
        for (const auto& [till, sign] : {std::pair{drop, "-"}, std::pair{own, "+"}}) {
            TUpdateSQL u(QStringLiteral("POSCOFTillMst"));
            for (const char* c : kTenderColumns)
                u.Set(c, QString::fromLatin1(c) + " " + sign + " " + vt_Amount(p.Amount(c)));
            setAudit(u);
            u.Where("CO", vt_Text(xCO));
            u.Where("Branch", vt_Text(xBranch));
            u.Where("COFTillNo", vt_Text(till));
            // Each till must match exactly one row. Otherwise the refusal skips the commit, so
            // that a pickup is not moved with only one side of the totals adjusted.
            if (tx.Exec(u.Text()).Affected() != 1)
                throw TRefusal{QString(), "Cash Office Till : " + till + " NOT FOUND"};
        }
        tx.Commit();
        // Set only after the commit has returned; a commit that throws leaves it false and fills
        // the error.
        out.verified = true;
    } catch (const TRefusal& r) {
        // A refusal is shown in its own words, while other errors get the SQL heading.
        out.error = r.text;
    } catch (const std::exception& e) {
        out.error = QStringLiteral("SQL Error\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}
