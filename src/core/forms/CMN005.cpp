/*
 * Lets the user tick and reorder a list of columns, then reports the outcome as three flags and
 * the new order. Each list entry carries its starting position, which travels with it when it
 * moves, so the order can be told at the end. Side bar buttons and keys lead to the same action
 * methods. As a registered screen it runs in a fixed sequence: FromRequest fills the list, exec()
 * lets the user work, and Answer reads the flags and the list.
 */
#include "CMN005.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "SysFormParts.h"


TfrmCMN005::TfrmCMN005(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN005");
    setWindowTitle(QStringLiteral("Grid Customisation Settings"));

    // The keys named here are the ones handleKey acts on; change both together.
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    btnSave = sg_SideBarButton(QStringLiteral("Save Settings"), "btnSave", "F10", this);
    btnRestore = sg_SideBarButton(QStringLiteral("Restore Defaults"), "btnRestore", "F9", this);
    btnSelectAll = sg_SideBarButton(QStringLiteral("Select ALL"), "btnSelectAll", "F2", this);
    btnDeselectAll = sg_SideBarButton(QStringLiteral("De-Select ALL"), "btnDeselectAll", "F3", this);
    btnMoveUp = sg_SideBarButton(QStringLiteral("Move Column UP"), "btnMoveUp", "Ctrl+Up", this);
    btnMoveDown = sg_SideBarButton(QStringLiteral("Move Column DOWN"), "btnMoveDown", "Ctrl+Down", this);

    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnExit);
    bar->addWidget(btnSave);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Functions"), this));
    bar->addWidget(btnSelectAll);
    bar->addWidget(btnDeselectAll);
    bar->addWidget(btnRestore);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Order Columns"), this));
    bar->addWidget(btnMoveUp);
    bar->addWidget(btnMoveDown);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(170);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    auto* hint = new QLabel(
        QStringLiteral("Click on the checkbox to select or hide a column from being displayed on the grid."), this);
    hint->setWordWrap(true);
    clGridColumns = new QListWidget(this);
    clGridColumns->setObjectName("clGridColumns");
    // The focused list would otherwise get the keys first and use the arrows itself, so its key
    // presses are looked at before it sees them.
    clGridColumns->installEventFilter(this);

    auto* right = new QVBoxLayout;
    right->addWidget(hint);
    right->addWidget(clGridColumns, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QStringLiteral("CMN005"), 70);
    StatusBar->AddPanel(QStringLiteral("Customise Grid Display Settings"), 300);

    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(480, 460);

    // The routine names match those in handleKey, so an action runs under the same name whether
    // clicked or keyed.
    const TSlotGuard guard("CMN005");
    connect(btnSave, &QToolButton::clicked, this, guard("acSaveExecute", [this] { SaveSettings(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("acExitExecute", [this] { ExitScreen(); }));
    connect(btnRestore, &QToolButton::clicked, this, guard("acRestoreExecute", [this] { RestoreDefaults(); }));
    connect(btnSelectAll, &QToolButton::clicked, this, guard("acSelectAllExecute", [this] { CheckAll(true); }));
    connect(btnDeselectAll, &QToolButton::clicked, this, guard("acDeselectAllExecute", [this] { CheckAll(false); }));
    connect(btnMoveUp, &QToolButton::clicked, this, guard("acMoveUpExecute", [this] { MoveUp(); }));
    connect(btnMoveDown, &QToolButton::clicked, this, guard("acMoveDownExecute", [this] { MoveDown(); }));
}

void TfrmCMN005::AddColumn(const QString& caption, bool shown)
{
    auto* item = new QListWidgetItem(caption, clGridColumns);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    // The item's constructor has already appended it, so count() - 1 is its own row: the third
    // column added gets 2. This holds as the original position only while columns are added before
    // any is moved.
    item->setData(Qt::UserRole, clGridColumns->count() - 1);
}

void TfrmCMN005::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    clGridColumns->setFocus();
}

void TfrmCMN005::SaveSettings()
{
    // The flags are set before accept() closes the dialog, since Answer reads them afterwards.
    xApply = true;
    xSave = true;
    xDelete = false;
    accept();
}

void TfrmCMN005::ExitScreen()
{
    xApply = xSave = xDelete = false;
    reject();
}

void TfrmCMN005::RestoreDefaults()
{
    // Only xDelete is raised. The list keeps its current ticks and order, because the dialog does
    // not know the defaults; acting on the flag is left to the caller.
    xApply = false;
    xSave = false;
    xDelete = true;
    accept();
}

void TfrmCMN005::CheckAll(bool checked)
{
    // Repainting is held back so that a long list is redrawn once and not for each row.
    clGridColumns->setUpdatesEnabled(false);
    for (int i = 0; i < clGridColumns->count(); ++i)
        clGridColumns->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    clGridColumns->setUpdatesEnabled(true);
}

void TfrmCMN005::MoveUp()
{
    const int i = clGridColumns->currentRow();
    // Row 0 has nowhere to go, and currentRow() is -1 when no entry is current.
    if (i < 1)
        return;
    // takeItem() hands over the item without deleting it, so its tick and original position
    // survive; the list owns it again once inserted. Taking it changes the current row, which is
    // why that is set again below.
    QListWidgetItem* item = clGridColumns->takeItem(i);
    clGridColumns->insertItem(i - 1, item);
    clGridColumns->setCurrentRow(i - 1);
    setMoveButtons(i - 1);
}

void TfrmCMN005::MoveDown()
{
    const int i = clGridColumns->currentRow();
    if (i < 0 || i >= clGridColumns->count() - 1)
        return;
    QListWidgetItem* item = clGridColumns->takeItem(i);
    // After the removal, i + 1 is the place behind the old neighbour. With 4 columns and i = 2,
    // the list is down to 3 and the item goes in at 3, the end.
    clGridColumns->insertItem(i + 1, item);
    clGridColumns->setCurrentRow(i + 1);
    setMoveButtons(i + 1);
}

// Takes the row where the moved column landed: with 4 columns, row 0 disables up and row 3
// disables down. Keys bypass the buttons, so MoveUp and MoveDown check the limits themselves.
void TfrmCMN005::setMoveButtons(int i)
{
    btnMoveUp->setEnabled(i > 0);
    btnMoveDown->setEnabled(i < clGridColumns->count() - 1);
}

// Answers true when the key was used here and must go no further. That includes a move that
// changes nothing, such as Ctrl+Up on the first row.
bool TfrmCMN005::handleKey(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    auto run = [this](const char* routine, auto body) {
        sg_Guard("CMN005", QString::fromLatin1(routine), [&] { body(); });
        return true;
    };
    switch (e->key()) {
    case Qt::Key_F10:
        return run("acSaveExecute", [this] { SaveSettings(); });
    case Qt::Key_F9:
        return run("acRestoreExecute", [this] { RestoreDefaults(); });
    case Qt::Key_F2:
        return run("acSelectAllExecute", [this] { CheckAll(true); });
    case Qt::Key_F3:
        return run("acDeselectAllExecute", [this] { CheckAll(false); });
    // Handled here so that leaving by Escape clears the flags as the Exit button does.
    case Qt::Key_Escape:
        return run("acExitExecute", [this] { ExitScreen(); });
    case Qt::Key_Up:
        // Without Ctrl this answers false and runs nothing, so a plain arrow still walks through
        // the list.
        return ctrl && run("acMoveUpExecute", [this] { MoveUp(); });
    case Qt::Key_Down:
        return ctrl && run("acMoveDownExecute", [this] { MoveDown(); });
    default:
        return false;
    }
}

void TfrmCMN005::keyPressEvent(QKeyEvent* e)
{
    // Serves the keys that arrive while a widget other than the list has the focus.
    if (handleKey(e))
        return;
    QDialog::keyPressEvent(e);
}

bool TfrmCMN005::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is checked before the cast, which is valid for key events only. Answering
    // true keeps the key from the list.
    if (watched == clGridColumns && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ seam

TDialogRequest TfrmCMN005::MakeRequest(const QStringList& captions, const QString& checked)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN005");
    // JSON keeps captions apart even when one contains a comma or a quote.
    r.Fields.insert("Columns", QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(captions)).toJson(QJsonDocument::Compact)));
    r.Fields.insert("Checked", checked);
    return r;
}

void TfrmCMN005::FromRequest(const TDialogRequest& request)
{
    // Emptied first so that the original positions count from 0 again.
    clGridColumns->clear();
    // Text that is not a JSON array gives an empty array, and so an empty list.
    const QJsonArray captions = QJsonDocument::fromJson(request.field("Columns").toUtf8()).array();
    const QString checked = request.field("Checked");
    // A missing letter counts as hidden: three captions with "YN" give shown, hidden, hidden.
    for (int i = 0; i < captions.size(); ++i)
        AddColumn(captions[i].toString(), i < checked.size() && checked[i] == 'Y');
    if (clGridColumns->count() > 0)
        clGridColumns->setCurrentRow(0);
    // Closing the window by its frame runs no action method, so the flags must already say that
    // nothing was chosen.
    xApply = xSave = xDelete = false;
}

TDialogAnswer TfrmCMN005::Answer() const
{
    TDialogAnswer a;
    // The result is OK even after Exit; the three flags tell the outcomes apart.
    a.Result = QStringLiteral("OK");
    a.Fields.insert("xApply", xApply ? "Y" : "N");
    a.Fields.insert("xSave", xSave ? "Y" : "N");
    a.Fields.insert("xDelete", xDelete ? "Y" : "N");
    QStringList order;
    QString checked;
    // Columns A, B, C with "YNY", after C is moved up once, give Order "0,2,1" and Checked "YYN".
    for (int i = 0; i < clGridColumns->count(); ++i) {
        order << QString::number(clGridColumns->item(i)->data(Qt::UserRole).toInt());
        checked += clGridColumns->item(i)->checkState() == Qt::Checked ? 'Y' : 'N';
    }
    a.Fields.insert("Order", order.join(','));
    a.Fields.insert("Checked", checked);
    return a;
}

void TfrmCMN005::Register()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    dlg_RegisterScreen(QStringLiteral("CMN005"), [](const TDialogRequest& r) {
        // Each request gets a new form, so no ticks or flags carry over from the last one.
        TfrmCMN005 f;
        f.FromRequest(r);
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return f.Answer();
    });
}
