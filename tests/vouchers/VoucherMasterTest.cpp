// The voucher master: its list, search and number of rows, the guarded
// status changes with their audit and trigger rows, the reprint of a range,
// and the re-send of a voucher to the offline tills.
#include "VoucherTestSupport.h"
#include "SysDocPrintControl.h"
#include "SysGrid.h"
#include "SysPrtCoinage.h"
#include "SysVoucherDetails.h"
#include "forms/POS930.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace qor;

namespace {

// Seven vouchers of company 01, spread over two branches and differing in type, status and date,
// give the tests one row for the cases they need. The helpers read either the grid, as the user
// sees it, or the table, as it is stored.
class VoucherMaster : public VoucherFixture {
protected:
    void SetUp() override
    {
        VoucherFixture::SetUp();
        voucher("V0001", "G", "U", {{"DateCreated", "2026/03/01"}});
        voucher("V0002", "R", "P", {{"DateCreated", "2026/03/05"}, {"PaidTxTp", "POSCSH"}, {"PaidTillNo", "03"},
                                    {"PaidDocNo", "3000017"}});
        voucher("V0003", "T", "S", {{"DateCreated", "2026/03/05"}});
        // Type X has no label, so this row shows what the list does with an unknown code. It is
        // also the held voucher that the release cases use.
        voucher("V0004", "X", "H", {{"DateCreated", "2026/03/10"}});
        voucher("V1201", "C", "R", {{"DateCreated", "2026/02/20"}, {"Account", "D100"}}, "B02");
        voucher("V1202", "E", "U", {{"DateCreated", "2026/02/21"}}, "B02");
        voucher("X0001", "G", "U", {{"DateCreated", "2026/03/12"}}, "B01");
        // This voucher belongs to another company and has the latest date, so it would stand first
        // in the list if the company were not part of the selection.
        env.company->exec("INSERT INTO POSVouchers (CO, VoucherBranch, VoucherNo, VoucherType, Status, DateCreated)"
                          " VALUES ('99','B01','Z0001','G','U','2026/03/13')");
    }

    // Reads through the grid's display model, so the rows come in the order shown and the label
    // columns hold the text the user sees.
    QStringList shown(const TfrmPOS930& f, const QString& field) const
    {
        QStringList out;
        for (int r = 0; r < f.grdVouchers->RowCount(); ++r)
            out << f.grdVouchers->Model()->data(f.grdVouchers->Model()->index(
                       r, f.grdVouchers->ColumnIndex(field))).toString();
        return out;
    }
    // Goes through the source rows, not the displayed ones, and trims the number before comparing.
    // The voucher must be loaded in the grid: without a match the current row stays where it was.
    void select(TfrmPOS930& f, const QString& voucherNo)
    {
        for (int r = 0; r < f.grdVouchers->Model()->SourceRowCount(); ++r)
            if (f.grdVouchers->SourceText(r, "VoucherNo").trimmed() == voucherNo)
                ASSERT_TRUE(f.grdVouchers->SetCurrentSourceRow(r));
    }
    // Uses count to read a single whole number, here the record id. The number alone identifies
    // the voucher because the fixture does not repeat one within company 01.
    int recID(const QString& voucherNo) const
    {
        return count("SELECT RecID FROM POSVouchers WHERE CO = '01' AND VoucherNo = " + sql_Quote(voucherNo));
    }
    // Reads the stored status and not the grid's copy, so a change that reached the screen alone
    // would be noticed.
    QString statusOf(const QString& voucherNo)
    {
        return value("SELECT Status FROM POSVouchers WHERE CO = '01' AND VoucherNo = " + sql_Quote(voucherNo));
    }
};

} // namespace

TEST_F(VoucherMaster, ListsTheCompanysVouchersNewestFirstWithTheirLabels)
{
    TfrmPOS930 f;
    f.show();
    // V0003 and V0002 share 5 March, and the higher number comes first.
    EXPECT_EQ(shown(f, "VoucherNo"),
              (QStringList{"X0001", "V0004", "V0003", "V0002", "V0001", "V1202", "V1201"}));
    // The codes H and R have no label and appear as they are stored, as type X does in the next
    // check.
    EXPECT_EQ(shown(f, "StatusLabel"), (QStringList{"UnPaid", "H", "STOPPED", "Paid", "UnPaid", "UnPaid", "R"}));
    EXPECT_EQ(shown(f, "TypeLabel"), (QStringList{"Gift", "X", "Charity", "Return", "Gift", "Empties", "Coinage"}));
    EXPECT_EQ(xStatusText[2], "Rows Displayed : 7") << "the rows shown, not the most the list may load";
    EXPECT_EQ(f.grdVouchers->Column(f.grdVouchers->ColumnIndex("StatusLabel")).Caption, "Status");
}

TEST_F(VoucherMaster, SearchesByTheStartOfANumberAccountOrDate)
{
    TfrmPOS930 f;
    f.show();
    // The text matches from the start of the value and without regard to case: "v12" finds V1202
    // and V1201. A search replaces the one before it and does not narrow it, or "V000" would find
    // nothing after "v12".
    const struct {
        const char* button;
        const char* text;
        QStringList expected;
    } cases[] = {
        {"btnSearchVoucher", "v12", {"V1202", "V1201"}},
        {"btnSearchVoucher", "V000", {"V0004", "V0003", "V0002", "V0001"}},
        {"btnSearchAccount", "D1", {"V1201"}},
        {"btnSearchDate", "2026/03/05", {"V0003", "V0002"}},
        {"btnSearchVoucher", "' OR 1=1 --", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The button clicked decides which field is searched, so the text box and the search
        // button serve the three kinds alike.
        f.findChild<QToolButton*>(c.button)->click();
        ASSERT_TRUE(f.pnlSearch->isVisible());
        f.edSearch->setText(QString::fromLatin1(c.text));
        f.btnSearch->click();
        EXPECT_FALSE(f.pnlSearch->isVisible());
        EXPECT_EQ(shown(f, "VoucherNo"), c.expected);
        EXPECT_EQ(xStatusText[2], QStringLiteral("Rows Displayed : %1").arg(c.expected.size()));
    }
    // A blank search only hides the panel.
    f.BuildSearch();
    f.btnSearchVoucher->click();
    f.btnSearch->click();
    EXPECT_FALSE(f.pnlSearch->isVisible());
    // The last case left the grid empty, so the seven rows come from the BuildSearch call above
    // and the blank search has kept them.
    EXPECT_EQ(shown(f, "VoucherNo").size(), 7);
}

TEST_F(VoucherMaster, DisplayRowsTakesOnlyAWholeNumberAboveZero)
{
    TfrmPOS930 f;
    f.show();
    // The expected row counts depend on the order of the cases, since a rejected answer keeps the
    // number set before it. "3" is accepted, so "0", "-5" and "many" stay at 3; the first two are
    // ignored silently and the text is reported as an error. " 5 " is trimmed and accepted.
    const struct {
        const char* answer;
        int rows;
        bool error;
    } cases[] = {{"3", 3, false}, {"0", 3, false}, {"-5", 3, false}, {"many", 3, true}, {" 5 ", 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const int errorsBefore = errors();
        // Marks where this click's first dialog will be stored. A rejected answer can open a
        // message after the input box, so looking at the last dialog would find the wrong one.
        const int asked = int(env.dialogs.shown.size());
        env.dialogs.answers = {QString::fromLatin1(c.answer)};
        f.btnDisplayRows->click();
        ASSERT_GT(env.dialogs.shown.size(), asked);
        EXPECT_EQ(env.dialogs.shown.at(asked).Kind, "INPUTBOX");
        // The box offers 1000 even when a smaller number is in force.
        EXPECT_EQ(env.dialogs.shown.at(asked).field("xDefault"), "1000");
        EXPECT_EQ(f.grdVouchers->RowCount(), c.rows);
        EXPECT_EQ(f.DisplayRows, QString::number(c.rows));
        EXPECT_EQ(errors() - errorsBefore, c.error ? 1 : 0);
    }
    // "restore" goes back to 1000 rows.
    f.CommandKey(sgrd::cmdGRIDRESTORE);
    // The limit is 1000 again, but the company has seven vouchers to show.
    EXPECT_EQ(f.grdVouchers->RowCount(), 7);
}

TEST_F(VoucherMaster, StatusChangesTouchOnlyTheEligibleRow)
{
    // Paid like V0002 but with a pickup till filled in, which is what makes the un-pay refuse it.
    voucher("V0005", "G", "P", {{"PickupTill", "CO1"}, {"PaidDocNo", "3000020"}});
    // The hold item moves U to H and H to U, and the un-pay moves P to U; the other starting
    // states are refused. Empty audit texts mark a case that must write nothing.
    const struct {
        const char* name;
        const char* voucherNo;
        bool unpay;          // Ctrl+U, else the hold item
        const char* after;
        const char* refusal;
        const char* auditOld;
        const char* auditNew;
    } cases[] = {
        {"hold an unpaid voucher", "V0001", false, "H", "", "U", "H"},
        {"release a held voucher", "V0004", false, "U", "", "H", "U"},
        {"mark a paid voucher unpaid", "V0002", true, "U", "", "P", "U"},
        {"a stopped voucher cannot be held", "V0003", false, "S", "Cannot Update Voucher Status", "", ""},
        {"a reversed voucher cannot be held", "V1201", false, "R", "Cannot Update Voucher Status", "", ""},
        {"an unpaid voucher cannot be marked unpaid", "V1202", true, "U", "Cannot Update Voucher Status", "", ""},
        {"a picked-up voucher stays paid", "V0005", true, "P", "Cannot Update Voucher Status", "", ""},
    };
    TfrmPOS930 f;
    f.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message of the previous case, so that a refusal seen below belongs to this
        // one.
        xStatusText[1].clear();
        const int audits = count("SELECT count(*) FROM SYSAudit");
        // A change stamps DTOUser, so the number of stamped rows must rise by exactly one; an
        // update that reached more rows would raise it further. This works because no voucher
        // appears in two cases: a row already stamped would not be counted again.
        const int changedBefore = count("SELECT count(*) FROM POSVouchers WHERE DTOUser IS NOT NULL");
        env.dialogs.answers = {"YES"};
        select(f, c.voucherNo);
        if (c.unpay)
            f.UnPayVoucher();
        else
            f.btnHold->click();
        EXPECT_EQ(statusOf(c.voucherNo), c.after);
        EXPECT_EQ(status1(), c.refusal);
        const bool changed = QString::fromLatin1(c.auditOld).size() > 0;
        EXPECT_EQ(count("SELECT count(*) FROM SYSAudit") - audits, changed ? 1 : 0);
        EXPECT_EQ(count("SELECT count(*) FROM POSVouchers WHERE DTOUser IS NOT NULL") - changedBefore, changed ? 1 : 0);
        if (changed) {
            // The newest audit row has the highest RecID. For the first case it reads "U>H|V0001",
            // with the voucher number in the Account column.
            EXPECT_EQ(value("SELECT OldText || '>' || NewText || '|' || Account FROM SYSAudit ORDER BY RecID DESC LIMIT 1"),
                      QString("%1>%2|%3").arg(c.auditOld, c.auditNew, c.voucherNo));
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM SVRTrig"), 0);   // parameter 134 is not "Y"
    // The un-pay's audit row names the paid document.
    EXPECT_TRUE(value("SELECT Description1 FROM SYSAudit WHERE Account = 'V0002'").contains("3000017"));
}

TEST_F(VoucherMaster, AnUnPaidVoucherForgetsItsPaidDocumentAndCanBeDeleted)
{
    const int id = voucher("V0006", "G", "P", {{"PaidDate", "2026/03/09"}, {"PaidTillNo", "03"},
                                               {"PaidTxTp", "POSCSH"}, {"PaidDocNo", "3000031"}});
    QString error;
    // Calls the status change directly with the record id returned by the helper, so no screen,
    // row selection or question is involved.
    ASSERT_EQ(vch_ChangeStatus(id, TVoucherAction::UnPay, error), TStatusResult::Changed) << error.toStdString();
    // The paid columns have to be blank and not NULL: in PostgreSQL a NULL in a || chain makes the
    // whole result NULL, and "U||||" would not come back.
    EXPECT_EQ(value("SELECT Status || '|' || PaidDate || '|' || PaidTillNo || '|' || PaidTxTp || '|' || PaidDocNo"
                    " FROM POSVouchers WHERE RecID = " + QString::number(id)),
              "U||||");
    // The audit row keeps the document that had redeemed it.
    EXPECT_TRUE(value("SELECT Description1 FROM SYSAudit WHERE Account = 'V0006'").contains("3000031"));

    // The detail is loaded after the un-pay, because the delete works on this loaded copy and must
    // see the paid document already gone.
    TVoucherDetail loaded;
    ASSERT_TRUE(vchd_Load(id, loaded, error));
    EXPECT_TRUE(loaded.PaidDocNo.trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(loaded.PaidTotalIncl, 0);
    EXPECT_EQ(vchd_Delete(loaded, error), TVoucherDelete::Deleted) << error.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchers WHERE RecID = " + QString::number(id)), 0);
}

TEST_F(VoucherMaster, TheCaptionOfTheHoldItemFollowsTheRow)
{
    TfrmPOS930 f;
    f.show();
    // One button does both jobs, so its caption must follow the status of the current row: V0004
    // is held and V0001 is unpaid.
    select(f, "V0004");
    EXPECT_EQ(f.btnHold->text(), "UnHold Voucher");
    select(f, "V0001");
    EXPECT_EQ(f.btnHold->text(), "Hold Voucher");
}

TEST_F(VoucherMaster, AStatusChangeRefusedWithoutTheRightWritesNothing)
{
    // The right is withdrawn before the form is built. The refusal shows as one SECURITY dialog,
    // and the stored status stays U.
    grant(18, "N");
    TfrmPOS930 f;
    f.show();
    select(f, "V0001");
    f.btnHold->click();
    EXPECT_EQ(statusOf("V0001"), "U");
    EXPECT_EQ(env.dialogs.count("SECURITY"), 1);
}

TEST_F(VoucherMaster, AStatusChangedFirstElsewhereChangesNothing)
{
    // Offline tills are switched on so that the empty trigger table below means something: without
    // them a successful change would write no trigger either.
    offlineTills();
    const int id = recID("V0001");
    // Another workstation holds the voucher between this one's read and write.
    env.company->exec("UPDATE POSVouchers SET Status = 'H', DTOUser = 'OTHER' WHERE RecID = " + QString::number(id));
    QString error;
    // Losing to another workstation is an outcome of its own, NotChanged, and not Failed. The
    // other user's stamp stays on the row, and no audit row, trigger or error is produced.
    EXPECT_EQ(vch_ChangeStatus(id, TVoucherAction::Hold, error), TStatusResult::NotChanged);
    EXPECT_EQ(value("SELECT DTOUser FROM POSVouchers WHERE RecID = " + QString::number(id)), "OTHER");
    EXPECT_EQ(count("SELECT count(*) FROM SYSAudit"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM SVRTrig"), 0);
    EXPECT_EQ(errors(), 0);

    // Through the screen the user is told.
    TfrmPOS930 f;
    f.show();
    select(f, "V0002");
    // The grid loaded this row as paid and still shows it so, while the table now says unpaid. The
    // refusal must therefore come from the stored status.
    env.company->exec("UPDATE POSVouchers SET Status = 'U' WHERE VoucherNo = 'V0002'");
    env.dialogs.answers = {"YES"};
    f.UnPayVoucher();
    EXPECT_EQ(status1(), "Cannot Update Voucher Status");
    EXPECT_EQ(count("SELECT count(*) FROM SVRTrig"), 0);
}

TEST_F(VoucherMaster, WithOfflineTillsAStatusChangeQueuesItsTriggersInTheSameBatch)
{
    offlineTills();
    QString error;
    EXPECT_EQ(vch_ChangeStatus(recID("V0001"), TVoucherAction::Hold, error), TStatusResult::Changed) << error.toStdString();
    // One held voucher gives one trigger row, addressed to till 09.
    EXPECT_EQ(value("SELECT SubAccount || '|' || DocNo || '|' || TillNo FROM SVRTrig"), "POSVCA|V0001|09");
    EXPECT_EQ(count("SELECT count(*) FROM SYSAudit"), 1);

    // A batch that fails stores none of it: the audit row and triggers go with the change.
    env.company->exec("ALTER TABLE SYSAudit ADD CONSTRAINT no_more CHECK (false) NOT VALID");
    // NOT VALID lets the constraint be added although an audit row already exists, while a new
    // insert still fails. The audit insert therefore breaks the batch: V0004 stays held, and the
    // single trigger is the one left from V0001.
    EXPECT_EQ(vch_ChangeStatus(recID("V0004"), TVoucherAction::UnHold, error), TStatusResult::Failed);
    EXPECT_EQ(statusOf("V0004"), "H");
    EXPECT_EQ(count("SELECT count(*) FROM SVRTrig"), 1);
}

TEST_F(VoucherMaster, AReprintRangePrintsEachVoucherWithItsOwnBranch)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/slips.prn";
    plat::SetRawPrinter(nullptr);   // a printer that is a path is written directly
    // Raw printing goes to this file, so the coinage slip can be read back from it.
    xDefaultPrinter = file;
    // Gives the coinage voucher a coin line, which its slip must list.
    env.company->exec("INSERT INTO POSVouchCoins (CO, VoucherBranch, VoucherNo, CoinCode, Description, CoinValue,"
                      " CoinCount, CoinTotal) VALUES ('01','B02','V1201','R5','R5 Coins',5,10,50)");
    QList<TVoucherPrint> dispatched;
    // Records what goes to the dispatcher and answers true, so the run carries on as if the
    // voucher had been printed.
    vch_DispatchHook() = [&](const TVoucherPrint& v) {
        dispatched << v;
        return true;
    };
    TfrmPOS930 f;
    f.show();
    select(f, "V1201");
    f.btnReprint->click();
    ASSERT_TRUE(f.pnlPrint->isVisible());
    // Opening the panel fills the from number from the current row; both ends are then overwritten
    // to set the range.
    EXPECT_EQ(f.edFromNo->text(), "V1201");
    f.edFromNo->setText("V0002");
    f.edToNo->setText("V1202");
    env.dialogs.answers = {"YES"};
    f.btnPrint->click();
    EXPECT_FALSE(f.pnlPrint->isVisible());
    EXPECT_EQ(errors(), 0) << env.dialogs.last().field("xMessage").toStdString();

    QStringList got;
    for (const TVoucherPrint& v : dispatched)
        got << v.branch + "/" + v.voucherNo + "/" + v.type;
    // The range V0002 to V1202 holds five vouchers, but four are dispatched. V1201 is the coinage
    // voucher and goes to the raw printer instead, as the slip below shows. V1202 must carry B02,
    // its own branch, although the range starts in B01.
    EXPECT_EQ(got, (QStringList{"B01/V0002/R", "B01/V0003/T", "B01/V0004/X", "B02/V1202/E"}));
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray slip = printed.readAll();
    EXPECT_TRUE(slip.contains("Voucher No...: V1201"));
    EXPECT_TRUE(slip.contains("R5 Coins"));
    // The length of 8 covers three lead bytes and the five characters of V1201. The zero byte that
    // must follow the number is added separately, since it lies outside that length.
    EXPECT_TRUE(slip.contains(QByteArray("\x1D\x6B\x04V1201", 8) + QByteArray(1, '\0')));
}

TEST_F(VoucherMaster, AReprintRangeIsCheckedBeforeItPrints)
{
    int dispatched = 0;
    // Counts the call and returns true, because the counter is above zero once it has been raised.
    vch_DispatchHook() = [&](const TVoucherPrint&) { return ++dispatched > 0; };
    TfrmPOS930 f;
    f.show();
    // The numbers compare as text, so V1202 to V0001 is refused before anything prints. A blank
    // start up to V0002 takes in V0001 and V0002, hence 2. A blank end prints nothing but is not
    // reported as a wrong order, so the message stays empty.
    const struct {
        const char* from;
        const char* to;
        const char* answer;
        int printed;
        const char* status;
    } cases[] = {
        {"V1202", "V0001", "YES", 0, "From Number Cannot be Greater than To Number"},
        {"V0001", "V0004", "NO", 0, ""},
        {"", "V0002", "YES", 2, ""},   // a blank start begins at the lowest number
        {"V0001", "", "YES", 0, ""},   // a blank end selects nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1..%2").arg(c.from, c.to).toStdString());
        dispatched = 0;
        xStatusText[1].clear();
        f.btnReprint->click();
        f.edFromNo->setText(c.from);
        f.edToNo->setText(c.to);
        env.dialogs.answers = {QString::fromLatin1(c.answer)};
        f.btnPrint->click();
        EXPECT_EQ(dispatched, c.printed);
        EXPECT_EQ(status1(), c.status);
    }
    grant(19, "N");
    // The panel is hidden by hand first, so that the check below shows what the click did without
    // right 19.
    f.pnlPrint->setVisible(false);
    f.btnReprint->click();
    EXPECT_FALSE(f.pnlPrint->isVisible());
}

TEST_F(VoucherMaster, RangeToOfflineTillsWritesTheTriggersOrSaysWhyNot)
{
    TfrmPOS930 f;
    f.show();
    EXPECT_FALSE(f.btnRangeOTL->isVisible());   // parameter 134 is not "Y"

    offlineTills();
    // A second form is needed because the first was opened before offline tills were switched on,
    // and the button's visibility depends on that setting.
    TfrmPOS930 g;
    g.show();
    EXPECT_TRUE(g.btnRangeOTL->isVisible());
    select(g, "V0003");
    env.dialogs.answers = {"YES"};
    g.btnRangeOTL->click();
    EXPECT_EQ(status1(), "Voucher Ranged");
    EXPECT_EQ(value("SELECT SubAccount || '|' || DocNo FROM SVRTrig"), "POSVCA|V0003");

    // A failed write is reported, never "Voucher Ranged".
    xStatusText[1].clear();
    // The trigger already written stays, as NOT VALID leaves existing rows unchecked, but the next
    // insert fails. The status text was cleared first, so the earlier success cannot be mistaken
    // for this run's message.
    env.company->exec("ALTER TABLE SVRTrig ADD CONSTRAINT no_more CHECK (false) NOT VALID");
    env.dialogs.answers = {"YES"};
    g.btnRangeOTL->click();
    EXPECT_NE(status1(), "Voucher Ranged");
    EXPECT_GE(errors(), 1);
}

TEST_F(VoucherMaster, UpdateAndDeleteOpenTheDetailsForTheRowUnderTheirRights)
{
    TfrmPOS930 f;
    f.show();
    // The button is held as a pointer to a member of the form, so one loop can drive both. The
    // details screen is told its task through xFunction, "2" for update and "3" for delete.
    const struct {
        const char* name;
        QToolButton* TfrmPOS930::*button;
        int right;
        const char* function;
    } cases[] = {{"update", &TfrmPOS930::btnUpdate, 30, "2"}, {"delete", &TfrmPOS930::btnDelete, 31, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(f, "V0003");
        const int before = env.dialogs.count("POS930A");
        (f.*c.button)->click();
        ASSERT_EQ(env.dialogs.count("POS930A"), before + 1);
        EXPECT_EQ(env.dialogs.last().field("xFunction"), c.function);
        EXPECT_EQ(env.dialogs.last().field("xRecID"), QString::number(recID("V0003")));
        EXPECT_EQ(f.grdVouchers->FieldText("VoucherNo").trimmed(), "V0003");   // back on the row after the reload
        // The right is withdrawn after the permitted click, so a case shows both outcomes on the
        // same row. Right 30 is already gone when the delete case starts, which shows that delete
        // depends on its own right.
        grant(c.right, "N");
        (f.*c.button)->click();
        EXPECT_EQ(env.dialogs.count("POS930A"), before + 1);
        EXPECT_EQ(env.dialogs.last().Kind, "SECURITY");
    }
}

// The sdpc globals keep the values of the last request, so they can be read even though nothing is
// printed. A voucher of type E is requested as document type POSVCS.
TEST_F(VoucherMaster, TheDispatcherIsAskedForTheVouchersOwnBranch)
{
    // No print form is set up: the dispatcher refuses, but it was asked for
    // the voucher as stored.
    vch_DispatchVoucher({"B02", "V1202", "E"});
    EXPECT_EQ(sdpcSourceBranch, "B02");
    EXPECT_EQ(sdpcTxTp, "POSVCS");
    EXPECT_EQ(sdpcDocNo, "V1202");
    EXPECT_EQ(sdpcRePrint, "N");
    EXPECT_EQ(sdpcPrintPrices, "N");
    EXPECT_TRUE(sdpcAccount.isEmpty());
}
