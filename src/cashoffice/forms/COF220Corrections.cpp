// The pickup corrections of the consolidation screen: "Manual PickUp"
// (Ctrl+P) and "Update Pickup" (F8), with what follows them. On the till
// tender summary a manual pickup opens on the selected till as a child
// screen; on the cash-office pickups a row is added (COF226). "Update
// Pickup" corrects the selected till pickup (COF224) or cash-office pickup
// (COF226). After a correction the day is recalculated first and then
// saved, and only when the pickup was changed.
#include "COF220.h"

#include "SysCofDay.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysFormWidgets.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QMap>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>

using namespace qor;

namespace {

const QString kCode = QStringLiteral("COF220");

// Back to the row of a RecID after a list was read again.
void returnTo(TSysGrid* grid, const QString& recID)
{
    if (recID.isEmpty())
        return;
    for (int r = 0; r < grid->Model()->SourceRowCount(); ++r)
        if (grid->SourceText(r, "RECID").trimmed() == recID) {
            grid->SetCurrentSourceRow(r);
            return;
        }
}

// Opens a modal correction screen; true when it saved.
bool correct(const QString& screen, const QMap<QString, QString>& fields)
{
    TDialogRequest r;
    r.Kind = screen;
    r.Fields = fields;
    return dlg_Show(r).Result == QLatin1String("OK");
}

} // namespace

void TfrmCOF220::WireCorrections()
{
    connect(btnManualPickup, &QToolButton::clicked, this,
            [this] { sg_Guard(kCode, "dxManualPickUpClick", [this] { ManualPickUpClick(); }); });
    connect(btnUpdatePickup, &QToolButton::clicked, this,
            [this] { sg_Guard(kCode, "dxUpdatePickUpClick", [this] { UpdatePickUpClick(); }); });
    til_Key(this, kCode, QKeySequence(Qt::CTRL | Qt::Key_P), "acManualPickUpExecute", [this] { ManualPickUpClick(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F8), "acUpdatePickUpExecute", [this] { UpdatePickUpClick(); });
}

void TfrmCOF220::ManualPickUpClick()
{
    const QString date = edTranDate->text().trimmed();
    const int page = pgMain->currentIndex();
    if (page == 2) {
        if (sBranch != xBranch) {
            msg(QStringLiteral("Error"), kOwnBranchOnly);
            return;
        }
        // The totals footer is no till.
        const int row = grdTenders->CurrentSourceRow();
        const bool tillRow = row >= 0 && row < m_tenders->rowCount() - 1;
        const QString tillNo = tillRow ? grdTenders->SourceText(row, "TillNo").trimmed() : QString();
        if (!tillNo.isEmpty()) {
            sg_ClearReturnValues(QString());
            xRetStr[1] = tillNo;
            xRetStr[2] = grdTenders->SourceText(row, "Cashier");
            xRetStr[3] = date;
            xRetStr[4] = sDayStatus;
            xRetStr[5] = xCOFTillNo;
            xRetInt[1] = grdTenders->SourceText(row, "CashUpNo").trimmed().toInt();
            xOpenFormTitle = QStringLiteral("Cash Office : Manual PickUp");
            smdi_OpenForm(QStringLiteral("COF223"), true, QString());
        }
        // The child screen does not hold this one up: what it saves comes
        // in when this screen is active again.
        SumPickups();
        ReCalculate();
        return;
    }
    if (page == 4) {
        correct(QStringLiteral("COF226"),
                QMap<QString, QString>{{"xRecID", "0"}, {"xFunction", "1"}, {"edPickUpDate", date}, {"xBranch", sBranch}});
        BrowseCOFPickups();
        SumPickups();
        BrowseCOFPickups();
        ReCalculate();
        return;
    }
    ReCalculate();
}

void TfrmCOF220::UpdatePickUpClick()
{
    const int page = pgMain->currentIndex();
    bool changed = false;
    if (page == 3) {
        const int row = grdPickUps->CurrentSourceRow();
        const QString recID = row >= 0 ? grdPickUps->SourceText(row, "RECID").trimmed() : QString();
        if (!recID.isEmpty())
            changed = correct(QStringLiteral("COF224"), QMap<QString, QString>{{"xRecID", recID}, {"xBranch", sBranch}});
        BrowsePickups();
        returnTo(grdPickUps, recID);
        SumPickups();
    } else if (page == 4) {
        const int row = grdCOFPickUps->CurrentSourceRow();
        const QString recID = row >= 0 ? grdCOFPickUps->SourceText(row, "RECID").trimmed() : QString();
        if (!recID.isEmpty())
            changed = correct(QStringLiteral("COF226"), QMap<QString, QString>{{"xRecID", recID},
                                                                               {"xFunction", "2"},
                                                                               {"edPickUpDate", edTranDate->text().trimmed()},
                                                                               {"xBranch", sBranch}});
        BrowseCOFPickups();
        returnTo(grdCOFPickUps, recID);
        SumPickups();
    }
    ReCalculate();
    if (changed)
        SaveCorrectedDay();
}

void TfrmCOF220::SaveCorrectedDay()
{
    if (sConsRecID == 0)
        return;   // no day row to save into
    const TCofDayResult r = cday_Save(sBranch, edTranDate->text().trimmed(), sCOFCurrent, DayValues());
    if (!r.ok) {
        sg_ShowError("999999", r.error, kCode, "SaveConsolidation");
        return;
    }
    msg(QStringLiteral("Msg"), QStringLiteral("** CONSOLIDATION DATA SAVED **"));
}
