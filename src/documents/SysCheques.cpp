/*
 * Checks cheque details, turns them into statements on POSCheqMst and deposits a chosen set of
 * cheques. For a save, a screen fills a TChequeInput, passes it to chq_Validate and then calls
 * chq_Save, which does not repeat the checks; detailValues and stamps supply the column lists that
 * insert and update share. For a deposit, chq_DepositListSQL finds the candidates and chq_Deposit
 * updates them one at a time, both testing the same open condition. Changes run through the data
 * module's shared batch, while the read-back after a deposit uses a query of its own.
 */
#include "SysCheques.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"

#include <QSet>

using namespace qor;

namespace {

const QString kTable = QStringLiteral("POSCheqMst");

// A cheque that a deposit may still take: not deposited yet, status U, H
// or O (a bank deposit that was deleted gives its cheques back as O).
const QString kOpenCondition =
    QStringLiteral("COALESCE(TRIM(DepositDate), '') = '' AND upper(TRIM(Status)) IN ('U', 'H', 'O')");

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// The stamps of an add or an update: business date, local time, user and
// workstation, as sg_DTOValues gives them.
QList<QPair<QString, QString>> stamps()
{
    return {{QStringLiteral("DTODate"), vt_Text(sg_GetDate(0))},
            {QStringLiteral("DTOTime"), vt_Text(sg_GetTime())},
            {QStringLiteral("DTOUser"), vt_Text(xUserCode)},
            {QStringLiteral("DTOMacID"), vt_Text(xComputerName.left(20))}};
}

// The columns an add and an update write alike, in statement order.
QList<QPair<QString, QString>> detailValues(const TChequeInput& in)
{
    // TranDate must stay the first entry: chq_InsertSQL takes it by index 0, writes account and
    // name after it and continues from index 1. Account and Name are absent because an update sets
    // this whole list.
    return {{"TranDate", vt_Text(in.TranDate)},
            {"CheqDate", vt_Text(in.CheqDate)},
            {"CheqNo", vt_Text(in.CheqNo)},
            {"CheqAccNo", vt_Text(in.CheqAccNo)},
            {"CheqName", vt_Text(in.CheqName)},
            {"CheqBank", vt_Text(in.CheqBank)},
            {"Phone", vt_Text(in.Phone)},
            {"IDNo", vt_Text(in.IDNo)},
            {"Amount", vt_Amount(chq_Amount(in.AmountText))},
            {"Supervisor", vt_Text(in.Supervisor)},
            {"DocTxTp", vt_Text(in.DocTxTp)},
            {"DocNo", vt_Text(in.DocNo)},
            {"TillNo", vt_Text(in.TillNo)},
            {"DepositDate", vt_Text(in.DepositDate)},
            {"Status", vt_Text(in.Status)},
            {"RescheduleDate", vt_Text(in.RescheduleDate)},
            {"Comment", vt_Text(in.Comment)},
            {"PDCINDICATOR", vt_Text(in.PostDated ? QStringLiteral("Y") : QStringLiteral("N"))}};
}

// Status O is taken by a deposit but has no caption here, so chq_StatusItems does not offer it and
// chq_StatusItem gives the code back as it is.
const QList<QPair<QString, QString>>& statuses()
{
    static const QList<QPair<QString, QString>> s = {{"U", "U - UnPaid"},
                                                      {"H", "H - Hold Cheque"},
                                                      {"R", "R - Returned Cheque (RD)"},
                                                      {"P", "P - Paid (Deposited)"}};
    return s;
}

} // namespace

double chq_Amount(const QString& text)
{
    bool ok = false;
    // Blanks and commas are dropped as thousands marks, so "1,234.50" reads as 1234.50 and "12,50"
    // as 1250. Unreadable text, or a value sg_IsAmount refuses, gives 0, which chq_Validate then
    // turns down.
    const double v = text.trimmed().remove(QLatin1Char(' ')).remove(QLatin1Char(',')).toDouble(&ok);
    return ok && sg_IsAmount(v) ? sg_RoundAway(2, v) : 0.0;
}

TChequeRefusal chq_Validate(const TChequeInput& in)
{
    struct TCheck {
        bool failed;
        const char* message;
        const char* field;
    };
    // The first failed check is the one reported, so moving a line changes which message and focus
    // the user gets when several fields are blank.
    const TCheck checks[] = {
        {blank(in.TranDate), "Transaction Date Cannot be Empty", "TranDate"},
        {blank(in.CheqDate), "Cheque Date Cannot be Empty", "CheqDate"},
        {blank(in.CheqNo), "Cheque No Cannot be Empty", "CheqNo"},
        {sg_SameAmount(chq_Amount(in.AmountText), 0), "Cheque Amount Cannot be Empty or Zero", "Amount"},
        {blank(in.Account), "Account Cannot be Empty", "Account"},
        {blank(in.Phone), "Phone No Cannot be Empty", "Phone"},
        {blank(in.IDNo), "ID No Cannot be Empty", "IDNo"},
        {blank(in.CheqAccNo), "Check Account No. Cannot be Empty", "CheqAccNo"},
        {blank(in.CheqName), "Check Account Name. Cannot be Empty", "CheqName"},
        {blank(in.CheqBank), "Check Bank Name. Cannot be Empty", "CheqBank"},
    };
    for (const TCheck& c : checks)
        if (c.failed)
            return {QString::fromLatin1(c.message), QString::fromLatin1(c.field)};
    return {};
}

QString chq_InsertSQL(const TChequeInput& in)
{
    TInsertSQL s(kTable);
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    const auto values = detailValues(in);
    s.Add(values[0].first, values[0].second);   // TranDate
    s.Add("Account", vt_Text(in.Account));
    s.Add("Name", vt_Text(in.Name));
    for (int i = 1; i < values.size(); ++i)
        s.Add(values[i].first, values[i].second);
    for (const auto& [column, literal] : stamps())
        s.Add(column, literal);
    return s.Text();
}

QString chq_UpdateSQL(int recID, const TChequeInput& in)
{
    TUpdateSQL u(kTable);
    for (const auto& [column, literal] : detailValues(in))
        u.Set(column, literal);
    for (const auto& [column, literal] : stamps())
        u.Set(column, literal);
    u.Where("RecID", vt_Integer(recID));
    return u.Text();
}

QString chq_DeleteSQL(int recID) { return "DELETE FROM " + kTable + " WHERE RecID = " + vt_Integer(recID); }

bool chq_Save(int function, int recID, const TChequeInput& in)
{
    QString statement;
    switch (function) {
    case 1:
        statement = chq_InsertSQL(in);
        break;
    case 2:
        statement = chq_UpdateSQL(recID, in);
        break;
    case 3:
        statement = chq_DeleteSQL(recID);
        break;
    default:
        // An unknown mode leaves before the shared batch is touched.
        return false;
    }
    sg_AddSQL(statement, QStringLiteral("NEW"));
    return qData->qor_ExecSQL(1);
}

QStringList chq_StatusItems()
{
    QStringList items;
    for (const auto& s : statuses())
        items << s.second;
    return items;
}

QString chq_StatusItem(const QString& code)
{
    for (const auto& s : statuses())
        if (s.first == code.trimmed().toUpper())
            return s.second;
    return code;
}

QString chq_SearchFilter(const QString& label, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Dates and the amount hold no letters; an account is compared without
    // regard to case.
    static const QList<QPair<QString, QString>> columns = {{"Date", "TranDate LIKE "},
                                                           {"Deposit Date", "DepositDate LIKE "},
                                                           {"Account No.", "Account ILIKE "},
                                                           {"Amount", "CAST(Amount AS text) LIKE "}};
    // The label "Amount" with the text 12 gives a test on '12%', which finds 12.50 as well as
    // 1200.00. The leading " AND " is needed because chq_RegisterSQL sets the filter straight
    // behind its branch condition.
    for (const auto& [name, test] : columns)
        if (name == label)
            return " AND " + test + sql_Quote(t + "%");
    return {};
}

QString chq_RegisterSQL(const QString& filter)
{
    return "SELECT * FROM POSCheqMst WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
           filter + " ORDER BY TranDate DESC, RecID DESC";
}

QString chq_DepositListSQL()
{
    return "SELECT * FROM POSCheqMst WHERE CO = $1 AND Branch = $2 AND CheqDate <= $3 AND " + kOpenCondition +
           " ORDER BY TranDate DESC, RecID DESC";
}

QList<TChequeForDeposit> chq_Deposit(const QList<TChequeForDeposit>& cheques, const QString& depositDate, QString* detail)
{
    QList<TChequeForDeposit> failed;
    if (cheques.isEmpty())
        return failed;
    for (const TChequeForDeposit& c : cheques) {
        TUpdateSQL u(kTable);
        u.Set("DepositDate", vt_Text(depositDate));
        u.Set("Status", vt_Text(QStringLiteral("P")));
        for (const auto& [column, literal] : stamps())
            u.Set(column, literal);
        u.Where("RecID", vt_Integer(c.RecID));
        // Only while the cheque is still open: a cheque another
        // workstation deposited in the meantime keeps its deposit.
        u.Where("CASE WHEN " + kOpenCondition + " THEN 'Y' ELSE 'N' END", vt_Text(QStringLiteral("Y")));
        TSideBatch side;
        sg_AddSQL(u.Text(), QStringLiteral("NEW"));
        TSilentDialogs quiet;
        // Emptied on each pass, so that a failure cannot hand on the message of an earlier cheque.
        // Once detail holds a text, later failures leave it in place.
        xErrMessage.clear();
        if (!qData->qor_ExecSQL(1) && detail && detail->isEmpty())
            *detail = xErrMessage;
    }
    // What was deposited is read back, so that a cheque that failed and one
    // that was no longer open are told alike.
    QStringList ids;
    for (const TChequeForDeposit& c : cheques)
        ids << QString::number(c.RecID);
    TQuery q(QStringLiteral("qryDeposited"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT RecID FROM POSCheqMst WHERE RecID = ANY($1::integer[]) AND Status = 'P' AND "
                            "DepositDate = $2");
    // RecIDs 4, 7 and 9 go in as the one value {4,7,9}, which the server casts to an integer
    // array. The deposit date is part of the test, so a cheque deposited elsewhere on another date
    // is missing from done and comes back as failed.
    q.Params = {"{" + ids.join(',') + "}", depositDate};
    q.Open();
    QSet<int> done;
    for (; !q.Eof(); q.Next())
        done.insert(q.FieldByName("RecID").AsInteger());
    q.Close();
    // Walks the caller's list rather than the query's rows, so the failed cheques keep their order
    // and their cheque numbers.
    for (const TChequeForDeposit& c : cheques)
        if (!done.contains(c.RecID))
            failed << c;
    return failed;
}
