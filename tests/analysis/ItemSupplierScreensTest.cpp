// The alternate supplier and manufacturer item screens offscreen: adds,
// changes and deletes that the enquiry's pages then show, the refusals, the
// audit row and offline-till triggers of one batch, and the two pick lists.
#include "StockEnquiryTestSupport.h"
#include "SysAltSupplier.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysLoadParams.h"
#include "SysManufItems.h"
#include "SysSTKEnquiry.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/ListSearchPanel.h"
#include "forms/QOR028.h"
#include "forms/QOR039.h"
#include "forms/STK119A.h"
#include "forms/STK156A.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qor;
using namespace sketest;

namespace {

// Does nothing unless CORVANE_SCREENSHOTS names a folder, so ordinary runs write no pictures. The
// result of save is ignored and Qt creates no missing folder, so a wrong path loses the picture
// without failing the test.
void keepShot(QWidget* w, const QString& name)
{
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

// The answerer, with the fields a pick list hands back by kind.
class PickAnswerer : public TDialogAnswerer {
public:
    // Keyed by dialog kind first, then by field name. A kind without an entry yields an empty map,
    // which the screen sees as a list left without a pick.
    QMap<QString, QMap<QString, QString>> fields;
    TDialogAnswer Show(const TDialogRequest& request) override
    {
        TDialogAnswer a = TDialogAnswerer::Show(request);
        // Replaces the Fields of the base answer as a whole, so what a test puts in the map is
        // exactly what the screen reads back.
        a.Fields = fields.value(request.Kind);
        return a;
    }
};

// Members are built in declaration order and destroyed in reverse, so the session and the answerer
// come up after the environment and go before it.
class ItemSupplierScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.common->pinBusinessDate("2025/01/05");
        seed(*env.company);
        // The parameter list is a global. It is copied here and put back in TearDown, so that the
        // entry offlineTills appends does not reach the next test.
        savedParams = xParameters;
        // A second stock item whose own master supplier is SUP3 with code X-7. The refusal test
        // needs it as the item that already holds the code being entered.
        env.company->exec("INSERT INTO STKMaster (CO, Branch, StockType, StockCode, LinkCode, Description1, Supplier,"
                          " SuppCode) VALUES ('01', '01', 'N', 'OTHER', '', 'Other Item', 'SUP3', 'X-7')");
    }
    void TearDown() override { xParameters = savedParams; }

    // An offline till of the stock branch and parameter 134 "Y".
    void offlineTills()
    {
        // Of the three tills just 07 qualifies: 08 is not offline, and 09 is offline but belongs
        // to branch 05. As 05 is the log-in branch, a trigger for 09 would show that the wrong
        // branch was used to find the tills.
        xParameters.append({"BRANCH", 134, QString(), "Y"});
        env.company->exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, OffLineTill) VALUES ('01', '01', '07', 'Y'),"
                          " ('01', '01', '08', 'N'), ('01', '05', '09', 'Y')");
    }
    // Sets what the enquiry would hand over, and has to run before show(). Function 1 adds, 2
    // updates and 3 deletes; recId matters for the last two and stays 0 for an add. SUP1 with
    // S-ENQ1-6 is the master supplier that the same-as-master checks compare with.
    void call(TfrmSTK119A& f, int function, int recId = 0)
    {
        f.xFunction = function;
        f.xRecID = recId;
        f.xStockCode = "ENQ1";
        f.xLinkCode = "6PK";
        f.xDescription1 = "Enquiry Item 6 pack";
        f.xMstAccount = "SUP1";
        f.xMstSuppCode = "S-ENQ1-6";
    }
    int recIdOf(const QString& account, const QString& link)
    {
        // count() serves here to read one integer, the RecID itself, and not a number of rows.
        return env.company->count("SELECT RecID FROM STKAltSuppliers WHERE Account = '" + account +
                                  "' AND LinkCode = '" + link + "'");
    }
    QStringList altPage(const QString& link)
    {
        // The master supplier goes in without a SuppCode, which is why the expected lists below
        // begin with "SUP1:" and nothing after the colon. The alternates follow it.
        TSkeAltSupplier main;
        main.Account = "SUP1";
        QStringList out;
        for (const TSkeAltSupplier& a : ske_AltSuppliers(main, "01", "ENQ1", link))
            out << a.Account + ":" + a.SuppCode;
        return out;
    }

    // Declared first because the session and the tests' screens work on its databases.
    TestEnv env;
    // The log-in branch 05 keeps its stock and creditors under branch 01.
    TestSession session{TestSessionValues{"01", "05", "DEMO", "TEST-PC", "01", "01"}};
    PickAnswerer picks;
    QList<TParameter> savedParams;
};

TEST_F(ItemSupplierScreens, AltSupplierRefusalsInOrder)
{
    // One row for each refusal. The accounts and codes are chosen so that the named check is the
    // one that fires: SUP2 with a blank code, then the master's own account with a new code, the
    // master's code under another account, X-7 held by item OTHER, and S2-ENQ1, already an
    // alternate code of ENQ1.
    const struct {
        const char* account;
        const char* suppCode;
        const char* text;
        const char* errorNo;   // the error screen, else the status bar
        const char* focus;
    } cases[] = {
        {"SUP2", "  ", "SuppCode must be entered", "", "edSuppCode"},
        {"SUP1", "NEW-1", "Alternate Supplier Account CANNOT be Same as Master Supplier Account", "", "edAccount"},
        {"SUP2", "S-ENQ1-6", "Alternate Supplier Code CANNOT be Same as Master Supplier Code", "", "edAccount"},
        {"SUP3", "X-7", "Supplier Code Already Exists for Item:\rOTHER/Other Item", "999-99", "edSuppCode"},
        {"SUP2", "S2-ENQ1", "Suppcode already an Alternate Code to [ENQ1] ", "", "edSuppCode"},
    };
    // Compared after the loop, so a refusal that still wrote its row would show up as a higher
    // count.
    const int before = env.company->count("SELECT count(*) FROM STKAltSuppliers");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new screen per case keeps the text and the Saved flag of the previous case out of this
        // one.
        TfrmSTK119A f;
        call(f, 1);
        f.show();
        f.edAccount->setText(c.account);
        f.edSuppCode->setText(c.suppCode);
        // Cleared just before the save, so that the ERROR count below covers this case alone.
        picks.shown.clear();
        f.dxSaveClick();
        // An empty errorNo means that the refusal goes to the status bar, where the text must
        // match exactly. Otherwise it comes as an error dialog, whose message may hold more than
        // the expected text.
        if (*c.errorNo) {
            ASSERT_EQ(picks.count("ERROR"), 1);
            EXPECT_EQ(picks.last().field("xErrorNo"), c.errorNo);
            EXPECT_TRUE(picks.last().field("xMessage").contains(c.text)) << picks.last().field("xMessage").toStdString();
        } else {
            EXPECT_EQ(xStatusText[1], c.text);
        }
        EXPECT_FALSE(f.Saved);
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(env.company->count("SELECT count(*) FROM STKAltSuppliers"), before);
    // in update mode the same codes of other rows are no refusal
    TfrmSTK119A u;
    // X-7 was refused for an add in the fourth case above. The same code on the existing SUP3 row
    // must now go through.
    call(u, 2, recIdOf("SUP3", "6PK"));
    u.show();
    u.edSuppCode->setText("X-7");
    u.dxSaveClick();
    EXPECT_TRUE(u.Saved);
}

TEST_F(ItemSupplierScreens, AddWritesRowAuditAndTriggersInOneBatch)
{
    offlineTills();
    // Two receipts from the same supplier; the later one, 41 of 2025/01/02, has to win over 40 of
    // 2024/12/02. Its inclusive unit cost is 46 / 4 = 11.50, while the exclusive cost is
    // RecvPrice, 10.00.
    env.company->exec("INSERT INTO STKGRVDetl (CO, Branch, TxTp, GRVNo, GRVDate, Account, StockCode, RecvQty,"
                      " RecvTotalIncl, RecvPrice) VALUES ('01', '01', 'STKGRV', '41', '2025/01/02', 'SUP2', 'ENQ1', 4,"
                      " 46, 10), ('01', '01', 'STKGRV', '40', '2024/12/02', 'SUP2', 'ENQ1', 1, 1, 1)");
    TfrmSTK119A f;
    call(f, 1);
    f.show();
    EXPECT_FALSE(f.edAccount->isReadOnly());
    f.edAccount->setText("SUP2");
    // setText moves no focus, so the exit handler is called by hand. It fills in the supplier's
    // name and the last receipt, which the save then stores with the row.
    f.AccountExit();
    EXPECT_EQ(f.edName->text(), "Second Supplier");
    EXPECT_EQ((QStringList{f.edGRVDate->text(), f.edGRVNo->text(), f.edGRVCostIncl->text(), f.edGRVCostExcl->text()}),
              (QStringList{"2025/01/02", "41", "11.50", "10.00"}));
    f.edSuppCode->setText("S2-PACK");
    // Three decimals on purpose: the stored cost is expected as 30.13, so 30.125 is rounded up to
    // cents.
    f.edBuyCostExcl->setText("30.125");
    f.edUnits->setText("6");
    keepShot(&f, "STK119A");
    f.dxSaveClick();
    ASSERT_TRUE(f.Saved);
    EXPECT_FALSE(f.isVisible()) << "the screen closes after the commit";
    // The row is filed under stock branch 01 although the user is logged in to 05. The receipt
    // number and its cost of 11.5 come from the values AccountExit filled in.
    EXPECT_EQ(env.company->scalar("SELECT Branch || '|' || LinkCode || '|' || Name || '|' || BuyCostExcl || '|' ||"
                                  " GRVNo || '|' || GRVCostIncl FROM STKAltSuppliers WHERE SuppCode = 'S2-PACK'"),
              "01|6PK|Second Supplier|30.13|41|11.5");
    EXPECT_EQ(env.company->scalar("SELECT FormCode || '|' || FieldDesc || '|' || OldText || '|' || Branch FROM SysAudit"),
              "STKASA|Add Alternate Supplier : SUP2|SUP2|01");
    // string_agg joins the triggers into one text, so an extra one for till 08 or 09 would break
    // the comparison as surely as a missing one.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(Branch || ':' || TillNo || ':' || SubAccount || ':' || Account,"
                                  " ',') FROM SVRTrig"),
              "01:07:STKASA:SUP2");
    EXPECT_EQ(altPage("6PK"), QStringList({"SUP1:", "SUP3:S3-ENQ1-6", "SUP2:S2-PACK"}));

    // A trigger that cannot be written leaves nothing behind: row, audit
    // and triggers are one batch; the screen stays open.
    env.company->exec("ALTER TABLE SVRTrig RENAME COLUMN Text1 TO Text1Gone");
    // Repeats the add with an unused code, so that no check refuses it and the failing trigger is
    // what stops the save.
    TfrmSTK119A g;
    call(g, 1);
    g.show();
    g.edAccount->setText("SUP2");
    g.edSuppCode->setText("S2-OTHER");
    g.dxSaveClick();
    EXPECT_FALSE(g.Saved);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(env.company->count("SELECT count(*) FROM STKAltSuppliers WHERE SuppCode = 'S2-OTHER'"), 0);
    // The one audit row left is that of the first, successful add.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysAudit"), 1);
}

TEST_F(ItemSupplierScreens, AccountLookUpAndInvalidAccount)
{
    TfrmSTK119A f;
    call(f, 1);
    f.show();
    // "?" in the account edit opens the QOR001 list, and this is the account the list will hand
    // back. AccountExit then goes on to look up the name of SUP3 as if it had been typed.
    picks.fields["QOR001"] = {{"xAccount", "SUP3"}};
    f.edAccount->setText("?");
    f.AccountExit();
    EXPECT_EQ(picks.count("QOR001"), 1);
    EXPECT_EQ(f.edAccount->text(), "SUP3");
    EXPECT_EQ(f.edName->text(), "Third Supplier");
    // The list now returns no account. The "?" must not stay behind: the edit ends up empty and
    // the status bar reports the account as invalid.
    picks.fields["QOR001"] = {};
    f.edAccount->setText("?");
    f.AccountExit();
    EXPECT_EQ(f.edAccount->text(), "");
    EXPECT_EQ(xStatusText[1], "Account Number Entered is Invalid");
}

TEST_F(ItemSupplierScreens, UpdateAndDeleteOfAnAlternateSupplier)
{
    offlineTills();
    // Read before the supplier code changes. The update keeps the RecID, so the delete screen
    // further down can use the same number.
    const int recId = recIdOf("SUP3", "6PK");
    TfrmSTK119A f;
    call(f, 2, recId);
    f.show();
    EXPECT_TRUE(f.edAccount->isReadOnly());
    EXPECT_FALSE(f.btnAccount->isEnabled());
    EXPECT_EQ(f.edSuppCode->text(), "S3-ENQ1-6");
    EXPECT_EQ(f.edBuyCostExcl->text(), "31.00");
    // Updating drops the check against other rows' codes, but not the one against the master
    // supplier's code. The refusal leaves the screen usable, and the next save on it succeeds.
    f.edSuppCode->setText("S-ENQ1-6");
    f.dxSaveClick();
    EXPECT_EQ(xStatusText[1], "Alternate Supplier Code CANNOT be Same as Master Supplier Code");
    f.edSuppCode->setText("S3-NEW");
    f.dxSaveClick();
    ASSERT_TRUE(f.Saved);
    EXPECT_EQ(altPage("6PK"), QStringList({"SUP1:", "SUP3:S3-NEW"}));
    EXPECT_EQ(env.company->scalar("SELECT FormCode || '|' || FieldDesc FROM SysAudit"),
              "STKASU|Update Alternate Supplier : S3-NEW");
    // The trigger of an update carries STKASA, the same code as for an add, although the audit row
    // says STKASU. A single entry also shows that the refused save queued nothing.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(SubAccount, ',') FROM SVRTrig"), "STKASA");

    // delete: asked first; No leaves the row
    TfrmSTK119A d;
    call(d, 3, recId);
    d.show();
    EXPECT_EQ(d.btnSave->text(), "Delete");
    EXPECT_FALSE(d.pnlMain->isEnabled());
    EXPECT_EQ(xStatusText[1], "PRESS [F10] to DELETE");
    // The answer to the confirmation must be set before the click, because the dialog is answered
    // while dxSaveClick runs.
    picks.answers = {"NO"};
    d.dxSaveClick();
    EXPECT_EQ(picks.last().Kind, "YESNO");
    // The question is accepted either in xMessage or in another field of the request, so the check
    // does not depend on which field carries it.
    EXPECT_TRUE(picks.last().field("xMessage").contains("Delete Alternate Supplier : SUP3 ?") ||
                picks.last().Fields.values().join("|").contains("Delete Alternate Supplier : SUP3 ?"));
    EXPECT_FALSE(d.Saved);
    EXPECT_EQ(altPage("6PK").size(), 2);
    picks.answers = {"YES"};
    d.dxSaveClick();
    ASSERT_TRUE(d.Saved);
    EXPECT_EQ(altPage("6PK"), QStringList({"SUP1:"}));
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SysAudit WHERE FormCode = 'STKASD'"), 1);
    // One trigger from the update and one from the delete; the delete answered with NO added none.
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SVRTrig"), 2);
}

TEST_F(ItemSupplierScreens, LastGRVWithNothingReceivedCostsNothing)
{
    // The quantity received is 0, so an inclusive unit cost of 12 / 0 cannot be worked out and is
    // expected as 0. The exclusive cost is still RecvPrice, 3. The row is of type STKRTD, which
    // counts as a last receipt just like STKGRV.
    env.company->exec("INSERT INTO STKGRVDetl (CO, Branch, TxTp, GRVNo, GRVDate, Account, StockCode, RecvQty,"
                      " RecvTotalIncl, RecvPrice) VALUES ('01', '01', 'STKRTD', '50', '2025/01/03', 'SUP3', 'ENQ1', 0,"
                      " 12, 3)");
    const TAltLastGRV g = asp_LastGRV("ENQ1", "SUP3");
    ASSERT_TRUE(g.Found);
    EXPECT_EQ(g.GRVNo, 50);
    EXPECT_EQ(g.CostIncl, 0);
    EXPECT_EQ(g.CostExcl, 3);
    EXPECT_FALSE(asp_LastGRV("ENQ1", "NOBODY").Found);
}

TEST_F(ItemSupplierScreens, ManufacturerItemAddChangeDelete)
{
    TfrmSTK156A f;
    f.xFunction = 1;
    f.xStockCode = "ENQ1";
    f.xLinkCode = "6PK";
    f.show();
    // Typed key by key in lower case, unlike the other edits: the code is stored as M2, while the
    // OEM number set below keeps its lower case.
    QTest::keyClicks(f.edManufCode, "m2");
    f.ManufCodeExit();
    EXPECT_EQ(f.edManufName->text(), "Second Maker");
    f.edOEMNumber->setText("oem-777");
    f.edOEMBrand->setText("BRAND C");
    f.edEANNumber->setText("6777");
    keepShot(&f, "STK156A");
    f.dxSaveClick();
    ASSERT_TRUE(f.Saved);
    EXPECT_EQ(env.company->scalar("SELECT Branch || '|' || LinkCode || '|' || ManufCode || '|' || OEMNumber"
                                  " FROM STKMstManufItems WHERE EANNumber = '6777'"),
              "01|6PK|M2|oem-777");

    const int recId = env.company->count("SELECT RecID FROM STKMstManufItems WHERE EANNumber = '6777'");
    // The record number is enough for a change; the screen reads the item back from the row, as
    // the manufacturer's name shows.
    TfrmSTK156A c;
    c.xFunction = 2;
    c.xRecID = recId;
    c.show();
    EXPECT_EQ(c.edManufName->text(), "Second Maker");
    c.edOEMBrand->setText("BRAND D");
    c.dxSaveClick();
    ASSERT_TRUE(c.Saved);
    TQuery q("q");
    // Reads the items back through the enquiry's own query, so the check covers what its page
    // would list and in which order.
    ske_OEMQuery(q, "01", "ENQ1", "6PK");
    q.Open();
    QStringList page;
    for (; !q.Eof(); q.Next())
        page << q.FieldByName("ManufCode").AsString() + ":" + q.FieldByName("OEMBrand").AsString();
    EXPECT_EQ(page, QStringList({"M1:BRAND A", "M2:BRAND D"}));

    TfrmSTK156A d;
    d.xFunction = 3;
    d.xRecID = recId;
    d.show();
    EXPECT_FALSE(d.pnlEdit->isEnabled());
    d.edOEMBrand->clear();   // no checks when deleting
    picks.answers = {"YES"};
    d.dxSaveClick();
    ASSERT_TRUE(d.Saved);
    EXPECT_EQ(picks.last().Kind, "YESNO");
    EXPECT_TRUE(picks.last().Fields.values().join("|").contains("Delete OEM Number : oem-777 ?"));
    EXPECT_EQ(env.company->count("SELECT count(*) FROM STKMstManufItems WHERE RecID = " + QString::number(recId)), 0);
}

TEST_F(ItemSupplierScreens, ManufacturerItemRefusalsAndFailedSave)
{
    // Each row leaves one field blank and fills the other three, so just one check can fail. A
    // single space counts as blank too.
    const struct {
        const char* code;
        const char* oem;
        const char* brand;
        const char* ean;
        const char* text;
        const char* focus;
    } cases[] = {
        {" ", "O", "B", "E", "Manufacture Code CANNOT be Blank", "edManufCode"},
        {"M1", "", "B", "E", "OEM Number CANNOT be Blank", "edOEMNumber"},
        {"M1", "O", " ", "E", "OEM Brand CANNOT be Blank", "edOEMBrand"},
        {"M1", "O", "B", "", "EAN Number CANNOT be Blank", "edEANNumber"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString focus;
        // The checks run without a screen. The result is the message, empty when the values pass,
        // and the edit to go to is returned through the pointer, which may be null as in the call
        // after the loop.
        EXPECT_EQ(mfi_Validate({c.code, c.oem, c.brand, c.ean}, &focus), c.text);
        EXPECT_EQ(focus, c.focus);
    }
    EXPECT_EQ(mfi_Validate({"M1", "O", "B", "E"}, nullptr), "");

    // A save that fails keeps the screen open with what was typed.
    env.company->exec("ALTER TABLE STKMstManufItems RENAME COLUMN EANNumber TO EANGone");
    // The inputs pass the checks, so the save gets as far as the insert and fails there on the
    // renamed column.
    TfrmSTK156A f;
    f.xFunction = 1;
    f.xStockCode = "ENQ1";
    f.show();
    f.edManufCode->setText("M1");
    f.edOEMNumber->setText("OEM-1");
    f.edOEMBrand->setText("B");
    f.edEANNumber->setText("E");
    f.dxSaveClick();
    EXPECT_FALSE(f.Saved);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.edOEMNumber->text(), "OEM-1");
}

TEST_F(ItemSupplierScreens, ManufacturerAndOEMLookUps)
{
    TfrmSTK156A f;
    f.xFunction = 1;
    f.show();
    // xReturn decides whether the pick counts: with "OK" the code and name are taken over, with
    // "CANCEL" below the edit is left as it was.
    picks.fields["QOR028"] = {{"xReturn", "OK"}, {"xManufCode", "M1"}, {"xName", "Maker One"}};
    f.edManufCode->setText("?");
    f.ManufCodeExit();
    EXPECT_EQ(f.edManufCode->text(), "M1");
    EXPECT_EQ(f.edManufName->text(), "Maker One");
    // leaving the list with Exit keeps the "?", which is no manufacturer
    picks.fields["QOR028"] = {{"xReturn", "CANCEL"}};
    f.edManufCode->setText("?");
    f.ManufCodeExit();
    EXPECT_EQ(f.edManufCode->text(), "?");
    EXPECT_EQ(xStatusText[1], " Invalid Manufacturer Code ");
    // leaving the OEM list without a pick empties the number
    f.edOEMNumber->setText("?");
    // No fields are set for QOR039, so the list hands back no number and the "?" is cleared rather
    // than kept, unlike the manufacturer code above.
    f.OEMNumberExit();
    EXPECT_EQ(picks.count("QOR039"), 1);
    EXPECT_EQ(f.edOEMNumber->text(), "");
    EXPECT_EQ(xStatusText[1], " OEM Number Cannot Be Empty ");
}

TEST_F(ItemSupplierScreens, ManufacturerList)
{
    TfrmQOR028 f;
    f.show();
    EXPECT_EQ(f.xReturn, "START");
    EXPECT_EQ(f.RowCount(), 3) << "the company's manufacturers";
    // Holds the screen by reference, so every call reads the rows of the grid as last built.
    auto codes = [&f] {
        QStringList out;
        for (int r = 0; r < f.RowCount(); ++r)
            out << f.grdManufacturers->SourceText(r, "ManufCode");
        return out;
    };
    // Mode 1 matches the start of the code without regard to case: "m" finds M1 and M2 but not
    // AM3, which merely contains the letter.
    f.BuildGrid(1, "m");
    EXPECT_EQ(codes(), QStringList({"M1", "M2"})) << "codes that start with the text";
    f.BuildGrid(2, "MAKER");
    EXPECT_EQ(codes(), QStringList({"AM3", "M1", "M2"})) << "names that hold the text";
    // Opening the panel with this caption makes the search go by name, so "second" finds Second
    // Maker.
    f.pnlSearch->Open("Manufacture Name.");
    f.pnlSearch->edtSearch->setText("second");
    f.Select();   // with the panel shown: searches
    EXPECT_EQ(codes(), QStringList({"M2"}));
    EXPECT_FALSE(f.pnlSearch->isVisible());
    keepShot(&f, "QOR028");
    // With the panel now hidden the same method picks the current row, sets xReturn to "OK" and
    // hands over the name.
    f.Select();
    EXPECT_EQ(f.xReturn, "OK");
    EXPECT_EQ(f.xName, "Second Maker");

    TfrmQOR028 g;
    g.show();
    g.ExitClick();
    EXPECT_EQ(g.xReturn, "CANCEL");
    EXPECT_EQ(g.xManufCode, "");
}

TEST_F(ItemSupplierScreens, OEMNumberList)
{
    TfrmQOR039 f;
    f.show();
    EXPECT_EQ(f.RowCount(), 3) << "the stock branch's OEM numbers";
    f.OpenOEMSearch();
    // Matches inside the number, not just at its start: "-6" leaves OEM-600 as the single row.
    f.pnlSearch->edtSearch->setText("-6");
    f.Search();
    EXPECT_EQ(f.RowCount(), 1);
    EXPECT_FALSE(f.pnlSearch->isVisible());
    // Exit with the panel shown only hides it
    f.OpenOEMSearch();
    f.ExitClick();
    EXPECT_FALSE(f.pnlSearch->isVisible());
    EXPECT_TRUE(f.isVisible());
    keepShot(&f, "QOR039");
    // The first Exit hid the panel and kept the screen open, so a row can still be picked. Picking
    // closes the screen.
    f.Select();
    EXPECT_EQ(f.xOEMNumber, "OEM-600");
    EXPECT_FALSE(f.isVisible());
}

} // namespace
