#include "SysDebDocView.h"

#include "DataQuery.h"
#include "SysAmendAudit.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "vtDocHeader.h"
#include "vtRecord.h"

using namespace qor;

namespace {

// "Column = literal" pairs of an UPDATE's SET list.
class TSetList {
public:
    void Add(const QString& column, const QString& literal) { m_items << column + " = " + literal; }
    QString Text() const { return m_items.join(QStringLiteral(", ")); }

private:
    QStringList m_items;
};

} // namespace

QString ddv_AuditSQL(int hdrRecID)
{
    return QStringLiteral("SELECT * FROM DOCHeader ") + " WHERE RecID = " + sql_Quote(QString::number(hdrRecID));
}

QStringList ddv_StaticUpdateSQL(const TDebDocKey& key, const TDebDocStatic& v)
{
    TSetList h;
    h.Add("Name", vt_Text(v.Name, 50));
    h.Add("DeliveryDate", vt_Text(v.DeliveryDate, 10));
    h.Add("Reference", vt_Text(v.Reference, 20));
    h.Add("Details", vt_Text(v.Details, 250));
    for (int i = 0; i < 4; ++i)
        h.Add("Address" + QString::number(i + 1), vt_Text(v.Address[i], 40));
    for (int i = 0; i < 4; ++i)
        h.Add("DeliveryAddress" + QString::number(i + 1), vt_Text(v.DeliveryAddress[i], 40));
    h.Add("Contact", vt_Text(v.Contact, 20));
    h.Add("Telephone", vt_Text(v.Telephone, 40));
    h.Add("Fax", vt_Text(v.Fax, 20));
    h.Add("Notes", vt_Text(v.Notes, 250));
    h.Add("VATNumber", vt_Text(v.VATNumber, 20));
    h.Add("SalesRep", vt_Text(v.SalesRep, 10));
    const QString account = key.MainAccount.trimmed().isEmpty() ? key.Account : key.MainAccount;
    return {
        "UPDATE DOCHeader SET " + h.Text() + " WHERE RecID = " + sql_Quote(QString::number(key.HdrRecID)),
        "UPDATE DEBTxan SET Reference = " + vt_Text(v.Reference, 20) + " WHERE CO = " + sql_Quote(xCO) +
            " AND Branch = " + sql_Quote(xSHDEB) + " AND Account = " + sql_Quote(account) +
            " AND TxTp = " + sql_Quote(key.TxTp) + " AND DocNo = " + sql_Quote(key.DocNo),
    };
}

bool ddv_SaveStaticDetails(const TDebDocKey& key, const TDebDocStatic& values, QString& refusal)
{
    refusal.clear();
    const QString select = ddv_AuditSQL(key.HdrRecID);
    // Without the before image the change could not be audited: refuse it.
    if (!sau_ReadOldRecord(select)) {
        refusal = QStringLiteral("No Pre-Audit Record Found");
        return false;
    }
    sg_ClearSQL();
    const QStringList updates = ddv_StaticUpdateSQL(key, values);
    for (const QString& s : updates)
        sg_AddSQL(s, QString());
    sauTable = QStringLiteral("DOCHeader");
    sauColumnNames.clear();
    for (const auto& c : TDocHeader::Columns())
        sauColumnNames << QString::fromUtf8(c.name);
    sauCO = xCO;
    sauBranch = xSHDEB;
    sauModCode = QStringLiteral("DEB");
    sauFormCode = QStringLiteral("DEB108");
    sauAccount = key.Account;
    sauStockCode = key.DocNo;
    sauLinkCode.clear();
    sauDescription1 = key.DebtorName;
    if (!sau_ExecWithAudit(select)) {
        refusal = sauResult;
        return false;
    }
    return true;
}
