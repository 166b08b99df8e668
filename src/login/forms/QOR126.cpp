/*
 * Shows the day-end runs in a grid and opens the log of a chosen run in a dialog of its own.
 * BuildGrid copies the query into a model that the grid displays, and ViewLogs and DeleteRun take
 * their values from the current row of that model. Only the RecID travels to the single-run
 * dialog, which reads the full row again for itself. Register has to be called before either can
 * be opened by name: the list is registered as a screen, the single run as a dialog.
 */
#include "QOR126.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysAdmin.h"
#include "SysFormParts.h"
#include "SysFormWidgets.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysLoginReads.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kList = QStringLiteral("QOR126");
const QString kRun = QStringLiteral("QOR126A");

// Makes a display field of fixed width. The parent owns it, so callers keep the pointer without
// deleting it.
QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFixedWidth(width);
    return e;
}

} // namespace

// ------------------------------------------------------------------ the list

TfrmQOR126::TfrmQOR126(QWidget* parent) : TQorScreen(kList, parent)
{
    setWindowTitle(QStringLiteral("View Day-End Processes"));
    ActiveMask = QStringLiteral("YYYNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    btnViewLogs = sg_SideBarButton(QStringLiteral("View Logs"), "btnViewLogs", "F2", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnViewLogs);
    bar->addSpacing(12);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    m_rows = new QStandardItemModel(this);
    // BuildGrid appends its items in exactly this order, so a column added here needs a matching
    // one there. The raw Status has no grid column, but DeleteRun looks it up by name.
    m_rows->setHorizontalHeaderLabels({"RecID", "RunDate", "MonthEnd", "StartDate", "StartTime", "EndDate", "EndTime",
                                       "Status", "StatusText"});
    grdRuns = new TSysGrid(this);
    grdRuns->setObjectName("grdRuns");
    grdRuns->ScreenID = kList;
    grdRuns->PrintTitle = windowTitle();
    grdRuns->ExportName = kList;
    grdRuns->AddColumn("RunDate", QStringLiteral("Run Date"), 80);
    const int monthEnd = grdRuns->AddColumn("MonthEnd", QStringLiteral("M/End"), 50);
    grdRuns->AddColumn("StartDate", QStringLiteral("Start Date"), 80);
    grdRuns->AddColumn("StartTime", QStringLiteral("Start Time"), 70);
    grdRuns->AddColumn("EndDate", QStringLiteral("End Date"), 80);
    grdRuns->AddColumn("EndTime", QStringLiteral("End Time"), 70);
    grdRuns->AddColumn("StatusText", QStringLiteral("Status"), 110);
    grdRuns->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    // AddColumn's return value ties the delegate to the M/End column wherever that column stands.
    // The view does not take ownership of a delegate, so it is given the view as parent to be
    // freed with it.
    grdRuns->View()->setItemDelegateForColumn(monthEnd, new TTillCheckDelegate(grdRuns->View()));
    // The grid is for viewing: no edit can start, and a click selects one whole row, which is the
    // run that the actions work on.
    grdRuns->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRuns->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRuns->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRuns->SetGroupByBoxVisible(false);
    grdRuns->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kList, 70);
    StatusBar->AddPanel(QStringLiteral("View End-of Day Logs"), 300);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addWidget(grdRuns, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(720, 420);

    const TSlotGuard guard(kList);
    connect(btnViewLogs, &QToolButton::clicked, this, guard("acViewLogsExecute", [this] { ViewLogs(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("acExitExecute", [this] { close(); }));
    connect(grdRuns->View(), &QAbstractItemView::doubleClicked, this,
            guard("grdRunsDblClick", [this] { ViewLogs(); }));
    // Binds a key to a guarded action. The context limits it to times when the focus is inside
    // this screen, so other open screens can use F2 and Esc for themselves. run is captured by
    // value because the lambda outlives this constructor; routine can stay a plain pointer because
    // string literals are passed.
    const auto key = [this](const QKeySequence& seq, std::function<void()> run, const char* routine) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [run, routine] { sg_Guard(kList, QString::fromLatin1(routine), run); });
    };
    key(QKeySequence(Qt::Key_F2), [this] { ViewLogs(); }, "acViewLogsExecute");
    key(QKeySequence(Qt::Key_Escape), [this] { close(); }, "acExitExecute");
    // Deleting has no button in the side bar and is reached by this key alone.
    key(QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DeleteRun(); }, "grdRunsKeyDown");
}

void TfrmQOR126::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // Later show events keep the loaded rows and the user's place in the grid.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kList, "FormShow", [this] { BuildGrid(); });
}

// Reloads the whole list, on the first show and again after a delete. The busy cursor must be
// reset on each way out, so a new early return needs its own RESET.
void TfrmQOR126::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryEODLog"), &qData->Corvane);
    lgn_PrepareDayEndRuns(q);
    // Emptied before the query is opened, so a failed read leaves an empty grid and not rows from
    // the previous load.
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        // Reset before the message, so the user does not face the error with a busy cursor.
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: SysEODLog :-\r" + e.Message, kList, "BuildGrid");
        return;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        QList<QStandardItem*> row;
        for (const char* f : {"RecID", "RunDate", "MonthEnd", "StartDate", "StartTime", "EndDate", "EndTime", "Status"})
            row << new QStandardItem(q.FieldByName(QString::fromLatin1(f)).AsString());
        // The ninth column is the readable form of the eighth. Keeping both lets the code test the
        // raw value while the user sees the text.
        row << new QStandardItem(eod_StatusText(q.FieldByName("Status").AsString(), true));
        m_rows->appendRow(row);
    }
    q.Close();
    // Selecting the first run lets F2 work straight after loading. An empty list has no row to
    // select.
    if (m_rows->rowCount() > 0)
        grdRuns->SetCurrentSourceRow(0);
    sg_SetCursor("RESET");
    grdRuns->View()->setFocus();
}

void TfrmQOR126::ViewLogs()
{
    const int row = grdRuns->CurrentSourceRow();
    // A negative row means that no run is selected, as in an empty list.
    if (row < 0)
        return;
    TDialogRequest r;
    r.Kind = kRun;
    // Sent as text, for example "57", and turned back into a number by the handler in Register.
    r.Fields.insert("xRecID", grdRuns->SourceText(row, "RecID"));
    dlg_Show(r);
}

// Deletes the selected run after three checks: it is not running, the user has the right, and the
// user confirms. The question comes last, so nobody is asked to confirm a delete that would then
// be refused.
void TfrmQOR126::DeleteRun()
{
    const int row = grdRuns->CurrentSourceRow();
    if (row < 0)
        return;
    const QString recID = grdRuns->SourceText(row, "RecID");
    // Tests the stored code and not StatusText, so the wording shown to the user can change
    // without affecting this rule. "1" marks a run in progress.
    if (grdRuns->SourceText(row, "Status") == QLatin1String("1")) {
        dlg_MessageBox(QStringLiteral("A Day-End process that is running cannot be deleted."), "WARNING");
        return;
    }
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), kDayEndDeleteRight, QStringLiteral("Y")))
        return;
    if (!sg_AskYesNo(QStringLiteral("DELETE"), "Delete the Day-End process of " + grdRuns->SourceText(row, "RunDate") +
                                                   " ?"))
        return;
    lgn_DeleteDayEndRun(recID);
    // Reads the list again instead of removing one row, so the grid shows what the table now
    // holds. The selection goes back to the first run.
    BuildGrid();
}

void TfrmQOR126::Register()
{
    scr_Register(kList, [] { return new TfrmQOR126; });
    dlg_RegisterScreen(kRun, [](const TDialogRequest& r) {
        TfrmQOR126A f(QApplication::activeWindow());
        // Set before exec(), as the first show loads the run. A missing or non-numeric field gives
        // 0.
        f.xRecID = r.field("xRecID").toInt();
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}

// ------------------------------------------------------------ the single run

TfrmQOR126A::TfrmQOR126A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmQOR126A");
    setWindowTitle(QStringLiteral("View Day-End Log"));
    edRunDate = readOnlyEdit(this, "edRunDate", 90);
    edStartDate = readOnlyEdit(this, "edStartDate", 90);
    edStartTime = readOnlyEdit(this, "edStartTime", 70);
    edEndDate = readOnlyEdit(this, "edEndDate", 90);
    edEndTime = readOnlyEdit(this, "edEndTime", 70);
    edStatus = readOnlyEdit(this, "edStatus", 120);
    chkMonthEnd = new QCheckBox(QStringLiteral("Month-End Run"), this);
    chkMonthEnd->setObjectName("chkMonthEnd");
    // Together with NoFocus this makes the box display-only for both mouse and keyboard, without
    // the greyed look of a disabled control.
    chkMonthEnd->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkMonthEnd->setFocusPolicy(Qt::NoFocus);
    edDTODate = readOnlyEdit(this, "edDTODate", 90);
    edDTOTime = readOnlyEdit(this, "edDTOTime", 70);
    edDTOUser = readOnlyEdit(this, "edDTOUser", 90);
    edDTOMacID = readOnlyEdit(this, "edDTOMacID", 160);
    memLog = new QPlainTextEdit(this);
    memLog->setObjectName("memLog");
    memLog->setReadOnly(true);

    // Puts one or two fields on a form row; b may be null for a single one. The stretch takes up
    // the spare width, so the fixed-width fields stay at the left.
    auto pair = [this](QLineEdit* a, QLineEdit* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        if (b)
            h->addWidget(b);
        h->addStretch();
        return h;
    };
    auto* run = new QFormLayout;
    run->addRow(QStringLiteral("Run Date"), pair(edRunDate, nullptr));
    run->addRow(QStringLiteral("Start Date/Time"), pair(edStartDate, edStartTime));
    run->addRow(QStringLiteral("End Date/Time"), pair(edEndDate, edEndTime));
    run->addRow(QStringLiteral("Status"), pair(edStatus, nullptr));
    run->addRow(QString(), chkMonthEnd);
    auto* stamp = new QGroupBox(QStringLiteral("[ Time Stamp ]"), this);
    auto* st = new QFormLayout(stamp);
    st->addRow(QStringLiteral("Date"), edDTODate);
    st->addRow(QStringLiteral("Time"), edDTOTime);
    st->addRow(QStringLiteral("User Code"), edDTOUser);
    st->addRow(QStringLiteral("Machine"), edDTOMacID);
    auto* top = new QHBoxLayout;
    top->addLayout(run);
    top->addWidget(stamp);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName("btnExit");
    auto* status = new TStatusBar(this);
    status->AddPanel(kRun, 70);
    status->AddPanel(QStringLiteral("View End-of Day Log"), 300);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(memLog, 1);
    v->addLayout(buttons);
    v->addWidget(status);
    resize(640, 520);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);   // Esc rejects a dialog too
}

void TfrmQOR126A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The run is loaded once; showing the dialog again does not repeat the query.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kRun, "FormShow", [this] { ExtractData(); });
}

void TfrmQOR126A::ExtractData()
{
    // Also set here, so that a call made before the dialog is shown counts as the load and
    // showEvent does not read a second time.
    m_shown = true;
    TQuery q(QStringLiteral("qryEODLog"), &qData->Corvane);
    lgn_PrepareDayEndRun(q, xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        // After the error is reported the dialog stays open with its fields empty.
        sg_ShowError("999999", "SQL Error on Table: SysEODLog :-\r" + e.Message, kRun, "ExtractData");
        return;
    }
    // No row for xRecID is not treated as an error: the fields simply stay blank.
    if (q.IsEmpty())
        return;
    // Reads a field of the current row as text. It holds q by reference, so it can be used only
    // while the query lives, which is to the end of this method.
    const auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString(); };
    edRunDate->setText(f("RunDate"));
    edStartDate->setText(f("StartDate"));
    edStartTime->setText(f("StartTime"));
    edEndDate->setText(f("EndDate"));
    edEndTime->setText(f("EndTime"));
    edDTODate->setText(f("DTODate"));
    edDTOTime->setText(f("DTOTime"));
    edDTOUser->setText(f("DTOUser"));
    edDTOMacID->setText(f("DTOMacID"));
    memLog->setPlainText(f("LogData"));
    // Only an exact "Y" ticks the box; "N", an empty value or a small "y" leaves it clear.
    chkMonthEnd->setChecked(f("MonthEnd") == QLatin1String("Y"));
    // The list passes true as the second argument where this passes false, so the two need not
    // show the same text for one status.
    edStatus->setText(eod_StatusText(f("Status"), false));
}
