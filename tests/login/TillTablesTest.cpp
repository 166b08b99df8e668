// The till database's tables: the table data holds what the schema
// describes (counts per kind of table, column counts, the quirks), and the
// creation steps build every table with exactly its columns on an empty
// database, touching nothing on a second run.
#include "SysDBGen.h"
#include "SysTillDBData.h"
#include "SysTillDBMods.h"
#include "TestEnv.h"
#include "TillProbe.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace tillprobe;

namespace {

// Finds a table definition by name, ignoring case, so a test may write "ImportHeader" however the
// schema spells it. It returns the address of the entry in the list, or nullptr when no entry
// matches. The callers below dereference the result at once, so the name they pass must be in the
// list.
const tilldb::TTableDef* table(const char* name)
{
    for (const auto& t : tilldb::Tables())
        if (QString::fromLatin1(t.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Unlike table(), this lookup is case-sensitive: "header" and "line" must be written just as the
// definitions have them.
const tilldb::TFamilyDef* family(const char* name)
{
    for (const auto& f : tilldb::Families())
        if (QLatin1String(f.name) == QLatin1String(name))
            return &f;
    return nullptr;
}

// Builds the column list the catalogue should report for a definition. The definitions leave out
// recid, so it is put first; the other names follow in definition order, in lower case because
// PostgreSQL folds unquoted names. A definition of 130 columns therefore gives 131 names.
QStringList columnNames(const tilldb::TColumnDef* columns, int count)
{
    QStringList out{QStringLiteral("recid")};
    for (int i = 0; i < count; ++i)
        out << QString::fromLatin1(columns[i].name).toLower();
    return out;
}

// Checks the compiled-in schema data alone and needs no database. The totals are fixed numbers, so
// adding or removing a table, column, index or step means changing them here too.
TEST(TillTableData, HoldsTheDescribedSchema)
{
    QMap<QString, int> perGroup;
    int columns = 0;
    QSet<QString> names;
    for (const auto& t : tilldb::Tables()) {
        ++perGroup[QString::fromLatin1(t.group)];
        columns += t.columnCount;
        names << QString::fromLatin1(t.name).toLower();
        // Names go into the set in lower case, so two columns that differ only in case collapse
        // into one and the set ends up smaller than columnCount. The database would refuse such a
        // table, as both names fold to the same one.
        QSet<QString> own;
        for (int i = 0; i < t.columnCount; ++i)
            own << QString::fromLatin1(t.columns[i].name).toLower();
        EXPECT_EQ(own.size(), t.columnCount) << t.name << ": column names differ only in case";
    }
    const QMap<QString, int> expected = {{"control", 26}, {"users", 18},        {"debtors", 6},    {"stock", 12},
                                         {"pricing", 16}, {"tills", 14},        {"loyalty", 5},    {"import", 2},
                                         {"docwork", 8},  {"goodsreceived", 17}, {"purchasing", 15}};
    // Comparing whole maps also catches a group that is not expected at all, not just a wrong
    // count. The expected counts add up to 139 single tables.
    EXPECT_EQ(perGroup, expected);

    int members = 0;
    for (const auto& f : tilldb::Families()) {
        members += f.memberCount;
        for (int i = 0; i < f.memberCount; ++i)
            names << QString::fromLatin1(f.members[i]).toLower();
        columns += f.memberCount * f.columnCount;
    }
    EXPECT_EQ(tilldb::Families().size(), 7u);
    EXPECT_EQ(members, 22);
    // The 139 single tables and 22 family members make 161 names; the two import tables occur in
    // both lists, so 159 distinct names remain.
    EXPECT_EQ(names.size(), 159) << "the import tables are family members and have stand-alone lists";
    // The loops counted the import tables twice, once with their own lists and once as family
    // members. Taking off the 130 and 110 columns of their own lists leaves each table counted
    // once, without recid.
    EXPECT_EQ(columns - table("ImportHeader")->columnCount - table("ImportDetails")->columnCount, 4759);

    // Column counts the schema states, and the two stand-alone lists.
    const QMap<QString, int> counts = {{"TempGRVDetl", 101}, {"TempPurOrdDet", 109}, {"TempGRVHead", 60},
                                       {"TempPURXPODet", 72}, {"TempDocDet", 52},    {"TempPURXPOHdrRule", 17},
                                       {"ImportHeader", 130}, {"ImportDetails", 110}};
    for (auto it = counts.begin(); it != counts.end(); ++it)
        EXPECT_EQ(table(it.key().toLatin1().constData())->columnCount, it.value()) << it.key().toStdString();
    EXPECT_EQ(family("header")->columnCount, 134);
    EXPECT_EQ(family("line")->columnCount, 133);
    const auto* import = table("ImportHeader");
    // The last column tells the two shapes of this table apart: its own list ends in PembaDiscVAT,
    // while the table built through its family ends in docoriginref, as the next test checks.
    EXPECT_STREQ(import->columns[import->columnCount - 1].name, "PembaDiscVAT");
    EXPECT_STREQ(table("SYSBranch")->identity, "RECID");
    EXPECT_STREQ(table("SYSUserGroup")->identity, "RECID");

    // The column steps, the index list and the code columns.
    int ops = 0;
    for (const auto& s : tilldb::ColumnSteps())
        ops += s.opCount;
    EXPECT_EQ(tilldb::ColumnSteps().size(), 61u);
    // Steps are numbered from 1 and the list from 0, so step 12 is entry 11 and step 4 is entry 3.
    // The repeated operations are taken off once.
    EXPECT_EQ(ops - tilldb::ColumnSteps()[11].opCount, 443) << "step 12 repeats step 4";
    EXPECT_EQ(tilldb::ColumnSteps()[11].ops, tilldb::ColumnSteps()[3].ops);
    QSet<QString> indexNames, indexTables;
    for (const auto& ix : tilldb::Indexes()) {
        indexNames << QString::fromLatin1(ix.name).toLower();
        indexTables << QString::fromLatin1(ix.table).toLower();
    }
    EXPECT_EQ(tilldb::Indexes().size(), 210u);
    // PostgreSQL keeps index names unique per schema, not per table, so two tables cannot share
    // one. Lower case is used because the names fold when the index is created.
    EXPECT_EQ(indexNames.size(), 210) << "index names are unique in the database";
    EXPECT_EQ(indexTables.size(), 127);
    EXPECT_EQ(tilldb::CompanyCodeColumns().size(), 90u);
    EXPECT_EQ(tilldb::BranchCodeColumns().size(), 89u);
}

TEST(TillTables, CreationStepsBuildEveryTableWithExactlyItsColumns)
{
    TestEnv::Options o;
    o.company = false;
    TestEnv env(o);
    tb_Create_Tables();
    // This is a snapshot taken after the first creation run. The checks on db below read it and do
    // not see later changes to the database.
    const QMap<QString, QStringList> db = columnsByTable();
    EXPECT_EQ(db.size(), 159);

    // Single tables: their own lists (the import tables came from the
    // families, which run first).
    QMap<QString, int> perGroup;
    for (const auto& t : tilldb::Tables()) {
        const QString name = QString::fromLatin1(t.name).toLower();
        ASSERT_TRUE(db.contains(name)) << t.name;
        if (QLatin1String(t.group) == QLatin1String("import"))
            continue;
        ++perGroup[QString::fromLatin1(t.group)];
        EXPECT_EQ(db.value(name), columnNames(t.columns, t.columnCount)) << t.name;
    }
    EXPECT_EQ(perGroup.value("control"), 26);
    EXPECT_EQ(perGroup.value("users"), 18);
    EXPECT_EQ(perGroup.value("stock"), 12);
    // Every member of a family has the family's columns in the same order.
    for (const auto& f : tilldb::Families())
        for (int i = 0; i < f.memberCount; ++i)
            EXPECT_EQ(db.value(QString::fromLatin1(f.members[i]).toLower()), columnNames(f.columns, f.columnCount))
                << f.members[i];
    EXPECT_EQ(db.value("importheader").last(), "docoriginref");
    EXPECT_EQ(db.value("importdetails").last(), "linenotes");
    // The doubled backslash reaches SQL as one and makes the underscore literal, where LIKE would
    // otherwise take it as any character. One such primary key per table gives 159.
    EXPECT_EQ(count("SELECT count(*) FROM pg_constraint WHERE contype = 'p' AND conname LIKE '%\\_idx00'"), 159);
    EXPECT_EQ(scalar("SELECT is_identity FROM information_schema.columns WHERE table_name = 'sysbranch' "
                     "AND column_name = 'recid'"),
              "YES");

    // Types and clauses as the definitions write them.
    struct Case {
        const char* table;
        const char* column;
        const char* type;
        const char* nullAndDefault;
    };
    // The last field is the text nullAndDefault() gives: "NO|0" is NOT NULL with default 0, "YES|"
    // is nullable without a default, "NO|" is NOT NULL without one. Some names recur with another
    // type on purpose: PeriodDays1 is double precision in one table and integer in the other.
    const Case cases[] = {
        {"STKMaster", "Units", "integer", "NO|0"},
        {"STKMaster", "OrdCase", "character(1)", "YES|"},
        {"STKMaster", "Descriptions", "character varying", "YES|"},
        {"STKSerialMst", "GRVNo", "integer", "YES|0"},
        {"STKBinLoc", "BinSize", "double precision", "YES|0"},
        {"SYSTax", "SeqNo", "integer", "NO|0"},
        {"SysControl", "LocalTime", "character varying(8)", "YES|"},
        {"SYSSettings", "DisplayName", "character varying(50)", "YES|"},
        {"SYSSaveGrids", "GridSettings", "text", "NO|"},
        {"SYSMessage", "MsgText", "text", "YES|"},
        {"SYSUserBiometrics", "FPData", "bytea", "YES|"},
        {"SYSBiometricDetl", "FPData", "bytea", "YES|"},
        {"STKCPRHdr", "PromoImage", "bytea", "YES|"},
        {"DOCPayments", "Response", "text", "YES|"},
        {"TempPurOrdHdr", "Notes", "text", "YES|"},
        {"TempPURXPODet", "PeriodDays1", "double precision", "NO|0"},
        {"TempPurOrdDet", "PeriodDays1", "integer", "NO|0"},
        {"DOCDetLineDisp", "NoOfBox", "character varying(5)", "YES|"},
        {"DOCDetLineDisp", "Notes", "integer", "NO|0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(columnType(c.table, c.column), c.type) << c.table << "." << c.column;
        EXPECT_EQ(nullAndDefault(c.table, c.column), c.nullAndDefault) << c.table << "." << c.column;
    }
    // The lookup leaves the type it found in sdbFoundType, so the value has to be read straight
    // after it.
    ASSERT_TRUE(sdb_FindColumn("SYSSettings", "DisplayName"));
    EXPECT_EQ(qor::sdbFoundType, "varchar") << "single-byte text reads back as such";
    EXPECT_EQ(db.value("postillmaster").last(), "bioid");
    EXPECT_FALSE(db.value("postillhistory").contains("unlockkey"));
    EXPECT_EQ(db.value("stkmaster").count("deliveryitem"), 1);

    // A second run touches nothing.
    StatementLog log;
    // The log was started after the first run, so it can hold only what this run sends. An empty
    // log means each table was found and left alone.
    tb_Create_Tables();
    EXPECT_TRUE(log.sent.isEmpty());

    // A missing import table at its own step gets the stand-alone list.
    ASSERT_TRUE(sdb_DropTable("ImportHeader"));
    tb_Create_Table("ImportHeader");
    // The catalogue is read again because db still holds the family's shape from before the drop.
    // The stand-alone list gives 130 columns plus recid, 131 in all.
    const QStringList import = columnsByTable().value("importheader");
    EXPECT_EQ(import.size(), 131);
    EXPECT_EQ(import.last(), "pembadiscvat");
    EXPECT_EQ(columnType("ImportHeader", "UField1"), "character varying(50)");
}

} // namespace
