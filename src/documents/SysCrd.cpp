/*
 * Looks up one creditor and hands its name back directly and ten further columns through the
 * shared xRetStr slots, which the next look-up overwrites, so a caller has to take them before
 * that.
 */
#include "SysCrd.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysDeb.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"

using namespace qor;

void crd_GetCreditorName(const QString& account, QString& name)
{
    name.clear();
    sg_ClearReturnValues(QString());
    TQuery q(QStringLiteral("qryLookup"), qData ? &qData->Corvane : nullptr);
    // Case and outer blanks are ignored on both sides; of several matching rows the one with the
    // lowest RecID answers.
    q.SQL << QStringLiteral("SELECT Name, VATNumber, HaldenAccNo, GRVProcess, CrossOrder, OrderMandatory, "
                            "DCSupplier, Trade, Status, Consolidate, Transporter FROM CRDMaster "
                            "WHERE CO = $1 AND Branch = $2 AND upper(trim(Account)) = upper(trim($3)) "
                            "ORDER BY RecID LIMIT 1");
    q.Params = {xCO, xSHCRD, account};
    try {
        q.Open();
    } catch (const EQorError& e) {
        throw EDatabaseError(deb_ReadErrorText(QStringLiteral("SysCrd"), QStringLiteral("crd_GetCreditorName"),
                                               QStringLiteral("SQL Error reading object"),
                                               QStringLiteral("CRDMaster"), e.Message));
    }
    if (q.Eof())
        return;
    name = q.FieldByName("Name").AsString();
    // The position fixes the slot: columns[0], VATNumber, goes to xRetStr[1]. A new name has to go
    // at the end, with the loop's 10 raised to match.
    const char* columns[] = {"VATNumber", "HaldenAccNo", "GRVProcess", "CrossOrder", "OrderMandatory",
                           "DCSupplier", "Trade", "Status", "Consolidate", "Transporter"};
    for (int i = 0; i < 10; ++i)
        xRetStr[i + 1] = q.FieldByName(columns[i]).AsString();
}
