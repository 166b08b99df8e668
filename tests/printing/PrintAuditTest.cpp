// The print audit: the record class's checks, stamps and statement, the
// dispatcher's audit writer, and the "View Print Audit" screen.
#include "DocPrintTestSupport.h"

#include "SysGrid.h"
#include "forms/QOR033.h"
#include "vtSysPrintAudit.h"

#include <QTest>
#include <QToolButton>

using namespace qor;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class PrintAudit : public DocPrintFixture {};

TEST_F(PrintAudit, RecordChecksStampsAndStatement)
{
    struct Case {
        const char* what;
        const char* co;
        const char* branch;
        const char* mod;
        const char* user;   // the logged-in user
        // "0" stands for an accepted row. A refusal is a number and its reason, and when several
        // checks fail the last one is reported, as in the case with neither company nor module.
        const char* result;
        const char* stampUser;
        const char* stampMac;
    };
    const Case cases[] = {
        {"accepted", "01", "B01", "POS", "DEMO", "0", "DEMO", "TEST-PC"},
        {"no branch", "01", "", "POS", "DEMO", "2 - Branch Code is Blank", "DEMO", "TEST-PC"},
        {"no company and no module: the last failure", " ", "B01", "", "DEMO", "3 - Module Code is Blank", "DEMO",
         "TEST-PC"},
        {"nobody logged in", "01", "B01", "POS", "", "0", "SystemUser", "TEST-PC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user is switched before the record is made and prepared, because the user stamp
        // comes from the session. With nobody logged in it becomes "SystemUser".
        testSwitchSession({.user = c.user});
        TSysPrintAudit a;
        a.Prepare();
        a.zCO = c.co;
        a.zBranch = c.branch;
        a.zModCode = c.mod;
        a.zTxTp = "POSCSH";
        a.zDocNo = "3012345";
        // The apostrophe tests the quoting: unescaped, it would end the text early when the
        // statement is run below.
        a.zComment = "[SysDocPrintControl] - Bob's re-print";
        EXPECT_EQ(a.GenerateSQL(), QString::fromLatin1(c.result));
        EXPECT_EQ(a.zDTODate, "2026/03/14") << "the business date fills a blank stamp, also on a refusal";
        // Only checked for being filled, as no fixed time is expected here.
        EXPECT_FALSE(a.zDTOTime.isEmpty());
        EXPECT_EQ(a.zDTOUser, QString::fromLatin1(c.stampUser));
        EXPECT_EQ(a.zDTOMacID, QString::fromLatin1(c.stampMac));
        if (QLatin1String(c.result) != QLatin1String("0")) {
            // A refused record must not leave a statement behind that a caller could still queue.
            EXPECT_TRUE(a.zReturnSQL.isEmpty());
            continue;
        }
        EXPECT_TRUE(a.zReturnSQL.startsWith("INSERT INTO SYSPrintAudit ( CO, Branch, TxTp, DocNo, PrtTxTp, PrtDocNo,"
                                            " ModCode, Comment, DTODate, DTOTime, DTOUser, DTOMacID )"))
            << a.zReturnSQL.toStdString();
        // Runs the statement against the real table, so the columns and the quoting are proved and
        // not only the beginning of the text.
        env.company->exec(a.zReturnSQL);
    }
    testSwitchSession({.user = "DEMO"});
    // Two of the four cases are accepted, so exactly two rows come back, in the order they were
    // written.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(DTOUser || ':' || Comment, ',' ORDER BY RecID)"
                                  " FROM SYSPrintAudit"),
              "DEMO:[SysDocPrintControl] - Bob's re-print,SystemUser:[SysDocPrintControl] - Bob's re-print");

    // Prepare starts a new row.
    TSysPrintAudit a;
    a.zComment = "x";
    a.zReturnSQL = "y";
    a.Prepare();
    EXPECT_TRUE(a.zComment.isEmpty());
    EXPECT_TRUE(a.zReturnSQL.isEmpty());
}

TEST_F(PrintAudit, TheWriterQueuesItsRowOrSaysWhyNot)
{
    // Both resets are needed for the checks that follow: the queue must be empty for its size to
    // be 1, and no parameter may be left from elsewhere.
    sg_ClearSQL();
    sdpc_ResetParams();
    sdpcAuditBranch = "B01";
    sdpcAuditTxTp = "DEBSOR";
    sdpcAuditDocNo = "S1";
    sdpcAuditPrtTxTp = "DEBPIK";
    sdpcAuditPrtDocNo = "S1";
    sdpcAuditModCode = "POS";
    sdpcAuditComment = "[SysDocPrintControl] - Re-Print Picking Slip On Invoice";
    ASSERT_TRUE(sdpc_WritePrintAudit());
    ASSERT_EQ(xSQLMemo1.Lines.size(), 1);
    // The writer only puts its statement in the queue; the row reaches the table with this call.
    ASSERT_TRUE(qData->qor_ExecSQL(1));
    EXPECT_EQ(env.company->scalar("SELECT TxTp || '|' || DocNo || '|' || PrtTxTp || '|' || PrtDocNo FROM SYSPrintAudit"),
              "DEBSOR|S1|DEBPIK|S1");
    // The record outlives the call that filled it, so its stamps can still be read here.
    ASSERT_NE(sdpcPrintAudit, nullptr);
    EXPECT_EQ(sdpcPrintAudit->zDTOMacID, "TEST-PC");

    sg_ClearSQL();
    // Only the module is emptied. The other values stay as they were for the accepted row, so the
    // refusal can have no other cause.
    sdpcAuditModCode.clear();
    EXPECT_FALSE(sdpc_WritePrintAudit());
    EXPECT_TRUE(xSQLMemo1.Lines.isEmpty());
    ASSERT_EQ(errors(), 1) << "a refused row is reported";
    EXPECT_TRUE(lastError().contains("3 - Module Code is Blank"));
}

TEST_F(PrintAudit, ScreenListsTheDocumentNewestFirstAndAllOfItsTypeOnRequest)
{
    cashSale();
    form("POSCSH", "SLIP1", 2);
    setDocument("POSCSH", "3012345");
    // This one call leaves two "Re-Print Cash Sale" rows for the document. The rows added below
    // are newer: one for the same document, one for another number and one in another branch.
    ASSERT_TRUE(sdpc_PrintControl());
    row("SYSPrintAudit", {{"Branch", "B01"}, {"TxTp", "POSCSH"}, {"DocNo", "3012345"}, {"PrtTxTp", "INVSER"},
                          {"PrtDocNo", "3012345"}, {"ModCode", "POS"},
                          {"Comment", "[SysDocPrintControl] - Re-Print Serial Sheet"}});
    row("SYSPrintAudit", {{"Branch", "B01"}, {"TxTp", "POSCSH"}, {"DocNo", "3012399"}, {"ModCode", "POS"},
                          {"Comment", "[SysDocPrintControl] - Re-Print Cash Sale"}});
    row("SYSPrintAudit", {{"Branch", "B02"}, {"TxTp", "POSCSH"}, {"DocNo", "3012345"}, {"ModCode", "POS"},
                          {"Comment", "another branch"}});

    TfrmQOR033 f;
    // Type and number are set before the form is shown, so that it opens with the list of this
    // document.
    f.xTxTp = "POSCSH";
    f.xDocNo = "3012345";
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Reads the grid anew at each call and in displayed order, so the same helper serves before
    // and after the list is reloaded.
    const auto rows = [&](const char* column) {
        QStringList out;
        for (int r = 0; r < f.grdAudit->RowCount(); ++r)
            out << f.grdAudit->SourceText(f.grdAudit->Model()->SourceRow(r), column);
        return out;
    };
    EXPECT_EQ(rows("Comment"), QStringList({"[SysDocPrintControl] - Re-Print Serial Sheet",
                                            "[SysDocPrintControl] - Re-Print Cash Sale",
                                            "[SysDocPrintControl] - Re-Print Cash Sale"}));
    EXPECT_EQ(rows("TxTpDesc"), QStringList(3, "Cash Sale"));
    EXPECT_EQ(rows("PrtTxTp"), QStringList({"INVSER", "", ""}));
    EXPECT_EQ(f.grdAudit->ColumnIndex("TXTPDESC"), 0);

    env.dialogs.answers = {"NO"};
    f.btnShowAll->click();
    EXPECT_EQ(env.dialogs.last().Kind, "YESNO");
    EXPECT_EQ(env.dialogs.last().field("xTitle"), "Info");
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rShow All Transactions For This Transaction Type?");
    EXPECT_EQ(rows("DocNo"), QStringList(3, "3012345")) << "No keeps the one document";

    // F5 must do the same as the button clicked above, this time with the answer that widens the
    // list.
    env.dialogs.answers = {"YES"};
    QTest::keyClick(&f, Qt::Key_F5);
    // Document 3012399 now leads as the newest row of the type, followed by the three from before.
    // The row of branch B02 is still left out.
    EXPECT_EQ(rows("DocNo"), QStringList({"3012399", "3012345", "3012345", "3012345"}));
    EXPECT_EQ(errors(), 0);
    f.close();

    // The opening routine goes through the dialog seam.
    ShowPrintAudit("POSCSH", "3012345");
    // The screen is recorded as a dialog with its fields and not really opened, so the parameters
    // can be checked.
    EXPECT_EQ(env.dialogs.last().Kind, "QOR033");
    EXPECT_EQ(env.dialogs.last().field("xDocNo"), "3012345");
}

} // namespace
