/*
 * Shows the tills in a grid and opens the other till screens for the selected row. BuildGrid reads
 * the rows into m_rows, which the grid displays, and the actions read the current row back by
 * field name. Buttons, shortcuts and the double click lead to the same methods. Data passes to the
 * next screen through globals (xTillFunction, xTillRecID, xRetStr, xOpenFormTitle), which have to
 * be set before smdi_OpenForm. The editor reports a save by setting xDataChanged, and Activated
 * then rebuilds the list.
 */
#include "POS010.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysStatusBar.h"
#include "SysTillCodes.h"
#include "SysTillMaster.h"
#include "SysFormWidgets.h"

#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS010");
// The field order of m_rows. StatusCode has to stay last, since BuildGrid writes it by position:
// 18 names, so index 17. UnlockKey and StatusCode have no grid column but are read by
// ValidateDelete.
const QStringList kFields{"RecID",     "Status",    "TillNo",    "Name",        "OpenFloat",  "CloseFloat",
                          "OffLineTill", "ReliefTill", "ReturnTill", "AdminTill", "SysLock",   "ExpressTill",
                          "TellerTill", "CashDevice", "CashupNo",  "COFTillNo",  "UnlockKey", "StatusCode"};
} // namespace

TfrmPOS010::TfrmPOS010(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Till Master Maintenance"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("Add"), "btnAdd", "Insert", [this] { OpenTillEditor(1); });
    bar.Button(QStringLiteral("Update"), "btnUpdate", "Enter", [this] { OpenTillEditor(2); });
    bar.Button(QStringLiteral("Delete"), "btnDelete", "Delete", [this] { ValidateDelete(); });
    bar.Space();
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });
    bar.Space();
    bar.Heading(QStringLiteral("Utilities"));
    bar.Button(QStringLiteral("View History"), "btnHistory", "F5", [this] { ViewHistory(); });
    bar.Button(QStringLiteral("View Audit Trail"), "btnAudit", "F6", [this] { ViewAudit(); });
    bar.Button(QStringLiteral("Till Activity"), "btnActivity", "Ctrl+T", [this] { TillActivity(); });

    m_rows = new QStandardItemModel(this);
    grdTills = new TSysGrid(this);
    grdTills->setObjectName("grdTills");
    grdTills->ScreenID = kCode;
    grdTills->PrintTitle = QStringLiteral("POS010 - Till Master List");
    grdTills->ExportName = kCode;
    grdTills->AddColumn("Status", QStringLiteral("Status"), 70);
    grdTills->AddColumn("TillNo", QStringLiteral("Till No."), 60);
    grdTills->AddColumn("Name", QStringLiteral("Cashiers Name"), 170);
    grdTills->AddColumn("OpenFloat", QStringLiteral("Opening Float"), 90, TGridColumnKind::Float);
    grdTills->AddColumn("CloseFloat", QStringLiteral("Closing Float"), 90, TGridColumnKind::Float);
    const QList<QPair<const char*, const char*>> flags{{"OffLineTill", "Offline Till"}, {"ReliefTill", "Relief"},
                                                       {"ReturnTill", "Return"},        {"AdminTill", "Admin"},
                                                       {"SysLock", "Lock"},             {"ExpressTill", "Express"},
                                                       {"TellerTill", "Teller"}};
    // A view does not take ownership of a column delegate, so each one is given the view as its
    // parent.
    for (const auto& f : flags) {
        const int c = grdTills->AddColumn(f.first, QString::fromLatin1(f.second), 55);
        grdTills->View()->setItemDelegateForColumn(c, new TTillCheckDelegate(grdTills->View()));
    }
    grdTills->AddColumn("CashDevice", QStringLiteral("Cash Device"), 90);
    grdTills->AddColumn("CashupNo", QStringLiteral("Cashup No."), 80, TGridColumnKind::Integer);
    grdTills->AddColumn("COFTillNo", QStringLiteral("COF Till No."), 80);
    // Added as a hidden column: OpenTillEditor hands the value to the editor, and BuildGrid finds
    // the edited row by it.
    grdTills->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    grdTills->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTills->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTills->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTills->SetGroupByBoxVisible(false);
    grdTills->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    // Panel 1, where RangeTill writes its message; panel 0 holds the screen code.
    StatusBar->AddPanel(QString(), 400);

    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addWidget(grdTills, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(980, 440);

    connect(grdTills->View(), &QAbstractItemView::doubleClicked, this,
            [this] { sg_Guard(kCode, "grdTillsDblClick", [this] { OpenTillEditor(2); }); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Insert), "acAddExecute", [this] { OpenTillEditor(1); });
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // bound.
    til_Key(this, kCode, QKeySequence(Qt::Key_Return), "acUpdateExecute", [this] { OpenTillEditor(2); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Enter), "acUpdateExecute", [this] { OpenTillEditor(2); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Delete), "acDeleteExecute", [this] { ValidateDelete(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F5), "acHistoryExecute", [this] { ViewHistory(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F6), "acAuditExecute", [this] { ViewAudit(); });
    til_Key(this, kCode, QKeySequence(Qt::CTRL | Qt::Key_T), "acActivityExecute", [this] { TillActivity(); });
    til_Key(this, kCode, QKeySequence(Qt::CTRL | Qt::Key_R), "grdTillsKeyDown", [this] { RangeTill(); });
}

// The first show builds the list; later shows return early and leave refreshing to Activated. The
// offline column is hidden when sfqor_Check_OTL_Group returns false.
void TfrmPOS010::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        if (!sfqor_Check_OTL_Group())
            grdTills->SetColumnVisible(grdTills->ColumnIndex("OffLineTill"), false);
        BuildGrid();
    });
}

// Rereads the list only when xDataChanged is set, as the editor's Save does, so merely returning
// to this window keeps the grid as it is.
void TfrmPOS010::Activated()
{
    TQorScreen::Activated();
    sg_Guard(kCode, "FormActivate", [this] {
        if (xDataChanged)
            BuildGrid();
    });
}

void TfrmPOS010::CommandKey(int character) { til_GridCommand(grdTills, character); }

// Refills m_rows and, after a successful read, resets the globals that asked for it. When Open
// throws, the model is already empty but the flags are left alone, so an xDataChanged that was set
// makes the next activation try again.
void TfrmPOS010::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryTills"), &qData->Corvane);
    q.SQL << tm_ListSQL();
    m_rows->clear();
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        sg_ShowError("010-01", "SQL Error on Table: PosTillMaster\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    // Status and CashDevice become labels on their way into the model; the other fields go in as
    // read.
    til_FillModel(m_rows, q, kFields, [](const QString& field, const QString& value) {
        if (field == QLatin1String("Status"))
            return tcd_StatusLabel(value, TStatusWording::TillList);
        if (field == QLatin1String("CashDevice"))
            return tcd_CashDeviceLabel(value);
        return value;
    });
    // the codes beside their labels
    for (int r = 0; r < q.RecordCount(); ++r)
        m_rows->item(r, int(kFields.size()) - 1)->setText(q.text(r, q.FieldIndex("Status")));
    q.Close();
    // An edited till is selected again: RecID 42 is looked up as the text "42". Otherwise the
    // first row is taken, but only when no row is current.
    if (xTillRecID != 0)
        til_SeekRow(grdTills, "RecID", QString::number(xTillRecID));
    else if (m_rows->rowCount() > 0 && grdTills->CurrentSourceRow() < 0)
        grdTills->SetCurrentSourceRow(0);
    xDataChanged = false;
    xTillRecID = 0;
    xTillFunction = 0;
    sg_SetCursor("RESET");
    grdTills->View()->setFocus();
}

// Function 1 adds and 2 updates. An update needs a selected row; an add also works in an empty
// grid and passes RecID 0.
void TfrmPOS010::OpenTillEditor(int function)
{
    const int row = grdTills->CurrentSourceRow();
    if (function == 2 && row < 0)
        return;
    xTillFunction = function;
    xTillRecID = function == 2 ? grdTills->SourceText(row, "RecID").toInt() : 0;
    // Cleared before the editor opens, so that a flag found set afterwards stands for a change
    // made since.
    xDataChanged = false;
    xOpenFormTitle = "Maintain Till : " + (row < 0 ? QString() : grdTills->SourceText(row, "TillNo"));
    smdi_OpenForm(QStringLiteral("POS010A"), true, QStringLiteral("1"));
}

// Builds the till from the grid's values and lets tm_PrepareDelete judge it. A refusal is reported
// first, then a failed read; a plan with neither reaches the question. The list is reread only
// when tm_Delete returns true.
void TfrmPOS010::ValidateDelete()
{
    const int row = grdTills->CurrentSourceRow();
    if (row < 0)
        return;
    TTillRow till;
    for (const QString& f : {"RecID", "TillNo", "CashupNo", "UnlockKey"})
        till.Set(f, grdTills->SourceText(row, f));
    // The grid's Status holds a label, so the code is taken from StatusCode.
    till.Set("Status", grdTills->SourceText(row, "StatusCode"));
    const TTillDelete plan = tm_PrepareDelete(till);
    if (!plan.refusal.isEmpty()) {
        sg_ShowError("010-02", plan.refusal, kCode, "ValidateDelete");
        return;
    }
    if (!plan.readError.isEmpty()) {
        sg_ShowError("010-02", "SQL Error on Table: POSTillHistory :-\r" + plan.readError, kCode, "ValidateDelete");
        return;
    }
    sg_ClearSQL();
    if (!sg_AskYesNo(plan.title, plan.question))
        return;
    if (tm_Delete(plan))
        BuildGrid();
}

void TfrmPOS010::ViewHistory()
{
    const int row = grdTills->CurrentSourceRow();
    if (row < 0)
        return;
    // Has to come before the assignments to xRetStr, which it would otherwise wipe.
    sg_ClearReturnValues(QString());
    xRetStr[1] = grdTills->SourceText(row, "TillNo");
    xRetStr[2] = grdTills->SourceText(row, "Name");
    xOpenFormTitle = "View Till History : " + xRetStr[1];
    smdi_OpenForm(QStringLiteral("POS010B"), true, QStringLiteral("1"));
}

// Hands over the same values as ViewHistory: the till number in xRetStr[1] and the name in
// xRetStr[2].
void TfrmPOS010::ViewAudit()
{
    const int row = grdTills->CurrentSourceRow();
    if (row < 0)
        return;
    sg_ClearReturnValues(QString());
    xRetStr[1] = grdTills->SourceText(row, "TillNo");
    xRetStr[2] = grdTills->SourceText(row, "Name");
    xOpenFormTitle = "View Till Audit : " + xRetStr[1];
    smdi_OpenForm(QStringLiteral("POS010C"), true, QStringLiteral("1"));
}

void TfrmPOS010::TillActivity()
{
    const int row = grdTills->CurrentSourceRow();
    if (row < 0)
        return;
    sg_ClearReturnValues(QString());
    xRetStr[1] = grdTills->SourceText(row, "TillNo");
    xRetStr[2] = grdTills->SourceText(row, "Name");
    // The activity screen gets a date as well, in the third slot.
    xRetStr[3] = sg_GetDate(0);
    xOpenFormTitle = QStringLiteral("Till Activity");
    smdi_OpenForm(QStringLiteral("POS100B"), true, QString());
}

// Reached by Ctrl+R, without a button. Does nothing unless the selected till's OffLineTill is "Y";
// after a yes it sends the same POSTIL triggers as the editor does on saving an offline till.
void TfrmPOS010::RangeTill()
{
    const int row = grdTills->CurrentSourceRow();
    if (row < 0 || grdTills->SourceText(row, "OffLineTill") != QLatin1String("Y"))
        return;
    const QString tillNo = grdTills->SourceText(row, "TillNo");
    if (!sg_AskYesNo(QStringLiteral("Range to Offline Till"), "Re-Range TILL: " + tillNo))
        return;
    tm_SendOfflineTriggers(QStringLiteral("POSTIL"), tillNo);
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Till Info. Ranged"), StatusBar, 1);
}

void TfrmPOS010::Register()
{
    // The form is created without a parent each time the registered function is called.
    scr_Register(kCode, [] { return new TfrmPOS010; });
}
