/*
 * The SQL text for the screens is put together here in two styles. The airtime reads quote the
 * company and branch straight into the text with sql_Quote, while the debtor, contact and document
 * reads use numbered parameters, whose order has to follow the numbering in each text. Nothing is
 * opened here, and the two functions that return text leave the binding of their four values to
 * the caller as well.
 */
#include "SysVoucherReads.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"

using namespace qor;

void vch_PrepareAirtimeProducts(TQuery& q)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSAirTimeMaster "), " WHERE CO = " + sql_Quote(xCO),
                        " AND Branch = " + sql_Quote(xBranch), QStringLiteral(" ORDER BY Manufacturer, CatCode ")};
}

void vch_PrepareAirtimeProduct(TQuery& q, int recId)
{
    q.SQL = QStringList{"SELECT * FROM POSAirtimeMaster WHERE RecID = " + sql_Quote(QString::number(recId))};
}

void vch_PrepareAirtimeRecons(TQuery& q)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSAirtimeReconHdr "), " WHERE CO = " + sql_Quote(xCO),
                        " AND Branch = " + sql_Quote(xBranch), QStringLiteral(" ORDER BY BatchNo DESC ")};
}

QString vch_PaidDocumentLinesSql()
{
    return QStringLiteral("SELECT StockCode, LinkCode, Description1, Quantity, PriceIncl, LineTotalIncl, LineVAT"
                          " FROM DOCDetails WHERE CO = $1 AND SourceBranch = $2 AND TxTp = $3 AND DocNo = $4");
}

QString vch_DebtorDocumentLinesSql()
{
    return QStringLiteral("SELECT StockCode, Description1, Quantity, PriceIncl, LineTotalIncl, LineVAT"
                          " FROM DOCDetails WHERE CO = $1 AND BRANCH = $2 AND TXTP = $3 AND DOCNO = $4");
}

void vch_PrepareDebtor(TQuery& q, const QString& account, const QString& debtorBranch)
{
    // The account is $1 here, whereas the contacts read below starts with the company, so a change
    // to either text has to be made together with its Params.
    q.SQL = QStringList{QStringLiteral(" SELECT * FROM DEBMASTER WHERE ACCOUNT = $1 AND CO = $2 AND BRANCH = $3")};
    q.Params = {account, xCO, debtorBranch};
}

void vch_PrepareWhatsAppContacts(TQuery& q, const QString& account, const QString& debtorBranch)
{
    // COALESCE around btrim drops a null cell number and one of blanks alike.
    q.SQL = QStringList{QStringLiteral("SELECT Name, Surname, CellPhone FROM DEBContacts"
                                       " WHERE CO = $1 AND Branch = $2 AND Account = $3"
                                       " AND COALESCE(btrim(CellPhone), '') <> '' AND WhatsAppTxans = 'Y'"
                                       " ORDER BY Name")};
    q.Params = {xCO, debtorBranch, account};
}

void vch_PrepareReportLines(TQuery& q, const QString& linesTable, bool detail)
{
    // A table name cannot be a bound parameter, so it is joined into the text as it stands and
    // must be a valid table name.
    q.SQL = QStringList{"SELECT * FROM " + linesTable +
                        (detail ? QStringLiteral(" ORDER BY RecID") : QStringLiteral(" ORDER BY VoucherNo"))};
}

void vch_PrepareReportTotals(TQuery& q, const QString& totalsTable)
{
    q.SQL = QStringList{"SELECT * FROM " + totalsTable};
}
