/*
 * Lists the tills returned by the open-tills query and starts the opening dialog for the chosen
 * one. The first show event calls BuildGrid, which reads the query into m_rows, the model behind
 * the grid. OpenTill passes the RecID of the current row to POS110A, then rebuilds the list and
 * looks for that record again. Enter, a double click and the side bar button all lead to OpenTill.
 */
#include "POS110.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "SysTillCodes.h"
#include "SysTillOpen.h"
#include "SysFormWidgets.h"

#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS110");
// Serves both as the model's column headings and as the fields read from the query, so the two
// keep the same order. OpenTill needs RecID in it to identify the till.
const QStringList kFields{"Status", "TillNo", "CashupNo", "Name", "OpenFloat", "RecID"};
} // namespace

TfrmPOS110::TfrmPOS110(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Daily Functions : Open Tills"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("Open Till"), "btnOpenTill", "Enter", [this] { OpenTill(); });
    bar.Space();
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });

    m_rows = new QStandardItemModel(this);
    m_rows->setHorizontalHeaderLabels(kFields);
    grdTills = new TSysGrid(this);
    grdTills->setObjectName("grdTills");
    grdTills->ScreenID = kCode;
    grdTills->ExportName = kCode;
    grdTills->PrintTitle = "POS110 - " + windowTitle();
    grdTills->AddColumn("Status", QStringLiteral("Status"), 80);
    grdTills->AddColumn("TillNo", QStringLiteral("Till.No"), 60);
    grdTills->AddColumn("CashupNo", QStringLiteral("Cashup No."), 80, TGridColumnKind::Integer);
    grdTills->AddColumn("Name", QStringLiteral("Cashiers Name"), 200);
    grdTills->AddColumn("OpenFloat", QStringLiteral("Opening Float"), 90, TGridColumnKind::Float);
    grdTills->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    // With editing off, a double click is free to open the till instead of starting an editor in
    // the cell.
    grdTills->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTills->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTills->SetGroupByBoxVisible(false);
    grdTills->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addWidget(grdTills, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(700, 400);

    connect(grdTills->View(), &QAbstractItemView::doubleClicked, this,
            [this] { sg_Guard(kCode, "grdTillsDblClick", [this] { OpenTill(); }); });
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both need a
    // binding.
    til_Key(this, kCode, QKeySequence(Qt::Key_Return), "acOpenTillExecute", [this] { OpenTill(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Enter), "acOpenTillExecute", [this] { OpenTill(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
}

void TfrmPOS110::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { BuildGrid(); });
}

void TfrmPOS110::CommandKey(int character)
{
    til_GridCommand(grdTills, character, [this] { BuildGrid(); });
}

// Reads the whole list again and makes the first row current. Callers that want to keep the user's
// row must seek it afterwards, as OpenTill does.
void TfrmPOS110::BuildGrid()
{
    TQuery q(QStringLiteral("qryOpenTills"), &qData->Corvane);
    q.SQL << to_ListSQL();
    // The rows are cleared before the query opens, so a failed read leaves an empty grid and not
    // outdated tills.
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSTillMaster :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    // Only the Status value is translated, into its wording for this screen; a status without a
    // label is shown as its raw code.
    til_FillModel(m_rows, q, kFields, [](const QString& field, const QString& value) {
        if (field != QLatin1String("Status"))
            return value;
        const QString label = tcd_StatusLabel(value, TStatusWording::OpenTill);
        return label.isEmpty() ? value : label;
    });
    if (m_rows->rowCount() > 0)
        grdTills->SetCurrentSourceRow(0);
    grdTills->View()->setFocus();
}

void TfrmPOS110::OpenTill()
{
    const int row = grdTills->CurrentSourceRow();
    // Without a current row, as in an empty list, there is nothing to open.
    if (row < 0)
        return;
    // The RecID is copied before the dialog because BuildGrid deletes the rows. The row number
    // would not do for finding the till again: if row 0 drops out of the list, the till on row 3
    // moves to row 2.
    const QString recID = grdTills->SourceText(row, "RecID");
    TDialogRequest r;
    r.Kind = QStringLiteral("POS110A");
    r.Fields.insert("xRecID", recID);
    dlg_Show(r);
    BuildGrid();
    til_SeekRow(grdTills, "RecID", recID);
}

void TfrmPOS110::Register()
{
    scr_Register(kCode, [] { return new TfrmPOS110; });
}
