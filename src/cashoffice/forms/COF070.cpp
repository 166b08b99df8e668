/*
 * Lists the users that sk_ListSQL selects and starts key work on the current one. BuildGrid is the
 * one loader, used on the first show, by the grid commands and after the dialog. GenerateKey packs
 * the current row into a request for COF070A, then reloads and returns to the same user.
 * RePrintKey needs no dialog: it copies the key already in the row to the shared stsk variables,
 * from which stsk_PrintSupervisorKey works.
 */
#include "COF070.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysPrtTillSupervisorKey.h"
#include "SysStatusBar.h"
#include "SysSupervisorKeys.h"
#include "SysFormWidgets.h"

#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("COF070");
// These names serve as the model's headings and as the field list for til_FillModel, and the grid
// columns and SourceText calls use the same spelling. A renamed field has to change in all of
// these places.
const QStringList kFields{"UserCode", "UserName", "GroupDesc", "Supervisor", "DefTillNo", "SuperCardNo",
                          "UserGroup", "UserID"};
} // namespace

TfrmCOF070::TfrmCOF070(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Cash Office : Generate Supervisor KEYS"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("Generate Key"), "btnGenerate", "Enter", [this] { GenerateKey(); });
    bar.Button(QStringLiteral("Re-Print Key"), "btnRePrint", "F5", [this] { RePrintKey(); });
    bar.Space();
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });

    m_rows = new QStandardItemModel(this);
    m_rows->setHorizontalHeaderLabels(kFields);
    grdUsers = new TSysGrid(this);
    grdUsers->setObjectName("grdUsers");
    grdUsers->ScreenID = kCode;
    grdUsers->ExportName = kCode;
    grdUsers->PrintTitle = "COF070 - " + windowTitle();
    grdUsers->AddColumn("UserCode", QStringLiteral("User Code"), 90);
    grdUsers->AddColumn("UserName", QStringLiteral("User Name"), 200);
    grdUsers->AddColumn("GroupDesc", QStringLiteral("User Group"), 150);
    grdUsers->AddColumn("Supervisor", QStringLiteral("Supervisor"), 70);
    grdUsers->AddColumn("DefTillNo", QStringLiteral("Till No."), 60);
    grdUsers->AddColumn("SuperCardNo", QStringLiteral("Card No."), 120);
    grdUsers->AddColumn("UserGroup", QStringLiteral("UserGroup"), 60, TGridColumnKind::Text, false);
    grdUsers->AddColumn("UserID", QStringLiteral("UserID"), 60, TGridColumnKind::Integer, false);
    // The delegate is bound by position: 3 is Supervisor in the order of the AddColumn calls
    // above. A column inserted before it shifts that number.
    grdUsers->View()->setItemDelegateForColumn(3, new TTillCheckDelegate(grdUsers->View()));
    grdUsers->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUsers->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUsers->SetGroupByBoxVisible(false);
    grdUsers->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addWidget(grdUsers, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(820, 420);

    connect(grdUsers->View(), &QAbstractItemView::doubleClicked, this,
            [this] { sg_Guard(kCode, "grdUsersDblClick", [this] { GenerateKey(); }); });
    // Qt has separate codes for the main Return key and the keypad's Enter, so both are registered
    // to make them act alike.
    til_Key(grdUsers->View(), kCode, QKeySequence(Qt::Key_Return), "acGenerateExecute", [this] { GenerateKey(); });
    til_Key(grdUsers->View(), kCode, QKeySequence(Qt::Key_Enter), "acGenerateExecute", [this] { GenerateKey(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F5), "acRePrintExecute", [this] { RePrintKey(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
}

void TfrmCOF070::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // Later show events, such as after a restore, keep the loaded list and the user's place in it.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { BuildGrid(); });
}

void TfrmCOF070::CommandKey(int character)
{
    til_GridCommand(grdUsers, character, [this] { BuildGrid(); });
}

void TfrmCOF070::BuildGrid()
{
    TQuery q(QStringLiteral("qryUsers"), &qData->Corvane);
    q.SQL << sk_ListSQL();
    // The old rows go before the query is opened, so a failed read leaves an empty list and not
    // outdated keys.
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        // Only EQorError is reported here; any other exception passes on to the caller.
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: SYSUser :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    til_FillModel(m_rows, q, kFields);
    if (m_rows->rowCount() > 0)
        grdUsers->SetCurrentSourceRow(0);
    grdUsers->View()->setFocus();
}

// Works from the current source row and does nothing without one. The dialog's answer is not
// looked at, so the list is reloaded even when the user just leaves the dialog.
void TfrmCOF070::GenerateKey()
{
    const int row = grdUsers->CurrentSourceRow();
    if (row < 0)
        return;
    // Kept by value because the reload below replaces the rows, after which the row number may
    // belong to another user.
    const QString user = grdUsers->SourceText(row, "UserCode");
    TDialogRequest r;
    // The field names must match those the dialog's Register reads. They are not the grid's names:
    // DefTillNo travels as edTillNo and UserGroup as xUserGroup.
    r.Kind = QStringLiteral("COF070A");
    r.Fields.insert("edUserCode", user);
    r.Fields.insert("edUserName", grdUsers->SourceText(row, "UserName"));
    r.Fields.insert("edTillNo", grdUsers->SourceText(row, "DefTillNo"));
    r.Fields.insert("xUserGroup", grdUsers->SourceText(row, "UserGroup"));
    r.Fields.insert("edGroupDesc", grdUsers->SourceText(row, "GroupDesc"));
    r.Fields.insert("edUserID", grdUsers->SourceText(row, "UserID"));
    dlg_Show(r);
    BuildGrid();
    // BuildGrid leaves the first row current, so the seek has to come after it.
    til_SeekRow(grdUsers, "UserCode", user);
}

void TfrmCOF070::RePrintKey()
{
    // Cleared first, so a message about the previous user does not stay beside the next one.
    sg_ClearStatusMessage(StatusBar, 1);
    const int row = grdUsers->CurrentSourceRow();
    if (row < 0)
        return;
    // The print routine takes no arguments; these three variables are its input and must be set
    // before the call.
    stskUserCode = grdUsers->SourceText(row, "UserCode");
    stskUserName = grdUsers->SourceText(row, "UserName");
    stskKey = grdUsers->SourceText(row, "SuperCardNo").trimmed();
    // Up to 9 characters after trimming count as no key: an empty card number has 0 and is
    // refused, while one of 10 goes on to the printer.
    if (stskKey.size() <= 9) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("NO KEY WAS GENERATED FOR THIS USER"), StatusBar, 1);
        return;
    }
    // On false the reason is taken from stskMessage.
    if (!stsk_PrintSupervisorKey())
        sg_StatusMessage(QStringLiteral("Error"), stskMessage, StatusBar, 1);
}

void TfrmCOF070::Register()
{
    scr_Register(kCode, [] { return new TfrmCOF070; });
}
