// The close of day of the consolidation screen: the checks, the
// confirmation, the close itself with the day's ledger lines
// (SysCofCloseDay), then the "POSCOF" trigger of a type "S" branch and the
// day-end slip.
#include "COF220.h"

#include "SysCofCloseDay.h"
#include "SysFuncGlobal.h"
#include "SysGLGSalesPosting.h"
#include "SysGuard.h"
#include "SysMoney.h"
#include "SysPrtCOFEndOfDay.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF220");
const QString kTitle = QStringLiteral("Close of Day");

// Reads the boxes at the moment of the call, so an input built before ReCalculate does not hold
// the figures that follow it. Parameter 14 comes through BranchParam, because at a head office the
// branch on screen may not be the session's.
TCloseDayInput closeInput(const TfrmCOF220& s)
{
    TCloseDayInput in;
    in.branch = s.sBranch;
    in.date = s.edTranDate->text().trimmed();
    in.deferred = s.BranchParam(14).trimmed();
    in.values = s.DayValues();
    return in;
}

} // namespace

void TfrmCOF220::WireCloseOfDay()
{
    connect(btnCloseOfDay, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, QStringLiteral("dxCloseOfDayClick"), [this] { dxCloseOfDayClick(); }); });
    // The action follows the button: only for an open day and with COF 31.
    til_Key(this, kScreen, QKeySequence(Qt::Key_F12), "acCloseofDayExecute", [this] {
        if (btnCloseOfDay->isEnabled())
            dxCloseOfDayClick();
    });
    connect(btnPrintEODSlip, &QToolButton::clicked, this, [this] {
        sg_Guard(kScreen, QStringLiteral("btnPrintEODSlipClick"), [this] {
            if (sg_AskYesNo(QStringLiteral("Close of Day Slip Print"),
                            "Print Close-of-Day for : " + edTranDate->text().trimmed() + " ?"))
                PrintEODSlip();
        });
    });
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_E), "acPrintSlipExecute", [this] {
        if (sg_AskYesNo(QStringLiteral("Close of Day Print"), QStringLiteral("Re-Print Slip?")))
            PrintEODSlip();
    });
}

// The check runs before the question, so a refused day is reported without the user being asked to
// confirm. The screen closes only when DoCloseOfDay returns true; otherwise it stays open on the
// day.
void TfrmCOF220::dxCloseOfDayClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const TCloseDayRefusal r = ccd_Check(closeInput(*this));
    if (r.refused) {
        // A refusal with a status text is shown through msg; one without it is reported by its
        // error number and routine.
        if (!r.status.isEmpty())
            msg(QStringLiteral("Error"), r.status);
        else
            sg_ShowError(r.errorNo, r.error, kScreen, r.routine);
        return;
    }
    if (!sg_AskYesNo(kTitle, QStringLiteral("Close Todays Values ?")))
        return;
    if (DoCloseOfDay())
        close();
}

// Returns true once the day has been closed, even if the trigger or the slip does not follow, and
// false when this call did not close it.
bool TfrmCOF220::DoCloseOfDay()
{
    // The values as Save takes them.
    ReCalculate();
    // Must come after ReCalculate, which may change the figures compared. The amounts are doubles,
    // hence sg_SameAmount instead of ==. The difference box and its label are made visible so that
    // the user sees the amount that blocks the close.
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
    // Built again here, since the input checked in dxCloseOfDayClick was taken before ReCalculate.
    const TCloseDayInput in = closeInput(*this);
    TCloseDayPlan plan = ccd_Prepare(in);
    TCloseDayRefusal refused;
    switch (ccd_Commit(in, plan, &refused)) {
    case TCloseDayOutcome::Closed:
        break;
    case TCloseDayOutcome::AlreadyClosed:
        sg_ShowError(QStringLiteral("220-16"), QStringLiteral("Day Already Closed"), kScreen,
                     QStringLiteral("CheckClosed"));
        // The screen still shows the day as open, so it is read again.
        LoadDay();
        return false;
    case TCloseDayOutcome::Refused:
    case TCloseDayOutcome::Failed:
        // Nothing written: the day stays open.
        if (!refused.status.isEmpty())
            msg(QStringLiteral("Error"), refused.status);
        else
            sg_ShowError(refused.errorNo, refused.error, kScreen, refused.routine);
        return false;
    }

    // Runs only after the commit. A failed trigger therefore returns true: the close stands, and
    // only the slip question is skipped.
    if (xBranchType.trimmed() == QLatin1String("S")) {
        QString refusal;
        if (!ccd_WriteTrigger(in.branch, in.date, &refusal)) {
            if (!refusal.isEmpty())
                sg_ShowError(QStringLiteral("220-30"), "Error Writing SvrTrig \r" + refusal, kScreen,
                             QStringLiteral("WriteTrigger"));
            return true;
        }
    }
    if (sg_AskYesNo(kTitle, QStringLiteral("Print Close-of-Day Confirmation ?"))) {
        // The print routine takes no arguments; date and branch reach it through these two
        // variables, so both are set before the call.
        scofeodTranDate = in.date;
        scofeodBranch = in.branch;
        scofeod_PrintPayOutSlip();
    }
    return true;
}

// Asks nothing itself: the button and Ctrl+E put their own question first.
void TfrmCOF220::PrintEODSlip()
{
    scofeodTranDate = edTranDate->text().trimmed();
    scofeodBranch = sBranch;
    scofeod_PrintPayOutSlip();
}
