/*
 * Shows the tills as a coloured grid and starts the work done on the selected one. BuildGrid reads
 * the rows through cofb_ReadTills, keeps them in m_rows and fills the item model in the same
 * order, so a source row number of the grid is also an index into m_rows; the colour delegate,
 * currentRow and SelectTill rely on that. Buttons, shortcuts, the double click and the refresh
 * timer lead into the same public methods. PickUp and CallCashier rebuild the board afterwards,
 * which replaces m_rows, so a row pointer taken before a rebuild must not be used after it.
 */
#include "COF010.h"

#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "tills/forms/TillBoardRefresh.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF010");

// The grid's fields in column order, with caption, width and kind.
struct TBoardColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
};
// BuildGrid appends its items by position, so a column added or moved here needs the same change
// there: Takings is the fifth entry here and the fifth item there.
const TBoardColumn kColumns[] = {
    {"StatusText", "Till Status", 80, TGridColumnKind::Text},
    {"TillNo", "Till No.", 60, TGridColumnKind::Text},
    {"Name", "Cashiers Name", 170, TGridColumnKind::Text},
    {"OpenFloat", "Opening Float", 95, TGridColumnKind::Float},
    {"Takings", "Till Takings", 95, TGridColumnKind::Float},
    {"Pickups", "Pickups", 95, TGridColumnKind::Float},
    {"ValueInTill", "Value in Till", 95, TGridColumnKind::Float},
    {"CashInTill", "CASH in Till", 95, TGridColumnKind::Float},
    {"CashupNo", "Cashup-No", 70, TGridColumnKind::Integer},
    {"RecID", "RecID", 60, TGridColumnKind::Integer},
    {"ReturnTill", "ReturnsTill", 70, TGridColumnKind::Text},
};

// Paints each row in the colour its rules gave it.
class TRowColourDelegate : public QStyledItemDelegate {
public:
    // The grid is the parent and so deletes the delegate, because setItemDelegate takes no
    // ownership. The list belongs to the form; BuildGrid assigns new contents to it, so the
    // pointer stays good while the rows change.
    TRowColourDelegate(TSysGrid* grid, const QList<TBoardRow>* rows)
        : QStyledItemDelegate(grid), m_grid(grid), m_rows(rows)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class goes first because it fills the whole option, the background brush
        // included, and would otherwise overwrite the colour set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // The view's row is turned into a source row because only source rows share their
        // numbering with m_rows.
        const int source = m_grid->Model()->SourceRow(index.row());
        if (source < 0 || source >= m_rows->size())
            return;
        const TBoardColour c = m_rows->at(source).colour;
        // None leaves the brush as the base class set it, so a row without a rule keeps the view's
        // normal background.
        if (c != TBoardColour::None)
            option->backgroundBrush = QBrush(QColor(cofb_Rgb(c)));
    }

private:
    TSysGrid* m_grid;
    const QList<TBoardRow>* m_rows;
};

} // namespace

// Builds the widgets and connections only. The tills are first read in FormShow, when the screen
// is shown.
TfrmCOF010::TfrmCOF010(QWidget* parent) : TQorScreen(kScreen, parent), m_model(new QStandardItemModel(this))
{
    setObjectName("frmCOF010");
    setWindowTitle(QStringLiteral("Cash Office : Till Pickups"));
    ActiveMask = QStringLiteral("NNNNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    // ---- navigation
    btnViewValues = sg_SideBarButton(QStringLiteral("View Till Values"), "btnViewValues", "Enter", this);
    btnViewPickups = sg_SideBarButton(QStringLiteral("View Pickups"), "btnViewPickups", "F2", this);
    btnPickUp = sg_SideBarButton(QStringLiteral("Pick Up"), "btnPickUp", "F5", this);
    btnCallCashier = sg_SideBarButton(QStringLiteral("Call Cashier"), "btnCallCashier", "F7", this);
    btnTillActivity = sg_SideBarButton(QStringLiteral("View Till Activity"), "btnTillActivity", "Ctrl+T", this);
    btnDocActivity = sg_SideBarButton(QStringLiteral("View Doc.Activity"), "btnDocActivity", "F11", this);
    btnRefresh = sg_SideBarButton(QStringLiteral("Refresh Grid"), "btnRefresh", "F12", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Functions"), this));
    bar->addWidget(btnViewValues);
    bar->addWidget(btnViewPickups);
    sepPickups = new QFrame(this);
    static_cast<QFrame*>(sepPickups)->setFrameShape(QFrame::HLine);
    bar->addWidget(sepPickups);
    bar->addWidget(btnPickUp);
    bar->addWidget(btnCallCashier);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Activity"), this));
    bar->addWidget(btnTillActivity);
    bar->addWidget(btnDocActivity);
    bar->addSpacing(8);
    bar->addWidget(btnRefresh);
    bar->addWidget(btnExit);
    bar->addStretch();

    // ---- legend
    pnlLegend = new QGroupBox(QStringLiteral("Grid Line Color"), this);
    pnlLegend->setObjectName("pnlLegend");
    auto* ll = new QVBoxLayout(pnlLegend);
    ll->setSpacing(2);
    // Label texts and colours both come from cofb_Legend, so a new entry there appears here
    // without a change to the form.
    for (const TBoardLegend& l : cofb_Legend()) {
        auto* label = new QLabel(l.text, pnlLegend);
        label->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #b0b0b0; padding: 2px;")
                                 .arg(QColor(l.rgb).name()));
        ll->addWidget(label);
    }
    bar->addWidget(pnlLegend);
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(215);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    // ---- above the grid
    chkRefresh = til_RefreshCheckBox(this);
    lblCOFTillNo = new QLabel(this);
    lblCOFTillNo->setObjectName("lblCOFTillNo");
    lblCOFTillNo->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3a68;"));
    auto* top = new QHBoxLayout;
    top->addWidget(chkRefresh);
    top->addStretch();
    top->addWidget(lblCOFTillNo);

    // ---- grid
    grdTills = new TSysGrid(this);
    grdTills->setObjectName("grdTills");
    grdTills->ScreenID = kScreen;
    grdTills->PrintTitle = windowTitle();
    QStringList fields;
    for (const TBoardColumn& c : kColumns) {
        grdTills->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind);
        fields << QString::fromLatin1(c.field);
    }
    // The model's headers carry the field names, not the captions. They are collected in the loop
    // that adds the grid columns, so both sides have the same order.
    m_model->setHorizontalHeaderLabels(fields);
    grdTills->SetGroupByBoxVisible(false);
    grdTills->SetColumnFiltering(false);
    grdTills->View()->setItemDelegate(new TRowColourDelegate(grdTills, &m_rows));
    grdTills->SetSourceModel(m_model);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 330);
    StatusBar->AddPanel(QString(), 200);
    StatusBar->AddPanel(windowTitle(), 200);

    TimerRefresh = til_RefreshTimer(this);

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(grdTills, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1220, 560);

    // Each slot gets the name of its routine. keyPressEvent passes the same names to sg_Guard, so
    // a click and its shortcut run under one name; only Ctrl+P has a name of its own.
    const TSlotGuard guard(kScreen);
    connect(btnViewValues, &QToolButton::clicked, this, guard("acViewValuesExecute", [this] { ViewTillValues(); }));
    connect(btnViewPickups, &QToolButton::clicked, this, guard("acViewPickupsExecute", [this] { ViewPickups(); }));
    connect(btnPickUp, &QToolButton::clicked, this, guard("acPickUpsExecute", [this] { PickUp(); }));
    connect(btnCallCashier, &QToolButton::clicked, this, guard("acCallCashierExecute", [this] { CallCashier(); }));
    connect(btnTillActivity, &QToolButton::clicked, this,
            guard("acTillActivityExecute", [this] { ViewTillActivity(); }));
    connect(btnDocActivity, &QToolButton::clicked, this, guard("acDocActivityExecute", [this] { ViewDocActivity(); }));
    connect(btnRefresh, &QToolButton::clicked, this, guard("acRefreshExecute", [this] { RefreshClick(); }));
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    // The clicked signal comes from the user alone and not from setChecked, so the reset in
    // FormShow does not run chkRefreshClick.
    connect(chkRefresh, &QCheckBox::clicked, this, guard("chkRefreshClick", [this] { chkRefreshClick(); }));
    connect(TimerRefresh, &QTimer::timeout, this, guard("TimerRefreshTimer", [this] { TimerRefreshTimer(); }));
    connect(grdTills, &TSysGrid::RowDoubleClicked, this, guard("grdTillsDblClick", [this] { ViewTillValues(); }));
}

TfrmCOF010::~TfrmCOF010() = default;

// A window gets a show event each time it becomes visible again, but the set-up may run only once,
// or it would switch off the user's auto-refresh. The flag is set before FormShow, so a show event
// that arrives during the first read does not start a second one.
void TfrmCOF010::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmCOF010::FormShow()
{
    // Set here as well, so that a caller who runs FormShow before the window is shown does not get
    // it run again by showEvent.
    m_shown = true;
    // The screen starts without auto-refresh: box, timer and status text are brought to the same
    // state together.
    chkRefresh->setChecked(false);
    TimerRefresh->stop();
    xDataChanged = false;
    sg_StatusMessage("Info", QStringLiteral("Auto-Refresh OFF"), StatusBar, 2);
    // A till number of blanks counts as none. m_pickups then hides and disables the pickup and
    // call buttons, and CallCashier tests it again for the keyboard.
    m_pickups = !xCOFTillNo.trimmed().isEmpty();
    lblCOFTillNo->setText(m_pickups ? QStringLiteral("COF Till No.: ") + xCOFTillNo : QString());
    lblCOFTillNo->setVisible(m_pickups);
    btnPickUp->setVisible(m_pickups);
    btnCallCashier->setVisible(m_pickups);
    sepPickups->setVisible(m_pickups);
    btnPickUp->setEnabled(m_pickups);
    btnCallCashier->setEnabled(m_pickups);
    BuildGrid();
}

// Reads the board anew and replaces rows and model together. If the tills can't be read, the
// previous rows stay on the screen and m_builds does not count up. No current row is set here;
// PickUp and CallCashier see to that after the rebuild.
void TfrmCOF010::BuildGrid()
{
    sg_SetCursor("BUSY");
    const TCashLimit limit = cofb_SessionCashLimit();
    // The warning is given once per screen, or each timer tick would repeat it. The read goes
    // ahead with the limit as it is.
    if (limit.invalid && !m_limitReported) {
        m_limitReported = true;
        sg_StatusMessage("Warn", cofb_InvalidLimitText(limit), StatusBar, 1);
    }
    const TBoardRead read = cofb_ReadTills(limit);
    if (!read.errorNo.isEmpty()) {
        // The busy cursor is taken back on this path too, before the message waits for the user.
        sg_SetCursor("RESET");
        sg_ShowError(read.errorNo, read.error, kScreen, "BuildGrid");
        return;
    }
    // A failure in the pickups alone does not stop the build: it is reported and the rows that
    // were read are still shown.
    if (!read.pickupError.isEmpty())
        sg_ShowError("014004", read.pickupError, "COF014", "GetPickups");

    m_rows = read.rows;
    // Rows are removed one range at a time rather than with clear(), which would also drop the
    // header labels set in the constructor.
    m_model->removeRows(0, m_model->rowCount());
    for (const TBoardRow& r : m_rows) {
        QList<QStandardItem*> items;
        const auto text = [&](const QString& t) { items << new QStandardItem(t); };
        // Numbers are stored as doubles and not as text, so they compare by value: as text, 1000
        // would come before 200.
        const auto number = [&](double d) {
            auto* i = new QStandardItem;
            i->setData(d, Qt::EditRole);
            items << i;
        };
        text(r.statusText);
        text(r.tillNo);
        text(r.name);
        number(r.openFloat);
        number(r.takings);
        number(r.pickups);
        number(r.valueInTill);
        number(r.cashInTill);
        number(r.cashupNo);
        number(r.recID);
        text(r.returnsTill);
        m_model->appendRow(items);
    }
    ++m_builds;
    // The grid takes the focus unless the user is working in another window:
    // a timer's rebuild must not pull the board in front.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this || isAncestorOf(focus))
        grdTills->View()->setFocus();
    sg_SetCursor("RESET");
}

// The result points into m_rows and is good only until the next BuildGrid. It is null when no row
// is current, which the callers test before they use it.
const TBoardRow* TfrmCOF010::currentRow() const
{
    const int source = grdTills->CurrentSourceRow();
    if (source < 0 || source >= m_rows.size())
        return nullptr;
    return &m_rows[source];
}

// The number is compared as it stands, blanks included, and the first match wins. The pointer is
// good until the next BuildGrid.
const TBoardRow* TfrmCOF010::RowOf(const QString& tillNo) const
{
    for (const TBoardRow& r : m_rows)
        if (r.tillNo == tillNo)
            return &r;
    return nullptr;
}

// The index in m_rows serves directly as the grid's source row. False means that the board has no
// such till, for instance after a rebuild that no longer lists it, and the current row is then
// left alone.
bool TfrmCOF010::SelectTill(const QString& tillNo)
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].tillNo == tillNo)
            return grdTills->SetCurrentSourceRow(i);
    return false;
}

// The keys in fields must be the ones the called screen reads from its request: COF011 asks for
// xTillNo, COF012 for edTillNo and edName. The dialog's answer is dropped, so a caller that
// expects changed data has to rebuild the board itself.
void TfrmCOF010::openModal(const QString& code, const QMap<QString, QString>& fields)
{
    // Screens that are not there yet open nothing.
    if (!dlg_CanShow(code))
        return;
    TDialogRequest r;
    r.Kind = code;
    r.Fields = fields;
    dlg_Show(r);
}

// Hands over only the till number; COF011 reads the values itself, so they can be newer than those
// on the board.
void TfrmCOF010::ViewTillValues()
{
    const TBoardRow* row = currentRow();
    if (!row || row->tillNo.trimmed().isEmpty())
        return;
    openModal(QStringLiteral("COF011"), {{"xTillNo", row->tillNo}});
}

void TfrmCOF010::ViewPickups()
{
    const TBoardRow* row = currentRow();
    if (!row || row->tillNo.trimmed().isEmpty())
        return;
    openModal(QStringLiteral("COF012"), {{"edTillNo", row->tillNo}, {"edName", row->name}});
}

void TfrmCOF010::PickUp()
{
    const TBoardRow* row = currentRow();
    if (!row || row->tillNo.trimmed().isEmpty())
        return;
    // An old refusal is cleared first, so that it does not stay beside a pickup that is now
    // allowed.
    sg_ClearStatusMessage(StatusBar, 1);
    // An empty text means the pickup may start; otherwise the text itself is the reason shown to
    // the user.
    const QString refusal = cofb_PickupRefusal(*row, xCOFTillNo);
    if (!refusal.isEmpty()) {
        sg_StatusMessage("Error", refusal, StatusBar, 1);
        return;
    }
    const QString tillNo = row->tillNo;
    // The place is kept as row and column in the view, not as a till. With twelve rows and the
    // last one current, at.row() is 11; if the rebuild brings only eleven rows, 11 < 11 fails and
    // no row is restored.
    const QModelIndex at = grdTills->View()->currentIndex();
    // The row decides which screen opens, so it is used here for the last time before BuildGrid
    // replaces it.
    openModal(cofb_PickupScreen(*row), {{"xTillNo", tillNo}});
    BuildGrid();
    // Back to the same row and column.
    if (at.isValid() && at.row() < grdTills->Model()->rowCount())
        grdTills->View()->setCurrentIndex(grdTills->Model()->index(at.row(), at.column()));
}

void TfrmCOF010::CallCashier()
{
    // F7 gets here even when the button is hidden, so the right to call is tested again.
    if (!m_pickups)
        return;
    const TBoardRow* row = currentRow();
    if (!row || row->tillNo.trimmed().isEmpty())
        return;
    // A copy, because row points into m_rows and SelectTill needs the number after the rebuild.
    const QString tillNo = row->tillNo;
    if (!sg_AskYesNo(QStringLiteral("Till Message"), cofb_CallQuestion(tillNo)))
        return;
    {
        // A batch of its own; a failure is reported by the data module.
        TSideBatch batch;
        sg_AddSQL(cofb_CallStatement(tillNo), QStringLiteral("NEW"));
        qData->qor_ExecSQL(1);
    }
    // The batch has ended with the block above, so the board is read outside it. The rebuild
    // follows whether or not the statement succeeded.
    BuildGrid();
    SelectTill(tillNo);
}

void TfrmCOF010::ViewTillActivity()
{
    const TBoardRow* row = currentRow();
    if (!row || row->statusText.isEmpty())
        return;
    // The called screen gets its input through the shared xRetStr entries 1 to 3: till number,
    // name and the date from sg_GetDate. ViewDocActivity fills the same entries, so they have to
    // be set anew before each call.
    xRetStr[1] = row->tillNo;
    xRetStr[2] = row->name;
    xRetStr[3] = sg_GetDate(0);
    smdi_OpenForm(QStringLiteral("POS100B"), true, QString());
}

void TfrmCOF010::ViewDocActivity()
{
    const TBoardRow* row = currentRow();
    if (!row)
        return;
    xRetStr[1] = row->tillNo;
    xRetStr[2] = row->name;
    xRetStr[3] = sg_GetDate(0);
    smdi_OpenForm(QStringLiteral("POS100C"), true, QString());
}

void TfrmCOF010::RefreshClick() { BuildGrid(); }

void TfrmCOF010::chkRefreshClick() { til_RefreshToggled(chkRefresh, TimerRefresh, StatusBar); }

// The rebuild is passed in as a callback, so til_RefreshTick decides with the box and the timer
// whether and when it runs.
void TfrmCOF010::TimerRefreshTimer()
{
    til_RefreshTick(chkRefresh, TimerRefresh, [this] { BuildGrid(); });
}

// Handled keys return at once and are not passed on. P and T without Ctrl break out of the switch
// and reach the base class like any other key.
void TfrmCOF010::keyPressEvent(QKeyEvent* e)
{
    const auto run = [this](const char* routine, auto fn) {
        sg_Guard(kScreen, QString::fromLatin1(routine), [&] { fn(); });
    };
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: run("acViewValuesExecute", [this] { ViewTillValues(); }); return;
    case Qt::Key_F2: run("acViewPickupsExecute", [this] { ViewPickups(); }); return;
    case Qt::Key_F5: run("acPickUpsExecute", [this] { PickUp(); }); return;
    case Qt::Key_F7: run("acCallCashierExecute", [this] { CallCashier(); }); return;
    case Qt::Key_F11: run("acDocActivityExecute", [this] { ViewDocActivity(); }); return;
    case Qt::Key_F12: run("acRefreshExecute", [this] { RefreshClick(); }); return;
    case Qt::Key_Escape: close(); return;
    case Qt::Key_P:
        if (ctrl) {
            run("acAdminPickupExecute", [this] { PickUp(); });
            return;
        }
        break;
    case Qt::Key_T:
        if (ctrl) {
            run("acTillActivityExecute", [this] { ViewTillActivity(); });
            return;
        }
        break;
    default: break;
    }
    TQorScreen::keyPressEvent(e);
}

void TfrmCOF010::closeEvent(QCloseEvent* e)
{
    // Stopped before the window closes, so that no further tick rebuilds a board nobody sees.
    TimerRefresh->stop();
    TQorScreen::closeEvent(e);
}

void TfrmCOF010::Register()
{
    // The factory makes a new screen on each call, so the once-only flags start fresh every time.
    scr_Register(kScreen, [] { return new TfrmCOF010; });
}
