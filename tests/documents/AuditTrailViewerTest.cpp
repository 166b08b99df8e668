// The audit trail viewer: which rows a form-code filter lists, the hidden
// columns, the detail panel and Up/Down, and sa_ShowAuditTrail's refusal.
#include "DebtorTestSupport.h"
#include "SysAudit.h"
#include "SysGrid.h"
#include "forms/QOR021.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Seeds one debtor and a small set of audit rows by SQL, opens the viewer on them, and compares
// the grid, the detail panel and the header with what those rows should give. The filter goes into
// public fields before show(), and the tests read the rows straight after it. Requested dialogs
// are recorded in env.dialogs, so a test can look at their kind and fields or check that none was
// asked for. The last test turns to the opening routine, which takes its input from globals and
// not from a form.
class AuditTrailViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        debtest::startSession(env);
        debtest::addDebtor(env, "ACC001", "Anvil Hardware");
        const auto row = [this](const QString& branch, const QString& mod, const QString& form, const QString& field,
                                const QString& oldText, const QString& newText, const QString& date,
                                const QString& time, double oldValue = 0) {
            // FieldDesc is built in the SQL from the field name, so CostPrice is stored with "desc
            // of CostPrice", the text the detail panel test expects.
            env.company->exec("INSERT INTO SYSAudit (CO, Branch, ModCode, FormCode, Account, StockCode, FieldName, "
                              "FieldDesc, OldText, NewText, OldValue, NewValue, DTODate, DTOTime, DTOUser, DTOMacID) "
                              "VALUES ('01', " + sql_Quote(branch) + ", " + sql_Quote(mod) + ", " + sql_Quote(form) +
                              ", 'ACC001', 'ITEM1', " + sql_Quote(field) + ", 'desc of ' || " + sql_Quote(field) +
                              ", " + sql_Quote(oldText) + ", " + sql_Quote(newText) + ", " +
                              QString::number(oldValue) + ", 0, " + sql_Quote(date) + ", " + sql_Quote(time) +
                              ", 'DEMO', 'PC1')");
        };
        // The 12.5 must come back as "12.50" in the panel's old value.
        row("01", "STK", "STK110", "CostPrice", "", "", "2024/05/01", "10:00:00", 12.5);
        // Inserted second but dated last among the STK rows of branch 01, so insertion order
        // cannot pass for newest first.
        row("01", "STK", "STK110", "Description1", "Old", "New", "2024/05/03", "09:00:00");
        row("01", "STK", "STK120", "SellPrice", "", "", "2024/05/02", "08:00:00");
        // The form code is the bare "STK". It matches "STK%" too, as a percent sign also stands
        // for no characters at all.
        row("01", "STK", "STK", "Status", "A", "I", "2024/04/30", "08:00:00");
        // Newer than the STK rows of branch 01, so it would head their list if the filter let it
        // through.
        row("01", "DEB", "DEB108", "Reference", "A", "B", "2024/05/04", "08:00:00");
        // The newest row of all, and its form code fits both "STK110" and "STK%"; just the branch
        // keeps it out.
        row("02", "STK", "STK110", "Branch2", "", "", "2024/05/05", "08:00:00");
    }
    static QStringList fields(const TfrmQOR021& f)
    {
        QStringList out;
        // Walks the rows as displayed and maps each to its source row, because the text is read by
        // source row while the tests compare the displayed order.
        for (int r = 0; r < f.grdAudit->RowCount(); ++r)
            out << f.grdAudit->SourceText(f.grdAudit->Model()->SourceRow(r), "FieldName");
        return out;
    }
    TestEnv env;
};

TEST_F(AuditTrailViewer, FormCodeFilterWithAndWithoutPercent)
{
    struct Case {
        const char* form;
        QStringList expected;   // newest first
    };
    // Without a percent sign the code must match exactly: "STK" finds the Status row and not
    // STK110. The last case has a quote in it, which has to be escaped to reach the database as
    // plain text.
    const Case cases[] = {
        {"STK%", {"Description1", "SellPrice", "CostPrice", "Status"}},
        {"STK", {"Status"}},
        {"STK110", {"Description1", "CostPrice"}},
        {"O'X%", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TfrmQOR021 f;
        f.xModCode = "STK";
        f.xFormCode = c.form;
        f.show();
        EXPECT_EQ(fields(f), c.expected);
    }
    // An empty list alone could also come from a failed query, so the quote case needs this check
    // as well.
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

TEST_F(AuditTrailViewer, ColumnsDetailPanelAndUpDown)
{
    TfrmQOR021 f;
    f.xModCode = "STK";
    f.xFormCode = "STK%";
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    for (const char* hidden : {"RECID", "FORMCODE", "STOCKCODE", "DESCRIPTION1", "OLDTEXT", "NEWTEXT", "OLDVALUE",
                               "NEWVALUE"})
        EXPECT_FALSE(f.grdAudit->ColumnVisible(f.grdAudit->ColumnIndex(hidden))) << hidden;
    for (const char* shown : {"FIELDNAME", "FIELDDESC", "DTOUSER", "DTODATE", "DTOTIME", "LINKCODE", "ACCOUNT",
                              "DTOMACID"})
        EXPECT_TRUE(f.grdAudit->ColumnVisible(f.grdAudit->ColumnIndex(shown))) << shown;

    EXPECT_EQ(f.edtField->text(), "Description1") << "the first row's detail on show";
    EXPECT_EQ(f.edtOldText->text(), "Old");
    EXPECT_EQ(f.edtNewText->text(), "New");

    f.Up();
    EXPECT_EQ(f.edtField->text(), "Description1") << "Up at the first row stays";
    // Two steps down from Description1 pass SellPrice and land on CostPrice.
    QTest::keyClick(&f, Qt::Key_Down);
    QTest::keyClick(&f, Qt::Key_Down);
    EXPECT_EQ(f.edtField->text(), "CostPrice");
    EXPECT_EQ(f.edtOldValue->text(), "12.50");
    EXPECT_EQ(f.edtFieldDesc->text(), "desc of CostPrice");
    QTest::keyClick(&f, Qt::Key_Down);
    EXPECT_EQ(f.edtField->text(), "Status");
    QTest::keyClick(&f, Qt::Key_Down);
    EXPECT_EQ(f.edtField->text(), "Status") << "Down on the last row keeps the last row";
    EXPECT_EQ(f.grdAudit->View()->currentIndex().row(), 3);
    QTest::keyClick(&f, Qt::Key_Up);
    EXPECT_EQ(f.edtField->text(), "CostPrice");

    EXPECT_EQ(f.pgHeader->currentIndex(), 1) << "no account: the stock page";
    debtest::screenshot(&f, "QOR021-stock");
}

TEST_F(AuditTrailViewer, DebtorHeaderAndTheOpeningRoutine)
{
    TfrmQOR021 f;
    f.xModCode = "DEB";
    f.xFormCode = "DEB108";
    f.xAccount = "ACC001";
    f.show();
    EXPECT_EQ(f.pgHeader->currentIndex(), 0);
    EXPECT_EQ(f.edtName->text(), "Anvil Hardware");
    EXPECT_EQ(fields(f), QStringList({"Reference"}));
    debtest::screenshot(&f, "QOR021-debtor");

    sa_InitAudit();
    // Reset so that the 99 below must come from this call.
    xErrCode = 0;
    EXPECT_FALSE(sa_ShowAuditTrail());
    EXPECT_EQ(xErrCode, 99);
    EXPECT_EQ(xErrMessage, "Form Code is Blank");
    EXPECT_EQ(env.dialogs.shown.size(), 0);

    // The form code is the one value filled in here; branch and module are left for the routine to
    // supply.
    audFormCode = "STK%";
    EXPECT_TRUE(sa_ShowAuditTrail());
    ASSERT_EQ(env.dialogs.count("QOR021"), 1);
    EXPECT_EQ(env.dialogs.last().field("xBranch"), "01") << "the session branch";
    EXPECT_EQ(env.dialogs.last().field("xModCode"), "POS") << "this program's module";
    EXPECT_EQ(env.dialogs.last().field("xFormCode"), "STK%");
}

} // namespace
