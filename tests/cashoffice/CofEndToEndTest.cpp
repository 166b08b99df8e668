// Whole branch days played through the screens as the cash office plays
// them: the tills opened, the pickups taken, the tills balanced up, the
// cash office's deposits, the consolidation of the day and its close, down
// to the ledger lines and the slips. Only the tills and the cash-office till
// program are played by TillPrograms; every step a user takes goes through
// a screen, its boxes, keys and questions.
#include "CashOfficeTestSupport.h"
#include "OpenScreen.h"
#include "CofSlipGolden.h"
#include "ConsolidationTestSupport.h"
#include "SysCofScreens.h"
#include "SysGLGSalesPosting.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysPrtCOFEndOfDay.h"
#include "SysSQLBuild.h"
#include "SysStatusBar.h"
#include "SysTillScreens.h"
#include "forms/COF010.h"
#include "forms/COF014.h"
#include "forms/COF016.h"
#include "forms/COF120.h"
#include "forms/COF200.h"
#include "forms/COF201.h"
#include "forms/COF220.h"
#include "forms/COF225.h"
#include "forms/COF226.h"
#include "forms/CurrencyAmountGroup.h"
#include "forms/POS910.h"
#include "login/SysLogIn.h"
#include "platform/Platform.h"
#include "platform/RawPrinter.h"
#include "tills/forms/POS100.h"
#include "tills/forms/POS100A.h"
#include "tills/forms/POS100B.h"
#include "tills/forms/POS100D.h"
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
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace qor;

namespace {

// The workstation clock stopped at a moment of the business day.
class StoppedClock : public plat::Clock {
public:
    // The clock puts itself in place for its own lifetime. As a member of the fixture it is in
    // force for the whole test, and its destructor hands SetClock a null pointer so that no
    // pointer to a dead object stays behind.
    StoppedClock() { plat::SetClock(this); }
    ~StoppedClock() override { plat::SetClock(nullptr); }
    // The text must match HH:mm:ss. A malformed one is not refused here: fromString gives an
    // invalid QTime, and QDateTime then falls back to midnight.
    void at(const QString& time) { m_at = QTime::fromString(time, "HH:mm:ss"); }
    // The date is fixed at 1 January 2024 and only the time moves. The business date comes from
    // the scenario instead, which is why a voucher verified in CurrencyDay is expected to be
    // stamped 2024/06/14 with this clock's 11:00:00.
    QDateTime now() const override { return QDateTime(QDate(2024, 1, 1), m_at); }

private:
    QTime m_at{9, 0};
};

// Plays the modal screens a screen opens through a script of the test, and
// answers every question with the next of its answers ("YES" when they run
// out). Every request is kept.
class TDayHost : public TDialogHost {
public:
    // The host in force before is read in the initialiser, ahead of the dlg_SetHost call in the
    // body. Swapping the two would make this object its own predecessor.
    TDayHost() : m_previous(dlg_Host()) { dlg_SetHost(this); }
    ~TDayHost() override { dlg_SetHost(m_previous); }

    // Keyed by the Kind of the request. The string a script returns becomes the Result of the
    // answer.
    QHash<QString, std::function<QString(const TDialogRequest&)>> screens;
    // Scripts whose screen hands back more than a result.
    QHash<QString, std::function<TDialogAnswer(const TDialogRequest&)>> answering;
    // Taken from the front, one per request that has no script. A test assigns the whole list just
    // before the step that asks, so leftovers of an earlier step cannot be used up by a later one.
    QStringList answers;
    // Never emptied during a test, so count() and messages() cover everything since the fixture
    // was built. A step that wants its own share compares with a count taken beforehand.
    QList<TDialogRequest> shown;

    // A request is looked up in answering first, then in screens, and falls through to the answers
    // list. A scripted screen therefore uses up no answer itself, though questions asked while its
    // script runs do.
    TDialogAnswer Show(const TDialogRequest& r) override
    {
        // Recorded before the script runs, so a screen stands in the list ahead of the questions
        // asked from inside it.
        shown << r;
        TDialogAnswer a;
        // value() gives an empty function for an unknown kind, which tests false. It also gives a
        // copy, so the script stays alive while it runs even if its entry is removed meanwhile.
        if (const auto play = answering.value(r.Kind))
            return play(r);
        if (const auto play = screens.value(r.Kind)) {
            a.Result = play(r);
            return a;
        }
        // A screen opened without a script also lands here and is answered "YES" or with the next
        // answer, so a misspelt kind shows up as a missing effect, not as an error.
        a.Result = answers.isEmpty() ? QStringLiteral("YES") : answers.takeFirst();
        return a;
    }
    int count(const QString& kind) const
    {
        int n = 0;
        for (const TDialogRequest& r : shown)
            n += r.Kind == kind;
        return n;
    }
    // The messages of the questions and notes shown, trimmed, in order.
    QStringList messages() const
    {
        // Requests without an xMessage field, such as those that only open a screen, are left out.
        // lastMessage() can therefore still give the latest question after a screen was opened.
        QStringList out;
        for (const TDialogRequest& r : shown)
            if (r.Fields.contains("xMessage"))
                out << r.field("xMessage").trimmed();
        return out;
    }

    // The last of them; empty when none was shown.
    QString lastMessage() const
    {
        const QStringList all = messages();
        return all.isEmpty() ? QString() : all.last();
    }

private:
    TDialogHost* m_previous;
};

// A script of the host for the length of a scope: gone when the scope ends,
// however it ends.
class TScript {
public:
    // The constructor installs nothing: the caller declares the guard and then assigns the script
    // under the same kind. Scripts capture locals by reference, so locals they use must be
    // declared before the guard, which then goes first.
    TScript(TDayHost& host, QString kind) : m_host(host), m_kind(std::move(kind)) {}
    // Both tables are cleared of the kind, whichever one the caller filled; removing a key that is
    // not there does nothing.
    ~TScript()
    {
        m_host.screens.remove(m_kind);
        m_host.answering.remove(m_kind);
    }

private:
    TDayHost& m_host;
    QString m_kind;
};

// Fixture for a whole day. It sets the globals the screens read, puts the stopped clock, the
// scripted dialogs and the capturing printer in place, and gives the tests helpers that each play
// one step of a user. The helpers lean on sc, so the scenario has to be filled in before they are
// called.
class CofEndToEnd : public coftest::CashOfficeTest {
protected:
    // The address of capture is handed to printer, so capture has to be declared above it: members
    // are built in declaration order and destroyed in reverse.
    CofEndToEnd() : printer(&capture)
    {
        // The fixture is built anew for each test but the screen registers last for the process,
        // so the registration is done once.
        static bool registered = false;
        if (!registered) {
            til_RegisterScreens();
            cof_RegisterScreens();
            registered = true;
        }
        smdi_SetArea(&area);
        // No pause when forms close; the destructor puts 500 back.
        smdi_SetClosePause(0);
        area.resize(1200, 800);
        area.show();
        xDefaultPrinter = "SLIPS";
        xCCYSymbol = "R";
        xBranchType = "T";
        xBranchCategory = "T";
        // These globals outlive a test, so values left by an earlier one are dropped before the
        // day starts.
        glgspTranDate.clear();
        glgspSkipCOFValues.clear();
        scofeodBranch.clear();
        // Start with the five tenders allowed. CurrencyDay turns three of them off again once its
        // parameters are loaded.
        for (QString* flag : {&xAllowCash, &xAllowCheques, &xAllowCreditCards, &xAllowVouchers, &xAllowTransfers})
            *flag = "Y";
    }
    ~CofEndToEnd() override
    {
        // The forms are closed first, while the area, the dialog host and the database they may
        // still use exist. The members are destroyed only after this body has run.
        smdi_CloseAllForms();
        smdi_SetArea(nullptr);
        smdi_SetClosePause(500);
        // enter() and CurrencyDay append to this list, so without the clear a test's rights would
        // carry over into the next.
        xAccessRules.clear();
        xBranchType.clear();
        xBranchCategory.clear();
        xBRShortName.clear();
        xCCYSymbol.clear();
        xCOParm30.clear();
        xCCYCode.clear();
        xForeignCCY1.clear();
        xForeignCCY3.clear();
        scofeodBranch.clear();
        for (QString* flag : {&xAllowCash, &xAllowCheques, &xAllowCreditCards, &xAllowVouchers, &xAllowTransfers})
            flag->clear();
    }

    // The scenario's branch set up and the session moved onto it: its date,
    // its parameter 14, the cash-office user with the count and close
    // rights, and the month an open ledger period.
    void enter(const QString& name)
    {
        // The order matters: the scenario gives the date and the codes, its rows must be loaded
        // before the branch name can be read from SYSBranch, and the session is switched before
        // the screens are used.
        sc = tillprog::scenario(name);
        tillprog::loadScenario(*env.company, name);
        env.common->pinBusinessDate(sc.date);
        sessionSwitch = std::make_unique<TestSessionSwitch>(TestSessionChange{
            .co = sc.co, .branch = sc.branch, .user = sc.cofUser, .computer = "TEST-PC", .shDEB = sc.branch,
            .shGLG = sc.branch});
        setParam("BRANCH", 14, sc.deferred);
        xCOFTillNo = sc.cofTillNo;
        // The name is taken from the loaded data because slips print it: the deposit slip of
        // DeferredDay is compared with DEFERRED BRANCH in its heading.
        xBRShortName = env.company->scalar("SELECT BRName FROM SYSBranch WHERE CO = " + vt_Text(sc.co) +
                                           " AND Branch = " + vt_Text(sc.branch));
        openPeriod();
        xAccessRules << TAccessRule{"POS", 15, "Y", "Count details"} << TAccessRule{"COF", 31, "Y", "Close of day"};
    }
    // The month of the scenario's date an open ledger period.
    void openPeriod()
    {
        // Dates are text as yyyy/MM/dd, cut by position. For 2024/05/02 the month is 5, the year
        // 2024, and the period runs from 2024/05/01 to 2024/05/28. A scenario date must therefore
        // lie between the 1st and the 28th.
        TInsertSQL ap("SYSAP");
        ap.Add("CO", vt_Text(sc.co));
        ap.Add("AP", vt_Integer(sc.date.mid(5, 2).toInt()));
        ap.Add("FromDate", vt_Text(sc.date.left(8) + "01"));
        ap.Add("ToDate", vt_Text(sc.date.left(8) + "28"));
        ap.Add("APOpen", vt_Text("Y"));
        ap.Add("APActive", vt_Text("Y"));
        ap.Add("GLYear", vt_Integer(sc.date.left(4).toInt()));
        env.company->exec(ap.Text());
    }
    tillprog::TillPrograms programs() const { return tillprog::TillPrograms(*env.company, sc.co, sc.branch); }

    template <class T>
    T* screen(const QString& code)
    {
        return tst_Screen<T>(code);
    }

    // "Open Tills": the till chosen on the list, "Open Till", the cashier
    // picked on the opening screen. Answers the cash-up number shown.
    QString openTill(const QString& tillNo)
    {
        // The script plays POS110A when the list opens it, and the cash-up number is then read out
        // of the note that follows. The list is left open in the MDI area.
        const TScript scriptPOS110A(host, "POS110A");
        host.screens["POS110A"] = [&](const TDialogRequest& r) {
            TfrmPOS110A f;
            f.xRecID = r.field("xRecID").toInt();
            f.show();
            EXPECT_EQ(f.edTillNo->text(), tillNo);
            EXPECT_EQ(f.edDate->text(), sc.date);
            // findText gives -1 when the name is not on the list, which leaves no cashier chosen.
            // The text has to match the entry exactly, code included.
            f.cbCashier->setCurrentIndex(f.cbCashier->findText("CASH ONE - E1"));
            EXPECT_TRUE(f.OpenTill());
            return QString("OK");
        };
        auto* list = screen<TfrmPOS110>("POS110");
        // A plain return instead of ASSERT, since the fatal gtest macros can be used only in
        // functions that return void. The caller's comparison with the expected number then fails
        // on the empty string.
        if (!list)
            return QString();
        list->BuildGrid();
        EXPECT_TRUE(til_SeekRow(list->grdTills, "TillNo", tillNo));
        list->OpenTill();
        const QString said = host.lastMessage();
        const QString opened = "Till : " + tillNo + " Opened\r\rCashup No.: ";
        EXPECT_TRUE(said.startsWith(opened)) << said.toStdString();
        // What follows the fixed text is the number: "Till : 01 Opened\r\rCashup No.: 1001" gives
        // "1001". The check above does not stop the function, so a different message gives a
        // meaningless tail and a second failure.
        return said.mid(opened.size());
    }

    // "Pick Up" on the cash office's board, the amounts keyed into DRAW NOW
    // by tender code, the pickup saved at the given time.
    void pickup(const QString& tillNo, const QString& time, const QList<QPair<QString, double>>& draw,
                const std::function<void(TfrmCOF014&)>& more = {})
    {
        // The clock is set first because the saved row carries its time as PickUpTime, by which
        // DeferredDay orders and checks its two pickups.
        clock.at(time);
        // Set from inside the script and checked after PickUp() returns. It stays false if the
        // board never opened the screen, so that case fails too.
        bool saved = false;
        const TScript scriptCOF014(host, "COF014");
        host.screens["COF014"] = [&](const TDialogRequest& r) {
            TfrmCOF014 f;
            f.xTillNo = r.field("xTillNo");
            f.FormShow();
            for (const auto& [code, amount] : draw) {
                // Rows are found by tender code, not by position. A code the screen does not offer
                // is reported and skipped, so the remaining amounts are still keyed.
                int row = -1;
                for (int i = 0; i < f.Rows().size(); ++i)
                    if (f.Rows()[i].code == code)
                        row = i;
                EXPECT_GE(row, 0) << code.toStdString();
                if (row >= 0)
                    f.KeyDraw(row, amount);
            }
            // Runs after the amounts and before the save, on the open screen. CurrencyDay passes
            // no amounts and does its whole capture here.
            if (more)
                more(f);
            f.dxSaveClick();
            saved = f.result() == QDialog::Accepted;
            return QString();
        };
        auto* board = screen<TfrmCOF010>("COF010");
        ASSERT_NE(board, nullptr);
        board->BuildGrid();
        ASSERT_TRUE(board->SelectTill(tillNo));
        board->PickUp();
        EXPECT_TRUE(saved) << xStatusText[1].toStdString();
    }

    // "Count Details" from the cash-up board: the cash counted keyed in.
    void countCash(const QString& tillNo, const QString& counted, const QString& preset,
                   const QString& difference)
    {
        // The preset is what the screen shows as the count before keying, and the difference is
        // the new count less that figure: a preset of 5.00 overwritten with 0 must read -5.00 at
        // once, before the save.
        const TScript scriptPOS100A(host, "POS100A");
        host.screens["POS100A"] = [&](const TDialogRequest& r) {
            TfrmPOS100A f;
            f.xTillNo = r.field("xTillNo");
            f.show();
            int row = -1;
            for (int i = 0; i < f.grdCount->rowCount(); ++i)
                if (f.grdCount->item(i, TfrmPOS100A::colDescription)->text() == "Cash")
                    row = i;
            EXPECT_GE(row, 0);
            // Reading item(-1) below would give a null pointer, so the script stops here; ASSERT
            // is not possible in a lambda that returns a string.
            if (row < 0)
                return QString();
            EXPECT_EQ(f.grdCount->item(row, TfrmPOS100A::colCount)->text(), preset);
            f.grdCount->item(row, TfrmPOS100A::colCount)->setText(counted);
            EXPECT_EQ(f.grdCount->item(row, TfrmPOS100A::colDifference)->text(), difference);
            EXPECT_TRUE(f.SaveCounts());
            return QString();
        };
        auto* b = board();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->SelectTill(tillNo));
        // The requests are kept for the whole test, so the opening of this one screen is proved by
        // the count going up by one.
        const int before = host.count("POS100A");
        QTest::keyClick(b->grdTills->View(), Qt::Key_Return);
        EXPECT_EQ(host.count("POS100A"), before + 1);
    }
    // Rebuilds the grid on each call so that the caller reads figures from after its last step.
    // May be null when the screen could not be had, so callers check it.
    TfrmPOS100* board()
    {
        auto* b = screen<TfrmPOS100>("POS100");
        if (b)
            b->BuildGrid();
        return b;
    }
    // Gives the text as displayed, such as "1 395.00", not the stored value. The index in Rows()
    // is used as the row of the grid model, so the two have to run in the same order.
    static QString boardText(TfrmPOS100* f, const QString& tillNo, const QString& field)
    {
        for (int i = 0; i < f->Rows().size(); ++i)
            if (f->Rows().at(i).tillNo == tillNo)
                return f->grdTills->Model()->DisplayText(i, f->grdTills->Model()->ColumnOf(field));
        // A text no cell would hold, so a missing till cannot pass for a blank cell.
        return "<no row>";
    }

    static std::unique_ptr<TfrmCOF220> consolidation() { return coftest::openConsolidation(); }
    // A modal screen shown as exec() shows it: the active window, with the
    // keyboard focus inside it.
    static void shownModal(QWidget& w)
    {
        // Key clicks reach shortcuts only in an active window, which a plain show() does not
        // guarantee. The events are processed at the end so that the activation has taken effect
        // before the caller sends a key.
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        // A focus the screen has already placed on one of its own boxes is kept. With no focus
        // widget at all isAncestorOf gives false, and the screen itself takes it.
        if (!w.isAncestorOf(QApplication::focusWidget()))
            w.setFocus();
        QApplication::processEvents();
    }
    // Back on the consolidation once a screen it opened is gone.
    static void backTo(TfrmCOF220& f)
    {
        shownModal(f);
        f.edTranDate->setFocus();
        QApplication::processEvents();
    }
    static int tillRow(TSysGrid* g, const QString& tillNo)
    {
        // Searches the source rows, whose numbers are also what SourceText and SetCurrentSourceRow
        // take. Gives -1 when the till is missing, so callers check for that before reading a
        // cell.
        for (int r = 0; r < g->Model()->SourceRowCount(); ++r)
            if (g->SourceText(r, "TillNo") == tillNo)
                return r;
        return -1;
    }
    static void space(TfrmCOF220& f)
    {
        // The key is sent to the closing float box itself, as the fill belongs to that box and not
        // to the screen.
        f.edCloseFloat->setFocus();
        QTest::keyClick(f.edCloseFloat, Qt::Key_Space);
    }

    // Space fills the closing float, Re-Calculate balances the day, F10 saves
    // it and F12 closes it (every question answered yes); answers the
    // day-end slip the close printed.
    QByteArray balanceSaveAndClose(TfrmCOF220& f, const char* closeFloat)
    {
        // The float has to be filled before F7, because the balance is struck against it; a blank
        // or wrong float would not give 0.00 and BALANCED. Only then is the day saved, and the
        // close follows the save.
        space(f);
        EXPECT_EQ(f.edCloseFloat->text(), closeFloat);
        QTest::keyClick(&f, Qt::Key_F7);
        EXPECT_EQ(f.edOverUnder->text(), "0.00");
        EXPECT_EQ(f.lblOverUnder->text(), "BALANCED");
        // One answer for the one question of the save. The list is emptied again before F12, so
        // the questions of the close fall back to "YES", however many there are.
        host.answers = {"YES"};
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(xStatusText[1], "** CONSOLIDATION DATA SAVED **");
        const int slipsBefore = capture.Jobs.size();
        host.answers.clear();
        QTest::keyClick(&f, Qt::Key_F12);
        // The open row of the day leaves POSCOFConsolidate when it is closed; the tests then look
        // for the day in POSCOFConsolidateHist. The status text is printed because it is the
        // likeliest place to find why a close was turned down.
        EXPECT_EQ(one("SELECT count(*) FROM POSCOFConsolidate"), "0") << xStatusText[1].toStdString();
        EXPECT_EQ(capture.Jobs.size(), slipsBefore + 1);
        return lastSlip();
    }

    // The deposit list of the day and the editor of a new deposit, played
    // by the script; answers the list.
    std::unique_ptr<TfrmCOF200> depositList()
    {
        // Prepare is static and takes the date, so it has to be called before the list is built.
        TfrmCOF200::Prepare(sc.date);
        auto list = std::make_unique<TfrmCOF200>();
        list->show();
        return list;
    }
    void newDeposit(TfrmCOF200& list, const std::function<void(TfrmCOF201&)>& keyIn)
    {
        // The script copies the fields of the request into the editor as the caller would, lets
        // keyIn fill the boxes, and saves. What the editor leaves in xReturn goes back to the list
        // as the result.
        const TScript scriptCOF201(host, "COF201");
        host.screens["COF201"] = [&](const TDialogRequest& r) {
            TfrmCOF201 f;
            f.xFunction = r.field("xFunction").toInt();
            f.xRecID = r.field("xRecID").toInt();
            f.xDepositDate = r.field("xDepositDate");
            f.FormShow();
            keyIn(f);
            f.dxSaveClick();
            return f.xReturn;
        };
        list.NewDeposit();
    }

    // First column of the first row as text. The tests build a single string in SQL from several
    // columns or rows, so one comparison covers them and a failure shows them together.
    QString one(const QString& sql) const { return env.company->scalar(sql); }
    // Columns of a type's ledger lines, joined by "/", lines by ";".
    QString ledger(const QString& txTp, const QString& columns) const
    {
        // The rows are in RecID order, and neither company nor branch is filtered. concat_ws
        // leaves out NULL columns together with their separator, so a NULL makes the text shorter
        // rather than showing a gap.
        return one("SELECT string_agg(concat_ws('/', " + columns +
                   "), ';' ORDER BY RecID) FROM GLGSalesPosting WHERE TxTp = " + vt_Text(txTp));
    }
    QString journals() const
    {
        // One entry per row, not per type, so a journal posted twice would show up twice and break
        // the comparison.
        return one("SELECT string_agg(TxTp || '/' || SourceBranch, ',' ORDER BY TxTp, SourceBranch) FROM "
                   "GLGSalesPosting");
    }
    QString history(const QString& tillNo, const QString& columns) const
    {
        // Lines come in the order they were written, with no filter on the date. NonDeferredDay
        // reads the same table without this helper, to see its tills side by side.
        return one("SELECT string_agg(concat_ws('|', " + columns + "), ';' ORDER BY RecID) FROM POSTillHistory "
                   "WHERE CO = " + vt_Text(sc.co) + " AND Branch = " + vt_Text(sc.branch) +
                   " AND TillNo = " + vt_Text(tillNo));
    }
    QString master(const QString& tillNo, const QString& columns) const
    {
        return one("SELECT concat_ws('|', " + columns + ") FROM POSTillMaster WHERE CO = " + vt_Text(sc.co) +
                   " AND Branch = " + vt_Text(sc.branch) + " AND TillNo = " + vt_Text(tillNo));
    }
    // The last slip printed.
    QByteArray lastSlip() const { return capture.Jobs.isEmpty() ? QByteArray() : capture.Jobs.last().Data; }

    tillprog::TScenario sc;
    // Held by pointer because the switch needs the codes of the scenario, which enter() knows only
    // after construction. CurrencyDay never makes one.
    std::unique_ptr<TestSessionSwitch> sessionSwitch;
    StoppedClock clock;
    TDayHost host;
    // Must stay above printer, which holds its address.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
    QMdiArea area;
};

// ---------------------------------------------------------------- deferred

// The branch that defers its cash-up: the till balanced and closed on the
// board at -5, the cash office's deposit, the cash-office pickups forced
// from the till pickups, the day balanced, saved, closed and posted.
TEST_F(CofEndToEnd, DeferredDay)
{
    // The money of the day: sales of 1200 cash and 300 card, 100 cash returned, pickups of 1095
    // cash and 300 card. The till should then hold 5 above its float, none is counted, and the -5
    // is followed through to the ledger.
    enter("deferred");
    tillprog::TillPrograms t = programs();
    // The cash office's day before: its closing float.
    t.closedDay("2024/05/01", 2000);

    {
        SCOPED_TRACE("till 01 opened");
        EXPECT_EQ(openTill("01"), "1001");
        EXPECT_EQ(master("01", "Status, CashupNo, Name, OpenFloat"), "O|1001|CASH ONE - E1|500");
    }
    // The till rings up the day; the cash-office till program books its
    // payout and keeps its control row.
    tillprog::loadScenarioDay(*env.company, "deferred");
    t.payoutCode("CLEAN", "CLEANING", "Y", 4100);
    // 115 includes 15 tax, so the ledger line is expected at 100 excluding and 115 including it.
    // The document number and the two codes come back there as RefNo3, RefNo4 and Reference.
    t.cofPayout(sc.cofTillNo, sc.date, "12:00:00", "P001", "MANPAY", "CLEAN", 115, 15, "CLEANER");
    // The figures have to agree with the steps played: the opening float is the 2000 of the day
    // before, the cash 1095 is what the two pickups below bring, and the 115 is the payout.
    t.controlRow(sc.date, 2000, 1095, 0, 115, 0);

    {
        SCOPED_TRACE("pickups on the cash office's board");
        pickup("01", "11:00:00", {{"CA", 1000}});
        pickup("01", "17:00:00", {{"CA", 95}, {"CR", 300}});
        EXPECT_EQ(one("SELECT string_agg(PickUpTime || '/' || Cash || '/' || CreditCards || '/' || CashupNo, ';' "
                      "ORDER BY PickUpTime) FROM POSTillPickUps"),
                  "11:00:00/1000/0/1001;17:00:00/95/300/1001");
        EXPECT_EQ(master("01", "Pickups"), "1395");
        EXPECT_EQ(capture.Jobs.size(), 2) << "a pick-up slip each";
        auto* b = screen<TfrmCOF010>("COF010");
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->RowOf("01"), nullptr);
        EXPECT_DOUBLE_EQ(b->RowOf("01")->pickups, 1395);
    }

    {
        SCOPED_TRACE("balanced up on the cash-up board");
        // Cash taken is 1200 less the 100 returned, and 1095 of it is picked up, which leaves the
        // preset of 5.00.
        countCash("01", "0", "5.00", "-5.00");
        TfrmPOS100* b = board();
        ASSERT_NE(b, nullptr);
        // This branch closes the till straight from the board; the same F9 in NonDeferredDay only
        // marks it as balanced.
        EXPECT_EQ(b->btnBalance->text(), "CLOSE Till");
        EXPECT_EQ(boardText(b, "01", "Pickups"), "1 395.00");
        EXPECT_EQ(boardText(b, "01", "Difference"), "-5.00");
        EXPECT_EQ(boardText(b, "01", "Comment"), "SHORT");
        ASSERT_TRUE(b->SelectTill("01"));
        QTest::keyClick(b->grdTills->View(), Qt::Key_F9);
        EXPECT_EQ(host.lastMessage(), "CLOSE Till : 01 ?");
        // The result moves into a history row that keeps cash-up 1001, while the master row goes
        // to status C and number 0.
        EXPECT_EQ(history("01", "CashUpdate, Cashupno, Openfloat, Closefloat, Cash, Creditcards, Pickups, Overunder"),
                  "2024/05/02|1001|500|500|1100|300|1395|-5");
        EXPECT_EQ(master("01", "Status, CashupNo"), "C|0");
    }

    {
        SCOPED_TRACE("the cash office's payouts and deposit");
        TfrmCOF120::Open(sc.date, sc.branch, "MANPAY", "Management Payouts");
        auto* payouts = screen<TfrmCOF120>("COF120");
        ASSERT_NE(payouts, nullptr);
        ASSERT_EQ(payouts->grdPayouts->Model()->SourceRowCount(), 1);
        EXPECT_EQ(payouts->grdPayouts->SourceText(0, "DOCNO"), "P001");
        EXPECT_DOUBLE_EQ(payouts->grdPayouts->SourceText(0, "AMOUNT").toDouble(), 115);

        auto list = depositList();
        // 980.00 is the 1095 cash less the 115 paid out; the opening float of 2000 does not count
        // as available. After the deposit of 900 it reads 80.00.
        EXPECT_EQ(list->edAvailable->text(), "980.00");
        clock.at("17:30:00");
        const int slipsBefore = capture.Jobs.size();
        host.answers = {"YES", "YES"};   // process it, print its slip
        newDeposit(*list, [](TfrmCOF201& f) {
            f.edDepositTime->setText("17:30:00");
            QTest::keyClicks(f.edDepositSlip, "D100");
            QTest::keyClicks(f.edReference, "R1");
            f.edCash->SetAmount(900);
        });
        EXPECT_EQ(one("SELECT DepositSlipNo || '/' || Reference || '/' || Cash || '/' || Cheques FROM "
                      "POSCOFDeposits"),
                  "D100/R1/900/0");
        EXPECT_EQ(one("SELECT Cash || '/' || Deposits FROM POSCOFControl"), "1095/900");
        EXPECT_EQ(list->edAvailable->text(), "80.00");
        ASSERT_EQ(capture.Jobs.size(), slipsBefore + 1);
        // The deposit slip as its expected file, printed at another branch
        // by another user.
        QByteArray golden = tst_ReadGolden(cofslip::slipFile("deposit_cash"));
        // A golden file that could not be read comes back empty; stopping here gives a clear
        // failure instead of a long difference.
        ASSERT_FALSE(golden.isEmpty());
        golden.replace("User    : DEMO", "User    : U1");
        // Both names are centred in 25 characters, so the replacement keeps the width of the line.
        // A name padded differently would break the byte comparison.
        golden.replace("        HILLCREST        ", "     DEFERRED BRANCH     ");
        EXPECT_TRUE(lastSlip() == golden) << tst_SlipDiff(golden, lastSlip());
    }

    {
        SCOPED_TRACE("the consolidation");
        clock.at("18:30:00");
        auto f = consolidation();
        EXPECT_EQ(f->edStatus->text(), "Day is Open");
        EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 2000);
        const int r = tillRow(f->grdTenders, "01");
        ASSERT_GE(r, 0);
        EXPECT_DOUBLE_EQ(f->grdTenders->SourceText(r, "UnderOver").toDouble(), -5);
        EXPECT_EQ(f->grdTenders->SourceText(r, "CashUpNo"), "1001");

        // The cash office's pickups forced from the till pickups.
        EXPECT_EQ(one("SELECT count(*) FROM POSCOFPickUps"), "0");
        host.answers = {"YES"};
        QTest::keyClick(f->edTranDate, Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(host.lastMessage().contains("This will clear COF Pickups and Force Till Pickups"))
            << host.lastMessage().toStdString();
        // The two till pickups end up as one row for the cash-office till: 1000 + 95 cash and 300
        // card.
        EXPECT_EQ(one("SELECT string_agg(COFTillNo || '/' || Cash || '/' || CreditCards, ';') FROM POSCOFPickUps"),
                  "CO1/1095/300");
        EXPECT_DOUBLE_EQ(f->edCash->Amount(), 1095);
        EXPECT_DOUBLE_EQ(f->edCreditCards->Amount(), 300);

        QTest::keyClick(f.get(), Qt::Key_F7);
        EXPECT_EQ(xStatusText[1], "Values Recalculated");
        EXPECT_DOUBLE_EQ(f->edTotalPickups->Amount(), 1395);
        // What the till took less its returns is all picked up.
        EXPECT_DOUBLE_EQ(f->edTotalTendered->Amount(), 1400);
        // 1400 taken less 1395 picked up leaves 5, which the till's shortage of 5 accounts for, so
        // nothing is unexplained.
        EXPECT_DOUBLE_EQ(f->edTenderDifference->Amount(), 0);
        EXPECT_DOUBLE_EQ(f->edTotalDeposits->Amount(), 900);
        EXPECT_DOUBLE_EQ(f->edPayOuts->Amount(), 115);
        EXPECT_DOUBLE_EQ(f->edTillsOverUnder->Amount(), -5);
        // Closing float: 2000 + 1095 cash - 900 deposited - 115 paid out = 2080. The cards do not
        // enter it.
        balanceSaveAndClose(*f, "2 080.00");
        EXPECT_TRUE(host.messages().contains("SAVE THE DATA?"));
        EXPECT_TRUE(host.messages().contains("Print Close-of-Day Confirmation ?"));
        EXPECT_FALSE(f->isVisible());
    }

    {
        SCOPED_TRACE("history, ledger and the day-end slip");
        EXPECT_EQ(one("SELECT OpenFloat || '/' || Cash || '/' || CreditCards || '/' || Payouts || '/' || Deposits || "
                      "'/' || CloseFloat || '/' || TillsOverUnder FROM POSCOFConsolidateHist WHERE TranDate = "
                      "'2024/05/02'"),
                  "2000/1095/300/115/900/2080/-5");
        EXPECT_EQ(one("SELECT count(*) FROM POSCOFConsolidate"), "0");
        EXPECT_EQ(journals(), "POSCOG/B1,POSCPC/B1,POSCSH/B1,POSCSR/B1");
        // Tax is 15 percent inside the price: 1500 / 1.15 = 1304.35, leaving 195.65. The return
        // below splits the same way, 100 into 86.96 and 13.04.
        EXPECT_EQ(ledger("POSCSH", "TotalExcl, TotalIncl, TotalVAT, TotalCost, Cash, CreditCards"),
                  "1304.35/1500/195.65/900/1200/300");
        EXPECT_EQ(ledger("POSCSR", "TotalExcl, TotalIncl, TotalVAT, TotalCost, Cash"), "86.96/100/13.04/60/100");
        EXPECT_EQ(ledger("POSCPC", "TotalExcl, TotalIncl, TotalVAT, Reference, ContraGL, RefNo3, RefNo4"),
                  "100/115/15/CLEAN/4100/P001/MANPAY");
        // The sales lines net to 1200 - 100 = 1100 cash, the cash office took 1095, and the
        // missing 5 stands as the shortage.
        EXPECT_EQ(ledger("POSCOG", "Cash, CreditCards, TillShortage"), "1095/300/-5");

        QByteArray slip = lastSlip();
        const QByteArray time =
            one("SELECT DTOTime FROM POSCOFConsolidateHist WHERE TranDate = '2024/05/02'").toLatin1();
        // The golden file holds a fixed 18:30:00. The time actually recorded for the close is read
        // from the history and swapped for it, so the comparison does not hang on that value.
        slip.replace("2024/05/02 - " + time, "2024/05/02 - 18:30:00");
        cofslip::expectGolden("eod_balanced", slip);
    }
}

// ---------------------------------------------------------------- non-deferred

// The branch that cashes up at once: till 01 balanced at -2 and left for
// the close, the idle till closed on the board, a cheque banked with cash,
// the cash office's pickups imported from the till pickups, the day closed
// with every till. Till 01's figure reads -2 on every screen that shows it.
TEST_F(CofEndToEnd, NonDeferredDay)
{
    // Here the till keeps its cash-up number after balancing and is closed only with the day. That
    // is why its -2 is checked on the board, the consolidation, the activity screen, the slip's
    // history and the correction screen in turn.
    enter("non-deferred");
    tillprog::TillPrograms t = programs();
    t.closedDay("2024/06/02", 1000);
    t.payoutCode("FUEL", "FUEL AND OIL", "N", 6100);

    {
        SCOPED_TRACE("tills opened");
        EXPECT_EQ(openTill("01"), "2001");
        EXPECT_EQ(openTill("02"), "2002");
        EXPECT_EQ(master("A1", "Status, AdminTill"), "O|Y");
    }
    // The till's day: a sale half in cheque, a debtor's payment and a fuel
    // payout; the cheque in the register; the cash office's control row.
    tillprog::loadScenarioDay(*env.company, "non-deferred");
    t.cheque("Q1", "ACC1", sc.date, 300);
    // Opening float 1000, cash 648 and cheques 300: the same sums the two pickups below make, 400
    // + 248 in cash and one cheque of 300.
    t.controlRow(sc.date, 1000, 648, 300, 0, 0);

    {
        SCOPED_TRACE("pickups");
        pickup("01", "14:00:00", {{"CA", 400}, {"CQ", 300}});
        pickup("01", "18:00:00", {{"CA", 248}});
        EXPECT_EQ(master("01", "Pickups"), "948");
    }

    {
        SCOPED_TRACE("balanced up on the cash-up board");
        countCash("01", "0", "2.00", "-2.00");
        TfrmPOS100* b = board();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(boardText(b, "01", "Difference"), "-2.00");
        ASSERT_TRUE(b->SelectTill("01"));
        QTest::keyClick(b->grdTills->View(), Qt::Key_F9);
        EXPECT_EQ(host.lastMessage(), "Mark Till : 01 as Balanced ?");
        // Balanced is a state between open and closed: the master keeps the difference, the
        // pickups and number 2001, since no history row is to be written for this till before the
        // day closes.
        EXPECT_EQ(master("01", "Status, UnderOver, Pickups, CashupNo"), "B|-2|948|2001");
        EXPECT_EQ(boardText(b, "01", "Status"), "Balanced");
        EXPECT_EQ(boardText(b, "01", "Difference"), "-2.00");
        // The till that took nothing is closed at once.
        ASSERT_TRUE(b->SelectTill("02"));
        // The same key closes till 02 here and now. Its history row is therefore written ahead of
        // till 01's, which the order in the history check relies on.
        QTest::keyClick(b->grdTills->View(), Qt::Key_F9);
        EXPECT_EQ(master("02", "Status, CashupNo"), "C|0");
    }

    {
        SCOPED_TRACE("the cheque banked with cash");
        auto list = depositList();
        EXPECT_EQ(list->edAvailable->text(), "948.00");
        // The second answer declines the slip. Leaving it out would print one, because the host
        // says "YES" when the list is empty.
        host.answers = {"YES", "NO"};   // process it, no slip
        newDeposit(*list, [](TfrmCOF201& f) {
            EXPECT_EQ(f.lblCheqCnt->text(), "Total Cheques Outstanding : 1");
            ASSERT_EQ(f.grdLines->rowCount(), 1);
            QTest::keyClicks(f.edDepositSlip, "D200");
            QTest::keyClicks(f.edReference, "R2");
            f.edCash->SetAmount(600);
            // Ticking the line is what puts the cheque into the deposit; the total of 300 follows
            // from the tick and is not keyed.
            f.grdLines->item(0, 0)->setCheckState(Qt::Checked);
            EXPECT_DOUBLE_EQ(f.edCheques->Amount(), 300);
        });
        EXPECT_EQ(one("SELECT DepositSlipNo || '/' || Cash || '/' || Cheques FROM POSCOFDeposits"), "D200/600/300");
        // The cheque's register row is tied to the deposit by date and slip number, so the three
        // values are read run together as one text.
        EXPECT_EQ(one("SELECT Status || DepositDate || DepositSlipNo FROM POSCheqMst"), "P2024/06/03D200");
        // 648 + 300 = 948 was available, and 600 cash with the 300 cheque leaves 48.
        EXPECT_EQ(list->edAvailable->text(), "48.00");
    }

    // The cash-office till program balances the cash office's till.
    env.company->exec("UPDATE POSCOFTillMst SET Status = 'C' WHERE CO = 'C1' AND Branch = 'B2'");

    // Declared outside the block, so the screen object lives until the end of the test, past its
    // own close and next to the second consolidation opened later.
    std::unique_ptr<TfrmCOF220> f;
    {
        SCOPED_TRACE("the consolidation");
        clock.at("19:00:00");
        f = consolidation();
        EXPECT_EQ(f->edStatus->text(), "Day is Open");
        EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 1000);
        const int r = tillRow(f->grdTenders, "01");
        ASSERT_GE(r, 0);
        EXPECT_EQ(f->grdTenders->SourceText(r, "CashUpNo"), "2001");
        EXPECT_DOUBLE_EQ(f->grdTenders->SourceText(r, "UnderOver").toDouble(), -2);
        EXPECT_DOUBLE_EQ(f->grdTenders->SourceText(r, "Disbursements").toDouble(), 50);
        EXPECT_EQ(f->edTillsOverUnder->text(), "-2.00");

        // Till activity of the selected till.
        f->pgMain->setCurrentIndex(2);
        ASSERT_TRUE(f->grdTenders->SetCurrentSourceRow(r));
        f->btnTillActivity->click();
        TfrmPOS100B* activity = nullptr;
        // The activity screen is an MDI form and not a modal one, so no script of the host sees
        // it; it is found among the open screens by its type. It is closed before going on.
        for (TQorScreen* s : smdi_Screens())
            if (auto* a = qobject_cast<TfrmPOS100B*>(s))
                activity = a;
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->edTillNo->text(), "01");
        EXPECT_DOUBLE_EQ(activity->edPickups->Amount(), 948);
        EXPECT_EQ(activity->edOverUnder->text(), "-2.00");
        EXPECT_EQ(activity->lblOverUnder->text(), "SHORT");
        activity->close();
        backTo(*f);

        // The cash office's pickups: a row added with the till pickups
        // imported.
        QString cofTime;
        const TScript scriptCOF226(host, "COF226");
        host.screens["COF226"] = [&](const TDialogRequest& r) {
            TfrmCOF226 p;
            p.xFunction = r.field("xFunction").toInt();
            p.xRecID = r.field("xRecID").toInt();
            p.edPickUpDate->setText(r.field("edPickUpDate"));
            p.FormShow();
            shownModal(p);
            EXPECT_EQ(p.edPickUpDate->text(), sc.date);
            QTest::keyClick(&p, Qt::Key_F5);
            // F5 fills the boxes with the sums of the till pickups: 400 + 248 cash in box 0 and
            // 300 cheques in box 1.
            EXPECT_DOUBLE_EQ(p.Updated.box[0]->Amount(), 648);
            EXPECT_DOUBLE_EQ(p.Updated.box[1]->Amount(), 300);
            p.edCOFTillNo->setText("CO1");
            // setText does not move the focus, so the check that leaving the box would run is
            // called by hand.
            EXPECT_TRUE(p.edCOFTillNoExit());
            cofTime = p.edPickUpTime->text();
            // Set here, inside the script, so that the answer is at hand for the question of this
            // save and nothing before it can take it.
            host.answers = {"YES"};
            QTest::keyClick(&p, Qt::Key_F10);
            return p.xReturn;
        };
        f->pgMain->setCurrentIndex(4);
        QTest::keyClick(f.get(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(host.count("COF226"), 1);
        // The modal screen took the activation and the focus with it, and F7 below needs both back
        // on the consolidation.
        backTo(*f);
        EXPECT_EQ(one("SELECT string_agg(COFTillNo || '/' || Cash || '/' || Cheques || '/' || Details, ';') FROM "
                      "POSCOFPickUps"),
                  "CO1/648/300/Manual PickUps");
        EXPECT_EQ(f->grdCOFPickUps->Model()->SourceRowCount() >= 1, true);
        EXPECT_DOUBLE_EQ(f->edCash->Amount(), 648);
        EXPECT_DOUBLE_EQ(f->edCheques->Amount(), 300);

        QTest::keyClick(f.get(), Qt::Key_F7);
        EXPECT_DOUBLE_EQ(f->edNettPickups->Amount(), 950);
        EXPECT_DOUBLE_EQ(f->edTillPayOuts->Amount(), 50);
        EXPECT_DOUBLE_EQ(f->edTenderDifference->Amount(), 0);
        // Closing float: 1000 + 948 picked up - 900 deposited = 1048. The 50 paid out at the till
        // is not taken off again, as it never reached the cash office.
        const QByteArray slip = balanceSaveAndClose(*f, "1 048.00");
        for (const char* line : {"Opening Float...........:   1 000.00", "Add: PickUps............:     948.00",
                                 "Less: Deposits..........:     900.00", "Closing Float...........:   1 048.00",
                                 "  CASH OFFICE TILL BALANCED"})
            EXPECT_TRUE(slip.contains(line)) << line << "\n" << slip.toStdString();
    }

    {
        SCOPED_TRACE("every till closed, the ledger");
        EXPECT_EQ(one("SELECT OpenFloat || '/' || Cash || '/' || Cheques || '/' || Deposits || '/' || CloseFloat || "
                      "'/' || TillsOverUnder FROM POSCOFConsolidateHist WHERE Branch = 'B2' AND TranDate = "
                      "'2024/06/03'"),
                  "1000/648/300/900/1048/-2");
        // RecID order tells the story: 02 closed on the board, then 01 and the admin till A1
        // written by the close of the day.
        EXPECT_EQ(one("SELECT string_agg(TillNo || ':' || CashUpNo || ':' || Pickups || ':' || OverUnder || ':' || "
                      "Payouts, ',' ORDER BY RecID) FROM POSTillHistory WHERE Branch = 'B2'"),
                  "02:2002:0:0:0,01:2001:948:-2:50,A1:0:0:0:0");
        EXPECT_EQ(master("01", "Status, CashupNo, OpenFloat"), "C|0|300");
        EXPECT_EQ(master("02", "Status, CashupNo"), "C|0");
        // The admin till gets its history row like the others but stays open, unlike 01 and 02.
        EXPECT_EQ(master("A1", "Status, CashupNo"), "O|0");
        EXPECT_EQ(journals(), "DEBPMT/B2,POSCOG/B2,POSCPC/B2,POSCSH/B2");
        EXPECT_EQ(ledger("POSCOG", "Cash, Cheques, TillShortage"), "648/300/-2");
        EXPECT_EQ(ledger("POSCPC", "Reference, TotalIncl, ContraGL, RefNo4"), "FUEL/50/6100/6000");
        EXPECT_EQ(ledger("DEBPMT", "Cash, TotalIncl"), "200/200");
        // The shortage of 2 is carried by the POSCOG line, so no separate POSCOU line may appear;
        // that would count it twice.
        EXPECT_EQ(one("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOU'"), "0");
    }

    {
        SCOPED_TRACE("the closed day");
        // A fresh consolidation of the same date, now read after the close: the status is no
        // longer open, yet the till still reads -2.
        auto h = consolidation();
        EXPECT_NE(h->edStatus->text(), "Day is Open");
        const int r = tillRow(h->grdTenders, "01");
        ASSERT_GE(r, 0);
        EXPECT_DOUBLE_EQ(h->grdTenders->SourceText(r, "UnderOver").toDouble(), -2);
        EXPECT_EQ(h->edTillsOverUnder->text(), "-2.00");
        // The float correction of the till's history row.
        const TScript scriptCOF225(host, "COF225");
        host.screens["COF225"] = [&](const TDialogRequest& q) {
            TfrmCOF225 c;
            c.xTillNo = q.field("xTillNo");
            c.xCashUpDate = q.field("xCashUpDate");
            c.show();
            EXPECT_EQ(c.edCashupNo->text(), "2001");
            EXPECT_DOUBLE_EQ(c.edTillPickups->Amount(), 948);
            EXPECT_EQ(c.edOverUnder->text(), "-2.00");
            // The screen is only looked at and then cancelled, so the figures of the closed day
            // are left as they are.
            return QString("CANCEL");
        };
        h->pgMain->setCurrentIndex(2);
        ASSERT_TRUE(h->grdTenders->SetCurrentSourceRow(r));
        h->btnUpdateFloats->click();
        EXPECT_EQ(host.count("COF225"), 1);
    }
}

// ---------------------------------------------------------------- currency

// The branch that takes currencies: till 03's pickup captured in three
// currencies with two vouchers, the till's currency summary, the returns
// till's vouchers verified, the day consolidated, closed and posted.
TEST_F(CofEndToEnd, CurrencyDay)
{
    // Filled by hand instead of through enter(), as this branch comes from the tills helper. The
    // helpers below read only sc, so it has to be complete before openPeriod() and the first
    // pickup.
    sc = {"currency", "01", "01", coftest::kToday, "Y", "C1", "DEMO"};
    tills.scenario("currency", sc.date);
    tills.closedDay("2024/06/13", 1000);
    // The log-in's parameter load brings the currency split in.
    ASSERT_TRUE(sli_LoadSessionParams()) << xErrMessage.toStdString();
    ASSERT_EQ(xCOParm30, "Y");
    ASSERT_EQ(xCCYSymbol, "L");
    // Set after the log-in's parameter load. The same goes for the allowed tenders and the cleared
    // branch name, so that the load cannot overwrite them.
    setParam("BRANCH", 14, "Y");
    xCOFTillNo = "C1";
    for (QString* a : {&xAllowCheques, &xAllowCreditCards, &xAllowTransfers})
        *a = "N";
    // The pickup slip's expected file was printed without a branch name.
    xBRShortName.clear();
    openPeriod();
    xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"};

    {
        SCOPED_TRACE("till 03's pickup in three currencies with two vouchers");
        double atCapture = 0;
        const TScript scriptPOS910(host, "POS910");
        // Uses the answering table because the board needs the captured amounts back with the
        // result, and a script in screens can return a single string only.
        host.answering["POS910"] = [&](const TDialogRequest& r) {
            TfrmPOS910 c;
            c.SetInputs(r);
            c.FormShow();
            // Types as a user does and ends with Return, so that leaving the box works out the
            // converted total before the next box is filled.
            const auto type = [](QLineEdit* box, const QString& text) {
                box->clear();
                QTest::keyClicks(box, text);
                QTest::keyClick(box, Qt::Key_Return);
            };
            type(c.grpAmounts->edLOCAmount, "500");
            type(c.grpAmounts->edCCYAmountN[0], "20");
            type(c.grpAmounts->edCCYAmountN[2], "10");
            // 500 + 20 x 18.25 + 10 x 20 = 500 + 365 + 200 = 1065 in the home currency, read
            // before Accept and compared once the pickup is saved.
            atCapture = c.xLocTendered;
            c.dxAcceptClick();
            return c.Answer();
        };
        pickup("03", "10:15:00", {}, [&](TfrmCOF014& f) {
            shownModal(f);
            QTest::keyClick(&f, Qt::Key_F8);
            EXPECT_DOUBLE_EQ(f.DrawTotal(), 1065);
            // The voucher screen, modal over the pickup: V1 by number, V2
            // by its key.
            QTimer::singleShot(0, [] {
                auto* v = qobject_cast<TfrmCOF015*>(QApplication::activeModalWidget());
                ASSERT_NE(v, nullptr);
                v->EnterVoucher("V1");
                v->EnterVoucher("V2KEY");
                v->dxSaveClick();
            });
            f.dxVouchersClick();
            // The two vouchers add 75 to the 1065 captured.
            EXPECT_DOUBLE_EQ(f.DrawTotal(), 1140);
        });
        EXPECT_DOUBLE_EQ(atCapture, 1065);
        EXPECT_EQ(one("SELECT Cash || '/' || Vouchers || '/' || PickupNotes FROM POSTillPickUps WHERE TillNo = '03'"),
                  "1065/75/1065");
        // The home currency is kept as a line of its own under LOC at rate 1, and the foreign
        // amounts are stored unconverted with the rate of the capture.
        EXPECT_EQ(one("SELECT string_agg(CCYCode || '|' || CCYAmount || '|' || CCYRate, ',' ORDER BY RecID) FROM "
                      "POSTillCCYTxans WHERE TxTp = 'POSTPU' AND TxNo = 3001"),
                  "LOC|500|1,USD|20|18.25,EUR|10|20");
        EXPECT_EQ(master("03", "PickUps"), "1140");
        EXPECT_EQ(one("SELECT Cash || '/' || Vouchers FROM POSCOFTillMst WHERE COFTillNo = 'C1'"), "1065/75");
        ASSERT_FALSE(capture.Jobs.isEmpty());
        EXPECT_TRUE(lastSlip().contains("Pickup : L 1140.00   "));
        cofslip::expectGolden("currency_pickup", lastSlip());
    }

    {
        SCOPED_TRACE("the till's currency summary");
        auto* b = screen<TfrmCOF010>("COF010");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->SelectTill("03"));
        b->ViewTillActivity();
        TfrmPOS100B* activity = nullptr;
        for (TQorScreen* s : smdi_Screens())
            if (auto* a = qobject_cast<TfrmPOS100B*>(s))
                activity = a;
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->edTillNo->text(), "03");
        int summaries = 0;
        const TScript scriptPOS100D(host, "POS100D");
        host.screens["POS100D"] = [&](const TDialogRequest& r) {
            ++summaries;
            TfrmPOS100D v;
            v.edTillNo->setText(r.field("edTillNo"));
            v.edName->setText(r.field("edName"));
            v.edTranDate->setText(r.field("edTranDate"));
            v.show();
            EXPECT_EQ(v.edTranDate->text(), sc.date);
            EXPECT_EQ(v.edTPULOCAmount->text(), "500.00");
            EXPECT_EQ(v.edTPUCCYAmount[0]->text(), "20.00");
            EXPECT_EQ(v.edTPUCCYAmount[2]->text(), "10.00");
            // The 10 euros picked up do show, but the rate label reads 0, so amount and rate are
            // not to be taken from one source.
            EXPECT_EQ(v.lblCCYRate_[2]->text(), "EUR x 0") << "the till took no payment in euros";
            return QString();
        };
        activity->CurrencySummary();
        EXPECT_EQ(summaries, 1);
        activity->close();
        QApplication::processEvents();
    }

    {
        SCOPED_TRACE("the returns till's vouchers verified");
        clock.at("11:00:00");
        const TScript scriptCOF016(host, "COF016");
        host.screens["COF016"] = [&](const TDialogRequest& r) {
            TfrmCOF016 v;
            v.xTillNo = r.field("xTillNo");
            v.FormShow();
            shownModal(v);
            // Return after each number books that voucher; the box is overwritten for the next
            // one. F10 then saves the three together.
            for (const char* e : {"E1", "E2", "E3"}) {
                v.edVoucherNo->setText(e);
                QTest::keyClick(v.edVoucherNo, Qt::Key_Return);
            }
            host.answers = {"YES"};
            QTest::keyClick(&v, Qt::Key_F10);
            EXPECT_EQ(v.result(), QDialog::Accepted);
            return QString();
        };
        auto* b = screen<TfrmCOF010>("COF010");
        ASSERT_NE(b, nullptr);
        b->BuildGrid();
        ASSERT_TRUE(b->SelectTill("R1"));
        b->PickUp();
        EXPECT_EQ(host.count("COF016"), 1);
        EXPECT_EQ(master("R1", "Vouchers"), "60");
        // The pattern fixes the business date and the stopped clock's time and leaves the rest of
        // the stamp open. A voucher not verified would be missing from the list.
        EXPECT_EQ(one("SELECT string_agg(VoucherNo, ',' ORDER BY VoucherNo) FROM POSVouchers WHERE EmptiesVerified "
                      "LIKE '2024/06/14 - 11:00:00 - %'"),
                  "E1,E2,E3");
    }

    {
        SCOPED_TRACE("the consolidation");
        clock.at("18:00:00");
        auto f = consolidation();
        EXPECT_EQ(f->edStatus->text(), "Day is Open");
        EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 1000);
        host.answers = {"YES"};
        QTest::keyClick(f->edTranDate, Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(one("SELECT string_agg(COFTillNo || '/' || Cash || '/' || Vouchers, ';') FROM POSCOFPickUps"),
                  "C1/1065/75");
        EXPECT_DOUBLE_EQ(f->edCash->Amount(), 1065);
        EXPECT_DOUBLE_EQ(f->edVouchers->Amount(), 75);
        QTest::keyClick(f.get(), Qt::Key_F7);
        EXPECT_EQ(xStatusText[1], "Values Recalculated");
        // Pickups at their home value at capture; the vouchers redeemed are
        // no cash; till 03 still trades and holds the rest of its takings.
        EXPECT_EQ(f->edTotalPickups->text(), "1 140.00");
        EXPECT_EQ(f->edCardsVouchers->text(), "75.00");
        EXPECT_EQ(f->edTotalTendered->text(), "2 075.00");
        // 2075 taken less 1140 picked up leaves 935. Unlike the other two days this is not zero,
        // and the day can still be balanced and closed.
        EXPECT_EQ(f->edTenderDifference->text(), "935.00");
        EXPECT_EQ(f->edVouchersBalance->text(), "-75.00");
        EXPECT_EQ(f->edTillsOverUnder->text(), "0.00");
        // The currency page: what the day's pickups took in each currency.
        EXPECT_EQ(f->edCCY[0][0]->text(), "500.00");
        EXPECT_EQ(f->edCCY[0][1]->text(), "20.00");
        EXPECT_EQ(f->edCCY[0][3]->text(), "10.00");
        // Closing float: 1000 + 1140 picked up - 75 in vouchers = 2065, that is the opening float
        // plus the 1065 in cash.
        const QByteArray slip = balanceSaveAndClose(*f, "2 065.00");
        for (const char* line : {"Opening Float...........:   1 000.00", "Add: PickUps............:   1 140.00",
                                 "Less: Cards/Vouchers....:      75.00", "Closing Float...........:   2 065.00",
                                 "  CASH OFFICE TILL BALANCED"})
            EXPECT_TRUE(slip.contains(line)) << line << "\n" << slip.toStdString();
    }

    {
        SCOPED_TRACE("history and ledger");
        EXPECT_EQ(one("SELECT OpenFloat || '/' || Cash || '/' || Vouchers || '/' || CloseFloat || '/' || "
                      "VouchersUnPaid || '/' || TillsOverUnder FROM POSCOFConsolidateHist WHERE Branch = '01' AND "
                      "TranDate = '2024/06/14'"),
                  "1000/1065/75/2065/-75/0");
        EXPECT_EQ(journals(), "POSCOG/01,POSCSH/01");
        // Cash of 2000 and vouchers of 75 make up the 2075 tendered on the consolidation, so the
        // sales are posted in full although only 1065 of the cash was picked up.
        EXPECT_EQ(ledger("POSCSH", "TotalIncl, Cash, Vouchers"), "2075/2000/75");
        // The clearing line: the cash the cash office took, the redeemed
        // vouchers out against the sales line, no till short or over.
        EXPECT_EQ(ledger("POSCOG", "Cash, Vouchers, TillShortage"), "1065/-75/0");
    }
}

} // namespace
