// The ledger buttons of the consolidation screen: cash on hand (with the
// transfers in), the management payouts and the cash office's over/under,
// each posted for the branch and date on screen; and the day's posting run
// on demand (Ctrl+S). A button first saves the day as Save does and then
// posts from the saved values, with the lines and the existence test of the
// posting run (SysGLGSalesPosting), so a line posted here is never posted
// again by the close of day, and one branch's lines never stop another's.
#include "COF220.h"

#include "SysCofDay.h"
#include "SysFuncGlobal.h"
#include "SysGLGSalesPosting.h"
#include "SysGuard.h"
#include "SysMoney.h"
#include "SysFormWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <functional>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF220");

// A ledger button beside a box, in a column of its own.
QToolButton* ledgerButton(TAmountBox* beside, const char* name, const QString& hint, int column)
{
    // The button becomes a child of the box's own block and takes the box's row from the grid, so
    // it follows the box if rows are added above; the column comes from the caller. A box in row 4
    // with column 3 passed in gives a button at row 4, column 3. Without a grid layout the button
    // is still created and returned, but it is given no place.
    QWidget* block = beside->parentWidget();
    auto* b = new QToolButton(block);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("GL"));
    b->setToolTip(hint);
    if (auto* g = qobject_cast<QGridLayout*>(block->layout())) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        g->getItemPosition(g->indexOf(beside), &row, &col, &rowSpan, &colSpan);
        g->addWidget(b, row, column);
    }
    return b;
}

// The three parts of a result are shown independently and in this order: every collected error,
// then a refusal, then the success message. The refusal goes through a callback because msg
// belongs to the form and this is a free function.
void showResult(const TGlgButtonResult& r, const std::function<void(const QString&)>& refuse)
{
    for (const TGlgButtonError& e : r.errors)
        sg_ShowError(e.errorNo, e.message, kScreen, e.routine);
    if (!r.refusal.isEmpty())
        refuse(r.refusal);
    // Only a posting that reached the database says so; a failed batch was
    // reported by the data module.
    if (r.ok)
        sg_ShowMessage(QStringLiteral("Ledger Entry Posted"), 0);
}

} // namespace

// Needs the amount boxes and their layouts to exist already. Three of the buttons are created
// here, so a second call would add a second set; btnPOSCOU already exists and gets just its hint
// and its handler.
void TfrmCOF220::WireLedger()
{
    btnPOSCOU->setToolTip(QStringLiteral("Post Till Over/Under to General Ledger"));
    btnPOSCOG = ledgerButton(edGrpTotalPickups, "btnPOSCOG", QStringLiteral("Post Cash on Hand to the Ledger"), 2);
    btnPOSCPC = ledgerButton(edPayOuts, "btnPOSCPC", QStringLiteral("Post Management Payouts to the Ledger"), 3);
    btnPOSCPR =
        ledgerButton(edReplenishments, "btnPOSCPR", QStringLiteral("Post Management Payouts to the Ledger"), 3);

    // Binds a button to a member handler under a routine name. The button, the name and the member
    // pointer are captured by value because the inner lambda outlives this function; the name must
    // therefore be a literal.
    const auto wire = [this](QToolButton* b, const char* routine, void (TfrmCOF220::*handler)(QObject*)) {
        connect(b, &QToolButton::clicked, this, [this, b, routine, handler] {
            sg_Guard(kScreen, QString::fromLatin1(routine), [&] { (this->*handler)(b); });
        });
    };
    wire(btnPOSCOG, "btnPOSCOGClick", &TfrmCOF220::btnPOSCOGClick);
    wire(btnPOSCPC, "btnPOSCPCClick", &TfrmCOF220::btnPOSCPCClick);
    // Shares the handler of btnPOSCPC, so both buttons post the same list of payouts and report
    // under the same routine name.
    wire(btnPOSCPR, "btnPOSCPCClick", &TfrmCOF220::btnPOSCPCClick);
    wire(btnPOSCOU, "btnPOSCOUClick", &TfrmCOF220::btnPOSCOUClick);
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_S), "acSalesPostingExecute",
            [this] { acSalesPostingExecute(this); });
}

// Returns the open period for the date on screen, or 0 after the error has been shown. Callers
// just stop on 0 and pass the error number that belongs to their own button.
int TfrmCOF220::LedgerPeriod(const QString& errorNo)
{
    QString refusal;
    const int ap = glgsp_OpenPeriod(edTranDate->text().trimmed(), &refusal);
    if (ap == 0)
        sg_ShowError(errorNo, refusal.isEmpty() ? QStringLiteral("No GL Period Found") : refusal, kScreen,
                     QStringLiteral("btnPostBankClick"));
    return ap;
}

// The gate each ledger button passes before posting. The checks run from the cheapest to the save
// itself, and each failure shows its own message, so a caller that gets false returns without
// adding one. Use v only after true.
bool TfrmCOF220::SaveForLedger(TCofDayValues& v)
{
    const QString date = edTranDate->text().trimmed();
    // The difference boxes are normally hidden, so they are shown here to let the user see the
    // amount that blocks the save. Pickups of 1,000.00 with 990.00 allocated are refused.
    if (!sg_SameAmount(CalcAllocDiff(), 0)) {
        edAllocDiff->show();
        lblAllocDiff->show();
        msg(QStringLiteral("Error"), QStringLiteral("Cannot Save. Allocations Differ to Total Pickups"));
        return false;
    }
    if (sConsRecID == 0) {
        msg(QStringLiteral("Error"), QStringLiteral("No Data found for Selected Date"));
        return false;
    }
    // The current day needs no special access; a closed one is saved only if
    // cday_MayChangeClosedDay allows it.
    if (!sCOFCurrent && !cday_MayChangeClosedDay()) {
        msg(QStringLiteral("Error"), "The day " + date + " is closed: no access to change it (COF 31)");
        return false;
    }
    v = DayValues();
    const TCofDayResult r = cday_Save(sBranch, date, sCOFCurrent, v);
    if (!r.ok) {
        sg_ShowError(QStringLiteral("999999"), r.error, kScreen, QStringLiteral("SaveConsolidation"));
        return false;
    }
    msg(QStringLiteral("Msg"), QStringLiteral("** CONSOLIDATION DATA SAVED **"));
    return true;
}

// Everything that can refuse the posting comes before the question, and the save comes after it.
// Answering No therefore leaves the day unsaved and the ledger untouched.
void TfrmCOF220::btnPOSCOGClick(QObject*)
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString date = edTranDate->text().trimmed();
    double onHand = edCash->Amount() + edCheques->Amount() + edCreditCards->Amount() + edVouchers->Amount();
    for (int n = 0; n < 4; ++n)
        onHand += edTenderAmount[n]->Amount();
    // A zero or negative total ends the press without a message. Cash 500.00 and cheques 120.00
    // with the rest at zero give 620.00 and go on. The sum serves this test alone; the amounts
    // posted come from v.
    if (onHand < 0 || sg_SameAmount(onHand, 0))
        return;
    QString error;
    const bool posted = glgsp_Posted(sBranch, date, QStringLiteral("POSCOG"), QString(), QString(), &error);
    if (!error.isEmpty()) {
        // A journal that cannot be looked up counts as posted.
        sg_ShowError(QStringLiteral("220-26"), "SQL Error on Table: GLGSalesPosting :-\r" + error, kScreen,
                     QStringLiteral("JournalExists"));
        return;
    }
    if (posted) {
        msg(QStringLiteral("Error"), QStringLiteral("Cash Onhand Entry Already Posted"));
        return;
    }
    const int ap = LedgerPeriod(QStringLiteral("220-18"));
    if (ap == 0)
        return;
    if (!sg_AskYesNo(QStringLiteral("Ledger Posting"), QStringLiteral("Post Cash Onhand Entry ?")))
        return;
    TCofDayValues v;
    if (!SaveForLedger(v))
        return;
    showResult(glgsp_PostCashOnHand(sBranch, date, ap, v),
               [this](const QString& t) { msg(QStringLiteral("Error"), t); });
}

// Works from a list of payouts rather than from an amount box, and asks no glgsp_Posted question
// of its own. An empty list stops here, before a period is looked up or the day is saved.
void TfrmCOF220::btnPOSCPCClick(QObject*)
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString date = edTranDate->text().trimmed();
    QString error;
    const QList<TGlgPayout> payouts = glgsp_ManagementPayouts(sBranch, date, &error);
    if (!error.isEmpty()) {
        sg_ShowError(QStringLiteral("220-21"), "SQL Error on Table: POSCOFPayOuts :-\r" + error, kScreen,
                     QStringLiteral("btnPOSPCPClick"));
        return;
    }
    if (payouts.isEmpty()) {
        msg(QStringLiteral("Error"), QStringLiteral("NO Manual Management Payouts Found"));
        return;
    }
    const int ap = LedgerPeriod(QStringLiteral("220-22"));
    if (ap == 0)
        return;
    if (!sg_AskYesNo(QStringLiteral("Ledger Posting"), QStringLiteral("Post Manual Cash Payouts Entry ?")))
        return;
    TCofDayValues v;
    if (!SaveForLedger(v))
        return;
    // What is posted is the list read before the question, not v: the save must succeed first, but
    // its values are not handed on.
    showResult(glgsp_PostPayouts(sBranch, date, ap, payouts),
               [this](const QString& t) { msg(QStringLiteral("Error"), t); });
}

// Same order as the cash on hand button: amount, existing entry, period, question, save, post.
void TfrmCOF220::btnPOSCOUClick(QObject*)
{
    sg_ClearStatusMessage(StatusBar, 1);
    // Just zero is turned away, so a shortage of -12.50 goes on to be posted as an overage of
    // 12.50 does.
    if (sg_SameAmount(edOverUnder->Amount(), 0))
        return;
    const QString date = edTranDate->text().trimmed();
    QString error;
    const bool posted = glgsp_Posted(sBranch, date, QStringLiteral("POSCOU"), QString(), QString(), &error);
    if (!error.isEmpty()) {
        sg_ShowError(QStringLiteral("220-26"), "SQL Error on Table: GLGSalesPosting :-\r" + error, kScreen,
                     QStringLiteral("JournalExists"));
        return;
    }
    // One over/under line per branch and day: a second press is refused.
    if (posted) {
        msg(QStringLiteral("Error"), QStringLiteral("Till Over/Under Entry Already Posted"));
        return;
    }
    const int ap = LedgerPeriod(QStringLiteral("220-24"));
    if (ap == 0)
        return;
    if (!sg_AskYesNo(QStringLiteral("Ledger Posting"), QStringLiteral("Post Till Overs/Unders ?")))
        return;
    TCofDayValues v;
    if (!SaveForLedger(v))
        return;
    showResult(glgsp_PostCarryOver(sBranch, date, ap, v),
               [this](const QString& t) { msg(QStringLiteral("Error"), t); });
}

// Unlike the buttons, this run does not go through SaveForLedger, so amounts typed but not yet
// saved are not stored by it.
void TfrmCOF220::acSalesPostingExecute(QObject*)
{
    if (!sg_AskYesNo(QStringLiteral("General Ledger Posting"), QStringLiteral("Create Sales Journals for GL Posting ?")))
        return;
    // glgsp_PostSalesJournals takes no arguments: the date reaches it through this global, which
    // must be set before the call. Its error text comes back the same way, in glgspErrorMsg.
    glgspTranDate = edTranDate->text().trimmed();
    if (glgsp_PostSalesJournals()) {
        sg_ShowMessage(QStringLiteral("Sales Journal Values Created"), 0);
        return;
    }
    // A failed batch was reported by the data module already.
    if (!glgspErrorMsg.isEmpty())
        sg_ShowError(QStringLiteral("220-13"), glgspErrorMsg, kScreen, QStringLiteral("acSalesPostingExecute"));
}
