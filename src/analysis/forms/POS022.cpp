/*
 * Collects a branch's item sales and returns for a range of days into a work table and shows them
 * in a grid. The first show copies the text result slots, names the work table and starts a
 * single-shot timer, and the extract button and Enter in the To Date start that same timer. Its
 * timeout runs Extract, which creates and fills the work table and then has BuildGrid load the
 * sorted rows. The two enquiries pass the current row's item on to other screens through the
 * shared result slots. Closing the window drops the work table.
 */
#include "POS022.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridPrint.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysTempTables.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS022");

// Windows opened without a screen number still get a work table of their own.
int g_unnumbered = 0;

// Return rows: light yellow with black text.
class TReturnRowDelegate : public QStyledItemDelegate {
public:
    // The form pointer is only borrowed. The delegate itself is made as a child of the grid's
    // view, so Qt deletes it together with the view.
    TReturnRowDelegate(const TfrmPOS022* form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the model first. Run after the colours below, it
        // could overwrite them.
        QStyledItemDelegate::initStyleOption(option, index);
        // The index counts rows as the view shows them, while IsReturnRow reads by source row, so
        // the row is translated first. A negative result means there is no source row, and the
        // cell keeps its normal look.
        const int source = m_form->cxGrid1->Model()->SourceRow(index.row());
        if (source >= 0 && m_form->IsReturnRow(source)) {
            option->backgroundBrush = QColor(0xFF, 0xFF, 0xA8);
            // Black is set along with the yellow, because a dark desktop palette would otherwise
            // put light text on the light background.
            option->palette.setColor(QPalette::Text, Qt::black);
        }
    }

private:
    const TfrmPOS022* m_form;
};

// Builds a date field for the criteria. Its text, not only its date, is used later: Extract passes
// it on and eventFilter compares it.
QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    // Year first, with two-digit months and days, makes text order the same as date order. The
    // comparison in eventFilter depends on this format.
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    e->setCalendarPopup(true);
    e->setFixedWidth(110);
    return e;
}

// Builds a display field that takes no keyboard focus, so tabbing passes over it.
QLineEdit* readOnly(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    return e;
}

} // namespace

TfrmPOS022::TfrmPOS022(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS022");
    setWindowTitle(QStringLiteral("Sales/Return Stats  by Item"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    edDate = readOnly(this, "edDate", 100);
    edBranchName = readOnly(this, "edBranchName", 260);
    edFromDate = dateEdit(this, "edFromDate");
    edToDate = dateEdit(this, "edToDate");
    // The filter on both date fields is what brings their Enter key to eventFilter.
    edFromDate->installEventFilter(this);
    edToDate->installEventFilter(this);
    rbSales = new QRadioButton(QStringLiteral("Sales Only"), this);
    rbSales->setObjectName("rbSales");
    rbReturns = new QRadioButton(QStringLiteral("Returns Only"), this);
    rbReturns->setObjectName("rbReturns");
    rbALL = new QRadioButton(QStringLiteral("Sales && Returns"), this);
    rbALL->setObjectName("rbALL");
    // Qt treats radio buttons with the same parent as one exclusive group, so these three need no
    // button group. One is checked from the start, which gives Extract a defined choice.
    rbALL->setChecked(true);
    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 0);
    criteria->addWidget(edDate, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Branch"), this), 0, 2);
    criteria->addWidget(edBranchName, 0, 3);
    criteria->addWidget(new QLabel(QStringLiteral("From Date"), this), 1, 0);
    criteria->addWidget(edFromDate, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("To Date"), this), 1, 2);
    auto* to = new QHBoxLayout;
    to->addWidget(edToDate);
    to->addSpacing(16);
    to->addWidget(rbSales);
    to->addWidget(rbReturns);
    to->addWidget(rbALL);
    to->addStretch();
    criteria->addLayout(to, 1, 3);
    criteria->setColumnStretch(4, 1);

    cxGrid1 = new TSysGrid(this);
    cxGrid1->SetIncrementalSearch(true);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->ScreenID = kScreen;
    cxGrid1->ExportName = kScreen;
    cxGrid1->Printer()->Orientation = QPageLayout::Landscape;
    using K = TGridColumnKind;
    // IsReturnRow reads this column by its name to tell returns from sales, so it has to stay in
    // the grid even though it is of no use to the reader.
    cxGrid1->AddColumn("Type", QStringLiteral("Type"), 40, K::Text, false);
    cxGrid1->AddColumn("TxTp", QStringLiteral("Tx.Type"), 60);
    cxGrid1->AddColumn("StockCode", QStringLiteral("Stock Code"), 110);
    cxGrid1->AddColumn("LinkCode", QStringLiteral("Link Code"), 80);
    cxGrid1->AddColumn("Description1", QStringLiteral("Description"), 240);
    cxGrid1->AddColumn("Units", QStringLiteral("Units"), 50, K::Integer);
    cxGrid1->AddColumn("Quantity", QStringLiteral("Quantity"), 80, K::Float);
    cxGrid1->AddColumn("LinkQty", QStringLiteral("Link.Qty"), 80, K::Float);
    cxGrid1->AddColumn("CostExcl", QStringLiteral("Cost Excl."), 100, K::Float);
    cxGrid1->AddColumn("SalesExcl", QStringLiteral("Sales Excl."), 100, K::Float);
    cxGrid1->AddColumn("Profit", QStringLiteral("Profit"), 100, K::Float);
    cxGrid1->AddColumn("MUP", QStringLiteral("Mark UP"), 70, K::Float);
    cxGrid1->AddColumn("GP", QStringLiteral("GP %"), 70, K::Float);
    cxGrid1->AddColumn("Rebates", QStringLiteral("Rebates"), 90, K::Float);
    cxGrid1->AddColumn("NetProfit", QStringLiteral("Net Profit"), 100, K::Float);
    cxGrid1->AddColumn("NetMUP", QStringLiteral("Net MarkUP"), 80, K::Float);
    cxGrid1->AddColumn("NetGP", QStringLiteral("Net GP%"), 70, K::Float);
    cxGrid1->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The form is handed over as well because the delegate asks it for the type of each row it
    // draws.
    cxGrid1->View()->setItemDelegate(new TReturnRowDelegate(this, cxGrid1->View()));
    cxGrid1->SetGroupByBoxVisible(false);
    cxGrid1->SetColumnFiltering(false);

    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 130);
    bar->AddGroup(QStringLiteral("Options"));
    // The button starts the timer instead of calling Extract. Starting a running QTimer begins its
    // wait again, so several quick presses lead to one extract, a second after the last.
    btnExtract = bar->AddButton(QStringLiteral("Extract Data"), "btnExtract", "F10", "dxExtractClick",
                                [this] { Timer1->start(); }, QKeySequence(Qt::Key_F10));
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { close(); },
                             QKeySequence(Qt::Key_Escape));
    bar->AddGroup(QStringLiteral("Enquiry"));
    btnItemStats = bar->AddButton(QStringLiteral("Item Stats"), "btnItemStats", "F7", "dxItemStatsClick",
                                  [this] { ItemStats(); }, QKeySequence(Qt::Key_F7));
    btnDebtorSales = bar->AddButton(QStringLiteral("Debtor Sales "), "btnDebtorSales", "F5", "dxDebtorSalesClick",
                                    [this] { DebtorSales(); }, QKeySequence(Qt::Key_F5));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("Sales Stats for a Day : by Item"), 400);
    StatusBar->AddPanel(QString(), 200);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { sg_Guard(kScreen, "Timer1Timer", [this] { Extract(); }); });

    auto* main = new QVBoxLayout;
    main->addLayout(criteria);
    main->addWidget(cxGrid1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a width of 1500 is assumed. A 1920 wide screen gives a window of
    // 1500, a 1366 wide one gives 1336, and exactly 1500 gives 1470, since only wider screens get
    // the full size.
    const int available = screen ? screen->geometry().width() : 1500;
    resize(available > 1500 ? 1500 : available - 30, 600);
}

TfrmPOS022::~TfrmPOS022() = default;

// Qt sends a show event each time the window is shown again, so m_shown limits the set-up to the
// first one. The flag is set before FormShow runs, which keeps a nested show event from entering
// it twice.
void TfrmPOS022::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS022::FormShow()
{
    // The work table carries the window's number, so two windows keep apart.
    const QString number = Hint.trimmed().isEmpty() ? QStringLiteral("u%1").arg(++g_unnumbered) : Hint.trimmed();
    // A Hint of 3 gives the base name POS022_3. With a blank Hint the first such window gets
    // POS022_u1 and the next POS022_u2.
    sTempFileName = sg_TempTableName(kScreen + "_" + number);
    // The slots are shared with other screens, so their values are copied into members and fields
    // before anything can replace them.
    sDate = xRetStr[1];
    sBranch = xRetStr[2];
    edDate->setText(sDate);
    edBranchName->setText(xRetStr[2] + " - " + xRetStr[3]);
    const QDate day = QDate::fromString(sDate, QStringLiteral("yyyy/MM/dd"));
    // If the day text cannot be read as a date, the two range fields keep the value they were
    // created with, while edDate still shows the text as received.
    if (day.isValid()) {
        edFromDate->setDate(day);
        edToDate->setDate(day);
    }
    // This has to come after the last read of xRetStr above, or the day and branch would be lost.
    sg_ClearReturnValues(QString());
    cxGrid1->PrintTitle = QStringLiteral("POS022 - Sales Stats by Date : ") + edDate->text();
    Timer1->start();
}

void TfrmPOS022::Extract()
{
    // Extract is public and may be called while a start is still pending. Stopping the timer
    // prevents a second run from following at the timeout.
    Timer1->stop();
    sg_SetCursor(QStringLiteral("BUSY"));
    // When the work table cannot be created, the grid is left as it was. The cursor is reset here
    // because each early exit has to undo the busy cursor itself.
    if (!sst_CreateItemWorkTable(sTempFileName)) {
        sg_SetCursor(QStringLiteral("RESET"));
        return;
    }
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Extracting Sales. Please wait....."), StatusBar, 1);
    // All is the fallback when neither of the first two buttons is checked.
    const TItemStatsKind kind = rbSales->isChecked()     ? TItemStatsKind::Sales
                                : rbReturns->isChecked() ? TItemStatsKind::Returns
                                                         : TItemStatsKind::All;
    // The branch is the one taken over in FormShow and cannot be changed in this window, while the
    // dates come from the fields as they stand now. Only a negative result is a failure; 0 goes on
    // to BuildGrid and gives an empty grid.
    if (sst_FillItemStats(sTempFileName, kind, sBranch, edFromDate->text(), edToDate->text(), kScreen) < 0) {
        // reported; the extract ends here instead of claiming an empty result
        cxGrid1->SetSourceModel(nullptr);
        sg_StatusMessage(QStringLiteral("Error"), QString(), StatusBar, 1);
        sg_SetCursor(QStringLiteral("RESET"));
        return;
    }
    BuildGrid();
    sg_SetCursor(QStringLiteral("RESET"));
    sg_StatusMessage(QStringLiteral("Msg"), "Extract Complete - Rows Displayed : " + QString::number(sRows), StatusBar,
                     1);
}

// Loads the work table into the grid and sets sRows, which Extract shows in its closing message.
void TfrmPOS022::BuildGrid()
{
    TQuery q(QStringLiteral("qryPOS022"), &qData->Corvane);
    // Rows are grouped by type, and within a type the lowest profit comes first.
    q.SQL << "SELECT * FROM " + sTempFileName + " ORDER BY Type, Profit";
    try {
        q.Open();
    } catch (const EQorError& e) {
        sRows = 0;
        sg_ShowError("999999", "SQL Error on Table: #POS022 :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    cxGrid1->SetQuery(q);
    // The count is taken while the query is still open, so it has to stay ahead of Close.
    sRows = q.RecordCount();
    q.Close();
    // Only the exact text Y shows the column. Visibility is set again after each load, from the
    // rights then in force.
    cxGrid1->SetColumnVisible(cxGrid1->ColumnIndex("CostExcl"), xAllowViewCost == QLatin1String("Y"));
    // The ratios are hidden along with the profit because, next to Sales Excl., they would reveal
    // it: a GP of 25 % on sales of 200 means a profit of 50.
    const bool profit = xAllowViewProfit == QLatin1String("Y");
    for (const char* c : {"Profit", "NetProfit", "GP", "NetGP", "Rebates", "MUP", "NetMUP"})
        cxGrid1->SetColumnVisible(cxGrid1->ColumnIndex(QString::fromLatin1(c)), profit);
    // Making the first row current lets the enquiries work at once. With no rows nothing is
    // selected.
    if (cxGrid1->RecordCount() > 0)
        cxGrid1->SetCurrentSourceRow(0);
    cxGrid1->View()->setFocus();
}

// Expects a source row, not a view row. Any type other than the text 1 counts as a sale.
bool TfrmPOS022::IsReturnRow(int sourceRow) const
{
    return cxGrid1->SourceText(sourceRow, QStringLiteral("Type")) == QLatin1String("1");
}

// Opens the item statistics for the current row, and does nothing when there is none.
void TfrmPOS022::ItemStats()
{
    const int row = cxGrid1->CurrentSourceRow();
    if (row < 0)
        return;
    const QString stock = cxGrid1->SourceText(row, QStringLiteral("StockCode"));
    const QString desc = cxGrid1->SourceText(row, QStringLiteral("Description1"));
    // The slots are cleared before they are filled, so no value from an earlier handover remains
    // in a slot not set here. Opening the form comes last, when they are complete.
    sg_ClearReturnValues(QString());
    xRetStr[1] = stock;
    xRetStr[2] = desc;
    xRetStr[3] = QStringLiteral("N - Normal Item");
    xRetStr[4] = sBranch;
    smdi_OpenForm(QStringLiteral("STK120"), true, QString());
}

// Works like ItemStats but fills the slots differently: 3 and 4 carry a date here, where ItemStats
// puts the item type and the branch.
void TfrmPOS022::DebtorSales()
{
    const int row = cxGrid1->CurrentSourceRow();
    if (row < 0)
        return;
    const QString stock = cxGrid1->SourceText(row, QStringLiteral("StockCode"));
    const QString desc = cxGrid1->SourceText(row, QStringLiteral("Description1"));
    sg_ClearReturnValues(QString());
    xRetBool[1] = true;
    xRetStr[1] = stock;
    xRetStr[2] = desc;
    // Both date slots get the day the window was opened with.
    xRetStr[3] = edDate->text();
    xRetStr[4] = edDate->text();
    smdi_OpenForm(QStringLiteral("STK124"), true, QString());
}

// Customising and the Excel export go through helpers that need the screen's identifier, while
// printing, grouping and sorting are left to the grid. Other commands are ignored.
void TfrmPOS022::CommandKey(int character)
{
    sg_Guard(kScreen, "FormKeyPress", [this, character] {
        switch (character) {
        case sgrd::cmdGRIDCUSTOM:
            sgrd_CustomiseGrid(cxGrid1, kScreen);
            break;
        case sgrd::cmdGRIDEXCEL:
            sgrd_ExportToExcel(cxGrid1, kScreen);
            break;
        case sgrd::cmdPRINT:
        case sgrd::cmdGRIDGROUP:
        case sgrd::cmdGRIDCOLSORT:
            cxGrid1->ToolCommand(character);
            break;
        default:
            break;
        }
    });
}

void TfrmPOS022::dropWorkTable()
{
    // The name is still empty if the window closes without FormShow having run, and qData may be
    // null; in both cases there is nothing to drop.
    if (!sTempFileName.isEmpty() && qData)
        stt_DropTable(sTempFileName);
}

void TfrmPOS022::closeEvent(QCloseEvent* e)
{
    // A pending timer is stopped before the drop, or an extract could create the table again after
    // it was removed.
    Timer1->stop();
    sg_Guard(kScreen, "FormClose", [this] { dropWorkTable(); });
    TQorScreen::closeEvent(e);
}

bool TfrmPOS022::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter,
        // so both are tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edFromDate) {
                // Moves along the tab order, in which the To Date follows, being created right
                // after this field.
                focusNextChild();
                return true;
            }
            if (watched == edToDate) {
                // The dates are compared as text: 2024/02/10 sorts before 2024/03/01, as the dates
                // do. Equal dates pass and give a one-day range. A To Date before the From Date
                // starts nothing, yet the key is still consumed.
                const QString from = edFromDate->text().trimmed(), to = edToDate->text().trimmed();
                if (!from.isEmpty() && !to.isEmpty() && !(to < from))
                    Timer1->start();
                return true;
            }
        }
    }
    return TQorScreen::eventFilter(watched, event);
}
