/*
 * Looks up debtor details, balances and due dates with a fresh query per call, and lets a user
 * pick a debtor in a dialog. Reads go through openOrRaise, which turns a failed open into an
 * EDatabaseError whose text names the routine and the object read. Besides their direct answer,
 * several routines fill the shared xRetStr, xRetInt and xRetDbl slots, so a caller must take these
 * before another look-up clears them.
 */
#include "SysDeb.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysSession.h"

#include <QDate>

using namespace qor;

namespace {

const QString kUnit = QStringLiteral("SysDeb");
const QString kReading = QStringLiteral("SQL Error reading object");

// A query object of the routine's own on the company connection; freed when
// the routine leaves, whichever way.
struct TLookup {
    TQuery q{QStringLiteral("qryLookup"), qData ? &qData->Corvane : nullptr};
    ~TLookup() { q.Close(); }
};

// Opens the look-up; a failure raises the look-up's error text.
void openOrRaise(TQuery& q, const QString& routine, const QString& fixedText, const QString& object)
{
    try {
        q.Open();
    } catch (const EQorError& e) {
        throw EDatabaseError(deb_ReadErrorText(kUnit, routine, fixedText, object, e.Message));
    }
}

} // namespace

QString deb_ReadErrorText(const QString& unit, const QString& routine, const QString& fixedText,
                          const QString& object, const QString& serverText)
{
    // A failed debtor look-up reads [SysDeb.deb_GetDebtorName] SQL Error reading object
    // "DEBMaster". with the server's text after a carriage return. SysCrd builds its error text
    // here too, which is why the unit is a parameter.
    return "[" + unit + "." + routine + "] " + fixedText + " \"" + object + "\".\r" + serverText;
}

void deb_GetDebtorName(const QString& account, QString& name)
{
    name.clear();
    sg_ClearReturnValues(QString());
    TLookup l;
    // The text may be an account or a CRM number. A true comparison sorts first under DESC, so
    // when C100 is one debtor's account and another's CRMAccNo, the debtor whose account it is
    // wins.
    l.q.SQL << QStringLiteral("SELECT Account, Name, DefBranch, Status, CreditLimit, Telephone, Telephone2, "
                              "GroupType, Grading, AccountType, CRMAccNo, PreAuthInd, TermFromValue, "
                              "TermFromType, TermFrom FROM DEBMaster WHERE CO = $1 AND Branch = $2 "
                              "AND (upper(trim(Account)) = upper(trim($3)) OR upper(trim(CRMAccNo)) = upper(trim($3)))"
                              " ORDER BY (upper(trim(Account)) = upper(trim($3))) DESC, Account LIMIT 1");
    l.q.Params = {xCO, xSHDEB, account};
    openOrRaise(l.q, "deb_GetDebtorName", kReading, "DEBMaster");
    if (l.q.Eof())
        return;
    name = l.q.FieldByName("Name").AsString();
    xRetStr[1] = l.q.FieldByName("DefBranch").AsString();
    xRetStr[2] = l.q.FieldByName("Status").AsString();
    xRetStr[3] = l.q.FieldByName("Telephone").AsString();
    xRetStr[4] = l.q.FieldByName("Telephone2").AsString();
    xRetStr[5] = l.q.FieldByName("Grading").AsString();
    // The account as stored, which can differ from the text passed in when that was a CRM number
    // or in another case. deb_Get_TxanBalance and deb_GetPayDueDate compare Account exactly and
    // need this spelling.
    xRetStr[6] = l.q.FieldByName("Account").AsString();
    xRetStr[7] = l.q.FieldByName("CRMAccNo").AsString();
    xRetStr[8] = l.q.FieldByName("AccountType").AsString();
    xRetStr[9] = l.q.FieldByName("PreAuthInd").AsString();
    xRetStr[10] = l.q.FieldByName("TermFrom").AsString();
    xRetStr[11] = l.q.FieldByName("TermFromType").AsString();
    xRetStr[12] = l.q.FieldByName("GroupType").AsString();
    xRetInt[1] = l.q.FieldByName("TermFromValue").AsInteger();
    xRetDbl[1] = l.q.FieldByName("CreditLimit").AsFloat();
}

void deb_SelectDebtor(const QString& searchText, QString& account)
{
    account.clear();
    sg_ClearReturnValues(QString());
    QString start = searchText.trimmed();
    // A lone ? opens the dialog with a blank starting text.
    if (start == QLatin1String("?"))
        start.clear();
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR002");
    r.Fields.insert(QStringLiteral("xStartSearch"), start);
    const TDialogAnswer a = dlg_Show(r);
    account = a.Fields.value(QStringLiteral("xAccount"));
    xRetStr[1] = a.Fields.value(QStringLiteral("xName"));
    xRetStr[2] = a.Fields.value(QStringLiteral("xDefBranch"));
}

double deb_GetDEBBalance(const QString& account, int AP)
{
    TLookup l;
    l.q.SQL << QStringLiteral("SELECT openingbalance FROM deb_get_currentbalance($1, $2, $3, $4::integer)");
    // The values are bound as texts, so AP is sent as digits and cast back by $4::integer. This
    // routine does not clear the return slots.
    l.q.Params = {xCO, xSHDEB, account, QString::number(AP)};
    openOrRaise(l.q, "deb_GetDEBBalance", QStringLiteral("SQL Error opening stored proc"),
                "DEB_Get_CurrentBalance");
    return l.q.Eof() ? 0.0 : l.q.FieldByName("OpeningBalance").AsFloat();
}

double deb_Get_TxanBalance(const QString& account, const QString& txTp, const QString& docNo)
{
    sg_ClearReturnValues(QString());
    TLookup l;
    l.q.SQL << QStringLiteral("SELECT Balance, PaidAmount FROM DEBTxan WHERE CO = $1 AND Branch = $2 "
                              "AND Account = $3 AND TxTp = $4 AND DocNo = $5 ORDER BY RecID LIMIT 1");
    l.q.Params = {xCO, xSHDEB, account, txTp, docNo};
    openOrRaise(l.q, "deb_Get_TxanBalance", kReading, "DEBTxan");
    if (l.q.Eof())
        return 0.0;
    xRetDbl[1] = l.q.FieldByName("Balance").AsFloat();
    xRetDbl[2] = l.q.FieldByName("PaidAmount").AsFloat();
    return xRetDbl[1];
}

double deb_Get_AllocBalance(const QString& account, const QString& txTp, const QString& docNo)
{
    sg_ClearReturnValues(QString());
    TLookup l;
    // Adds up the balances of the source documents behind this one's detail rows, not amounts held
    // on the details: sources with balances of 100 and 50 give 150. Two detail rows naming the
    // same source count it twice. A detail without a matching source adds nothing, and COALESCE
    // turns the sum of no rows into 0.
    l.q.SQL << QStringLiteral("SELECT COALESCE(SUM(T1.Balance), 0) AS AllocatedDocBal FROM DEBTxanDetail T0 "
                              "LEFT OUTER JOIN DEBTxan T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch "
                              "AND T1.TxTp = T0.SourceTxTp AND T1.DocNo = T0.SourceDocNo "
                              "WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.Account = $3 AND T0.TxTp = $4 "
                              "AND T0.DocNo = $5");
    l.q.Params = {xCO, xSHDEB, account, txTp, docNo};
    openOrRaise(l.q, "deb_Get_AllocBalance", kReading, "DEBTxanDetail");
    return l.q.Eof() ? 0.0 : l.q.FieldByName("AllocatedDocBal").AsFloat();
}

void deb_GetPayDueDate(const QString& account, const QString& date, QString& dueDate)
{
    // Set first, so that a debtor who is not found leaves the due date equal to the date given.
    dueDate = date;
    const QDate day = QDate::fromString(date.trimmed(), QStringLiteral("yyyy/MM/dd"));
    if (!day.isValid())
        throw EConvertError(deb_ReadErrorText(kUnit, "deb_GetPayDueDate", kReading, "DEBMaster",
                                              "'" + date + "' is not a valid date"));
    TLookup l;
    l.q.SQL << QStringLiteral("SELECT TermFromValue, TermFromType, TermFrom, MonthEnd FROM DEBMaster "
                              "WHERE CO = $1 AND Branch = $2 AND Account = $3 ORDER BY RecID LIMIT 1");
    l.q.Params = {xCO, xSHDEB, account};
    openOrRaise(l.q, "deb_GetPayDueDate", kReading, "DEBMaster");
    if (l.q.Eof())
        return;
    // With a term of 30 and type S, 2024/02/10 first moves to the month's end, 2024/02/29, and
    // falls due on 2024/03/30; with another type the days count from the date itself, giving
    // 2024/03/11.
    QDate base = day;
    if (l.q.FieldByName("TermFromType").AsString().trimmed() == QLatin1String("S"))
        base = QDate(day.year(), day.month(), day.daysInMonth());
    dueDate = base.addDays(l.q.FieldByName("TermFromValue").AsInteger()).toString(QStringLiteral("yyyy/MM/dd"));
}
