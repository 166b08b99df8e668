/*
 * Shows a branch's trade by hour of the day in a table of 24 rows and a footer. Extract reads one
 * set of figures per hour, has them laid out as text and writes them to the table. It also
 * refreshes sBranch, which the daily rebuild and the day view use in place of the combo's current
 * choice, while both read the dates straight from the fields. Enter leads through the criteria to
 * the extract, and the export writes the table as it stands.
 */
#include "POS023.h"

#include "DataQuery.h"
#include "Launcher.h"
#include "Platform.h"
#include "SysAnaTable.h"
#include "SysEODDailyStats.h"
#include "SysFrozenTable.h"
#include "SysFuncGlobal.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysHourlyStats.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS023");

// Builds a date field whose text is passed on as it stands to the hourly read and the day view, so
// its format is part of what they receive.
QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    e->setCalendarPopup(true);
    e->setFixedWidth(110);
    return e;
}

} // namespace

TfrmPOS023::TfrmPOS023(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS023");
    setWindowTitle(QStringLiteral("Point of Sale : Branch Hourly Sales Stats"));

    edFromDate = dateEdit(this, "edFromDate");
    edToDate = dateEdit(this, "edToDate");
    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName("cmbBranch");
    cmbBranch->setMinimumWidth(220);
    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
    criteria->addWidget(edFromDate, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("To Date"), this), 1, 0);
    criteria->addWidget(edToDate, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Select Branch"), this), 0, 2);
    criteria->addWidget(cmbBranch, 0, 3);
    criteria->setColumnStretch(4, 1);
    // The filter gives Enter its meaning in these three fields, see eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{edFromDate, edToDate, cmbBranch})
        w->installEventFilter(this);

    grdLines = ana_NewTable(this, "grdLines", shs_Captions());
    // The hour and slip counts are short and get 60 pixels; the other columns get 90.
    for (int c = 0; c < hcCount; ++c)
        grdLines->setColumnWidth(c, c == hcHour || c == hcSlips ? 60 : 90);
    sfz_FixFooter(grdLines);
    // The clicked row and column are ignored, since the view that opens covers the whole day and
    // not one hour.
    connect(grdLines, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { sg_Guard(kScreen, "grdLinesDblClick", [this] { ViewDay(); }); });

    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 130);
    bar->AddGroup(QStringLiteral("Options"));
    btnExtract = bar->AddButton(QStringLiteral("Extract"), "btnExtract", "F10", "dxExtractClick",
                                [this] { Extract(); }, QKeySequence(Qt::Key_F10));
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { Exit(); },
                             QKeySequence(Qt::Key_Escape));
    bar->AddGroup(QStringLiteral("Export"));
    btnExport = bar->AddButton(QStringLiteral("Export to Excel"), "btnExport", "Ctrl+X", "dxExportClick",
                               [this] { ExportExcel(); }, QKeySequence(QStringLiteral("Ctrl+X")));
    bar->Finish();
    // the rebuild of the daily summary rows has no button
    auto* update = new QAction(this);
    // The shortcut is valid for the window and its children, so it also works while the grid has
    // the focus.
    update->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    update->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A QAction reacts to its shortcut only after it has been added to a widget.
    addAction(update);
    connect(update, &QAction::triggered, this,
            [this] { sg_Guard(kScreen, "FormKeyDown", [this] { UpdateDailyStats(); }); });

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QString(), 500);
    StatusBar->AddPanel(QString(), 200);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    // The bar counts in percent, whatever the number of rows to rebuild.
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    pbProgress->setFixedWidth(200);

    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    auto* main = new QVBoxLayout;
    main->addLayout(criteria);
    main->addWidget(grdLines, 1);
    body->addLayout(main, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusBar, 1);
    status->addWidget(pbProgress);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addLayout(status);
    resize(1250, 700);
}

// Later show events, such as those after hiding the window, must not reset the dates and clear the
// grid, so the set-up runs once only.
void TfrmPOS023::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS023::FormShow()
{
    sld_LoadCombo(QStringLiteral("SYSBRANCH"), cmbBranch, QStringLiteral("All Branches"), QStringLiteral("Y"),
                  QStringLiteral("X"), QString());
    const QDate today = QDate::fromString(sg_GetDate(0), QStringLiteral("yyyy/MM/dd"));
    edFromDate->setDate(today);
    edToDate->setDate(today);
    sDoExit = false;
    // Only a session of category H may choose a branch. For others the combo is set to their own
    // branch and locked, and eventFilter then skips it.
    if (xBranchCategory != QLatin1String("H")) {
        cmbBranch->setCurrentIndex(sg_ComboIndexOf(xBranch, cmbBranch, 1));
        cmbBranch->setEnabled(false);
        sBranch = xBranch;
    } else {
        cmbBranch->setCurrentIndex(0);
        // The code is the part of the combo's text before the dash. The combo must be loaded and
        // positioned before this line.
        sBranch = sg_TextBefore(cmbBranch->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    }
    clearGrid();
}

// Leaves the table without hour rows or footer. ViewDay tests for this state, so a double click on
// a cleared grid opens nothing.
void TfrmPOS023::clearGrid()
{
    ana_ResetTable(grdLines, 0, false);
}

void TfrmPOS023::Extract()
{
    // Read again on each extract, because the choice may have changed since the last one. From
    // here on sBranch names the branch whose figures are in the grid.
    sBranch = sg_TextBefore(cmbBranch->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    // A locked combo that gives no code falls back to the session's branch, so the read is not
    // started with an empty one.
    if (!cmbBranch->isEnabled() && sBranch.isEmpty())
        sBranch = xBranch;
    sg_ClearStatusMessage(StatusBar, 1);
    // The table gets 24 hour rows, 0 to 23, and the footer as row 24.
    ana_ResetTable(grdLines, 24, true);
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Extracting Data. Please wait...."), StatusBar, 1);
    sg_SetCursor(QStringLiteral("SQL"));
    // The index is both the hour and the table row, which the search for the first trading hour
    // relies on.
    QVector<THourFigures> hours(24);
    const THourlyInput in{edFromDate->text(), edToDate->text(), sBranch};
    const bool read = shs_ReadHours(in, &hours, kScreen);
    sg_SetCursor(QStringLiteral("RESET"));
    // The figures are filled anew because a failed read may have set some hours already, and a
    // partial day would look like a full one.
    if (!read)
        hours.fill(THourFigures{}, 24);   // reported; the hour rows stay at zero
    // The rights to see cost and profit are applied in the layout, which returns finished cell
    // texts.
    const THourlyLayout layout = shs_Layout(hours, xAllowViewCost == QLatin1String("Y"),
                                            xAllowViewProfit == QLatin1String("Y"));
    // The columns up to the slip count are centred and the amounts after them are right-aligned,
    // so this depends on the order of the column constants.
    auto put = [this](int row, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            ana_SetText(grdLines, row, c, cells[c],
                        c <= hcSlips ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    };
    for (int r = 0; r < layout.Rows.size(); ++r)
        put(r, layout.Rows[r]);
    put(24, layout.Footer);
    QFont bold = grdLines->font();
    bold.setBold(true);
    // A table answers null for a cell that was never set. The bold font therefore comes after the
    // footer is written, and the footer must have a text for each of the hcCount columns.
    for (int c = 0; c < hcCount; ++c)
        grdLines->item(24, c)->setFont(bold);
    if (read)
        sg_ClearStatusMessage(StatusBar, 1);
    // The night hours are mostly empty: the first hour with trade comes to
    // the top of the grid.
    for (int h = 0; h < 24; ++h)
        if (hours[h].Any) {
            // If the first trade falls in hour 8, row 8 becomes current and moves to the top. With
            // no trade at all the loop ends without moving the grid.
            grdLines->setCurrentCell(h, 0);
            grdLines->scrollToItem(grdLines->item(h, 0), QAbstractItemView::PositionAtTop);
            break;
        }
    grdLines->setFocus();
}

// Leaving takes two steps: the first call clears the grid and returns to the From Date, and the
// next one closes the window.
void TfrmPOS023::Exit()
{
    if (!sDoExit) {
        sDoExit = true;
        edFromDate->setFocus();
        edFromDate->selectAll();
        clearGrid();
        return;
    }
    close();
}

QString TfrmPOS023::ExportExcel()
{
    const QString folder = xEXEPath + QStringLiteral("Temp/");
    // The folder has to be there before the workbook is written into it.
    plat::MakePrivateDir(folder);
    // The time stamp gives exports made at different times names of their own, so an earlier
    // workbook that is still open is not in the way.
    const QString path = folder + QStringLiteral("POS023-HourlyStats-") + sg_GetDateTimeStamp() + ".xlsx";
    QString error;
    // A failed write throws with the path and the reason, so the caller receives a path only after
    // a successful write.
    if (!ana_WriteTableWorkbook(grdLines, path, QStringLiteral("HourlyStats"), &error))
        throw EQorError(QStringLiteral("POS023 - Failed to export the grid to \"%1\". Reason: %2").arg(path, error));
    if (QFileInfo::exists(path))
        plat::OpenDocument(path);
    return path;
}

int TfrmPOS023::UpdateDailyStats()
{
    if (!sg_AskYesNo(QStringLiteral("POS Daily Stats"), QStringLiteral("Update Stats Data ?")))
        return 0;
    // The dates of the range, for the extract's branch or for every trading
    // branch but the head office.
    QStringList branches;
    // All branches are expanded into single codes, because the rebuild takes one branch and one
    // date at a time. If the list cannot be read, nothing is rebuilt and the answer is 0.
    if (sBranch == QLatin1String("*ALL*")) {
        QList<TStatsBranch> list;
        if (!sst_ReadBranches(QStringLiteral("*ALL*"), &list, kScreen, QStringLiteral("UpdateDailyStats")))
            return 0;
        for (const TStatsBranch& b : list)
            branches << b.Code;
    } else if (!sBranch.isEmpty()) {
        branches << sBranch;
    }
    QStringList dates;
    // Both ends are included, so equal dates give one day. A From Date after the To Date gives no
    // dates, and the loops below then do nothing.
    for (QDate d = edFromDate->date(); d <= edToDate->date(); d = d.addDays(1))
        dates << d.toString(QStringLiteral("yyyy/MM/dd"));
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Updating Stats..."), StatusBar, 1);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(true);
    // Three days for four branches make 12 rows. The total can be 0, but it is used as a divisor
    // only inside the loops, which then do not run.
    const int total = int(dates.size() * branches.size());
    int done = 0;
    // Dates form the outer loop, so when a row fails, all earlier dates are complete for every
    // branch.
    for (const QString& date : dates)
        for (const QString& branch : branches) {
            // The bar counts the row about to be built: the third of 12 shows 25. Without the
            // conversion to double the division would give 0 until the last row.
            pbProgress->setValue(int(double(done + 1) / total * 100));
            // Lets the bar repaint during the long loop. User input is held back, so no key or
            // click can start another action or close the window midway.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // The rebuild takes its input from these globals, so they are set before each call.
            seosCO = xCO;
            seosBranch = branch;
            seosTranDate = date;
            // The first failure ends the run. Rows already rebuilt are not undone here, and their
            // number is returned: if the third row fails, the answer is 2.
            if (!seos_UpdateDailyStats()) {
                sg_StatusMessage(QStringLiteral("Error"), xErrMessage + " : " + branch + " " + date, StatusBar, 1);
                pbProgress->setValue(0);
                pbProgress->setTextVisible(false);
                return done;
            }
            ++done;
        }
    sg_StatusMessage(QStringLiteral("Msg"), QStringLiteral("** Daily Sales Stats Updated **"), StatusBar, 1);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    return done;
}

void TfrmPOS023::ViewDay()
{
    // The day view is for a single branch, so it needs a branch code other than *ALL* and a filled
    // grid.
    if (sBranch.isEmpty() || sBranch == QLatin1String("*ALL*") || grdLines->rowCount() == 0)
        return;
    QStringList cells;
    // Builds the cells of one statistics row for the To Date as it stands now, with cost and
    // profit subject to the same rights as in the grid.
    if (!shs_DayRowCells(sBranch, edToDate->text(), xAllowViewCost == QLatin1String("Y"),
                         xAllowViewProfit == QLatin1String("Y"), &cells, kScreen))
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("POS021");
    // Each cell travels under its position, xCell0 for the first, xCell1 for the next, so the
    // order of the cells must be kept.
    for (int c = 0; c < cells.size(); ++c)
        r.Fields.insert(QStringLiteral("xCell%1").arg(c), cells[c]);
    dlg_Show(r);
}

// Enter moves from the From Date to the To Date, then to the branch, and there starts the extract.
// Returning true keeps the key from the field itself.
bool TfrmPOS023::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edFromDate) {
                edToDate->setFocus();
                return true;
            }
            if (watched == edToDate) {
                // With a locked branch there is nothing left to choose, and a disabled combo
                // cannot take the focus, so the extract starts from here.
                if (xBranchCategory != QLatin1String("H"))
                    sg_Guard(kScreen, "edToDateKeyPress", [this] { Extract(); });
                else
                    cmbBranch->setFocus();
                return true;
            }
            if (watched == cmbBranch) {
                sg_Guard(kScreen, "cmbBranchKeyPress", [this] { Extract(); });
                return true;
            }
        }
    }
    return TQorScreen::eventFilter(watched, event);
}
