// The cash office's jobs on the demo databases, each run to its end through
// the program's own screens after the demo user's log-in: a till opened, a
// pickup, a balance-up, a bank deposit, a payout corrected, the tills'
// disbursements, the consolidation of the demo day and its close with its
// ledger lines and day-end slip. No job may end in an error dialog. And a
// setup the close's ledger posting lacks refuses the close before anything
// is written, naming what is missing, each on a fresh copy of the demo.
#include "DemoProgramSupport.h"
#include "OpenScreen.h"
#include "Screenshots.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysSQLBuild.h"
#include "SysStatusBar.h"
#include "cashoffice/forms/COF010.h"
#include "cashoffice/forms/COF014.h"
#include "cashoffice/forms/COF120.h"
#include "cashoffice/forms/COF120A.h"
#include "cashoffice/forms/COF130.h"
#include "cashoffice/forms/COF200.h"
#include "cashoffice/forms/COF201.h"
#include "cashoffice/forms/COF220.h"
#include "platform/RawPrinter.h"
#include "tills/forms/POS100.h"
#include "tills/forms/POS100A.h"
#include "tills/forms/POS110.h"
#include "tills/forms/POS110A.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace qor;

namespace {

// Fixture for the cash office tests. Its constructor logs in and gives the screens a window area
// to open in; its destructor undoes this. Tests drive the real forms and then read the results
// back from the company database through one(), from the status line in xStatusText[1], from the
// dialogs noted in answerer and from the print jobs in capture.
class DemoCashJobs : public demoprog::TDemoProgramTest {
protected:
    // The log-in result is kept in loggedIn and asserted in SetUp, because a GoogleTest ASSERT
    // cannot be used in a constructor.
    DemoCashJobs() : demoprog::TDemoProgramTest(cashOffice()), printer(&capture)
    {
        xModCode = "POS";
        loggedIn = logIn();
        smdi_SetArea(&area);
        // The close pause and the window area are state outside the fixture, so whatever is set
        // here has to be put back in the destructor for the tests that follow.
        smdi_SetClosePause(0);
        area.resize(1280, 900);
        area.show();
        xDefaultPrinter = "SLIPS";
    }
    // The forms are closed while the area is still registered and alive. The area is a member and
    // is destroyed after this body, so unhooking it here leaves no pointer to a dead widget.
    ~DemoCashJobs() override
    {
        smdi_CloseAllForms();
        smdi_SetArea(nullptr);
        smdi_SetClosePause(500);
    }
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no job starts
    // without a session.
    void SetUp() override { ASSERT_TRUE(loggedIn) << xErrMessage.toStdString(); }

    // The cash office's own workstation.
    static TestSessionValues cashOffice()
    {
        // The function is static because the constructor calls it to build the base class's
        // argument, before the object's own members exist.
        TestSessionValues v;
        v.computer = "COF-PC";
        return v;
    }

    // The value comes back as text, so the tests compare amounts and counts as strings, such as
    // "C/0" or "180", or convert them first.
    QString one(const QString& sql) const { return env.company->scalar(sql); }

    // Callers check the result for null before they use it, with ASSERT_NE, so a screen that is
    // not there ends the test instead of crashing it.
    template <class T>
    T* screen(const QString& code)
    {
        return tst_Screen<T>(code);
    }

    // The consolidation of the demo day, owned by the test, active with the
    // focus in its date box so that its keys work.
    std::unique_ptr<TfrmCOF220> consolidation()
    {
        auto f = std::make_unique<TfrmCOF220>();
        // The unique_ptr owns the form. If Qt also deleted it on closing, it would be freed twice.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        f->activateWindow();
        f->edTranDate->setFocus();
        // Lets the pending show, activation and focus events be handled before the caller sends
        // keys.
        QApplication::processEvents();
        return f;
    }

    // Every row the close may touch, as text.
    QString snapshot() const
    {
        // Casting a whole row to text puts all its columns into the comparison, and the RecID
        // order makes two calls comparable. string_agg gives NULL for an empty table, which
        // COALESCE turns into an empty string, so a table keeps its line in the result even
        // without rows.
        QStringList parts;
        for (const char* t : {"POSCOFConsolidate", "POSCOFConsolidateHist", "POSCOFControl", "POSCOFControlHist",
                              "POSTillMaster", "POSTillHistory", "POSTillAudit", "SVRTrig", "GLGSalesPosting"})
            parts << one(QString("SELECT COALESCE(string_agg(t::text, '|' ORDER BY RecID), '') FROM %1 t").arg(t));
        return parts.join("\n");
    }

    // Checks that a job showed no error and forgets what it showed.
    void noErrors(const char* job)
    {
        // Comparing with an empty list, rather than testing a flag, makes a failure print the
        // messages themselves. The list is then cleared so that an error of one job is not counted
        // against the next.
        EXPECT_EQ(answerer.errors(), QStringList()) << job;
        answerer.shown.clear();
    }

    TDialogAnswerer& answerer = env.dialogs;
    bool loggedIn = false;
    plat::CaptureRawPrinter capture;
    // Declared after capture and therefore destroyed before it, so the replacement printer is
    // withdrawn while the object it points to still exists.
    plat::ScopedRawPrinter printer;
    QMdiArea area;
};

// The jobs share one database and build on each other, so their order matters. The pickup needs
// till T01 before the balance-up closes it, the corrected payout turns up in the ledger lines, and
// the close works on the consolidation saved just before it.
TEST_F(DemoCashJobs, EveryJobOfTheDayRunsToItsEnd)
{
    answerer.defaultAnswer = "YES";
    ASSERT_EQ(xCOFTillNo, "C01");

    {
        SCOPED_TRACE("a till opened");
        // A handler in answerer.screens stands in for the modal screen of that code. It receives
        // the fields the caller passed, fills in the form itself and returns the screen's answer.
        // It is removed after the job so that a later request for the screen does not run it.
        answerer.screens["POS110A"] = [&](const TDialogRequest& r) {
            TfrmPOS110A f;
            f.xRecID = r.field("xRecID").toInt();
            f.show();
            EXPECT_EQ(f.edTillNo->text(), "T02");
            // The cashier is looked up by code because the position in the list is not fixed. If
            // E002 is missing the index stays -1, which the expectation below reports.
            int cashier = -1;
            for (int i = 0; i < f.cbCashier->count(); ++i)
                if (f.cbCashier->itemText(i).contains("E002"))
                    cashier = i;
            EXPECT_GE(cashier, 0);
            f.cbCashier->setCurrentIndex(cashier);
            EXPECT_TRUE(f.OpenTill());
            return QString("OK");
        };
        auto* list = screen<TfrmPOS110>("POS110");
        ASSERT_NE(list, nullptr);
        list->BuildGrid();
        ASSERT_TRUE(til_SeekRow(list->grdTills, "TillNo", "T02"));
        list->OpenTill();
        answerer.screens.remove("POS110A");
        // The cash-up number itself is not fixed, so the query reduces it to whether it is above
        // zero. An open till then reads "O/true".
        EXPECT_EQ(one("SELECT Status || '/' || (CashupNo > 0)::text FROM POSTillMaster WHERE TillNo = 'T02'"),
                  "O/true");
        noErrors("till opened");
    }

    {
        SCOPED_TRACE("a pickup");
        // Read beforehand so that the check below tests the increase of 100 and not a total that
        // depends on the demo data.
        const QString before = one("SELECT Pickups FROM POSTillMaster WHERE TillNo = 'T01'");
        bool saved = false;
        answerer.screens["COF014"] = [&](const TDialogRequest& r) {
            TfrmCOF014 f;
            f.xTillNo = r.field("xTillNo");
            f.FormShow();
            int row = -1;
            for (int i = 0; i < f.Rows().size(); ++i)
                if (f.Rows()[i].code == "CA")
                    row = i;
            // An ASSERT returns without a value and so cannot stand in this lambda, which returns
            // a QString. EXPECT reports the missing row and the condition after it keeps KeyDraw
            // from getting -1.
            EXPECT_GE(row, 0);
            if (row >= 0)
                f.KeyDraw(row, 100);
            f.dxSaveClick();
            // The handler returns an empty answer, so the form's own result is carried out through
            // saved for the check after PickUp.
            saved = f.result() == QDialog::Accepted;
            return QString();
        };
        auto* board = screen<TfrmCOF010>("COF010");
        ASSERT_NE(board, nullptr);
        board->BuildGrid();
        ASSERT_TRUE(board->SelectTill("T01"));
        board->PickUp();
        answerer.screens.remove("COF014");
        EXPECT_TRUE(saved) << xStatusText[1].toStdString();
        EXPECT_DOUBLE_EQ(one("SELECT Pickups FROM POSTillMaster WHERE TillNo = 'T01'").toDouble(),
                         before.toDouble() + 100);
        // This is the first print job of the test, so the count also shows that opening the till
        // printed nothing.
        EXPECT_EQ(capture.Jobs.size(), 1) << "the pick-up slip";
        noErrors("pickup");
    }

    {
        SCOPED_TRACE("a balance-up");
        answerer.screens["POS100A"] = [&](const TDialogRequest& r) {
            TfrmPOS100A f;
            f.xTillNo = r.field("xTillNo");
            f.show();
            int row = -1;
            for (int i = 0; i < f.grdCount->rowCount(); ++i)
                if (f.grdCount->item(i, TfrmPOS100A::colDescription)->text() == "Cash")
                    row = i;
            EXPECT_GE(row, 0);
            // As in the pickup, the guard is needed because EXPECT goes on after a failure, and
            // item() with row -1 gives a null pointer.
            if (row >= 0)
                f.grdCount->item(row, TfrmPOS100A::colCount)->setText("500");
            EXPECT_TRUE(f.SaveCounts());
            return QString();
        };
        auto* b = screen<TfrmPOS100>("POS100");
        ASSERT_NE(b, nullptr);
        b->BuildGrid();
        ASSERT_TRUE(b->SelectTill("T01"));
        QTest::keyClick(b->grdTills->View(), Qt::Key_Return);
        answerer.screens.remove("POS100A");
        // Shows that the Return key on the grid really asked for the count screen, and did so
        // once.
        EXPECT_EQ(answerer.count("POS100A"), 1);
        // The list is built again after the count was saved, and the till is selected again so
        // that F9 acts on T01.
        b->BuildGrid();
        ASSERT_TRUE(b->SelectTill("T01"));
        QTest::keyClick(b->grdTills->View(), Qt::Key_F9);
        // The demo branch cashes up deferred: the till closes as it balances.
        EXPECT_EQ(one("SELECT Status || '/' || CashupNo FROM POSTillMaster WHERE TillNo = 'T01'"), "C/0");
        EXPECT_EQ(one("SELECT count(*) FROM POSTillHistory WHERE TillNo = 'T01' AND CashUpDate = " + vt_Text(todayText)),
                  "1");
        noErrors("balance-up");
    }

    {
        SCOPED_TRACE("a bank deposit");
        // The date is handed over by a static call, which has to come before the form is
        // constructed.
        TfrmCOF200::Prepare(todayText);
        auto list = std::make_unique<TfrmCOF200>();
        list->show();
        // Earlier jobs have already printed, so the deposit slip is checked as one more than this
        // number.
        const int slips = capture.Jobs.size();
        answerer.screens["COF201"] = [&](const TDialogRequest& r) {
            TfrmCOF201 f;
            f.xFunction = r.field("xFunction").toInt();
            f.xRecID = r.field("xRecID").toInt();
            f.xDepositDate = r.field("xDepositDate");
            // The form is filled by FormShow, so the request's fields are set before it and the
            // user's entries come after it.
            f.FormShow();
            QTest::keyClicks(f.edDepositSlip, "DS-2213");
            QTest::keyClicks(f.edReference, "FNB-0618");
            f.edCash->SetAmount(1000);
            f.dxSaveClick();
            return f.xReturn;
        };
        list->NewDeposit();
        answerer.screens.remove("COF201");
        EXPECT_EQ(one("SELECT DepositSlipNo || '/' || Cash FROM POSCOFDeposits WHERE DepositDate = " + vt_Text(todayText)),
                  "DS-2213/1000");
        EXPECT_EQ(capture.Jobs.size(), slips + 1) << "the deposit slip";
        noErrors("bank deposit");
    }

    {
        SCOPED_TRACE("a payout corrected");
        TfrmCOF120::Open(todayText, xBranch, "MANPAY", "Management Payouts");
        auto* payouts = screen<TfrmCOF120>("COF120");
        ASSERT_NE(payouts, nullptr);
        int row = -1;
        // The search runs over source rows, and SetCurrentSourceRow below takes the same kind of
        // index, so the row found is the row selected.
        for (int r = 0; r < payouts->grdPayouts->Model()->SourceRowCount(); ++r)
            if (payouts->grdPayouts->SourceText(r, "DOCNO") == "CP000103")
                row = r;
        ASSERT_GE(row, 0);
        ASSERT_TRUE(payouts->grdPayouts->SetCurrentSourceRow(row));
        answerer.screens["COF120A"] = [&](const TDialogRequest& r) {
            TfrmCOF120A f;
            f.xRecID = r.field("xRecID").toInt();
            f.FormShow();
            f.edAmount->SetAmount(180);
            f.dxSaveClick();
            return QString(f.result() == QDialog::Accepted ? "OK" : "CANCEL");
        };
        payouts->ViewUpdate();
        answerer.screens.remove("COF120A");
        // The amount of 180 is checked again in the close of day, where the WAGES ledger line must
        // carry it.
        EXPECT_EQ(one("SELECT Amount FROM POSCOFPayOuts WHERE DocNo = 'CP000103'"), "180");
        noErrors("payout");
    }

    {
        SCOPED_TRACE("the tills' disbursements");
        TfrmCOF130::Open(todayText);
        auto* list = screen<TfrmCOF130>("COF130");
        ASSERT_NE(list, nullptr);
        QStringList docs;
        for (int r = 0; r < list->grdPayouts->Model()->SourceRowCount(); ++r)
            docs << list->grdPayouts->SourceText(r, "DOCNO");
        // Sorted because the check is about which documents are listed, not about their order in
        // the grid.
        docs.sort();
        EXPECT_EQ(docs, (QStringList{"T01-PO0031", "T01-PO0032"}));
        noErrors("till disbursements");
    }

    // Declared outside the blocks because the close of day presses F12 on the same form that saved
    // the consolidation.
    std::unique_ptr<TfrmCOF220> f;
    {
        SCOPED_TRACE("the consolidation");
        f = consolidation();
        ASSERT_EQ(f->edStatus->text(), "Day is Open");
        tst_KeepShot(f.get(), "COF220-demo");
        f->pgMain->setCurrentIndex(3);
        tst_KeepShot(f.get(), "COF220-demo-pickups");
        // Back to the first page after the screenshot, before the keys of the job are sent.
        f->pgMain->setCurrentIndex(0);
        // Today's pickup is not in the cash office's pickups yet: forced
        // from the till pickups, "[2] Till Pickups" reads what the till
        // pickups page sums.
        QTest::keyClick(f->edTranDate, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(f.get(), Qt::Key_F7);
        const QString tillPickups = one("SELECT SUM(Cash + Cheques + CreditCards + Vouchers + Transfers + Wallets + "
                                        "TenderAmount1 + TenderAmount2 + TenderAmount3 + TenderAmount4) FROM "
                                        "POSTillPickUps WHERE PickUpDate = " + vt_Text(todayText));
        // A fixed figure, so a change to the demo's pickups of today, or to the 100 drawn above,
        // has to be carried over here.
        EXPECT_EQ(tillPickups, "6190.75");
        EXPECT_DOUBLE_EQ(f->edTotalPickups->Amount(), tillPickups.toDouble());
        f->edCloseFloat->setFocus();
        // Space goes to the closing float first and F7 follows; the over/under label is read after
        // that and must say BALANCED before the data is saved with F10.
        QTest::keyClick(f->edCloseFloat, Qt::Key_Space);
        QTest::keyClick(f.get(), Qt::Key_F7);
        EXPECT_EQ(f->lblOverUnder->text(), "BALANCED");
        QTest::keyClick(f.get(), Qt::Key_F10);
        EXPECT_EQ(xStatusText[1], "** CONSOLIDATION DATA SAVED **");
        noErrors("consolidation");
    }

    {
        SCOPED_TRACE("the close of day");
        const int slips = capture.Jobs.size();
        QTest::keyClick(f.get(), Qt::Key_F12);
        // The close moves the day out of the working table: no row may remain there, and the
        // history must hold one for today.
        EXPECT_EQ(one("SELECT count(*) FROM POSCOFConsolidate"), "0") << xStatusText[1].toStdString();
        EXPECT_EQ(one("SELECT count(*) FROM POSCOFConsolidateHist WHERE TranDate = " + vt_Text(todayText)), "1");
        // DISTINCT with an order gives one fixed string however many ledger lines there are of a
        // type. An extra type fails the check just as a missing one does.
        EXPECT_EQ(one("SELECT string_agg(DISTINCT TxTp, ',' ORDER BY TxTp) FROM GLGSalesPosting WHERE TranDate = " +
                      vt_Text(todayText)),
                  "POSCOG,POSCPC,POSCSH,POSCSR");
        // Each payout of the day once, the tills' cash out and in against
        // the account of GLG parameter 40.
        EXPECT_EQ(one("SELECT string_agg(RefNo3 || '/' || Reference || '/' || ContraGL || '/' || TotalIncl, ';' "
                      "ORDER BY RefNo3) FROM GLGSalesPosting WHERE TxTp = 'POSCPC'"),
                  "CP000101/HO/6100/345;CP000102/CLEAN/6120/115;CP000103/WAGES/6200/180;CR000021/ATM/8400/1200;"
                  "T01-PO0031/CASHOUT/8410/500;T01-PO0032/CASHIN/8410/200");
        // Fatal, because the next line reads the last job and must have the slip to look at.
        ASSERT_EQ(capture.Jobs.size(), slips + 1) << "the day-end slip";
        EXPECT_TRUE(capture.Jobs.last().Data.contains("CASH OFFICE TILL BALANCED"));
        noErrors("close of day");
    }
}

// A setup the ledger posting of the close needs and the company lacks
// refuses the close before anything is written, naming what is missing and
// where it is set; the day stays open. Each case runs on a fresh copy of the
// demo databases. With the table it changed back as it was, the same screen
// closes the day.
struct TLedgerGap {
    // Used as the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* id;
    const char* table;   // the one table the case changes
    // Runs after the table has been copied. It must leave other tables alone, since just the named
    // one is put back.
    const char* arrange;
    // A part of the message is enough. A %1 in it is replaced by today's date when the test runs.
    const char* says;
};

// The last two cases rest on payouts of the demo day: CP000103 uses the code WAGES and CR000021
// uses ATM. If the demo's payouts change, these cases must follow, or the close has nothing to
// refuse.
const TLedgerGap kLedgerGaps[] = {
    {"Param40Blank", "SYSParameter", "UPDATE SYSParameter SET ParamValue = '' WHERE ModCode = 'GLG' AND ParamNo = 40",
     "GLG parameter 40 is blank - the ledger account of the tills' cash-out and cash-in payouts is set in the "
     "ledger (GLG) parameters"},
    {"Param40NotANumber", "SYSParameter",
     "UPDATE SYSParameter SET ParamValue = '84A' WHERE ModCode = 'GLG' AND ParamNo = 40",
     "GLG parameter 40 is '84A', not an account number"},
    {"NoPeriod", "SYSAP", "UPDATE SYSAP SET CO = 'XX'",
     "NO Corresponding Period Found for Date : %1 - accounting periods are set up in the General Ledger"},
    {"PeriodClosed", "SYSAP", "UPDATE SYSAP SET APOpen = 'N'",
     "is NOT OPEN - accounting periods are set up in the General Ledger"},
    {"PayoutCodeGone", "SYSCodeMaster", "UPDATE SYSCodeMaster SET Code = 'WAGES-OLD' WHERE Code = 'WAGES'",
     "Payout code 'WAGES' (payout CP000103 of branch 01) is not set up - payout codes are kept in the code "
     "table under type POSCPC"},
    {"PayoutCodeWithoutAccount", "SYSCodeMaster", "UPDATE SYSCodeMaster SET GLAccNo = 0 WHERE Code = 'ATM'",
     "Payout code 'ATM' has no ledger account - set its GL account in the code table under type POSCPC"},
};

// Adds the parameter to the cash office fixture. GoogleTest builds a new fixture for each case,
// with its own log-in and an empty print capture.
class DemoCashJobsLedgerGap : public DemoCashJobs, public ::testing::WithParamInterface<TLedgerGap> {};

TEST_P(DemoCashJobsLedgerGap, RefusesTheCloseAndWritesNothing)
{
    const TLedgerGap& c = GetParam();
    // The screen is opened while the setup is still complete, so the refusal has to come from what
    // F12 finds at the time of the close.
    auto f = consolidation();
    ASSERT_EQ(f->edStatus->text(), "Day is Open");
    f->edCloseFloat->setFocus();
    QTest::keyClick(f->edCloseFloat, Qt::Key_Space);
    // With YES as the default, a question would let the close go on. The empty dialog list further
    // down then proves that none was asked.
    answerer.defaultAnswer = "YES";

    const QString table = QString::fromLatin1(c.table);
    // CREATE TABLE AS copies columns and rows but no keys, indexes or defaults. That is why the
    // original table is refilled later instead of being replaced by the copy.
    env.company->exec("CREATE TABLE tst_kept AS TABLE " + table);
    env.company->exec(c.arrange);
    // The session's parameters as a log-in loads them.
    ASSERT_TRUE(sli_LoadSessionParams()) << xErrMessage.toStdString();
    // Dialogs and status text are emptied here so that what is checked below comes from the F12
    // press alone.
    answerer.shown.clear();
    xStatusText[1].clear();
    // The setup tables the cases change are not part of the snapshot, so a difference can come
    // from the close alone.
    const QString before = snapshot();
    QTest::keyClick(f.get(), Qt::Key_F12);
    EXPECT_TRUE(xStatusText[1].startsWith("Cannot Close the Day: ")) << xStatusText[1].toStdString();
    EXPECT_TRUE(xStatusText[1].contains(QString::fromUtf8(c.says).replace("%1", todayText)))
        << xStatusText[1].toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(answerer.shown.size(), 0) << "refused before the question";
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(capture.Jobs.isEmpty());

    // SELECT * fits because the copy was made with the same columns in the same order.
    env.company->exec("DELETE FROM " + table + "; INSERT INTO " + table + " SELECT * FROM tst_kept; DROP TABLE tst_kept");
    // Restoring the table does not change the parameters the session has already loaded, so they
    // are loaded again before the second try.
    ASSERT_TRUE(sli_LoadSessionParams()) << xErrMessage.toStdString();
    answerer.shown.clear();
    // The same form is used on purpose: a refusal must leave it able to close the day once the
    // setup is back.
    QTest::keyClick(f.get(), Qt::Key_F12);
    EXPECT_EQ(answerer.errors(), QStringList());
    EXPECT_EQ(one("SELECT count(*) FROM POSCOFConsolidate"), "0") << xStatusText[1].toStdString();
    EXPECT_GT(one("SELECT count(*) FROM GLGSalesPosting").toInt(), 0);
}

// Takes the test name from the id, so a failure shows its case, for example NoPeriod, instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Demo, DemoCashJobsLedgerGap, ::testing::ValuesIn(kLedgerGaps),
                         [](const ::testing::TestParamInfo<TLedgerGap>& info) { return std::string(info.param.id); });

} // namespace
