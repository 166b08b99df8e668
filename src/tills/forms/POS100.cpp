/*
 * Lists the tills with their cash-up figures and starts the actions on the selected one. BuildGrid
 * is the centre: it reads the board into m_rows and copies it to the model row for row, so a grid
 * source row is also an index into m_rows. currentRow, SelectTill and the colour delegate depend
 * on that match. Buttons, keys, double click and the refresh timer lead to the same methods.
 * CountDetails and BalanceTill rebuild the board after their work, while the activity and print
 * actions leave their arguments in xRetStr and open another form.
 */
#include "POS100.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysStatusBar.h"
#include "SysTillBalance.h"
#include "SysTillCodes.h"
#include "TillBoardRefresh.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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

const QString kScreen = QStringLiteral("POS100");

struct TBoardColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
};
// BuildGrid appends its cells by position, so the order here and the order of its text and number
// calls must stay the same. The field names also become the model's header labels.
const TBoardColumn kColumns[] = {
    {"TillNo", "Till No", 60, TGridColumnKind::Text},
    {"Name", "Cashier", 160, TGridColumnKind::Text},
    {"OpenFloat", "Open.Float", 85, TGridColumnKind::Float},
    {"Takings", "Till Values", 90, TGridColumnKind::Float},
    {"Pickups", "Pickups", 90, TGridColumnKind::Float},
    {"Counted", "Counted", 90, TGridColumnKind::Float},
    {"Difference", "Difference", 90, TGridColumnKind::Float},
    {"Comment", "Comment", 75, TGridColumnKind::Text},
    {"Status", "Status", 75, TGridColumnKind::Text},
};

struct TLegend {
    const char* text;
    unsigned rgb;
};
// The pickups board's legend; this board colours no row with the first or
// the last of them.
const TLegend kLegend[] = {
    {"Call Cashier (Cash Limit)", 0xFFDDBB}, {"Till Closed", 0xE6E6E6},    {"Till Locked", 0xFFFFDE},
    {"Till Balanced", 0xD5FFD5},             {"Counting Float", 0xFFFFDE}, {"Cashier CALLED - Waiting", 0xFFFF80},
};

// Paints a row's background by the status of its till. The pointer to the form's m_rows holds good
// across refreshes because BuildGrid refills that same list instead of making another.
class TStatusColourDelegate : public QStyledItemDelegate {
public:
    TStatusColourDelegate(TSysGrid* grid, const QList<TTillFigure>* rows)
        : QStyledItemDelegate(grid), m_grid(grid), m_rows(rows)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The view may be sorted, so its row number is not an index into m_rows. If view row 0
        // shows source row 4, the colour comes from entry 4.
        const int source = m_grid->Model()->SourceRow(index.row());
        if (source < 0 || source >= m_rows->size())
            return;
        // A result of 0 means no colour of its own, not black. QColor takes a QRgb as opaque
        // whatever its alpha byte, so six hex digits are enough: 0xE6E6E6 gives a solid grey.
        if (const unsigned rgb = TfrmPOS100::StatusRgb(m_rows->at(source).status))
            option->backgroundBrush = QBrush(QColor(QRgb(rgb)));
    }

private:
    TSysGrid* m_grid;
    const QList<TTillFigure>* m_rows;
};

} // namespace

// Maps a status letter to a row colour after trimming it, so a padded B counts as B. X and W share
// one colour, and a status not listed gives 0. The legend table repeats these values by hand, so a
// change of colour has to be made in both.
unsigned TfrmPOS100::StatusRgb(const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("C"))
        return 0xE6E6E6;
    if (s == QLatin1String("X") || s == QLatin1String("W"))
        return 0xFFFFDE;
    if (s == QLatin1String("B"))
        return 0xD5FFD5;
    return 0;
}

TfrmPOS100::TfrmPOS100(QWidget* parent) : TQorScreen(kScreen, parent), m_model(new QStandardItemModel(this))
{
    setObjectName("frmPOS100");
    setWindowTitle(QStringLiteral("Point of Sale Cashup : Balance-up Tills"));
    ActiveMask = QStringLiteral("NNNNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    btnCount = sg_SideBarButton(QStringLiteral("Count Details"), "btnCount", "Enter", this);
    btnBalance = sg_SideBarButton(QStringLiteral("Balance Till"), "btnBalance", "F9", this);
    btnTillActivity = sg_SideBarButton(QStringLiteral("Till Activity"), "btnTillActivity", "Ctrl+T", this);
    btnDocActivity = sg_SideBarButton(QStringLiteral("View Doc.Activity"), "btnDocActivity", "F11", this);
    btnRefresh = sg_SideBarButton(QStringLiteral("Refresh Grid"), "btnRefresh", "F12", this);
    btnPrintStatus = sg_SideBarButton(QStringLiteral("Print Till Status"), "btnPrintStatus", "Ctrl+P", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Functions"), this));
    bar->addWidget(btnCount);
    bar->addWidget(btnBalance);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Activity"), this));
    bar->addWidget(btnTillActivity);
    bar->addWidget(btnDocActivity);
    bar->addSpacing(8);
    bar->addWidget(btnRefresh);
    bar->addWidget(btnPrintStatus);
    bar->addWidget(btnExit);
    bar->addStretch();

    pnlLegend = new QGroupBox(QStringLiteral("Grid Line Color"), this);
    pnlLegend->setObjectName("pnlLegend");
    auto* ll = new QVBoxLayout(pnlLegend);
    ll->setSpacing(2);
    for (const TLegend& l : kLegend) {
        auto* label = new QLabel(QString::fromLatin1(l.text), pnlLegend);
        label->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #b0b0b0; padding: 2px;")
                                 .arg(QColor(QRgb(l.rgb)).name()));
        ll->addWidget(label);
    }
    bar->addWidget(pnlLegend);
    chkRefresh = til_RefreshCheckBox(this);
    bar->addWidget(chkRefresh);
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(215);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdTills = new TSysGrid(this);
    grdTills->setObjectName("grdTills");
    grdTills->ScreenID = kScreen;
    grdTills->PrintTitle = windowTitle();
    QStringList fields;
    for (const TBoardColumn& c : kColumns) {
        grdTills->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind);
        fields << QString::fromLatin1(c.field);
    }
    m_model->setHorizontalHeaderLabels(fields);
    grdTills->SetGroupByBoxVisible(false);
    grdTills->SetColumnFiltering(false);
    grdTills->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTills->View()->setItemDelegate(new TStatusColourDelegate(grdTills, &m_rows));
    grdTills->SetSourceModel(m_model);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 330);
    StatusBar->AddPanel(QString(), 200);
    StatusBar->AddPanel(windowTitle(), 200);

    TimerRefresh = til_RefreshTimer(this);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addWidget(grdTills, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1120, 520);

    const TSlotGuard guard(kScreen);
    connect(btnCount, &QToolButton::clicked, this, guard("acCountDetailsExecute", [this] { CountDetails(); }));
    connect(btnBalance, &QToolButton::clicked, this, guard("acBalanceTillExecute", [this] { BalanceTill(); }));
    connect(btnTillActivity, &QToolButton::clicked, this,
            guard("acTillActivityExecute", [this] { ViewTillActivity(); }));
    connect(btnDocActivity, &QToolButton::clicked, this, guard("acDocActivityExecute", [this] { ViewDocActivity(); }));
    connect(btnRefresh, &QToolButton::clicked, this, guard("acRefreshExecute", [this] { BuildGrid(); }));
    connect(btnPrintStatus, &QToolButton::clicked, this,
            guard("acPrintStatusExecute", [this] { PrintTillStatus(); }));
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    connect(chkRefresh, &QCheckBox::clicked, this, guard("chkRefreshClick", [this] { chkRefreshClick(); }));
    connect(TimerRefresh, &QTimer::timeout, this, guard("TimerRefreshTimer", [this] { TimerRefreshTimer(); }));
    connect(grdTills, &TSysGrid::RowDoubleClicked, this, guard("grdTillsDblClick", [this] { CountDetails(); }));
}

void TfrmPOS100::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS100::FormShow()
{
    // Set here as well as in showEvent, because this method is public: a direct call before the
    // window is shown keeps the first show event from loading the board a second time.
    m_shown = true;
    sg_ClearStatusMessage(StatusBar, 1);
    btnBalance->setText(tbl_Deferred() ? QStringLiteral("CLOSE Till") : QStringLiteral("Balance Till"));
    chkRefresh->setChecked(false);
    // The box is connected through clicked, which setChecked does not emit, so chkRefreshClick
    // does not run here. The timer and the message in panel 2 are therefore brought into step by
    // hand.
    TimerRefresh->stop();
    sg_StatusMessage("Info", QStringLiteral("Auto-Refresh OFF"), StatusBar, 2);
    BuildGrid();
}

// Reads the board afresh and fills the grid from it. A failed read or an empty result ends with a
// message, an empty grid and m_builds unchanged, so Builds counts completed rebuilds.
void TfrmPOS100::BuildGrid()
{
    sg_SetCursor("BUSY");
    m_rows.clear();
    m_model->removeRows(0, m_model->rowCount());
    try {
        m_rows = tbl_ReadBoard();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        sg_ShowError("200008", "SQL Error reading : POSTillMaster\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    if (m_rows.isEmpty()) {
        sg_SetCursor("RESET");
        sg_ShowError("200007", QStringLiteral("There are NO Tills loaded on the Till Master"), kScreen, "BuildGrid");
        return;
    }
    for (const TTillFigure& r : m_rows) {
        QList<QStandardItem*> items;
        const auto text = [&](const QString& t) { items << new QStandardItem(t); };
        // Amounts go in as doubles, not as text, so they compare by value: 9 comes before 10,
        // whereas strings would put 10 first.
        const auto number = [&](double d) {
            auto* i = new QStandardItem;
            i->setData(d, Qt::EditRole);
            items << i;
        };
        text(r.tillNo);
        text(r.name);
        number(r.parts.openFloat);
        number(r.parts.takings);
        number(r.parts.pickups);
        number(r.parts.counted);
        number(r.figure);
        text(r.comment);
        text(tcd_StatusLabel(r.status, TStatusWording::CashupBoard));
        m_model->appendRow(items);
    }
    ++m_builds;
    // The grid takes the focus when no widget has it or when it is already on this screen. A timer
    // refresh thus leaves the focus alone while the user works in another window.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this || isAncestorOf(focus))
        grdTills->View()->setFocus();
    sg_SetCursor("RESET");
}

// Gives the m_rows entry under the grid cursor, or null when there is none. The pointer goes stale
// at the next BuildGrid, so whatever is needed after a rebuild has to be copied first.
const TTillFigure* TfrmPOS100::currentRow() const
{
    const int source = grdTills->CurrentSourceRow();
    if (source < 0 || source >= m_rows.size())
        return nullptr;
    return &m_rows[source];
}

// Looks for the till in m_rows and uses its index as the grid's source row. The comparison is
// exact, blanks included; without a match the cursor stays put and the result is false.
bool TfrmPOS100::SelectTill(const QString& tillNo)
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].tillNo == tillNo)
            return grdTills->SetCurrentSourceRow(i);
    return false;
}

void TfrmPOS100::CountDetails()
{
    const TTillFigure* row = currentRow();
    if (!row || row->tillNo.trimmed().isEmpty())
        return;
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 15, QStringLiteral("Y")))
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("POS100A");
    // Copied because row points into m_rows, which the BuildGrid below replaces; SelectTill still
    // needs the number afterwards.
    const QString tillNo = row->tillNo;
    r.Fields.insert("xTillNo", tillNo);
    dlg_Show(r);
    // A count saved there changes the till's figures: the board shows them
    // at once, on the same till.
    BuildGrid();
    SelectTill(tillNo);
}

// Checks the till, asks the user, then balances or closes it and rebuilds the board. The till can
// be turned down twice: by tbl_Refusal on a plain read before the question, and by tbl_BalanceTill
// itself, since its state may have changed while the question stood open.
void TfrmPOS100::BalanceTill()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const TTillFigure* row = currentRow();
    if (!row || row->tillNo.trimmed().isEmpty())
        return;
    const QString tillNo = row->tillNo;
    // This is the position in the view, not the till. After the rebuild the cursor returns to the
    // same line if it still exists: with at 5 and five rows left, the last index is 4 and the
    // cursor is not set.
    const int at = grdTills->View()->currentIndex().row();
    // Read once, so the question put to the user and the action that follows use the same mode.
    const bool deferred = tbl_Deferred();

    // A first look without the lock, so that a refused till asks nothing.
    TQuery q(QStringLiteral("qryTillMaster"), &qData->Corvane);
    til_PrepareTill(q, tillNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("200012", "SQL Error on Table: POSTILLMASTER\r" + e.Message, kScreen, "ValiateTill");
        return;
    }
    // A till that is not on the master goes to tbl_Refusal as null rather than as a blank row, so
    // the two cases can be told apart.
    const TTillRow master = q.IsEmpty() ? TTillRow() : TTillRow::FromQuery(q);
    xErrMessage = tbl_Refusal(tillNo, q.IsEmpty() ? nullptr : &master);
    q.Close();
    if (!xErrMessage.isEmpty()) {
        sg_StatusMessage("Error", xErrMessage, StatusBar, 1);
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("Till Balancing"), "\r" + tbl_Question(tillNo, deferred)))
        return;
    const TBalanceOutcome out = tbl_BalanceTill(tillNo, deferred);
    // A refusal goes to panel 1, which BuildGrid does not write to, so it stays readable beside
    // the refreshed board. Other results get no message here.
    if (out.result == TBalanceResult::Refused)
        sg_StatusMessage("Error", out.refusal, StatusBar, 1);
    BuildGrid();
    if (at >= 0 && at < grdTills->Model()->rowCount())
        grdTills->View()->setCurrentIndex(grdTills->Model()->index(at, 0));
}

void TfrmPOS100::ViewTillActivity()
{
    const TTillFigure* row = currentRow();
    if (!row || row->tillNo.trimmed().isEmpty())
        return;
    // Till, cashier and date go into slots 1 to 3 before the form is opened. ViewDocActivity fills
    // the same slots, so the values hold just for the form opened next.
    xRetStr[1] = row->tillNo;
    xRetStr[2] = row->name;
    xRetStr[3] = sg_GetDate(0);
    smdi_OpenForm(QStringLiteral("POS100B"), true, QString());
}

void TfrmPOS100::ViewDocActivity()
{
    const TTillFigure* row = currentRow();
    // Unlike the other till actions this one does not need a selected row; without one the form
    // opens with a blank till and name.
    xRetStr[1] = row ? row->tillNo : QString();
    xRetStr[2] = row ? row->name : QString();
    xRetStr[3] = sg_GetDate(0);
    smdi_OpenForm(QStringLiteral("POS100C"), true, QString());
}

void TfrmPOS100::PrintTillStatus()
{
    const TTillFigure* row = currentRow();
    if (!row || row->tillNo.trimmed().isEmpty())
        return;
    xRetStr[1] = row->tillNo;
    smdi_OpenForm(QStringLiteral("RPS035"), false, QString());
}

void TfrmPOS100::chkRefreshClick() { til_RefreshToggled(chkRefresh, TimerRefresh, StatusBar); }

void TfrmPOS100::TimerRefreshTimer()
{
    til_RefreshTick(chkRefresh, TimerRefresh, [this] { BuildGrid(); });
}

void TfrmPOS100::keyPressEvent(QKeyEvent* e)
{
    const auto run = [this](const char* routine, auto fn) {
        sg_Guard(kScreen, QString::fromLatin1(routine), [&] { fn(); });
    };
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: run("acCountDetailsExecute", [this] { CountDetails(); }); return;
    case Qt::Key_F9: run("acBalanceTillExecute", [this] { BalanceTill(); }); return;
    case Qt::Key_F11: run("acDocActivityExecute", [this] { ViewDocActivity(); }); return;
    case Qt::Key_F12: run("acRefreshExecute", [this] { BuildGrid(); }); return;
    case Qt::Key_Escape: close(); return;
    // T and P count only together with Ctrl; a plain T leaves the switch and goes to the base
    // class like an unknown key.
    case Qt::Key_T:
        if (ctrl) {
            run("acTillActivityExecute", [this] { ViewTillActivity(); });
            return;
        }
        break;
    case Qt::Key_P:
        if (ctrl) {
            run("acPrintStatusExecute", [this] { PrintTillStatus(); });
            return;
        }
        break;
    default: break;
    }
    TQorScreen::keyPressEvent(e);
}

void TfrmPOS100::closeEvent(QCloseEvent* e)
{
    // Closing a window need not delete it at once, and a running timer would go on rebuilding a
    // board that is no longer on screen.
    TimerRefresh->stop();
    TQorScreen::closeEvent(e);
}

void TfrmPOS100::Register()
{
    scr_Register(kScreen, [] { return new TfrmPOS100; });
}
