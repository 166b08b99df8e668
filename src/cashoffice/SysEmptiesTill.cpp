/*
 * Checks a keyed voucher against POSVouchers and the list built so far, and later stamps the whole
 * list in one transaction. etv_CheckVoucher only reads: it hands back a filled voucher or a
 * refusal, and the list stays with the caller. etv_Save does not rely on that earlier check for
 * the verified state, because another user may have verified a voucher in between.
 */
#include "SysEmptiesTill.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysVoucherList.h"
#include "SysUnitOfWork.h"


using namespace qor;

namespace {


} // namespace

TEmptiesCheck etv_CheckVoucher(const QString& entry, const QList<TEmptiesVoucher>& list)
{
    TEmptiesCheck out;
    out.errorNo = QStringLiteral("999999");
    out.routine = QStringLiteral("ValidateVoucherNo");
    const QString key = entry.trimmed();
    // A blank entry returns ok false with no error text and no database read.
    if (key.isEmpty())
        return out;
    TRows r;
    try {
        r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT RecID, VoucherNo, Status, Name, Amount, DateCreated, EmptiesVerified "
                           "FROM POSVouchers WHERE CO = $1 AND VoucherBranch = $2 AND (VoucherNo = $3 OR "
                           "VoucherKey = $3) ORDER BY RecID"),
            {xCO, xBranch, key});
    } catch (const std::exception& e) {
        out.routine = QStringLiteral("edVoucherNoKeyPress");
        out.error = QStringLiteral("SQL Error on Table: POSVouchers :-\r") + QString::fromUtf8(e.what()).trimmed();
        return out;
    }
    if (r.Empty()) {
        out.statusBar = true;
        out.error = QStringLiteral("Voucher Number Entered is Invalid");
        return out;
    }
    // The entry may match one voucher by number and another by key; the lowest RecID is taken.
    const auto row = r[0];
    const QString created = row.Text("DateCreated").trimmed();
    if (created != sg_GetDate(0)) {
        out.error = QStringLiteral("Voucher was NOT Generated TODAY\rGenerated on : ") + created;
        return out;
    }
    if (!row.Text("EmptiesVerified").trimmed().isEmpty()) {
        out.error = QStringLiteral("Voucher Already Verified");
        return out;
    }
    const QString voucherNo = row.Text("VoucherNo").trimmed();
    // Both texts are passed because the entry may be a voucher key, which differs from the stored
    // number.
    if (cof_VoucherListed(list, key, voucherNo)) {
        out.error = QStringLiteral("Voucher Already Selected");
        return out;
    }
    out.ok = true;
    out.voucher.recID = row.Integer("RecID");
    out.voucher.voucherNo = voucherNo;
    out.voucher.status = row.Text("Status");
    out.voucher.name = row.Text("Name");
    out.voucher.amount = row.IsNull("Amount") ? 0 : row.Amount("Amount");
    return out;
}

double etv_Total(const QList<TEmptiesVoucher>& list)
{
    double t = 0;
    for (const TEmptiesVoucher& v : list)
        t += v.amount;
    return t;
}

TEmptiesSave etv_Save(const QString& tillNo, const QList<TEmptiesVoucher>& list)
{
    TEmptiesSave out;
    try {
        TUnitOfWork tx(qData->Corvane);
        const QString stamp = sg_UserStamp();
        double total = 0;
        for (const TEmptiesVoucher& v : list) {
            if (v.voucherNo.trimmed().isEmpty())
                continue;
            TUpdateSQL u(QStringLiteral("POSVouchers"));
            u.Set("EmptiesVerified", vt_Text(stamp, 30));
            u.Where("RecID", vt_Integer(v.recID));
            u.Where("CO", vt_Text(xCO));
            u.Where("VoucherBranch", vt_Text(xBranch));
            // Repeats the check inside the update: a voucher stamped meanwhile matches no row, so
            // RETURNING gives nothing and the refusal below leaves the transaction before Commit.
            u.Where("COALESCE(EmptiesVerified, '')", vt_Text(QString()));
            if (tx.Exec(u.Text() + " RETURNING Amount").Size() != 1)
                throw TRefusal{QString(), "Voucher " + v.voucherNo.trimmed() + " Already Verified"};
            total += v.amount;
        }
        TUpdateSQL till(QStringLiteral("POSTillMaster"));
        // The database adds to the value it holds at that moment, so takings booked since the
        // screen was opened are kept.
        till.Set("Vouchers", "Vouchers + " + vt_Amount(total));
        till.Where("CO", vt_Text(xCO));
        till.Where("Branch", vt_Text(xBranch));
        till.Where("TillNo", vt_Text(tillNo));
        // An unknown till also undoes the stamps set in the loop above.
        if (tx.Exec(till.Text()).Affected() != 1)
            throw TRefusal{QString(), "Till : " + tillNo + " NOT FOUND "};
        tx.Commit();
        out.saved = true;
    } catch (const TRefusal& r) {
        out.error = r.text;
    } catch (const std::exception& e) {
        out.error = QStringLiteral("SQL Error\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}
