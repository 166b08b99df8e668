/*
 * Holds the fixed table of ten tenders and derives from it the rows one user sees. makeRows builds
 * the table once from the column lists of SysTillFigureParts, and tnd_AllRows hands out that one
 * list. tnd_UserRows filters it by the session's permissions and passes extra tenders through
 * tnd_ExtraRow, which copies a row and fills in what tnd_Describe looks up. The base rows stay
 * unchanged, while permissions and tender types are read from the session at each call.
 */
#include "SysTenders.h"

#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysSession.h"
#include "SysTillFigureParts.h"

using namespace qor;

namespace {

// The columns come from the till figure's table of tenders
// (SysTillFigureParts), the one list of the ten in their order.
QList<TTenderRow> makeRows()
{
    const QStringList& amounts = tfg_TakingsColumns();
    const QStringList& counts = tfg_CountColumns();
    QList<TTenderRow> rows;
    auto named = [&](const char* code, const char* label, const char* permission) {
        TTenderRow r;
        // The row's position picks its columns, so the calls below must keep the order of
        // tfg_TakingsColumns and tfg_CountColumns.
        const qsizetype i = rows.size();
        r.code = QString::fromLatin1(code);
        r.label = QString::fromLatin1(label);
        r.amountColumn = r.tenderColumn = amounts.at(i);
        r.countColumn = counts.at(i);
        r.permission = QString::fromLatin1(permission);
        rows << r;
    };
    named("CA", "Cash", "AllowCash");
    named("CQ", "Cheques", "AllowCheques");
    named("CR", "Credit Cards", "AllowCreditCards");
    named("VC", "Vouchers", "AllowVouchers");
    named("TR", "Transfers", "AllowTransfers");
    named("WL", "Wallets", "");
    for (int n = 1; n <= 4; ++n) {
        TTenderRow r;
        r.code = QStringLiteral("T%1").arg(n);
        r.label = QStringLiteral("Tender %1").arg(n);
        // The six named tenders take indexes 0 to 5, so extra tender 1 reads index 6 and extra
        // tender 4 index 9.
        r.amountColumn = amounts.at(5 + n);
        r.tenderColumn = QStringLiteral("Tender%1Amount").arg(n);
        r.countColumn = counts.at(5 + n);
        r.permission = QStringLiteral("AllowTenderType%1").arg(n);
        r.extra = n;
        rows << r;
    }
    return rows;
}

// The session's value of a permission.
QString permissionValue(const QString& permission)
{
    // The table holds addresses, not copies: it is built once, yet later changes to the session's
    // permissions are still seen.
    static const struct {
        const char* name;
        const QString* value;
    } values[] = {
        {"AllowCash", &xAllowCash},
        {"AllowCheques", &xAllowCheques},
        {"AllowCreditCards", &xAllowCreditCards},
        {"AllowVouchers", &xAllowVouchers},
        {"AllowTransfers", &xAllowTransfers},
        {"AllowTenderType1", &xAllowTenderType1},
        {"AllowTenderType2", &xAllowTenderType2},
        {"AllowTenderType3", &xAllowTenderType3},
        {"AllowTenderType4", &xAllowTenderType4},
    };
    for (const auto& v : values)
        if (permission == QLatin1String(v.name))
            return *v.value;
    return QString();
}

const QString& userTenderType(int n)
{
    static const QString* types[] = {&xTenderType1, &xTenderType2, &xTenderType3, &xTenderType4};
    return *types[n - 1];
}

} // namespace

const QList<TTenderRow>& tnd_AllRows()
{
    static const QList<TTenderRow> rows = makeRows();
    return rows;
}

const TTenderRow* tnd_Row(const QString& code)
{
    // The pointer returned leads into the static list, so the caller may keep it but must not
    // delete it.
    for (const TTenderRow& r : tnd_AllRows())
        if (r.code.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

TTenderDesc tnd_Describe(const QString& tenderType)
{
    TTenderDesc d;
    if (tenderType.trimmed().isEmpty())
        return d;
    sld_GetTenderDesc(tenderType, d.description);
    // xRetStr[3] is taken only when a description came back, so an unknown type keeps a blank
    // form.
    if (!d.description.isEmpty())
        d.form = xRetStr[3];
    return d;
}

TTenderRow tnd_ExtraRow(int n, const QString& tenderType)
{
    TTenderRow r = tnd_AllRows().at(5 + n);
    const TTenderDesc d = tnd_Describe(tenderType);
    r.tenderType = tenderType.trimmed();
    r.label = d.description;
    r.tenderForm = d.form;
    return r;
}

QList<TTenderRow> tnd_UserRows()
{
    QList<TTenderRow> out;
    for (const TTenderRow& r : tnd_AllRows()) {
        if (!r.permission.isEmpty() && permissionValue(r.permission).trimmed() != QLatin1String("Y"))
            continue;
        out << (r.extra ? tnd_ExtraRow(r.extra, userTenderType(r.extra)) : r);
    }
    return out;
}
