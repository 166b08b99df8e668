// Whole cash-office days of a branch driven through the screens as a user
// does, from the first step to the ledger and the day-end slip: a head
// office consolidating one of its branches, and a closed till's day put
// right by the corrections. The tills and the cash-office till program are
// played by TillPrograms; every step of this program's user goes through a
// screen, its keys, buttons and questions.
#include "ConsolidationTestSupport.h"
#include "LedgerTestSupport.h"
#include "SysCOFCalc.h"
#include "SysCofScreens.h"
#include "SysFuncCorvane.h"
#include "SysGrid.h"
#include "SysMDI.h"
#include "SysPrtCOFEndOfDay.h"
#include "SysTillScreens.h"
#include "forms/COF120.h"
#include "forms/COF120A.h"
#include "forms/COF200.h"
#include "forms/COF201.h"
#include "forms/COF220.h"
#include "forms/COF223.h"
#include "forms/COF224.h"
#include "forms/COF225.h"
#include "forms/COF226.h"
#include "platform/RawPrinter.h"
#include "tills/forms/POS100B.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace qor;

namespace {

// Answers questions in order ("YES" once they run out) and plays the modal
// screens the test names, by their kind, as a user at that screen would.
class TPlayedDialogs : public TDialogHost {
public:
    // Takes over as the dialog host and remembers the one before it. Instances must end in the
    // reverse order of their creation, which block scope gives, or a host that is gone would be
    // put back.
    TPlayedDialogs() : m_previous(dlg_Host()) { dlg_SetHost(this); }
    ~TPlayedDialogs() override { dlg_SetHost(m_previous); }

    QStringList answers;
    QHash<QString, std::function<QString(const TDialogRequest&)>> screens;
    QList<TDialogRequest> shown;

    TDialogAnswer Show(const TDialogRequest& r) override
    {
        // Recorded before the answer is made, because a played screen may ask questions of its own
        // and re-enter this method. The list then reads outer request first, inner ones after it.
        shown << r;
        TDialogAnswer a;
        // A kind without an entry yields an empty function, which tests false. Such a request of
        // any kind, an error message too, takes the next queued answer.
        if (const auto play = screens.value(r.Kind))
            a.Result = play(r);
        else
            a.Result = answers.isEmpty() ? QStringLiteral("YES") : answers.takeFirst();
        return a;
    }
    // The questions asked, trimmed, in order.
    QStringList questions() const
    {
        QStringList q;
        // Requests for played screens are in shown as well, so the kind is checked to leave the
        // questions alone.
        for (const TDialogRequest& r : shown)
            if (r.Kind == QLatin1String("YESNO"))
                q << r.field("xMessage").trimmed();
        return q;
    }

private:
    // Not owned; it is only handed back to dlg_SetHost.
    TDialogHost* m_previous;
};

class EndToEndBranch : public ledgertest::LedgerTest {
protected:
    EndToEndBranch() : printer(&capture)
    {
        xDefaultPrinter = "SLIPS";
        xBranchType = "T";
        xCCYSymbol = "R";
        scofeodBranch.clear();
        // The screens are registered and the area is set and shown before a test opens anything,
        // since the tests find the opened screens through smdi_Screens.
        cof_RegisterScreens();
        til_RegisterScreens();
        smdi_SetArea(&area);
        area.show();
        smdi_SetClosePause(0);
    }
    ~EndToEndBranch() override
    {
        // The forms are closed while the area is still set. The area is a member and is destroyed
        // after this body, so it is detached here first, and the pause and session globals go back
        // for the next test.
        smdi_CloseAllForms();
        smdi_SetArea(nullptr);
        smdi_SetClosePause(500);
        xBranchType.clear();
        xBRShortName.clear();
        xCCYSymbol.clear();
        xCOFTillNo.clear();
        scofeodBranch.clear();
    }

    template <class T>
    T* lastScreen() const
    {
        // A screen just opened is expected to be last in the list. The result is null when no
        // screen is open or the last one is of another type, so callers check it before use.
        return smdi_Screens().isEmpty() ? nullptr : qobject_cast<T*>(smdi_Screens().last());
    }
    static QStringList listed(TSysGrid* g, const char* field)
    {
        // Reads the source rows in source order, not what the grid happens to display, so the
        // lists compared below also fix the order.
        QStringList out;
        for (int r = 0; r < g->Model()->SourceRowCount(); ++r)
            out << g->SourceText(r, field).trimmed();
        return out;
    }
    // The session's parameter list as text, to see that nothing changed it.
    static QString sessionParameters()
    {
        QStringList out;
        for (const TParameter& p : xParameters)
            out << p.ParamCode + "/" + QString::number(p.ParamNo) + "=" + p.ParamValue;
        // Sorted so that two snapshots differ only when an entry differs, not when the list was
        // merely refilled in another order.
        out.sort();
        return out.join(',');
    }
    QString one(const QString& sql) const { return env.company->scalar(sql); }

    QMdiArea area;
    // Declared before printer, which holds its address, so it outlives it.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
};

// ---------------------------------------------------------------- head office

TEST_F(EndToEndBranch, HeadOfficeConsolidatesBranchFourFromItsMovementsToTheLedgerAndSlip)
{
    // A user at the head office; the branch B4 trades and defers its
    // cash-ups. The head office's own list knows no extra tender.
    enter("head office", "H", "HO");
    setParam("BRANCH", 10, "");
    xBRShortName = "HEAD OFFICE";
    xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"};
    // Compared again once B4 is on screen and once more after the close, to show that working on
    // another branch leaves the session's own list alone.
    const QString parametersBefore = sessionParameters();
    const QString date = "2024/07/01";

    // The cash-office till program of B4: yesterday's close, the day's
    // pickups, payouts and returns, and its control row.
    tillprog::TillPrograms cof = scenarioTills();
    // Yesterday's closing float is where the 1500 in today's opening float box comes from.
    cof.closedDay("2024/06/30", 1500);
    cof.cofPickup("CO4", date, "10:00:00", {.cash = 2000, .creditCards = 500, .tender = {100, 0, 0, 0}});
    cof.payoutCode("STAT", "STATIONERY", "Y", 4200);
    // The payout box later shows 250: this 200 and the 50 refunded to a debtor. The VAT of 26.09
    // is contained in the 200, and the code's account 4200 comes back as the contra account in the
    // ledger.
    cof.cofPayout("CO4", date, "11:00:00", "P401", "MANPAY", "STAT", 200, 26.09, "PAPER SHOP");
    cof.cofPayout("CO4", date, "11:10:00", "P402", "DEBPAY", "", 50, 0, "A DEBTOR");
    cof.cofPayout("CO4", date, "11:20:00", "P403", "ATMPAY", "", 1000, 0, "ATM");
    cof.cofPayout("CO4", date, "11:30:00", "P404", "ATMRTN", "", 300, 0, "ATM");
    cof.cofPayout("CO4", date, "11:40:00", "P405", "MANRTN", "", 400, 0, "MANAGER");
    cof.controlRow(date, 1500, 2000, 0, 250, 0);

    {
        SCOPED_TRACE("B4's cash office banks 1200 through its deposit list and editor");
        // The deposit list serves the branch its user works at, so the
        // branch's own cash office records the deposit.
        TestSessionSwitch atBranch({.branch = "B4", .shDEB = "B4", .shGLG = "B4"});
        xBRShortName = "BRANCH FOUR";
        TPlayedDialogs dialogs;
        // Stands in for the modal call: the request's fields are copied to a real editor before
        // FormShow, which uses them to fill the screen, and the editor's result goes back as the
        // dialog's answer.
        dialogs.screens["COF201"] = [&](const TDialogRequest& r) {
            TfrmCOF201 e;
            e.xFunction = r.field("xFunction").toInt();
            e.xRecID = r.field("xRecID").toInt();
            e.xDepositDate = r.field("xDepositDate");
            e.FormShow();
            EXPECT_EQ(e.edDepositDate->text(), date);
            QTest::keyClicks(e.edDepositSlip, "D401");
            QTest::keyClicks(e.edReference, "BANK 1");
            e.edCash->SetAmount(1200);
            e.dxSaveClick();
            return e.xReturn;
        };
        // The date is handed over before the list is constructed, as the constructor and show take
        // no date themselves.
        TfrmCOF200::Prepare(date);
        TfrmCOF200 list;
        list.show();
        EXPECT_DOUBLE_EQ(list.edTillTotal->Amount(), 2000);
        // The cash that can be banked is the 2000 total less the 250 paid out.
        EXPECT_DOUBLE_EQ(list.edAvailable->Amount(), 1750);
        list.btnNew->click();
        // Both questions are answered YES because no answers are queued, so the deposit is saved
        // and its slip is printed.
        EXPECT_EQ(dialogs.questions(), (QStringList{"Process Deposit ?", "Print Deposit Slip ?"}));
        EXPECT_EQ(listed(list.grdDeposits, "DEPOSITSLIPNO"), QStringList{"D401"});
        EXPECT_EQ(one("SELECT Branch || '/' || Cash || '/' || Cheques FROM POSCOFDeposits"), "B4/1200/0");
        // The deposit has to reach the day's control row as well as its own table.
        EXPECT_EQ(one("SELECT Deposits FROM POSCOFControl WHERE Branch = 'B4'"), "1200");
        ASSERT_EQ(capture.Jobs.size(), 1u);
        const QByteArray slip = capture.Jobs[0].Data;
        EXPECT_TRUE(slip.contains("Dep.Slip No. : D401\r\n")) << slip.toStdString();
        EXPECT_TRUE(slip.contains("Cash    : R 1200.00")) << slip.toStdString();
        // Emptied so that the day-end slip is the single job counted at the end.
        capture.Jobs.clear();
    }
    EXPECT_EQ(xBranch, "HO");

    // The consolidation at the head office, with B4 chosen.
    env.dialogs.defaultAnswer = "YES";
    auto f = coftest::openConsolidation();
    ASSERT_TRUE(f->cmbBranch->isVisible());
    f->cmbBranch->setCurrentIndex(f->cmbBranch->findText("B4", Qt::MatchStartsWith));
    ASSERT_EQ(f->sBranch, "B4");
    EXPECT_EQ(f->edStatus->text(), "Day is Open");
    // The head office's tender parameter was blanked above, so this caption can only come from
    // B4's own settings.
    EXPECT_EQ(f->lblTenderAmount[0]->text(), "VOUCHER CARD");
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 1500);
    EXPECT_DOUBLE_EQ(f->edCash->Amount(), 2000);
    EXPECT_DOUBLE_EQ(f->edCreditCards->Amount(), 500);
    EXPECT_DOUBLE_EQ(f->edTenderAmount[0]->Amount(), 100);
    EXPECT_DOUBLE_EQ(f->edPayOuts->Amount(), 250);
    EXPECT_DOUBLE_EQ(f->edReplenishments->Amount(), 400);
    EXPECT_DOUBLE_EQ(f->edATMReplenish->Amount(), 1000);
    EXPECT_DOUBLE_EQ(f->edATMReturn->Amount(), 300);
    EXPECT_DOUBLE_EQ(f->edDeposits->Amount(), 1200);
    // The session's lists stay the head office's while B4 is on screen.
    EXPECT_EQ(sessionParameters(), parametersBefore);

    {
        SCOPED_TRACE("the movement lists behind the boxes show B4's rows");
        // The documents are expected newest first: P402 of 11:10 stands before P401 of 11:00.
        const struct {
            QToolButton* button;
            QStringList docs;
        } lists[] = {
            // Debtor refunds are paid out of the cash office too.
            {f->btnPayOuts, {"P402", "P401"}},
            {f->btnReplenishment, {"P405"}},
            {f->btnATMReplenish, {"P403"}},
            {f->btnATMReturn, {"P404"}},
        };
        for (const auto& l : lists) {
            l.button->click();
            auto* p = lastScreen<TfrmCOF120>();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->sBranch, "B4");
            EXPECT_EQ(p->edPayoutDate->text(), date);
            EXPECT_EQ(listed(p->grdPayouts, "DOCNO"), l.docs);
        }
        // The management payout opened from its list: 200 with its VAT.
        f->btnPayOuts->click();
        auto* p = lastScreen<TfrmCOF120>();
        ASSERT_NE(p, nullptr);
        // The row must be current before ViewUpdate, which opens the record of the current row.
        ASSERT_TRUE(til_SeekRow(p->grdPayouts, "DOCNO", "P401"));
        TPlayedDialogs dialogs;
        // Looks at the record and leaves with CANCEL, so the payout is unchanged for the ledger
        // checks further down.
        dialogs.screens["COF120A"] = [&](const TDialogRequest& r) {
            TfrmCOF120A e;
            e.xRecID = r.field("xRecID").toInt();
            e.FormShow();
            // The box shows code and description joined by " - "; the part before it is the code.
            EXPECT_EQ(e.cmbPayoutCode->currentText().section(" - ", 0, 0), "STAT");
            EXPECT_DOUBLE_EQ(e.edAmount->Amount(), 200);
            EXPECT_DOUBLE_EQ(e.edVATAmount->Amount(), 26.09);
            EXPECT_EQ(e.edPayee->text(), "PAPER SHOP");
            return QStringLiteral("CANCEL");
        };
        p->ViewUpdate();
        EXPECT_EQ(dialogs.shown.size(), 1);
        // The lists opened above took the focus, so the consolidation is brought forward before
        // keys are sent to it.
        f->activateWindow();
        f->edTranDate->setFocus();
    }

    {
        SCOPED_TRACE("balancing: Z 550, D 2100, Space 1850, then 1860 counted: 10.00 over");
        QTest::keyClick(f.get(), Qt::Key_F7);
        EXPECT_EQ(xStatusText[1], "Values Recalculated");
        const TCofDayFigures fig = f->Figures();
        // Money out less money in: 250 payouts + 1000 to the ATM - 300 back from it - 400 from the
        // manager = 550.
        EXPECT_DOUBLE_EQ(cof_Movements(fig), 550);
        // Cash 2000 and the voucher tender 100; the 500 of credit cards is not cash.
        EXPECT_DOUBLE_EQ(cof_CashLike(fig), 2100);
        f->edCloseFloat->setFocus();
        // Space fills in the float that balances the day: 1500 + 2100 - 550 - 1200 = 1850.
        QTest::keyClick(f->edCloseFloat, Qt::Key_Space);
        EXPECT_DOUBLE_EQ(f->edCloseFloat->Amount(), 1850);
        EXPECT_EQ(f->lblOverUnder->text(), "BALANCED");
        // The counted float replaces the computed one, and F7 works out the difference again: 1860
        // - 1850 = 10.
        f->edCloseFloat->SetAmount(1860);
        QTest::keyClick(f.get(), Qt::Key_F7);
        EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), 10);
        EXPECT_EQ(f->lblOverUnder->text(), "OVER");
    }

    {
        SCOPED_TRACE("Save");
        QTest::keyClick(f.get(), Qt::Key_F10);
        EXPECT_EQ(xStatusText[1], "** CONSOLIDATION DATA SAVED **");
        EXPECT_EQ(one("SELECT OpenFloat || '/' || Cash || '/' || CreditCards || '/' || Tender1Amount || '/' || "
                      "Deposits || '/' || CloseFloat FROM POSCOFConsolidate WHERE CO = 'C1' AND Branch = 'B4'"),
                  "1500/2000/500/100/1200/1860");
    }

    {
        SCOPED_TRACE("the over/under posted from its ledger button");
        // Posted by hand ahead of the close, so that the close can be shown not to post it a
        // second time.
        f->btnPOSCOU->click();
        // The entry is booked under the head office, with B4 kept as the source branch.
        EXPECT_EQ(line("POSCOU", "Branch, SourceBranch, Details, TotalIncl, Cash", "SourceBranch = 'B4'"),
                  "HO/B4/Management TILL OVER/10/10");
    }

    {
        SCOPED_TRACE("close of day");
        env.dialogs.shown.clear();
        QTest::keyClick(f.get(), Qt::Key_F12);
        // The close moves the day: the working row is gone and the same figures stand in the
        // history table.
        EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0);
        EXPECT_EQ(one("SELECT OpenFloat || '/' || CloseFloat || '/' || Deposits FROM POSCOFConsolidateHist WHERE "
                      "Branch = 'B4' AND TranDate = '2024/07/01'"),
                  "1500/1860/1200");
        EXPECT_EQ(rows("SELECT count(*) FROM POSCOFControlHist WHERE Branch = 'B4'"), 1);
        // The close's ledger run: the over/under once, the cash on hand and
        // the management payout with its VAT.
        EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOU'"), 1);
        // The amount without VAT is 200 - 26.09 = 173.91.
        EXPECT_EQ(line("POSCPC", "TotalExcl, TotalVAT, TotalIncl, ContraGL, RefNo4", "RefNo3 = 'P401'"),
                  "173.91/26.09/200/4200/MANPAY");
        EXPECT_EQ(line("POSCOG", "Branch, Cash, CreditCards, TenderAmount1", "SourceBranch = 'B4'"),
                  "HO/2000/500/100");
        // Covers the whole posting table, so an entry under a wrong branch pair fails even if no
        // check above looked for it.
        EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE SourceBranch <> 'B4' OR Branch <> 'HO'"), 0);
    }

    {
        SCOPED_TRACE("the day-end slip of B4");
        // One job in all, since the deposit slip's job was removed earlier.
        ASSERT_EQ(capture.Jobs.size(), 1u);
        const QByteArray slip = capture.Jobs[0].Data;
        EXPECT_TRUE(slip.contains("BRANCH FOUR")) << slip.toStdString();
        EXPECT_TRUE(slip.contains("Opening Float...........:   1 500.00\r\n"));
        EXPECT_TRUE(slip.contains("Add: ATM Returns........:     300.00\r\n"));
        EXPECT_TRUE(slip.contains("Till is OVER...:      10.00\r\n"));
    }

    // The head office's own day and lists are untouched.
    EXPECT_EQ(xBranch, "HO");
    EXPECT_EQ(sessionParameters(), parametersBefore);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidateHist WHERE Branch = 'HO'"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate WHERE Branch = 'HO'"), 0);
}

// ---------------------------------------------------------------- corrections

class CorrectionsDay : public EndToEndBranch {
protected:
    // The "corrections" day: till 01 of B2 closed on cash-up 2001 short by
    // 2, the cash office's day of 2024/06/02 closed with 1000, user U1 at
    // the cash office on its till CO1.
    void SetUp() override
    {
        // The steps below build on each other: the session first, then the open cash-up, the day's
        // documents, and the changes to the loaded rows.
        enter("corrections", "T");
        xCOFTillNo = "CO1";
        xBRShortName = "BRANCH TWO";
        xAccessRules << TAccessRule{"COF", 31, "Y", "Close of day"};
        // The day's documents follow cash-up 2001 the till was opened on.
        env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 2001 WHERE CO = 'C1' AND Branch = 'B2' "
                          "AND TillNo = '01'");
        tillprog::loadScenarioDay(*env.company, "corrections");
        // The cash office took the day's till pickups into its till CO1.
        env.company->exec("UPDATE POSTillPickUps SET COFTillNo = 'CO1', CashOfficeTill = 'CO1'");
        // This close supplies the opening float of 1000 for the day under test.
        scenarioTills().closedDay("2024/06/02", 1000);
        scenarioTills().payoutCode("FUEL", "FUEL AND OIL", "N", 6100);
    }

    // Till 01's history row of the day.
    QString till01(const QString& columns) const
    {
        // concat_ws leaves NULL columns out, where || would turn the whole text into NULL. A
        // missing figure therefore shows as one part too few.
        return one("SELECT concat_ws('/', " + columns + ") FROM POSTillHistory WHERE Branch = 'B2' AND TillNo = '01' "
                   "AND CashUpDate = '2024/06/03'");
    }
    // A total of the user's cash-office till CO1.
    double cofTill(const QString& column) const
    {
        return one("SELECT " + column + " FROM POSCOFTillMst WHERE COFTillNo = 'CO1'").toDouble();
    }
    static int rowOf(TSysGrid* g, const char* field, const QString& value)
    {
        // Gives the source row, or -1 when no row has the value.
        for (int r = 0; r < g->Model()->SourceRowCount(); ++r)
            if (g->SourceText(r, field).trimmed() == value)
                return r;
        return -1;
    }
    // Till 01 chosen on the till tender summary.
    static void chooseTill01(TfrmCOF220& f)
    {
        f.pgMain->setCurrentIndex(2);
        // A failed ASSERT returns from this helper only; the test itself carries on, so read the
        // first failure reported.
        ASSERT_TRUE(f.grdTenders->SetCurrentSourceRow(rowOf(f.grdTenders, "TillNo", "01")));
    }
    // A key pressed on the consolidation, brought to the front first (the
    // screens it opened may have taken the focus).
    static void press(TfrmCOF220& f, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        f.activateWindow();
        // Activation is handled through the event queue, so it is processed before the key is
        // sent.
        QApplication::processEvents();
        QTest::keyClick(&f, key, modifiers);
    }
    static double tillFigure(TfrmCOF220& f)
    {
        return f.grdTenders->SourceText(rowOf(f.grdTenders, "TillNo", "01"), "UnderOver").toDouble();
    }
    // The till activity of till 01 opened from the consolidation: its
    // over/under box and caption; the screen is closed again.
    QString activityFigure(TfrmCOF220& f)
    {
        chooseTill01(f);
        f.btnTillActivity->click();
        auto* a = lastScreen<TfrmPOS100B>();
        if (!a) {
            // ASSERT macros need a void function, so the failure is added by hand and an empty
            // text is returned, which matches no expected figure.
            ADD_FAILURE() << "the till activity did not open";
            return {};
        }
        EXPECT_EQ(a->edTillNo->text(), "01");
        EXPECT_EQ(a->edProcessDate->text(), "2024/06/03");
        const QString shown = sg_FormatAmount(a->edOverUnder->Amount()) + " " + a->lblOverUnder->text();
        // Closed again so that the next call to lastScreen does not find this one.
        a->close();
        QApplication::processEvents();
        return shown;
    }
    // The float correction of till 01 opened from the consolidation and
    // left without a save: its over/under box.
    double floatScreenFigure(TfrmCOF220& f)
    {
        chooseTill01(f);
        // A value that no check expects, so a float screen that did not open cannot pass for a
        // figure of -2 or 0.
        double shown = 999;
        TPlayedDialogs dialogs;
        dialogs.screens["COF225"] = [&](const TDialogRequest& r) {
            TfrmCOF225 c;
            c.xTillNo = r.field("xTillNo");
            c.xCashUpDate = r.field("xCashUpDate");
            c.show();
            EXPECT_EQ(c.edCashupNo->text(), "2001");
            EXPECT_DOUBLE_EQ(c.edOpenFloat->Amount(), 300);
            EXPECT_DOUBLE_EQ(c.edCloseFloat->Amount(), 300);
            shown = c.edOverUnder->Amount();
            // Leaves without saving; the till's history row is compared afterwards to show that it
            // stayed as it was.
            c.reject();
            return QStringLiteral("CANCEL");
        };
        f.btnUpdateFloats->click();
        EXPECT_EQ(dialogs.shown.size(), 1);
        return shown;
    }
};

TEST_F(CorrectionsDay, TheClosedTillsShortageFoundAndTheDayClosedBalanced)
{
    env.dialogs.defaultAnswer = "YES";
    auto f = coftest::openConsolidation();
    ASSERT_EQ(f->edStatus->text(), "Day is Open");
    EXPECT_DOUBLE_EQ(f->edOpenFloat->Amount(), 1000);

    {
        SCOPED_TRACE("the cash office's pickups of the day imported from the till pickups");
        f->pgMain->setCurrentIndex(4);
        TPlayedDialogs dialogs;
        dialogs.screens["COF226"] = [&](const TDialogRequest& r) {
            TfrmCOF226 e;
            e.xFunction = r.field("xFunction").toInt();
            e.xRecID = r.field("xRecID").toInt();
            e.edPickUpDate->setText(r.field("edPickUpDate"));
            e.FormShow();
            // The till number is typed and its exit handler called directly, as leaving the field
            // would do, before the import is started.
            QTest::keyClicks(e.edCOFTillNo, "CO1");
            EXPECT_TRUE(e.edCOFTillNoExit());
            e.dxImport->click();
            // The imported 648 and 300 make 948, the pickups total of till 01.
            EXPECT_DOUBLE_EQ(e.Updated.box[0]->Amount(), 648);
            EXPECT_DOUBLE_EQ(e.Updated.box[1]->Amount(), 300);
            e.dxSaveClick();
            return e.xReturn;
        };
        press(*f, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(one("SELECT COFTillNo || '/' || Cash || '/' || Cheques FROM POSCOFPickUps"), "CO1/648/300");
        EXPECT_DOUBLE_EQ(f->edCash->Amount(), 648);
        EXPECT_DOUBLE_EQ(f->edCheques->Amount(), 300);
    }

    {
        SCOPED_TRACE("till 01 is short by 2 on every screen that shows it");
        chooseTill01(*f);
        EXPECT_DOUBLE_EQ(tillFigure(*f), -2);
        EXPECT_DOUBLE_EQ(f->edTillsOverUnder->Amount(), -2);
        EXPECT_EQ(activityFigure(*f), "-2.00 SHORT");
        // Ctrl+U recomputes the till from its documents: the same values.
        chooseTill01(*f);
        press(*f, Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(f->m_recalculated.contains("2024/06/03|01"));
        // The shortage is what was picked up less what was taken: 948 - (650 + 300) = -2. The
        // opening and closing floats are both 300 and cancel out.
        EXPECT_EQ(till01("Cash, Cheques, Payouts, Pickups, OverUnder"), "650/300/50/948/-2");
        EXPECT_DOUBLE_EQ(tillFigure(*f), -2);
        EXPECT_DOUBLE_EQ(floatScreenFigure(*f), -2);
        EXPECT_EQ(till01("OpenFloat, CloseFloat, OverUnder"), "300/300/-2");
    }

    // The starting total of till CO1 is not fixed by this test, so later checks compare
    // differences.
    const double cofCashBefore = cofTill("Cash");
    {
        SCOPED_TRACE("the 2.00 found in till 01 taken up as a manual pickup");
        chooseTill01(*f);
        f->btnManualPickup->click();
        auto* m = lastScreen<TfrmCOF223>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->edTillNo->text(), "01");
        EXPECT_EQ(m->edCashupNo->text(), "2001");
        EXPECT_EQ(m->edCOFTillNo->text(), "CO1");
        m->Amounts.box[0]->SetAmount(2);
        ASSERT_TRUE(m->dxSaveClick());
        QApplication::processEvents();
        // Called by hand to make the consolidation read its figures again after the pickup was
        // saved on another screen.
        f->Activated();
        // The pickup raises the pickups to 950, which equals 650 + 300, so the difference becomes
        // 0 while the takings stay the same.
        EXPECT_EQ(till01("Cash, Pickups, OverUnder"), "650/950/0");
        EXPECT_DOUBLE_EQ(cofTill("Cash") - cofCashBefore, 2);
        // Summed, so that the imported 648 and the manual 2 are seen together as 650.
        EXPECT_EQ(one("SELECT sum(Cash) || '/' || sum(Cheques) FROM POSCOFPickUps"), "650/300");
        chooseTill01(*f);
        EXPECT_DOUBLE_EQ(tillFigure(*f), 0);
        EXPECT_DOUBLE_EQ(f->edTillsOverUnder->Amount(), 0);
        EXPECT_DOUBLE_EQ(f->edCash->Amount(), 650);
        EXPECT_EQ(activityFigure(*f), "0.00 Balanced");
        EXPECT_DOUBLE_EQ(floatScreenFigure(*f), 0);
    }

    {
        SCOPED_TRACE("100 of a pickup moved from cash to cheques leaves every total");
        // Taken before the change, because the point of this step is that these totals do not
        // move.
        const double total = f->edTotalPickups->Amount(), nett = f->edNettPickups->Amount();
        const double cofCash = cofTill("Cash"), cofCheques = cofTill("Cheques");
        const int id = one("SELECT RecID FROM POSTillPickUps WHERE TillNo = '01' AND PickUpTime = '14:00:00'").toInt();
        f->pgMain->setCurrentIndex(3);
        // Selected by record id, since a position in the list could belong to another pickup.
        ASSERT_TRUE(f->grdPickUps->SetCurrentSourceRow(rowOf(f->grdPickUps, "RECID", QString::number(id))));
        TPlayedDialogs dialogs;
        dialogs.screens["COF224"] = [&](const TDialogRequest& r) {
            TfrmCOF224 c;
            c.xRecID = r.field("xRecID").toInt();
            c.FormShow();
            EXPECT_DOUBLE_EQ(c.Updated.total->Amount(), 700);
            // Equal and opposite changes keep the pickup's total at 700; SumValues then refreshes
            // the total box before the save.
            c.Updated.box[0]->SetAmount(c.Updated.box[0]->Amount() - 100);
            c.Updated.box[1]->SetAmount(c.Updated.box[1]->Amount() + 100);
            c.SumValues();
            EXPECT_DOUBLE_EQ(c.Updated.total->Amount(), 700);
            c.dxSaveClick();
            return c.xReturn;
        };
        f->btnUpdatePickup->click();
        EXPECT_EQ(xStatusText[1], "** CONSOLIDATION DATA SAVED **");
        EXPECT_EQ(one("SELECT Cash || '/' || Cheques FROM POSTillPickUps WHERE RecID = " + QString::number(id)),
                  "300/400");
        // The till's takings and its pickups total do not depend on how a pickup is split, so the
        // till remains balanced.
        EXPECT_EQ(till01("Cash, Cheques, Pickups, OverUnder"), "650/300/950/0");
        // The cash-office till does follow the split: 100 less cash and 100 more cheques.
        EXPECT_DOUBLE_EQ(cofTill("Cash") - cofCash, -100);
        EXPECT_DOUBLE_EQ(cofTill("Cheques") - cofCheques, 100);
        EXPECT_DOUBLE_EQ(f->edTotalPickups->Amount(), total);
        EXPECT_DOUBLE_EQ(f->edNettPickups->Amount(), nett);
        EXPECT_DOUBLE_EQ(f->edTillsOverUnder->Amount(), 0);
        EXPECT_DOUBLE_EQ(tillFigure(*f), 0);
    }

    {
        SCOPED_TRACE("balanced with Space, saved and closed");
        // The closing float is on the first page, which must be in front before the box can take
        // the focus and the key.
        f->pgMain->setCurrentIndex(0);
        f->activateWindow();
        QApplication::processEvents();
        f->edCloseFloat->setFocus();
        QTest::keyClick(f->edCloseFloat, Qt::Key_Space);
        // No deposit or cash-office payout was made: 1000 + 650 + 300 = 1950.
        EXPECT_DOUBLE_EQ(f->edCloseFloat->Amount(), 1950);
        EXPECT_DOUBLE_EQ(f->edOverUnder->Amount(), 0);
        EXPECT_EQ(f->lblOverUnder->text(), "BALANCED");
        press(*f, Qt::Key_F10);
        EXPECT_EQ(xStatusText[1], "** CONSOLIDATION DATA SAVED **");
        press(*f, Qt::Key_F12);
        EXPECT_EQ(rows("SELECT count(*) FROM POSCOFConsolidate"), 0);
        EXPECT_EQ(one("SELECT OpenFloat || '/' || Cash || '/' || Cheques || '/' || CloseFloat || '/' || "
                      "TillsOverUnder FROM POSCOFConsolidateHist WHERE Branch = 'B2' AND TranDate = '2024/06/03'"),
                  "1000/650/300/1950/0");
        // The corrected till stays as the corrections left it.
        EXPECT_EQ(till01("Cash, Cheques, Pickups, OverUnder"), "650/300/950/0");
    }

    {
        SCOPED_TRACE("the ledger follows the corrected figure");
        EXPECT_EQ(line("POSCOG", "Cash, Cheques, TillShortage", "SourceBranch = 'B2'"), "650/300/0");
        // With a difference of 0 there is nothing to post as over or under.
        EXPECT_EQ(rows("SELECT count(*) FROM GLGSalesPosting WHERE TxTp = 'POSCOU'"), 0);
        // The day's documents, the till's fuel payout and the cash on hand.
        EXPECT_EQ(journals(), QStringList({"DEBPMT/B2", "POSCOG/B2", "POSCPC/B2", "POSCSH/B2"}));
    }

    {
        SCOPED_TRACE("the day-end slip");
        // No deposit slip was printed in this test, so the day-end slip is the one job without any
        // clearing.
        ASSERT_EQ(capture.Jobs.size(), 1u);
        const QByteArray slip = capture.Jobs[0].Data;
        EXPECT_TRUE(slip.contains("Opening Float...........:   1 000.00\r\n")) << slip.toStdString();
        // The pickups line is the cash and cheques together, 650 + 300, including the 2.00 found
        // later.
        EXPECT_TRUE(slip.contains("Add: PickUps............:     950.00\r\n"));
        EXPECT_TRUE(slip.contains("Closing Float...........:   1 950.00\r\n"));
        EXPECT_TRUE(slip.contains("CASH OFFICE TILL BALANCED"));
    }
}

} // namespace
