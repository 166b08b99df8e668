/*
 * Lists trigger rows from one of two tables and lets the user overwrite the status of the selected
 * ones. Register puts the caller's choice in xTillNo before the dialog runs; on the first show
 * FormShow derives sTable from it and BuildGrid queries that table into m_rows, the model behind
 * the grid. Resend, MarkAsError and Successful differ only in the status and texts they give
 * setStatus, which checks, asks, updates and then calls BuildGrid again. The order matters:
 * xTillNo, then sTable, then the query.
 */
#include "QOR800.h"

#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysOTLTrigStats.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysLoginReads.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "SysSQLBuild.h"

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("QOR800");




} // namespace

TfrmQOR800::TfrmQOR800(QWidget* parent)
    : QDialog(parent), qrySvrTrig(QStringLiteral("qrySvrTrig"), qData ? &qData->Corvane : nullptr)
{
    setObjectName("frmQOR800");
    setWindowTitle(QStringLiteral("Offline Tills - Trigger Monitor"));

    // the grid: read-only, several rows selectable, no group-by box and no
    // column filtering at the start
    grdTriggers = new TSysGrid(this);
    grdTriggers->setObjectName("grdTriggers");
    grdTriggers->ScreenID = kScreen;
    grdTriggers->PrintTitle = windowTitle();
    grdTriggers->ExportName = kScreen;
    // SelectedRecIDs reads this field back by name, and setStatus uses it as the key of its
    // updates.
    grdTriggers->AddColumn("RecID", QStringLiteral("RecID"), 60, TGridColumnKind::Integer, false);
    const int status = grdTriggers->AddColumn("StatusText", QStringLiteral("Status"), 60);
    grdTriggers->AddColumn("Text3", QStringLiteral("Till No."), 60);
    // Field names and captions cross here: SubAccount is captioned "TxTp", while the field TxTp is
    // captioned "Txan.Type". FormShow shows one of the two, depending on the table.
    grdTriggers->AddColumn("SubAccount", QStringLiteral("TxTp"), 70);
    grdTriggers->AddColumn("TxTp", QStringLiteral("Txan.Type"), 70, TGridColumnKind::Text, false);
    grdTriggers->AddColumn("CreateDate", QStringLiteral("Create Date"), 80);
    grdTriggers->AddColumn("DocNo", QStringLiteral("Document No."), 100);
    grdTriggers->AddColumn("Account", QStringLiteral("Account"), 90);
    grdTriggers->AddColumn("StockCode", QStringLiteral("Stock Code"), 110);
    grdTriggers->AddColumn("ReturnMsg", QStringLiteral("Return Message"), 220);
    grdTriggers->AddColumn("LinkCode", QStringLiteral("Link Code"), 90);
    grdTriggers->AddColumn("Description1", QStringLiteral("Description #1"), 200);
    grdTriggers->AddColumn("PriceCode", QStringLiteral("PriceCode"), 70, TGridColumnKind::Text, false);
    grdTriggers->AddColumn("Text1", QStringLiteral("Text1"), 150, TGridColumnKind::Text, false);
    grdTriggers->AddColumn("Text2", QStringLiteral("Text2"), 150, TGridColumnKind::Text, false);
    grdTriggers->AddColumn("CreateTime", QStringLiteral("Create Time"), 70);
    grdTriggers->AddColumn("CreateUser", QStringLiteral("Create User"), 80, TGridColumnKind::Text, false);
    grdTriggers->AddColumn("CreateMacID", QStringLiteral("Create Machine"), 110, TGridColumnKind::Text, false);
    grdTriggers->AddColumn("ProcessUser", QStringLiteral("Process User"), 80, TGridColumnKind::Text, false);
    grdTriggers->AddColumn("ProcessMacID", QStringLiteral("Process Machine"), 110, TGridColumnKind::Text, false);
    grdTriggers->SetColumnAlignment(status, Qt::AlignHCenter);
    grdTriggers->View()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdTriggers->SetGroupByBoxVisible(false);
    grdTriggers->SetColumnFiltering(false);
    // The grid works on m_rows itself, so BuildGrid only has to reload the model.
    grdTriggers->SetSourceModel(&m_rows);

    // the side bar; its keys work while the focus is on the screen
    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut);
    bar->AddGroup(QStringLiteral("Updates"));
    // The character in brackets in these three captions is the status the button writes; keep it
    // in step with the value passed to setStatus.
    btnResend = bar->AddButton(QStringLiteral("Resend [0]"), "btnResend", QString(), "acResendExecute",
                               [this] { Resend(); });
    btnMarkError = bar->AddButton(QStringLiteral("Mark as Error [X]"), "btnMarkError", QString(), "acMarkErrorExecute",
                                  [this] { MarkAsError(); });
    btnSuccessful = bar->AddButton(QStringLiteral("Successful  [9]"), "btnSuccessful", QString(), "acSuccessfulExecute",
                                   [this] { Successful(); });
    bar->AddGroup(QStringLiteral("Grid Options"));
    btnCustomise = bar->AddGridOption(TGridOption::Customise, grdTriggers, QKeySequence(Qt::CTRL | Qt::Key_1));
    btnGrouping = bar->AddGridOption(TGridOption::Grouping, grdTriggers, QKeySequence(Qt::CTRL | Qt::Key_2));
    btnSortGrid = bar->AddGridOption(TGridOption::SortFilter, grdTriggers, QKeySequence(Qt::CTRL | Qt::Key_3));
    btnExcel = bar->AddGridOption(TGridOption::Excel, grdTriggers, QKeySequence(Qt::CTRL | Qt::Key_4));
    bar->AddSpacing(12);
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "acExitExecute", [this] { close(); });
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("Offline Tills & Document Upload - Trigger Monitor"), 330);
    StatusBar->AddPanel(QString(), 300);

    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addWidget(grdTriggers, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1000, 560);
}

TfrmQOR800::~TfrmQOR800() = default;

void TfrmQOR800::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmQOR800::FormShow()
{
    // Set here as well as in showEvent, so that a direct call before the first show is not
    // followed by a second run.
    m_shown = true;
    sg_StatusMessage("Info", QStringLiteral("Press [Shift]+[LeftClick] for Multi-Line Select"), StatusBar, 2);
    // Only the exact text "HQ Uploads" selects SvrHQTrig; a till number, "Store Triggers" or an
    // empty value selects SvrTrig.
    sTable = xTillNo == QLatin1String("HQ Uploads") ? QStringLiteral("SvrHQTrig") : QStringLiteral("SvrTrig");
    sgrd_LoadGrids(grdTriggers, kScreen);
    const bool hq = sTable == QLatin1String("SvrHQTrig");
    // Done after sgrd_LoadGrids, so that the table in use has the last word on these two columns:
    // SubAccount for SvrTrig, TxTp for SvrHQTrig.
    grdTriggers->SetColumnVisible(grdTriggers->ColumnIndex("SubAccount"), !hq);
    grdTriggers->SetColumnVisible(grdTriggers->ColumnIndex("TxTp"), hq);
    BuildGrid();
}

void TfrmQOR800::BuildGrid()
{
    sg_SetCursor("BUSY");
    // The same query object serves every reload, so its old result, text and parameters are
    // dropped before lgn_PrepareServerTriggers fills it again.
    qrySvrTrig.Close();
    qrySvrTrig.Connection = &qData->Corvane;
    qrySvrTrig.SQL.clear();
    qrySvrTrig.Params.clear();
    lgn_PrepareServerTriggers(qrySvrTrig, sTable, xTillNo);
    try {
        qrySvrTrig.Open();
        m_rows.Load(qrySvrTrig);
    } catch (const EQorError& e) {
        // After a failure the grid is emptied, so no rows of an earlier load stay selectable. The
        // busy cursor is reset before the message appears.
        m_rows.Clear();
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: SvrTrig :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    sg_SetCursor("RESET");
    grdTriggers->View()->setFocus();
}

QList<int> TfrmQOR800::SelectedRecIDs() const
{
    QList<int> ids;
    const QItemSelectionModel* selection = grdTriggers->View()->selectionModel();
    if (!selection)
        return ids;
    for (const QModelIndex& index : selection->selectedRows()) {
        // The view's row numbers follow grouping and sorting, so each is mapped to its row in
        // m_rows before the record number is read.
        const int source = grdTriggers->Model()->SourceRow(index.row());
        if (source < 0)
            continue;   // a group row
        const int recID = grdTriggers->SourceText(source, "RecID").toInt();
        // Text that is no number converts to 0 and is dropped here. Selected rows reading 12,
        // blank, 15 and 12 give the list 12, 15.
        if (recID > 0 && !ids.contains(recID))
            ids << recID;
    }
    return ids;
}

void TfrmQOR800::setStatus(const QString& status, const QString& title, const QString& question)
{
    // The list is taken once, before any prompt, so the count in the question is the number of
    // rows the loop goes through. With nothing selected the method ends without a message.
    const QList<int> ids = SelectedRecIDs();
    if (ids.isEmpty())
        return;
    // Changing what the tills are sent is a right of its own (or a
    // supervisor's over-ride), not only a Yes.
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), kOTLTrigStatusRight, QStringLiteral("Y")))
        return;
    // The count replaces %1 in the question: three rows give "Resend the 3 Selected Trigger(s) ?".
    // Any answer but Yes leaves the rows as they were.
    if (!sg_AskYesNo(title, question.arg(ids.size())))
        return;
    // The table name is chosen again from two literals, so the text of the public field sTable
    // does not itself go into the SQL.
    const QString table = sTable == QLatin1String("SvrHQTrig") ? QStringLiteral("SvrHQTrig") : QStringLiteral("SvrTrig");
    // One transaction per row: a row that cannot be updated is reported by
    // the company module and the others are still updated.
    for (int recID : ids) {
        // For record 12 and Resend this sets Status to "0" where RecID is 12. The row's current
        // status is not part of the condition, so a change made since the grid was loaded is
        // overwritten.
        TUpdateSQL u(table);
        u.Set("Status", vt_Text(status));
        u.Where("RecID", vt_Integer(recID));
        sg_AddSQL(u.Text(), QStringLiteral("NEW"));
        qData->qor_ExecSQL(1);
    }
    // The rows are read again rather than edited in the model, so the grid shows what the table
    // holds, also for a row whose update failed.
    BuildGrid();
}

void TfrmQOR800::Resend()
{
    setStatus(QStringLiteral("0"), QStringLiteral("RESEND"), QStringLiteral("Resend the %1 Selected Trigger(s) ?"));
}

void TfrmQOR800::MarkAsError()
{
    setStatus(QStringLiteral("X"), QStringLiteral("MARK AS ERROR"),
              QStringLiteral("Mark the %1 Selected Trigger(s) as Error ?"));
}

void TfrmQOR800::Successful()
{
    setStatus(QStringLiteral("9"), QStringLiteral("SUCCESSFUL"),
              QStringLiteral("Mark the %1 Selected Trigger(s) as Successful ?"));
}

// This and the next three methods use the same TGridOption values as the side bar's grid buttons.
void TfrmQOR800::CustomiseGrid() { sgs_RunGridOption(TGridOption::Customise, grdTriggers, kScreen); }

void TfrmQOR800::ColumnGrouping() { sgs_RunGridOption(TGridOption::Grouping, grdTriggers, kScreen); }

void TfrmQOR800::SortGrid() { sgs_RunGridOption(TGridOption::SortFilter, grdTriggers, kScreen); }

void TfrmQOR800::ExportToExcel() { sgs_RunGridOption(TGridOption::Excel, grdTriggers, kScreen); }

void TfrmQOR800::closeEvent(QCloseEvent* e)
{
    qrySvrTrig.Close();
    QDialog::closeEvent(e);
}

void TfrmQOR800::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR800 f;
        // This must precede exec, because FormShow reads xTillNo during the first show.
        f.xTillNo = r.field("xTillNo");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        // Closes the query however exec ended, even if closeEvent did not run.
        f.qrySvrTrig.Close();
        return TDialogAnswer{};
    });
}
