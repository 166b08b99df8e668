/*
 * Lists tills with the details of their last log-in and opens the dialog POS081A for the selected
 * one. The first show calls BuildGrid, which runs the query and puts the rows into m_rows, the
 * model behind the grid. The button, F5 and a double click lead to Select, which hands the row's
 * record and till number to the dialog. Afterwards it reloads the list and searches for the same
 * till.
 */
#include "POS081.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysOfflineTills.h"
#include "SysFormWidgets.h"

#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS081");
// Names the query fields and, as header labels, the model columns, so the names must match those
// in AddColumn. RegRecID has a hidden column because Select passes it to the dialog.
const QStringList kFields{"TillNo", "CashierName", "LogInDate", "LogInTime", "LogInMacID", "OTSDate", "OTSTime",
                          "RegRecID"};
} // namespace

TfrmPOS081::TfrmPOS081(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Offline Till Control"));
    ActiveMask = QStringLiteral("YYY");
    InactiveMask = QStringLiteral("NNN");
    HasCommands = true;

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("Select"), "btnSelect", "F5", [this] { Select(); });
    bar.Space();
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });

    m_rows = new QStandardItemModel(this);
    m_rows->setHorizontalHeaderLabels(kFields);
    grdTills = new TSysGrid(this);
    grdTills->setObjectName("grdTills");
    grdTills->ScreenID = kCode;
    grdTills->AddColumn("TillNo", QStringLiteral("Till No."), 60);
    grdTills->AddColumn("CashierName", QStringLiteral("Cashier Name"), 180);
    grdTills->AddColumn("LogInDate", QStringLiteral("Last Log-in Date"), 100);
    grdTills->AddColumn("LogInTime", QStringLiteral("Last Log-In Time"), 100);
    grdTills->AddColumn("LogInMacID", QStringLiteral("Last Log-in MacID"), 130);
    grdTills->AddColumn("OTSDate", QStringLiteral("Last Svr.Date"), 90);
    grdTills->AddColumn("OTSTime", QStringLiteral("Last Svr.Time"), 90);
    grdTills->AddColumn("RegRecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    grdTills->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTills->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTills->SetGroupByBoxVisible(false);
    grdTills->SetSourceModel(m_rows);

    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addWidget(grdTills, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    resize(860, 380);

    connect(grdTills->View(), &QAbstractItemView::doubleClicked, this,
            [this] { sg_Guard(kCode, "grdTillsDblClick", [this] { Select(); }); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F5), "acSelectExecute", [this] { Select(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
}

void TfrmPOS081::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set before loading, so showing the form again does not repeat the query and move the user
    // off the selected row.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { BuildGrid(); });
}

void TfrmPOS081::CommandKey(int character)
{
    // Print, Excel and restore have nothing to do on this list.
    if (character == sgrd::cmdPRINT || character == sgrd::cmdGRIDEXCEL || character == sgrd::cmdGRIDRESTORE)
        return;
    // No reload function is passed here, so a grid command has no way to call BuildGrid.
    til_GridCommand(grdTills, character);
}

void TfrmPOS081::BuildGrid()
{
    TQuery q(QStringLiteral("qryOfflineTills"), &qData->Corvane);
    q.SQL << otc_ListSQL();
    // Cleared before the query is opened: a failure leaves an empty grid and no outdated tills.
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSTillMaster :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    til_FillModel(m_rows, q, kFields);
    // With a current row in place, F5 works at once without a click in the grid.
    if (m_rows->rowCount() > 0)
        grdTills->SetCurrentSourceRow(0);
    grdTills->View()->setFocus();
}

// Does nothing without a current row, as on an empty list.
void TfrmPOS081::Select()
{
    const int row = grdTills->CurrentSourceRow();
    if (row < 0)
        return;
    // Copied before the dialog opens, since the reload below replaces the rows and the row number
    // may no longer fit.
    const QString till = grdTills->SourceText(row, "TillNo");
    TDialogRequest r;
    r.Kind = QStringLiteral("POS081A");
    r.Fields.insert("xRecID", grdTills->SourceText(row, "RegRecID"));
    r.Fields.insert("xTillNo", till);
    dlg_Show(r);
    // Runs after a cancelled dialog too. BuildGrid makes the first row current, so the search has
    // to follow it: if till "03" was selected in the third row, the reload goes to row 0 and
    // til_SeekRow then looks for "03".
    BuildGrid();
    til_SeekRow(grdTills, "TillNo", till);
}

void TfrmPOS081::Register()
{
    // Passes on a function that creates the form when it is called, so none exists yet after
    // registering.
    scr_Register(kCode, [] { return new TfrmPOS081; });
}
