/*
 * Reads reference data of the company database for the rest of the program: document numbers,
 * accounting periods, drop-down lists, names behind codes, pictures and currency rates, plus a
 * duplicate check and a check digit calculation. The read helpers open a query of their own for
 * one statement; pictures go through the shared qryImages instead. Besides its return value or
 * output parameter, a look-up may leave further columns in the shared slots xRetStr and xRetInt,
 * so a caller has to take them before the next look-up clears or refills them. Combo lists are
 * driven by a table of entries: an entry is found by name, its conditions are rendered with the
 * caller's keys and the look-up globals, and the rows become list items. Most failed reads are
 * raised with routine and table in the text, while sld_ValidAP and sld_GetAP report them through
 * xErrMessage and xErrCode.
 */
#include "SysLoadData.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <pqxx/result>
#include <QTableView>

#include <optional>

using namespace qor;

namespace {

// The unit name placed in the error texts and handed to the error screen.
const QString kUnit = QStringLiteral("SysLoadData");

// A query object for one read on the company connection.
struct CompanyRead {
    // A fresh query object for each read, so one look-up running inside the row loop of another
    // does not disturb its position.
    TQuery q{QStringLiteral("sldQuery"), &qData->Corvane};
};

// The four texts go in with one arg call, which replaces the markers in a single pass; a "%1"
// inside the server's own message therefore stays as it is.
QString readError(const QString& routine, const QString& table, const QString& serverText)
{
    return QStringLiteral("[%1.%2] SQL Error reading object \"%3\".\r%4").arg(kUnit, routine, table, serverText);
}

// Copies the period row the query stands on into the shared slots, so the caller must have tested
// Eof first. A period from 2024/03/01 to 2024/03/31 gives those two dates in xRetStr[1] and [2]
// and "2024/03/01 - 2024/03/31" in [3]. Without withAP, xRetInt[1] keeps what it held.
void fillPeriodSlots(const TQuery& q, bool withAP)
{
    if (withAP)
        xRetInt[1] = q.FieldByName("AP").AsInteger();
    xRetStr[1] = q.FieldByName("FromDate").AsString();
    xRetStr[2] = q.FieldByName("ToDate").AsString();
    xRetStr[3] = xRetStr[1] + " - " + xRetStr[2];
}

// Raises on the first argument that is blank or too long, in the order CO, BRANCH, MODCODE, TXTP.
// It runs before drawBlock, so a bad argument costs no number and opens no unit of work.
void checkNumberArgs(const char* routine, const QString& CO, const QString& BRANCH, const QString& MODCODE,
                     const QString& TXTP)
{
    const QString r = QString::fromLatin1(routine);
    const struct {
        const char* name;
        const QString& value;
        int max;
    } args[] = {{"CO", CO, 10}, {"BRANCH", BRANCH, 10}, {"MODCODE", MODCODE, 3}, {"TXTP", TXTP, 6}};
    for (const auto& a : args) {
        // Length is measured without the surrounding blanks: "INV " counts as three characters and
        // passes as a MODCODE, and is then handed on with its blank.
        const QString t = a.value.trimmed();
        if (t.isEmpty())
            throw EQorError(QStringLiteral("%1.%2] Invalid %3 parameter: empty or null.")
                                .arg(kUnit, r, QString::fromLatin1(a.name)));
        // The caller's value is filled in last, after the other markers are gone, so a "%" in it
        // cannot be taken for a place marker.
        if (t.size() > a.max)
            throw EQorError(QStringLiteral("%1.%2] %3 parameter exceeds %4 characters: \"%5\".")
                                .arg(kUnit, r, QString::fromLatin1(a.name))
                                .arg(a.max)
                                .arg(a.value));
    }
}

// Draws count numbers of one sequence as a block in one statement: the
// first of them (0 when the sequence gives 0 or less), or an empty text when
// the sequence is not defined. The advance is a unit of work of its own, so
// the numbers are handed out only once the server has kept it; a connection
// lost on the way raises, the statement is not sent again, and numbers the
// server may have kept are left as a gap, never given twice.
QString drawBlock(int count, const QString& CO, const QString& BRANCH, const QString& MODCODE, const QString& TXTP)
{
    TUnitOfWork uow(qData->Corvane);
    const TRows r = uow.Exec(QStringLiteral("SELECT first_number FROM corvane_generate_numbers($1, $2, $3, $4, $5)"),
                             {CO, BRANCH, MODCODE, TXTP, QString::number(count)});
    // A lost answer to COMMIT that the server settled as saved: the numbers
    // are ours, and the restored connection is said as the batch runner says it.
    const QString note = uow.Commit();
    // Commit returning a text is still a success; the user is told and the numbers are handed out
    // as usual.
    if (!note.isEmpty())
        dlg_MessageBox(note, "WARNING");
    // No row and a first number of 0 are kept apart: for the empty text both callers return
    // quietly with "0", for the 0 they raise.
    if (r.Empty())
        return {};
    return QString::number(r[0].Integer("first_number"));
}

} // namespace

// Draws a block of one number. The result is "0" from the start, so it holds "0" both when a check
// or the draw raises and when the sequence is not defined. The second case raises nothing, so a
// caller must test for "0" before using the number.
void sld_GenerateDocNo(const QString& CO, const QString& BRANCH, const QString& MODCODE, const QString& TXTP,
                       QString& docNo)
{
    docNo = QStringLiteral("0");
    checkNumberArgs("sld_GenerateDocNo", CO, BRANCH, MODCODE, TXTP);
    const QString number = drawBlock(1, CO, BRANCH, MODCODE, TXTP);
    if (number.isEmpty())
        return;
    // The sequence exists but gave no usable number; this is raised, unlike the undefined sequence
    // above.
    if (number.toInt() == 0)
        throw EQorError(QStringLiteral("%1.sld_GenerateDocNo] SQL Error executing CORVANE_GENERATE_NUMBER for \"%2\"/\"%3\".\r"
                                       "%1.sld_GenerateDocNo] Failed to generate document number for \"%2\"/\"%3\".")
                            .arg(kUnit, MODCODE, TXTP));
    docNo = number;
}

// Block form of sld_GenerateDocNo: one call draws count numbers and returns the first. As there,
// firstNo stays "0" without an error when the sequence is not defined.
void sld_GenerateDocNos(const QString& CO, const QString& BRANCH, const QString& MODCODE, const QString& TXTP,
                        int count, QString& firstNo)
{
    firstNo = QStringLiteral("0");
    checkNumberArgs("sld_GenerateDocNos", CO, BRANCH, MODCODE, TXTP);
    // Tested before the draw, because the count goes straight to the server function that advances
    // the sequence.
    if (count < 1)
        throw EQorError(QStringLiteral("%1.sld_GenerateDocNos] Invalid COUNT parameter: %2.").arg(kUnit).arg(count));
    const QString first = drawBlock(count, CO, BRANCH, MODCODE, TXTP);
    if (first.isEmpty())
        return;
    if (first.toInt() <= 0)
        throw EQorError(QStringLiteral("%1.sld_GenerateDocNos] Failed to generate document numbers for \"%2\"/\"%3\".")
                            .arg(kUnit, MODCODE, TXTP));
    firstNo = first;
}

// True when the session company has a period containing the date, both end dates included, and
// that period is neither closed nor inactive. Each refusal, a failed read among them, returns
// false with xErrCode 1 and the reason in xErrMessage; nothing is raised for a read the server
// rejects.
bool sld_ValidAP(const QString& date)
{
    sg_ClearReturnValues("");
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SysAP " << " WHERE CO = " + sql_Quote(xCO) << "   AND FromDate <= " + sql_Quote(date)
            << "   AND ToDate >= " + sql_Quote(date);
    try {
        r.q.Open();
        if (r.q.Eof()) {
            xErrMessage = QStringLiteral("[%1.sld_ValidAP] NO Corresponding Period Found for Date : ").arg(kUnit) + date;
            xErrCode = 1;
            return false;
        }
        // Filled before the status tests, so a caller refused for a closed or inactive period
        // still finds its number and dates in the slots.
        fillPeriodSlots(r.q, true);
        // Only "N" refuses; a blank flag passes. APOpen is tested first, so a period that is both
        // closed and inactive is reported as not open.
        if (r.q.FieldByName("APOpen").AsString() == "N") {
            xErrMessage = QStringLiteral("[%1.sld_ValidAP] Accounting Period for : ").arg(kUnit) + date + " is NOT OPEN ";
            xErrCode = 1;
            return false;
        }
        if (r.q.FieldByName("APActive").AsString() == "N") {
            xErrMessage = QStringLiteral("[%1.sld_ValidAP] Accounting Period for : ").arg(kUnit) + date + " is NOT ACTIVE ";
            xErrCode = 1;
            return false;
        }
        return true;
    } catch (const EQorError& e) {
        xErrMessage = readError("sld_ValidAP", "SysAP", e.Message);
        xErrCode = 1;
        return false;
    }
}

// Returns the number of the period containing the date, or 0 when there is none, and leaves the
// judgement of its status to the caller. The slots differ from those of sld_ValidAP: xRetStr[3]
// and [4] hold the APActive and APOpen flags, not the date range, and the number is returned
// rather than stored. A failed read is raised.
int sld_GetPeriod(const QString& date)
{
    sg_ClearReturnValues("");
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SysAP" << " WHERE CO = " + sql_Quote(xCO) << "   AND FromDate <= " + sql_Quote(date)
            << "   AND ToDate >= " + sql_Quote(date);
    try {
        r.q.Open();
        if (r.q.Eof())
            return 0;
        const int ap = r.q.FieldByName("AP").AsInteger();
        xRetStr[1] = r.q.FieldByName("FromDate").AsString();
        xRetStr[2] = r.q.FieldByName("ToDate").AsString();
        xRetStr[3] = r.q.FieldByName("APActive").AsString();
        xRetStr[4] = r.q.FieldByName("APOpen").AsString();
        return ap;
    } catch (const EQorError& e) {
        throw EQorError(readError("sld_GetPeriod", "SysAP", e.Message));
    }
}

// Looks a period up by its number. xErrCode tells the outcomes apart: 0 for found, 1 for no such
// period, 2 for a failed read, which is not raised. When found, xRetInt[1] is the period,
// xRetInt[2] its GLYear, and the dates are in xRetStr[1] to [3].
bool sld_GetAP(int AP)
{
    sg_ClearReturnValues("");
    xErrMessage.clear();
    xErrCode = 0;
    CompanyRead r;
    r.q.SQL << "SELECT AP, FromDate, ToDate, GLYear" << "  FROM SysAP" << " WHERE CO = " + sql_Quote(xCO)
            << "   AND AP = " + sql_Quote(QString::number(AP)) + "::integer";
    bool found = false;
    try {
        r.q.Open();
        if (r.q.Eof()) {
            xErrMessage = QStringLiteral("[%1.sld_GetAP] NO Corresponding Period Found for \"AP\" : ").arg(kUnit) +
                          QString::number(AP);
            xErrCode = 1;
        } else {
            fillPeriodSlots(r.q, true);
            xRetInt[2] = r.q.FieldByName("GLYear").AsInteger();
            found = true;
        }
    } catch (const EQorError& e) {
        xErrMessage = readError("sld_GetAP", "SysAP", e.Message);
        xErrCode = 2;
    }
    // Stands after the try block, so the statement is logged for a failed read as well as for a
    // found or missing period.
    plat::WritePrivateFile(xSQLPath + "sld_GetAP.log", r.q.SQL.join("\r\n").toUtf8());
    return found;
}

// Walks down the company's periods from AP and returns the one that lies steps rows further back.
// With periods 202401 to 202403, AP 202403 and steps 2, the rows are 202403 (n = 0), 202402 (n =
// 1) and 202401 (n = 2), which is returned. Counting goes by existing rows, not by arithmetic on
// the number, so gaps and year ends need no special care.
int sld_GetPrevAP(int AP, int steps)
{
    CompanyRead r;
    r.q.SQL << "SELECT AP, FromDate, ToDate" << "  FROM SysAP" << " WHERE CO = " + sql_Quote(xCO)
            << "   AND AP <= " + sql_Quote(QString::number(AP)) + "::integer" << " ORDER BY AP DESC";
    try {
        r.q.Open();
        for (int n = 0; !r.q.Eof(); ++n, r.q.Next()) {
            // With steps 0 this takes the first row: AP itself, or the nearest lower period when
            // AP does not exist. A negative steps matches no row.
            if (n == steps) {
                fillPeriodSlots(r.q, true);
                return xRetInt[1];
            }
        }
        // Fewer periods than asked for. The slots are not cleared by this routine, so they still
        // hold earlier values here; test the 0 before reading them.
        return 0;
    } catch (const EQorError& e) {
        throw EQorError(readError("sld_GetPrevAP", "SysAP", e.Message));
    }
}

// ====================================================================== combo loaders

namespace {

using S = TComboSource;
using W = TComboWhen;
using F = TComboFormat;

// Base of the condition helpers: sets the column and where its value comes from, and leaves the
// rest at the struct's defaults. The helpers below start from it or from an empty condition and
// set what differs.
TComboCondition eq(const char* column, S source)
{
    TComboCondition c;
    c.column = column;
    c.source = source;
    return c;
}

// Added only when the key is not blank after trimming.
TComboCondition given(const char* column, S key)
{
    TComboCondition c = eq(column, key);
    c.when = W::Given;
    return c;
}

// Added only when the key as passed is not empty.
TComboCondition notEmpty(const char* column, S key)
{
    TComboCondition c = eq(column, key);
    c.when = W::NotEmpty;
    return c;
}

// The key when it is given, else another value.
TComboCondition givenOr(const char* column, S key, S otherwise)
{
    TComboCondition c = given(column, key);
    c.otherwise = otherwise;
    return c;
}

// The key when it is given, else a fixed condition.
TComboCondition givenOrCondition(const char* column, S key, const char* otherwise)
{
    TComboCondition c = given(column, key);
    c.otherwiseCondition = otherwise;
    return c;
}

// A condition that does not depend on the keys. renderCondition looks at it first and writes it
// into the statement as it stands.
TComboCondition fixed(const char* condition)
{
    TComboCondition c;
    c.fixed = condition;
    return c;
}

// A condition chosen by the key's value; a value that is none of the choices
// adds nothing, or, when a column is named and the key is given, compares
// the column with the key.
TComboCondition choice(S key, std::vector<TComboChoice> choices, const char* column = nullptr)
{
    TComboCondition c;
    c.source = key;
    c.choices = std::move(choices);
    c.column = column;
    return c;
}

// Wraps another helper's result, as in numeric(given("TagId", K2)), so that the value is written
// as a number instead of a quoted text. For use with integer columns.
TComboCondition numeric(TComboCondition c)
{
    c.numeric = true;
    return c;
}

// Fetches a value at the moment the statement is built. Company and Branch read the look-up
// globals, which a caller may have pointed at another company or branch; SessionCO and
// SessionBranch read the session's own and ignore that choice.
QString sourceValue(S source, const TComboKeys& keys)
{
    switch (source) {
    case S::Company: return xLookupCO;
    case S::Branch: return xLookupBranch;
    case S::SessionCO: return xCO;
    case S::SessionBranch: return xBranch;
    case S::SHSTK: return xSHSTK;
    case S::Suite: return xSuite;
    case S::Key1: return keys.key1;
    case S::Key2: return keys.key2;
    case S::Key3: return keys.key3;
    case S::None: break;
    }
    return QString();
}

// A value for an integer column: its number, 0 for a blank text (as the
// suite's other programs read it), and NULL, which matches nothing, for a
// text that is no whole number.
QString numericLiteral(const QString& value)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    // The parsed number is printed afresh, so no caller text reaches the statement unquoted: " 007
    // " becomes 7 and "4x" becomes NULL.
    const qlonglong n = t.toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("NULL");
}

// Writes "column = value" with the value either as a number or quoted. The column name goes in
// unquoted, so it must come from the program's own tables, not from a caller.
QString comparison(const char* column, const QString& value, bool isNumeric)
{
    return QString::fromLatin1(column) + " = " + (isNumeric ? numericLiteral(value) : sql_Quote(value));
}

// Turns one condition into SQL text, or into an empty text that whereClause drops. The order of
// tests decides: a fixed condition wins, then the choices, then the key itself, then the
// substitute value, then the substitute condition.
QString renderCondition(const TComboCondition& c, const TComboKeys& keys)
{
    if (c.fixed)
        return QString::fromLatin1(c.fixed);
    const QString value = sourceValue(c.source, keys);
    // Choices are matched exactly, without trimming or ignoring case. For SYSTXANSMS, key1 "U"
    // gives T0.MsgType IN ('U','O'), while "O" is no choice and falls through to T0.MsgType = 'O'
    // because a column is named. For SYSTXTP, which names none, a key2 of "9" adds nothing and the
    // list stays unrestricted.
    if (!c.choices.empty()) {
        for (const TComboChoice& ch : c.choices)
            if (value == QLatin1String(ch.key))
                return QString::fromLatin1(ch.condition);
        if (c.column && !value.trimmed().isEmpty())
            return comparison(c.column, value, c.numeric);
        return QString();
    }
    const bool isGiven = c.when == W::Always || (c.when == W::Given && !value.trimmed().isEmpty()) ||
                         (c.when == W::NotEmpty && !value.isEmpty());
    if (isGiven)
        return comparison(c.column, value, c.numeric);
    // The substitute is compared even when it is blank itself; only the first key is tested. SYSWH
    // with a blank key2 uses xLookupBranch here.
    if (c.otherwise != S::None)
        return comparison(c.column, sourceValue(c.otherwise, keys), c.numeric);
    if (c.otherwiseCondition)
        return QString::fromLatin1(c.otherwiseCondition);
    return QString();
}

// Joins the conditions that rendered to something. When none did, there is no WHERE at all and the
// statement reads the whole table. The leading blank lets the result be appended directly to a
// SELECT.
QString whereClause(const QStringList& conditions)
{
    QStringList parts;
    for (const QString& c : conditions)
        if (!c.isEmpty())
            parts << c;
    return parts.isEmpty() ? QString() : " WHERE " + parts.join(" AND ");
}

// A caller's own ORDER BY clause: accepted only as "ORDER BY" followed by a
// list of column names (optionally with an alias and ASC or DESC), so that
// nothing else a caller hands in reaches the statement. Square brackets
// around names are dropped. Empty when the text is no such clause.
QString checkedOrderBy(const QString& text)
{
    // The dot matches line breaks too, so a clause spread over several lines is taken; the strict
    // test is made on each item below.
    static const QRegularExpression clause(
        QStringLiteral("^\\s*ORDER\\s+BY\\s+(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression item(
        QStringLiteral("^\\s*((?:[A-Za-z_][A-Za-z0-9_]*\\.)?)\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?(?:\\s+(ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = clause.match(text);
    if (!m.hasMatch())
        return QString();
    QStringList items;
    // The statement gets a list rebuilt from the matched pieces, not the caller's text: "order by
    // T0.[Code] desc, Name" becomes "T0.Code DESC, Name". One item that does not fit, such as a
    // function call, a column position or the empty part after a trailing comma, refuses the whole
    // clause.
    for (const QString& part : m.captured(1).split(',')) {
        const QRegularExpressionMatch im = item.match(part);
        if (!im.hasMatch())
            return QString();
        QString one = im.captured(1) + im.captured(2);
        if (!im.captured(3).isEmpty())
            one += " " + im.captured(3).toUpper();
        items << one;
    }
    return items.join(", ");
}

// ---- entries that build their statement themselves

QString buildSysBranch(const TComboKeys& keys)
{
    QStringList where;
    // With look-up company *ALL* the list spans the companies but is limited to trading branches,
    // and both keys are ignored.
    if (xLookupCO.trimmed() == QLatin1String("*ALL*")) {
        where << QStringLiteral("TradingBranch = 'Y'");
    } else {
        where << "CO = " + sql_Quote(xLookupCO);
        if (!keys.key1.trimmed().isEmpty())
            where << "TradingBranch = " + sql_Quote(keys.key1);
        // "X" is a request to leave category H out, not a category to look for; another non-blank
        // key2 is compared as it is. Key1 "Y" with key2 "X" gives TradingBranch = 'Y' AND
        // BranchCategory <> 'H' within the company.
        if (keys.key2 == QLatin1String("X"))
            where << QStringLiteral("BranchCategory <> 'H'");
        else if (!keys.key2.trimmed().isEmpty())
            where << "BranchCategory = " + sql_Quote(keys.key2);
    }
    // Only Branch and ShortName are selected, in that order, since the list text is made from the
    // first two columns by position.
    return "SELECT Branch, ShortName FROM SysBranch" + whereClause(where) + " ORDER BY DisplaySeq, Branch";
}

// One object name serves two lists: with a company in key1 its branches, without it the companies.
// Both give a code and a name, so the same item format fits. The look-up company is not consulted.
QString buildPOSVIPStores(const TComboKeys& keys)
{
    if (!keys.key1.trimmed().isEmpty())
        return "SELECT Branch, BRName FROM POSVIPStores WHERE CO = " + sql_Quote(keys.key1) + " ORDER BY Branch";
    return QStringLiteral("SELECT CO, COName FROM POSVIPStores ORDER BY CO");
}

// Same two lists as buildPOSVIPStores, from the GSM table. DISTINCT shows a company once however
// many of its branches have a row.
QString buildGSMVIPStores(const TComboKeys& keys)
{
    if (!keys.key1.trimmed().isEmpty())
        return "SELECT Branch, BRName FROM GSMVIPStores WHERE CO = " + sql_Quote(keys.key1) + " ORDER BY Branch";
    return QStringLiteral("SELECT DISTINCT CO, COName FROM GSMVIPStores ORDER BY CO");
}

// Each category with its full path of names from its top category. A
// category is joined only to a parent of its own store, and the walk stops
// at 100 levels, so a loop in the data cannot make it run for ever.
QString buildWooCategories(const TComboKeys& keys)
{
    // A blank store key becomes 0 and a key that is no number becomes NULL, which matches no
    // category, so the list is then empty instead of the read failing.
    const QString app = numericLiteral(keys.key1);
    QStringList s;
    // The first SELECT takes the top categories (Parent = 0) and the second adds children to rows
    // already found, extending the path: Clothing, then "Clothing -> Men", then "Clothing -> Men
    // -> Shoes" at depth 3. Both parts cast the path to the same type because PostgreSQL demands
    // equal column types in a recursive query; the cast cuts a longer path at 1000 characters. A
    // category whose parents do not lead up to a top category is not listed.
    s << "WITH RECURSIVE nopC AS"
      << "("
      << " SELECT AppID, CategoryId, Name, Parent, CAST(Name AS varchar(1000)) AS path, 1 AS depth"
      << "   FROM WooCategories"
      << "  WHERE AppID = " + app
      << "    AND Parent = 0"
      << " UNION ALL"
      << " SELECT T0.AppID, T0.CategoryId, T0.Name, T0.Parent,"
      << " CAST(T1.path || " + sql_Quote(" -> ") + " || T0.Name AS varchar(1000)) AS path, T1.depth + 1"
      << "   FROM WooCategories T0"
      << "   JOIN nopC AS T1"
      << "     ON T0.Parent = T1.CategoryId"
      << "    AND T0.AppID = T1.AppID"
      << "  WHERE T1.depth < 100"
      << ")"
      << " SELECT CategoryId, path FROM nopC"
      << "  WHERE AppID = " + app;
    // Applied after the walk, not inside it, so a single chosen category still shows its full
    // path.
    if (!keys.key2.trimmed().isEmpty())
        s << "    AND CategoryId = " + numericLiteral(keys.key2);
    s << " ORDER BY path";
    return s.join('\n');
}

// Builds the table of combo entries. An entry gives its name, whether the name must match in exact
// case, the SELECT, the conditions and the sort column; the item format, leave for a caller's own
// sort order and a statement builder follow where needed. SYSWH with look-up company "01", branch
// "B1", a blank key2 and key3 "A" becomes SELECT WH, WHName FROM SysWH WHERE CO = '01' AND Branch
// = 'B1' AND WHStatus = 'A' ORDER BY WH.
std::vector<TComboObject> makeCompanyObjects()
{
    // CO and SCO are not interchangeable: CO follows the company set for look-ups, SCO stays with
    // the session's company whatever has been set there. The same holds for BR and SBR.
    const S CO = S::Company, BR = S::Branch, SCO = S::SessionCO, SBR = S::SessionBranch, K1 = S::Key1, K2 = S::Key2,
            K3 = S::Key3;
    const auto co = [](S s) { return eq("CO", s); };
    const auto branch = [](S s) { return eq("Branch", s); };
    // The SELECT lists are tied to comboItem. The usual format takes columns one and two by
    // position, and the Tax, CashBookTxTp and Calendar formats read columns by name, so reordering
    // columns or renaming an alias such as Period in GLGCALENDAR changes or breaks the list.
    return {
        {"SYSCOMPANY", false, "SELECT CO, COName FROM SysCompany", {}, "CO"},
        {"SYSBRANCH", false, "", {}, "", F::CodeDesc, false, &buildSysBranch},
        {"SYSWH", false, "SELECT WH, WHName FROM SysWH", {co(CO), givenOr("Branch", K2, BR), given("WHStatus", K3)}, "WH"},
        {"SYSSALESREPS", false, "SELECT RepCode, RepName FROM SYSSalesReps", {co(CO), branch(BR)}, "RepCode"},
        {"SYSBANK", false, "SELECT Name, Code FROM SYSBank", {co(CO)}, "Name"},
        {"SYSBUYER", false, "SELECT BuyerCode, BuyerName FROM SYSBuyer", {co(CO)}, "BuyerCode"},
        {"SYSBUDGETPERIODS", false, "SELECT BudYear, FromAP || ' to ' || ToAP AS Period FROM SYSBudgetPeriods",
         {co(CO), eq("ModCode", K1)}, "BudYear"},
        {"SYSFORMS", false, "SELECT FormCode, FormName FROM SysForms", {}, "FormCode"},
        {"SYSPRICES", false, "SELECT PriceCode, Description FROM SysPrices", {co(CO)}, "PriceCode"},
        {"SYSCURRENCYMST", false, "SELECT CCYCode, CCYName FROM SYSCurrencyMst", {}, "CCYCode"},
        {"SYSMESSAGE", false, "SELECT MsgCode, MsgName FROM SYSMessage",
         {co(CO), given("Branch", K1), given("ModCode", K2)}, "MsgCode"},
        {"SYSTENDER", false, "SELECT TenderType, TenderDesc FROM SYSTender", {co(CO)}, "TenderType"},
        {"SYSUSER", false, "SELECT UserCode, UserName FROM SYSUser", {}, "UserCode"},
        {"SYSCSVTEMPLATEHDR", false, "SELECT Code, Description FROM SYSCSVTemplateHdr", {given("TemplateCode", K1)},
         "Code"},
        {"SYSTXTP", false, "SELECT TxTp, TxTpDesc FROM SysTxTp",
         {given("ModCode", K1), choice(K2, {{"0", "TxTpType = 'N'"}, {"1", "TxTpType = 'S'"}, {"2", "TxTpType = 'X'"},
                                            {"3", "AllowGL = 'Y'"}})},
         "TxTp"},
        {"SYSUSERGROUP", false, "SELECT UserGroup, GroupDesc FROM SYSUserGroup", {co(CO)}, "UserGroup"},
        {"SYSTAX", false, "SELECT TaxCode, TaxDesc, TaxRate, FromDate, ToDate, Usage FROM SysTax",
         {choice(K1, {{"I", "Usage IN ('B','I')"}, {"O", "Usage IN ('B','O')"}, {"B", "Usage = 'B'"}})}, "SeqNo",
         F::Tax},
        {"SYSCODEMASTER", false, "SELECT Code, Description FROM SYSCodeMaster",
         {co(CO), eq("CodeType", K1), choice(K2, {{"N", "UserFld3 <> 'N'"}})}, "Code", F::CodeDesc, true},
        {"SYSREPIMAGES", false, "SELECT ImageCode, ImageName FROM SYSRepImages", {}, "ImageCode"},
        {"SYSREPACCESSLEVEL", false, "SELECT AccessLevel, Description FROM SysRepAccessLevel", {}, "AccessLevel"},
        {"SYSTXANSMS", false,
         "SELECT T0.TxTp, T1.TxTpDesc, T0.MsgType FROM SysTxanSMS T0 INNER JOIN SysTxTp T1 ON T0.TxTp = T1.TxTp",
         {choice(K1, {{"U", "T0.MsgType IN ('U','O')"}}, "T0.MsgType")}, "T0.TxTp"},
        {"SysAppSettings", false, "SELECT RecID, StoreURL FROM SysAppSettings",
         {fixed("AppActive = 'Y'"), given("Platform", K1)}, "RecID"},
        {"SysCountryMst", false, "SELECT Code2, CountryName FROM SysCountryMst", {}, "CountryName"},
        {"SysLanguageMst", false, "SELECT CultureCode, LanguageName FROM SysLanguageMst", {given("CountryCode", K1)},
         "Code1"},
        {"SysPaymentMethods", false, "SELECT MethodID, Description FROM SysPaymentMethods", {}, "Description"},
        {"STKDEPT", false, "SELECT DeptCode, Description FROM STKDept", {co(CO)}, "Description"},
        {"STKSUBDEPT", false, "SELECT SubDept, Description FROM STKSubDept", {co(CO), eq("DeptCode", K1)},
         "Description"},
        {"PACKSIZES", false, "SELECT PackSize, Description FROM STKPack", {co(CO)}, "PackSize"},
        {"STKMSTGLPOSTGROUP", false, "SELECT GroupCode, Description FROM STKMstGLPostGroup", {co(CO)}, "GroupCode"},
        {"STKMSTSPLITCODES", false, "SELECT trim(SplitCode::text), Description1 FROM STKMstSplitCodes",
         {co(CO), eq("StockCode", K1), eq("LinkCode", K2)}, "SplitCode"},
        {"STKPROPERTY", false, "SELECT PropCode, PropDescription FROM STKProperty",
         {co(CO), numeric(eq("PropNo", K1))}, "PropCode"},
        {"STKPRODGROWERS", false, "SELECT GrowerCode, GrowerName FROM STKProdGrowers", {co(CO), branch(S::SHSTK)},
         "GrowerCode"},
        {"STKPRODSITES", false, "SELECT SiteCode, SiteName FROM STKProdSites", {co(CO), branch(S::SHSTK)},
         "SiteCode"},
        {"STKVCATVECHTYPE", false, "SELECT VCTCode, VCTDesc FROM STKVCATVechType", {co(CO), branch(S::SHSTK)},
         "VCTCode"},
        {"STKBrands", false, "SELECT BrandID, BrandName FROM STKBrands",
         {co(CO), givenOrCondition("ParentID", K1, "ParentID = ''")}, "BrandID"},
        {"STKUOMUnits", false, "SELECT UnitID, UnitName FROM STKUOMUnits", {co(CO)}, "UnitID"},
        {"STKUOMConversion", false,
         "SELECT ConversionID, CONCAT('FROM ', FromUnitID, ' TO ', ToUnitID) AS ConversionPath FROM STKUOMConversion",
         {co(CO)}, "ConversionID"},
        {"STKUOMContainer", false, "SELECT ContainerID, Name FROM STKUOMContainer", {co(CO)}, "ContainerID"},
        {"STKUOMPackage", false, "SELECT PackageID, Name FROM STKUOMPackage", {co(CO)}, "PackageID"},
        {"STKManufacturers", false, "SELECT ManufCode, ManufName FROM STKManufacturers", {co(CO)}, "ManufCode"},
        {"CRDGROUPS", false, "SELECT GroupCode, Description FROM CRDGroups", {co(CO)}, "GroupCode"},
        {"CRDCLAIMRSN", false, "SELECT ClaimCode, Description FROM CRDClaimRsn",
         {co(CO), choice(K1, {{"S", "UpdateStockValue = 'Y'"}, {"R", "UpdateRebate = 'Y'"},
                              {"P", "PriceDifference = 'Y'"}, {"O", "OtherIncome = 'Y'"},
                              {"D", "SettlementDisc = 'Y'"}, {"T", "TallyClaim = 'Y'"}})},
         "ClaimCode"},
        {"CRDREBATECODE", false, "SELECT RebateCode, Description FROM CRDRebateCode", {co(CO)}, "RebateCode"},
        {"CRDCATEGORY", false, "SELECT Category, Description FROM CRDCategory", {co(CO)}, "Category"},
        {"CRDBUYERS", false, "SELECT BuyerCode, BuyerName FROM CRDBuyers", {co(CO), given("BuyerType", K1)},
         "BuyerCode"},
        {"CRDFILECATS", false, "SELECT CatCode, Description FROM CRDFileCats", {co(CO)}, "CatCode"},
        {"DEBPROVINCEMST", false, "SELECT ProvCode, Description FROM DEBProvinceMst", {co(SCO)}, "ProvCode"},
        {"DEBMUNICIPALMST", false, "SELECT MunCode, Description FROM DEBMunicipalMst", {co(SCO)}, "MunCode"},
        {"PURCARDRULE", false, "SELECT RuleCode, Description FROM PURCardRule", {co(CO)}, ""},
        {"GLGBANKMASTER", false, "SELECT BankCode, BankName FROM GLGBankMaster", {co(CO)}, "BankCode"},
        {"GLGACCCATEGORY", false, "SELECT GLCategory, Description FROM GLGAccCategory", {co(CO)}, "GLCategory"},
        {"GLGCBTXTP", false, "SELECT TxTp, Description, DrCr FROM GLGCBTxTp", {}, "TxTp", F::CashBookTxTp},
        {"GLGCOSTCENTERMASTER", false, "SELECT CostCenter, Description FROM GLGCostCenterMaster", {co(CO)},
         "CostCenter"},
        {"GLGCALENDAR", false,
         "SELECT GLYear, CAST(FromAP AS varchar(6)) || ' - ' || CAST(ToAP AS varchar(6)) AS Period FROM GLGCalendar",
         {co(SCO)}, "GLYear DESC", F::Calendar},
        {"DEBAREA", false, "SELECT Area, Description FROM DEBArea", {co(CO)}, "Area"},
        {"DEBCATEGORY1", false, "SELECT Category1, Description FROM DEBCategory1", {co(CO), given("CustGroup", K1)},
         "Category1"},
        {"DEBCATEGORY2", false, "SELECT Category2, Description FROM DEBCategory2", {co(CO), given("Category", K1)},
         "Category2"},
        {"DEBGROUP", false, "SELECT CustGroup, Description FROM DEBGroup", {co(CO)}, "CustGroup"},
        {"DEBREGION", false, "SELECT Region, Description FROM DEBRegion", {co(CO)}, "Region"},
        {"DEBROUTE", false, "SELECT Route, Description FROM DEBRoute", {co(CO)}, "Route"},
        {"DEBCRMMASTER", false, "SELECT CRMCode, CRMName FROM DEBCRMMaster", {co(CO), given("DefBranch", K1)},
         "CRMCode"},
        {"DEBCITYMST", false, "SELECT CityName, CityCode FROM DEBCityMst", {co(SCO)}, "CityCode"},
        {"POSTILLMASTER", false, "SELECT TillNo, Name FROM POSTillMaster",
         {givenOr("CO", K1, CO), givenOr("Branch", K2, BR)}, "TillNo"},
        {"POSCASHIERS", false, "SELECT Name, EmplNo FROM POSCashiers", {co(SCO), branch(SBR), fixed("Status = 'A'")},
         "Name"},
        {"POSVIPCARDTYPES", false, "SELECT CardType, Description FROM POSVIPCardTypes", {co(SCO)}, "CardType"},
        {"POSVIPCATEGORY", false, "SELECT VIPCatCode, Description FROM POSVIPCategory", {co(SCO)}, "VIPCatCode"},
        {"POSVIPCONTRACTS", false, "SELECT VIPContCode, Description FROM POSVIPContracts", {co(SCO)}, "VIPContCode"},
        {"POSVIPGRADES", false, "SELECT VIPGradeCode, Description FROM POSVIPGrades", {co(SCO)}, "VIPGradeCode"},
        {"POSVIPPACKAGE", false, "SELECT VIPPackCode, Description FROM POSVIPPackage", {co(SCO)}, "VIPPackCode"},
        {"POSVIPSTORES", false, "", {}, "", F::CodeDesc, false, &buildPOSVIPStores},
        {"POSVIPPROGRESS", false, "SELECT DISTINCT Code, Description FROM POSVIPProgress", {}, "Code"},
        {"FLTVEHICLES", false, "SELECT LicenseNo, Description FROM FLTVehicles", {co(SCO)}, "Description"},
        {"POSCOFTILLMST", false, "SELECT COFTillNo, Name FROM POSCOFTillMst", {co(SCO), branch(SBR)}, "COFTillNo"},
        {"SVMTECHMASTER", false, "SELECT TechCode, TechName FROM SVMTechMaster", {co(SCO), branch(SBR)}, "TechName"},
        {"SVMPROJECTMST", false, "SELECT ProjCode, ProjName FROM SVMProjectMst",
         {co(SCO), branch(SBR), fixed("Status = 'O'")}, "ProjName"},
        {"SVMTIMESHEETCATS", false, "SELECT CatCode, Description FROM SVMTimeSheetCats",
         {co(SCO), given("BusLineCode", K1)}, "CatCode"},
        {"SVMTECHBILLCODES", false,
         "SELECT T0.BillCode, T1.Description FROM SVMTechBillCodes T0 INNER JOIN SysCodeMaster T1"
         " ON T1.CO = T0.CO AND T1.CodeType = 'SVMBIL' AND T1.Code = T0.BillCode",
         {eq("T0.CO", SCO), eq("T0.Branch", SBR), eq("T0.TechCode", K1)}, "T0.BillCode", F::CodeDesc, true},
        {"SVMLINEOFBUSMST", false, "SELECT DISTINCT BusLineCode, Description FROM SVMLineOfBusMst",
         {co(SCO), notEmpty("BusLineCode", K1)}, "BusLineCode", F::CodeDesc, true},
        {"GSMCRDCATEGORY", false, "SELECT Category, Description FROM GSMCRDCategory", {}, "Category"},
        {"GSMCRDCLAIMRSN", false, "SELECT ClaimCode, Description FROM GSMCRDClaimRsn", {}, "ClaimCode"},
        {"GSMCRDGROUPS", false, "SELECT GroupCode, Description FROM GSMCRDGroups", {}, "GroupCode"},
        {"GSMCRDREBATECODE", false, "SELECT RebateCode, Description FROM GSMCRDRebateCode", {}, "RebateCode"},
        {"GSMVIPCARDTYPES", false, "SELECT CardType, Description FROM GSMVIPCardTypes", {}, "CardType"},
        {"GSMVIPCATEGORY", false, "SELECT VIPCatCode, Description FROM GSMVIPCategory", {}, "VIPCatCode"},
        {"GSMVIPCONTRACTS", false, "SELECT VIPContCode, Description FROM GSMVIPContracts", {}, "VIPContCode"},
        {"GSMVIPGRADES", false, "SELECT VIPGradeCode, Description FROM GSMVIPGrades", {}, "VIPGradeCode"},
        {"GSMVIPPACKAGE", false, "SELECT VIPPackCode, Description FROM GSMVIPPackage", {}, "VIPPackCode"},
        {"GSMMSTSPLITCODES", false, "SELECT trim(SplitCode::text), Description1 FROM STKMstSplitCodes",
         {eq("StockCode", K1), eq("LinkCode", K2)}, "SplitCode"},
        {"GSMVIPPROGRESS", false, "SELECT DISTINCT Code, Description FROM GSMVIPProgress", {}, "Code"},
        {"GSMVIPSTORES", false, "", {}, "", F::CodeDesc, false, &buildGSMVIPStores},
        {"GSMBrands", false, "SELECT BrandID, BrandName FROM GSMBrands",
         {givenOrCondition("ParentID", K1, "ParentID = ''")}, "BrandID"},
        {"GSMUOMUnits", false, "SELECT UnitID, UnitName FROM GSMUOMUnits", {}, "UnitID"},
        {"GSMUOMConversion", false,
         "SELECT ConversionID, CONCAT('FROM ', FromUnitID, ' TO ', ToUnitID) AS ConversionPath FROM GSMUOMConversion",
         {}, "ConversionID"},
        {"GSMUOMContainer", false, "SELECT ContainerID, Name FROM GSMUOMContainer", {}, "ContainerID"},
        {"GSMUOMPackage", false, "SELECT PackageID, Name FROM GSMUOMPackage", {}, "PackageID"},
        {"PUROCFORMULA", false, "SELECT FormulaCode, Description FROM PUROCFormula", {co(SCO)}, "FormulaCode"},
        {"WKSLOCATION", false, "SELECT LocnCode, Description FROM WKSLocation", {co(SCO), branch(SBR)}, "LocnCode"},
        {"WKSCOURIERMST", false, "SELECT CourierCode, Name FROM WKSCourierMst", {co(SCO), branch(SBR)}, "LocnCode"},
        {"WKSNOTESTEMPLATES", false, "SELECT NoteType, Notes FROM WKSNotesTemplates", {co(SCO), branch(SBR)},
         "NoteType"},
        {"WKSSTATUS", false, "SELECT Status, Description FROM WKSStatus", {co(SCO), branch(SBR)}, "Status"},
        {"WKSTECHNICIAN", false, "SELECT TechCode, TechName FROM WKSTechnician",
         {co(SCO), branch(SBR), notEmpty("TechType", K1)}, "TechCode"},
        {"WKSCHECKLISTHDR", false, "SELECT CheckListCode, CheckListName FROM WKSCheckListHdr", {co(SCO), branch(SBR)},
         "CheckListCode"},
        {"CROCodeMaster", false, "SELECT Code, Description FROM CROCodeMaster", {co(SCO), notEmpty("CodeType", K1)},
         "Description"},
        {"CROTechMst", false, "SELECT TechCode, TechName FROM CROTechMst", {co(SCO)}, "TechName"},
        {"CROProcessMst", false, "SELECT ProcessCode, Description FROM CROProcessMst", {co(SCO)}, "ProcessSeq"},
        {"SysMstMetaData", true, "SELECT FieldName, Description, TxTp FROM SysMstMetaData",
         {numeric(eq("AppID", K1)), given("TxTp", K2)}, "FieldName"},
        {"WooAttributes", true, "SELECT AttributeId, Name FROM WooAttributes", {numeric(eq("AppID", K1))}, "Name"},
        {"WooAttributeTerms", true, "SELECT TermId, Name FROM WooAttributeTerms",
         {numeric(eq("AppID", K1)), numeric(given("AttributeId", K2))}, "Name"},
        {"WooTags", true, "SELECT TagId, Name FROM WooTags", {numeric(eq("AppID", K1)), numeric(given("TagId", K2))},
         "Name"},
        {"WooCategories", true, "", {}, "", F::CodeDesc, false, &buildWooCategories},
        {"WooShippingClasses", true, "SELECT ShippingId, Name FROM WooShippingClasses", {numeric(eq("AppID", K1))},
         "Name"},
    };
}

// Reads by position because the entries name their code and description columns differently, for
// example WH and WHName or CO and COName.
QString fieldText(const TQuery& q, int column) { return q.Fields(column).AsString(); }

// A rate as a plain number: 15, 15.5.
QString plainNumber(double value) { return QString::number(value, 'g', 15); }

// Makes the list text of the current row. A tax row with code "1", description "Standard" and rate
// 15 becomes "1 - Standard (15)"; a calendar row becomes "2024 - 202401 - 202412".
QString comboItem(const TQuery& q, TComboFormat format)
{
    switch (format) {
    case F::Tax:
        return q.FieldByName("TaxCode").AsString() + " - " + q.FieldByName("TaxDesc").AsString() + " (" +
               plainNumber(q.FieldByName("TaxRate").AsFloat()) + ")";
    case F::CashBookTxTp:
        return q.FieldByName("TxTp").AsString() + " - " + q.FieldByName("Description").AsString() + " (" +
               q.FieldByName("DrCr").AsString() + ")";
    case F::Calendar:
        return QString::number(q.FieldByName("GLYear").AsInteger()) + " - " + q.FieldByName("Period").AsString();
    case F::CodeDesc:
        break;
    }
    // Shared ending for plain code and description lists; the other formats have returned inside
    // the switch.
    return fieldText(q, 0) + " - " + fieldText(q, 1);
}

// Shows the whole list up to 20 lines and scrolls beyond that. It reads the count at the moment of
// the call, so it belongs after the last item is added.
void setDropDownLines(QComboBox* combo) { combo->setMaxVisibleItems(std::min(combo->count(), 20)); }

} // namespace

// The table is built on the first call and then kept unchanged for the life of the program, so
// pointers into it, such as those from sld_FindComboObject, stay valid.
const std::vector<TComboObject>& sld_ComboObjects()
{
    static const std::vector<TComboObject> objects = makeCompanyObjects();
    return objects;
}

// Linear search in the table handed in, so it is not bound to the company list. The first match
// wins, which means a second entry with the same name would not be reached. "sysbank" finds
// SYSBANK, but an exact-case entry such as WooTags is found only in that spelling. Returns nullptr
// for an unknown name, which the caller must test.
const TComboObject* sld_FindComboObject(const std::vector<TComboObject>& table, const QString& name)
{
    for (const TComboObject& entry : table) {
        const QString entryName = QString::fromLatin1(entry.name);
        if (entry.exactCase ? name == entryName : name.compare(entryName, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

// Builds the statement for an entry without running it. It depends on the keys and also on the
// look-up and session globals, so these must be set before the call.
QString sld_ComboStatement(const TComboObject& entry, const TComboKeys& keys)
{
    // An entry with a builder is on its own: its conditions, sort column and any caller's sort
    // order are not looked at here.
    if (entry.build)
        return entry.build(keys);
    QStringList conditions;
    for (const TComboCondition& c : entry.where)
        conditions << renderCondition(c, keys);
    QString sql = QString::fromLatin1(entry.select) + whereClause(conditions);
    QString order = QString::fromLatin1(entry.orderBy);
    // Key3 is read as a sort order only for entries that permit it; elsewhere it serves as a
    // condition, if at all. For SYSCODEMASTER, key3 "ORDER BY Description DESC" replaces the usual
    // order by Code. A clause that checkedOrderBy refuses is raised rather than replaced by the
    // usual order.
    if (entry.callerOrder && !keys.key3.trimmed().isEmpty()) {
        order = checkedOrderBy(keys.key3);
        if (order.isEmpty())
            throw EQorError(QStringLiteral("[%1.sld_LoadCombo] Sort order refused for object \"%2\": \"%3\".")
                                .arg(kUnit, QString::fromLatin1(entry.name), keys.key3));
    }
    // An entry with an empty sort column, such as PURCARDRULE, gets no ORDER BY, and the server
    // decides the order of its rows.
    if (!order.isEmpty())
        sql += " ORDER BY " + order;
    return sql;
}

// Empties the combo and puts the opening entry in. "N" asks for none, "*BLANK*" for a blank one,
// "*NEW*" for a blank one followed by "<Add New>". Another text is taken as a label: "Branches"
// becomes "*ALL* - Branches", and an empty text gives "*ALL* - ". The combo is cleared in each of
// these cases, also for "N".
void sld_AddFirstItem(QComboBox* combo, const QString& firstItem)
{
    combo->clear();
    const QString first = firstItem.trimmed();
    if (first == QLatin1String("N"))
        return;
    if (first == QLatin1String("*BLANK*")) {
        combo->addItem(QStringLiteral(" "));
    } else if (first == QLatin1String("*NEW*")) {
        combo->addItem(QStringLiteral(" "));
        combo->addItem(QStringLiteral("<Add New>"));
    } else {
        combo->addItem("*ALL* - " + firstItem);
    }
}

// Fills a combo from the entry named object. Work that can be refused comes first: an unknown name
// returns and a refused sort order raises before the combo is touched, so its old items remain.
// Once the read has started, a failure is raised with the first item, and whatever rows were
// added, still in the combo.
void sld_LoadCombo(const QString& object, QComboBox* combo, const QString& firstItem, const QString& key1,
                   const QString& key2, const QString& key3)
{
    // Must come before the statement is built, since the Company and Branch sources and
    // buildSysBranch read these globals. The session values written here stay in the globals after
    // the call, so later look-ups use them until someone sets others.
    if (xLookupCO.trimmed().isEmpty())
        xLookupCO = xCO;
    if (xLookupBranch.trimmed().isEmpty())
        xLookupBranch = xBranch;

    const TComboObject* entry = sld_FindComboObject(sld_ComboObjects(), object);
    // An unknown object name is passed over in silence here, not raised.
    if (!entry)
        return;
    const QString sql = sld_ComboStatement(*entry, TComboKeys{key1, key2, key3});

    sld_AddFirstItem(combo, firstItem);
    CompanyRead r;
    r.q.SQL << sql;
    try {
        r.q.Open();
        for (; !r.q.Eof(); r.q.Next())
            combo->addItem(comboItem(r.q, entry->format));
    } catch (const EQorError& e) {
        throw EQorError(QStringLiteral("[%1.sld_LoadCombo] SQL Error reading object \"%2\".\r%3")
                            .arg(kUnit, object, e.Message));
    }
    r.q.Close();
    // This rate has no row in SysTax and is added by hand, only for the input ("I") and output
    // ("O") lists. The key is compared exactly, so "i" does not get it.
    if (entry->format == F::Tax && (key1 == QLatin1String("I") || key1 == QLatin1String("O")))
        combo->addItem(QStringLiteral("C - Customs VAT Rate"));
    setDropDownLines(combo);
}

namespace {

// The three-column model of a VAT-rate combo (tax code, description, rate),
// shown as a small table when the list drops down.
QStandardItemModel* vatModel(QComboBox* combo)
{
    // A combo that already has three columns was prepared by an earlier call and is used again,
    // which avoids a new model and view at each reload. Otherwise both are created with the combo
    // as parent, so they are destroyed along with it.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (!model || model->columnCount() < 3) {
        model = new QStandardItemModel(0, 3, combo);
        combo->setModel(model);
        auto* view = new QTableView(combo);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setShowGrid(false);
        combo->setView(view);
    }
    return model;
}

// The model takes ownership of the three items. The order code, description, rate is the column
// order of the drop-down table.
void addVatRow(QStandardItemModel* model, const QString& code, const QString& desc, const QString& rate)
{
    model->appendRow({new QStandardItem(code), new QStandardItem(desc), new QStandardItem(rate)});
}

// Narrows the tax codes by use, by the same rules as the SYSTAX combo entry: "I" and "O" each
// include the codes marked "B" for both, "B" takes those alone. Another value, including an empty
// one, gives no filter. The text starts with a blank so it can follow the table name directly.
QString usageFilter(const QString& usage)
{
    if (usage == QLatin1String("I"))
        return QStringLiteral(" WHERE Usage IN ('B','I')");
    if (usage == QLatin1String("O"))
        return QStringLiteral(" WHERE Usage IN ('B','O')");
    if (usage == QLatin1String("B"))
        return QStringLiteral(" WHERE Usage = 'B'");
    return QString();
}

} // namespace

// Fills a combo with the tax codes valid today, as a table of three columns. Unlike sld_LoadCombo
// it selects by date in the loop and ends with a custom rate row whatever the usage. If the read
// fails it raises with the rows added so far still in place and without that last row.
void sld_LoadVATColCombo(QComboBox* combo, const QString& addBlank, const QString& usage)
{
    const QString sql = "SELECT TaxCode, TaxDesc, TaxRate, FromDate, ToDate, Usage FROM SysTax" + usageFilter(usage) +
                        " ORDER BY SeqNo DESC";
    QStandardItemModel* model = vatModel(combo);
    // Clearing takes the rows out of the model but keeps the model and its three columns, so the
    // pointer fetched above remains good.
    combo->clear();
    if (addBlank == QLatin1String("Y"))
        addVatRow(model, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "));
    const QString today = sg_GetDate(0);

    CompanyRead r;
    r.q.SQL << sql;
    try {
        r.q.Open();
        for (; !r.q.Eof(); r.q.Next()) {
            QString from = r.q.FieldByName("FromDate").AsString().trimmed();
            QString to = r.q.FieldByName("ToDate").AsString().trimmed();
            // A missing date means no limit on that side. A code starting 2024/04/01 with a blank
            // end runs to 2100/12/31, so on 2024/05/10 it is listed.
            if (from.isEmpty())
                from = QStringLiteral("2000/01/01");
            if (to.isEmpty())
                to = QStringLiteral("2100/12/31");
            // Dates are compared as text, which follows the calendar only while they are written
            // year first with leading zeros, as in the two substitutes above. Both end dates count
            // as valid days.
            if (from <= today && today <= to)
                addVatRow(model, r.q.FieldByName("TaxCode").AsString(), r.q.FieldByName("TaxDesc").AsString(),
                          plainNumber(r.q.FieldByName("TaxRate").AsFloat()));
        }
    } catch (const EQorError& e) {
        throw EQorError(
            QStringLiteral("[%1.sld_LoadVATColCombo] SQL Error reading object \"SysTax\".\r%2").arg(kUnit, e.Message));
    }
    addVatRow(model, QStringLiteral("C"), QStringLiteral("Custom VAT Rate"), QStringLiteral("0"));
}

namespace {

// A caller's statement for the duplicate check must be one SELECT: no
// statement separator, no comment and no string form whose quoting differs
// from the plain one, outside the plain quoted literals; brackets balanced.
bool singleSelect(const QString& sql)
{
    // The word boundary keeps out words that only begin with SELECT. A statement opening with WITH
    // is refused as well.
    static const QRegularExpression startsWithSelect(QStringLiteral("^\\s*SELECT\\b"),
                                                     QRegularExpression::CaseInsensitiveOption);
    if (!startsWithSelect.match(sql).hasMatch())
        return false;
    // Counts open brackets outside literals; the text must end at 0 and must not fall below it on
    // the way.
    int depth = 0;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == '\'') {
            // E'...', U&'...', B'...' and the like quote differently: refused.
            if (i > 0 && (sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == '_' || sql.at(i - 1) == '&'))
                return false;
            // Steps past the opening quote and runs to the closing one, so a semicolon or bracket
            // inside a literal is not examined. A doubled quote belongs to the literal: in 'it''s'
            // the scan jumps over the pair and stops at the last quote.
            ++i;
            for (;; ++i) {
                if (i >= sql.size())
                    return false;   // unterminated literal
                if (sql.at(i) == '\'') {
                    if (i + 1 < sql.size() && sql.at(i + 1) == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        // A semicolon would start a second statement, and a dollar sign may open PostgreSQL's
        // dollar-quoted text, which this scan does not follow. Both are still accepted inside a
        // plain literal.
        if (c == ';' || c == '$' || c == '\\')
            return false;
        // Comments are refused because their contents would be counted like code, and an open one
        // could swallow the bracket that probeDuplicates puts after the text.
        if ((c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-') ||
            (c == '/' && i + 1 < sql.size() && sql.at(i + 1) == '*'))
            return false;
        // A closing bracket too many is refused at once, not only at the end: "SELECT 1) x,
        // (SELECT 2" balances in total but would close the surrounding sub-query early.
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

namespace {

// Duplicate checks of one table take turns: a check waits for a unit of work
// that checked the same table first, and then sees what that work saved.
bool probeDuplicates(TUnitOfWork* own, const QString& sql, const QString& object)
{
    // Tested before a transaction is opened or a lock taken; the refusal is raised from outside
    // the try block, so it does not get the read error text.
    if (!singleSelect(sql))
        throw EQorError(QStringLiteral("%1.sld_CheckDuplicates] Statement for object \"%2\" refused: only a single "
                                       "SELECT statement is accepted.")
                            .arg(kUnit, object));
    // As a sub-query the text can only be a query: no second statement and
    // no data-changing clause can ride along.
    const QString probe = QStringList{"SELECT 1 FROM (", sql, ") AS dup LIMIT 1"}.join('\n');
    // Lock and probe are two statements on purpose: at READ COMMITTED level the probe takes its
    // view of the data after the wait, so it sees rows saved by the work it waited for. The lock
    // key ignores case and outer blanks, so "stkdept" and " STKDEPT " take turns. PostgreSQL
    // releases this lock when the transaction ends.
    const auto check = [&](TUnitOfWork& uow) {
        uow.Exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('sld_CheckDuplicates'), hashtext(upper(trim($1))))"),
                 {object});
        return !uow.Exec(probe).Empty();
    };
    try {
        // Inside the caller's unit of work the lock stays until that work ends, which covers the
        // saving that follows the check.
        if (own)
            return check(*own);
        // On its own the check runs in a read-only transaction that is rolled
        // back, so a function it calls can neither write nor leave a changed
        // setting behind, nor keep a session lock.
        TSessionLockGuard locks(qData->Corvane);
        bool found = false;
        {
            // The inner block ends this transaction before locks.Check() runs; it is not
            // committed, since the check has nothing to keep.
            TUnitOfWork alone(qData->Corvane);
            alone.Exec(QStringLiteral("SET TRANSACTION READ ONLY"));
            found = check(alone);
        }
        locks.Check();
        return found;
    } catch (const EQorError& e) {
        throw EQorError(QStringLiteral("%1.sld_CheckDuplicates] SQL Error reading object \"%2\".\r%3")
                            .arg(kUnit, object, e.Message));
    }
}

} // namespace

// Stand-alone check. Its lock is gone when it returns, so another session can add the same row
// straight afterwards; where the answer must hold until the row is saved, use the form taking a
// unit of work.
bool sld_CheckDuplicates(const QString& sql, const QString& object) { return probeDuplicates(nullptr, sql, object); }

// Checks within the caller's unit of work, which also lets it find rows that work has written but
// not yet saved.
bool sld_CheckDuplicates(TUnitOfWork& uow, const QString& sql, const QString& object)
{
    return probeDuplicates(&uow, sql, object);
}

// ====================================================================== name look-ups

namespace {

// A code handed in by a caller against a stored one: both sides trimmed and
// in capitals, as the suite's codes are compared everywhere.
QString codeIs(const char* column, const QString& value)
{
    // For " inv " this gives upper(trim(TxTp)) = upper(trim(' inv ')), which matches a stored
    // "INV" or "Inv ". The value is quoted, the column name is not, so the latter has to be a name
    // written in the program. Both markers are filled in one pass, so a "%1" in the value is left
    // alone.
    return QStringLiteral("upper(trim(%1)) = upper(trim(%2))").arg(QString::fromLatin1(column), sql_Quote(value));
}

// A query object for one read on the common connection.
struct CommonRead {
    TQuery q{QStringLiteral("sldQuery"), &cData->CorvaneCommon};
};

// Opens a look-up's query; a failed read raises with the routine and table.
void openRead(TQuery& q, const char* routine, const char* table)
{
    try {
        q.Open();
    } catch (const EQorError& e) {
        throw EQorError(readError(QString::fromLatin1(routine), QString::fromLatin1(table), e.Message));
    }
}

// The first column of a single-row read on the company database, or an
// empty text when there is no row.
QString firstValue(const QStringList& sql, const char* routine, const char* table)
{
    // Only the first row is read, so the conditions passed in are expected to name a single one. A
    // missing row gives an empty text and no error.
    CompanyRead r;
    r.q.SQL = sql;
    openRead(r.q, routine, table);
    return r.q.Eof() ? QString() : r.q.Fields(0).AsString();
}

// The sales rep look-ups share these conditions and differ only in the column they ask for. The
// company is the session's; branch and rep code come from the caller.
QStringList salesRepRead(const char* column, const QString& branch, const QString& repCode)
{
    return {QStringLiteral("SELECT %1").arg(QString::fromLatin1(column)), "  FROM SYSSalesReps",
            " WHERE CO = " + sql_Quote(xCO), "   AND " + codeIs("Branch", branch),
            "   AND " + codeIs("RepCode", repCode)};
}

} // namespace

// Reads the description of a transaction type from the common database, where the rows are kept
// per suite. On success xRetStr[1] to [5] hold DrCr, ApplyTax, AllowDiscount, AllowGL and
// TxTpType. For an unknown type the description is empty and the slots stay cleared.
void sld_GetTxDesc(const QString& txTp, QString& desc)
{
    sg_ClearReturnValues(QString());
    desc.clear();
    CommonRead r;
    r.q.SQL << "SELECT * FROM vcSysTxTp" << " WHERE Suite = " + sql_Quote(xSuite) << "   AND " + codeIs("TxTp", txTp);
    openRead(r.q, "sld_GetTxDesc", "vcSysTxTp");
    if (r.q.Eof())
        return;
    desc = r.q.FieldByName("TxTpDesc").AsString();
    xRetStr[1] = r.q.FieldByName("DrCr").AsString();
    xRetStr[2] = r.q.FieldByName("ApplyTax").AsString();
    xRetStr[3] = r.q.FieldByName("AllowDiscount").AsString();
    xRetStr[4] = r.q.FieldByName("AllowGL").AsString();
    xRetStr[5] = r.q.FieldByName("TxTpType").AsString();
}

// Returns the branch name and fills xRetStr[1] to [12]. For branch "01" named "Main Store" with
// short name "Main", the first three are "01 - Main Store", "01 - Main" and "Main"; category,
// Online, the four address lines, telephone, fax and e-mail follow. An unknown branch gives an
// empty name and cleared slots.
void sld_GetBranchName(const QString& CO, const QString& branch, QString& name)
{
    sg_ClearReturnValues(QString());
    name.clear();
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SYSBranch " << " WHERE " + codeIs("CO", CO) << "   AND " + codeIs("Branch", branch);
    openRead(r.q, "sld_GetBranchName", "SYSBranch");
    if (r.q.Eof())
        return;
    // The code as stored, not as the caller typed it, goes into the display texts, because codeIs
    // also matches other spellings.
    const QString code = r.q.FieldByName("Branch").AsString();
    name = r.q.FieldByName("BRName").AsString();
    const QString shortName = r.q.FieldByName("ShortName").AsString();
    xRetStr[1] = code + " - " + name;
    xRetStr[2] = code + " - " + shortName;
    xRetStr[3] = shortName;
    xRetStr[4] = r.q.FieldByName("BranchCategory").AsString();
    xRetStr[5] = r.q.FieldByName("Online").AsString();
    xRetStr[6] = r.q.FieldByName("BRBusAddress1").AsString();
    xRetStr[7] = r.q.FieldByName("BRBusAddress2").AsString();
    xRetStr[8] = r.q.FieldByName("BRBusAddress3").AsString();
    xRetStr[9] = r.q.FieldByName("BRBusAddress4").AsString();
    xRetStr[10] = r.q.FieldByName("BRTel").AsString();
    xRetStr[11] = r.q.FieldByName("BRFax").AsString();
    xRetStr[12] = r.q.FieldByName("BREmail").AsString();
}

// Leaves the shared slots alone, so it can be called while results of another look-up are still
// needed there. The output is cleared before the inputs are read, so name must not be the same
// variable as branch or repCode; this holds for the other look-ups that clear their output first.
void sld_GetSalesRep(const QString& branch, const QString& repCode, QString& name)
{
    name.clear();
    name = firstValue(salesRepRead("RepName", branch, repCode), "sld_GetSalesRep", "SYSSalesReps");
}

void sld_GetSalesrepEmail(const QString& branch, const QString& repCode, QString& eMail)
{
    eMail.clear();
    eMail = firstValue(salesRepRead("EMail", branch, repCode), "sld_GetSalesrepEmail", "SYSSalesReps");
}

void sld_GetSalesRepTelephone(const QString& branch, const QString& repCode, QString& telephone)
{
    telephone.clear();
    telephone = firstValue(salesRepRead("Telephone", branch, repCode), "sld_GetSalesRepTelephone", "SYSSalesReps");
}

// Finds who has the till, now or on a past day. With today 2024/05/10, a blank date or 2024/05/10
// reads the till master, and 2024/05/09 reads the history. A past day without a history row gives
// an empty name; the master is not tried instead. xRetStr[1] repeats the name and xRetStr[2] holds
// AdminTill.
void sld_GetCashierName(const QString& branch, const QString& tillNo, const QString& cashupDate, QString& name)
{
    sg_ClearReturnValues(QString());
    name.clear();
    const QString date = cashupDate.trimmed();
    CompanyRead r;
    if (!date.isEmpty() && date != sg_GetDate(0)) {
        // The cashier who had the till on that day.
        r.q.SQL << "SELECT Name, AdminTill FROM POSTillHistory" << " WHERE CO = " + sql_Quote(xCO)
                << "   AND " + codeIs("Branch", branch) << "   AND " + codeIs("TillNo", tillNo)
                << "   AND CashupDate = " + sql_Quote(cashupDate);
    } else {
        r.q.SQL << "SELECT Name, AdminTill FROM POSTillMaster" << " WHERE CO = " + sql_Quote(xCO)
                << "   AND " + codeIs("Branch", branch) << "   AND " + codeIs("TillNo", tillNo);
    }
    openRead(r.q, "sld_GetCashierName", "POSTillMaster/POSTillHistory");
    if (r.q.Eof())
        return;
    name = r.q.FieldByName("Name").AsString();
    xRetStr[1] = name;
    xRetStr[2] = r.q.FieldByName("AdminTill").AsString();
}

// Has no date parameter and always reads the till master row; the shared slots are not touched.
void sld_GetCOFCashierName(const QString& branch, const QString& cofTillNo, QString& name)
{
    name.clear();
    name = firstValue({"SELECT Name FROM POSCOFTillMst", " WHERE CO = " + sql_Quote(xCO),
                       "   AND " + codeIs("Branch", branch), "   AND " + codeIs("COFTillNo", cofTillNo)},
                      "sld_GetCOFCashierName", "POSCOFTillMst");
}

// A blank company falls back to the session's, but a blank branch falls back to xSHSTK, not to
// xBranch. A caller wanting the session branch has to pass it.
void sld_GetWHName(const QString& WH, const QString& branch, const QString& CO, QString& name)
{
    name.clear();
    const QString co = CO.trimmed().isEmpty() ? xCO : CO;
    const QString br = branch.trimmed().isEmpty() ? xSHSTK : branch;
    name = firstValue({"SELECT WHName FROM SysWH", " WHERE " + codeIs("CO", co), "    AND " + codeIs("Branch", br),
                       "    AND " + codeIs("WH", WH)},
                      "sld_GetWHName", "SysWH");
}

// Fetches a message text for the session's own company and branch. Those two are compared exactly,
// while the module and message codes from the caller are matched without regard to case or outer
// blanks. No row gives an empty text.
void sld_PrintMessage(const QString& modCode, const QString& msgCode, QString& text)
{
    text.clear();
    text = firstValue({"SELECT MsgText", "  FROM SYSMessage", " WHERE CO = " + sql_Quote(xCO),
                       "   AND Branch = " + sql_Quote(xBranch), "   AND " + codeIs("ModCode", modCode),
                       "   AND " + codeIs("MsgCode", msgCode)},
                      "sld_PrintMessage", "SYSMessage");
}

// Reads the period range of a budget year; false with cleared slots when the year is not set up.
// For 2024 running from 202401 to 202412, xRetStr[3] is "2024 - [202401 to 202412]". Slots [1] and
// [2] hold the two ends, [4] and [5] the PYFromAP and PYToAP columns.
bool sld_GetBudgetAP(const QString& modCode, const QString& budYear)
{
    sg_ClearReturnValues(QString());
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SysBudgetPeriods " << " WHERE CO = " + sql_Quote(xCO)
            << "   AND " + codeIs("ModCode", modCode) << "   AND " + codeIs("BudYear", budYear);
    openRead(r.q, "sld_GetBudgetAP", "SysBudgetPeriods");
    if (r.q.Eof())
        return false;
    const QString from = r.q.FieldByName("FromAP").AsString();
    const QString to = r.q.FieldByName("ToAP").AsString();
    xRetStr[1] = from;
    xRetStr[2] = to;
    xRetStr[3] = r.q.FieldByName("BudYear").AsString() + " - [" + from + " to " + to + "]";
    xRetStr[4] = r.q.FieldByName("PYFromAP").AsString();
    xRetStr[5] = r.q.FieldByName("PYToAP").AsString();
    return true;
}

void sld_GetTenderDesc(const QString& tenderType, QString& desc)
{
    sg_ClearReturnValues(QString());
    desc.clear();
    // A blank tender type is answered without a read, with the description and slots already
    // cleared above.
    if (tenderType.trimmed().isEmpty())
        return;
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SYSTender" << " WHERE CO = " + sql_Quote(xCO) << "   AND " + codeIs("TenderType", tenderType);
    openRead(r.q, "sld_GetTenderDesc", "SYSTender");
    if (r.q.Eof())
        return;
    desc = r.q.FieldByName("TenderDesc").AsString();
    xRetStr[1] = r.q.FieldByName("GLAcNo").AsString();
    xRetStr[2] = r.q.FieldByName("CodeType").AsString();
    xRetStr[3] = r.q.FieldByName("TenderForm").AsString();
    // The form stands in both slots, so a change to one has to keep the other in step.
    xRetStr[4] = xRetStr[3];
    xRetInt[1] = r.q.FieldByName("DisplaySeq").AsInteger();
}

// Finds one code of a code type for the session's company; false with cleared slots when there is
// none. The user fields are shifted by one against their slots: UserFld1 to UserFld3 are in
// xRetStr[2] to [4], because [1] holds the description. AllowVAT is in [5] and the account number
// in xRetInt[1].
bool sld_GetCodeMaster(const QString& codeType, const QString& code)
{
    sg_ClearReturnValues(QString());
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SYSCodeMaster" << " WHERE CO = " + sql_Quote(xCO) << "   AND " + codeIs("CodeType", codeType)
            << "   AND " + codeIs("Code", code);
    openRead(r.q, "sld_GetCodeMaster", "SYSCodeMaster");
    if (r.q.Eof())
        return false;
    xRetStr[1] = r.q.FieldByName("Description").AsString();
    xRetStr[2] = r.q.FieldByName("UserFld1").AsString();
    xRetStr[3] = r.q.FieldByName("UserFld2").AsString();
    xRetStr[4] = r.q.FieldByName("UserFld3").AsString();
    xRetStr[5] = r.q.FieldByName("AllowVAT").AsString();
    xRetInt[1] = r.q.FieldByName("GLAccNo").AsInteger();
    return true;
}

// ====================================================================== pictures, currencies, check digit

namespace {

// Reads one picture column into xMemStream through qryImages. A failed read
// is shown on the error screen and passed on.
bool loadPicture(const QStringList& sql, const char* column, const char* table, const char* routine)
{
    // This query object is shared and keeps its state between calls, so it is closed and any
    // parameters left from an earlier statement are removed before it is opened again.
    TQuery& q = qData->qryImages;
    q.Close();
    q.SQL = sql;
    q.Params.clear();
    try {
        q.Open();
    } catch (const EQorError& e) {
        // Closed before the error screen comes up and the error is passed on, so the shared query
        // is not left half open for the next picture.
        q.Close();
        sg_ShowError(QStringLiteral("999999"),
                     QStringLiteral("SQL Error on Table: %1 :-\r%2").arg(QString::fromLatin1(table), e.Message), kUnit,
                     QString::fromLatin1(routine));
        throw;
    }
    // Without a row xMemStream is left as it was and may still hold an earlier picture, so callers
    // must go by the returned value and not by the stream's contents.
    if (q.Eof()) {
        q.Close();
        return false;
    }
    xMemStream.clear();
    const TField f = q.FieldByName(QString::fromLatin1(column));
    bool loaded = false;
    // A row whose picture column is null leaves the stream empty and returns false, the same
    // answer as for a missing row.
    if (!f.IsNull()) {
        xMemStream = f.AsBytes();
        // A picture of no bytes is no picture.
        loaded = !xMemStream.isEmpty();
    }
    q.Close();
    return loaded;
}

} // namespace

// Loads a report image of the session's company into xMemStream; false when there is none.
bool sld_LoadSmallImage(const QString& imageCode)
{
    return loadPicture({"SELECT ImageData FROM SysRepImages", " WHERE CO = " + sql_Quote(xCO),
                        " AND " + codeIs("ImageCode", imageCode)},
                       "ImageData", "SysRepImages", "sld_LoadSmallImage");
}

// Loads the signature of one document. Company, branch, type and number together identify it, and
// the company is the caller's, not the session's.
bool sld_Load_DOCSignatures(const QString& CO, const QString& branch, const QString& txTp, const QString& docNo)
{
    return loadPicture({"SELECT SignImage FROM DOCSignatures", " WHERE " + codeIs("CO", CO),
                        "   AND " + codeIs("Branch", branch), "   AND " + codeIs("TxTp", txTp),
                        "   AND " + codeIs("DocNo", docNo)},
                       "SignImage", "DOCSignatures", "sld_Load_DOCSignatures");
}

// Returns the rate with the newest date for a currency; today's date plays no part in the choice.
// The inner join needs the currency in SysCurrencyMst too, so rates without a master row count as
// none. 0 means no rate was found and must be tested before dividing by it. Code, name and rate
// date are left in xRetStr[1] to [3].
double sld_GetCCYRate(const QString& ccyCode)
{
    sg_ClearReturnValues(QString());
    CompanyRead r;
    r.q.SQL << "SELECT T0.CCYCode, T0.CCYRateDate, T0.CCYRate, T1.CCYName" << "  FROM SysCurrencyRates T0"
            << " INNER JOIN SysCurrencyMst T1" << "    ON T0.CCYCode = T1.CCYCode"
            << " WHERE " + codeIs("T0.CCYCode", ccyCode) << " ORDER BY T0.CCYRateDate DESC" << " LIMIT 1";
    openRead(r.q, "sld_GetCCYRate", "SysCurrencyRates");
    if (r.q.Eof())
        return 0;
    xRetStr[1] = r.q.FieldByName("CCYCode").AsString();
    xRetStr[2] = r.q.FieldByName("CCYName").AsString();
    xRetStr[3] = r.q.FieldByName("CCYRateDate").AsString();
    return r.q.FieldByName("CCYRate").AsFloat();
}

// Returns the name from the currency master, without needing a rate. For USD, xRetStr[1] is the
// stored code and name, as in "USD - US Dollar", [2] the symbol, and xRetInt[1] the numeric code.
void sld_GetCCYName(const QString& ccyCode, QString& name)
{
    sg_ClearReturnValues(QString());
    name.clear();
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SysCurrencyMst " << " WHERE " + codeIs("CCYCode", ccyCode);
    openRead(r.q, "sld_GetCCYName", "SysCurrencyMst");
    if (r.q.Eof())
        return;
    name = r.q.FieldByName("CCYName").AsString();
    xRetStr[1] = r.q.FieldByName("CCYCode").AsString() + " - " + name;
    xRetStr[2] = r.q.FieldByName("CCYSymbol").AsString();
    xRetInt[1] = r.q.FieldByName("CCYNumCode").AsInteger();
}

// Works out the modulo 10 check digit used by EAN and UPC bar codes. The weights 3, 1, 3, ...
// start at the rightmost digit, so the length does not matter, but the input must not already
// include a check digit. For "123" the sum is 3*3 + 2*1 + 1*3 = 14, and the digit that brings it
// to the next ten is 6. An empty text gives 0.
int sld_GetCheckDigit(const QString& digits)
{
    int sum = 0;
    int weight = 3;
    for (int i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits.at(i);
        // Compared with '0' and '9' directly, so digits of other scripts are refused as well,
        // along with blanks and signs; the subtraction below relies on this.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw EConvertError(
                QStringLiteral("[%1.sld_GetCheckDigit] Not a number of digits: \"%2\".").arg(kUnit, digits));
        sum += weight * (c.unicode() - '0');
        weight = weight == 3 ? 1 : 3;
    }
    // The outer remainder matters when the sum is a multiple of ten: "1234567" sums to 60, where
    // 10 - 0 would give 10 instead of the digit 0.
    return (10 - sum % 10) % 10;
}
