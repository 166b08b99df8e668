// The deposit, payout and till disbursement screens driven as a user does:
// a deferred and a non-deferred cash-office day through the deposit list
// and its editor (with the slips they print), the payout list and editor,
// and the till disbursements with their re-transmission.
#include "CashOfficeTestSupport.h"
#include "CofSlipGolden.h"
#include "DialogAnswerer.h"
#include "SysGrid.h"
#include "SysMessages.h"
#include "SysSQLBuild.h"
#include "SysStatusBar.h"
#include "forms/COF120.h"
#include "forms/COF120A.h"
#include "forms/COF130.h"
#include "forms/COF200.h"
#include "forms/COF201.h"
#include "platform/RawPrinter.h"
#include "SysFormWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace qor;

namespace {

// Answers every question with its next answer ("YES" when they run out) and
// plays the deposit editor, when the list opens it, through a script.
class TScriptedHost : public TDialogHost {
public:
    // The host in force is saved before this one takes its place, and the destructor puts it back.
    // Hosts must therefore go out of scope in the reverse order of their creation, which a local
    // in a test body ensures.
    TScriptedHost() : m_previous(dlg_Host()) { dlg_SetHost(this); }
    ~TScriptedHost() override { dlg_SetHost(m_previous); }

    // Used from the front, one for each dialog that is not played through the editor script. Tests
    // replace the whole list just before the step that asks, so leftovers from an earlier step
    // cannot answer a later question.
    QStringList answers;
    QList<TDialogRequest> shown;
    std::function<void(TfrmCOF201&)> editor;

    // The request is recorded before anything else, so an editor's own questions come after its
    // "COF201" entry in shown. With no script set, a COF201 request falls through to the plain
    // answers.
    TDialogAnswer Show(const TDialogRequest& r) override
    {
        shown << r;
        TDialogAnswer a;
        if (r.Kind == QLatin1String("COF201") && editor) {
            TfrmCOF201 f;
            // The mode, record and date must be on the form before FormShow, which prepares the
            // screen from them. The form is local to this call, so a script must not keep a
            // reference to it.
            f.xFunction = r.field("xFunction").toInt();
            f.xRecID = r.field("xRecID").toInt();
            f.xDepositDate = r.field("xDepositDate");
            f.FormShow();
            editor(f);
            // The list sees the editor's own outcome, not an entry from answers.
            a.Result = f.xReturn;
            return a;
        }
        a.Result = answers.isEmpty() ? QStringLiteral("YES") : answers.takeFirst();
        return a;
    }
    QStringList kinds() const
    {
        QStringList k;
        // Only YESNO entries carry their text, as in "YESNO:Process Deposit ?". The trim drops
        // surrounding white space, so expectations need only the words.
        for (const auto& r : shown)
            k << r.Kind + (r.Kind == "YESNO" ? ":" + r.field("xMessage").trimmed() : QString());
        return k;
    }

private:
    TDialogHost* m_previous;
};

// Two open tills on a fixed date, with printing captured in memory. Each test adds its own control
// row where it needs one, because its figures decide the amount available to bank.
class DepositDay : public coftest::CashOfficeTest {
protected:
    DepositDay() : printer(&capture)
    {
        env.common->pinBusinessDate(kDay);
        xDefaultPrinter = "SLIPS";
        xBRShortName = "HILLCREST";
        xCCYSymbol = "R";
        xCOParm30 = "N";
        tills.till({.tillNo = "01", .name = "ONE", .cashupNo = 11});
        tills.till({.tillNo = "02", .name = "TWO", .cashupNo = 12});
    }
    // These are session globals that outlive the fixture. A rule left in xAccessRules, for one,
    // would still be there for a later test that expects the delete right to be missing.
    ~DepositDay() override
    {
        xBRShortName.clear();
        xCCYSymbol.clear();
        xCOParm30.clear();
        xAccessRules.clear();
    }
    // The row is picked by date alone, so a test must keep to one control row a day. A missing row
    // also reads as 0, so a check for 0 does not prove that the row is there.
    double control(const QString& column)
    {
        return env.company->scalar("SELECT " + column + " FROM POSCOFControl WHERE TranDate = " + vt_Text(kDay))
            .toDouble();
    }
    std::unique_ptr<TfrmCOF200> openList()
    {
        // The date is handed over before the form exists, so Prepare has to come before the
        // constructor.
        TfrmCOF200::Prepare(kDay);
        auto list = std::make_unique<TfrmCOF200>();
        list->show();
        return list;
    }
    // The stamp of the deposit as the slip's expected file has it.
    void stampDeposit(const QString& slip)
    {
        // The expected slip has a fixed time and machine name, while a real save stamps its own.
        // Only those two columns are overwritten; the stamp's date and user stay as the save wrote
        // them.
        env.company->exec("UPDATE POSCOFDeposits SET DTOTime = '17:30:00', DTOMacID = 'TEST-PC' WHERE "
                          "DepositSlipNo = " +
                          vt_Text(slip));
    }

    static constexpr const char* kDay = "2024/05/02";
    // Declared before printer, which holds its address: members are built in this order and
    // destroyed in reverse, so the capture outlives its use.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
};

TEST_F(DepositDay, DeferredDayDepositSlipAndRecon)
{
    setParam("BRANCH", 14, "Y");
    // Available to bank is 1095 less 115, which gives the 980 checked below.
    tills.controlRow(kDay, 0, 1095, 0, 115, 0);
    // The branch's previous deposit, and the pickups since.
    env.company->exec("INSERT INTO POSCOFDeposits (CO, Branch, DepositDate, DepositTime, DepositSlipNo, Reference, "
                      "Cash, DTODate, DTOTime, DTOUser, DTOMacID) VALUES ('01', '01', '2024/05/01', '16:00:00', "
                      "'D099', 'R0', 1500, '2024/05/01', '16:00:00', 'DEMO', 'TEST-PC')");
    // It has the same time as deposit D099, so it marks the boundary: a pickup stamped exactly at
    // the previous deposit is not counted again. Only the 1000 and 95 that follow belong to the
    // new recon.
    tills.tillPickup("01", "2024/05/01", "16:00:00", 1500);   // in the previous recon
    tills.tillPickup("01", kDay, "11:00:00", 1000);
    tills.tillPickup("02", kDay, "15:00:00", 95);

    TScriptedHost host;
    auto list = openList();
    EXPECT_DOUBLE_EQ(list->edAvailable->Amount(), 980);
    EXPECT_DOUBLE_EQ(list->edTillTotal->Amount(), 1095);
    coftest::screenshot(list.get(), "COF200-deferred");

    // The script runs inside NewDeposit, while the list waits for its editor. Everything it
    // captures by reference must still be alive at that point.
    host.editor = [&](TfrmCOF201& f) {
        EXPECT_EQ(f.edDepositDate->text(), kDay);
        EXPECT_EQ(f.lblCheqCnt->text(), "Total Cheques Outstanding : 0");
        // The time is set by hand because the expected slip prints 17:30:00.
        f.edDepositTime->setText("17:30:00");
        QTest::keyClicks(f.edDepositSlip, "D100");
        QTest::keyClicks(f.edReference, "R1");
        f.edCash->SetAmount(900);
        coftest::screenshot(&f, "COF201-new");
        host.answers = {"YES", "NO"};   // process it, no slip now
        f.dxSaveClick();
    };
    list->NewDeposit();
    EXPECT_EQ(host.kinds(), QStringList({"COF201", "YESNO:Process Deposit ?", "YESNO:Print Deposit Slip ?"}));
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFDeposits WHERE DepositSlipNo = 'D100' AND Reference = 'R1' AND "
                   "Cash = 900 AND Cheques = 0 AND DepositDate = '2024/05/02' AND DepositTime = '17:30:00'"),
              1);
    // The deposit is added in its own column and the cash taken in stays at 1095. The amount
    // available falls because the two are set against each other, not because Cash is reduced.
    EXPECT_DOUBLE_EQ(control("Deposits"), 900);
    EXPECT_DOUBLE_EQ(control("Cash"), 1095);
    // The summary followed the save.
    EXPECT_DOUBLE_EQ(list->edAvailable->Amount(), 80);
    EXPECT_DOUBLE_EQ(list->edDeposits->Amount(), 900);

    stampDeposit("D100");
    // The grid is rebuilt to pick up the changed stamp, then the row is sought again, since both
    // print calls work on the current row.
    list->BuildGrid();
    ASSERT_TRUE(til_SeekRow(list->grdDeposits, "DEPOSITSLIPNO", "D100"));
    host.answers = {"YES"};
    list->PrintSlip();
    host.answers = {"YES"};
    list->PrintRecon();
    // The jobs are kept in the order sent, the slip first and the recon second. The assertion also
    // protects the two index reads that follow.
    ASSERT_EQ(capture.Jobs.size(), 2);
    // The layout tests compare hand-filled slips with these same two files. Here the bytes come
    // from stored rows, so a change to the scenario's figures has to be made in baseDeposit and
    // baseRecon as well.
    tst_ExpectSameAsGolden(cofslip::slipFile("deposit_cash"), capture.Jobs[0].Data, tst_SlipDiff);
    tst_ExpectSameAsGolden(cofslip::slipFile("recon_difference"), capture.Jobs[1].Data, tst_SlipDiff);
}

TEST_F(DepositDay, NonDeferredDayBanksACheque)
{
    setParam("BRANCH", 14, "N");
    // Here cheques count as bankable too: 700 + 300 - 52 = 948.
    tills.controlRow(kDay, 0, 700, 300, 52, 0);
    tills.cheque("Q1", "ACC1", "2024/05/01", 300);
    // DeleteDeposit looks for this right. DeletingNeedsTheRight runs without it and never reaches
    // the editor.
    xAccessRules << TAccessRule{"COF", 31, "Y", "Delete bank deposits"};

    TScriptedHost host;
    auto list = openList();
    EXPECT_DOUBLE_EQ(list->edAvailable->Amount(), 948);

    host.editor = [&](TfrmCOF201& f) {
        EXPECT_EQ(f.lblCheqCnt->text(), "Total Cheques Outstanding : 1");
        // Must stop here on failure, because item(0, 0) is dereferenced further down.
        ASSERT_EQ(f.grdLines->rowCount(), 1);
        QTest::keyClicks(f.edDepositSlip, "D200");
        QTest::keyClicks(f.edReference, "R2");
        f.edCash->SetAmount(600);
        // Ticking the row is all it takes to bring the cheque's 300 into the total; no cheque
        // amount is typed.
        f.grdLines->item(0, 0)->setCheckState(Qt::Checked);
        EXPECT_DOUBLE_EQ(f.edCheques->Amount(), 300);
        host.answers = {"YES", "NO"};
        f.dxSaveClick();
    };
    list->NewDeposit();
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFDeposits WHERE DepositSlipNo = 'D200' AND Cash = 600 AND "
                   "Cheques = 300"),
              1);
    // Saving moves the cheque from O to P and writes the deposit's date and slip number on it. The
    // three columns are read as one joined text.
    EXPECT_EQ(env.company->scalar("SELECT Status || DepositDate || DepositSlipNo FROM POSCheqMst"),
              "P2024/05/02D200");
    // Both parts of the deposit come off: 948 - 600 - 300 = 48.
    EXPECT_DOUBLE_EQ(list->edAvailable->Amount(), 48);

    // Deleting it: the right, then the editor in delete mode and its question.
    ASSERT_TRUE(til_SeekRow(list->grdDeposits, "DEPOSITSLIPNO", "D200"));
    // Forget the dialogs of the first save, so that kinds() below lists the deletion alone.
    host.shown.clear();
    host.editor = [&](TfrmCOF201& f) {
        EXPECT_EQ(f.edDepositSlip->text(), "D200");
        EXPECT_FALSE(f.pnlMain->isEnabled());
        // The cheque is no longer outstanding, yet it is listed, because in delete mode the grid
        // shows what this deposit banked.
        EXPECT_EQ(f.grdLines->rowCount(), 1);
        EXPECT_EQ(xStatusText[1], "PRESS [F10] to DELETE");
        coftest::screenshot(&f, "COF201-delete");
        // One answer is enough: a deletion asks to process but does not offer a slip, as the list
        // of kinds below confirms.
        host.answers = {"YES"};
        f.dxSaveClick();
    };
    list->DeleteDeposit();
    EXPECT_EQ(host.kinds(), QStringList({"COF201", "YESNO:Process Deposit ?"}));
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFDeposits"), 0);
    // The date and slip number are back to empty text. A null in either would make the whole
    // joined value null, and the "O" would not come through.
    EXPECT_EQ(env.company->scalar("SELECT Status || DepositDate || DepositSlipNo FROM POSCheqMst"), "O");
    EXPECT_DOUBLE_EQ(control("Deposits"), 0);
    EXPECT_DOUBLE_EQ(list->edAvailable->Amount(), 948);
}

TEST_F(DepositDay, TheEditorStaysOpenWithItsValuesWhenTheDepositIsRefused)
{
    // No control row for the day: refused, nothing written, the values kept.
    TScriptedHost host;
    // The editor is opened directly, not through the list, so that its fields can still be read
    // after the refused save.
    TfrmCOF201 f;
    f.xFunction = 1;
    f.xDepositDate = kDay;
    f.FormShow();
    f.edDepositSlip->setText("D1");
    f.edReference->setText("R1");
    f.edCash->SetAmount(10);
    f.dxSaveClick();
    EXPECT_EQ(xStatusText[1], "no cash-office control row for 2024/05/02");
    // An empty return is how the opener can tell that nothing was saved.
    EXPECT_EQ(f.xReturn, "");
    EXPECT_EQ(f.edDepositSlip->text(), "D1");
    EXPECT_DOUBLE_EQ(f.edCash->Amount(), 10);
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFDeposits"), 0);
}

TEST_F(DepositDay, DeletingNeedsTheRight)
{
    tills.controlRow(kDay, 0, 700, 0, 0, 0);
    TScriptedHost host;
    host.answers = {"CANCEL"};
    auto list = openList();
    host.editor = [&](TfrmCOF201& f) {
        f.edDepositSlip->setText("D1");
        f.edReference->setText("R1");
        f.edCash->SetAmount(10);
        // Replaces the CANCEL set before the list was opened, which would otherwise answer the
        // process question and stop the deposit.
        host.answers = {"YES", "NO"};
        f.dxSaveClick();
    };
    list->NewDeposit();
    // Without a stored deposit the closing checks would pass for the wrong reason.
    ASSERT_EQ(rows("SELECT count(*) FROM POSCOFDeposits"), 1);
    host.shown.clear();
    // Any dialog raised over the missing right is cancelled. Left empty, the list would answer YES
    // by default.
    host.answers = {"CANCEL"};
    list->DeleteDeposit();
    EXPECT_FALSE(host.kinds().contains("COF201"));
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFDeposits"), 1);
}

// ---------------------------------------------------------------- payouts

class PayoutScreens : public coftest::CashOfficeTest {
protected:
    // HO allows VAT and WAGES does not, which gives the editor test a code of each kind. P4 falls
    // on 29 February so that a step back from 1 March has to find the leap day.
    PayoutScreens()
    {
        env.company->exec("INSERT INTO SysCodeMaster (CO, CodeType, Code, Description, AllowVAT) VALUES "
                          "('01', 'POSCPC', 'HO', 'head office', 'Y'), ('01', 'POSCPC', 'WAGES', 'wages', 'N')");
        setParam("CO", 9, "V");
        xVatRates = {{"V", "VAT", 15, "", ""}};
        tills.cofPayout("C1", "2024/03/01", "09:00:00", "P1", "MANPAY", "HO", 200, 0, "Manager");
        tills.cofPayout("C1", "2024/03/01", "10:00:00", "P2", "SUPPAY", "HO", 50, 0, "Supplier");
        tills.cofPayout("C1", "2024/03/01", "11:00:00", "P3", "ATMRTN", "WAGES", 70, 0, "ATM");
        tills.cofPayout("C1", "2024/02/29", "11:00:00", "P4", "MANPAY", "HO", 10, 0, "Leap day");
    }
    ~PayoutScreens() override { xVatRates.clear(); }

    std::unique_ptr<TfrmCOF120> openList(const QString& group)
    {
        TfrmCOF120::Prepare("2024/03/01", QString(), group);
        auto list = std::make_unique<TfrmCOF120>();
        list->show();
        return list;
    }
    // Reads the model's own rows in the order they were loaded and puts a star after a highlighted
    // one, so a single comparison covers content, order and highlighting.
    static QStringList docs(TfrmCOF120& l)
    {
        QStringList out;
        for (int r = 0; r < l.grdPayouts->Model()->SourceRowCount(); ++r)
            out << l.grdPayouts->SourceText(r, "DOCNO") + (l.Highlighted(r) ? "*" : "");
        return out;
    }
};

TEST_F(PayoutScreens, TheListShowsItsGroupAndStepsThroughTheDays)
{
    struct Case {
        const char* group;
        QStringList docs;
    };
    // MANPAY also brings in the supplier payout P2, while ATMRTN stands alone and is highlighted.
    // An empty group shows the whole day. Later payouts come first: 11:00, 10:00, 09:00.
    const Case cases[] = {
        {"MANPAY", {"P2", "P1"}},
        {"ATMRTN", {"P3*"}},
        {"", {"P3*", "P2", "P1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        auto list = openList(c.group);
        EXPECT_EQ(docs(*list), c.docs);
        if (QString(c.group).isEmpty())
            coftest::screenshot(list.get(), "COF120");
    }
    auto list = openList("MANPAY");
    // The group stays in force while the date moves, and P4 is a MANPAY payout, so it shows.
    list->StepDate(-1);
    EXPECT_EQ(list->edPayoutDate->text(), "2024/02/29");
    EXPECT_EQ(docs(*list), QStringList{"P4"});
    list->StepDate(1);
    EXPECT_EQ(list->edPayoutDate->text(), "2024/03/01");
}

TEST_F(PayoutScreens, TheReprintedSlipCarriesItsGroupsTitle)
{
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer(&capture);
    xDefaultPrinter = "SLIPS";
    TScriptedHost host;
    auto list = openList("ATMRTN");
    // P3 is the only row of its group, so no row has to be sought first.
    list->RePrintSlip();
    ASSERT_EQ(capture.Jobs.size(), 1);
    EXPECT_TRUE(capture.Jobs[0].Data.contains("      ATM RETURNS"));
    EXPECT_TRUE(capture.Jobs[0].Data.contains("Payout No   : P3"));
}

TEST_F(PayoutScreens, TheEditorWorksOutTheVatOfTheCode)
{
    TScriptedHost host;
    TfrmCOF120A f;
    // rows() returns the number the query yields, which here is the record's id and not a count.
    f.xRecID = rows("SELECT RecID FROM POSCOFPayOuts WHERE DocNo = 'P1'");
    f.FormShow();
    EXPECT_EQ(f.cmbPayoutCode->currentText(), "HO - head office");
    EXPECT_EQ(f.edPayee->text(), "Manager");
    EXPECT_FALSE(f.edVATAmount->isHidden());
    EXPECT_TRUE(f.edAccount->isHidden());

    f.edAmount->setFocus();
    f.edAmount->SetAmount(115);
    // The handler is called directly to work out the VAT. The amount includes it: at 15 percent,
    // 115 - 115 / 1.15 = 15, whereas adding VAT on top would give 17.25.
    f.edAmountEnter();
    EXPECT_DOUBLE_EQ(f.edVATAmount->Amount(), 15);
    coftest::screenshot(&f, "COF120A");

    // Changing to a code without VAT must clear the amount as well as hide the field; otherwise
    // the 15 worked out above would be stored unseen.
    f.cmbPayoutCode->setCurrentIndex(f.cmbPayoutCode->findText("WAGES - wages"));
    EXPECT_TRUE(f.edVATAmount->isHidden());
    EXPECT_DOUBLE_EQ(f.edVATAmount->Amount(), 0);
    f.edSupervisor->clear();
    f.dxSaveClick();
    EXPECT_EQ(xStatusText[1], "Please enter the Managers Name");
    // The dialog is still open, so the same form can be completed and saved a second time.
    EXPECT_EQ(f.result(), 0);
    QTest::keyClicks(f.edSupervisor, "BOSS");
    f.dxSaveClick();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(env.company->scalar("SELECT PayoutCode || '/' || Amount || '/' || VATAmount || '/' || Supervisor "
                                  "FROM POSCOFPayOuts WHERE DocNo = 'P1'"),
              "WAGES/115/0/BOSS");
}

TEST_F(PayoutScreens, AClosedDaysPayoutIsReadOnly)
{
    // A history row for the branch and date is what makes the day closed. It has to be there
    // before FormShow, which decides whether the payout can be edited.
    env.company->exec("INSERT INTO POSCOFConsolidateHist (CO, Branch, TranDate) VALUES ('01', '01', '2024/03/01')");
    TScriptedHost host;
    TfrmCOF120A f;
    f.xRecID = rows("SELECT RecID FROM POSCOFPayOuts WHERE DocNo = 'P1'");
    f.FormShow();
    EXPECT_TRUE(f.ReadOnly());
    EXPECT_FALSE(f.dxSave->isEnabled());
    EXPECT_FALSE(f.edAmount->isEnabled());
    // The handler is called past the disabled button, so it has to refuse by itself. The check
    // relies on a save stamping the user DEMO.
    f.dxSaveClick();
    EXPECT_EQ(rows("SELECT count(*) FROM POSCOFPayOuts WHERE DTOUser = 'DEMO'"), 0);
}

// ---------------------------------------------------------------- till disbursements

class DisbursementScreen : public coftest::CashOfficeTest {
protected:
    DisbursementScreen()
    {
        tills.till({.tillNo = "01", .name = "ONE", .cashupNo = 41});
        tills.till({.tillNo = "02", .name = "TWO", .cashupNo = 42});
        // The times run across both tills, so the screen's order shows that rows are sorted by
        // time and not grouped by till.
        tills.tillPayout("01", coftest::kToday, "09:00:00", "POSDBP", "CASHOUT", 200);
        tills.tillPayout("02", coftest::kToday, "09:30:00", "POSDSR", "CASHIN", 500);
        tills.tillPayout("02", coftest::kToday, "10:00:00", "POSDBP", "PETTY", 12.5);
    }
    ~DisbursementScreen() override { xBranchType.clear(); }
    std::unique_ptr<TfrmCOF130> open()
    {
        auto s = std::make_unique<TfrmCOF130>();
        s->show();
        return s;
    }
};

TEST_F(DisbursementScreen, MoneyIntoATillIsNegativeAndHighlighted)
{
    xBranchType = "H";
    auto s = open();
    // Off a trading branch the button is hidden, and the direct call at the end checks that the
    // handler does nothing either.
    EXPECT_TRUE(s->btnReTransmit->isHidden());
    ASSERT_EQ(s->grdPayouts->Model()->SourceRowCount(), 3);
    QStringList shown;
    for (int r = 0; r < 3; ++r)
        shown << s->grdPayouts->SourceText(r, "TxTp") + " " + s->grdPayouts->SourceText(r, "Amount") +
                     (s->Highlighted(r) ? "*" : "");
    // The 500 paid into till 02 comes out as -500, and only that line is highlighted.
    EXPECT_EQ(shown, QStringList({"POSDBP 200", "POSDSR -500*", "POSDBP 12.5"}));
    coftest::screenshot(s.get(), "COF130");
    s->btnReTransmitClick();   // not a trading branch: nothing
    EXPECT_EQ(rows("SELECT count(*) FROM SvrTrig"), 0);
}

TEST_F(DisbursementScreen, ReTransmitAsksFirst)
{
    xBranchType = "S";
    TScriptedHost host;
    auto s = open();
    EXPECT_FALSE(s->btnReTransmit->isHidden());
    host.answers = {"NO"};
    s->btnReTransmitClick();
    EXPECT_EQ(rows("SELECT count(*) FROM SvrTrig"), 0);
    host.answers = {"YES"};
    s->btnReTransmitClick();
    // One trigger row is written for each disbursement, in the order listed. The earlier NO added
    // none, so these three all come from the second click.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(TxTp, ',' ORDER BY RecID) FROM SvrTrig"),
              "POSDBP,POSDSR,POSDBP");
    EXPECT_EQ(host.kinds().first(), "YESNO:Re-Transmit All 3 Till Disbursements to HO ?");
}

} // namespace

namespace {

class FailedReads : public coftest::CashOfficeTest {};

TEST_F(FailedReads, EachListReportsItsTableAndGoesOn)
{
    // breakIt must keep the form "ALTER TABLE t RENAME COLUMN c TO Gone", because the statement
    // that restores the column is made from its text.
    struct Case {
        const char* name;
        const char* breakIt;
        std::function<QWidget*()> open;
        const char* message;
        const char* routine;
    };
    const Case cases[] = {
        {"deposits", "ALTER TABLE POSCOFDeposits RENAME COLUMN DepositDate TO Gone",
         [] { return new TfrmCOF200; }, "SQL Error on Table: POSCOFDeposits :-", "BuildGrid"},
        {"control row", "ALTER TABLE POSCOFControl RENAME COLUMN Payouts TO Gone",
         [] { return new TfrmCOF200; }, "SQL Error on Table: PosCOFControl :-", "GetMasterTillValues"},
        {"payouts", "ALTER TABLE POSCOFPayOuts RENAME COLUMN PayDate TO Gone",
         [] { return new TfrmCOF120; }, "SQL Error on Table: POSCOFPAYOUTS :-", "BuildGrid"},
        {"till payouts", "ALTER TABLE POSPayOuts RENAME COLUMN Paytime TO Gone",
         [] { return new TfrmCOF130; }, "SQL Error on Table: POSPayOuts :-", "BuildGrid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rename is committed by itself, so it does not hang on a transaction in which the
        // screen's read then fails.
        env.company->exec(QString("BEGIN; ") + c.breakIt + "; COMMIT");
        TDialogAnswerer answers;
        std::unique_ptr<QWidget> w(c.open());
        w->show();
        // Exactly one error, although the screen may read other tables too: the failing read
        // reports itself and the others carry on.
        ASSERT_EQ(answers.count("ERROR"), 1);
        // Only the start is compared, since the database's own text follows and its wording is not
        // fixed here.
        EXPECT_TRUE(answers.last().field("xMessage").startsWith(QString("\r") + c.message + "\r"))
            << answers.last().field("xMessage").toStdString();
        EXPECT_EQ(answers.last().field("xRoutine"), c.routine);
        // For the deposits case, "RENAME COLUMN DepositDate TO Gone" first loses " TO Gone" and
        // then becomes "RENAME COLUMN Gone TO DepositDate".
        const QString undo = QString(c.breakIt).replace(" TO Gone", "").replace("COLUMN ", "COLUMN Gone TO ");
        // Restored before the next case: two cases open the same form, and a column still missing
        // from the first would add a second error.
        env.company->exec(undo);
    }
}

} // namespace
