// The consolidation screen's utilities: open days, floats, allocation
// correction, forced balance, till recalculation, the sub-screens, the
// day's trigger, and the two reports of the day read back from their PDFs.
#include "CashOfficeTestSupport.h"
#include "ConsolidationTestSupport.h"
#include "DialogAnswerer.h"
#include "REP000.h"
#include "RepSys.h"
#include "SysCofDay.h"
#include "SysCofScreens.h"
#include "SysCofUtilities.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysReport.h"
#include "SysReportEngine.h"
#include "SysSQLBuild.h"
#include "SysStatusBar.h"
#include "SysTillScreens.h"
#include "forms/COF120.h"
#include "forms/COF130.h"
#include "forms/COF200.h"
#include "forms/COF220.h"
#include "tills/forms/POS100B.h"
#include "SysFormWidgets.h"
#include "PdfText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <pqxx/pqxx>

using namespace qor;
using coftest::kToday;

namespace {

// Fixture for branch 01 of company 01 with 2024/06/14 as the business date. A test seeds the day's
// rows, opens the consolidation screen, sets the answers the next step will need, and triggers an
// action by button, key or direct call. It then checks the screen, the status line and the tables.
// An open day's row is in POSCOFConsolidate and a closed day's in POSCOFConsolidateHist, which is
// why many checks name the table.
class CofUtilities : public coftest::CashOfficeTest {
protected:
    // The access rules and the branch type are globals, so a right granted in one test would
    // otherwise still hold in the next.
    ~CofUtilities() override
    {
        xAccessRules.clear();
        xBranchType.clear();
        smdi_CloseAllForms();
    }
    // Appends the rule and does not look for an existing one. A test that needs the right taken
    // away again clears xAccessRules.
    void grantCloseRight() { xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"}; }
    QString value(const QString& sql) const { return env.company->scalar(sql); }
    // Text that is not a number, an empty string included, reads as 0. Where it matters that a row
    // exists, count the rows as well.
    double amount(const QString& sql) const { return env.company->scalar(sql).toDouble(); }
    static std::unique_ptr<TfrmCOF220> open() { return coftest::openConsolidation(); }
    // Steps the screen's date as Prev.Date and Next Date do.
    static void goTo(TfrmCOF220& f, const QString& date)
    {
        // Both dates must be in the form yyyy/MM/dd for the difference to mean anything. From
        // 2024/06/14 to 2024/06/12 it is -2, that is two steps back.
        const QDate from = QDate::fromString(f.edTranDate->text(), "yyyy/MM/dd");
        f.StepDate(int(from.daysTo(QDate::fromString(date, "yyyy/MM/dd"))));
    }
    static void key(TfrmCOF220& f, QKeySequence k)
    {
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : &f, k);
    }
    // Gives the source row, or -1 if the till is not listed. Tests look the row up again after an
    // action instead of keeping the number, so a reloaded grid does no harm.
    int tillRow(TfrmCOF220& f, const QString& till)
    {
        for (int r = 0; r < f.grdTenders->Model()->SourceRowCount(); ++r)
            if (f.grdTenders->SourceText(r, "TillNo") == till)
                return r;
        return -1;
    }
    void cofTill(const QString& no)
    {
        env.company->exec("INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo) VALUES ('01', '01', " + vt_Text(no) +
                          ")");
    }
    // The status line is global, so the screen passed in is not used. The text stays until
    // something writes over it.
    static QString status(TfrmCOF220&) { return xStatusText[1]; }

    TDialogAnswerer answerer;
};

// ---------------------------------------------------------------- open days and floats

TEST_F(CofUtilities, BlankOpenDaysGoWithAnAuditRowEach)
{
    ASSERT_TRUE(cday_Create("01", "2024/06/13", 0).ok);
    // The three kinds of blank are spaces, NULL and an empty string. The first two belong to the
    // session's branch and must go; the third is branch 02's and must stay.
    env.company->exec("INSERT INTO POSCOFConsolidate (CO, Branch, TranDate) VALUES ('01', '01', '  '), "
                      "('01', '01', NULL), ('01', '02', '')");
    auto f = open();
    QStringList listed;
    for (int i = 0; i < f->cmbOpenDays->count(); ++i)
        listed << f->cmbOpenDays->itemText(i);
    EXPECT_EQ(listed, (QStringList{"2024/06/13", kToday}));
    // COALESCE with trim catches NULL, empty and all-space dates in one condition.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE Branch = '01' AND COALESCE(trim(TranDate), '') = ''"),
              0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE Branch = '02'"), 1);   // another branch's
    EXPECT_EQ(rows("SELECT count(*) FROM SYSAUDIT WHERE FormCode = 'COF220' AND FieldName = 'TRANDATE' AND "
                   "Branch = '01' AND Description1 LIKE 'POSCOFConsolidate RecID %'"),
              2);
    EXPECT_EQ(answerer.count("ERROR"), 0);
}

TEST_F(CofUtilities, OpeningFloatFromTheLastClosedDay)
{
    // The days are chosen so that the nearest closed day depends on the date shown: 2024/06/11
    // closed with 300, 2024/06/12 open, 2024/06/13 closed with 500.
    tills.closedDay("2024/06/11", 300);
    tills.closedDay("2024/06/13", 500);
    ASSERT_TRUE(cday_Create("01", "2024/06/12", 0).ok);
    auto f = open();
    // Today opens with yesterday's closing float.
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 500);

    // Two days back: Ctrl+O takes the latest closed day before that date,
    // and Enter saves what was typed.
    goTo(*f, "2024/06/12");
    // Emptied first, so the 300 that follows can come from nowhere but Ctrl+O. The 500 of
    // 2024/06/13 would be wrong here, as that day is later than the one shown.
    f->edOpenFloat->SetAmount(0);
    QTest::keyClick(f->edTranDate, Qt::Key_O, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 300);
    EXPECT_FALSE(f->edOpenFloat->isReadOnly());
    f->edOpenFloat->SetAmount(320);
    // Return saves the amount and locks the box again, so the read-only state tells whether a save
    // went through.
    QTest::keyClick(f->edOpenFloat, Qt::Key_Return);
    EXPECT_TRUE(f->edOpenFloat->isReadOnly());
    EXPECT_DOUBLE_EQ(amount("SELECT OpenFloat FROM POSCOFConsolidate WHERE TranDate = '2024/06/12'"), 320);

    // A closed day needs COF 31 and a Yes; until then the box stays open.
    goTo(*f, "2024/06/13");
    f->acOpeningFloatExecute();
    // Again 300 and not the 320 just saved: 2024/06/12 is still open, so the latest closed day
    // before 2024/06/13 is 2024/06/11.
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 300);
    f->edOpenFloat->SetAmount(450);
    QTest::keyClick(f->edOpenFloat, Qt::Key_Return);
    EXPECT_FALSE(f->edOpenFloat->isReadOnly());
    EXPECT_TRUE(status(*f).contains("COF 31")) << status(*f).toStdString();
    grantCloseRight();
    // With the right granted, the question is what still stands between Return and the save. A No
    // leaves the box open and the history row at 0.
    answerer.answers = {"NO"};
    QTest::keyClick(f->edOpenFloat, Qt::Key_Return);
    EXPECT_FALSE(f->edOpenFloat->isReadOnly());
    EXPECT_DOUBLE_EQ(amount("SELECT OpenFloat FROM POSCOFConsolidateHist WHERE TranDate = '2024/06/13'"), 0);
    answerer.answers = {"YES"};
    QTest::keyClick(f->edOpenFloat, Qt::Key_Return);
    EXPECT_TRUE(f->edOpenFloat->isReadOnly());
    // The float of a closed day is written to the history table, where its row now is.
    EXPECT_DOUBLE_EQ(amount("SELECT OpenFloat FROM POSCOFConsolidateHist WHERE TranDate = '2024/06/13'"), 450);
}

// ---------------------------------------------------------------- allocations

TEST_F(CofUtilities, AllocationsMustAddUpAndGoToTheDaysTable)
{
    tills.closedDay("2024/06/13", 500);
    // Both days get pickups of 100 cash and 50 cheques, so the allocations of either day must add
    // up to 150.
    tills.cofPickup("C1", "2024/06/13", "10:00:00", {.cash = 100, .cheques = 50});
    tills.cofPickup("C1", kToday, "10:00:00", {.cash = 100, .cheques = 50});
    auto f = open();
    ASSERT_DOUBLE_EQ(f->edGrpTotalPickups->Amount(), 150);

    // right grants COF 31, answers feeds the question a closed day asks, and table is where the
    // row of that date is kept. saved decides both the expected amount and whether the boxes lock.
    struct Case {
        const char* name;
        const char* date;
        double cash, cheques;
        bool right;
        QStringList answers;
        bool saved;
        const char* table;
    };
    // Cash and cheques come to 150.01 in the first case and to 150 in the others (70 + 80, 60 +
    // 90). The closed-day cases can thus be refused only for the missing right or the No.
    const Case cases[] = {
        {"0.01 off", kToday, 100.01, 50, false, {}, false, "POSCOFConsolidate"},
        {"exact on the open day", kToday, 70, 80, false, {}, true, "POSCOFConsolidate"},
        {"a closed day without COF 31", "2024/06/13", 60, 90, false, {}, false, "POSCOFConsolidateHist"},
        {"a closed day, answered No", "2024/06/13", 60, 90, true, {"NO"}, false, "POSCOFConsolidateHist"},
        {"a closed day with COF 31", "2024/06/13", 60, 90, true, {"YES"}, true, "POSCOFConsolidateHist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rights are rebuilt for each case, so that none is carried over from the case before.
        xAccessRules.clear();
        if (c.right)
            grantCloseRight();
        if (f->edTranDate->text() != c.date)
            goTo(*f, c.date);
        // Read from the table before the change, so a refused case can show that the stored cash
        // stayed as it was.
        const double before = amount("SELECT Cash FROM " + QString(c.table) + " WHERE TranDate = " + vt_Text(c.date));
        // The button has two roles: this click opens the boxes for typing and the next one tries
        // to save them.
        f->btnCorrectAllocs->click();
        ASSERT_TRUE(f->AllocationsOpen());
        if (QString(c.name) == "0.01 off")
            coftest::screenshot(f.get(), "COF220_allocations_open");
        EXPECT_FALSE(f->edCash->isReadOnly());
        EXPECT_FALSE(f->btnImport->isVisible());
        f->edCash->SetAmount(c.cash);
        f->edCheques->SetAmount(c.cheques);
        answerer.answers = c.answers;
        f->btnCorrectAllocs->click();
        EXPECT_EQ(f->AllocationsOpen(), !c.saved);
        EXPECT_EQ(f->edCash->isReadOnly(), c.saved);
        // The import button returns after the second click in the refused cases too, even though
        // the boxes are still open then.
        EXPECT_TRUE(f->btnImport->isVisible());
        EXPECT_DOUBLE_EQ(amount("SELECT Cash FROM " + QString(c.table) + " WHERE TranDate = " + vt_Text(c.date)),
                         c.saved ? c.cash : before);
        if (QString(c.name) == "0.01 off")
            EXPECT_EQ(status(*f), "Cannot Save. Allocations Differ to Total Pickups");
        // A refused case leaves the boxes open. Without this lock the first click of the next case
        // would try to save instead of opening them.
        if (f->AllocationsOpen())
            f->LockAllocations();
    }
    // The loop compares cash alone, so the cheques are checked here: 80 from the second case and
    // 90 from the last.
    EXPECT_DOUBLE_EQ(amount("SELECT Cheques FROM POSCOFConsolidate WHERE TranDate = '2024/06/14'"), 80);
    EXPECT_DOUBLE_EQ(amount("SELECT Cheques FROM POSCOFConsolidateHist WHERE TranDate = '2024/06/13'"), 90);
}

TEST_F(CofUtilities, AllocationSaveOfAVanishedDayIsReported)
{
    auto f = open();
    // The row goes after the screen has loaded it. Zero allocations still equal zero pickups, so
    // the save passes the sum check and fails on the row it cannot find.
    env.company->exec("DELETE FROM POSCOFConsolidate");
    f->btnCorrectAllocs->click();
    f->btnCorrectAllocs->click();   // all zero: adds up
    EXPECT_TRUE(f->AllocationsOpen());
    EXPECT_EQ(answerer.count("ERROR"), 1);
    EXPECT_TRUE(answerer.last().field("xMessage").contains("not found")) << answerer.last().field("xMessage").toStdString();
}

// ---------------------------------------------------------------- forced balance

TEST_F(CofUtilities, ForceBalanceReplacesTheDaysCashOfficePickups)
{
    // C2 is added before C1, so taking the first till inserted would not pass for taking the
    // lowest number.
    cofTill("C2");
    cofTill("C1");
    // Today's two rows come to 40 + 10 + 5 = 55, the total named in the question. The 7 of the day
    // before must be neither counted nor cleared.
    tills.cofPickup("C2", kToday, "09:00:00", {.cash = 40});
    tills.cofPickup("C2", kToday, "11:00:00", {.cash = 10, .wallets = 5});
    tills.cofPickup("C2", "2024/06/13", "11:00:00", {.cash = 7});
    auto f = open();

    // Without COF 31 nothing happens.
    f->acForceBalanceCOFPickupsExecute();
    EXPECT_TRUE(status(*f).contains("COF 31"));
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFPickUps"), 3);

    grantCloseRight();
    answerer.answers = {"YES"};
    QTest::keyClick(f->edTranDate, Qt::Key_B, Qt::ControlModifier);
    QString question;
    // The fields are joined into one text, so it does not matter which of them carries the
    // message. If several questions were shown, the last one is kept.
    for (const TDialogRequest& r : answerer.shown)
        if (r.Kind == "YESNO")
            question = r.Fields.values().join(" ");
    EXPECT_TRUE(question.contains("This will clear COF Pickups and Force Till Pickups")) << question.toStdString();
    EXPECT_TRUE(question.contains("2 cash-office pickup(s) totalling 55.00")) << question.toStdString();
    // No till pickups: one row of zeros at midnight on the lowest till,
    // stamped with the business date.
    EXPECT_EQ(value("SELECT string_agg(COFTillNo || '|' || CashupNo || '|' || PickUpTime || '|' || (Cash + Wallets) || "
                    "'|' || DTODate, ';') FROM POSCOFPickUps WHERE PickUpDate = '2024/06/14'"),
              "C1|0|00:00:00|0|2024/06/14");
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFPickUps WHERE PickUpDate = '2024/06/13'"), 1);
    // The screen shows the new figure without being opened again.
    EXPECT_DOUBLE_EQ(f->edCash->Amount(), 0);

    // With till pickups the row carries their sums.
    tills.tillPickup("01", kToday, "12:00:00", 120);
    tills.tillPickup("02", kToday, "12:30:00", 30.5);
    answerer.answers = {"YES"};
    f->acForceBalanceCOFPickupsExecute();
    EXPECT_DOUBLE_EQ(amount("SELECT SUM(Cash) FROM POSCOFPickUps WHERE PickUpDate = '2024/06/14'"), 150.5);
    // One row and not two: the second run replaced the row of zeros with the sum 120 + 30.5 =
    // 150.5.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFPickUps WHERE PickUpDate = '2024/06/14'"), 1);
    EXPECT_DOUBLE_EQ(f->edCash->Amount(), 150.5);

    // A failed INSERT leaves the day's rows as they were.
    env.company->exec("ALTER TABLE POSCOFPickUps RENAME COLUMN Details TO Details2");
    answerer.answers = {"YES"};
    f->acForceBalanceCOFPickupsExecute();
    // The renamed column makes the INSERT fail. That the row of 150.5 is still there shows that
    // the clearing does not outlast a failed insert.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFPickUps WHERE PickUpDate = '2024/06/14' AND Cash = 150.5"), 1);
    EXPECT_TRUE(answerer.last().field("xMessage").startsWith("SQL Error")) << answerer.last().Kind.toStdString();

    // A closed day is not forced.
    goTo(*f, "2024/06/13");
    // COF 31 is still granted, so what stops the action is the day itself. The unchanged count
    // shows that it stops before asking.
    const int asks = answerer.count("YESNO");
    f->acForceBalanceCOFPickupsExecute();
    EXPECT_EQ(answerer.count("YESNO"), asks);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFPickUps WHERE PickUpDate = '2024/06/13'"), 1);
}

// ---------------------------------------------------------------- till values

TEST_F(CofUtilities, RecalculateAllSkipsCashUpZero)
{
    // Both tills have cash-up number 0 in the till master. What sets them apart is the history row
    // added below, which gives till 01 the cash-up number 11 for the day; till 02 has none and is
    // listed with 0.
    tills.till({.tillNo = "01", .name = "ONE", .status = "C", .cashupNo = 0});
    tills.till({.tillNo = "02", .name = "TWO", .status = "O", .cashupNo = 0});
    tills.sale("01", kToday, "S1", {.cash = 200});
    tills.sale("02", kToday, "S2", {.cash = 80});
    env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashUpNo, OpenFloat, CloseFloat) "
                      "VALUES ('01', '01', '01', '2024/06/14', 11, 0, 0)");
    auto f = open();
    f->pgMain->setCurrentIndex(2);
    const int one = tillRow(*f, "01"), two = tillRow(*f, "02");
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    ASSERT_EQ(f->grdTenders->SourceText(two, "CashUpNo"), "0");

    answerer.answers = {"YES"};
    f->acUpdateAllTillValuesExecute();
    EXPECT_EQ(answerer.count("ERROR"), 0);   // till 02 has no history row: not tried
    EXPECT_DOUBLE_EQ(amount("SELECT Cash FROM POSTillHistory WHERE TillNo = '01'"), 200);
    // The green row marks the till that was recalculated, and white marks the one passed over.
    EXPECT_EQ(f->TenderRowColour(tillRow(*f, "01")), QColor(213, 255, 213));
    EXPECT_EQ(f->TenderRowColour(tillRow(*f, "02")), QColor(Qt::white));
    // The footer is no till row; the selected row is light yellow.
    EXPECT_FALSE(f->TenderRowColour(f->grdTenders->Model()->SourceRowCount() - 1).isValid());
    f->grdTenders->SetCurrentSourceRow(tillRow(*f, "02"));
    // Selection wins over the till's own colour: this row was white a moment ago.
    EXPECT_EQ(f->TenderRowColour(tillRow(*f, "02")), QColor(255, 255, 170));
    coftest::screenshot(f.get(), "COF220_till_rows");

    // Ctrl+U on a till without a history row reports the failure.
    f->acUpdateTillValuesExecute();
    // The selected row is still till 02, so the single-till action works on it. It does not skip
    // cash-up number 0 as the run over all tills does, and so brings the first error of this test.
    EXPECT_EQ(answerer.count("ERROR"), 1);
    EXPECT_TRUE(answerer.last().Fields.values().join(" ").contains("Re-Calculate Till Valued FAILED"));
}

// ---------------------------------------------------------------- sub-screens and trigger

TEST_F(CofUtilities, SubScreensOpenOnTheDay)
{
    cof_RegisterScreens();
    til_RegisterScreens();
    QMdiArea area;
    smdi_SetArea(&area);
    area.show();
    smdi_SetClosePause(0);
    const auto last = [] { return smdi_Screens().isEmpty() ? QString() : smdi_Screens().last()->ScreenCode(); };
    tills.till({.tillNo = "01", .name = "ONE", .status = "O", .cashupNo = 11});
    tills.sale("01", kToday, "S1", {.cash = 200});
    auto f = open();
    // Four buttons share COF120 and differ in group and title, so those two are compared for that
    // screen. For the other screens the title just labels the trace, and the day is what is
    // compared.
    const struct {
        QToolButton* button;
        const char* code;
        const char* group;
        const char* title;
    } cases[] = {
        {f->btnPayOuts, "COF120", "MANPAY", "Management Payouts"},
        {f->btnReplenishment, "COF120", "MANRTN", "Management Replenishments"},
        {f->btnATMReplenish, "COF120", "ATMPAY", "ATM Replenishments"},
        {f->btnATMReturn, "COF120", "ATMRTN", "ATM Returns"},
        {f->btnDisbursements, "COF130", "", "Management Payouts"},
        {f->btnBankDeposits, "COF200", "", "Bank Deposits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + std::string(" ") + c.title);
        const int before = smdi_Screens().size();
        // Set to true so that the check at the end of the loop proves the click cleared it.
        f->sDoExit = true;
        c.button->click();
        // The screens stay open from case to case, so the count must grow by exactly one each
        // time.
        ASSERT_EQ(smdi_Screens().size(), before + 1);
        EXPECT_EQ(last(), c.code);
        // Each list shows the consolidation's day.
        TQorScreen* opened = smdi_Screens().last();
        if (auto* p = qobject_cast<TfrmCOF120*>(opened)) {
            EXPECT_EQ(p->windowTitle(), c.title);
            EXPECT_EQ(p->sBranch, "01");
            EXPECT_EQ(p->sGLAcNo, c.group);
        } else if (auto* d = qobject_cast<TfrmCOF130*>(opened)) {
            EXPECT_EQ(d->edPayDate->text(), kToday);
        } else if (auto* b = qobject_cast<TfrmCOF200*>(opened)) {
            EXPECT_EQ(b->edDepositDate->text(), kToday);
        }
        EXPECT_FALSE(f->sDoExit);
    }

    // Till activity on page 2, only on a till row.
    f->pgMain->setCurrentIndex(2);
    // Counted afresh, since the six lists above are still open.
    const int before = smdi_Screens().size();
    f->grdTenders->SetCurrentSourceRow(f->grdTenders->Model()->SourceRowCount() - 1);   // the footer
    f->btnTillActivity->click();
    EXPECT_EQ(smdi_Screens().size(), before);
    f->grdTenders->SetCurrentSourceRow(tillRow(*f, "01"));
    f->btnTillActivity->click();
    ASSERT_EQ(smdi_Screens().size(), before + 1);
    EXPECT_EQ(last(), "POS100B");
    if (auto* a = qobject_cast<TfrmPOS100B*>(smdi_Screens().last())) {
        EXPECT_EQ(a->edTillNo->text(), "01");
        EXPECT_EQ(a->edProcessDate->text(), kToday);
    }
    f->btnDocActivity->click();
    EXPECT_EQ(last(), "POS100C");

    // Update Floats hands the till and date to the float screen.
    f->btnUpdateFloats->click();
    // The float screen is a dialog, so it is found among the answerer's requests and not in
    // smdi_Screens.
    ASSERT_GE(answerer.count("COF225"), 1);
    EXPECT_EQ(answerer.last().field("xTillNo"), "01");
    EXPECT_EQ(answerer.last().field("xCashUpDate"), kToday);
    // The screens are closed while the local area still exists, and the area is unset before it
    // goes out of scope.
    smdi_CloseAllForms();
    smdi_SetArea(nullptr);
    smdi_SetClosePause(500);
}


TEST_F(CofUtilities, ListsOpenedFromTheMenuTakeTheSessionBranchAndBusinessDate)
{
    // Another screen left its return values filled; the menu opens each
    // list as MAIN000 does, without Open.
    cof_RegisterScreens();
    QMdiArea area;
    smdi_SetArea(&area);
    area.show();
    smdi_SetClosePause(0);
    for (const char* code : {"COF120", "COF130", "COF200"}) {
        SCOPED_TRACE(code);
        // Leftovers that differ from what is expected: another date, another branch and a group. A
        // list that picked them up would show 2023/01/31 or branch 99.
        xRetStr[1] = "2023/01/31";
        xRetStr[2] = "99";
        xRetStr[3] = "MANPAY";
        const int before = smdi_Screens().size();
        smdi_OpenForm(code, true, "L");
        ASSERT_EQ(smdi_Screens().size(), before + 1);
        TQorScreen* opened = smdi_Screens().last();
        if (auto* p = qobject_cast<TfrmCOF120*>(opened)) {
            EXPECT_EQ(p->edPayoutDate->text(), kToday);
            EXPECT_EQ(p->sBranch, xBranch);
            EXPECT_EQ(p->sGLAcNo, "");
        } else if (auto* d = qobject_cast<TfrmCOF130*>(opened)) {
            EXPECT_EQ(d->edPayDate->text(), kToday);
            EXPECT_EQ(d->sBranch, xBranch);
        } else if (auto* b = qobject_cast<TfrmCOF200*>(opened)) {
            EXPECT_EQ(b->edDepositDate->text(), kToday);
            EXPECT_EQ(b->sBranch, xBranch);
        } else {
            // Without this branch a screen of some other class would pass with nothing compared.
            ADD_FAILURE() << "not opened";
        }
    }
    // Open hands its values to the one list it opens, not to the next.
    TfrmCOF200::Open("2023/01/31", "02");
    auto* given = qobject_cast<TfrmCOF200*>(smdi_Screens().last());
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->edDepositDate->text(), "2023/01/31");
    EXPECT_EQ(given->sBranch, "02");
    // The same list opened again, this time from the menu, must be back on the business date and
    // the session's branch, so the values given to Open served one opening.
    smdi_OpenForm("COF200", true, "L");
    auto* next = qobject_cast<TfrmCOF200*>(smdi_Screens().last());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->edDepositDate->text(), kToday);
    EXPECT_EQ(next->sBranch, xBranch);
    // These return values are shared between screens, so the leftovers are cleared for the tests
    // that follow.
    for (QString& v : xRetStr)
        v.clear();
    smdi_CloseAllForms();
    smdi_SetArea(nullptr);
}

TEST_F(CofUtilities, ReTransmitWritesTheDaysTrigger)
{
    tills.closedDay("2024/06/13", 500);
    // Set before the screen opens, so the type is already in place when the screen decides whether
    // to offer the button.
    xBranchType = "S";
    auto f = open();
    goTo(*f, "2024/06/13");
    // isHidden asks about the button itself, while isVisible would also be false if a parent were
    // not showing.
    EXPECT_FALSE(f->btnReTransmit->isHidden());
    answerer.answers = {"NO"};
    f->btnReTransmit->click();
    EXPECT_EQ(rows("SELECT count(*) FROM SVRTrig"), 0);
    answerer.answers = {"YES"};
    f->btnReTransmit->click();
    // The trigger row carries the date of the day in StockCode. The aggregate would show a second
    // row, so this also proves that one Yes writes one trigger.
    EXPECT_EQ(value("SELECT string_agg(Branch || '|' || TxTp || '|' || StockCode, ';') FROM SVRTrig"),
              "01|POSCOF|2024/06/13");
}

// ---------------------------------------------------------------- reports

class CofReports : public CofUtilities {
protected:
    // Sends a report all the way to a file without a person: the viewer hook prints to PDF as soon
    // as a viewer comes up, and the replaced rep_OpenFile notes the path in opened instead of
    // starting a program. Paths point into a temporary directory, and the former values are kept
    // for TearDown.
    void SetUp() override
    {
        rep_RegisterBuiltins();
        RepSys_Register();
        savedExe = xEXEPath;
        savedReports = xReportPath;
        xEXEPath = exe.path() + "/";
        xReportPath = exe.path() + "/reports/";
        xSPID = QString::number(env.qData.Corvane.BackendPid());
        savedOpen = rep_OpenFile;
        rep_OpenFile = [this](const QString& path) { opened << path; };
        rep_ViewerHook = [](TfrmREP000& v) { v.PrintToPDF(); };
    }
    // The replaced opener captures this, so it must be taken out while the fixture still lives.
    // GoogleTest runs TearDown after a fatal assertion too, so the globals are restored then as
    // well.
    void TearDown() override
    {
        rep_ViewerHook = nullptr;
        rep_OpenFile = savedOpen;
        xEXEPath = savedExe;
        xReportPath = savedReports;
        sr_ClearReportParams();
    }
    QString pdfText(int n)
    {
        // With the variable set, the PDF is also kept in that directory. QFile::copy does not
        // overwrite, so a file of the same name from an earlier run stays.
        if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
            QFile::copy(opened.value(n), QDir(dir).filePath(QFileInfo(opened.value(n)).fileName()));
        return tst_PdfText(opened.value(n));
    }
    bool workTableExists(const TfrmCOF220& f)
    {
        // to_regclass gives NULL for a name that does not exist, where selecting from the table
        // would raise an error.
        return !env.qData.Corvane.Read("SELECT to_regclass($1)::text", {f.sTempFileName})[0][0].is_null();
    }
    // Returns the first matching line with runs of spaces reduced to one, so expected figures can
    // be written without regard to column widths. No match gives an empty string, which fails the
    // caller's check.
    QString lineWith(const QString& text, const QString& what)
    {
        for (const QString& l : text.split('\n'))
            if (l.contains(what))
                return l.simplified();
        return {};
    }

    QTemporaryDir exe;
    QString savedExe, savedReports;
    std::function<void(const QString&)> savedOpen;
    QStringList opened;
};

TEST_F(CofReports, TenderSummaryAndPickupsListToPDF)
{
    tills.till({.tillNo = "01", .name = "THANDI", .status = "O", .cashupNo = 11});
    tills.till({.tillNo = "02", .name = "PIETER", .status = "O", .cashupNo = 12});
    tills.sale("01", kToday, "S1", {.cash = 1200, .creditCards = 310});
    tills.sale("02", kToday, "S2", {.cash = 80.5});
    // Entered out of order on purpose: till 02 comes first, and 16:00 comes before 10:00 on till
    // 01. The order in the report must therefore come from its own sorting.
    tills.tillPickup("02", kToday, "15:00:00", 70);
    tills.tillPickup("01", kToday, "16:00:00", 400);
    tills.tillPickup("01", kToday, "10:00:00", 600);
    auto f = open();
    f->pgMain->setCurrentIndex(2);

    // No prints nothing and leaves no work table.
    answerer.answers = {"NO"};
    f->CommandKey(sgrd::cmdPRINT);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(workTableExists(*f));

    answerer.answers = {"YES"};
    f->CommandKey(sgrd::cmdPRINT);
    ASSERT_EQ(opened.size(), 1);
    // The work table must be gone after a printed report as well as after a refused one.
    EXPECT_FALSE(workTableExists(*f));
    QString text = pdfText(0);
    EXPECT_TRUE(text.contains("Till Tender Summary")) << text.toStdString();
    EXPECT_TRUE(text.contains("Cashup Date")) << text.toStdString();
    EXPECT_TRUE(text.contains("2024/06/14"));
    EXPECT_TRUE(text.contains("Cashup Status"));
    EXPECT_TRUE(text.contains("Day is Open"));
    EXPECT_TRUE(lineWith(text, "THANDI").contains("1 200.00 0.00 310.00")) << text.toStdString();
    EXPECT_TRUE(lineWith(text, "PIETER").startsWith("02")) << text.toStdString();
    // The totals line adds both tills: 1200 + 80.50 = 1280.50 cash, with a space as thousands
    // separator, and 310 from till 01 alone.
    EXPECT_TRUE(lineWith(text, "TOTALS").contains("1 280.50 0.00 310.00")) << text.toStdString();

    // The pickups list: by till, then time, with the day's totals.
    f->pgMain->setCurrentIndex(3);
    answerer.answers = {"NO"};
    // The same command now prints the pickups list, because page 3 is showing.
    f->CommandKey(sgrd::cmdPRINT);
    EXPECT_EQ(opened.size(), 1);
    answerer.answers = {"YES"};
    f->CommandKey(sgrd::cmdPRINT);
    ASSERT_EQ(opened.size(), 2);
    text = pdfText(1);
    EXPECT_TRUE(text.contains("Till Pickups List")) << text.toStdString();
    EXPECT_TRUE(text.contains("Day is Open"));
    // indexOf gives -1 for a missing time, so a >= 0 together with a < b < c proves that all three
    // are there. Till 01 comes first with 10:00 and 16:00, then till 02 with 15:00.
    const int a = text.indexOf("10:00:00"), b = text.indexOf("16:00:00"), c = text.indexOf("15:00:00");
    EXPECT_TRUE(a >= 0 && a < b && b < c) << text.toStdString();
    // 70 + 400 + 600 = 1070.
    EXPECT_TRUE(lineWith(text, "TOTALS").contains("1 070.00")) << text.toStdString();
}

} // namespace
