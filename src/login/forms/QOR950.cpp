/*
 * Shows two in-memory lists, xParameters and xAccessRules, as read-only tables on two tab pages,
 * each with its own search bar. The constructor builds the pages and wires the buttons and keys;
 * the first showEvent runs FormShow, which copies the lists into table cells. The copy is made
 * once, so later changes to the lists do not appear in an open dialog. Search and CloseOrHide act
 * on the page in front, which they find through widget visibility.
 */
#include "QOR950.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "forms/QOR710.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("QOR950");

// Builds an empty table with one column per header. The widths are applied by position, so there
// must be no more of them than headers. The last column stretches to fill the table, so its own
// width gives way: the 420 of "Name" in the access grid is only a starting value.
QTableWidget* grid(QWidget* parent, const QString& name, const QStringList& headers, const QList<int>& widths)
{
    auto* g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < widths.size(); ++c)
        g->setColumnWidth(c, widths[c]);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The table takes ownership of the item and deletes one it replaces. The row has to exist already,
// which is why FormShow calls setRowCount first.
void cell(QTableWidget* g, int row, int column, const QString& text, bool centred)
{
    auto* item = new QTableWidgetItem(text);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    g->setItem(row, column, item);
}

} // namespace

TfrmQOR950::TfrmQOR950(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmQOR950");
    setWindowTitle(QStringLiteral("System Parameter & Access Codes"));
    grdOTParams = grid(this, "grdOTParams", {"Mod", "No.", "Value", "Name", "Default"}, {60, 50, 120, 380, 80});
    grdOTAccess = grid(this, "grdOTAccess", {"Mod", "No.", "Value", "Name"}, {60, 50, 60, 420});
    barParams = new TGridSearchBar(grdOTParams, this);
    barAccess = new TGridSearchBar(grdOTAccess, this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName("btnClose");
    close->setToolTip(QStringLiteral("F10"));
    auto* search = new QPushButton(QStringLiteral("Search"), this);
    search->setObjectName("btnSearch");
    search->setToolTip(QStringLiteral("Ctrl+S"));
    auto* status = new TStatusBar(this);
    status->AddPanel(kScreen, 70);
    status->AddPanel(QStringLiteral("View System Parameter and Access Settings"), 330);

    auto* pages = new QTabWidget(this);
    // Adding the bar and the grid to the layout moves them from the dialog to the tab page. Their
    // visibility then follows the page, and Search and CloseOrHide depend on that.
    const auto page = [pages](QTableWidget* g, TGridSearchBar* bar, const QString& caption) {
        auto* w = new QWidget(pages);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(2, 2, 2, 2);
        v->addWidget(bar);
        v->addWidget(g, 1);
        pages->addTab(w, caption);
    };
    page(grdOTParams, barParams, QStringLiteral("Parameters"));
    page(grdOTAccess, barAccess, QStringLiteral("Access Codes"));

    auto* nav = new QHBoxLayout;
    nav->addWidget(search);
    nav->addStretch();
    nav->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(nav);
    v->addWidget(pages, 1);
    v->addWidget(status);
    resize(780, 560);

    connect(close, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "acCloseExecute", [this] { CloseOrHide(); }); });
    connect(search, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "acSearchExecute", [this] { Search(); }); });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The keys click the buttons instead of calling the methods, so both ways run through the same
    // sg_Guard call.
    connect(f10, &QShortcut::activated, close, &QPushButton::click);
    auto* ctrlS = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(ctrlS, &QShortcut::activated, search, &QPushButton::click);
}

void TfrmQOR950::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmQOR950::FormShow()
{
    m_shown = true;
    // Painting is held back while the cells are filled and switched on again at the end for both
    // tables.
    grdOTParams->setUpdatesEnabled(false);
    grdOTAccess->setUpdatesEnabled(false);
    grdOTParams->setRowCount(int(xParameters.size()));
    for (int r = 0; r < xParameters.size(); ++r) {
        const TParameter& p = xParameters[r];
        cell(grdOTParams, r, 0, p.ParamCode, false);
        cell(grdOTParams, r, 1, QString::number(p.ParamNo), true);
        cell(grdOTParams, r, 2, p.ParamValue, false);
        cell(grdOTParams, r, 3, p.ParamName, false);
        cell(grdOTParams, r, 4, QString(), false);
    }
    grdOTAccess->setRowCount(int(xAccessRules.size()));
    for (int r = 0; r < xAccessRules.size(); ++r) {
        const TAccessRule& a = xAccessRules[r];
        cell(grdOTAccess, r, 0, a.ModCode, false);
        cell(grdOTAccess, r, 1, QString::number(a.AccessNo), true);
        cell(grdOTAccess, r, 2, a.AccessValue, true);
        cell(grdOTAccess, r, 3, a.AccessName, false);
    }
    grdOTParams->setUpdatesEnabled(true);
    grdOTAccess->setUpdatesEnabled(true);
}

// Toggles the search bar of the page in front: opening it moves the focus to its input field,
// hiding it gives the focus back to the grid.
void TfrmQOR950::Search()
{
    for (auto [g, bar] : {std::pair{grdOTParams, barParams}, std::pair{grdOTAccess, barAccess}}) {
        if (!g->isVisible())
            continue;   // the grid of the page not shown
        if (bar->isVisibleTo(this)) {
            bar->setVisible(false);
            g->setFocus();
        } else {
            bar->setVisible(true);
            bar->edFind->setFocus();
        }
        // Only one page is in front, so the first visible grid settles the matter.
        return;
    }
}

// Works in two stages: with the search bar open on the current page, the first call hides it and
// the next closes the dialog. A bar left open on the other page does not count, because
// isVisibleTo also takes the hidden page into account.
void TfrmQOR950::CloseOrHide()
{
    for (auto [g, bar] : {std::pair{grdOTParams, barParams}, std::pair{grdOTAccess, barAccess}})
        if (bar->isVisibleTo(this)) {
            bar->setVisible(false);
            g->setFocus();
            return;
        }
    close();
}

void TfrmQOR950::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        TfrmQOR950 f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
