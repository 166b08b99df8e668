// The till master list and editor: the rows a new till, an update, the
// update-values mode, deleting and ranging leave, and what the screens
// refuse.
#include "SysGrid.h"
#include "SysSession.h"
#include "SysSQLBuild.h"
#include "SysTillMaster.h"
#include "TillMasterTestSupport.h"
#include "forms/POS010.h"
#include "forms/POS010A.h"
#include "forms/POS010B.h"
#include "forms/POS010C.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

using namespace qor;
using tilltest::keepShot;
using tilltest::setParam;

namespace {

// Adds editor helpers to the branch fixture. The tests fill the form's widgets, queue the answer
// to the coming question in env.dialogs.answers, call Save, and then read the database, the status
// text and xDataChanged.
class TillMaster : public tilltest::TillBranch {
protected:
    // The editor on a till (or empty for add), shown.
    std::unique_ptr<TfrmPOS010A> editor(int function, int recID = 0)
    {
        // The form takes no arguments: what to do and on which row travel in these two globals, so
        // they must be set before it is built. The tests use 1 to add and 2 to update. A
        // successful save closes the form, so delete-on-close is switched off; otherwise Qt would
        // delete an object that the unique_ptr still owns and the tests still read.
        xTillFunction = function;
        xTillRecID = recID;
        auto f = std::make_unique<TfrmPOS010A>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        return f;
    }
    // A till with running values the tills wrote.
    int busyTill(const QString& tillNo)
    {
        // The setup struct creates the till, then a direct UPDATE fills counters and totals. The
        // amounts differ from each other, for example Cash 1840.5 against CashCount 1800, so a
        // column written from the wrong field shows up in the comparisons.
        tillprog::TTillSetup t;
        t.tillNo = tillNo;
        t.name = "CASH ONE - E1";
        t.defaultName = "TILL " + tillNo;
        t.status = "O";
        t.cashupNo = 900;
        t.openFloat = 500;
        t.unlockKey = "K-77";
        const int recID = tills.till(t);
        env.company->exec("UPDATE POSTillMaster SET Cash = 1840.5, CashCount = 1800, Tender2Count = 12.5, "
                          "VoidCount = 7, CCYAmount2 = 33.25, Pickups = 1000, Payouts = 20, RoundingUP = 0.03, "
                          "DocPrefix = 'A', TillMessage = 'hello' WHERE TillNo = '" + tillNo + "'");
        return recID;
    }
};

// The column list of an INSERT statement.
QStringList insertColumns(const QString& sql)
{
    // Captures what stands between the opening bracket and the one before VALUES, and cuts it at
    // comma and space. A statement of another shape gives no match and so no column names, which
    // fails the comparison with the expected list.
    const QRegularExpressionMatch m = QRegularExpression(R"(\( (.*) \) VALUES)").match(sql);
    return m.captured(1).split(", ");
}

// Checks two things: the row that a save from the screen leaves, and the column order of the
// INSERT that tm_InsertTill builds. The second uses an empty TTillRow, since the order is compared
// without regard to values.
TEST_F(TillMaster, ANewTillLeavesTheInsertOfItsColumnsInOrder)
{
    const QStringList expected =
        QString("CO,Branch,TillNo,CashupNo,CashierID,Name,Status,DocPrefix,OpenFloat,CloseFloat,Cash,Cheques,"
                "CreditCards,Vouchers,Transfers,TenderAmount1,TenderAmount2,TenderAmount3,TenderAmount4,CashCount,"
                "ChequesCount,CreditCardsCount,VouchersCount,TransfersCount,Tender1Count,Tender2Count,Tender3Count,"
                "Tender4Count,TenderCode1,TenderCode2,TenderCode3,TenderCode4,Pickups,Payouts,LastCashUpdate,"
                "LastCashUpTime,LastTxTp,LastDocNo,DTODate,DTOTime,DTOUser,DTOMacID,TillMessage,SealNo,SealSecurity,"
                "DefaultFloat,VoidCount,RoundingUP,RoundingDown,CashCountGross,UnlockKey,ReliefTill,TenderForm1,"
                "TenderForm2,TenderForm3,TenderForm4,ManDiscount,ManTotal,ReturnTill,ReturnVouchers,AdminTill,"
                "UnderOver,SysLock,DefaultName,ParkSalesOnly,ExpressTill,ExpressStatus,TellerTill,ExpressCallTime,"
                "ExpressCallTill,Wallets,WalletsCount,WalletKey,WalletPIN,COFTillNo,OffLineTill,CashDevice,"
                "ParkSalesMaxLimit,CCYAmount1,CCYAmount2,CCYAmount3,CCYAmount4,CCYAmount5,CCYCount1,CCYCount2,"
                "CCYCount3,CCYCount4,CCYCount5,CCYCode1,CCYCode2,CCYCode3,CCYCode4,CCYCode5,EndPointURL,BioID")
            .split(',');
    auto f = editor(1);
    EXPECT_EQ(f->cbStatus->currentText(), "C - Close") << "a new till starts closed";
    f->edTillNo->setText("T09");
    f->edName->setText("TILL NINE");
    f->edDefaultName->setText("TILL NINE");
    f->Amount("OpenFloat")->SetAmount(250.005);   // the box rounds half away from zero
    f->Amount("DefaultFloat")->SetAmount(250);
    f->Amount("ParkSalesMaxLimit")->SetAmount(5000);
    static_cast<QCheckBox*>(f->Field("ReliefTill"))->setChecked(true);
    f->grpExpress->setChecked(true);
    f->cbExpressStatus->setCurrentIndex(1);
    // The time is stored as seconds: 01:02:03 becomes 1 * 3600 + 2 * 60 + 3 = 3723 in
    // ExpressCallTime.
    f->edLastCalled->setText("01:02:03");
    // The fixture inserts cash offices C01 and C02. Index 1 is the second entry, so the row must
    // hold C02.
    f->cbCOFTill->setCurrentIndex(1);
    keepShot(f.get(), "POS010A");

    env.dialogs.answers = {"YES"};
    f->Save();
    EXPECT_FALSE(f->isVisible()) << "a saved editor closes";
    EXPECT_TRUE(xDataChanged);
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rAdd New Till ?");

    // concat_ws leaves out NULL arguments, so a column that was never written would shorten the
    // text and fail the comparison. The brackets make an empty CashDevice or TenderCode1 visible
    // as []; a NULL would make the whole bracketed piece disappear. The date, user and machine
    // expected at the end come from the fixture's pinned business date and session.
    const QString row = env.company->scalar(
        "SELECT concat_ws('|', CashupNo, CashierID, Name, Status, OpenFloat, DefaultFloat, ReliefTill, AdminTill, "
        "ExpressTill, ExpressStatus, ExpressCallTime, COFTillNo, '[' || CashDevice || ']', ParkSalesMaxLimit, "
        "'[' || TenderCode1 || ']', CashCountGross, UnderOver, BioID, DTODate, DTOUser, DTOMacID, OffLineTill) "
        "FROM POSTillMaster WHERE TillNo = 'T09'");
    EXPECT_EQ(row.toStdString(), "0||TILL NINE|C|250.01|250|Y|N|Y|P|3723|C02|[]|5000|[]|0|0|0|2024/05/17|SUPER|"
                                 "BACKOFFICE-1|N");
    TTillRow v;
    EXPECT_EQ(insertColumns(tm_InsertTill(v, TTillStamp{})), expected);
}

// Guards against lost updates. The editor loads Cash as 1840.5, a sale of 100 then raises the row
// to 1940.5, and the save must not put the loaded figure back. Only the name and the message may
// change.
TEST_F(TillMaster, AnUpdateWritesTheSettingsAndKeepsWhatTheTillWrote)
{
    const int recID = busyTill("T01");
    auto f = editor(2, recID);
    // Passes when the box is disabled or when it is read-only; only a box that can be typed in
    // fails.
    EXPECT_FALSE(f->edTillNo->isEnabled() && !f->edTillNo->isReadOnly()) << "the till number cannot change";
    EXPECT_FALSE(f->pnlTillValues->isEnabled());
    EXPECT_EQ(f->Amount("Cash")->Amount(), 1840.5);
    // the till rings up a sale while the editor is open
    tills.sale("T01", "2024/05/17", "D1", tillprog::TTenders{.cash = 100});
    f->edName->setText("NEW NAME - E9");
    f->memMessage->setPlainText("see the office");
    env.dialogs.answers = {"YES"};
    f->Save();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(env.company->scalar("SELECT concat_ws('|', Name, TillMessage, Cash, CashCount, Tender2Count, VoidCount, "
                                  "CCYAmount2, Pickups, CashupNo, UnlockKey, Status) FROM POSTillMaster")
                  .toStdString(),
              "NEW NAME - E9|see the office|1940.5|1800|12.5|7|33.25|1000|900|K-77|O");
}

// Each case picks Open in the status box and checks what is stored. The force lock comes before
// the admin exemption: the till with both flags set saves X, not O. Without a lock, an admin till
// needs no cash-up number, while another till needs one.
TEST_F(TillMaster, OpenStatusDependsOnTheKindOfTill)
{
    const struct {
        const char* what;
        const char* admin;
        const char* lock;
        int cashup;
        const char* saved;     // empty: refused
    } cases[] = {
        {"a force-locked till saves X", "N", "Y", 0, "X"},
        {"a force-locked admin till saves X", "Y", "Y", 0, "X"},
        {"an admin till opens without a cash-up number", "Y", "N", 0, "O"},
        {"another till needs a cash-up number", "N", "N", 0, ""},
        {"another till with its cash-up number", "N", "N", 55, "O"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tillNo = "S" + QString::number(++n);
        tillprog::TTillSetup t;
        t.tillNo = tillNo;
        t.name = "X";
        // A till with a cash-up number starts open and one without starts closed, so the refused
        // case can show that its status is still C afterwards.
        t.status = c.cashup ? "O" : "C";
        t.cashupNo = c.cashup;
        t.adminTill = c.admin;
        t.sysLock = c.lock;
        auto f = editor(2, tills.till(t));
        f->cbStatus->setCurrentIndex(0);   // "O - Open"
        env.dialogs.answers = {"YES"};
        // The environment lives through the whole loop, so prompts from the case before must be
        // dropped; otherwise the count of zero for the refused case would include them.
        env.dialogs.shown.clear();
        f->Save();
        if (QString(c.saved).isEmpty()) {
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(xStatusText[1], "Cannot OPEN Till. No Cashup Number Exists");
            EXPECT_EQ(env.dialogs.shown.size(), 0) << "refused before the prompt";
            EXPECT_EQ(tillValue(tillNo, "Status"), "C");
        } else {
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(tillValue(tillNo, "Status"), c.saved);
        }
    }
}

// While a till is open under a cash-up, the editor may neither close nor balance it; both are
// refused before any question. The second half covers the opposite timing, where the till opens
// after the editor has loaded it as closed.
TEST_F(TillMaster, ClosingOrBalancingAnOpenCashupBelongsToTheCashup)
{
    const int recID = busyTill("T01");
    for (const char* item : {"C - Close", "B - Balanced"}) {
        SCOPED_TRACE(item);
        auto f = editor(2, recID);
        f->cbStatus->setCurrentIndex(f->cbStatus->findText(item));
        env.dialogs.shown.clear();
        f->Save();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(xStatusText[1].startsWith("Cannot set Status ")) << xStatusText[1].toStdString();
        EXPECT_EQ(env.dialogs.shown.size(), 0);
    }
    EXPECT_EQ(tillValue("T01", "Status"), "O");

    // the till is opened while the editor of the closed till is open
    tillprog::TTillSetup t;
    t.tillNo = "T02";
    t.name = "TILL 2";
    t.status = "C";
    auto f = editor(2, tills.till(t));
    // Changes the row behind the editor, which still shows status C. Writing that back would close
    // a till that now runs cash-up 1001, so the whole save is refused, the harmless rename
    // included.
    env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 1001 WHERE TillNo = 'T02'");
    f->edName->setText("RENAMED");
    env.dialogs.answers = {"YES"};
    f->Save();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(xDataChanged);
    EXPECT_EQ(env.company->scalar("SELECT Name || '|' || Status || '|' || CashupNo FROM POSTillMaster WHERE TillNo = "
                                  "'T02'"),
              "TILL 2|O|1001");
}

// A refusal by the user and one by the database must end alike: editor open, typed values kept, no
// trigger row, no reload flag, table unchanged.
TEST_F(TillMaster, NoAndAFailedBatchKeepTheEditorOpenWithoutTriggerOrReload)
{
    env.company->exec("INSERT INTO SysUserGroup (CO, UserGroup, GroupDesc) VALUES ('01', 'OTL', 'Offline tills')");
    // Together with the OffLineTill flag set below, this lets a successful save write a trigger
    // row, as the GOOD save at the end proves. Without that, the zero trigger counts in the loop
    // would show nothing.
    setParam("BRANCH", 134, "Y");
    tillprog::TTillSetup t;
    t.tillNo = "T05";
    t.name = "TILL 5";
    t.status = "C";
    const int recID = tills.till(t);
    env.company->exec("UPDATE POSTillMaster SET OffLineTill = 'Y'");
    // Makes the database itself reject the name BAD, so the save fails while its statements run,
    // after the question has been answered with YES, and not in a check of the form.
    env.company->exec("ALTER TABLE POSTillMaster ADD CONSTRAINT no_bad_name CHECK (Name <> 'BAD')");
    const struct {
        const char* what;
        int function;
        const char* answer;
        const char* name;
    } cases[] = {{"No to the update", 2, "NO", "OK NAME"},
                 {"a failed update", 2, "YES", "BAD"},
                 {"No to the add", 1, "NO", "OK NAME"},
                 {"a failed add", 1, "YES", "BAD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = editor(c.function, c.function == 2 ? recID : 0);
        if (c.function == 1)
            f->edTillNo->setText("T06");
        f->edName->setText(c.name);
        // A new till does not start from T05's stored flag, so the box is ticked here to make the
        // add cases concern an offline till too.
        static_cast<QCheckBox*>(f->Field("OffLineTill"))->setChecked(true);
        env.dialogs.answers = {c.answer};
        f->Save();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->edName->text(), c.name) << "the typed values stay";
        EXPECT_FALSE(xDataChanged);
        EXPECT_EQ(triggers(), 0);
        EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillMaster"), 1);
        EXPECT_EQ(tillValue("T05", "Name"), "TILL 5");
    }
    // and a save that succeeds sends the offline till its triggers
    auto f = editor(2, recID);
    f->edName->setText("GOOD");
    env.dialogs.answers = {"YES"};
    f->Save();
    EXPECT_EQ(triggers(), 1);
    EXPECT_EQ(env.company->scalar("SELECT SubAccount || '|' || StockCode FROM SVRTrig"), "POSTIL|T05");
}

// Missing fields are refused before the question, a duplicate number only after it. The number is
// compared without regard to case: t01 counts as the existing T01.
TEST_F(TillMaster, ANewTillNumberThatExistsIsRefused)
{
    tillprog::TTillSetup t;
    t.tillNo = "T01";
    t.name = "TILL 1";
    t.status = "C";
    tills.till(t);
    // A duplicate number is found by the save, after the question.
    const struct {
        const char* tillNo;
        const char* name;
        const char* refusal;
        bool asked;
    } cases[] = {{"", "A", "Enter the Till Number", false},
                 {"T02", "", "Enter the Cashiers Name", false},
                 {"T01", "A", "Duplicate Till Number Entered", true},
                 {"t01", "A", "Duplicate Till Number Entered", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        auto f = editor(1);
        f->edTillNo->setText(c.tillNo);
        f->edName->setText(c.name);
        env.dialogs.shown.clear();
        env.dialogs.answers = {"YES"};
        f->Save();
        EXPECT_EQ(env.dialogs.count("YESNO"), c.asked ? 1 : 0);
        // In the cases refused before the question the queued YES was not used. Clearing the queue
        // keeps it from answering a later prompt.
        env.dialogs.answers.clear();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(xStatusText[1], c.refusal);
        EXPECT_EQ(xStatusKind[1], "Error");
    }
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillMaster"), 1);
}

// The values panel opens only when xSuperCardNo equals a filled xTillValuesMarker. A save in this
// mode writes the amounts that were corrected, and only if the till still holds what the editor
// loaded for them. Two editors show both outcomes.
TEST_F(TillMaster, TheUpdateValuesModeWritesOnlyWhatWasCorrectedWhileTheTillStillHoldsIt)
{
    const int recID = busyTill("T01");
    xTillValuesMarker = "4711";
    const struct {
        const char* card;
        bool opens;
    } marks[] = {{"", false}, {"1234", false}, {"4711", true}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.card);
        xSuperCardNo = m.card;
        // Empties the status left by the previous editor, so the later comparison with Update Mode
        // tells whether this call set it.
        xStatusText[1].clear();
        auto f = editor(2, recID);
        f->UpdateValuesMode();
        EXPECT_EQ(f->pnlTillValues->isEnabled(), m.opens);
        EXPECT_EQ(f->ValuesMode, m.opens);
        EXPECT_EQ(xStatusText[1] == "Update Mode", m.opens);
    }

    // a corrected pickup total: written, with its audit row; the rest as the till keeps it
    auto f = editor(2, recID);
    // The loop ended with the matching card still in xSuperCardNo, so the mode opens here and for
    // the second editor below.
    f->UpdateValuesMode();
    // Moves Cash from 1840.5 to 1850.5 after loading. Cash was not corrected in the editor, so
    // this neither blocks the save nor gets overwritten; only Pickups goes from 1000 to 900.
    tills.sale("T01", "2024/05/17", "D1", tillprog::TTenders{.cash = 10});
    f->Amount("Pickups")->SetAmount(900);
    env.dialogs.answers = {"YES"};
    f->Save();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(tillValue("T01", "Pickups"), "900");
    EXPECT_EQ(tillValue("T01", "Cash"), "1850.5") << "an uncorrected value keeps what the till wrote";
    EXPECT_EQ(env.company->scalar("SELECT concat_ws('|', FormCode, Account, FieldName, OldText, NewText) FROM SYSAudit"),
              "POS010A|T01|Pickups|1000.00|900.00");

    // a value the till moved after it was loaded: refused, nothing written, reloaded
    auto g = editor(2, recID);
    g->UpdateValuesMode();
    // Now the corrected amount is the one that moves: the editor loaded 1850.5, the sale of 5
    // makes it 1855.5, and the typed 0 no longer rests on the current figure. The save is refused,
    // the box shows 1855.5 again, and the single audit row is the one from the pickup correction.
    g->Amount("Cash")->SetAmount(0);
    tills.sale("T01", "2024/05/17", "D2", tillprog::TTenders{.cash = 5});
    env.dialogs.answers = {"YES"};
    g->Save();
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(xStatusText[1].startsWith("Till changed since it was loaded"));
    EXPECT_EQ(tillValue("T01", "Cash"), "1855.5");
    EXPECT_EQ(g->Amount("Cash")->Amount(), 1855.5) << "the values are reloaded";
    EXPECT_EQ(env.company->count("SELECT count(*) FROM SYSAudit"), 1);
    // The fixture's TearDown does not reset these two globals, so the test clears them itself to
    // keep the values mode closed for the tests that follow.
    xTillValuesMarker.clear();
    xSuperCardNo.clear();
}

TEST_F(TillMaster, CtrlUCopiesTheUnlockKey)
{
    auto f = editor(2, busyTill("T01"));
    f->activateWindow();
    // A key shortcut reaches its handler only in the active window, and activation is
    // asynchronous. Without the wait the key press could come too early and the clipboard would
    // not hold the key K-77 from busyTill.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "K-77");
}

// ----------------------------------------------------------------- the list

class TillList : public TillMaster {
protected:
    // Build the list after the rows are in place: the tests insert tills first and then read the
    // grid without asking for a reload.
    std::unique_ptr<TfrmPOS010> list()
    {
        auto f = std::make_unique<TfrmPOS010>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        return f;
    }
    static bool seek(TfrmPOS010& f, const QString& tillNo) { return til_SeekRow(f.grdTills, "TillNo", tillNo); }
};

// A till may go when its status is closed or X and it holds no cash-up number. Without history its
// row is deleted; with history it stays with status Z. Both leave one audit row carrying the
// unlock key, while a No or a refusal leaves none.
TEST_F(TillList, DeletingDeletesOrRetiresAnIdleTillOnly)
{
    const struct {
        const char* what;
        const char* status;
        int cashup;
        bool history;
        const char* answer;
        const char* refusal;
        const char* after;     // the till's status afterwards; "gone" when deleted
        const char* audit;
    } cases[] = {
        {"closed, no history", "C", 0, false, "YES", "", "gone", "Z|TILL DELETED|K1|SUPER"},
        {"closed, with history", "C", 0, true, "YES", "", "Z", "Z|MARKED TILL AS NOT USED|K1|SUPER"},
        {"No to the delete", "C", 0, false, "NO", "", "C", ""},
        {"No to the retirement", "X", 0, true, "NO", "", "X", ""},
        {"open", "O", 5, false, "YES", "Cannot DELETE TILL. Till is OPEN", "O", ""},
        {"holding a cash-up number", "X", 5, false, "YES", "Cannot DELETE TILL. Till holds Cashup No. 5", "X", ""},
        {"balanced", "B", 0, false, "YES", "Cannot DELETE TILL. Till is BALANCED", "B", ""},
        {"counting", "W", 0, true, "YES", "Cannot DELETE TILL. Till is COUNTING", "W", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tillNo = "D" + QString::number(++n);
        tillprog::TTillSetup t;
        t.tillNo = tillNo;
        t.name = "X";
        t.status = c.status;
        t.cashupNo = c.cashup;
        t.unlockKey = "K1";
        tills.till(t);
        // One history row is what turns a deletion into a retirement. The counting case has one as
        // well, to show that history does not get a busy till past the status check.
        if (c.history)
            env.company->exec("INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashupNo) VALUES ('01', "
                              "'01', '" + tillNo + "', '2024/05/01', 3)");
        auto f = list();
        ASSERT_TRUE(seek(*f, tillNo));
        env.dialogs.shown.clear();
        env.dialogs.answers = {c.answer};
        f->ValidateDelete();
        if (QString(c.refusal).isEmpty()) {
            ASSERT_EQ(env.dialogs.shown.size(), 1);
            EXPECT_EQ(env.dialogs.last().Kind, "YESNO");
        } else {
            // Exactly one dialog, of kind ERROR, means that the refusal replaced the question and
            // the queued YES was never asked for.
            ASSERT_EQ(env.dialogs.shown.size(), 1);
            EXPECT_EQ(env.dialogs.last().Kind, "ERROR");
            // Searches all fields of the dialog joined together, so the check does not depend on
            // which field carries the message.
            EXPECT_TRUE(env.dialogs.last().Fields.values().join('|').contains(c.refusal));
        }
        const QString after = tillValue(tillNo, "Status");
        // An empty text can mean a missing row or an empty status. The count separates the two:
        // only when no row is left does the result read as gone.
        EXPECT_EQ(after.isEmpty() && env.company->count("SELECT count(*) FROM POSTillMaster WHERE TillNo = '" +
                                                        tillNo + "'") == 0
                      ? QString("gone")
                      : after,
                  c.after);
        EXPECT_EQ(audit(tillNo).join(';'), c.audit);
    }
}

// Ctrl+R on an offline till asks first and then writes one trigger row for each offline till of
// the branch, each naming the ranged till in StockCode. Parameter 134 decides only about the
// triggers: with N the question and the message still come. On a till that is not offline nothing
// happens.
TEST_F(TillList, RangingWritesTriggersOnlyForAnOfflineTillWhenTheBranchUsesThem)
{
    const struct {
        const char* what;
        const char* offline;
        const char* param;
        int prompts;
        int triggers;
        const char* message;
    } cases[] = {
        {"offline till, parameter Y", "Y", "Y", 1, 2, "Till Info. Ranged"},
        {"offline till, parameter N", "Y", "N", 1, 0, "Till Info. Ranged"},
        {"not an offline till", "N", "Y", 0, 0, ""},
    };
    tillprog::TTillSetup a;
    a.tillNo = "T01";
    a.name = "A";
    a.status = "C";
    tills.till(a);
    a.tillNo = "T02";
    tills.till(a);
    // Run before T03 exists, so only T01 and T02 are offline. That is why the first case expects
    // two trigger rows and none for T03.
    env.company->exec("UPDATE POSTillMaster SET OffLineTill = 'Y'");
    a.tillNo = "T03";
    tills.till(a);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // triggers() counts the whole table, so the rows of the case before must go first.
        env.company->exec("DELETE FROM SVRTrig");
        env.company->exec(QString("UPDATE POSTillMaster SET OffLineTill = '%1' WHERE TillNo = 'T01'").arg(c.offline));
        setParam("BRANCH", 134, c.param);
        xStatusText[1].clear();
        auto f = list();
        ASSERT_TRUE(seek(*f, "T01"));
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        env.dialogs.shown.clear();
        env.dialogs.answers = {"YES"};
        QTest::keyClick(f->grdTills->View(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(env.dialogs.shown.size(), c.prompts);
        EXPECT_EQ(triggers(), c.triggers);
        EXPECT_EQ(xStatusText[1], c.message);
        if (c.triggers)
            EXPECT_EQ(env.company->scalar("SELECT string_agg(TillNo || ':' || SubAccount || ':' || StockCode, ',' "
                                          "ORDER BY TillNo) FROM SVRTrig"),
                      "T01:POSTIL:T01,T02:POSTIL:T01")
                << "one row per offline till of the branch";
    }
}

// The first half checks which rows the list shows and how codes are turned into words; the second
// follows an edit through the editor and back to the list.
TEST_F(TillList, TheListShowsTheBranchsTillsAndReturnsToTheEditedTill)
{
    busyTill("T01");
    tillprog::TTillSetup t;
    t.tillNo = "T02";
    t.name = "TILL 2";
    t.status = "B";
    tills.till(t);
    t.tillNo = "T03";
    t.status = "Z";
    const int t3 = tills.till(t);
    // A till of branch 02, which must not appear among the rows expected below.
    env.company->exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Status) VALUES ('01', '02', 'T09', 'C')");
    env.company->exec("UPDATE POSTillMaster SET CashDevice = 'CG' WHERE TillNo = 'T02'");
    auto f = list();
    QStringList rows;
    for (int r = 0; r < f->grdTills->RecordCount(); ++r)
        rows << f->grdTills->SourceText(r, "TillNo") + ":" + f->grdTills->SourceText(r, "Status") + ":" +
                    f->grdTills->SourceText(r, "CashDevice");
    EXPECT_EQ(rows, (QStringList{"T01:Open:", "T02:Balances:Cash Guard", "T03:Not Used:"}));
    EXPECT_FALSE(f->grdTills->ColumnVisible(f->grdTills->ColumnIndex("OffLineTill")))
        << "hidden without the offline-till user group";
    keepShot(f.get(), "POS010");

    // the editor of T03 saves; the list reloads on activation, on T03
    ASSERT_TRUE(seek(*f, "T03"));
    f->OpenTillEditor(2);
    ASSERT_EQ(xTillRecID, t3);
    ASSERT_EQ(smdi_Screens().size(), 1);
    auto* ed = dynamic_cast<TfrmPOS010A*>(smdi_Screens().first());
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->edTillNo->text(), "T03");
    ed->edName->setText("RENAMED");
    // Moves the cursor off T03 on purpose. The list can then return to T03 only through the
    // remembered xTillRecID and not because the cursor was still there.
    ASSERT_TRUE(seek(*f, "T01"));
    env.dialogs.answers = {"YES"};
    ed->Save();
    EXPECT_TRUE(xDataChanged);
    // Called by hand in place of a window activation. It sees xDataChanged, reloads, seeks the
    // till in xTillRecID, and then resets both, so a further activation does not reload again for
    // the same edit.
    f->Activated();
    EXPECT_FALSE(xDataChanged);
    EXPECT_EQ(xTillRecID, 0);
    EXPECT_EQ(f->grdTills->FieldText("TillNo"), "T03");
    EXPECT_EQ(f->grdTills->FieldText("Name"), "RENAMED");
}

// Follows the list to its audit and history screens, and from a history row to the till editor as
// a viewer. The history row of T02 must not show up under T01.
TEST_F(TillList, HistoryAndAuditTrailNewestFirstAndAHistoryRowReadOnly)
{
    busyTill("T01");
    env.company->exec(
        "INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, CashupNo, Name, OpenFloat, Cash, OverUnder, "
        "SealNo) VALUES ('01', '01', 'T01', '2024/05/15', 880, 'ANNA - E2', 500, 1200, -2.5, 'Q'),"
        " ('01', '01', 'T01', '2024/05/16', 890, 'BEN - E3', 400, 900, 1, 'Q'),"
        " ('01', '01', 'T02', '2024/05/16', 891, 'CARL - E4', 400, 900, 0, 'Q');"
        "INSERT INTO POSTillAudit (CO, Branch, TillNo, FunctionCode, Details, UnlockKey, DTODate, DTOTime, DTOUser) "
        "VALUES ('01', '01', 'T01', 'O', 'Opening Till & CashUpNo : 890', '', '2024/05/16', '08:00:00', 'SUP'),"
        " ('01', '01', 'T01', 'N', 'Cashier : E3 - BEN - E3', '', '2024/05/16', '08:00:00', 'SUP'),"
        " ('01', '01', 'T01', 'C', 'EOD Close Tills', 'K9', '2024/05/16', '18:30:00', 'SUP'),"
        " ('01', '01', 'T01', 'Q', 'odd', '', '2024/05/15', '18:30:00', 'SUP')");
    auto f = std::make_unique<TfrmPOS010>();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    ASSERT_TRUE(til_SeekRow(f->grdTills, "TillNo", "T01"));

    // The order of these two calls fixes the places in smdi_Screens(): audit at 0, history at 1,
    // and later the detail view at 2.
    f->ViewAudit();
    f->ViewHistory();
    ASSERT_EQ(smdi_Screens().size(), 2);
    auto* audit = dynamic_cast<TfrmPOS010C*>(smdi_Screens()[0]);
    auto* history = dynamic_cast<TfrmPOS010B*>(smdi_Screens()[1]);
    ASSERT_TRUE(audit && history);
    EXPECT_EQ(history->edName->text(), "CASH ONE - E1");
    QStringList rows;
    for (int r = 0; r < audit->grdAudit->RecordCount(); ++r)
        rows << audit->grdAudit->SourceText(r, "FunctionCode") + ":" + audit->grdAudit->SourceText(r, "DTOTime");
    // Sorted by date and then time, both descending: Q has the time 18:30:00 but belongs to the
    // day before, so it comes last. At the shared time 08:00:00 the row inserted later comes
    // first. A code without a wording, such as Q, is shown as it is.
    EXPECT_EQ(rows, (QStringList{"Closed:18:30:00", "Name Change:08:00:00", "Open:08:00:00", "Q:18:30:00"}));
    rows.clear();
    for (int r = 0; r < history->grdHistory->RecordCount(); ++r)
        rows << history->grdHistory->SourceText(r, "CashUpDate");
    EXPECT_EQ(rows, (QStringList{"2024/05/16", "2024/05/15"}));
    keepShot(history, "POS010B");
    keepShot(audit, "POS010C");

    // Rows count from 0 in the sorted grid, so row 1 is the older cash-up of 2024/05/15, with ANNA
    // - E2 and cash 1200.
    ASSERT_TRUE(history->grdHistory->SetCurrentSourceRow(1));
    history->ViewDetails();
    ASSERT_EQ(smdi_Screens().size(), 3);
    auto* view = dynamic_cast<TfrmPOS010A*>(smdi_Screens()[2]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Till History : View Details");
    EXPECT_EQ(view->edCashupDate->text(), "2024/05/15");
    EXPECT_EQ(view->edName->text(), "ANNA - E2");
    EXPECT_EQ(view->cbStatus->currentText(), "C - Close");
    EXPECT_EQ(view->Field("DocPrefix")->property("text").toString(), "") << "a history row has no prefix";
    EXPECT_FALSE(view->pnlHeader->isEnabled());
    EXPECT_EQ(view->Amount("Cash")->Amount(), 1200);
    // Takes every column of every history row as one text, so a change anywhere in the table would
    // be noticed after Save. The till's master row is checked by its name.
    const QString before = env.company->scalar("SELECT string_agg(t::text, ';') FROM POSTillHistory t");
    view->Save();
    EXPECT_EQ(env.company->scalar("SELECT string_agg(t::text, ';') FROM POSTillHistory t"), before);
    EXPECT_EQ(tillValue("T01", "Name"), "CASH ONE - E1");
}

} // namespace

namespace {

// Runs without the branch fixture, so it creates the environment and session and registers the
// screens itself. The demo data is loaded before the list is built, and the expected rows and
// counts tie the test to that data.
TEST(TillDemo, TheDemoBranchShowsItsTillsAndTheirPast)
{
    TestEnv env;
    env.loadDemo();
    TestSession session;
    til_RegisterScreens();
    TfrmPOS010 f;
    // This form lives on the stack, so Qt must not delete it when it closes.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QStringList rows;
    for (int r = 0; r < f.grdTills->RecordCount(); ++r)
        rows << f.grdTills->SourceText(r, "TillNo") + ":" + f.grdTills->SourceText(r, "Status");
    EXPECT_EQ(rows, (QStringList{"T01:Open", "T02:Closed", "T03:Open"}));
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillHistory WHERE TillNo = 'T01'"), 2);
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSTillAudit WHERE TillNo = 'T01'"), 3);
    keepShot(&f, "POS010-demo");
}

} // namespace
