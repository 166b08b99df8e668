/*
 * Lets the user pick one database name from a grid and hands it to the caller; the switch itself
 * is not made here. The first show event resets the result and loads the grid. Buttons, double
 * click and keys all lead to Select or Cancel, which set xReturn before they close the dialog. A
 * letter typed in the grid opens a search line that moves the selection. The registered function
 * reads xReturn and the name once exec() has returned.
 */
#include "CMN994.h"

#include "DataUCMN.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoginReads.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("CMN994");
}

TfrmCMN994::TfrmCMN994(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN994");
    setWindowTitle(QStringLiteral("Swop to Another Database"));
    grdDatabases = new QTableWidget(0, 1, this);
    grdDatabases->setObjectName("grdDatabases");
    grdDatabases->setHorizontalHeaderLabels({QStringLiteral("Database")});
    grdDatabases->horizontalHeader()->setStretchLastSection(true);
    grdDatabases->verticalHeader()->setVisible(false);
    grdDatabases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatabases->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatabases->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sits on both the grid and the search line, so Esc and Enter are handled before
    // either widget or the dialog sees them.
    grdDatabases->installEventFilter(this);
    edSearch = new QLineEdit(this);
    edSearch->setObjectName("edSearch");
    edSearch->setPlaceholderText(QStringLiteral("Search"));
    edSearch->setVisible(false);
    edSearch->installEventFilter(this);
    auto* select = new QPushButton(QStringLiteral("Select Database"), this);
    select->setObjectName("btnSelect");
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("btnCancel");
    auto* status = new TStatusBar(this);
    status->AddPanel(kScreen, 70);
    status->AddPanel(QStringLiteral("Switch Databases"), 250);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(edSearch);
    v->addWidget(grdDatabases, 1);
    v->addLayout(buttons);
    v->addWidget(status);
    resize(380, 360);
    connect(select, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnSelectClick", [this] { Select(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnCancelClick", [this] { Cancel(); }); });
    connect(grdDatabases, &QTableWidget::cellDoubleClicked, this, [this] { sg_Guard(kScreen, "GridDblClick", [this] { Select(); }); });
    // The search line moves to the first entry that starts with its text.
    connect(edSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The first match in list order wins, ignoring case: with Alpha, Beta and Bravo, "b"
        // selects Beta and "br" Bravo. No match leaves the selection alone, and an empty text
        // matches the first row.
        for (int r = 0; r < grdDatabases->rowCount(); ++r)
            if (grdDatabases->item(r, 0)->text().startsWith(text, Qt::CaseInsensitive)) {
                grdDatabases->selectRow(r);
                return;
            }
    });
}

void TfrmCMN994::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // START remains when the dialog is closed without Select or Cancel, for example from the title
    // bar, so it also means that nothing was chosen.
    xReturn = QStringLiteral("START");
    xDBDisplayName.clear();
    sg_Guard(kScreen, "Load_DatabaseCombo", [this] { Load_DatabaseCombo(); });
}

void TfrmCMN994::Load_DatabaseCombo()
{
    m_shown = true;
    grdDatabases->setRowCount(0);
    // This query object belongs to the data module, not to this dialog. It is closed and its
    // parameters cleared before the new statement is prepared, and closed again after use.
    TQuery& q = cData->vcQuery1;
    q.Close();
    q.Params.clear();
    lgn_PrepareDatabaseNames(q);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("900001", "SQL Error on Table: vcSettings\r" + e.Message, kScreen, "Load_DatabaseCombo");
        // The dialog stays open with an empty grid, where Select finds no row and does nothing.
        return;
    }
    if (q.IsEmpty()) {
        q.Close();
        sg_ShowError("900002", QStringLiteral("There are NO Company/Branches Loaded on the System"), kScreen,
                     "Load_DatabaseCombo");
        return;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const int row = grdDatabases->rowCount();
        grdDatabases->insertRow(row);
        grdDatabases->setItem(row, 0, new QTableWidgetItem(q.FieldByName("DisplayName").AsString()));
    }
    q.Close();
    // With the first row selected and the grid focused, Enter picks at once and a typed letter
    // reaches the event filter.
    grdDatabases->selectRow(0);
    grdDatabases->setFocus();
}

void TfrmCMN994::Select()
{
    const int row = grdDatabases->currentRow();
    // currentRow() is -1 when no row is current, as in an empty grid. That case and a blank name
    // both return to the grid without closing.
    const QTableWidgetItem* item = row >= 0 ? grdDatabases->item(row, 0) : nullptr;
    if (!item || item->text().trimmed().isEmpty()) {
        grdDatabases->setFocus();
        return;
    }
    xReturn = QStringLiteral("OK");
    xDBDisplayName = item->text();
    accept();
}

void TfrmCMN994::Cancel()
{
    // Works in two stages: while the search line is visible, the first call only hides it, and the
    // next one closes the dialog. The old search text may stay, since the next letter typed in the
    // grid replaces it.
    if (edSearch->isVisible()) {
        edSearch->setVisible(false);
        grdDatabases->setFocus();
        return;
    }
    xReturn = QStringLiteral("CANCEL");
    reject();
}

bool TfrmCMN994::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "FormKeyDown", [this] { Cancel(); });
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        sg_Guard(kScreen, "GridKeyDown", [this] { Select(); });
        // Returning true ends the key here; otherwise the dialog could also press its default
        // button.
        return true;
    }
    if (watched == grdDatabases) {
        const QString text = k->text().toUpper();
        // Only A to Z starts a search: "b" passes as "B", while digits and keys without text, such
        // as the arrows, go on to the grid.
        if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') {
            // Shown first, because a hidden field cannot take the focus. Setting the text runs the
            // search through textChanged, and the cursor at the end lets the next letter append.
            edSearch->setVisible(true);
            edSearch->setText(k->text());
            edSearch->setCursorPosition(int(edSearch->text().size()));
            edSearch->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCMN994::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        TfrmCMN994 f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        // Callers get OK, CANCEL or START as the result; the name is filled only with OK.
        a.Result = f.xReturn;
        a.Fields.insert("xDBDisplayName", f.xDBDisplayName);
        return a;
    });
}
