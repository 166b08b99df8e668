/*
 * Builds the statements behind one stored debtor document: four parameterised reads set on the
 * caller's query, and the two updates that save edited static details. A save follows a fixed
 * order: the before image is read, the updates are queued, the audit globals are filled, and then
 * the audited execution runs with the same SELECT text. The statement queue and the sau variables
 * are shared state, so other work must not touch them between those steps. Company and debtor
 * branch from the session scope the reads and the DEBTxan update, while DOCHeader is updated by
 * record number alone.
 */
#include "SysDebDocView.h"

#include "DataQuery.h"
#include "SysAmendAudit.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "vtDocHeader.h"
#include "vtRecord.h"

using namespace qor;

QString ddv_AuditSQL(int hdrRecID)
{
    return QStringLiteral("SELECT * FROM DOCHeader ") + " WHERE RecID = " + sql_Quote(QString::number(hdrRecID));
}

QStringList ddv_StaticUpdateSQL(const TDebDocKey& key, const TDebDocStatic& v)
{
    TUpdateSQL h(QStringLiteral("DOCHeader"));
    h.Set("Name", vt_Text(v.Name, 50));
    h.Set("DeliveryDate", vt_Text(v.DeliveryDate, 10));
    h.Set("Reference", vt_Text(v.Reference, 20));
    h.Set("Details", vt_Text(v.Details, 250));
    for (int i = 0; i < 4; ++i)
        h.Set("Address" + QString::number(i + 1), vt_Text(v.Address[i], 40));
    for (int i = 0; i < 4; ++i)
        h.Set("DeliveryAddress" + QString::number(i + 1), vt_Text(v.DeliveryAddress[i], 40));
    h.Set("Contact", vt_Text(v.Contact, 20));
    h.Set("Telephone", vt_Text(v.Telephone, 40));
    h.Set("Fax", vt_Text(v.Fax, 20));
    h.Set("Notes", vt_Text(v.Notes, 250));
    h.Set("VATNumber", vt_Text(v.VATNumber, 20));
    h.Set("SalesRep", vt_Text(v.SalesRep, 10));
    // A blank main account falls back to the document's own: with MainAccount "M1" and Account
    // "A7" the DEBTxan row is sought under M1, with MainAccount blank under A7.
    const QString account = key.MainAccount.trimmed().isEmpty() ? key.Account : key.MainAccount;
    h.Where(QStringLiteral("RecID"), vt_Integer(key.HdrRecID));
    // Keeps the transaction's reference equal to the header's; both are cut to 20 characters by
    // the same call.
    TUpdateSQL t(QStringLiteral("DEBTxan"));
    t.Set(QStringLiteral("Reference"), vt_Text(v.Reference, 20));
    t.Where(QStringLiteral("CO"), vt_Text(xCO));
    t.Where(QStringLiteral("Branch"), vt_Text(xSHDEB));
    t.Where(QStringLiteral("Account"), vt_Text(account));
    t.Where(QStringLiteral("TxTp"), vt_Text(key.TxTp));
    t.Where(QStringLiteral("DocNo"), vt_Text(key.DocNo));
    return {h.Text(), t.Text()};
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
    // Anything still queued from earlier work would otherwise go out together with these two
    // updates.
    sg_ClearSQL();
    const QStringList updates = ddv_StaticUpdateSQL(key, values);
    for (const QString& s : updates)
        sg_AddSQL(s, QString());
    sauTable = QStringLiteral("DOCHeader");
    sauColumnNames.clear();
    // The column names come from the DOCHeader record definition, not from the list of columns
    // updated above.
    for (const auto& c : TDocHeader::Columns())
        sauColumnNames << QString::fromUtf8(c.name);
    sauCO = xCO;
    sauBranch = xSHDEB;
    sauModCode = QStringLiteral("DEB");
    sauFormCode = QStringLiteral("DEB108");
    // The audit rows carry the document's own account, even when the DEBTxan update goes to the
    // main account. The document number travels in sauStockCode.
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

// A document whose account has no DEBMaster row gives no result, because of the inner join; a
// missing main account only leaves MainAccName null. If several headers share the key, the lowest
// RecID is taken.
void ddv_PrepareHeader(TQuery& q, const QString& txTp, const QString& docNo)
{
    // The main account's name is that of the main account's own row.
    q.SQL = QStringList{QStringLiteral(
        "SELECT T0.*, T1.MainAccount, T2.Name AS MainAccName FROM DOCHeader T0 "
        "INNER JOIN DEBMaster T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch "
        "AND T1.Account = T0.Account LEFT OUTER JOIN DEBMaster T2 ON T2.CO = T1.CO "
        "AND T2.Branch = T1.Branch AND T2.Account = T1.MainAccount WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.TxTp = $3 "
        "AND T0.DocNo = $4 ORDER BY T0.RecID LIMIT 1")};
    q.Params = {qor::xCO, qor::xSHDEB, txTp, docNo};
}

void ddv_PrepareLines(TQuery& q, const QString& txTp, const QString& docNo)
{
    // GP is profit as a percentage of the exclusive total: Profit 25 on LineTotalExcl 200 gives
    // 12.5. The CASE answers 0 for a zero total, which could not be divided by.
    q.SQL = QStringList{QStringLiteral(
        "SELECT LineNo, StockType, StockCode, LinkCode, Description1, Salesrep, Quantity, PriceExcl, PriceIncl, "
        "LineDiscount, LineTotalExcl, LineTotalIncl, LineVAT, CostExcl, TotalCostExcl, Profit, "
        "CASE WHEN Profit <> 0 AND LineTotalExcl <> 0 THEN (Profit / LineTotalExcl) * 100 ELSE 0 END AS GP "
        "FROM DOCDetails WHERE CO = $1 AND Branch = $2 AND TxTp = $3 AND DocNo = $4 ORDER BY LineNo")};
    q.Params = {qor::xCO, qor::xSHDEB, txTp, docNo};
}

void ddv_PrepareAllocations(TQuery& q, const QString& txTp, const QString& docNo)
{
    // Same table and key as ddv_PrepareLines with other columns; nothing in the WHERE tells the
    // two kinds of line apart, so the caller picks the read that suits the document.
    q.SQL = QStringList{QStringLiteral(
        "SELECT StockType, LineNo, BaseType, BaseRef, Description1, Description2, BaseDocAmnt, BaseDocBal, "
        "BasePayAmnt, BasePayDisc, Text1, LineTotalExcl, LineTotalIncl, LineDiscount FROM DOCDetails "
        "WHERE CO = $1 AND Branch = $2 AND TxTp = $3 AND DocNo = $4 ORDER BY LineNo")};
    q.Params = {qor::xCO, qor::xSHDEB, txTp, docNo};
}

void ddv_PrepareForeignTenders(TQuery& q, const QString& txTp, const QString& docNo)
{
    // RecID after LineNo gives rows that share a line number a fixed order.
    q.SQL = QStringList{QStringLiteral("SELECT * FROM DOCPayments WHERE CO = $1 AND Branch = $2 AND TxTp = $3 AND DocNo = $4 "
                                       "AND PayCode = 'CY' ORDER BY LineNo, RecID")};
    q.Params = {qor::xCO, qor::xSHDEB, txTp, docNo};
}
