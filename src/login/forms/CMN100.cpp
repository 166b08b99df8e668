/*
 * Lists release notes from the common database and opens the note or the PDF of the selected row.
 * FormShow reads the cloud settings and the customer number, which decide the buttons on offer,
 * and then calls BuildGrid. BuildGrid is the one place that fills m_rows; the filter buttons set
 * sCustIDFilter and call it again, and so does a refresh from the cloud. The detail screens are
 * reached through dialog requests, with the PDF's bytes travelling in the global xMemStream.
 */
#include "CMN100.h"

#include "DataQuery.h"
#include "DataUCMN.h"
#include "SysAdmin.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysLoginReads.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("CMN100");
// These names serve as the model's headers and as the query's field names, in the same order, so
// the values line up with the headers. RecID, CustID and HasPDF have no grid column, but stay in
// the model; ViewNote reads RecID from there.
const char* const kFields[] = {"RecID",  "ReleaseID", "ReleaseDate", "Version",     "ModCode", "CustID",
                               "TaskID", "Title",     "TaskType",    "ImageLoaded", "HasPDF"};
} // namespace

TfrmCMN100::TfrmCMN100(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN100");
    setWindowTitle(QStringLiteral("Corvane SystemUpgrades : Release Notes"));
    btnViewNote = sg_SideBarButton(QStringLiteral("View Note"), "btnViewNote", "Enter", this);
    btnViewPDF = sg_SideBarButton(QStringLiteral("View Release PDF"), "btnViewPDF", "F7", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    btnMyNotes = sg_SideBarButton(QStringLiteral("View My Notes"), "btnMyNotes", QString(), this);
    btnRestore = sg_SideBarButton(QStringLiteral("Restore Grid"), "btnRestore", QString(), this);
    btnRefresh = sg_SideBarButton(QStringLiteral("Refresh from Cloud"), "btnRefresh", "F11", this);
    lblCustomer = new QLabel(this);
    lblCustomer->setObjectName("lblCustomer");
    // Adding a button to the layout makes the group box its parent, so hiding a group hides its
    // heading and buttons together.
    const auto group = [this](const QString& heading, std::initializer_list<QWidget*> widgets) {
        auto* w = new QWidget(this);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(1);
        v->addWidget(sg_SideBarHeading(heading, w));
        for (QWidget* x : widgets)
            v->addWidget(x);
        return w;
    };
    auto* options = group(QStringLiteral("Options"), {btnViewNote, btnViewPDF, btnExit});
    grpFilters = group(QStringLiteral("Filters"), {btnMyNotes, btnRestore});
    grpFunctions = group(QStringLiteral("Functions"), {btnRefresh});
    auto* bar = new QVBoxLayout;
    bar->addWidget(options);
    bar->addWidget(grpFilters);
    bar->addWidget(grpFunctions);
    bar->addStretch();
    bar->addWidget(lblCustomer);
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(160);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    m_rows = new QStandardItemModel(this);
    QStringList headers;
    for (const char* f : kFields)
        headers << QString::fromLatin1(f);
    m_rows->setHorizontalHeaderLabels(headers);
    grdNotes = new TSysGrid(this);
    grdNotes->setObjectName("grdNotes");
    grdNotes->ScreenID = kScreen;
    // Each column names a header of the source model, so a field shown here must also stand in
    // kFields.
    grdNotes->AddColumn("ReleaseDate", QStringLiteral("Release Date"), 80);
    grdNotes->AddColumn("TaskID", QStringLiteral("Ticket No."), 80);
    grdNotes->AddColumn("ModCode", QStringLiteral("Module"), 60);
    grdNotes->AddColumn("Version", QStringLiteral(" Version"), 80);
    grdNotes->AddColumn("Title", QStringLiteral("Desciption"), 300);
    grdNotes->AddColumn("TaskType", QStringLiteral("  Type"), 70);
    grdNotes->AddColumn("ImageLoaded", QStringLiteral("Image"), 50);
    grdNotes->AddColumn("ReleaseID", QStringLiteral("Release ID"), 70);
    grdNotes->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNotes->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNotes->SetGroupByBoxVisible(false);
    grdNotes->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->AddPanel(QString(), 200);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addWidget(grdNotes, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(960, 560);

    // Sends each button through sg_Guard under its own routine name, so an error thrown by the
    // action is dealt with there and does not escape into Qt's event loop.
    const auto wire = [this](QToolButton* b, const char* routine, std::function<void()> run) {
        connect(b, &QToolButton::clicked, this, [run, routine] { sg_Guard(kScreen, QString::fromLatin1(routine), run); });
    };
    wire(btnViewNote, "btnViewNoteClick", [this] { ViewNote(); });
    wire(btnViewPDF, "btnViewPDFClick", [this] { ViewPDF(); });
    wire(btnExit, "btnExitClick", [this] { reject(); });
    wire(btnMyNotes, "btnMyNotesClick", [this] {
        // The filter is only stored here; it takes effect when BuildGrid passes it to the query.
        sCustIDFilter = xCustomerID;
        BuildGrid();
    });
    wire(btnRestore, "btnRestoreClick", [this] {
        // Zero is the value FormShow starts with, so this brings back the opening list.
        sCustIDFilter = 0;
        BuildGrid();
    });
    wire(btnRefresh, "btnRefreshNotesClick", [this] { RefreshFromCloud(); });
    // Double click and shortcuts press the buttons instead of calling the methods, so they take
    // the same guarded path.
    connect(grdNotes->View(), &QAbstractItemView::doubleClicked, btnViewNote, &QToolButton::click);
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(f7, &QShortcut::activated, btnViewPDF, &QToolButton::click);
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(f11, &QShortcut::activated, this, [this] {
        if (btnRefresh->isEnabled())
            btnRefresh->click();
    });
}

void TfrmCMN100::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before the load, so a later show event keeps the user's filter and selected row.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmCMN100::FormShow()
{
    // Set here too, so that calling FormShow ahead of the first show does not make showEvent load
    // everything a second time.
    m_shown = true;
    // Reset first: when the read below fails, the error is shown and the screen carries on with
    // default settings, still listing the notes held locally.
    sCloud = TCloudSettings{};
    try {
        sCloud = rn_CloudSettings();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: vcControl :-\r" + e.Message, kScreen, "Get_CloudSettings");
    }
    lblCustomer->setText("Customer ID : " + QString::number(xCustomerID));
    sCustIDFilter = 0;
    const bool cloud = !sCloud.Host.trimmed().isEmpty();
    grpFunctions->setVisible(cloud);
    // Hiding the group is not enough, because click() also works on a hidden button and F11 would
    // still start a refresh. The shortcut asks for the enabled state.
    btnRefresh->setEnabled(cloud);
    // Without a customer number there is nothing to filter by, since 0 already means the opening
    // list.
    grpFilters->setVisible(xCustomerID != 0);
    btnMyNotes->setEnabled(xCustomerID != 0);
    lblCustomer->setVisible(xCustomerID != 0);
    BuildGrid();
}

void TfrmCMN100::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryNotes"), &cData->CorvaneCommon);
    lgn_PrepareReleaseNotes(q, sCustIDFilter);
    // The old rows go before the query is opened, so a failed read leaves an empty list and not
    // the result of an earlier filter.
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        // The cursor is put back before the message, so the user does not answer it under a busy
        // cursor.
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: vcSysUpgradeHdr :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        QList<QStandardItem*> row;
        // One item is made for each name in kFields, empty values included, so no column shifts.
        // appendRow hands the items over to the model.
        for (const char* f : kFields)
            row << new QStandardItem(q.FieldByName(QString::fromLatin1(f)).AsString());
        m_rows->appendRow(row);
    }
    sg_ClearStatusMessage(StatusBar, 1);
    sg_SetCursor("RESET");
    // Selecting the first row lets View Note and View Release PDF work without a click in the
    // grid.
    if (m_rows->rowCount() > 0)
        grdNotes->SetCurrentSourceRow(0);
    grdNotes->View()->setFocus();
}

void TfrmCMN100::ViewNote()
{
    const int row = grdNotes->CurrentSourceRow();
    // No row is current when the list is empty, so there is nothing to open.
    if (row < 0)
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN100A");
    // The record number travels as text, and the details screen turns it back into a number. The
    // release date goes along because that screen takes it from the request and not from its own
    // query.
    r.Fields.insert("xRecID", grdNotes->SourceText(row, "RecID"));
    r.Fields.insert("ReleaseDate", grdNotes->SourceText(row, "ReleaseDate"));
    if (dlg_CanShow(r.Kind))
        dlg_Show(r);
}

void TfrmCMN100::ViewPDF()
{
    const int row = grdNotes->CurrentSourceRow();
    if (row < 0)
        return;
    // Emptied first, so that a release without a PDF does not bring up the bytes left by an
    // earlier document or note picture.
    xMemStream.clear();
    TQuery q(QStringLiteral("qryPDF"), &cData->CorvaneCommon);
    lgn_PrepareReleasePdf(q, grdNotes->SourceText(row, "ReleaseID"));
    // Not caught here: a failing query leaves the method before the viewer is requested and ends
    // in the guard around the button.
    q.Open();
    if (!q.IsEmpty())
        xMemStream = q.FieldByName("PDFImage").AsBytes();
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR700");
    if (dlg_CanShow(r.Kind))
        dlg_Show(r);
}

void TfrmCMN100::RefreshFromCloud()
{
    // The checks run from cheapest to most intrusive: a host must be set, then the user needs the
    // right, and only then is the question asked. Any of them ends the method before the cloud is
    // contacted.
    if (sCloud.Host.trimmed().isEmpty())
        return;
    // Writing the cloud's notes into the common database needs its right.
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), kReleaseRefreshRight, QStringLiteral("Y")))
        return;
    sg_ClearStatusMessage(StatusBar, 1);
    if (!sg_AskYesNo(QStringLiteral("Cloud Download"), QStringLiteral("Refresh Release Notes ?")))
        return;
    sg_StatusMessage("Info", QStringLiteral("Connecting to the Cloud...."), StatusBar, 1);
    sg_SetCursor("BUSY");
    const TReleaseRefresh r = rn_RefreshFromCloud(sCloud);
    sg_SetCursor("RESET");
    // Without a connection the list is left as it stands; the grid is rebuilt only after a refresh
    // that got through.
    if (!r.Connected) {
        sg_ShowError("999-99", r.Error, kScreen, "btnRefreshNotesClick");
        return;
    }
    sg_StatusMessage(r.Failed == 0 ? "Msg" : "Error", rn_RefreshMessage(r), StatusBar, 1);
    BuildGrid();
}

void TfrmCMN100::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        // The active window becomes the parent, so the dialog stays in front of the screen it was
        // called from.
        TfrmCMN100 f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        // The caller gets an empty answer, as this screen only displays and has no choice to
        // report.
        return TDialogAnswer{};
    });
}
