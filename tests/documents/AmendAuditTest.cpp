// The amendment audit: one SYSAudit row per changed column of a document
// header, none for keys and stamps, NULL taken as an empty text, and the
// change stored together with its audit rows or not at all.
#include "DebtorTestSupport.h"
#include "SysAmendAudit.h"
#include "vtDocHeader.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Gives each test one document header and a full set of audit parameters. An audit reads the row
// before the change, reads it again after, then compares the two images, so every test has to keep
// that order.
class AmendAudit : public ::testing::Test {
protected:
    void SetUp() override
    {
        debtest::startSession(env);
        env.company->exec("INSERT INTO DOCHeader (CO, Branch, TxTp, DocNo, Account, Reference, Name, Paid, "
                          "DTODate, DTOUser) VALUES ('01', '01', 'DEBI', 'I0001', 'ACC001', 'A', 'Anvil', 10.5, "
                          "'2024/05/01', 'CLERK')");
        recID = env.company->scalar("SELECT RecID FROM DOCHeader WHERE DocNo = 'I0001'");
        // The same query serves the reads before and after the change, so both images are of the
        // same row.
        select = "SELECT * FROM DOCHeader WHERE RecID = " + sql_Quote(recID);
        setParameters();
    }
    // The sau variables are globals that tests and cases change. All of them are set again here,
    // so that a value blanked by one case does not reach the next.
    void setParameters()
    {
        sauTable = "DOCHeader";
        // Left blank on purpose: the audit row is still expected to carry company 01.
        sauCO.clear();
        sauBranch = "01";
        sauModCode = "DEB";
        sauFormCode = "DEB108";
        sauAccount = "ACC001";
        sauStockCode = "I0001";
        sauLinkCode.clear();
        sauDescription1 = "Anvil Hardware";
        // The names come from TDocHeader, so the list follows the columns declared there.
        sauColumnNames.clear();
        for (const auto& c : TDocHeader::Columns())
            sauColumnNames << QString::fromUtf8(c.name);
    }
    // The argument is an SQL expression, which lets a test check several columns as one joined
    // text.
    QString audit(const QString& columns)
    {
        return env.company->scalar("SELECT " + columns + " FROM SYSAudit ORDER BY RecID");
    }
    TestEnv env;
    QString recID, select;
};

TEST_F(AmendAudit, ComparesTheImagesColumnByColumn)
{
    struct Case {
        const char* what;
        QString update;                 // SET list applied between the reads
        std::function<void()> params;   // parameter changes
        bool result;
        QString reason;                 // sauResult
        QStringList rows;               // "field|old|new|description", in column order
    };
    // Rows are expected in column order, not in the order of the SET list: Name comes before Notes
    // although Notes is set first. 10.50 against 10.5 is no change. A blank table name only costs
    // the description, while a blank form, module or branch code makes the audit fail.
    const Case cases[] = {
        {"a reference from A to B", "Reference = 'B'", {}, true, "OK", {"Reference|A|B|described"}},
        {"stamps only", "DTODate = '2024/05/17', DTOUser = 'BOSS'", {}, true, "OK", {}},
        {"NULL to a value and a value to NULL", "Notes = 'new note', Name = NULL", {}, true, "OK",
         {"Name|Anvil||described", "Notes||new note|described"}},
        {"NULL to an empty text", "Notes = ''", {}, true, "OK", {}},
        {"the same amount written again", "Paid = 10.50", {}, true, "OK", {}},
        {"an amount changed", "Paid = 11", {}, true, "OK", {"Paid|10.5|11|described"}},
        {"blank form code", "Reference = 'B'", [] { sauFormCode = " "; }, false, "Form Code is Blank", {}},
        {"blank module code", "Reference = 'B'", [] { sauModCode.clear(); }, false, "ModCode is Blank", {}},
        {"blank table: no description", "Reference = 'C'", [] { sauTable.clear(); }, true, "OK", {"Reference|A|C|"}},
        {"blank branch: the record refuses the first row", "Reference = 'B'", [] { sauBranch.clear(); }, false,
         "2 - Branch Code is Blank", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.company->exec("DELETE FROM SYSAudit");
        // Puts back each column that a case may change, so the old values expected below hold
        // whatever ran before.
        env.company->exec("UPDATE DOCHeader SET Reference = 'A', Name = 'Anvil', Notes = NULL, Paid = 10.5, "
                          "DTODate = '2024/05/01', DTOUser = 'CLERK'");
        setParameters();
        ASSERT_TRUE(sau_ReadOldRecord(select));
        env.company->exec("UPDATE DOCHeader SET " + c.update);
        ASSERT_TRUE(sau_ReadNewRecord(select));
        // Applied after both reads, so that a blanked parameter is met by the audit itself and not
        // by the reads.
        if (c.params)
            c.params();
        EXPECT_EQ(sau_AmendAudit(), c.result);
        EXPECT_EQ(sauResult, c.reason);
        QStringList rows;
        // Folds the audit rows into one text, fields parted by | and rows by #. The description
        // must equal the first 50 characters of the column's comment in the database, otherwise it
        // shows as wrong with its text. The name is lowered for the join because PostgreSQL stores
        // unquoted column names in lower case.
        const QString all = env.company->scalar(
            "SELECT string_agg(FieldName || '|' || COALESCE(OldText, '') || '|' || COALESCE(NewText, '') || '|' || "
            "CASE WHEN COALESCE(FieldDesc, '') = '' THEN '' WHEN FieldDesc = left(col_description("
            "'docheader'::regclass, a.attnum), 50) THEN 'described' ELSE 'wrong: ' || FieldDesc END, '#' "
            "ORDER BY s.RecID) FROM SYSAudit s JOIN pg_attribute a ON a.attrelid = 'docheader'::regclass "
            "AND a.attname = lower(s.FieldName)");
        // Without audit rows the result is empty, and splitting an empty text would give a list
        // with one empty entry, not the empty list the cases expect.
        if (!all.isEmpty())
            rows = all.split('#');
        EXPECT_EQ(rows, c.rows);
    }
    EXPECT_EQ(env.dialogs.shown.size(), 0) << "refusals are the caller's to show";
}

// The joined text reads company 01, branch 01, DEB, DEB108, ACC001, I0001 and the description.
TEST_F(AmendAudit, TheAuditRowCarriesTheParametersAndTheStamp)
{
    ASSERT_TRUE(sau_ReadOldRecord(select));
    env.company->exec("UPDATE DOCHeader SET Reference = 'B'");
    ASSERT_TRUE(sau_ReadNewRecord(select));
    ASSERT_TRUE(sau_AmendAudit());
    EXPECT_EQ(audit("CO || Branch || ModCode || FormCode || Account || StockCode || Description1"),
              "0101DEBDEB108ACC001I0001Anvil Hardware");
    // The header row was stamped 2024/05/01 by CLERK, so this shows that the audit row gets a
    // stamp of its own and does not copy the document's.
    EXPECT_EQ(audit("DTODate || ' ' || DTOUser || ' ' || DTOMacID"), "2024/05/17 DEMO DEB-PC");
}

// The error number tells the failures apart: 990001 when the old read finds no row, 990003 when
// the new read finds none, 990002 when the old read's query itself fails.
TEST_F(AmendAudit, ReadsThatFindNothingOrFailAreShownAndAnswerFalse)
{
    EXPECT_FALSE(sau_ReadNewRecord("  ")) << "a blank text";
    EXPECT_EQ(env.dialogs.shown.size(), 0) << "and shows nothing";

    const QString none = "SELECT * FROM DOCHeader WHERE RecID = '-1'";
    EXPECT_FALSE(sau_ReadOldRecord(none));
    EXPECT_FALSE(sau_ReadNewRecord(none));
    EXPECT_FALSE(sau_ReadOldRecord("SELECT * FROM DOCHeader WHERE NoSuchColumn = 1"));
    // Stops the test when the count is off, since the lines below index the list.
    ASSERT_EQ(env.dialogs.shown.size(), 3);
    EXPECT_EQ(env.dialogs.shown[0].field("xErrorNo"), "990001");
    EXPECT_EQ(env.dialogs.shown[1].field("xErrorNo"), "990003");
    EXPECT_EQ(env.dialogs.shown[2].field("xErrorNo"), "990002");
}

TEST_F(AmendAudit, TheChangeAndItsAuditRowsAreStoredTogether)
{
    const QString update = "UPDATE DOCHeader SET Reference = 'B' WHERE RecID = " + sql_Quote(recID);

    // all well: the change and one audit row
    ASSERT_TRUE(sau_ReadOldRecord(select));
    // The before image is read ahead of this. The change itself is run by sau_ExecWithAudit, which
    // also gets the query, as the test makes no separate read of the new row.
    sg_AddSQL(update, "NEW");
    ASSERT_TRUE(sau_ExecWithAudit(select));
    EXPECT_EQ(env.company->scalar("SELECT Reference FROM DOCHeader"), "B");
    EXPECT_EQ(audit("FieldName || ':' || OldText || '>' || NewText"), "Reference:A>B");

    // the audit insert fails: the change is not stored either
    env.company->exec("DELETE FROM SYSAudit");
    // With the column renamed the update is still valid and only the audit insert can fail, which
    // shows whether the two share one fate.
    env.company->exec("ALTER TABLE SYSAudit RENAME COLUMN NewText TO NewText_gone");
    ASSERT_TRUE(sau_ReadOldRecord(select));
    sg_AddSQL("UPDATE DOCHeader SET Reference = 'C' WHERE RecID = " + sql_Quote(recID), "NEW");
    EXPECT_FALSE(sau_ExecWithAudit(select));
    // Still B from the first part. C would mean the change was kept without its audit row.
    EXPECT_EQ(env.company->scalar("SELECT Reference FROM DOCHeader"), "B");
    EXPECT_EQ(env.dialogs.count("ERROR") + env.dialogs.count("MESSAGEBOX"), 1) << "the data module reported it";
    // Put back at once, as the parts below need a working audit table.
    env.company->exec("ALTER TABLE SYSAudit RENAME COLUMN NewText_gone TO NewText");

    // the audit refuses a row: nothing is stored, nothing shown here
    env.dialogs.shown.clear();
    // The same refusal as in the table of cases, now with a change waiting to be stored.
    sauBranch.clear();
    ASSERT_TRUE(sau_ReadOldRecord(select));
    sg_AddSQL("UPDATE DOCHeader SET Reference = 'D' WHERE RecID = " + sql_Quote(recID), "NEW");
    EXPECT_FALSE(sau_ExecWithAudit(select));
    EXPECT_EQ(sauResult, "2 - Branch Code is Blank");
    EXPECT_EQ(env.company->scalar("SELECT Reference FROM DOCHeader"), "B");
    // The table was emptied before the failing insert, so zero means that neither attempt left a
    // row behind.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit"), 0);
    EXPECT_EQ(env.dialogs.shown.size(), 0);
    // A refused batch must not stay in the memo, where a later run could pick up its statement.
    EXPECT_EQ(xSQLMemo1.Count(), 0) << "the batch was taken";

    // without a before image the change is refused
    setParameters();
    // Emptied by hand, so that no image from the reads above can serve as the before image of this
    // change.
    sauPreImage = TRowImage{};
    sg_AddSQL("UPDATE DOCHeader SET Reference = 'E' WHERE RecID = " + sql_Quote(recID), "NEW");
    EXPECT_FALSE(sau_ExecWithAudit(select));
    EXPECT_EQ(sauResult, "PRE-Audit Query is Empty");
    EXPECT_EQ(env.company->scalar("SELECT Reference FROM DOCHeader"), "B");
}

} // namespace
