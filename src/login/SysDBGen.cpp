/*
 * Applies schema changes written with SQL Server style names and types to the PostgreSQL till
 * database, looking in the catalogue first so that work already done is skipped. The sdb_ routines
 * translate names and types, ask whether the object exists, and pass statements to sdb_RunAlone.
 * That runs them at once or, while a TSchemaTransaction is open, queues them for its next batch. A
 * TSchemaSnapshot can answer the look-ups from memory; each change then updates it or marks the
 * relation to be read again. Both are reached through file-wide variables, so they affect all
 * routines here.
 */
#include "SysDBGen.h"

#include "DataModule.h"
#include "DataUTIL.h"
#include "SysFuncGlobal.h"
#include "SysUnitOfWork.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>

namespace qor {
// sdb_FindColumn leaves the type and length of the column it found here, and sdb_AlterColumn reads
// them straight after. Another look-up in between would overwrite them.
QString sdbFoundType;
int sdbFoundLength = 0;
TSchemaStats sdbStats;
QStringList sdbFailures;
std::function<void(const QString&, bool)> sdbStatementHook;
} // namespace qor
using namespace qor;

// The open schema transaction of an upgrade run: the statements queued
// since the last batch was sent, and whether a refusal ended the work.
struct TSchemaTransaction::TWork {
    explicit TWork(TDBConnection& c) : uow(c) {}
    TUnitOfWork uow;
    QStringList queued;
    bool broken = false;
};

namespace {

// The unit's name in its messages, and the module of the query class.
const QString kUnit = QStringLiteral("SysDEBGen");
const QString kQueryModule = QStringLiteral("DataQuery");

// The bare catalogue name: what the catalogue stores for the name.
QString bareName(const QString& name)
{
    QString n = name.trimmed();
    n.remove('[').remove(']');
    if (n.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        n = n.mid(4);
    return n.trimmed().toLower();
}

// Raises when there is no till module, and otherwise connects on first need, so callers need not
// open the connection themselves.
void ensureTill()
{
    if (!tData)
        throw EDatabaseError(QStringLiteral("The till data module is not set up."));
    if (!tData->CorvaneTILL.Connected())
        tData->ConnectDB_TIL();
}

using SchemaWork = TSchemaTransaction::TWork;
// Points to the open run's work, which the TSchemaTransaction object owns; null means that
// statements run one by one. The run's destructor and Commit set it back to null before the work
// is destroyed, so it does not dangle.
SchemaWork* work = nullptr;

const QString kAbandoned = QStringLiteral("The schema transaction was rolled back after a failure.");

// Sends the queued statements as one batch inside the run's transaction. A
// refusal ends the transaction (nothing of the run stays), is recorded like
// a refused statement and saved to the till error file, and raises.
void flushWork()
{
    if (!work)
        return;
    // After a refusal the transaction is gone, so later statements and look-ups of the run are
    // turned away here instead of running outside it.
    if (work->broken)
        throw EQorError(kAbandoned);
    if (work->queued.isEmpty())
        return;
    // The queue is emptied before sending, so a batch that fails cannot be sent a second time.
    const QStringList statements = std::exchange(work->queued, QStringList());
    const QString batch = statements.join(QStringLiteral(";\n"));
    try {
        work->uow.Exec(batch);
    } catch (const EQorError& e) {
        work->broken = true;
        // The server judges the batch as a whole, so its statements are all counted as refused:
        // one bad statement in a batch of five adds 5.
        sdbStats.refused += int(statements.size());
        xErrMessage = "DataUTIL.til_ExecSQL - Error Executing SQL Command. Reason: " + e.Message;
        sdbFailures << xErrMessage + " (in a batch of " + QString::number(statements.size()) + " statement(s): " +
                           statements.first().simplified() + (statements.size() > 1 ? QStringLiteral(" ...)") : QStringLiteral(")"));
        sg_SaveErrorFile(xSQLPath + "SQLError-TILL.log", batch);
        if (sdbStatementHook)
            for (const QString& s : statements)
                sdbStatementHook(s, false);
        throw EQorError(xErrMessage);
    }
    // The hook hears of success once the batch was accepted, which is still before the commit.
    if (sdbStatementHook)
        for (const QString& s : statements)
            sdbStatementHook(s, true);
}

// A catalogue look-up on the till connection: inside the run's transaction
// (after the queued statements, so it sees them) when one is open, else in
// an implicit one of its own. The error text of a failure is the server's.
TRows lookup(const QString& sql)
{
    ++sdbStats.lookups;
    if (work) {
        // Sending the queue first lets the look-up see a table that was created a moment ago but
        // only queued. It also means that a look-up can raise for a statement queued earlier.
        flushWork();
        return work->uow.Exec(sql);
    }
    ensureTill();
    return uow_Read(tData->CorvaneTILL, sql);
}

QString lookupError(const QString& routine, const QString& sql, const QString& reason)
{
    // The four-argument form of arg fills the places in one pass, so a "%1" inside the SQL text is
    // not taken for a placeholder.
    return QStringLiteral("[%1.%2] SQL Error open SQL query \"%3\". Reason: %4").arg(kQueryModule, routine, sql, reason);
}

bool hasColumn(const TRows& rows, const QString& name)
{
    for (int i = 0; i < rows.Columns(); ++i)
        if (rows.Name(i).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A stated length wins: varchar(20) gives 20. Without one, varchar and text give -1 for unbounded,
// and types such as integer give 0. sdb_AlterColumn compares against these values.
int lengthOf(const TRow& r)
{
    if (!r.IsNull("character_maximum_length"))
        return r.Integer("character_maximum_length");
    const QString type = r.Text("data_type");
    return (type == QLatin1String("character varying") || type == QLatin1String("text")) ? -1 : 0;
}

// ---- the snapshot of one upgrade run

struct SnapColumn {
    QString name;
    QString dataType;    // the catalogue's type name, without length
    QString collation;   // where it differs from the type's own
    int length = 0;      // as lengthOf: -1 unbounded text, 0 none
    QString deflt;       // the default's expression, empty when none
};

struct SnapRelation {
    QString kind;                // pg_class.relkind
    QList<SnapColumn> columns;   // in their order
};

struct SnapIndex {
    QString table;
    QStringList columns;   // key and included columns
    bool primary = false;
    bool unique = false;
};

// Holds the catalogue as last read, plus the names of relations changed since. An entry named in
// pending must not be used until readPending has refreshed it.
struct Snapshot {
    QHash<QString, SnapRelation> relations;   // by catalogue name
    QMap<QString, SnapIndex> indexes;          // by name, in name order
    QSet<QString> pending;                     // relations to read again
};

// Set by the first TSchemaSnapshot object and emptied by that same object's destructor. Routines
// that find it empty ask the catalogue directly.
std::optional<Snapshot> snap;

// A QSet has no fixed order, so sorting gives the same SQL text for the same names. The set must
// not be empty, since "IN ()" is not valid SQL; readPending returns early in that case.
QString inList(const QSet<QString>& names)
{
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    QStringList quoted;
    for (const QString& n : sorted)
        quoted << sql_Quote(n);
    return quoted.join(QStringLiteral(", "));
}

// Relations of the schema with their columns (a relation without columns
// gives one row without a column), all or only the named ones.
QString relationsSQL(const QSet<QString>* only)
{
    // PostgreSQL stores the length of varchar and char with 4 added, so varchar(20) is kept as 24
    // and the query takes the 4 off. The collation is joined only where it differs from the type's
    // own, which is how a varchar made with COLLATE "C" is told apart later.
    QStringList sql = {
        "SELECT c.relname AS table_name, c.relkind::text AS relkind, a.attname AS column_name,",
        "       format_type(a.atttypid, NULL) AS data_type,",
        "       CASE WHEN a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype) AND a.atttypmod > 4",
        "            THEN a.atttypmod - 4 END AS character_maximum_length,",
        "       co.collname AS collation_name,",
        "       pg_get_expr(d.adbin, d.adrelid) AS column_default",
        "  FROM pg_class c",
        "  JOIN pg_namespace n ON n.oid = c.relnamespace",
        "  LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped",
        "  LEFT JOIN pg_type t ON t.oid = a.atttypid",
        "  LEFT JOIN pg_collation co ON co.oid = a.attcollation AND a.attcollation <> t.typcollation",
        "  LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum",
        " WHERE n.nspname = current_schema()",
        "   AND c.relkind IN ('r', 'p', 'v', 'm', 'f')"};
    if (only)
        sql << "   AND c.relname IN (" + inList(*only) + ")";
    sql << QStringLiteral(" ORDER BY c.relname, a.attnum");
    return sql.join('\n');
}

// Indexes of the schema with the columns they hold, all or only those of
// the named relations.
QString indexesSQL(const QSet<QString>* only)
{
    // indkey lists key columns and included columns alike, and holds 0 for an expression. The left
    // join keeps an index made of expressions alone as one row without a column, so its name is
    // still known.
    QStringList sql = {
        "SELECT ix.relname AS index_name, tab.relname AS table_name,",
        "       i.indisprimary::text AS is_primary, i.indisunique::text AS is_unique, a.attname AS column_name",
        "  FROM pg_index i",
        "  JOIN pg_class ix ON ix.oid = i.indexrelid",
        "  JOIN pg_class tab ON tab.oid = i.indrelid",
        "  JOIN pg_namespace n ON n.oid = ix.relnamespace",
        "  LEFT JOIN pg_attribute a ON a.attrelid = tab.oid AND a.attnum = ANY (i.indkey)",
        " WHERE n.nspname = current_schema()",
        "   AND ix.relkind IN ('i', 'I')"};
    if (only)
        sql << "   AND tab.relname IN (" + inList(*only) + ")";
    // Columns come in the table's order, not the key's order, so the list serves for membership
    // tests and not for rebuilding the index.
    sql << QStringLiteral(" ORDER BY ix.relname, a.attnum");
    return sql.join('\n');
}

// Reads the relations (all, or the named ones again) into the snapshot.
// Raises EQorError when a read fails; the snapshot is then unchanged.
void readInto(Snapshot& s, const QSet<QString>* only)
{
    // Both reads finish before the snapshot is touched; a failure of the second must not leave new
    // relations beside old indexes.
    const TRows rel = lookup(relationsSQL(only));
    const TRows idx = lookup(indexesSQL(only));
    // The old entries go first. A relation or index that no longer exists returns no rows, and
    // would otherwise stay in the snapshot for good.
    if (only) {
        for (const QString& n : *only)
            s.relations.remove(n);
        for (auto it = s.indexes.begin(); it != s.indexes.end();)
            it = only->contains(it->table) ? s.indexes.erase(it) : std::next(it);
    }
    for (const TRow r : rel) {
        // The first row of a relation creates its entry and later rows add columns to it. This is
        // why the old entry had to be removed: columns would otherwise be listed twice.
        SnapRelation& relation = s.relations[r.Text("table_name")];
        relation.kind = r.Text("relkind");
        // A relation without columns still gets its entry, so sdb_FindTable finds it.
        if (r.IsNull("column_name"))
            continue;
        SnapColumn c;
        c.name = r.Text("column_name");
        c.dataType = r.Text("data_type");
        c.collation = r.Text("collation_name");
        c.length = lengthOf(r);
        c.deflt = r.Text("column_default");
        relation.columns << c;
    }
    for (const TRow r : idx) {
        SnapIndex& ix = s.indexes[r.Text("index_name")];
        ix.table = r.Text("table_name");
        ix.primary = r.Text("is_primary") == QLatin1String("true");
        ix.unique = r.Text("is_unique") == QLatin1String("true");
        if (!r.IsNull("column_name"))
            ix.columns << r.Text("column_name");
    }
    if (only)
        s.pending.subtract(*only);
}

// Reads every pending relation again; false when that read failed.
bool readPending()
{
    if (snap->pending.isEmpty())
        return true;
    // A copy is needed because readInto walks these names and takes them out of pending at its
    // end.
    const QSet<QString> names = snap->pending;
    try {
        readInto(*snap, &names);
        return true;
    } catch (const EQorError&) {
        // The names stay pending, so the next question about them tries again. Callers fall back
        // to their own catalogue query, which raises or reports the error in their own way.
        return false;
    }
}

// The snapshot, when one is in use and knows the relation now; null when
// the caller must ask the catalogue itself.
Snapshot* snapshotFor(const QString& bareTable)
{
    if (!snap)
        return nullptr;
    // One pending name among those asked for triggers a read of all pending relations together, in
    // two queries, which saves a pair of queries for each table.
    if (snap->pending.contains(bareTable) && !readPending())
        return nullptr;
    return &*snap;
}

// The snapshot, when one is in use and knows every index name now.
Snapshot* snapshotComplete()
{
    // Looking up one table's relation is not enough for an index name, as the index may sit on any
    // table, so nothing may be pending here.
    if (!snap || !readPending())
        return nullptr;
    return &*snap;
}

// Both names must already be bare. The result points into the snapshot and is valid only until the
// snapshot next changes.
const SnapColumn* snapColumn(const Snapshot& s, const QString& bareTable, const QString& bareColumn)
{
    const auto rel = s.relations.constFind(bareTable);
    if (rel == s.relations.cend())
        return nullptr;
    for (const SnapColumn& c : rel->columns)
        if (c.name == bareColumn)
            return &c;
    return nullptr;
}

void markPending(const QString& table)
{
    if (snap)
        snap->pending.insert(bareName(table));
}

// Runs a statement that changes the relation. The snapshot reads the
// relation again before it next answers for it, unless the server refused
// the statement, which leaves everything as it was.
bool runOn(const QString& table, const QString& statement)
{
    bool ok = false;
    try {
        ok = sdb_RunAlone(statement);
    } catch (const EQorError&) {
        // After a raise it is not known whether the change took effect, so the relation is read
        // again to find out.
        markPending(table);
        throw;
    }
    // Inside a run, true means only that the statement was queued. The read that follows goes
    // through lookup, which sends the queue first, so the snapshot still picks up the change.
    if (ok)
        markPending(table);
    return ok;
}

// A dollar-quote tag that does not occur in the body.
QString dollarTag(const QString& body)
{
    // The tag changes until the body does not contain it: a body holding "$sdb$" gets "$sdb1$". A
    // tag found in the body would end the quoted text too early.
    QString tag = QStringLiteral("$sdb$");
    for (int i = 1; body.contains(tag); ++i)
        tag = QStringLiteral("$sdb%1$").arg(i);
    return tag;
}

} // namespace

// ------------------------------------------------------------------ translation

QString sdb_Name(const QString& name)
{
    // The name is made bare and then quoted, so "[dbo].[Stock]" becomes "stock" in double quotes.
    // A double quote inside the name is doubled, and null characters are removed.
    QString n = bareName(name);
    n.remove(QChar(0));
    n.replace('"', QStringLiteral("\"\""));
    return '"' + n + '"';
}

// "[CO],[Branch]" becomes the two quoted names co and branch. The text is split at every comma and
// empty parts are dropped. A part is taken whole as a name, so a sort word such as DESC must not
// be passed in.
QString sdb_ColumnList(const QString& bracketed)
{
    QStringList out;
    for (const QString& part : bracketed.split(',', Qt::SkipEmptyParts))
        out << sdb_Name(part);
    return out.join(QStringLiteral(", "));
}

// varchar and nvarchar both become PostgreSQL varchar, and only the COLLATE "C" on the first keeps
// them apart. varchar with size "20" gives varchar(20) COLLATE "C"; nvarchar with size "max" gives
// a varchar without length. A missing size counts as 1 for text types.
QString sdb_DBType(const QString& type, const QString& size)
{
    const QString t = type.trimmed().toLower();
    const QString s = size.trimmed();
    const bool unbounded = s.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0;
    const QString len = s.isEmpty() ? QStringLiteral("1") : s;
    if (t == QLatin1String("nvarchar"))
        return unbounded ? QStringLiteral("varchar") : "varchar(" + len + ")";
    if (t == QLatin1String("varchar"))
        return (unbounded ? QStringLiteral("varchar") : "varchar(" + len + ")") + " COLLATE \"C\"";
    if (t == QLatin1String("char") || t == QLatin1String("nchar"))
        return "char(" + len + ")";
    if (t == QLatin1String("int"))
        return QStringLiteral("integer");
    if (t == QLatin1String("tinyint"))
        return QStringLiteral("smallint");
    if (t == QLatin1String("bit"))
        return QStringLiteral("boolean");
    if (t == QLatin1String("float"))
        return QStringLiteral("double precision");
    if (t == QLatin1String("decimal") || t == QLatin1String("numeric"))
        return s.isEmpty() ? QStringLiteral("numeric") : "numeric(" + s + ")";
    if (t == QLatin1String("money"))
        return QStringLiteral("numeric(19,4)");
    if (t == QLatin1String("smallmoney"))
        return QStringLiteral("numeric(10,4)");
    if (t == QLatin1String("ntext") || t == QLatin1String("text"))
        return QStringLiteral("text");
    if (t == QLatin1String("image") || t == QLatin1String("varbinary") || t == QLatin1String("binary") ||
        t == QLatin1String("sql_variant"))
        return QStringLiteral("bytea");
    if (t == QLatin1String("datetime") || t == QLatin1String("datetime2") || t == QLatin1String("smalldatetime"))
        return QStringLiteral("timestamp");
    if (t == QLatin1String("uniqueidentifier"))
        return QStringLiteral("uuid");
    // A type without a rule above is passed on as the caller wrote it, so names that PostgreSQL
    // already knows, such as bigint or date, go through.
    return type.trimmed();
}

// Leads back from the catalogue's names to those the callers use, but not exactly: tinyint was
// created as smallint and comes back as smallint, and money comes back as numeric. Code that
// compares types has to allow for that.
QString sdb_TypeFromCatalogue(const QString& dataType, const QString& collation)
{
    const QString t = dataType.trimmed().toLower();
    // An empty collation means the type's own, which is read as nvarchar.
    if (t == QLatin1String("character varying"))
        return collation == QLatin1String("C") ? QStringLiteral("varchar") : QStringLiteral("nvarchar");
    if (t == QLatin1String("character"))
        return QStringLiteral("char");
    if (t == QLatin1String("text"))
        return QStringLiteral("ntext");
    if (t == QLatin1String("bytea"))
        return QStringLiteral("image");
    if (t == QLatin1String("integer"))
        return QStringLiteral("int");
    if (t == QLatin1String("double precision"))
        return QStringLiteral("float");
    if (t == QLatin1String("boolean"))
        return QStringLiteral("bit");
    if (t == QLatin1String("timestamp without time zone"))
        return QStringLiteral("datetime");
    if (t == QLatin1String("time without time zone"))
        return QStringLiteral("time");
    if (t == QLatin1String("uuid"))
        return QStringLiteral("uniqueidentifier");
    return t;   // smallint, bigint, numeric, real, date keep their names
}

// ------------------------------------------------------------------ running

bool sdb_RunAlone(const QString& statement)
{
    if (work) {
        // Queued for the run's next batch; a refusal is told when it is sent.
        if (work->broken)
            throw EQorError(kAbandoned);
        ++sdbStats.statements;
        work->queued << statement;
        return true;
    }
    sg_AddSQL(statement, QStringLiteral("NEW"));
    ++sdbStats.statements;
    bool ok = false;
    try {
        ok = tData && tData->til_ExecSQL(1);
        // A missing till module is treated like a refused statement, not raised, so it is counted
        // and recorded below.
        if (!tData)
            xErrMessage = QStringLiteral("The till data module is not set up.");
    } catch (const EQorError&) {
        // The runner could not reach the database: the caller hears of it.
        ++sdbStats.refused;
        if (sdbStatementHook)
            sdbStatementHook(statement, false);
        throw;
    }
    if (!ok) {
        ++sdbStats.refused;
        sdbFailures << statement.simplified() + " -> " + xErrMessage;
    }
    if (sdbStatementHook)
        sdbStatementHook(statement, ok);
    return ok;
}

// Answers whether the query returns a row. With mode "FC" it also leaves the type and length of
// the first row in sdbFoundType and sdbFoundLength; when no row is found they are not touched, so
// the caller clears them beforehand.
bool sdb_Local_Query(const QString& sql, const QString& mode)
{
    TRows rows;
    try {
        rows = lookup(sql);
    } catch (const EQorError& e) {
        throw EQorError(lookupError(QStringLiteral("sdb_Local_Query"), sql, e.Message));
    }
    const bool found = !rows.Empty();
    if (found && mode.compare(QLatin1String("FC"), Qt::CaseInsensitive) == 0) {
        const TRow r = rows[0];
        // The query may leave the collation out; a varchar is then reported as nvarchar.
        const QString collation = hasColumn(rows, QStringLiteral("collation_name")) ? r.Text("collation_name") : QString();
        sdbFoundType = sdb_TypeFromCatalogue(r.Text("data_type"), collation);
        sdbFoundLength = lengthOf(r);
    }
    return found;
}

QString sdb_FindTableSQL(const QString& table)
{
    // Views, materialized views, partitioned and foreign tables count as well as plain tables,
    // because they share one set of names in a schema and would block a new table of that name.
    return QStringLiteral("SELECT c.relname AS table_name FROM pg_class c ") +
           " JOIN pg_namespace n ON n.oid = c.relnamespace" + " WHERE n.nspname = current_schema()" +
           "   AND c.relkind IN ('r', 'p', 'v', 'm', 'f')" + "   AND c.relname = " + sql_Quote(bareName(table));
}

bool sdb_FindTable(const QString& table)
{
    // The snapshot is asked first. A catalogue read that fails answers false as well, with the
    // reason left in xErrMessage and sdbFailures.
    if (const Snapshot* s = snapshotFor(bareName(table)))
        return s->relations.contains(bareName(table));
    const QString sql = sdb_FindTableSQL(table);
    try {
        return sdb_Local_Query(sql, QStringLiteral("N"));
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.sdb_FindTable] Falied to open SQL query \"%2\". Reason: %3").arg(kUnit, sql, e.Message);
        sdbFailures << xErrMessage;
        return false;
    }
}

bool sdb_FindColumn(const QString& table, const QString& column)
{
    // Cleared at the start, so a column that is not found leaves an empty type and length 0
    // instead of those of an earlier look-up.
    sdbFoundType.clear();
    sdbFoundLength = 0;
    if (const Snapshot* s = snapshotFor(bareName(table))) {
        const SnapColumn* c = snapColumn(*s, bareName(table), bareName(column));
        if (!c)
            return false;
        sdbFoundType = sdb_TypeFromCatalogue(c->dataType, c->collation);
        sdbFoundLength = c->length;
        return true;
    }
    const QString sql =
        QStringList{"SELECT format_type(a.atttypid, NULL) AS data_type,",
                    "       CASE WHEN a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype) AND a.atttypmod > 4",
                    "            THEN a.atttypmod - 4 END AS character_maximum_length,",
                    "       co.collname AS collation_name",
                    "  FROM pg_attribute a",
                    "  JOIN pg_class c ON c.oid = a.attrelid",
                    "  JOIN pg_namespace n ON n.oid = c.relnamespace",
                    "  JOIN pg_type t ON t.oid = a.atttypid",
                    "  LEFT JOIN pg_collation co ON co.oid = a.attcollation AND a.attcollation <> t.typcollation",
                    " WHERE n.nspname = current_schema()",
                    "   AND c.relname = " + sql_Quote(bareName(table)),
                    "   AND a.attname = " + sql_Quote(bareName(column)),
                    "   AND a.attnum > 0 AND NOT a.attisdropped"}
            .join('\n');
    try {
        return sdb_Local_Query(sql, QStringLiteral("FC"));
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.sdb_FindColumn] Falied to open SQL query \"%2\". Reason: %3").arg(kUnit, sql, e.Message);
        sdbFailures << xErrMessage;
        return false;
    }
}

// ------------------------------------------------------------------ tables

bool sdb_CreateTable(const QString& table, const QString& statement)
{
    // A table of that name is left as it is, whatever columns it has; missing columns are a matter
    // for sdb_AddColumn.
    if (sdb_FindTable(table))
        return true;
    runOn(table, statement);
    // The suffix goes on before the name is made bare, which still comes out right:
    // "[dbo].[Stock]_idx00" loses its brackets and prefix and becomes stock_idx00. The statement
    // passed in has to create the recid column that the key uses.
    const QString name = table.trimmed();
    runOn(table, "ALTER TABLE " + sdb_Name(name) + " " + " ADD CONSTRAINT " + sdb_Name(name + "_idx00") +
                 " PRIMARY KEY (recid)");
    return true;
}

bool sdb_DropTable(const QString& table)
{
    if (!sdb_FindTable(table))
        return true;
    bool ok = false;
    try {
        ok = sdb_RunAlone("DROP TABLE " + sdb_Name(table));
    } catch (const EQorError&) {
        markPending(table);
        throw;
    }
    // The table is known to be gone, so it and its indexes are taken out of the snapshot directly,
    // which spares a new read.
    if (ok && snap) {
        const QString bare = bareName(table);
        snap->relations.remove(bare);
        for (auto it = snap->indexes.begin(); it != snap->indexes.end();)
            it = it->table == bare ? snap->indexes.erase(it) : std::next(it);
    }
    return ok;
}

// ------------------------------------------------------------------ columns

bool sdb_AddColumn(const QString& table, const QString& column, const QString& type, const QString& size,
                   const QString& deflt)
{
    // False here means that nothing was added, because the column exists already or, further down,
    // because the server refused it. The drop routines differ: they answer true when there is
    // nothing to do.
    if (sdb_FindColumn(table, column))
        return false;
    QString definition;
    // Type names are compared exactly, so callers pass them in lower case. Rows already in the
    // table need a value for a NOT NULL column, which is what the default supplies.
    if (type == QLatin1String("varchar") || type == QLatin1String("nvarchar") || type == QLatin1String("char")) {
        const QString value = deflt.trimmed().isEmpty() ? QString() : deflt;
        // For type varchar, size "10" and default "N", the column becomes varchar(10) COLLATE "C",
        // not null, with N as its default. A default of blanks alone is replaced by an empty text.
        definition = sdb_DBType(type, size) + " NOT NULL DEFAULT (" + sql_Quote(value) + ") ";
    } else if (type == QLatin1String("ntext") || type == QLatin1String("text") || type == QLatin1String("image")) {
        definition = sdb_DBType(type, QString()) + " NOT NULL DEFAULT ('') ";
    } else if (type == QLatin1String("float") || type == QLatin1String("int") || type == QLatin1String("smallint") ||
               type == QLatin1String("bigint") || type == QLatin1String("decimal") || type == QLatin1String("tinyint") ||
               type == QLatin1String("smallmoney") || type == QLatin1String("money") || type == QLatin1String("numeric")) {
        // The size is not passed on for numbers, so decimal becomes numeric without a fixed
        // precision.
        definition = sdb_DBType(type, QString()) + " NOT NULL DEFAULT (0)";
    } else {
        // Other types, such as datetime and bit, get neither a default nor NOT NULL, so existing
        // rows hold null.
        definition = sdb_DBType(type, QString());
    }
    return runOn(table, "ALTER TABLE " + sdb_Name(table) + " " + "ADD COLUMN " + sdb_Name(column) + " " + definition);
}

// Changes the length of a text column, or makes it unbounded. The database
// rebuilds the indexes that hold the column itself, so they stay in place.
// A column that is unbounded text already is left alone.
bool sdb_AlterColumn(const QString& table, const QString& column, const QString& type, const QString& size)
{
    // This call also sets sdbFoundType and sdbFoundLength, which the tests below read.
    if (!sdb_FindColumn(table, column))
        return true;
    // A column that now has another type is left alone, since only the length is meant to change
    // here. The names must match in the form that sdb_TypeFromCatalogue gives.
    if (sdbFoundType != type)
        return true;
    const bool unbounded = size.trimmed().compare(QLatin1String("max"), Qt::CaseInsensitive) == 0;
    // Size "20" against a varchar(20) ends here, while "30" goes on to alter the column.
    if (!unbounded && size.trimmed().toInt() == sdbFoundLength)
        return true;
    if (unbounded && sdbFoundLength == -1)
        return true;
    // For varchar the new type repeats COLLATE "C". Without it PostgreSQL would put the column
    // back on the type's own collation, and the next look-up would report it as nvarchar.
    const QString newType = (type == QLatin1String("varchar") || type == QLatin1String("nvarchar"))
                                ? sdb_DBType(type, size)
                                : sdb_DBType(type, QString());
    return runOn(table, "ALTER TABLE " + sdb_Name(table) + " " + " ALTER COLUMN " + sdb_Name(column) + " TYPE " +
                        newType);
}

QString sdb_FindColumnConstraint(const QString& table, const QString& column)
{
    // The database keeps a column's default without a name; its expression
    // stands for the constraint.
    if (const Snapshot* s = snapshotFor(bareName(table))) {
        const auto rel = s->relations.constFind(bareName(table));
        const SnapColumn* c = snapColumn(*s, bareName(table), bareName(column));
        // Only plain tables answer, as in the query below. A found column proves that its relation
        // exists, so rel is read only after c has been tested.
        return c && rel->kind == QLatin1String("r") ? c->deflt : QString();
    }
    const QString sql =
        QStringList{"SELECT t.relname AS tablename, a.attname AS columnname,",
                    "       pg_get_expr(d.adbin, d.adrelid) AS \"constraint\"",
                    "  FROM pg_attrdef d",
                    "  JOIN pg_class t ON t.oid = d.adrelid",
                    "  JOIN pg_namespace n ON n.oid = t.relnamespace",
                    "  JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum",
                    " WHERE t.relkind = 'r'",
                    "   AND n.nspname = current_schema()",
                    "   AND t.relname = " + sql_Quote(bareName(table)),
                    "   AND a.attname = " + sql_Quote(bareName(column))}
            .join('\n');
    TRows rows;
    try {
        rows = lookup(sql);
    } catch (const EQorError& e) {
        throw EQorError(lookupError(QStringLiteral("sdb_FindColumnConstraint"), sql, e.Message));
    }
    // Empty text means that the column has no default, or that there is no such column.
    return rows.Empty() ? QString() : rows[0].Text("constraint");
}

bool sdb_DropColumn(const QString& table, const QString& column)
{
    if (!sdb_FindColumn(table, column))
        return true;
    QString constraint;
    try {
        // Outside a snapshot this is a second catalogue read and may raise; the column is then
        // kept and the failure recorded.
        constraint = sdb_FindColumnConstraint(table, column);
    } catch (const EQorError& e) {
        xErrMessage = QStringLiteral("[%1.sdb_DropColumn] Falied to check constraint on table \"%2\" and column \"%3\". Reason: %4")
                          .arg(kUnit, table, column, e.Message);
        sdbFailures << xErrMessage;
        return false;
    }
    // The default goes first, and when that is refused the column is not dropped. After DROP
    // DEFAULT the relation is pending, so a later question reads it again.
    if (!constraint.trimmed().isEmpty()) {
        if (!runOn(table, "ALTER TABLE " + sdb_Name(table) + " ALTER COLUMN " + sdb_Name(column) + " DROP DEFAULT"))
            return false;
    }
    return runOn(table, "ALTER TABLE " + sdb_Name(table) + " " + " DROP COLUMN " + sdb_Name(column));
}

// ------------------------------------------------------------------ indexes

namespace {
QString indexLookupSQL(const QString& indexName)
{
    // Index names are unique within a schema in PostgreSQL, so the table is not part of the
    // question. Kind "I" is the index of a partitioned table.
    return QStringLiteral("SELECT c.relname FROM pg_class c ") + " JOIN pg_namespace n ON n.oid = c.relnamespace" +
           " WHERE c.relkind IN ('i', 'I')" + "   AND n.nspname = current_schema()" +
           "   AND c.relname = " + sql_Quote(bareName(indexName));
}

// Whether an index of that name exists anywhere in the schema. Raises like
// sdb_Local_Query when the catalogue cannot be read.
bool indexExists(const QString& indexName)
{
    if (const Snapshot* s = snapshotComplete())
        return s->indexes.contains(bareName(indexName));
    return sdb_Local_Query(indexLookupSQL(indexName), QStringLiteral("N"));
}

// Splits like sdb_ColumnList but leaves the names unquoted, because the snapshot compares them
// with names as the catalogue returns them.
QStringList bareColumns(const QString& bracketed)
{
    QStringList out;
    for (const QString& part : bracketed.split(',', Qt::SkipEmptyParts))
        out << bareName(part);
    return out;
}
} // namespace

bool sdb_CreateIndex(const QString& table, const QString& indexName, const QString& columns, const QString& include)
{
    // Only the name is compared. An index of that name with other columns, or on another table,
    // counts as present and is not rebuilt.
    if (indexExists(indexName))
        return true;
    // Columns "[CO],[Code]" with include "[Price]" give an index on co and code that also carries
    // price.
    QString sql = "CREATE INDEX " + sdb_Name(indexName) + " ON " + sdb_Name(table) + " " + " (" +
                  sdb_ColumnList(columns.trimmed()) + ")";
    if (!include.trimmed().isEmpty())
        sql += " INCLUDE (" + sdb_ColumnList(include) + ") ";
    bool ok = false;
    try {
        ok = sdb_RunAlone(sql);
    } catch (const EQorError&) {
        markPending(table);
        throw;
    }
    // What was created is known, so the entry is added without a new read. Primary and unique stay
    // false, which fits a plain CREATE INDEX.
    if (ok && snap) {
        SnapIndex ix;
        ix.table = bareName(table);
        ix.columns = bareColumns(columns) + bareColumns(include);
        snap->indexes.insert(bareName(indexName), ix);
    }
    return ok;
}

bool sdb_DropIndex(const QString& table, const QString& indexName)
{
    Q_UNUSED(table);
    if (!indexExists(indexName))
        return true;
    // The owner has to be found before the drop, because the snapshot entry that names it is
    // removed afterwards.
    const QString bare = bareName(indexName);
    // The index may belong to another table than the one named.
    const QString owner = snap && snap->indexes.contains(bare) ? snap->indexes.value(bare).table : bareName(table);
    bool ok = false;
    try {
        // DROP INDEX in PostgreSQL takes the index name alone, without a table.
        ok = sdb_RunAlone("DROP INDEX " + sdb_Name(indexName));
    } catch (const EQorError&) {
        markPending(owner);
        throw;
    }
    if (ok && snap)
        snap->indexes.remove(bare);
    return ok;
}

bool sdb_CheckIndexDependency(const QString& table, const QString& column, const QString& dropFlag)
{
    if (const Snapshot* s = snapshotFor(bareName(table))) {
        // Names are gathered before anything is dropped, because sdb_DropIndex removes entries
        // from the very map this loop walks.
        QStringList names;
        for (auto it = s->indexes.cbegin(); it != s->indexes.cend(); ++it)
            if (it->table == bareName(table) && !it->primary && !it->unique && it->columns.contains(bareName(column)))
                names << it.key();
        // Anything but "N" or "n" drops the indexes, an empty flag included.
        if (dropFlag.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0) {
            for (const QString& name : names) {
                try {
                    sdb_DropIndex(table, name);
                } catch (const EQorError& e) {
                    throw EQorError(lookupError(QStringLiteral("sdb_CheckIndexDependency"), name, e.Message));
                }
            }
        }
        // True says that indexes on the column were found, including when they have just been
        // dropped.
        return !names.isEmpty();
    }
    const QString sql = QStringList{"SELECT ix.relname AS indexname, a.attname AS \"Column Name\"",
                                    "  FROM pg_index i",
                                    " INNER JOIN pg_class ix",
                                    "    ON ix.oid = i.indexrelid",
                                    " INNER JOIN pg_class tab",
                                    "    ON tab.oid = i.indrelid",
                                    " INNER JOIN pg_namespace n",
                                    "    ON n.oid = tab.relnamespace",
                                    " INNER JOIN pg_attribute a",
                                    "    ON a.attrelid = tab.oid",
                                    "   AND a.attnum = ANY (i.indkey)",
                                    " WHERE NOT i.indisprimary",
                                    "   AND NOT i.indisunique",
                                    "   AND n.nspname = current_schema()",
                                    "   AND tab.relname = " + sql_Quote(bareName(table)),
                                    "   AND a.attname = " + sql_Quote(bareName(column)),
                                    " ORDER BY ix.relname, tab.relname"}
                            .join('\n');
    TRows rows;
    try {
        rows = lookup(sql);
    } catch (const EQorError& e) {
        throw EQorError(lookupError(QStringLiteral("sdb_CheckIndexDependency"), sql, e.Message));
    }
    const bool found = !rows.Empty();
    QStringList names;
    // The query is limited to one column, so each index appears once and no name is dropped twice.
    for (const TRow r : rows)
        names << r.Text("indexname");
    if (dropFlag.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0) {
        for (const QString& name : names) {
            try {
                sdb_DropIndex(table, name);
            } catch (const EQorError& e) {
                throw EQorError(lookupError(QStringLiteral("sdb_CheckIndexDependency"), sql, e.Message));
            }
        }
    }
    return found;
}

// ------------------------------------------------------------------ routines

bool sdb_DropProcedure(const QString& name)
{
    // Drops every routine of that name in the schema, whatever its arguments,
    // and succeeds when there is none.
    const QString body = QStringList{"DECLARE r record;",
                                    "BEGIN",
                                    "  FOR r IN SELECT p.oid::regprocedure AS sig FROM pg_proc p",
                                    "            WHERE p.pronamespace = current_schema()::regnamespace",
                                    "              AND p.proname = " + sql_Quote(bareName(name)),
                                    "  LOOP",
                                    "    EXECUTE 'DROP ROUTINE ' || r.sig::text;",
                                    "  END LOOP;",
                                    "END"}
                             .join('\n');
    // Dollar quoting lets the body keep its own quotes and semicolons, also when the statement is
    // joined with others in a batch. Each regprocedure text includes the argument types, so
    // overloads are dropped one by one.
    const QString tag = dollarTag(body);
    return sdb_RunAlone("DO " + tag + "\n" + body + "\n" + tag);
}

// ------------------------------------------------------------------ snapshot

TSchemaSnapshot::TSchemaSnapshot()
{
    if (snap)
        return;   // one is in use already; it stays the one
    // Filled as a local value and moved into place only when complete, so a failed read leaves no
    // half-filled snapshot in use.
    Snapshot s;
    try {
        readInto(s, nullptr);
    } catch (const EQorError&) {
        return;   // the routines ask the catalogue themselves
    }
    snap = std::move(s);
    m_active = true;
}

TSchemaSnapshot::~TSchemaSnapshot()
{
    // Only the object that set the snapshot clears it; a nested one that found it in use leaves it
    // for the outer one.
    if (m_active)
        snap.reset();
}

bool sdb_SnapshotActive() { return snap.has_value(); }

std::optional<QList<TCatalogueColumn>> sdb_SnapshotColumnsNamed(const QStringList& upperNames)
{
    const Snapshot* s = snapshotComplete();   // every pending relation read again
    // No value tells the caller to ask the catalogue itself, whereas an empty list means that no
    // column has these names.
    if (!s)
        return std::nullopt;
    QList<TCatalogueColumn> out;
    for (auto rel = s->relations.cbegin(); rel != s->relations.cend(); ++rel) {
        // The information schema lists tables, views and foreign tables.
        if (rel->kind == QLatin1String("m"))
            continue;
        // The names must be given in capitals: "CO" finds the column stored as co.
        for (const SnapColumn& c : rel->columns)
            if (upperNames.contains(c.name.toUpper()))
                out << TCatalogueColumn{rel.key(), c.name, c.length};
    }
    // The relations come out of a hash in no fixed order. Comparing UTF-8 bytes gives the list a
    // stable order that does not depend on a locale.
    std::sort(out.begin(), out.end(), [](const TCatalogueColumn& a, const TCatalogueColumn& b) {
        const QByteArray ta = a.table.toUtf8(), tb = b.table.toUtf8();
        return ta != tb ? ta < tb : a.column.toUtf8() < b.column.toUtf8();
    });
    return out;
}

// ------------------------------------------------------------------ transaction

TSchemaTransaction::TSchemaTransaction()
{
    // Statements go to one file-wide run, so a second one is refused instead of mixing its queue
    // with the first.
    if (work)
        throw EQorError(QStringLiteral("[%1.TSchemaTransaction] A schema transaction is open already.").arg(kUnit));
    ensureTill();
    m_work = std::make_unique<SchemaWork>(tData->CorvaneTILL);
    // Set last, so a raise while connecting or starting the work leaves the routines in their
    // one-by-one mode.
    work = m_work.get();
}

TSchemaTransaction::~TSchemaTransaction()
{
    // Cleared before the work is destroyed, so nothing can queue into it while it rolls back.
    work = nullptr;
    m_work.reset();   // rolls back what was not committed
}

// Lets the caller choose where a refusal of queued statements shows up, instead of waiting for the
// next look-up or the commit.
void TSchemaTransaction::Flush() { flushWork(); }

void TSchemaTransaction::Commit()
{
    // The rest of the queue goes first. If this raises, nothing is committed and the destructor
    // rolls the run back.
    flushWork();
    // Kept because the shared pointer is cleared before the commit. An object can be committed
    // only once, as there is no work left afterwards.
    SchemaWork* w = work;
    work = nullptr;   // whatever Commit answers, the transaction has ended
    try {
        w->uow.Commit();
    } catch (...) {
        // A failed commit destroys the work at once, so the till connection is not held until this
        // object goes out of scope.
        m_work.reset();
        throw;
    }
    m_work.reset();
}
