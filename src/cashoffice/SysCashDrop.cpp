#include "SysCashDrop.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"
#include "SysSession.h"

#include <pqxx/pqxx>

using namespace qor;

namespace {

std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }
QString text(const pqxx::field& f) { return f.is_null() ? QString() : QString::fromUtf8(f.c_str()); }

struct TRefusal {
    QString text;
};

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
    if (!cofTillNo.trimmed().isEmpty() && cofTillNo.trimmed() == cashDropTill.trimmed())
        return QStringLiteral("The Cash Drop TILL Number \rCANNOT BE THE SAME AS \rthe Cash Office Till Number");
    return QString();
}

TCashDropList cdv_ReadList(const QString& cashDropTill)
{
    TCashDropList out;
    try {
        const pqxx::result r = qData->Corvane.Read(
            QStringLiteral("SELECT RecID, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, Cheques, CreditCards, "
                           "Vouchers, Transfers, Wallets FROM POSTillPickUps WHERE CO = $1 AND Branch = $2 AND "
                           "COFTillNo = $3 ORDER BY PickUpDate DESC, TillNo, PickUpTime"),
            {xCO, xBranch, cashDropTill});
        for (const auto& p : r) {
            TPickupRow row;
            row.recID = p["RecID"].as<int>();
            row.tillNo = text(p["TillNo"]);
            row.cashupNo = p["CashupNo"].is_null() ? 0 : p["CashupNo"].as<int>();
            row.pickupDate = text(p["PickUpDate"]);
            row.pickupTime = text(p["PickUpTime"]);
            row.draw.cash = p["Cash"].as<double>();
            row.draw.cheques = p["Cheques"].as<double>();
            row.draw.creditCards = p["CreditCards"].as<double>();
            row.draw.vouchers = p["Vouchers"].as<double>();
            row.draw.transfers = p["Transfers"].as<double>();
            row.draw.wallets = p["Wallets"].as<double>();
            out.rows << row;
        }
    } catch (const std::exception& e) {
        out.rows.clear();
        out.error = QStringLiteral("SQL Error on Table: POSTillPickups :-\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}

TCashDropResult cdv_Verify(int recID, const QString& cashDropTill, const QString& cofTillNo)
{
    TCashDropResult out;
    const QString drop = cashDropTill.trimmed(), own = cofTillNo.trimmed();
    if (own.isEmpty() || drop.isEmpty()) {
        out.error = QStringLiteral("Cannot Verify - No Cash Office Till for this User");
        return out;
    }
    if (!cdv_OpenRefusal(own, drop).isEmpty()) {
        out.error = cdv_OpenRefusal(own, drop);
        return out;
    }
    try {
        pqxx::work tx(qData->Corvane.Raw());
        // The pickup changes hands only while it is still the cash-drop
        // till's: of two users verifying it at once, the second finds it gone.
        TUpdateSQL pickup(QStringLiteral("POSTillPickUps"));
        pickup.Set("COFTillNo", vt_Text(own));
        setAudit(pickup);
        pickup.Where("RecID", vt_Integer(recID));
        pickup.Where("CO", vt_Text(xCO));
        pickup.Where("Branch", vt_Text(xBranch));
        pickup.Where("COFTillNo", vt_Text(drop));
        const pqxx::result moved = tx.exec(utf8(pickup.Text() + QStringLiteral(" RETURNING *")));
        if (moved.size() != 1)
            throw TRefusal{QString::fromLatin1(kCashDropAlreadyVerified)};
        const pqxx::row p = moved[0];
        for (const auto& [till, sign] : {std::pair{drop, "-"}, std::pair{own, "+"}}) {
            TUpdateSQL u(QStringLiteral("POSCOFTillMst"));
            for (const char* c : kTenderColumns)
                u.Set(c, QString::fromLatin1(c) + " " + sign + " " + vt_Amount(p[c].as<double>()));
            setAudit(u);
            u.Where("CO", vt_Text(xCO));
            u.Where("Branch", vt_Text(xBranch));
            u.Where("COFTillNo", vt_Text(till));
            if (tx.exec(utf8(u.Text())).affected_rows() != 1)
                throw TRefusal{"Cash Office Till : " + till + " NOT FOUND"};
        }
        tx.commit();
        out.verified = true;
    } catch (const TRefusal& r) {
        out.error = r.text;
    } catch (const std::exception& e) {
        out.error = QStringLiteral("SQL Error\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}
