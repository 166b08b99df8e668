/*
 * Lists one till's audit rows for reading only, with no way on to a detail screen. On the first
 * show event the till number and name move from the shared xRetStr slots into the header fields,
 * and BuildGrid queries by the number found there. While the model is being filled, stored
 * function codes are replaced by readable labels. CommandKey passes BuildGrid along as the reload
 * action, so a reload stays with the same till.
 */
#include "POS010C.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysStatusBar.h"
#include "SysTillCodes.h"
#include "SysFormWidgets.h"
#include "TillViewParts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS010C");
// Serves as the model's header labels and as the field order for filling it. The AddColumn calls
// in the constructor follow the same order, so a field that is added or moved has to change in
// both places.
const QStringList kFields{"FunctionCode", "Details", "DTODate", "DTOTime", "DTOUser", "UnlockKey",
                          "RecID",        "CO",      "Branch",  "TillNo",  "DTOMacID"};
} // namespace

TfrmPOS010C::TfrmPOS010C(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Point of Sale : Till Audit Trail"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });

    m_rows = new QStandardItemModel(this);
    m_rows->setHorizontalHeaderLabels(kFields);
    grdAudit = new TSysGrid(this);
    grdAudit->setObjectName("grdAudit");
    grdAudit->ScreenID = kCode;
    grdAudit->ExportName = kCode;
    grdAudit->PrintTitle = QStringLiteral("POS010C - Till Archive");
    grdAudit->AddColumn("FunctionCode", QStringLiteral("Function"), 100);
    grdAudit->AddColumn("Details", QStringLiteral("Details"), 300);
    grdAudit->AddColumn("DTODate", QStringLiteral("TimeStamp : Date"), 90);
    grdAudit->AddColumn("DTOTime", QStringLiteral("TimeStamp : Time"), 80);
    grdAudit->AddColumn("DTOUser", QStringLiteral("TimeStamp : User"), 90);
    grdAudit->AddColumn("UnlockKey", QStringLiteral("Unlock Key"), 110);
    // From here on the columns are hidden. They still have their place in kFields, so the
    // positions of grid and model continue to match.
    grdAudit->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    grdAudit->AddColumn("CO", QStringLiteral("Company"), 50, TGridColumnKind::Text, false);
    grdAudit->AddColumn("Branch", QStringLiteral("Branch"), 50, TGridColumnKind::Text, false);
    grdAudit->AddColumn("TillNo", QStringLiteral("Till No."), 50, TGridColumnKind::Text, false);
    grdAudit->AddColumn("DTOMacID", QStringLiteral("TimeStamp : Machine"), 100, TGridColumnKind::Text, false);
    grdAudit->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAudit->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAudit->SetGroupByBoxVisible(false);
    grdAudit->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* right = new QVBoxLayout;
    // Supplies edTillNo and edName, which have to exist before showEvent writes to them.
    right->addLayout(til_ViewerHeader(this, edTillNo, edName));
    right->addWidget(grdAudit, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(860, 420);
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
}

// Only the first show event loads the screen. By a later one the return values have been cleared
// or may belong to another screen, and the header would lose its till.
void TfrmPOS010C::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set ahead of the guarded work, so a failed load isn't tried again on the next show event.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        edTillNo->setText(xRetStr[1]);
        edName->setText(xRetStr[2]);
        // Comes after both reads, as the values have to be in the header before they are cleared;
        // BuildGrid needs only the header.
        sg_ClearReturnValues(QString());
        BuildGrid();
    });
}

void TfrmPOS010C::CommandKey(int character)
{
    til_GridCommand(grdAudit, character, [this] { BuildGrid(); });
}

// Reloads the audit rows of the till in edTillNo and selects the first one, if there is any.
void TfrmPOS010C::BuildGrid()
{
    TQuery q(QStringLiteral("qryTillAudit"), &qData->Corvane);
    til_PrepareTillAudit(q, edTillNo->text());
    // Emptied before the query runs: after an error the grid is blank and can't be taken for a
    // current list.
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSTillAudit :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    // The function is given the field name with each value and changes FunctionCode alone; the
    // other fields pass through as they are. The model then holds the label, so code that reads
    // this column back from the grid gets the label and not the stored code.
    til_FillModel(m_rows, q, kFields, [](const QString& field, const QString& value) {
        return field == QLatin1String("FunctionCode") ? tcd_AuditLabel(value, TAuditWording::AuditTrail) : value;
    });
    if (m_rows->rowCount() > 0)
        grdAudit->SetCurrentSourceRow(0);
    grdAudit->View()->setFocus();
}

// The factory returns a new screen on each call, so each one takes in its own till.
void TfrmPOS010C::Register()
{
    scr_Register(kCode, [] { return new TfrmPOS010C; });
}
