/*
 * Shows the list of airtime reconciliation batches and, from its New button, a modal dialog that
 * compares a file server's listing with a version typed by the user. The list screen loads its
 * grid on first show, on the restore command and each time the dialog closes. The dialog starts
 * with server settings in its edit boxes, lists the folder through its own Ftp member, and sorts
 * the lines into three views: raw, update files, and newer files. Both windows are reached by the
 * names given in Register, which has to run before either can be opened that way.
 */
#include "POS940.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysVoucherReads.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kList = QStringLiteral("POS940");
// Serves as the dialog's registration key, its request kind and its name in error reports, so
// Register and NewVoucher must keep using the same value.
const QString kDownload = QStringLiteral("POS940A");
const QString kCaption = QStringLiteral("Blue Label Air Time Recon.");

// The table starts with no rows and one column per caption. Callers must later pass their cells to
// addRow in the same order as these captions.
QTableWidget* stringGrid(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void addRow(QTableWidget* grid, const QStringList& cells)
{
    // The row count before the insert is also the index of the new last row: with 3 rows present,
    // row is 3 and the insert makes it the fourth. The table owns the items set into it, so
    // nothing here deletes them.
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

} // namespace

// ------------------------------------------------------------------ the list

TfrmPOS940::TfrmPOS940(QWidget* parent) : TQorScreen(kList, parent)
{
    setWindowTitle(kCaption);
    ActiveMask = QStringLiteral("YYYNYNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    btnNew = sg_SideBarButton(QStringLiteral("New Voucher"), "btnNew", "Insert", this);
    btnUpdate = sg_SideBarButton(QStringLiteral("Update Voucher"), "btnUpdate", "Enter", this);
    btnDelete = sg_SideBarButton(QStringLiteral("Delete Voucher"), "btnDelete", "Delete", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnNew);
    bar->addWidget(btnUpdate);
    bar->addWidget(btnDelete);
    bar->addSpacing(12);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdBatches = new TSysGrid(this);
    grdBatches->setObjectName("grdBatches");
    grdBatches->ScreenID = kList;
    grdBatches->ExportName = kList;
    grdBatches->AddColumn("Status", QStringLiteral("Status"), 50);
    grdBatches->AddColumn("BatchNo", QStringLiteral("Batch No."), 70, TGridColumnKind::Integer);
    grdBatches->AddColumn("BatchDate", QStringLiteral("Batch Date"), 80);
    grdBatches->AddColumn("BatchValue", QStringLiteral("Batch Value"), 90, TGridColumnKind::Float);
    grdBatches->AddColumn("BatchLines", QStringLiteral("No.of Lines"), 70, TGridColumnKind::Integer);
    grdBatches->AddColumn("FileName", QStringLiteral("Import File Name"), 220);
    grdBatches->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBatches->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBatches->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBatches->SetGroupByBoxVisible(false);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kList, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addWidget(grdBatches, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(720, 420);

    // "Update Voucher" and "Delete Voucher" have no action.
    connect(btnNew, &QToolButton::clicked, this, [this] { sg_Guard(kList, "acNewExecute", [this] { NewVoucher(); }); });
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    // The context limits Escape to the time when the focus is in this screen or one of its
    // children, so the key does not close it while another screen of the same window is in use.
    // Insert below follows the same rule.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { close(); });
    auto* ins = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    ins->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ins, &QShortcut::activated, this, [this] { sg_Guard(kList, "acNewExecute", [this] { NewVoucher(); }); });
}

void TfrmPOS940::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set before the load, so that a later show event, such as after hiding or minimising, does
    // not read the list again, even when the first load failed.
    m_shown = true;
    sg_Guard(kList, "FormShow", [this] { BuildGrid(); });
}

// Reads the batches afresh and gives them to the grid. When Open fails, the method returns before
// SetQuery, so the rows already shown remain. The busy cursor has to be reset on both ways out,
// and on failure this is done before the message appears.
void TfrmPOS940::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryRecon"), &qData->Corvane);
    vch_PrepareAirtimeRecons(q);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: POSAirtimeReconHdr :-\r" + e.Message, kList, "BuildGrid");
        return;
    }
    // The grid takes the query while it is still open; closing it first would leave SetQuery
    // without an open result to read.
    grdBatches->SetQuery(q);
    q.Close();
    sg_SetCursor("RESET");
    grdBatches->View()->setFocus();
}

// Asks for the dialog by its kind instead of creating it here, which leads to the function stored
// in Register. The list is rebuilt afterwards however the dialog was closed, because the answer
// carries nothing to tell the cases apart.
void TfrmPOS940::NewVoucher()
{
    TDialogRequest r;
    r.Kind = kDownload;
    dlg_Show(r);
    BuildGrid();
}

// Restore is handled by the screen itself, as it needs a new read of the data. Any other command
// goes to the grid unchanged.
void TfrmPOS940::CommandKey(int character)
{
    sg_Guard(kList, "FormKeyPress", [&] {
        if (character == sgrd::cmdGRIDRESTORE)
            BuildGrid();
        else
            grdBatches->ToolCommand(character);
    });
}

void TfrmPOS940::Register()
{
    scr_Register(kList, [] { return new TfrmPOS940; });
    dlg_RegisterScreen(kDownload, [](const TDialogRequest&) {
        // The dialog lives on the stack and exec blocks until it closes, so the dialog and its Ftp
        // member last for exactly one opening. It is positioned before exec, using the size the
        // constructor has set.
        TfrmPOS940A f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 1), sg_CentreTop(&f, 1));
        f.exec();
        return TDialogAnswer{};
    });
}

// ---------------------------------------------------------- the file check

TfrmPOS940A::TfrmPOS940A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS940A");
    setWindowTitle(QStringLiteral("Recon File Download"));

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName("pgcMain");

    tabUpgrade = new QWidget(pgcMain);
    lblUpToDate = new QLabel(QStringLiteral("Your Software is Up To Date"), tabUpgrade);
    lblUpToDate->setObjectName("lblUpToDate");
    lblUpToDate->setVisible(false);
    auto* u = new QVBoxLayout(tabUpgrade);
    u->addWidget(lblUpToDate, 0, Qt::AlignCenter);

    // This page lists only the newer files; the plain list of update files is on the System page,
    // together with the connection details.
    tabUpgrades = new QWidget(pgcMain);
    grdDownload = stringGrid(tabUpgrades, "grdDownload",
                             {QStringLiteral("File Name"), QStringLiteral("File Size"), QStringLiteral("Upgrade Version"),
                              QStringLiteral("Date Modified")});
    pbDownload = new QProgressBar(tabUpgrades);
    pbDownload->setObjectName("pbDownload");
    lblDownloading = new QLabel(QStringLiteral("Downloading File : "), tabUpgrades);
    lblDownloadData = new QLabel(QStringLiteral("Download Data"), tabUpgrades);
    auto* d = new QVBoxLayout(tabUpgrades);
    d->addWidget(grdDownload, 1);
    d->addWidget(lblDownloading);
    d->addWidget(pbDownload);
    d->addWidget(lblDownloadData);

    tabSystem = new QWidget(pgcMain);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(tabSystem);
        e->setObjectName(name);
        return e;
    };
    edHost = edit("edHost");
    edFolder = edit("edFolder");
    edUser = edit("edUser");
    edPassword = edit("edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    edPort = edit("edPort");
    // The validator stops letters and numbers above 65535 from being typed, but an empty box is
    // still possible, and toInt then turns it into port 0.
    edPort->setValidator(new QIntValidator(1, 65535, edPort));
    edLastVersion = edit("edLastVersion");
    lstListing = new QListWidget(tabSystem);
    lstListing->setObjectName("lstListing");
    grdFiles = stringGrid(tabSystem, "grdFiles",
                          {QStringLiteral("File Name"), QStringLiteral("File Version"), QStringLiteral("File Size"),
                           QStringLiteral("Date Modified")});
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("FTP Host Address"), edHost);
    f->addRow(QStringLiteral("FTP Download Folder"), edFolder);
    f->addRow(QStringLiteral("User Code"), edUser);
    f->addRow(QStringLiteral("Password"), edPassword);
    f->addRow(QStringLiteral("Port"), edPort);
    f->addRow(QStringLiteral("Last Version"), edLastVersion);
    auto* s = new QVBoxLayout(tabSystem);
    s->addLayout(f);
    s->addWidget(lstListing, 1);
    s->addWidget(grdFiles, 1);

    pgcMain->addTab(tabUpgrade, QStringLiteral("Corvane Upgrade"));
    pgcMain->addTab(tabUpgrades, QStringLiteral("Upgrades"));
    pgcMain->addTab(tabSystem, QStringLiteral("System"));
    // The dialog opens on the third tab, where the connection is entered; btnCheckClick moves to
    // one of the other two according to its result.
    pgcMain->setCurrentWidget(tabSystem);

    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Without this, pressing Enter in one of the edit boxes could trigger a button, since push
        // buttons in a QDialog are auto-default.
        b->setAutoDefault(false);
        return b;
    };
    btnBeginUpgrade = button(QStringLiteral("Begin Upgrade"), "btnBeginUpgrade");
    btnBeginUpgrade->setVisible(false);   // no action
    btnDisconnect = button(QStringLiteral("Disconnect"), "btnDisconnect");
    // Stays hidden until a check finds newer files, the one result after which btnCheckClick
    // leaves the connection for the user to end.
    btnDisconnect->setVisible(false);
    btnCheck = button(QStringLiteral("Check for New Files"), "btnCheck");
    btnClose = button(QStringLiteral("Close"), "btnClose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBeginUpgrade);
    buttons->addWidget(btnDisconnect);
    buttons->addStretch();
    buttons->addWidget(btnCheck);
    buttons->addWidget(btnClose);

    auto* v = new QVBoxLayout(this);
    v->addWidget(pgcMain, 1);
    v->addLayout(buttons);
    resize(640, 520);

    connect(btnCheck, &QPushButton::clicked, this,
            [this] { sg_Guard(kDownload, "btnCheckClick", [this] { btnCheckClick(); }); });
    connect(btnDisconnect, &QPushButton::clicked, this,
            [this] { sg_Guard(kDownload, "btnDisconnectClick", [this] { btnDisconnectClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPOS940A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kDownload, "FormShow", [this] { FormShow(); });
}

// Ends the connection before the window goes, whatever the last check left behind.
void TfrmPOS940A::closeEvent(QCloseEvent* e)
{
    Ftp.Disconnect();
    QDialog::closeEvent(e);
}

// Host, user and password come from the stored settings, while port and folder get fixed starting
// values. All five can be overtyped before a check and nothing here writes them back. The flag is
// set here as well, so that a direct call made before the window is shown is not repeated by
// showEvent.
void TfrmPOS940A::FormShow()
{
    m_shown = true;
    const TReconServerSettings s = rcn_ServerSettings();
    edHost->setText(s.Host);
    edUser->setText(s.User);
    edPassword->setText(s.Password);
    edPort->setText(QStringLiteral("22"));
    edFolder->setText(QStringLiteral("\\"));
}

// Fetches the folder listing and fills three views from it. If 5 lines arrive, 2 of them are
// update files and 1 of those is newer than the last version, lstListing gets 5 entries, grdFiles
// 2 rows and grdDownload 1. The last count alone decides which page is shown at the end.
void TfrmPOS940A::btnCheckClick()
{
    QStringList lines;
    sg_SetCursor("BUSY");
    // The whole dialog is disabled during the call, so its buttons and edits take no input if
    // events are handled meanwhile. The password is passed untrimmed, unlike host, port and user,
    // because spaces may belong to it.
    setEnabled(false);
    const bool listed = Ftp.List(edHost->text().trimmed(), edPort->text().trimmed().toInt(), edUser->text().trimmed(),
                                 edPassword->text(), edFolder->text(), lines);
    setEnabled(true);
    sg_SetCursor("RESET");
    if (!listed) {
        sg_ShowError("999999", Ftp.ErrorText, kDownload, "btnCheckClick");
        return;
    }

    // Old results are cleared only after a successful listing, so a failed check leaves the
    // previous ones on view. Without the clearing, a repeated check would add its rows below the
    // old ones.
    lstListing->clear();
    lstListing->addItems(lines);
    grdFiles->setRowCount(0);
    grdDownload->setRowCount(0);
    QList<TReconListing> files;
    for (const QString& line : lines) {
        const TReconListing l = rcn_ParseListingLine(line);
        // Lines that are not update files appear in the raw listing only and take no part in the
        // version comparison.
        if (!l.UpdateFile)
            continue;
        files << l;
        addRow(grdFiles, {l.Name, l.Version, QString::number(l.Size), l.Modify});
    }
    const QString last = edLastVersion->text().trimmed();
    // Size stands before version here, the reverse of grdFiles, to match the captions of
    // grdDownload. Size and date are also turned into display text, where grdFiles shows them as
    // parsed.
    for (const TReconListing& l : files)
        if (rcn_IsNewer(l.Version, last))
            addRow(grdDownload, {l.Name, rcn_SizeText(l.Size), l.Version, rcn_ModifyText(l.Modify)});

    if (grdDownload->rowCount() > 0) {
        btnBeginUpgrade->setVisible(true);
        btnDisconnect->setVisible(true);
        btnCheck->setVisible(false);
        // With newer files listed, Close stays disabled until btnDisconnectClick enables it, so
        // the user is led to end the connection first.
        btnClose->setEnabled(false);
        pgcMain->setCurrentWidget(tabUpgrades);
    } else {
        // This branch is also reached when the folder holds no update files at all, since only the
        // number of newer ones is tested. Nothing more is needed from the server, so the
        // connection ends at once.
        lblUpToDate->setVisible(true);
        pgcMain->setCurrentWidget(tabUpgrade);
        Ftp.Disconnect();
    }
}

// The only place that enables Close again after newer files were found. Enabling the whole dialog
// would not do it, because a child disabled by itself stays disabled.
void TfrmPOS940A::btnDisconnectClick()
{
    Ftp.Disconnect();
    btnClose->setEnabled(true);
}
