/*
 * Lists OEM numbers in a modal grid and returns the chosen one. The filter is kept in m_search:
 * Search sets it, Restore Grid and the first showing clear it, and BuildGrid reads it for each
 * load into m_rows. An open search panel comes first, so Enter then searches and Exit only closes
 * the panel. The caller gets just xOEMNumber, with no separate result code, and tells a pick from
 * a cancel by whether it is empty.
 */
#include "QOR039.h"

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
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("QOR039");
} // namespace

TfrmQOR039::TfrmQOR039(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmQOR039");
    setWindowTitle(QStringLiteral("OEM Manufacturer"));
    setModal(true);

    grdOEM = new TSysGrid(this);
    grdOEM->setObjectName("grdOEM");
    grdOEM->ScreenID = kScreen;
    grdOEM->AddColumn("OEMNumber", QStringLiteral("OEM Number"), 260);
    grdOEM->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOEM->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOEM->SetGroupByBoxVisible(false);
    grdOEM->SetColumnFiltering(false);
    grdOEM->SetSourceModel(&m_rows);

    pnlSearch = new TListSearchPanel(QStringLiteral("Search OEM Numbers"), this);

    auto* bar = new TGridSideBar(this, kScreen, Qt::WindowShortcut, 110);
    bar->AddGroup(QStringLiteral("Options"));
    btnSelect = bar->AddButton(QStringLiteral("Select"), "btnSelect", "Enter", "dxSelectClick", [this] { Select(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { ExitClick(); });
    bar->AddGroup(QStringLiteral("Search"));
    // Kept without an action, as the list has no search by manufacturer.
    btnManfCode = bar->AddButton(QStringLiteral("Manf Code"), "btnManfCode", "F2", "dxManfCodeClick", [] {},
                                 QKeySequence(Qt::Key_F2));
    btnOEMNumber = bar->AddButton(QStringLiteral("OEM Number"), "btnOEMNumber", "F3", "dxOEMNumberClick",
                                  [this] { OpenOEMSearch(); }, QKeySequence(Qt::Key_F3));
    // The filter has to be cleared before the rebuild, since BuildGrid takes no argument and would
    // otherwise repeat the last search.
    btnRestore = bar->AddButton(QStringLiteral("Restore Grid"), "btnRestore", "Ctrl+R", "dxRestoreClick",
                                [this] {
                                    m_search.clear();
                                    BuildGrid();
                                },
                                QKeySequence(Qt::CTRL | Qt::Key_R));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* main = new QVBoxLayout;
    main->addWidget(pnlSearch);
    main->addWidget(grdOEM, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(520, 480);

    connect(pnlSearch->btnSearch, &QPushButton::clicked, this,
            [this] { sg_Guard(kScreen, "btnSearchClick", [this] { Search(); }); });
    // Runs the same ExitClick as the side bar and Esc; as the panel is visible when its own button
    // is clicked, this clears and hides it and leaves the dialog open.
    connect(pnlSearch->btnExit, &QPushButton::clicked, this, [this] { ExitClick(); });
    connect(grdOEM, &TSysGrid::RowDoubleClicked, this,
            [this](int) { sg_Guard(kScreen, "grdDblClick", [this] { Select(); }); });
}

TfrmQOR039::~TfrmQOR039() = default;

// Only the first showing loads the list; later ones keep the rows and the filter.
void TfrmQOR039::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmQOR039::FormShow()
{
    m_shown = true;
    m_search.clear();
    BuildGrid();
}

// Queries with the current m_search, so whoever wants other rows changes that field first and then
// calls this.
void TfrmQOR039::BuildGrid()
{
    TQuery q(QStringLiteral("qryOEMNumbers"));
    mfi_OEMNumbersQuery(q, m_search);
    try {
        q.Open();
    } catch (const EQorError& e) {
        // After a failed query the grid is left empty rather than showing rows that do not belong
        // to the current filter.
        m_rows.Clear();
        sg_ShowError(QStringLiteral("039-01"), "SQL Error on Table: STKMstManufItems :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid"));
        return;
    }
    m_rows.Load(q);
    // A current row right after loading means Enter can pick without the arrow keys.
    if (grdOEM->RecordCount() > 0)
        grdOEM->SetCurrentSourceRow(0);
    grdOEM->View()->setFocus();
}

void TfrmQOR039::OpenOEMSearch() { pnlSearch->Open(QStringLiteral("OEM Number")); }

// Blank input, spaces included, does not start a search: the panel stays open with the focus in
// its edit. Otherwise the text is stored as typed, untrimmed, and the edit is emptied for the next
// search.
void TfrmQOR039::Search()
{
    const QString text = pnlSearch->edtSearch->text();
    if (text.trimmed().isEmpty()) {
        pnlSearch->edtSearch->setFocus();
        return;
    }
    m_search = text;
    pnlSearch->edtSearch->clear();
    pnlSearch->hide();
    BuildGrid();
}

// Closes the dialog even when no row is current; xOEMNumber then keeps its initial empty value,
// which the caller reads as no pick.
void TfrmQOR039::Select()
{
    if (pnlSearch->isVisible()) {
        Search();
        return;
    }
    const int row = grdOEM->CurrentSourceRow();
    if (row >= 0)
        xOEMNumber = grdOEM->SourceText(row, QStringLiteral("OEMNumber"));
    accept();
}

// Leaving can take two steps: with the panel open the first Esc closes it and the second rejects
// the dialog. A search already applied stays in m_search.
void TfrmQOR039::ExitClick()
{
    if (pnlSearch->isVisible()) {
        pnlSearch->edtSearch->clear();
        pnlSearch->hide();
        return;
    }
    reject();
}

int TfrmQOR039::RowCount() const { return grdOEM->RecordCount(); }

void TfrmQOR039::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "FormKeyDown", [this] { ExitClick(); });
        return;
    }
    // Caught before QDialog, which would answer Enter by clicking a default button if it has one.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        sg_Guard(kScreen, "FormKeyDown", [this] { Select(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmQOR039::Register()
{
    // The handler ignores the request, as this list takes no parameters, and copies the number
    // after exec returns.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        TfrmQOR039 f(QApplication::activeWindow());
        f.exec();
        TDialogAnswer a;
        a.Fields.insert(QStringLiteral("xOEMNumber"), f.xOEMNumber);
        return a;
    });
}
