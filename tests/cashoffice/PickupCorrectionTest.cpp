// The cash office's pickup corrections on the "corrections" day (till 01
// closed on cash-up 2001 with a figure of -2, till 02 open on cash-up
// 2002): the manual pickup (COF223), the pickup correction (COF224), the
// cash-office pickup rows (COF226), and the consolidation's buttons that
// open them with what follows.
#include "CashOfficeTestSupport.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysPickupCorrections.h"
#include "SysSQLBuild.h"
#include "SysScreen.h"
#include "SysCofScreens.h"
#include "forms/COF220.h"
#include "forms/COF223.h"
#include "forms/COF224.h"
#include "forms/COF226.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace qor;

namespace {

// Tests write and look up rows on this day, and the date stamp they expect is the same one, so it
// has to agree with the business date the scenario pins.
constexpr const char* kDate = "2024/06/03";

// The figures a correction may move.
struct TFigures {
    // The struct serves both as a reading and as an expected change. A figure left out of an
    // initializer is 0, meaning it must not move, so a case names just what it moves. Designated
    // initializers must follow the order of declaration, so fields cannot be reordered freely.
    double histPickups = 0, histOverUnder = 0, histCash = 0;   // till 01's history row
    double livePickups = 0;                                    // till 02's live row
    double cofCash = 0, cofCheques = 0, cofWallets = 0;        // cash-office till CO1
    int tillRows = 0, cofRows = 0;
};

// Holds the whole day in the database and gives the tests a way to compare the money figures
// before and after a correction.
class PickupCorrection : public coftest::CashOfficeTest {
protected:
    PickupCorrection()
    {
        const tillprog::TScenario sc = tillprog::scenario("corrections");
        tillprog::loadScenario(*env.company, "corrections");
        env.common->pinBusinessDate(sc.date);
        sessionSwitch = std::make_unique<TestSessionSwitch>(
            TestSessionChange{.co = sc.co, .branch = sc.branch, .user = sc.cofUser, .shDEB = sc.branch});
        setParam("BRANCH", 14, sc.deferred);
        xCOFTillNo = sc.cofTillNo;
        // Till 01 stands open on cash-up 2001 while the day is loaded. Till 02 gets its status and
        // number after the load, so loading the day cannot change them.
        env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 2001 WHERE CO = 'C1' AND Branch = 'B2' "
                          "AND TillNo = '01'");
        tillprog::loadScenarioDay(*env.company, "corrections");
        env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 2002 WHERE CO = 'C1' AND Branch = 'B2' "
                          "AND TillNo = '02'");
        // A correction posts its difference to the cash-office till named on the pickup and fails
        // if that till does not exist, so every loaded pickup is given CO1.
        env.company->exec("UPDATE POSTillPickUps SET COFTillNo = 'CO1', CashOfficeTill = 'CO1'");
        // The screens ask before they save. Answering YES by default lets a test drive a save
        // without listing the answer each time.
        env.dialogs.defaultAnswer = "YES";
    }
    // Rights and the split switch are globals, so they are emptied for the next test.
    ~PickupCorrection() override
    {
        xAccessRules.clear();
        xCOParm30.clear();
    }

    // The rule is appended, not set, so a test that switches the right off and on has to clear the
    // list first.
    void grantCof31() { xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"}; }

    // Text that is not a number converts to 0, so a misspelt row filter can look like a figure of
    // 0. Comparing differences does not reveal that by itself.
    double value(const QString& sql) const { return env.company->scalar(sql).toDouble(); }
    // Reads closed till 01 from its history row and open till 02 from its live row, because a
    // pickup is booked to one or the other depending on the till's cash-up.
    TFigures figures() const
    {
        TFigures f;
        const QString hist = " FROM POSTillHistory WHERE TillNo = '01' AND CashUpNo = 2001";
        f.histPickups = value("SELECT Pickups" + hist);
        f.histOverUnder = value("SELECT OverUnder" + hist);
        f.histCash = value("SELECT Cash" + hist);
        f.livePickups = value("SELECT PickUps FROM POSTillMaster WHERE Branch = 'B2' AND TillNo = '02'");
        const QString cof = " FROM POSCOFTillMst WHERE COFTillNo = 'CO1'";
        f.cofCash = value("SELECT Cash" + cof);
        f.cofCheques = value("SELECT Cheques" + cof);
        f.cofWallets = value("SELECT Wallets" + cof);
        f.tillRows = rows("SELECT count(*) FROM POSTillPickUps");
        f.cofRows = rows("SELECT count(*) FROM POSCOFPickUps");
        return f;
    }
    // Compares movements and not absolute figures, so cases can run one after another on the same
    // database without undoing what the earlier ones booked.
    static void expectMoved(const TFigures& before, const TFigures& after, const TFigures& by)
    {
        EXPECT_DOUBLE_EQ(after.histPickups - before.histPickups, by.histPickups);
        EXPECT_DOUBLE_EQ(after.histOverUnder - before.histOverUnder, by.histOverUnder);
        EXPECT_DOUBLE_EQ(after.histCash - before.histCash, by.histCash);
        EXPECT_DOUBLE_EQ(after.livePickups - before.livePickups, by.livePickups);
        EXPECT_DOUBLE_EQ(after.cofCash - before.cofCash, by.cofCash);
        EXPECT_DOUBLE_EQ(after.cofCheques - before.cofCheques, by.cofCheques);
        EXPECT_DOUBLE_EQ(after.cofWallets - before.cofWallets, by.cofWallets);
        EXPECT_EQ(after.tillRows - before.tillRows, by.tillRows);
        EXPECT_EQ(after.cofRows - before.cofRows, by.cofRows);
    }

    // A pickup of till 02's current cash-up through the cash office's CO1.
    int livePickup(double cash)
    {
        TInsertSQL s("POSTillPickUps");
        s.Add("CO", vt_Text("C1"));
        s.Add("Branch", vt_Text("B2"));
        s.Add("TillNo", vt_Text("02"));
        s.Add("CashupNo", vt_Integer(2002));
        s.Add("PickUpDate", vt_Text(kDate));
        s.Add("PickUpTime", vt_Text("15:00:00"));
        s.Add("Cash", vt_Amount(cash));
        s.Add("COFTillNo", vt_Text("CO1"));
        env.company->exec(s.Text());
        // The till's running total is raised along with the row, so the pickup and the total agree
        // before a test corrects it. CO1's totals are left alone, which is harmless here because
        // the tests look at differences.
        env.company->exec("UPDATE POSTillMaster SET PickUps = PickUps + " + vt_Amount(cash) +
                          " WHERE Branch = 'B2' AND TillNo = '02'");
        return pickupID("02", "15:00:00");
    }
    // Finds a pickup by till and time alone, so a test must not add a second one at the same time
    // on the same till.
    int pickupID(const QString& till, const QString& time) const
    {
        return rows("SELECT RecID FROM POSTillPickUps WHERE TillNo = " + vt_Text(till) +
                    " AND PickUpTime = " + vt_Text(time));
    }

    // The manual pickup screen as the consolidation opens it.
    TfrmCOF223* manual(const QString& till, int cashupNo, const QString& dayStatus, const QString& cofTill = "CO1")
    {
        // These slots are shared by the screens to hand values over. Clearing them all keeps a
        // value of an earlier case from reaching this screen.
        for (QString& s : xRetStr)
            s.clear();
        // The slots are filled before the screen is created and shown, since the screen takes its
        // till, date, day status and cash-up from them.
        xRetStr[1] = till;
        xRetStr[2] = "CASH ONE - E1";
        xRetStr[3] = kDate;
        xRetStr[4] = dayStatus;
        xRetStr[5] = cofTill;
        xRetInt[1] = cashupNo;
        // The screen has no owner here and may be gone after a save closes it. Callers therefore
        // keep it in a QPointer, which turns null when the object is deleted, and close it
        // themselves if it is still open.
        auto* f = new TfrmCOF223;
        f->show();
        return f;
    }

    // Held by pointer because it is made in the constructor's body, after the scenario is known.
    // As a member of this class it is destroyed before the base fixture and its databases.
    std::unique_ptr<TestSessionSwitch> sessionSwitch;
};

// The other eight tenders stay 0, so a total here is just cash plus cheques.
TPickupDraw draw(double cash, double cheques = 0)
{
    TPickupDraw d;
    d.cash = cash;
    d.cheques = cheques;
    return d;
}

// ---------------------------------------------------------------- manual pickup

TEST_F(PickupCorrection, ManualPickupCases)
{
    // Ten in every box totals 100 for the till, yet the cash office shows 10 in cash, 10 in
    // cheques and 10 in wallets. This catches a tender that is left out of the sum or booked to
    // the wrong column.
    TPickupDraw tens;
    for (int i = 0; i < 10; ++i)
        pcr_SetAmount(tens, i, 10);
    struct Case {
        const char* name;
        QString till;
        int cashupNo;
        QString day;
        QString cofTill;
        TPickupDraw amounts;
        bool right;
        QString error;      // blank: saved
        double total;       // "Total Pickup" as shown
        bool replenishment; // the "Till Replenishment" bar
        TFigures moved;
    };
    // A negative total is a replenishment and needs the right; a positive one does not. It is the
    // total that counts: 50 in cash and -50 in cheques make 0 and are refused. On till 01 the
    // pickup goes to the history row, raising both its pickups and its over/under by 100, and a
    // cash-up without such a row is refused with nothing booked.
    const Case cases[] = {
        {"a replenishment without COF 31", "02", 2002, "O", "CO1", draw(-200), false, kReplenishRight, -200, true, {}},
        {"a replenishment with COF 31", "02", 2002, "O", "CO1", draw(-200), true, "", -200, true,
         {.livePickups = -200, .cofCash = -200, .tillRows = 1, .cofRows = 1}},
        {"ten boxes of 10", "02", 2002, "O", "CO1", tens, false, "", 100, false,
         {.livePickups = 100, .cofCash = 10, .cofCheques = 10, .cofWallets = 10, .tillRows = 1, .cofRows = 1}},
        {"a total of 0", "02", 2002, "O", "CO1", draw(50, -50), false, kEnterPickupAmount, 0, false, {}},
        {"no cash-up number", "02", 0, "C", "CO1", draw(50), false, kCashupZero, 50, false, {}},
        {"no cash-office till", "02", 2002, "O", "", draw(50), false, kNoCofTill, 50, false, {}},
        {"a closed day", "01", 2001, "C", "CO1", draw(100), false, "", 100, false,
         {.histPickups = 100, .histOverUnder = 100, .cofCash = 100, .tillRows = 1, .cofRows = 1}},
        {"a cash-up without its history row", "01", 1999, "C", "CO1", draw(100), false,
         "Till History Data not found for Till : 01 Cashup : 1999", 100, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rights are reset for each case, as the one granted earlier would otherwise let the next
        // replenishment through.
        xAccessRules.clear();
        if (c.right)
            grantCof31();
        // The figures are read before the screen opens, so anything the screen itself booked on
        // opening would also show as a movement.
        const TFigures before = figures();
        QPointer<TfrmCOF223> f = manual(c.till, c.cashupNo, c.day, c.cofTill);
        f->Amounts.SetAmounts(c.amounts);
        // The total and the replenishment bar are brought up to date here, so both can be checked
        // before the save is attempted.
        f->SumPickUps();
        EXPECT_DOUBLE_EQ(f->edTotalPickup->Amount(), c.total);
        EXPECT_EQ(!f->StatusMessage->isHidden(), c.replenishment);
        // The save is reached through its key, as a user would. Processing events afterwards lets
        // a queued close happen before the screen is looked at.
        QTest::keyClick(f.data(), Qt::Key_F10);
        QApplication::processEvents();
        if (c.error.isEmpty()) {
            EXPECT_EQ(xStatusText[1], "");
            EXPECT_TRUE(f.isNull() || !f->isVisible()) << "the screen closes after a save";
            EXPECT_TRUE(xDataChanged);
            // Both rows carry the amounts, the cash-up and one time.
            const QString total = "Cash + Cheques + CreditCards + Vouchers + Transfers + Wallets + TenderAmount1 + "
                                  "TenderAmount2 + TenderAmount3 + TenderAmount4";
            // The newest row of each table is compared as one text: till, cash-up, sum of the ten
            // tenders, cash-office till and time. The till is put in from the case on the
            // cash-office side, and the equal times show that both rows were stamped once and not
            // separately.
            EXPECT_EQ(env.company->scalar("SELECT TillNo || '/' || CashupNo || '/' || (" + total +
                                          ") || '/' || COFTillNo || '/' || PickUpTime FROM POSTillPickUps ORDER "
                                          "BY RecID DESC LIMIT 1"),
                      env.company->scalar("SELECT " + vt_Text(c.till) + " || '/' || CashupNo || '/' || (" + total +
                                          ") || '/' || COFTillNo || '/' || PickUpTime FROM POSCOFPickUps WHERE "
                                          "Details = 'MANUAL PICKUP' ORDER BY RecID DESC LIMIT 1"));
            EXPECT_DOUBLE_EQ(value("SELECT Cash FROM POSCOFPickUps ORDER BY RecID DESC LIMIT 1"), c.amounts.cash);
        } else {
            EXPECT_EQ(xStatusText[1], c.error);
            ASSERT_FALSE(f.isNull()) << "the screen stays open";
            // A refusal must leave what was typed, so the user can correct it and save again.
            EXPECT_DOUBLE_EQ(f->Amounts.box[0]->Amount(), c.amounts.cash);
        }
        expectMoved(before, figures(), c.moved);
        // A refused save leaves the screen open; it is closed here so that it does not linger into
        // the next case.
        if (f)
            f->close();
        QApplication::processEvents();
        // Both are globals that the next case checks, so a leftover value could pass for its own
        // result.
        xDataChanged = false;
        xStatusText[1].clear();
    }
}

// Money found in till 01 after its close: the cash office's 2.00 balances
// the till's figure of -2, on every screen that reads the history row.
TEST_F(PickupCorrection, MoneyFoundBalancesTheClosedTill)
{
    // The day is passed as open although the till's cash-up is closed. The pickup still lands on
    // the history row, just as it does in the closed-day case above.
    QPointer<TfrmCOF223> f = manual("01", 2001, "O");
    EXPECT_EQ(f->lblDayStatus->text(), "Day is Open");
    EXPECT_EQ(f->edCashupNo->text(), "2001");
    f->Amounts.box[0]->SetAmount(2);
    ASSERT_TRUE(f->dxSaveClick());
    QApplication::processEvents();
    // The till's pickups were 648 in cash and 300 in cheques, so 948 + 2 = 950, and the over/under
    // goes from -2 to 0. The history row's Cash does not move with a pickup.
    EXPECT_EQ(env.company->scalar("SELECT Pickups || '/' || OverUnder || '/' || Cash FROM POSTillHistory WHERE "
                                  "TillNo = '01'"),
              "950/0/650");
    // The question is the last dialog, which shows that the save asked first and ended without an
    // error dialog.
    EXPECT_EQ(env.dialogs.last().Fields.value("xMessage").trimmed(), "Save PickUp ?");
}

TEST_F(PickupCorrection, ReturnsTillTakesOnlyItsVouchersPresetWithTheDaysReturns)
{
    tillprog::TillPrograms t(*env.company, "C1", "B2");
    t.till({.tillNo = "R1", .name = "RETURNS", .cashupNo = 2003});
    // The flag is set straight in the till's row before the screen opens, since it is what makes
    // the screen treat R1 as a returns till.
    env.company->exec("UPDATE POSTillMaster SET ReturnTill = 'Y' WHERE TillNo = 'R1'");
    t.followCashup("R1");
    // Two refunds of different size on different days: a preset of 100 would mean the date was
    // ignored, and 70 that the wrong day was read.
    t.refund("R1", kDate, "R9001", {.cash = 30});
    t.refund("R1", "2024/06/02", "R9000", {.cash = 70});   // another day's
    QPointer<TfrmCOF223> f = manual("R1", 2003, "O");
    EXPECT_FALSE(f->lblReturnTill->isHidden());
    EXPECT_DOUBLE_EQ(f->Amounts.box[3]->Amount(), 30);
    // Box 3 is the voucher box, the same one that was preset with 30. Every other box is locked,
    // so no other tender can be entered for this till.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->Amounts.box[i]->isEnabled(), i == 3);
    }
    QApplication::processEvents();
    coftest::screenshot(f, "COF223-returns-till");
    f->close();
}

// ---------------------------------------------------------------- pickup correction

TEST_F(PickupCorrection, CorrectionCarriesEachChangeToTheTotals)
{
    grantCof31();
    // The three pickups start at 100 in cash, 400 in cash with 300 in cheques, and 248 in cash.
    // The expected movements below are the new amounts less these.
    const int live = livePickup(100);
    const int first = pickupID("01", "14:00:00");
    const int second = pickupID("01", "18:00:00");
    struct Case {
        const char* name;
        int recID;
        TPickupDraw amounts;
        QString error;
        QString stored;   // the pickup's cash/cheques after
        TFigures moved;
    };
    // What is booked is the difference per tender. Moving 100 from cash to cheques, 400/300 to
    // 300/400, shifts two cash-office figures but leaves the till's pickups alone. Raising 248 to
    // 268 books 20 to the history row and its over/under, while the open till takes its 20 on the
    // live row.
    const Case cases[] = {
        {"100 moved from cash to cheques", first, draw(300, 400), "", "300/400",
         {.cofCash = -100, .cofCheques = 100}},
        {"cash raised by 20 on the open till", live, draw(120), "", "120/0", {.livePickups = 20, .cofCash = 20}},
        {"cash raised by 20 on the closed till", second, draw(268), "", "268/0",
         {.histPickups = 20, .histOverUnder = 20, .cofCash = 20}},
        {"a pickup that is gone", 99999, draw(5), kPickupNotFound, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFigures before = figures();
        TfrmCOF224 f;
        // The id has to be set before FormShow, which loads the pickup by it.
        f.xRecID = c.recID;
        f.FormShow();
        f.Updated.SetAmounts(c.amounts);
        f.SumValues();
        EXPECT_DOUBLE_EQ(f.Updated.total->Amount(), c.amounts.total());
        const bool saved = f.dxSaveClick();
        EXPECT_EQ(saved, c.error.isEmpty());
        // The opener learns the outcome from xReturn alone, so it has to stay CANCEL when nothing
        // was saved.
        EXPECT_EQ(f.xReturn, saved ? "OK" : "CANCEL");
        if (!saved) {
            EXPECT_EQ(xStatusText[1], c.error);
            EXPECT_DOUBLE_EQ(f.Updated.box[0]->Amount(), c.amounts.cash);
        } else {
            EXPECT_EQ(env.company->scalar("SELECT Cash || '/' || Cheques FROM POSTillPickUps WHERE RecID = " +
                                          vt_Integer(c.recID)),
                      c.stored);
            // The correction is stamped with the session's user and the pinned business date, not
            // the date of the machine running the test.
            EXPECT_EQ(env.company->scalar("SELECT DTOUser || '/' || DTODate FROM POSTillPickUps WHERE RecID = " +
                                          vt_Integer(c.recID)),
                      "U1/2024/06/03");
        }
        expectMoved(before, figures(), c.moved);
        xStatusText[1].clear();
    }
}

// A correction moves money between the till and the cash office, so it
// needs the close-of-day right, a supervisor's over-ride included; without
// it nothing is written. On a till already balanced the stored over/short
// moves with the pickups, as the balance would have found it.
TEST_F(PickupCorrection, CorrectionNeedsTheRightAndKeepsABalancedTillsFigure)
{
    const int live = livePickup(100);
    struct Case {
        const char* name;
        const char* right;    // the COF 31 value, blank for none
        QStringList answers;  // the supervisor's
        const char* status;   // till 02's
        bool saved;
        double underOver;     // till 02's after, from -30
    };
    // A value of S leaves the decision to a supervisor, so its result depends on the answer given;
    // N refuses outright. In the last case the till is balanced and its over/short moves by the 20
    // added, from -30 to -10. On an open till that figure stays as it is.
    const Case cases[] = {
        {"no right", "", {}, "O", false, -30},
        {"right refused", "N", {}, "O", false, -30},
        {"supervisor declines", "S", {"CANCEL"}, "O", false, -30},
        {"supervisor grants", "S", {"OK"}, "O", true, -30},
        {"the right", "Y", {}, "O", true, -30},
        {"the right, on a balanced till", "Y", {}, "B", true, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xAccessRules.clear();
        // A blank right means no rule at all, which must be refused in the same way as a rule that
        // says N.
        if (*c.right)
            xAccessRules = {{"COF", kReverseRight, c.right, ""}};
        env.dialogs.answers = c.answers;
        // The status and the -30 are set again for each case because a saved case may have moved
        // the figure.
        env.company->exec(QString("UPDATE POSTillMaster SET Status = '%1', UnderOver = -30 WHERE Branch = 'B2' AND "
                                  "TillNo = '02'").arg(c.status));
        // The amount is read back each time because the accepted cases keep raising the same
        // pickup: 100, 120, 140, then 160. Adding 20 to the current value keeps the expected
        // movement at 20.
        const double cash = value("SELECT Cash FROM POSTillPickUps WHERE RecID = " + vt_Integer(live));
        const TFigures before = figures();
        // The save is called without a screen, and the null stands for no currency capture. The
        // refusal must therefore come from the save itself and not from a disabled button.
        const TCorrectionResult out = cpc_Save(xBranch, live, draw(cash + 20), nullptr);
        EXPECT_EQ(out.saved, c.saved);
        EXPECT_EQ(out.error, c.saved ? "" : kCorrectPickupRight);
        EXPECT_DOUBLE_EQ(value("SELECT Cash FROM POSTillPickUps WHERE RecID = " + vt_Integer(live)),
                         c.saved ? cash + 20 : cash);
        expectMoved(before, figures(), c.saved ? TFigures{.livePickups = 20, .cofCash = 20} : TFigures{});
        EXPECT_DOUBLE_EQ(value("SELECT UnderOver FROM POSTillMaster WHERE Branch = 'B2' AND TillNo = '02'"),
                         c.underOver);
    }
}

// A failed save (the pickup's cash-office till is gone) changes nothing;
// the screen keeps the corrected values.
TEST_F(PickupCorrection, FailedCorrectionLeavesEverythingAsItWas)
{
    grantCof31();
    const int id = pickupID("01", "18:00:00");
    // CO9 has no row in the cash-office tills, so the save has nowhere to book the difference. The
    // pickup must then keep its 248 too, or it would no longer agree with the totals.
    env.company->exec("UPDATE POSTillPickUps SET COFTillNo = 'CO9' WHERE RecID = " + vt_Integer(id));
    const TFigures before = figures();
    TfrmCOF224 f;
    f.xRecID = id;
    f.FormShow();
    f.Updated.box[0]->SetAmount(300);
    EXPECT_FALSE(f.dxSaveClick());
    EXPECT_EQ(xStatusText[1], "Cash Office Till : CO9 NOT FOUND");
    EXPECT_DOUBLE_EQ(f.Updated.box[0]->Amount(), 300);
    EXPECT_DOUBLE_EQ(value("SELECT Cash FROM POSTillPickUps WHERE RecID = " + vt_Integer(id)), 248);
    expectMoved(before, figures(), {});
}

TEST_F(PickupCorrection, CurrencyLinesAreReplacedOnlyAfterAnAcceptedCapture)
{
    grantCof31();
    splitOn();
    const int id = pickupID("01", "14:00:00");
    // Lines carry the till, date and time of the pickup at 14:00:00, and the cash-up number is
    // what tells two lines at the same moment apart.
    const auto line = [this](const QString& code, int txNo, double amount) {
        TInsertSQL s("POSTillCCYTxans");
        s.Add("CO", vt_Text("C1"));
        s.Add("Branch", vt_Text("B2"));
        s.Add("TillNo", vt_Text("01"));
        s.Add("TxTp", vt_Text("POSTPU"));
        s.Add("TxNo", vt_Integer(txNo));
        s.Add("DocNo", vt_Text(""));
        s.Add("TranDate", vt_Text(kDate));
        s.Add("TranTime", vt_Text("14:00:00"));
        s.Add("CCYCode", vt_Text(code));
        s.Add("CCYAmount", vt_Amount(amount));
        env.company->exec(s.Text());
    };
    line("ZAR", 2001, 400);
    line("USD", 1999, 5);   // another cash-up's line at the same moment
    // Sorting by currency code puts USD before ZAR whatever the order of insertion, so the text
    // can be compared as it stands.
    const QString lines = "SELECT string_agg(CCYCode || ':' || CCYAmount || ':' || TxNo, ',' ORDER BY CCYCode) FROM "
                          "POSTillCCYTxans";
    {
        TfrmCOF224 f;
        f.xRecID = id;
        f.FormShow();
        EXPECT_TRUE(f.dxCCYCash->isEnabled());
        // Only the cheques change, from 300 to 250, and nothing is captured, so the stored
        // currency lines of the cash must stay.
        f.Updated.box[1]->SetAmount(250);
        ASSERT_TRUE(f.dxSaveClick());
        EXPECT_EQ(env.company->scalar(lines), "USD:5:1999,ZAR:400:2001");
    }
    {
        TfrmCOF224 f;
        f.xRecID = id;
        f.FormShow();
        // The captured 380 matches the cash typed on the next line. The new ZAR line replaces the
        // old one, while the USD line of cash-up 1999 must survive because it is not this
        // pickup's.
        f.Capture.Accept({{"ZAR", kDate, 1, 380}}, 380);
        f.Updated.box[0]->SetAmount(380);
        ASSERT_TRUE(f.dxSaveClick());
        EXPECT_EQ(env.company->scalar(lines), "USD:5:1999,ZAR:380:2001");
    }
}

// ---------------------------------------------------------------- cash-office pickups

TEST_F(PickupCorrection, CashOfficePickupRowAddedByHand)
{
    const TFigures before = figures();
    TfrmCOF226 f;
    // 1 adds a row and 2 changes the one named by xRecID. In the first mode the till can be typed,
    // in the second it is read-only.
    f.xFunction = 1;
    f.edPickUpDate->setText(kDate);
    f.FormShow();
    EXPECT_FALSE(f.edCOFTillNo->isReadOnly());
    // The screen fills in a time of its own, which is why the stored row is later compared with
    // the text in this box and not with a fixed time.
    EXPECT_FALSE(f.edPickUpTime->text().isEmpty());

    // Import on this day: the sums of the day's till pickups.
    f.ImportPickups();
    // The import adds up the pickups of the day: 400 + 248 = 648 in cash and 300 in cheques.
    EXPECT_DOUBLE_EQ(f.Updated.box[0]->Amount(), 648);
    EXPECT_DOUBLE_EQ(f.Updated.box[1]->Amount(), 300);

    struct Refusal {
        const char* name;
        QString till;
        TPickupDraw amounts;
        QString error;
    };
    // Each refusal has a single fault: the first has good amounts with a bad till, the second a
    // good till with nothing to book.
    const Refusal refusals[] = {
        {"an unknown cash-office till", "ZZ", draw(648, 300), "InValid Cash Office Till Entered"},
        {"a row of all zeros", "CO1", draw(0), kEnterPickupAmount},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        f.edCOFTillNo->setText(r.till);
        f.Updated.SetAmounts(r.amounts);
        EXPECT_FALSE(f.dxSaveClick());
        EXPECT_EQ(xStatusText[1], r.error);
        EXPECT_EQ(f.xReturn, "CANCEL");
        EXPECT_EQ(f.edCOFTillNo->text(), r.till);
    }
    expectMoved(before, figures(), {});

    f.edCOFTillNo->setText("CO1");
    // The exit handler is called directly, as no focus moves in this test. It checks the till and
    // fills in its name.
    EXPECT_TRUE(f.edCOFTillNoExit());
    EXPECT_EQ(f.edName->text(), "CASH OFFICE 1");
    f.Updated.SetAmounts(draw(648, 300));
    f.Updated.SumTotal();
    coftest::screenshot(&f, "COF226-add");
    ASSERT_TRUE(f.dxSaveClick());
    EXPECT_EQ(f.xReturn, "OK");
    // The row has cash-up 0, since it is typed in for the cash office and does not come from a
    // till's cash-up.
    EXPECT_EQ(env.company->scalar("SELECT COFTillNo || '/' || PickUpDate || '/' || PickUpTime || '/' || Cash || '/' "
                                  "|| Cheques || '/' || CashupNo || '/' || Details FROM POSCOFPickUps"),
              "CO1/2024/06/03/" + f.edPickUpTime->text() + "/648/300/0/Manual PickUps");
    // The cash-office till follows the till pickups only.
    expectMoved(before, figures(), {.cofRows = 1});
}

TEST_F(PickupCorrection, CashOfficePickupImportOnADayWithoutPickups)
{
    TfrmCOF226 f;
    f.edPickUpDate->setText("2024/06/01");
    f.FormShow();
    // The 5 and 5 are there to be overwritten: an import that finds nothing must put 0 in each box
    // and not leave the old amounts standing as if they were the day's.
    f.Updated.SetAmounts(draw(5, 5));
    f.ImportPickups();
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(f.Updated.box[i]->Amount(), 0) << i;
}

TEST_F(PickupCorrection, CashOfficePickupRowChanged)
{
    tillprog::TillPrograms t(*env.company, "C1", "B2");
    // The row is stored with the same date and time as the currency line below, which ties the two
    // together.
    t.cofPickup("CO1", kDate, "15:00:00", {.cash = 648, .cheques = 300});
    const int id = rows("SELECT RecID FROM POSCOFPickUps");
    splitOn();
    env.company->exec("INSERT INTO POSCOFTillCCYTxans (CO, Branch, COFTillNo, TxTp, TxNo, DocNo, TranDate, TranTime, "
                      "CCYCode, CCYAmount) VALUES ('C1', 'B2', 'CO1', 'COFTPU', 0, '', '2024/06/03', '15:00:00', "
                      "'ZAR', 648)");
    const TFigures before = figures();
    {
        // A change without a capture keeps the stored lines.
        TfrmCOF226 f;
        f.xFunction = 2;
        f.xRecID = id;
        f.edPickUpDate->setText(kDate);
        f.FormShow();
        EXPECT_TRUE(f.edCOFTillNo->isReadOnly());
        // The Current side shows the stored row, 648 + 300 = 948, while changes are typed on the
        // Updated side.
        EXPECT_DOUBLE_EQ(f.Current.total->Amount(), 948);
        f.Updated.box[0]->SetAmount(650);
        ASSERT_TRUE(f.dxSaveClick());
    }
    EXPECT_EQ(env.company->scalar("SELECT Cash || '/' || Cheques || '/' || DTOUser FROM POSCOFPickUps"), "650/300/U1");
    // The line stays at 648 although the cash is now 650: without an accepted capture the save
    // does not touch currency lines, not even to make them agree.
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFTillCCYTxans WHERE CCYAmount = 648"), 1);
    {
        TfrmCOF226 f;
        f.xFunction = 2;
        f.xRecID = id;
        f.FormShow();
        // This capture brings the lines to the 650 saved before. The new line takes the time of
        // the pickup, 15:00:00, so it can still be found with its row.
        f.Capture.Accept({{"ZAR", kDate, 1, 650}}, 650);
        ASSERT_TRUE(f.dxSaveClick());
    }
    EXPECT_EQ(env.company->scalar("SELECT string_agg(CCYCode || ':' || CCYAmount || ':' || TranTime, ',') FROM "
                                  "POSCOFTillCCYTxans"),
              "ZAR:650:15:00:00");
    // Zeros are refused; a row that is gone is reported; both keep the screen.
    {
        TfrmCOF226 f;
        f.xFunction = 2;
        f.xRecID = id;
        f.FormShow();
        f.Updated.SetAmounts({});
        EXPECT_FALSE(f.dxSaveClick());
        EXPECT_EQ(xStatusText[1], kEnterPickupAmount);
        // The row is removed while the screen is open, as if it had been deleted elsewhere, so the
        // save has to notice that its row is gone.
        env.company->exec("DELETE FROM POSCOFPickUps");
        // An amount other than 0 is needed to get past the check for zeros and reach the one for
        // the missing row.
        f.Updated.box[0]->SetAmount(1);
        EXPECT_FALSE(f.dxSaveClick());
        EXPECT_EQ(xStatusText[1], kPickupNotFound);
    }
    // The cash-office till totals never moved.
    const TFigures after = figures();
    EXPECT_DOUBLE_EQ(after.cofCash, before.cofCash);
    EXPECT_DOUBLE_EQ(after.cofCheques, before.cofCheques);
}

// ---------------------------------------------------------------- the consolidation's buttons

class CorrectionButtons : public PickupCorrection {
protected:
    // Screens opened by the buttons go into this MDI area, which must be set before any of them is
    // opened. The close pause is set to 0 so that tests do not wait for it.
    CorrectionButtons()
    {
        smdi_SetArea(&area);
        area.show();
        smdi_SetClosePause(0);
        cof_RegisterScreens();
    }
    ~CorrectionButtons() override
    {
        // Forms are closed while the area still exists. The area is a member and is destroyed
        // after this body, so the global pointer to it is cleared here too.
        smdi_CloseAllForms();
        smdi_SetArea(nullptr);
        smdi_SetClosePause(500);
    }
    // The window is shown and activated because the tests press its shortcut keys, and Qt delivers
    // shortcuts to the active window.
    std::unique_ptr<TfrmCOF220> open()
    {
        auto f = std::make_unique<TfrmCOF220>();
        f->show();
        f->activateWindow();
        QApplication::processEvents();
        return f;
    }
    // Searches the source rows, whose numbers do not depend on how the grid is sorted, and gives
    // -1 if the value is not there. The text is trimmed because it may carry padding.
    static int rowOf(TSysGrid* g, const char* field, const QString& value)
    {
        for (int r = 0; r < g->Model()->SourceRowCount(); ++r)
            if (g->SourceText(r, field).trimmed() == value)
                return r;
        return -1;
    }
    // Returns the first request of that kind, or null. The pointer leads into the list of shown
    // dialogs, so it must not be used after that list is cleared or grows.
    const TDialogRequest* shownOf(const QString& kind) const
    {
        for (const TDialogRequest& r : env.dialogs.shown)
            if (r.Kind == kind)
                return &r;
        return nullptr;
    }
    QMdiArea area;
};

TEST_F(CorrectionButtons, ManualPickupOpensOnTheSelectedTill)
{
    auto f = open();
    f->pgMain->setCurrentIndex(2);
    // The selected row is what the button passes on: the till, its cash-up and the cash-office
    // till expected below all have to come from it.
    const int row = rowOf(f->grdTenders, "TillNo", "01");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(f->grdTenders->SetCurrentSourceRow(row));
    QTest::keyClick(f.get(), Qt::Key_P, Qt::ControlModifier);
    // The screen opens in the MDI area and is not returned by the key press, so it is looked up
    // among the open screens by its type.
    TfrmCOF223* manual = nullptr;
    for (TQorScreen* s : smdi_Screens())
        if (auto* m = qobject_cast<TfrmCOF223*>(s))
            manual = m;
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->edTillNo->text(), "01");
    EXPECT_EQ(manual->edCashupNo->text(), "2001");
    EXPECT_EQ(manual->edPickupDate->text(), kDate);
    EXPECT_EQ(manual->edCOFTillNo->text(), "CO1");
    EXPECT_EQ(manual->lblDayStatus->text(), "Day is Open");
    // The consolidation recalculates before it opens the pickup screen, and that message is still
    // the last one at this point.
    EXPECT_EQ(xStatusText[1], "Values Recalculated");
    manual->Amounts.box[0]->SetAmount(2);
    ASSERT_TRUE(manual->dxSaveClick());
    QApplication::processEvents();
    // Back on the consolidation, the day takes the pickup in.
    f->Activated();
    // The day's cash is just the 2 of the new cash-office row; the 648 in till pickups is not part
    // of this field.
    EXPECT_DOUBLE_EQ(f->edCash->Amount(), 2);
    coftest::screenshot(f.get(), "COF220-after-manual-pickup");

    // On the cash-office pickups a row is added.
    f->pgMain->setCurrentIndex(4);
    env.dialogs.shown.clear();
    // The dialog is cancelled, as the test is about what it was opened with: function 1 for
    // adding, no row id, and the day's date.
    env.dialogs.answers = {"CANCEL"};
    f->ManualPickUpClick();
    const TDialogRequest* add = shownOf("COF226");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->field("xFunction"), "1");
    EXPECT_EQ(add->field("xRecID"), "0");
    EXPECT_EQ(add->field("edPickUpDate"), kDate);
}

TEST_F(CorrectionButtons, UpdatePickupRecalculatesThenSavesOnlyAChangedPickup)
{
    auto f = open();
    const int id = pickupID("01", "18:00:00");
    struct Case {
        const char* name;
        int page;
        QString answer;
        QString kind;
        bool saved;
    };
    tillprog::TillPrograms t(*env.company, "C1", "B2");
    // Gives the cash-office page its one row, so row 0 is the right one to select there.
    t.cofPickup("CO1", kDate, "15:00:00", {.cash = 948});
    const QString cofID = env.company->scalar("SELECT RecID FROM POSCOFPickUps");
    // The dialogs are answered without running the screens, so the table tests the buttons alone:
    // the matching screen per page, a save after OK, none after CANCEL. Page 0 has no pickup to
    // open, so it recalculates and stops there.
    const Case cases[] = {
        {"a till pickup left as it was", 3, "CANCEL", "COF224", false},
        {"a till pickup corrected", 3, "OK", "COF224", true},
        {"a cash-office pickup corrected", 4, "OK", "COF226", true},
        {"another page", 0, "OK", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->pgMain->setCurrentIndex(c.page);
        // Both grids are read again for each case because an earlier save may have changed them,
        // and the row is selected after that so the selection is not lost.
        f->BrowsePickups();
        f->BrowseCOFPickups();
        if (c.page == 3) {
            ASSERT_TRUE(f->grdPickUps->SetCurrentSourceRow(rowOf(f->grdPickUps, "RECID", QString::number(id))));
        }
        if (c.page == 4) {
            ASSERT_TRUE(f->grdCOFPickUps->SetCurrentSourceRow(0));
        }
        env.dialogs.shown.clear();
        env.dialogs.answers = {c.answer};
        // A mark that a save replaces with the session's user. If it is still NOBODY afterwards,
        // the consolidation was not written.
        env.company->exec("UPDATE POSCOFConsolidate SET DTOUser = 'NOBODY'");
        QTest::keyClick(f.get(), Qt::Key_F8);
        if (!c.kind.isEmpty()) {
            const TDialogRequest* r = shownOf(c.kind);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->field("xRecID"), c.page == 3 ? QString::number(id) : cofID);
            if (c.page == 4) {
                EXPECT_EQ(r->field("xFunction"), "2");
            }
        } else {
            EXPECT_TRUE(env.dialogs.shown.isEmpty());
        }
        // Re-Calculate runs before the save, so a save's message is the last.
        EXPECT_EQ(xStatusText[1], c.saved ? "** CONSOLIDATION DATA SAVED **" : "Values Recalculated");
        EXPECT_EQ(env.company->scalar("SELECT DTOUser FROM POSCOFConsolidate"), c.saved ? "U1" : "NOBODY");
        if (c.page == 3) {
            // The grid is reloaded after the correction, so the cursor has to be put back on the
            // same pickup by its id.
            EXPECT_EQ(f->grdPickUps->FieldText("RECID").trimmed(), QString::number(id)) << "back on the row";
        }
    }
    // The saved day carries the 948 of the cash-office pickup, so the recalculated figures did
    // reach the stored row.
    EXPECT_DOUBLE_EQ(value("SELECT Cash FROM POSCOFConsolidate"), 948);
}

// The correction screen itself behind "Update Pickup": 100 moved from cash
// to cheques leaves every total of the day as it was.
TEST_F(CorrectionButtons, CorrectedSplitLeavesTheDaysTotals)
{
    grantCof31();
    // This host runs the real correction screen where the fixture's own host would hand back a
    // prepared answer. It remembers the host it replaces and puts it back when it goes out of
    // scope, also when an ASSERT leaves the test early.
    class Host : public TDialogHost {
    public:
        Host() : m_previous(dlg_Host()) { dlg_SetHost(this); }
        ~Host() override { dlg_SetHost(m_previous); }
        TDialogAnswer Show(const TDialogRequest& r) override
        {
            TDialogAnswer a;
            // Any other dialog is a question on the way to the save and is answered with YES.
            if (r.Kind != QLatin1String("COF224")) {
                a.Result = "YES";
                return a;
            }
            TfrmCOF224 c;
            c.xRecID = r.field("xRecID").toInt();
            c.FormShow();
            // The 100 leaves cash and enters cheques, so the pickup's total is the same before and
            // after.
            c.Updated.box[0]->SetAmount(c.Updated.box[0]->Amount() - 100);
            c.Updated.box[1]->SetAmount(c.Updated.box[1]->Amount() + 100);
            coftest::screenshot(&c, "COF224-corrected");
            c.dxSaveClick();
            // The screen's own result goes back to the consolidation, which saves the day on OK
            // and leaves it unsaved on CANCEL.
            a.Result = c.xReturn;
            return a;
        }

    private:
        TDialogHost* m_previous;
    } host;
    // Created after the host, so it is destroyed first and does not meet the restored host while
    // it is still open.
    auto f = open();
    // The totals are read once the day is loaded and before the correction, so the later checks
    // measure the effect of the key press alone.
    const double before = f->edTotalPickups->Amount();
    const double nett = f->edNettPickups->Amount(), tills = f->edTillsOverUnder->Amount();
    const TFigures figuresBefore = figures();
    f->pgMain->setCurrentIndex(3);
    const int id = pickupID("01", "14:00:00");
    ASSERT_TRUE(f->grdPickUps->SetCurrentSourceRow(rowOf(f->grdPickUps, "RECID", QString::number(id))));
    QTest::keyClick(f.get(), Qt::Key_F8);
    EXPECT_EQ(env.company->scalar("SELECT Cash || '/' || Cheques FROM POSTillPickUps WHERE RecID = " +
                                  vt_Integer(id)),
              "300/400");
    EXPECT_DOUBLE_EQ(f->edTotalPickups->Amount(), before);
    EXPECT_DOUBLE_EQ(f->edNettPickups->Amount(), nett);
    EXPECT_DOUBLE_EQ(f->edTillsOverUnder->Amount(), tills);
    // The cash office's own split does move, 100 from cash to cheques, even though every total on
    // the screen stays the same.
    expectMoved(figuresBefore, figures(), {.cofCash = -100, .cofCheques = 100});
    EXPECT_EQ(xStatusText[1], "** CONSOLIDATION DATA SAVED **");
    coftest::screenshot(f.get(), "COF220-till-pickups-corrected");
}

} // namespace
