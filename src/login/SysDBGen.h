#pragma once
// The schema toolkit of the local till database (routines sdb_). Every
// change to the till database's structure goes through these routines; each
// makes one change and first asks the database's catalogue (or the run's
// snapshot of it) whether the change is still needed, so the same calls create an empty database, complete an
// older one and leave a current one alone.
//
// Names, type names, sizes and defaults are taken as texts in the system's
// own terms: table and column names in any letter case (the catalogue is
// searched without regard to case, since unquoted names fold to lower case),
// type names "nvarchar", "varchar", "char", "int", "float", "ntext", "image"
// and the rest, sizes as decimal texts or "max" for unbounded text.
//
// Outside a schema transaction every statement runs alone: it is put into
// the SQL batch as a new batch and run by the till data module's runner, each
// in a transaction of its own. Inside one (TSchemaTransaction, the upgrade
// run) the statements are queued and sent in batches within that one
// transaction, and the look-ups read inside it. Nothing is shown; a failure
// leaves its text in xErrMessage.
//
// Every name the toolkit writes into a statement is a quoted identifier,
// lower-cased first, so it names exactly the table, column or index that an
// unquoted name would, and a name read from the catalogue can never become
// part of the statement's text.
//
// Outside an upgrade run each routine asks the catalogue itself. During a
// run (TSchemaSnapshot) the catalogue is read once, into a snapshot of the
// relations, their columns with type, length and default, and the indexes
// with their columns; the routines decide from it, and every statement they
// run refreshes what it may have changed.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

// The column that sdb_FindColumn found last: its type in the system's type
// names and its length (0 when the type has none, -1 for unbounded text).
// Both are cleared at the start of every sdb_FindColumn.
extern QString sdbFoundType;
extern int sdbFoundLength;

// What the toolkit sent since the counters were last reset: statements run
// (each alone), statements the server refused, catalogue look-ups made.
struct TSchemaStats {
    int statements = 0;
    int refused = 0;
    int lookups = 0;
};
extern TSchemaStats sdbStats;

// Every refused statement and failed look-up, one text each, until cleared.
// The till database upgrade reads it to tell its caller what failed.
extern QStringList sdbFailures;

// Called with every statement the toolkit runs and whether it succeeded.
extern std::function<void(const QString& statement, bool ok)> sdbStatementHook;

} // namespace qor

// ---- translation of names and types for the database
// A table, column, index or routine name as the statements write it: blanks
// and square brackets removed, a "dbo." owner dropped, lower case, then
// quoted as an identifier ("SYSAudit" -> "\"sysaudit\"", a double quote
// inside doubled).
QString sdb_Name(const QString& name);
// "[CO], [Branch], [Account]" -> "\"co\", \"branch\", \"account\"".
QString sdb_ColumnList(const QString& bracketed);
// The database type for a system type and size: "nvarchar","20" ->
// "varchar(20)", "nvarchar","max" -> "varchar", "float" -> "double precision",
// "ntext" -> "text", "image" -> "bytea", "int" -> "integer". Single-byte text
// ("varchar") carries the byte collation "C", which tells it apart from
// Unicode text when the catalogue is read.
QString sdb_DBType(const QString& type, const QString& size);
// The system type name for a catalogue data type (and collation).
QString sdb_TypeFromCatalogue(const QString& dataType, const QString& collation);

// ---- the routines
// Opens the SQL text; true when it yields a row. Mode "FC" also stores the
// row's DATA_TYPE and CHARACTER_MAXIMUM_LENGTH as the found column. Raises
// EQorError when the query cannot be opened.
bool sdb_Local_Query(const QString& sql, const QString& mode);
// The catalogue look-up of sdb_FindTable.
QString sdb_FindTableSQL(const QString& table);
bool sdb_FindTable(const QString& table);
bool sdb_FindColumn(const QString& table, const QString& column);
// Creates the table with the statement, and its primary key, only when the
// table is missing. Always true.
bool sdb_CreateTable(const QString& table, const QString& statement);
bool sdb_DropTable(const QString& table);
bool sdb_AddColumn(const QString& table, const QString& column, const QString& type, const QString& size,
                   const QString& deflt);
// Changes the length of an existing text column of the given type, or
// makes it unbounded ("max"); a column of another type, of that length, or
// unbounded already when "max" is asked, is left alone. True when nothing
// needed doing, else the run's answer.
bool sdb_AlterColumn(const QString& table, const QString& column, const QString& type, const QString& size);
bool sdb_DropColumn(const QString& table, const QString& column);
bool sdb_CreateIndex(const QString& table, const QString& indexName, const QString& columns,
                     const QString& include);
bool sdb_DropIndex(const QString& table, const QString& indexName);
bool sdb_CheckIndexDependency(const QString& table, const QString& column, const QString& dropFlag);
QString sdb_FindColumnConstraint(const QString& table, const QString& column);
bool sdb_DropProcedure(const QString& name);

// Runs one statement alone on the till database: a new SQL batch holding
// only it, run by til_ExecSQL. The answer is the runner's. Inside a schema
// transaction the statement is queued for the next batch instead and the
// answer is true; a refusal is told when the batch is sent.
bool sdb_RunAlone(const QString& statement);

// ---- the schema transaction of one upgrade run
// While an object of this class lives, the toolkit works inside one
// transaction on the till connection: its statements are queued and sent as
// one batch before the next catalogue look-up (which then sees them), at
// Flush and at Commit; the look-ups read inside the transaction. When the
// server refuses a batch, the whole transaction is rolled back, the refusal
// goes to sdbFailures and the till error file, and Flush (or the look-up, or
// any later statement) raises EQorError. Leaving the scope without Commit
// rolls back everything the run did, so the till database is either
// upgraded or left as it was. Raises when the till connection cannot be
// opened.
class TSchemaTransaction {
public:
    struct TWork;

    TSchemaTransaction();
    ~TSchemaTransaction();
    TSchemaTransaction(const TSchemaTransaction&) = delete;
    TSchemaTransaction& operator=(const TSchemaTransaction&) = delete;

    // Sends what is queued; raises when the server refuses it.
    void Flush();
    // Sends what is queued and commits; raises when either fails (as
    // TUnitOfWork::Commit, a lost answer to COMMIT is settled with the
    // server first). The transaction has ended either way.
    void Commit();

private:
    std::unique_ptr<TWork> m_work;
};

// ---- the catalogue snapshot of one upgrade run
// While an object of this class lives, the toolkit's look-ups are answered
// from one reading of the till database's catalogue. A relation that a
// statement of the toolkit changed (or may have changed, when the statement
// could not be sent) is read again, with its indexes, the next time it is
// asked about; the index names of the whole database are read again when
// such a relation is pending. When the first reading fails (the database
// cannot be reached), no snapshot is in use and every routine asks the
// catalogue itself, with the errors it reports then.
class TSchemaSnapshot {
public:
    TSchemaSnapshot();
    ~TSchemaSnapshot();
    TSchemaSnapshot(const TSchemaSnapshot&) = delete;
    TSchemaSnapshot& operator=(const TSchemaSnapshot&) = delete;
    bool Active() const { return m_active; }

private:
    bool m_active = false;
};

// A column of the catalogue as the description passes read it: the length
// is -1 for unbounded text and 0 for types without a length.
struct TCatalogueColumn {
    QString table;
    QString column;
    int length = 0;
};
// The columns whose upper-case name is one of the names, of every table,
// view and foreign table, ordered by table and column name, as the
// information schema lists them. Answered from the snapshot; nothing when no
// snapshot is in use or a pending relation cannot be read again (the caller
// then asks the catalogue itself).
std::optional<QList<TCatalogueColumn>> sdb_SnapshotColumnsNamed(const QStringList& upperNames);
bool sdb_SnapshotActive();
