// A head office consolidating one of its branches (B4): every list, box and
// correction reached from the consolidation shows and writes the chosen
// branch's rows, never the head office's own.
#include "ConsolidationTestSupport.h"
#include "LedgerTestSupport.h"
#include "SysCofScreens.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysPickupCorrections.h"
#include "SysTillScreens.h"
#include "forms/COF130.h"
#include "forms/COF200.h"
#include "forms/COF201.h"
#include "forms/COF220.h"
#include "forms/COF224.h"
#include "forms/COF226.h"
#include "platform/RawPrinter.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace qor;

namespace {

// Answers questions with "YES" and plays the modal screens the test names.
class TPlayed : public TDialogHost {
public:
    // The host in force is saved before this one takes over, and the destructor puts it back. Two
    // of these in one test must therefore be destroyed in reverse order.
    TPlayed() : m_previous(dlg_Host()) { dlg_SetHost(this); }
    ~TPlayed() override { dlg_SetHost(m_previous); }

    // Keyed by the request's Kind, such as "COF201". The string a function returns becomes the
    // answer's Result, and a test may replace an entry between two steps.
    QHash<QString, std::function<QString(const TDialogRequest&)>> screens;
    QList<TDialogRequest> shown;

    TDialogAnswer Show(const TDialogRequest& r) override
    {
        shown << r;
        TDialogAnswer a;
        // An unknown Kind gives an empty std::function, which tests false. So whatever has no
        // entry here is answered "YES", whether it is a question or not.
        const auto play = screens.value(r.Kind);
        a.Result = play ? play(r) : QStringLiteral("YES");
        return a;
    }

private:
    TDialogHost* m_previous;
};

// The session belongs to the head office HO while branch B4 has rows of its own in the same
// tables. The amounts differ between the two but the till number 41 and the cash-up number 4001
// are the same, so a query that forgets the branch shows up as a wrong figure. Tests drive the
// consolidation screen, play its dialogs through TPlayed and then read the tables back.
class HeadOfficeBranch : public ledgertest::LedgerTest {
protected:
    HeadOfficeBranch() : printer(&capture)
    {
        xDefaultPrinter = "SLIPS";
        xCCYSymbol = "R";
        cof_RegisterScreens();
        til_RegisterScreens();
        smdi_SetArea(&area);
        area.show();
        smdi_SetClosePause(0);

        // The head office's user; branch B4's day with its deposit D401 of
        // 1200 and control row. Each branch has a till, a till payout, a
        // deposit's currency line and a till pickup of its own.
        enter("head office", "H", "HO");
        tillprog::loadScenarioDay(*env.company, "head office");
        xBRShortName = "HEAD OFFICE";
        b4.controlRow(kDate, 1500, 2000, 0, 250, 1200);
        b4.till({.tillNo = "41", .name = "FOUR ONE", .status = "O", .cashupNo = 4001, .openFloat = 250});
        b4.tillPayout("41", kDate, "09:30:00", "POSDBP", "FUEL", 44);
        b4.tillPickup("41", kDate, "12:00:00", 300);
        ho.controlRow(kDate, 0, 5000, 0, 0, 777);
        ho.cofDeposit("CO9", kDate, "H001", 777, 0);
        ho.till({.tillNo = "41", .name = "HEAD ONE", .status = "O", .cashupNo = 4001, .openFloat = 900});
        ho.tillPayout("41", kDate, "09:00:00", "POSDBP", "FUEL", 33);
        ho.tillPickup("41", kDate, "12:00:00", 500);
        // Brings the stored till totals in line with the pickups just added, 300 for B4 and 500
        // for HO, so a correction can be checked in the till master as well as in the pickup row.
        env.company->exec("UPDATE POSTillMaster SET Pickups = CASE Branch WHEN 'B4' THEN 300 ELSE 500 END WHERE "
                          "CO = 'C1' AND TillNo = '41'");
        // Both lines sit on cash-office till CO4 and repeat the deposit amounts, 1200 and 777, so
        // the currency page's figure tells whose line was read.
        for (const auto& [branch, amount] : {std::pair{"B4", 1200}, std::pair{"HO", 777}})
            env.company->exec(QString("INSERT INTO POSCOFTillCCYTxans (CO, Branch, COFTillNo, TxTp, TxNo, DocNo, "
                                      "TranDate, TranTime, CCYCode, CCYRate, CCYAmount) VALUES ('C1', '%1', 'CO4', "
                                      "'COFDEP', 0, 'D', '%2', '16:00:00', 'ZAR', 1, %3)")
                                  .arg(branch, kDate)
                                  .arg(amount));
        splitOn();
    }
    // This body runs before the member area is destroyed: the screens close while their area still
    // exists, and the area is unset before it goes. The globals are reset because they outlive the
    // fixture.
    ~HeadOfficeBranch() override
    {
        smdi_CloseAllForms();
        smdi_SetArea(nullptr);
        smdi_SetClosePause(500);
        xBRShortName.clear();
        xCCYSymbol.clear();
        xCOFTillNo.clear();
    }

    // Gives null when no screen is open and also when the newest one is of another class, so
    // callers test the result before using it.
    template <class T>
    T* lastScreen() const
    {
        return smdi_Screens().isEmpty() ? nullptr : qobject_cast<T*>(smdi_Screens().last());
    }
    // Joins the column in source row order, so the result shows the number of rows as well as
    // their values: two rows of one branch read "B4,B4". An empty grid gives an empty string.
    static QString listed(TSysGrid* g, const char* field)
    {
        QStringList out;
        for (int r = 0; r < g->Model()->SourceRowCount(); ++r)
            out << g->SourceText(r, field).trimmed();
        return out.join(',');
    }
    static void choose(TfrmCOF220& f, const QString& branch)
    {
        const int at = f.cmbBranch->findText(branch, Qt::MatchStartsWith);
        f.cmbBranch->setCurrentIndex(at);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is
        // sent by hand to make the screen react.
        emit f.cmbBranch->activated(at);
        ASSERT_EQ(f.sBranch, branch);
    }
    QString one(const QString& sql) const { return env.company->scalar(sql); }

    static constexpr const char* kDate = "2024/07/01";
    QMdiArea area;
    // Declared ahead of printer, which is given its address, so that it is built first and
    // destroyed last.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
    tillprog::TillPrograms b4{*env.company, "C1", "B4"};
    tillprog::TillPrograms ho{*env.company, "C1", "HO"};
};

TEST_F(HeadOfficeBranch, EveryPageShowsTheChosenBranchsRows)
{
    auto f = coftest::openConsolidation();
    ASSERT_TRUE(f->cmbBranch->isVisible());
    struct Page {
        const char* name;
        std::function<QString()> shown;
        QString ho, b4;
    };
    // The readers hold the screen by reference and run when called, so one table serves whichever
    // branch is showing at that moment.
    const Page pages[] = {
        {"bank deposits",
         [&] {
             f->btnBankDeposits->click();
             auto* d = lastScreen<TfrmCOF200>();
             // Slip numbers and till total are checked as one text, "D401/2000" for B4. A list
             // that failed to open gives "no list", which fails the comparison instead of using a
             // null pointer.
             const QString s = d ? listed(d->grdDeposits, "DEPOSITSLIPNO") + "/" +
                                       QString::number(d->edTillTotal->Amount())
                                 : QString("no list");
             // Closed after each reading, or a later click that opened nothing would find this
             // list still there and read the former branch's rows from it. The consolidation
             // itself is held by f and stays open.
             smdi_CloseAllForms();
             return s;
         },
         "H001/5000", "D401/2000"},
        {"till disbursements",
         [&] {
             f->btnDisbursements->click();
             auto* d = lastScreen<TfrmCOF130>();
             const QString s = d ? listed(d->grdPayouts, "DocNo") : QString("no list");
             smdi_CloseAllForms();
             return s;
         },
         "41-09:00:00", "41-09:30:00"},
        {"till floats", [&] { return QString::number(f->edTillsOpenFloat->Amount()); }, "900", "250"},
        {"currency page: cash-office deposits", [&] { return QString::number(f->edCCY[5][0]->Amount()); }, "777",
         "1200"},
    };
    // The branch shown first, then the head office chosen, then back.
    for (const QString branch : {"B4", "HO", "B4"}) {
        // Skipped when the branch is already showing, so the first pass tests the rows loaded at
        // opening and the later ones those loaded by a choice.
        if (f->sBranch != branch)
            choose(*f, branch);
        for (const Page& p : pages) {
            SCOPED_TRACE(std::string(p.name) + " of " + branch.toStdString());
            EXPECT_EQ(p.shown(), branch == "HO" ? p.ho : p.b4);
        }
    }
    f->pgMain->setCurrentIndex(5);
    coftest::screenshot(f.get(), "COF220_head_office_B4_currency");
    f->pgMain->setCurrentIndex(0);
    coftest::screenshot(f.get(), "COF220_head_office_B4");
}

TEST_F(HeadOfficeBranch, ADepositRecordedAtHeadOfficeLandsOnTheBranch)
{
    // Casting the whole row to text takes in all its columns, so the comparison at the end notices
    // a change in a column this test does not name.
    const QString headOffice = one("SELECT string_agg(t::text, '|' ORDER BY RecID) FROM POSCOFDeposits t WHERE "
                                   "Branch = 'HO'") +
                               one("SELECT Deposits FROM POSCOFControl WHERE Branch = 'HO'");
    auto f = coftest::openConsolidation();
    ASSERT_EQ(f->sBranch, "B4");
    f->btnBankDeposits->click();
    auto* list = lastScreen<TfrmCOF200>();
    ASSERT_NE(list, nullptr);

    TPlayed dialogs;
    // The editor as its registration builds it from the request.
    const auto editor = [](const TDialogRequest& r, TfrmCOF201& e) {
        // The fields are filled before FormShow because it loads from them: in the deletion below
        // the slip box already holds D402 after it. The branch comes from the request, so a list
        // that passed the wrong one would fail the test.
        e.xFunction = r.field("xFunction").toInt();
        e.xRecID = r.field("xRecID").toInt();
        e.xDepositDate = r.field("xDepositDate");
        e.xBranch = r.field("xBranch");
        e.FormShow();
    };
    dialogs.screens["COF201"] = [&](const TDialogRequest& r) {
        TfrmCOF201 e;
        editor(r, e);
        QTest::keyClicks(e.edDepositSlip, "D402");
        QTest::keyClicks(e.edReference, "BANK 2");
        e.edCash->SetAmount(300);
        e.dxSaveClick();
        return e.xReturn;
    };
    list->NewDeposit();
    EXPECT_EQ(one("SELECT Branch || '/' || Cash FROM POSCOFDeposits WHERE DepositSlipNo = 'D402'"), "B4/300");
    // The control row held 1200 and the new slip adds 300.
    EXPECT_EQ(one("SELECT Deposits FROM POSCOFControl WHERE Branch = 'B4'"), "1500");
    // Sorted first, since the test is about which slips are listed and not about their order.
    QStringList slips = listed(list->grdDeposits, "DEPOSITSLIPNO").split(',');
    slips.sort();
    EXPECT_EQ(slips.join(','), "D401,D402");
    EXPECT_DOUBLE_EQ(list->edDeposits->Amount(), 1500);
    // Its slip, printed at once, is the branch's deposit under its name.
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_TRUE(capture.Jobs[0].Data.contains("BRANCH FOUR"));
    EXPECT_TRUE(capture.Jobs[0].Data.contains("Dep.Slip No. : D402\r\n"));

    // Deleted again from the same list.
    xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"};
    // Replaces the entry play. The same dxSaveClick now removes the deposit, because the request
    // from DeleteDeposit carries other values than the one from NewDeposit.
    dialogs.screens["COF201"] = [&](const TDialogRequest& r) {
        TfrmCOF201 e;
        editor(r, e);
        EXPECT_EQ(e.edDepositSlip->text(), "D402");
        e.dxSaveClick();
        return e.xReturn;
    };
    ASSERT_TRUE(til_SeekRow(list->grdDeposits, "DEPOSITSLIPNO", "D402"));
    list->DeleteDeposit();
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFDeposits WHERE DepositSlipNo = 'D402'"), 0);
    // 1500 less the deleted 300 is back at the starting total.
    EXPECT_EQ(one("SELECT Deposits FROM POSCOFControl WHERE Branch = 'B4'"), "1200");

    EXPECT_EQ(one("SELECT string_agg(t::text, '|' ORDER BY RecID) FROM POSCOFDeposits t WHERE Branch = 'HO'") +
                  one("SELECT Deposits FROM POSCOFControl WHERE Branch = 'HO'"),
              headOffice);
}

TEST_F(HeadOfficeBranch, PickupsOfTheBranchAreCorrectedFromHeadOffice)
{
    xAccessRules << TAccessRule{"COF", kReverseRight, "Y", "Reverse a pickup"};
    const QString headOffice = one("SELECT Pickups || '/' || UnderOver FROM POSTillMaster WHERE Branch = 'HO'") +
                               one("SELECT Cash FROM POSTillPickUps WHERE Branch = 'HO'");
    auto f = coftest::openConsolidation();
    ASSERT_EQ(f->sBranch, "B4");
    f->pgMain->setCurrentIndex(3);
    // A single "B4" means exactly one row, so the head office's pickup of 500 is not listed beside
    // it.
    ASSERT_EQ(listed(f->grdPickUps, "BRANCH"), "B4");
    ASSERT_TRUE(f->grdPickUps->SetCurrentSourceRow(0));

    TPlayed dialogs;
    // The old amount of 300 shows that xRecID and xBranch led to the branch's row. The new 320
    // must then reach both that row and the Pickups total of the branch's till.
    dialogs.screens["COF224"] = [&](const TDialogRequest& r) {
        TfrmCOF224 c;
        c.xRecID = r.field("xRecID").toInt();
        c.xBranch = r.field("xBranch");
        c.FormShow();
        EXPECT_DOUBLE_EQ(c.Current.box[0]->Amount(), 300);
        c.Updated.box[0]->SetAmount(320);
        c.SumValues();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a lambda that returns one.
        EXPECT_TRUE(c.dxSaveClick()) << xStatusText[1].toStdString();
        return c.xReturn;
    };
    f->btnUpdatePickup->click();
    EXPECT_EQ(one("SELECT Cash FROM POSTillPickUps WHERE Branch = 'B4'"), "320");
    EXPECT_EQ(one("SELECT Pickups FROM POSTillMaster WHERE Branch = 'B4' AND TillNo = '41'"), "320");
    EXPECT_EQ(one("SELECT Pickups || '/' || UnderOver FROM POSTillMaster WHERE Branch = 'HO'") +
                  one("SELECT Cash FROM POSTillPickUps WHERE Branch = 'HO'"),
              headOffice);

    // The branch's cash-office pickups: its row changed, and a row added on
    // its own cash-office till from its till pickups.
    const auto cofPickup = [&](const TDialogRequest& r, TfrmCOF226& e) {
        e.xFunction = r.field("xFunction").toInt();
        e.xRecID = r.field("xRecID").toInt();
        e.xBranch = r.field("xBranch");
        e.edPickUpDate->setText(r.field("edPickUpDate"));
        e.FormShow();
    };
    f->pgMain->setCurrentIndex(4);
    ASSERT_EQ(listed(f->grdCOFPickUps, "BRANCH"), "B4");
    ASSERT_TRUE(f->grdCOFPickUps->SetCurrentSourceRow(0));
    dialogs.screens["COF226"] = [&](const TDialogRequest& r) {
        TfrmCOF226 e;
        cofPickup(r, e);
        EXPECT_DOUBLE_EQ(e.Current.box[0]->Amount(), 2000);
        e.Updated.box[0]->SetAmount(1900);
        EXPECT_TRUE(e.dxSaveClick()) << xStatusText[1].toStdString();
        return e.xReturn;
    };
    // The same button opened COF224 on page 3; on page 4 it opens COF226, so the current page
    // decides which kind of pickup is corrected.
    f->btnUpdatePickup->click();
    // The aggregate would show a second row too, so this proves that the pickup was changed in
    // place and not added again.
    EXPECT_EQ(one("SELECT string_agg(COFTillNo || '/' || Cash, ',') FROM POSCOFPickUps WHERE Branch = 'B4'"),
              "CO4/1900");
    dialogs.screens["COF226"] = [&](const TDialogRequest& r) {
        TfrmCOF226 e;
        cofPickup(r, e);
        QTest::keyClicks(e.edCOFTillNo, "CO4");
        EXPECT_TRUE(e.edCOFTillNoExit());
        e.dxImport->click();
        // The import brings in the till pickup as corrected above, 320. The head office's 500
        // would give another figure, alone or added in, and so would the uncorrected 300. This
        // step therefore depends on the first correction.
        EXPECT_DOUBLE_EQ(e.Updated.box[0]->Amount(), 320);
        EXPECT_TRUE(e.dxSaveClick()) << xStatusText[1].toStdString();
        return e.xReturn;
    };
    f->btnManualPickup->click();
    EXPECT_EQ(one("SELECT string_agg(COFTillNo || '/' || Cash, ',' ORDER BY RecID) FROM POSCOFPickUps WHERE "
                  "Branch = 'B4'"),
              "CO4/1900,CO4/320");
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFPickUps WHERE Branch = 'HO'"), 0);

    // A manual pickup from a till and a float correction write the
    // session's own tills: refused for the branch, nothing opened.
    const QString tills = one("SELECT string_agg(t::text, '|' ORDER BY RecID) FROM POSTillMaster t");
    const int pickups = rows("SELECT count(*) FROM POSTillPickUps");
    f->pgMain->setCurrentIndex(2);
    // Forgets the dialogs played so far, so the check after the loop covers just the two refused
    // actions.
    dialogs.shown.clear();
    for (const auto& [name, act] : {std::pair<const char*, std::function<void()>>{"manual pickup",
                                                                                  [&] { f->ManualPickUpClick(); }},
                                    {"float correction", [&] { f->UpdateFloats(); }}}) {
        SCOPED_TRACE(name);
        // Cleared for each action, or the second could pass on the message left by the first.
        xStatusText[1].clear();
        act();
        EXPECT_EQ(xStatusText[1], kOwnBranchOnly);
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(smdi_Screens().isEmpty());
    EXPECT_EQ(one("SELECT string_agg(t::text, '|' ORDER BY RecID) FROM POSTillMaster t"), tills);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps"), pickups);
}

} // namespace
