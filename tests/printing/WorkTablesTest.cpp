// Session work tables and the print work tables' layouts: creation from the
// type codes, drops, the caller's pending batch, and rows bound by name.
#include "DocPrintTestSupport.h"

#include "SysPrtWorkTables.h"
#include "SysTempTables.h"

using namespace qor;

namespace {

// The tests create tables through the stt_ and prt_ functions and then ask the server, through
// columns(), what really came into being.
class WorkTables : public DocPrintFixture {
protected:
    // name:type of every column of a work table, as the server has it.
    QStringList columns(const QString& table)
    {
        // Gives entries such as "cash:numeric(19,4) NOT NULL DEFAULT 0" in column order. pg_temp
        // limits the lookup to the session's own temporary tables, and positive attnum values
        // leave out the system columns. Names come back in lower case because the server folds
        // unquoted identifiers.
        return column("SELECT a.attname || ':' || format_type(a.atttypid, a.atttypmod) ||"
                      " CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE '' END ||"
                      " COALESCE(' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid), '') AS c"
                      " FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
                      " WHERE a.attrelid = 'pg_temp." + table.toLower() + "'::regclass AND a.attnum > 0"
                      " AND NOT a.attisdropped ORDER BY a.attnum",
                      "c");
    }
};

TEST_F(WorkTables, TypeCodesMakeTheirColumns)
{
    const QString name = sg_TempTableName("X");
    EXPECT_EQ(name, "tmp_X_" + xSPID);
    // Start, the AddColumn calls and Execute have to come in this order: they build up one
    // statement, which is readable afterwards in stt_CreateSQL.
    stt_CreateTable_Start(name);
    stt_AddColumn("Account", "C", 10);
    stt_AddColumn("Amount", "F", 0);
    stt_AddColumn("Cash", "M", 0);
    stt_AddColumn("Lines", "I", 99);   // the length is the text columns' only
    stt_AddColumn("Picture", "P", 0);
    stt_AddColumn("Notes", "X", 0);
    stt_AddColumn("Code", "C", 3);     // a text column last still closes the list
    ASSERT_TRUE(stt_CreateTable_Execute());
    EXPECT_TRUE(stt_CreateSQL.endsWith("Code  varchar(3) NOT NULL )")) << stt_CreateSQL.toStdString();
    // recid comes first without having been asked for. Text columns are NOT NULL without a
    // default, so an insert has to name them; numbers fall back to 0, and the picture is the one
    // column that may be NULL.
    EXPECT_EQ(columns(name), QStringList({"recid:integer NOT NULL", "account:character varying(10) NOT NULL",
                                          "amount:double precision NOT NULL DEFAULT 0",
                                          "cash:numeric(19,4) NOT NULL DEFAULT 0",
                                          "lines:integer NOT NULL DEFAULT 0", "picture:bytea",
                                          "notes:text NOT NULL", "code:character varying(3) NOT NULL"}));

    // A name in use is dropped first: the new table is empty.
    env.qData.Corvane.Execute("INSERT INTO " + name + " (Account, Notes, Code) VALUES ('A1', '', 'X')");
    stt_CreateTable_Start(name);
    stt_AddColumn("Account", "C", 10);
    ASSERT_TRUE(stt_CreateTable_Execute());
    EXPECT_EQ(column("SELECT count(*) AS n FROM " + name, "n"), QStringList{"0"});

    // Dropping twice succeeds twice; an unknown type code fails the create.
    EXPECT_TRUE(stt_DropTable(name));
    EXPECT_TRUE(stt_DropTable(name));
    EXPECT_EQ(errors(), 0);
    stt_CreateTable_Start(name);
    stt_AddColumn("Odd", "Z", 0);
    EXPECT_FALSE(stt_CreateTable_Execute());
    // Fatal, since the next line reads the last dialog and needs one to exist.
    ASSERT_EQ(env.dialogs.count("MESSAGEBOX"), 1) << "the data module reports the failed batch";
    EXPECT_TRUE(env.dialogs.last().field("xMessage").startsWith("SQL Error"));
}

TEST_F(WorkTables, TheCallersPendingBatchStaysQueued)
{
    sg_ClearSQL();
    sg_AddSQL("INSERT INTO SYSMessage (CO, MsgCode) VALUES ('01', 'Q1')", "NEW");
    // A snapshot of the queued batch: creating and dropping a table must neither add to it, clear
    // it nor, as the count below shows, run it.
    const QStringList before = xSQLMemo1.Lines;
    stt_CreateTable_Start(sg_TempTableName("Y"));
    stt_AddColumn("A", "C", 5);
    ASSERT_TRUE(stt_CreateTable_Execute());
    ASSERT_TRUE(stt_DropTable(sg_TempTableName("Y")));
    EXPECT_EQ(xSQLMemo1.Lines, before);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSMessage WHERE MsgCode = 'Q1'"), 0);
    // Discards the queued INSERT so that nothing later can run it.
    sg_ClearSQL();

    // Without a transaction, as asked.
    stt_NoTrans = "Y";
    stt_CreateTable_Start(sg_TempTableName("Y"));
    stt_AddColumn("A", "C", 5);
    EXPECT_TRUE(stt_CreateTable_Execute());
    // The switch is a global and stays on until cleared.
    stt_NoTrans.clear();
}

TEST_F(WorkTables, NamesThatAreNoPlainIdentifiersAreRefused)
{
    for (const char* bad : {"tmp_x; DROP TABLE SYSUser", "a b", "x\"y"}) {
        SCOPED_TRACE(bad);
        env.dialogs.shown.clear();
        EXPECT_FALSE(stt_DropTable(bad));
        // The table name is valid here, so the refusal of the create can only come from the column
        // name.
        stt_CreateTable_Start("tmp_ok");
        stt_AddColumn(bad, "C", 5);
        EXPECT_FALSE(stt_CreateTable_Execute());
        EXPECT_GE(errors(), 1);
    }
    // The first name carries a DROP of SYSUser; the table still being there shows that no part of
    // it ran.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM information_schema.tables WHERE table_name = 'sysuser'"), 1);
}

TEST_F(WorkTables, PrintTablesFollowTheirLayouts)
{
    // The counts pin the layouts: adding or removing a column means changing the number here as
    // well.
    EXPECT_EQ(prt_InvHdrColumns().size(), 114u);
    EXPECT_EQ(prt_InvDetColumns().size(), 76u);
    EXPECT_EQ(prt_InvSerColumns().size(), 11u);
    EXPECT_EQ(prt_InvKitColumns().size(), 11u);
    EXPECT_EQ(prt_VoucherColumns().size(), 18u);
    EXPECT_EQ(prt_CageLineColumns().size(), 21u);

    setDocument("POSCSH", "1");
    // sdpc_CreatePrintTables takes its table names from these four globals, so they are set before
    // the call.
    sdpcHdrTable = sg_TempTableName("PRTINVHDR");
    sdpcDetTable = sg_TempTableName("PRTINVDET");
    sdpcSerTable = sg_TempTableName("PRTINVSER");
    sdpcKitTable = sg_TempTableName("PRTINVKIT");
    ASSERT_TRUE(sdpc_CreatePrintTables());
    struct Case {
        QString table;
        std::span<const TWorkColumn> layout;
    };
    const Case cases[] = {{sdpcHdrTable, prt_InvHdrColumns()},
                          {sdpcDetTable, prt_InvDetColumns()},
                          {sdpcSerTable, prt_InvSerColumns()},
                          {sdpcKitTable, prt_InvKitColumns()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        const QStringList cols = columns(c.table);
        // One more than the layout, for the leading recid. Fatal because the loop below indexes
        // cols by the layout's length.
        ASSERT_EQ(cols.size(), int(c.layout.size()) + 1);
        EXPECT_TRUE(cols[0].startsWith("recid:integer"));
        // The colon closes the name, so a column whose name merely begins like the expected one
        // does not pass.
        for (size_t i = 0; i < c.layout.size(); ++i)
            EXPECT_TRUE(cols[int(i) + 1].startsWith(QString::fromLatin1(c.layout[i].name).toLower() + ":"))
                << cols[int(i) + 1].toStdString();
    }
    // The header spells this column pallets and the detail table palettes; each name has to stay
    // as its layout has it.
    EXPECT_TRUE(columns(sdpcHdrTable).contains("pallets:double precision NOT NULL DEFAULT 0"));
    EXPECT_TRUE(columns(sdpcDetTable).contains("palettes:double precision NOT NULL DEFAULT 0"));
    EXPECT_TRUE(columns(sdpcDetTable).contains("descriptions:text NOT NULL"));

    // The serial sheet's layout keeps its serial numbers as text.
    ASSERT_TRUE(prt_CreateWorkTable(sdpcSerTable, prt_SerialSheetColumns()));
    EXPECT_TRUE(columns(sdpcSerTable).contains("serialno:text NOT NULL"));
}

TEST_F(WorkTables, RowsAreBoundByNameAndCutToTheirColumns)
{
    const QString table = sg_TempTableName("PRTINVKIT");
    ASSERT_TRUE(prt_CreateWorkTable(table, prt_InvKitColumns()));
    TWorkRow r(table, prt_InvKitColumns());
    // A quote and SQL text inside a value: it must not show up in the statement and has to come
    // back from the table unchanged.
    r.Text("DocNo", "D'1; DROP TABLE SYSUser --");
    r.Integer("LineNo", 3);
    r.Text("PrintCode", QString(30, 'P'));   // column of 25
    r.Text("KitStockCode", "S1");
    // Set although it is empty, because a text column has no default and would otherwise refuse
    // the row.
    r.Text("KitLinkCode", "");
    r.Text("KITDescription1", QString::fromUtf8("Crème"));
    // In binary this sum is slightly more than 0.3. The query repeats the addition on the server
    // and compares exactly, so a value rounded on the way would fail.
    r.Float("KITQty", 0.1 + 0.2);
    r.Text("KitPrintPrice", "Y");
    QStringList params;
    // Eight values were set above, so eight parameters are expected. Quantity is left out and has
    // to read 0 through its default.
    const QString sql = r.Statement(params);
    EXPECT_FALSE(sql.contains("DROP"));
    EXPECT_EQ(params.size(), 8);
    r.Insert();
    EXPECT_EQ(column("SELECT DocNo || '|' || LineNo || '|' || length(PrintCode) || '|' || KITDescription1 || '|' ||"
                     " (KITQty = 0.1::float8 + 0.2::float8) || '|' || Quantity AS r FROM " + table,
                     "r"),
              QStringList{"D'1; DROP TABLE SYSUser --|3|25|Crème|true|0"});

    // Pictures: bytes, an empty value and NULL.
    const QString vouchers = sg_TempTableName("PRTVOUCHERS");
    ASSERT_TRUE(prt_CreateWorkTable(vouchers, prt_VoucherColumns()));
    // The length of 6 is given because the bytes contain a zero that would otherwise end the text.
    // QByteArray("") is empty but not null, and QByteArray() is null; the column has to keep the
    // two apart.
    for (const QByteArray& picture : {QByteArray("\x89PNG\0x", 6), QByteArray(""), QByteArray()}) {
        TWorkRow v(vouchers, prt_VoucherColumns());
        // The C columns are NOT NULL without a default, so each gets an empty text before the row
        // can be stored.
        for (const TWorkColumn& c : prt_VoucherColumns())
            if (c.type == 'C')
                v.Text(c.name, "");
        v.Bytes("ImageSmall", picture);
        v.Insert();
    }
    // COALESCE turns NULL into a visible word, which separates it from the empty picture's empty
    // hex text. Ordering by RecID returns the rows as inserted.
    EXPECT_EQ(column("SELECT COALESCE(encode(ImageSmall, 'hex'), 'NULL') AS p FROM " + vouchers + " ORDER BY RecID",
                     "p"),
              QStringList({"89504e470078", "", "NULL"}));
}

} // namespace
