/*
 * Lists manufacturers in a modal grid and hands back the code and name of the one picked. The
 * first showing, a search and Restore Grid all load through BuildGrid, which fills m_rows, the
 * model behind the grid. While the search panel is open it takes over Enter and Esc: Enter runs
 * the search and Esc only hides the panel. Select and ExitClick set xReturn before they close the
 * dialog, and the registered handler copies the public fields into the answer once exec returns.
 */
#include "QOR028.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysManufItems.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "forms/ListSearchPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("QOR028");
// Both texts serve as the panel's label and as the search switch: Search compares the label with
// kByCode to choose between the two modes.
const QString kByCode = QStringLiteral("Manufacture Code.");
const QString kByName = QStringLiteral("Manufacture Name.");
} // namespace

TfrmQOR028::TfrmQOR028(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmQOR028");
    setWindowTitle(QStringLiteral("Select Manufactures"));
    setModal(true);

    grdManufacturers = new TSysGrid(this);
    grdManufacturers->setObjectName("grdManufacturers");
    grdManufacturers->ScreenID = kScreen;
    grdManufacturers->AddColumn("ManufCode", QStringLiteral("Code"), 90);
    grdManufacturers->AddColumn("ManufName", QStringLiteral("ManufName"), 280);
    grdManufacturers->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdManufacturers->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdManufacturers->SetGroupByBoxVisible(false);
    grdManufacturers->SetColumnFiltering(false);
    grdManufacturers->SetSourceModel(&m_rows);

    pnlSearch = new TListSearchPanel(QStringLiteral("Search Manufacturers"), this);

    auto* bar = new TGridSideBar(this, kScreen, Qt::WindowShortcut, 110);
    bar->AddGroup(QStringLiteral("Options"));
    // Select and Exit get no key sequence here because keyPressEvent handles Enter and Esc, whose
    // meaning depends on whether the search panel is visible.
    btnSelect = bar->AddButton(QStringLiteral("Select"), "btnSelect", "Enter", "dxSelectClick", [this] { Select(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { ExitClick(); });
    bar->AddGroup(QStringLiteral("Search"));
    btnCode = bar->AddButton(QStringLiteral("Code"), "btnCode", "F2", "dxCodeClick", [this] { pnlSearch->Open(kByCode); },
                             QKeySequence(Qt::Key_F2));
    btnName = bar->AddButton(QStringLiteral("Name"), "btnName", "F3", "dxNameClick", [this] { pnlSearch->Open(kByName); },
                             QKeySequence(Qt::Key_F3));
    btnRestore = bar->AddButton(QStringLiteral("Restore Grid"), "btnRestore", "Ctrl+R", "dxRestoreClick",
                                [this] { BuildGrid(); }, QKeySequence(Qt::CTRL | Qt::Key_R));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* main = new QVBoxLayout;
    main->addWidget(pnlSearch);
    main->addWidget(grdManufacturers, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(560, 480);

    connect(pnlSearch->btnSearch, &QPushButton::clicked, this,
            [this] { sg_Guard(kScreen, "btnSearchClick", [this] { Search(); }); });
    connect(pnlSearch->btnExit, &QPushButton::clicked, this, [this] { pnlSearch->hide(); });
    connect(grdManufacturers, &TSysGrid::RowDoubleClicked, this,
            [this](int) { sg_Guard(kScreen, "grdDblClick", [this] { Select(); }); });
}

TfrmQOR028::~TfrmQOR028() = default;

// Qt sends a show event at each showing; m_shown limits the load to the first, so hiding and
// showing again keeps the rows.
void TfrmQOR028::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// Sets m_shown itself as well, so calling it before the dialog is shown does not lead to a second
// load.
void TfrmQOR028::FormShow()
{
    m_shown = true;
    xManufCode.clear();
    xName.clear();
    // Stays the answer until Select or ExitClick replaces it, so closing the window by its title
    // bar returns "START".
    xReturn = QStringLiteral("START");
    BuildGrid();
}

// Replaces the rows with the result of one query; the defaults, mode 0 and no text, give the full
// list that Restore Grid needs.
void TfrmQOR028::BuildGrid(int mode, const QString& text)
{
    TQuery q(QStringLiteral("qryManufacturers"));
    mfi_ManufacturersQuery(q, mode, text);
    try {
        q.Open();
    } catch (const EQorError& e) {
        // Emptying the rows keeps the previous result from passing for the answer to the failed
        // query.
        m_rows.Clear();
        sg_ShowError(kScreen, "SQL Error on Table: STKManufacturers\r" + e.Message, kScreen, QStringLiteral("BuildGrid"));
        return;
    }
    m_rows.Load(q);
    // Making the first row current lets Enter pick it straight away.
    if (grdManufacturers->RecordCount() > 0)
        grdManufacturers->SetCurrentSourceRow(0);
    grdManufacturers->View()->setFocus();
}

// With F2 and "AB" the label equals kByCode, so this calls BuildGrid(1, "AB"); with F3 it calls
// BuildGrid(2, "AB"). An empty text just closes the panel and leaves the rows alone.
void TfrmQOR028::Search()
{
    const QString text = pnlSearch->Text();
    const QString label = pnlSearch->Label();
    pnlSearch->hide();
    if (text.isEmpty())
        return;
    BuildGrid(label == kByCode ? 1 : 2, text);
}

void TfrmQOR028::Select()
{
    // Enter, the button and a double click all arrive here, so an open panel turns each of them
    // into a search instead of a pick.
    if (pnlSearch->isVisible()) {
        Search();
        return;
    }
    const int row = grdManufacturers->CurrentSourceRow();
    if (row < 0)
        return;
    xManufCode = grdManufacturers->SourceText(row, QStringLiteral("ManufCode"));
    xName = grdManufacturers->SourceText(row, QStringLiteral("ManufName"));
    // A row with a blank code cannot be picked: the dialog stays open and xReturn is unchanged.
    if (!xManufCode.trimmed().isEmpty()) {
        xReturn = QStringLiteral("OK");
        accept();
    }
}

void TfrmQOR028::ExitClick()
{
    xManufCode.clear();
    xName.clear();
    xReturn = QStringLiteral("CANCEL");
    reject();
}

int TfrmQOR028::RowCount() const { return grdManufacturers->RecordCount(); }

void TfrmQOR028::keyPressEvent(QKeyEvent* e)
{
    // Handled before QDialog sees the key, because its own Esc handling would reject without
    // setting "CANCEL".
    if (e->key() == Qt::Key_Escape) {
        if (pnlSearch->isVisible())
            pnlSearch->hide();
        else
            sg_Guard(kScreen, "FormKeyDown", [this] { ExitClick(); });
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        sg_Guard(kScreen, "FormKeyDown", [this] { Select(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmQOR028::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        // The dialog lives on the stack and exec blocks until it closes, so its fields are still
        // there to be copied afterwards.
        TfrmQOR028 f(QApplication::activeWindow());
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        a.Fields.insert(QStringLiteral("xReturn"), f.xReturn);
        a.Fields.insert(QStringLiteral("xManufCode"), f.xManufCode);
        a.Fields.insert(QStringLiteral("xName"), f.xName);
        return a;
    });
}
