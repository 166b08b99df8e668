/*
 * Collects SQL statements into one pending batch and builds pieces of SQL text. Statements gather
 * in the shared xSQLMemo1 until they are cleared or mode "NEW" starts afresh, and TSideBatch sets
 * the pending ones aside while a nested batch is built. Values are quoted with sql_Quote, while
 * names used as identifiers pass checkIdentifier, which raises EQorError on a bad one.
 */
#include "SysFuncGlobal.h"

#include "DataQuery.h"

#include <QRegularExpression>

// The global unit's SQL batch, audit stamps and SQL text.

using namespace qor;

// ------------------------------------------------------------------ SQL batch

bool sg_AddSQL(const QString& statement, const QString& mode)
{
    // Any mode other than "NEW" (in whatever case) appends to what is already pending.
    if (mode.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0)
        xSQLMemo1.Clear();
    xSQLMemo1.Add(statement + " ;");
    return true;
}

void sg_ClearSQL() { xSQLMemo1.Clear(); }

// The initialiser list copies the pending lines before the body can empty them for Fresh.
TSideBatch::TSideBatch(TStart start) : m_saved(xSQLMemo1.Lines)
{
    if (start == Fresh)
        xSQLMemo1.Clear();
}

TSideBatch::~TSideBatch()
{
    if (!m_keep)
        xSQLMemo1.Lines = m_saved;
}

// ------------------------------------------------------------------ audit stamps and SQL text

QString sg_DTOValues()
{
    // The closing bracket ends the caller's VALUES list, so these four values must come last in
    // it.
    return sql_Quote(sg_GetDate(0)) + "," + sql_Quote(sg_GetTime()) + "," + sql_Quote(xUserCode) + "," +
           sql_Quote(xComputerName.left(20)) + ")";
}

QString sg_DTOUpdate()
{
    return "DTODate  = " + sql_Quote(sg_GetDate(0)) + "," + "DTOTime  = " + sql_Quote(sg_GetTime()) + "," +
           "DTOUser  = " + sql_Quote(xUserCode) + "," + "DTOMacID = " + sql_Quote(xComputerName.left(20));
}

QString sg_UserStamp() { return sg_GetDate(0) + " - " + sg_GetTime() + " - " + xUserCode; }

QString sg_QuotedList(const QStringList& values)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << sql_Quote(v);
    return quoted.join(QStringLiteral(", "));
}

namespace {
// Names the program builds into SQL text as identifiers.
void checkIdentifier(const QString& name, const char* what)
{
    // An identifier cannot be quoted like a value here, so its characters are restricted instead;
    // an empty name is refused too.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw EQorError(QStringLiteral("Invalid %1 \"%2\"").arg(QLatin1String(what), name));
}
} // namespace

QString sg_TempTableName(const QString& name)
{
    const QString n = name.trimmed();
    checkIdentifier(n, "work table name");
    return "tmp_" + n + "_" + xSPID.trimmed();
}

QString sg_SearchFilter(const QString& searchText, const QString& column1, const QString& column2)
{
    // Blank pieces are dropped but still count towards the five: "a++b+c+d+e" searches for a, b, c
    // and d.
    const QStringList pieces = searchText.trimmed().split('+');
    QStringList words;
    for (int i = 0; i < pieces.size() && i < 5; ++i)
        if (!pieces[i].trimmed().isEmpty())
            words << pieces[i];
    if (words.isEmpty())
        return QString();

    const auto group = [&](const QString& column) {
        checkIdentifier(column, "search column");
        QString g = QStringLiteral("( ");
        for (int i = 0; i < words.size(); ++i) {
            // The user's own "%" and "_" keep their wildcard meaning; a
            // backslash is only a character, as the user typed it.
            QString pattern = words[i];
            pattern.replace('\\', QStringLiteral("\\\\"));
            if (i > 0)
                g += QStringLiteral(" AND ");
            g += "(T0." + column + " ILIKE " + sql_Quote("%" + pattern + "%") + ")";
        }
        return g + QStringLiteral(") ");
    };
    QString result = group(column1.trimmed());
    // The outer brackets keep the OR from escaping the caller's other AND conditions.
    if (!column2.trimmed().isEmpty())
        result = "( " + result + " OR " + group(column2.trimmed()) + ") ";
    return " AND " + result;
}
