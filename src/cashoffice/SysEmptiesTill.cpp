#include "SysEmptiesTill.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysVoucherList.h"

#include <pqxx/pqxx>

using namespace qor;

namespace {

std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }
QString text(const pqxx::field& f) { return f.is_null() ? QString() : QString::fromUtf8(f.c_str()); }

struct TRefusal {
    QString text;
};

} // namespace

TEmptiesCheck etv_CheckVoucher(const QString& entry, const QList<TEmptiesVoucher>& list)
{
    TEmptiesCheck out;
    out.errorNo = QStringLiteral("999999");
    out.routine = QStringLiteral("ValidateVoucherNo");
    const QString key = entry.trimmed();
    if (key.isEmpty())
        return out;
    pqxx::result r;
    try {
        r = qData->Corvane.Read(
            QStringLiteral("SELECT RecID, VoucherNo, Status, Name, Amount, DateCreated, EmptiesVerified "
                           "FROM POSVouchers WHERE CO = $1 AND VoucherBranch = $2 AND (VoucherNo = $3 OR "
                           "VoucherKey = $3) ORDER BY RecID"),
            {xCO, xBranch, key});
    } catch (const std::exception& e) {
        out.routine = QStringLiteral("edVoucherNoKeyPress");
        out.error = QStringLiteral("SQL Error on Table: POSVouchers :-\r") + QString::fromUtf8(e.what()).trimmed();
        return out;
    }
    if (r.empty()) {
        out.statusBar = true;
        out.error = QStringLiteral("Voucher Number Entered is Invalid");
        return out;
    }
    const auto row = r[0];
    const QString created = text(row["DateCreated"]).trimmed();
    if (created != sg_GetDate(0)) {
        out.error = QStringLiteral("Voucher was NOT Generated TODAY\rGenerated on : ") + created;
        return out;
    }
    if (!text(row["EmptiesVerified"]).trimmed().isEmpty()) {
        out.error = QStringLiteral("Voucher Already Verified");
        return out;
    }
    const QString voucherNo = text(row["VoucherNo"]).trimmed();
    if (cof_VoucherListed(list, key, voucherNo)) {
        out.error = QStringLiteral("Voucher Already Selected");
        return out;
    }
    out.ok = true;
    out.voucher.recID = row["RecID"].as<int>();
    out.voucher.voucherNo = voucherNo;
    out.voucher.status = text(row["Status"]);
    out.voucher.name = text(row["Name"]);
    out.voucher.amount = row["Amount"].is_null() ? 0 : row["Amount"].as<double>();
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
        pqxx::work tx(qData->Corvane.Raw());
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
            u.Where("COALESCE(EmptiesVerified, '')", vt_Text(QString()));
            if (tx.exec(utf8(u.Text() + " RETURNING Amount")).size() != 1)
                throw TRefusal{"Voucher " + v.voucherNo.trimmed() + " Already Verified"};
            total += v.amount;
        }
        TUpdateSQL till(QStringLiteral("POSTillMaster"));
        till.Set("Vouchers", "Vouchers + " + vt_Amount(total));
        till.Where("CO", vt_Text(xCO));
        till.Where("Branch", vt_Text(xBranch));
        till.Where("TillNo", vt_Text(tillNo));
        if (tx.exec(utf8(till.Text())).affected_rows() != 1)
            throw TRefusal{"Till : " + tillNo + " NOT FOUND "};
        tx.commit();
        out.saved = true;
    } catch (const TRefusal& r) {
        out.error = r.text;
    } catch (const std::exception& e) {
        out.error = QStringLiteral("SQL Error\r") + QString::fromUtf8(e.what()).trimmed();
    }
    return out;
}
