/*
 * Gathers sales figures per day and branch for a date range, shows them in a grid with a totals
 * panel, and hands a chosen row on to two further views. Control runs from the criteria through
 * Extract, which checks the dates and settles sBranch, to BuildGrid, which fetches the figures,
 * refills m_rows and passes the grand totals to showTotals. m_rows is the shared state: the grid
 * displays it, and the detail and line statistics calls read the current row from it through
 * RowCells. The cost and profit rights are applied while the rows are built, so later readers of
 * the model find empty cells for withheld figures. sDoExit makes leaving a two-step action, and a
 * successful extract starts it again.
 */
#include "POS020.h"

#include "DataQuery.h"
#include "Platform.h"
#include "Launcher.h"
#include "SysFrozenTable.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS020");

// Field names by column number, in the order of the column enum. The array bound rejects surplus
// entries but not missing ones, so a new column needs its entry here, in the caption table and in
// the row built by BuildGrid, at the same position in each.
const char* const kFields[TfrmPOS020::colCount] = {
    "Date",   "Branch",   "BranchName", "Slips",   "SalesExcl",  "SalesIncl", "VAT",
    "Exempt", "CostExcl", "CostIncl",   "Profit",  "GP",         "Rebates",   "NettProfit",
    "NettGP", "Discount", "RoundUp",    "RoundDown", "Rounding",
};


// NoFocus keeps these edits out of the tab order, so moving on from the criteria never stops in
// the totals panel. The start text is shown until the first extract; the slip count passes "0"
// because it is a whole number.
QLineEdit* totalEdit(QWidget* parent, const QString& name, const QString& start = QStringLiteral("0.00"))
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->setText(start);
    return e;
}

// The display format matters beyond looks: Extract compares the two dates as text, and FormShow
// parses the session date with the same pattern. Changing it here alone to a day-first form would
// break the range check.
QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    e->setCalendarPopup(true);
    e->setFixedWidth(110);
    return e;
}

} // namespace

TfrmPOS020::TfrmPOS020(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS020");
    setWindowTitle(QStringLiteral("Point of Sale : Branch Sales Stats"));
    ActiveMask = QStringLiteral("NNYNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    // criteria
    edFromDate = dateEdit(this, "edFromDate");
    edToDate = dateEdit(this, "edToDate");
    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName("cmbBranch");
    cmbBranch->setMinimumWidth(220);
    cmbBranchCat = new QComboBox(this);
    cmbBranchCat->setObjectName("cmbBranchCat");
    cmbBranchCat->setMinimumWidth(280);
    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
    criteria->addWidget(edFromDate, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("To Date"), this), 1, 0);
    criteria->addWidget(edToDate, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Select Branch"), this), 0, 2);
    criteria->addWidget(cmbBranch, 0, 3);
    criteria->addWidget(new QLabel(QStringLiteral("Branch Category"), this), 1, 2);
    criteria->addWidget(cmbBranchCat, 1, 3);
    // Column 4 is the first one without a widget; giving it the stretch keeps the criteria packed
    // to the left.
    criteria->setColumnStretch(4, 1);
    // The criteria send their key presses through eventFilter, which turns Enter into a move to
    // the next input or into an extract.
    for (QWidget* w : std::initializer_list<QWidget*>{edFromDate, edToDate, cmbBranch, cmbBranchCat})
        w->installEventFilter(this);

    // the grid: a row per day and branch
    grdLines = new TSysGrid(this);
    grdLines->setObjectName("grdLines");
    grdLines->ScreenID = kScreen;
    grdLines->ExportName = kScreen;
    grdLines->PrintTitle = windowTitle();
    using K = TGridColumnKind;
    // Captions, widths and kinds by column number, parallel to kFields and the enum; the loop
    // below joins them by index alone.
    const struct {
        const char* caption;
        int width;
        K kind;
    } cols[colCount] = {
        {"Date", 80, K::Text},         {"Branch", 55, K::Text},        {"Branch Name", 130, K::Text},
        {"Slips", 55, K::Integer},     {"Sales Excl.", 100, K::Float}, {"Sales Incl.", 100, K::Float},
        {"VAT", 90, K::Float},         {"Exempt", 90, K::Float},       {"Cost Excl.", 100, K::Float},
        {"Cost Incl.", 100, K::Float}, {"Profit", 100, K::Float},      {"GP%", 65, K::Float},
        {"Rebates", 90, K::Float},     {"Nett.Profit", 100, K::Float}, {"Nett.GP%", 70, K::Float},
        {"Discount", 90, K::Float},    {"Round Up", 80, K::Float},     {"Round Down", 80, K::Float},
        {"Rounding", 80, K::Float},
    };
    QStringList headers;
    for (int c = 0; c < colCount; ++c) {
        // The last argument is false for colRounding only, so that column starts hidden. It still
        // exists in m_rows, because the branch day view takes its figure from cell 18.
        grdLines->AddColumn(QString::fromLatin1(kFields[c]), QString::fromLatin1(cols[c].caption), cols[c].width,
                            cols[c].kind, c != colRounding);
        headers << QString::fromLatin1(kFields[c]);
    }
    for (int c : {int(colDate), int(colBranch), int(colSlips)})
        grdLines->SetColumnAlignment(c, Qt::AlignHCenter);
    grdLines->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLines->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLines->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLines->View()->installEventFilter(this);
    grdLines->SetGroupByBoxVisible(false);
    grdLines->SetColumnFiltering(false);
    // The model gets its columns and field names before it is attached, so the grid meets a
    // complete, empty model. Later calls remove rows only and leave this layout in place.
    m_rows.setColumnCount(colCount);
    m_rows.setHorizontalHeaderLabels(headers);
    grdLines->SetSourceModel(&m_rows);
    // A double click, the View Details button and Enter in the grid all lead to ViewDetails, which
    // does its own check for a usable row.
    connect(grdLines, &TSysGrid::RowDoubleClicked, this,
            [this](int) { sg_Guard(kScreen, "grdLinesDblClick", [this] { ViewDetails(); }); });

    // the totals panel
    edSalesExcl = totalEdit(this, "edSalesExcl");
    edSalesIncl = totalEdit(this, "edSalesIncl");
    edCostExcl = totalEdit(this, "edCostExcl");
    edCostIncl = totalEdit(this, "edCostIncl");
    edRebates = totalEdit(this, "edRebates");
    edNetProfit = totalEdit(this, "edNetProfit");
    edGP = totalEdit(this, "edGP");
    edNettGP = totalEdit(this, "edNettGP");
    edProfit = totalEdit(this, "edProfit");
    edRounding = totalEdit(this, "edRounding");
    edAvgSale = totalEdit(this, "edAvgSale");
    edSlips = totalEdit(this, "edSlips", QStringLiteral("0"));
    auto* totals = new QGridLayout;
    const QList<QPair<QString, QLineEdit*>> cells = {
        {"Sales Excl.", edSalesExcl}, {"Sales Incl.", edSalesIncl}, {"No.of Slips", edSlips},
        {"Cost Excl.", edCostExcl},   {"Cost Incl.", edCostIncl},   {"Avg.Sale/Slip", edAvgSale},
        {"Profit", edProfit},         {"Rebates", edRebates},       {"Net Profit", edNetProfit},
        {"GP %", edGP},               {"Nett GP%", edNettGP},       {"Rounding", edRounding},
    };
    // Three label and edit pairs per row. Entry 7, Rebates, lands in row 7 / 3 = 2 with 7 % 3 = 1,
    // so its label is in column 2 and its edit in column 3. Column 6, after the third pair, takes
    // the stretch.
    for (int i = 0; i < cells.size(); ++i) {
        totals->addWidget(new QLabel(cells[i].first, this), i / 3, (i % 3) * 2);
        totals->addWidget(cells[i].second, i / 3, (i % 3) * 2 + 1);
    }
    totals->setColumnStretch(6, 1);

    // the side bar
    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 130);
    bar->AddGroup(QStringLiteral("Options"));
    btnExtract = bar->AddButton(QStringLiteral("Extract"), "btnExtract", "F10", "dxExtractClick",
                                [this] { Extract(); }, QKeySequence(Qt::Key_F10));
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { Exit(); },
                             QKeySequence(Qt::Key_Escape));
    bar->AddGroup(QStringLiteral("Functions"));
    btnViewDetails = bar->AddButton(QStringLiteral("View Details"), "btnViewDetails", QString(), "dxViewDetailsClick",
                                    [this] { ViewDetails(); });
    btnLineStats = bar->AddButton(QStringLiteral("View Line Stats"), "btnLineStats", "F2", "dxLineStatsClick",
                                  [this] { ViewLineStats(); }, QKeySequence(Qt::Key_F2));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* main = new QVBoxLayout;
    main->addLayout(criteria);
    main->addWidget(grdLines, 1);
    main->addLayout(totals);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1200, 620);
}

// The combos and dates are set up on the first show only; a later show keeps the user's criteria
// and rows. The flag is set before FormShow runs, so a show event arriving during it does not
// start it again.
void TfrmPOS020::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS020::FormShow()
{
    sld_LoadCombo(QStringLiteral("SYSBRANCH"), cmbBranch, QStringLiteral("All Branches"), QStringLiteral("Y"),
                  QStringLiteral("X"), QString());
    // The session date must come as yyyy/MM/dd; text in another form parses to an invalid date.
    const QDate today = QDate::fromString(sg_GetDate(0), QStringLiteral("yyyy/MM/dd"));
    edFromDate->setDate(today);
    edToDate->setDate(today);
    sDoExit = false;
    cmbBranchCat->clear();
    // BuildGrid passes on the text before the dash as the category, so an entry such as "C - ..."
    // must begin with its code. The last entry is blank and yields no code.
    cmbBranchCat->addItems({QStringLiteral("*ALL* - ALL Category"),
                            QStringLiteral("C - Wholesale/Retail Store (Cash & Carry)"),
                            QStringLiteral("D - Distribution Center "), QStringLiteral("E - Express Store "),
                            QString()});
    cmbBranchCat->setCurrentIndex(0);
    // Users whose branch category is not "H" are tied to their own branch: it is selected and the
    // combo is disabled. Because Extract reads the branch from the combo's text, this selection is
    // what restricts their query. Others start on the first entry, which covers the whole set of
    // branches.
    if (xBranchCategory != QLatin1String("H")) {
        sBranch = xBranch;
        cmbBranch->setCurrentIndex(sg_ComboIndexOf(xBranch, cmbBranch, 1));
        cmbBranch->setEnabled(false);
    } else {
        cmbBranch->setCurrentIndex(0);
        sBranch = QStringLiteral("*ALL*");
    }
}

// Settles the branch from the combo and clears the old message before checking the range, so an
// earlier error does not linger over a good extract. A rejected range leaves the rows on screen
// untouched.
void TfrmPOS020::Extract()
{
    sBranch = sg_TextBefore(cmbBranch->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    sg_StatusMessage(QStringLiteral("Msg"), QString(), StatusBar, 1);
    // Text comparison gives date order here because the year comes first and each part has a fixed
    // width: "2024/02/01" sorts after "2024/01/31". Equal dates pass and give a one-day range.
    if (edFromDate->text() > edToDate->text()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("To Date CANNOT be before From Date"), StatusBar, 1);
        return;
    }
    BuildGrid();
    grdLines->View()->setFocus();
}

// Removes the rows but keeps the columns and their headers, which clear() on the model would drop.
void TfrmPOS020::clearGrid()
{
    m_rows.removeRows(0, m_rows.rowCount());
}

// Relies on sBranch as Extract left it; the dates and category are read from the inputs here. The
// query runs before anything on screen is changed, which is what lets a failure keep the earlier
// result.
void TfrmPOS020::BuildGrid()
{
    TBranchStatsInput in;
    in.FromDate = edFromDate->text();
    in.ToDate = edToDate->text();
    in.Branch = sBranch;
    in.Category = sg_TextBefore(cmbBranchCat->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    sg_SetCursor(QStringLiteral("BUSY"));
    const TBranchStatsOutcome out = sst_BranchStats(in, kScreen);
    // The busy cursor has to be reset on this path as well as at the end, or it would stay after a
    // failed read.
    if (!out.Ok) {
        // reported; the grid stays as it was
        sg_SetCursor(QStringLiteral("RESET"));
        return;
    }
    // The grid copies its source on every change: fill the rows while it
    // is detached, then show them at once.
    sfz_FixColumns(grdLines->View(), sBranch.trimmed() == QLatin1String("*ALL*") ? 3 : 1);
    grdLines->SetSourceModel(nullptr);
    clearGrid();
    // Fresh rows are on their way, so the next Exit must clear them first rather than close the
    // screen.
    sDoExit = false;
    const bool cost = xAllowViewCost == QLatin1String("Y");
    const bool profit = xAllowViewProfit == QLatin1String("Y");
    // A figure the user may not see is left out of the row altogether, so
    // that neither the export nor the day view can show it.
    auto amount = [](double v, bool allowed = true) {
        auto* it = new QStandardItem;
        if (allowed)
            it->setData(v, Qt::DisplayRole);
        return it;
    };
    // The cell gets a value only when the user has the right and sst_Percent reports success;
    // otherwise it stays empty, which differs from a shown 0.
    auto percent = [](double part, double base, bool allowed) {
        auto* it = new QStandardItem;
        double v = 0;
        if (allowed && sst_Percent(part, base, &v))
            it->setData(v, Qt::DisplayRole);
        return it;
    };
    // The items must be added in the order of the column enum, because the row is matched to its
    // columns by position. Numbers are stored as values under DisplayRole, not as formatted text,
    // so RowCells can recover them at full precision.
    for (const TDayBranchTotals& r : out.Rows) {
        QList<QStandardItem*> row;
        row << new QStandardItem(r.Date) << new QStandardItem(r.Branch) << new QStandardItem(r.BranchName);
        auto* slips = new QStandardItem;
        slips->setData(r.Slips, Qt::DisplayRole);
        // Rebates follow the profit right, not the cost right: with both profit and nett profit on
        // view they belong to the same calculation. Both percentages take sales excluding VAT as
        // their base.
        row << slips << amount(r.SalesExcl) << amount(r.SalesIncl) << amount(r.VAT) << amount(r.Exempt)
            << amount(r.CostExcl, cost) << amount(r.CostIncl, cost) << amount(r.Profit, profit)
            << percent(r.Profit, r.SalesExcl, profit) << amount(r.Rebates, profit)
            << amount(r.NettProfit(), profit) << percent(r.NettProfit(), r.SalesExcl, profit)
            << amount(r.Discount) << amount(r.RoundUp) << amount(r.RoundDown) << amount(r.Rounding());
        m_rows.appendRow(row);
    }
    grdLines->SetSourceModel(&m_rows);
    showTotals(out.Totals);
    // Columns the user may not see are hidden and left out of the export.
    for (int c : {int(colCostExcl), int(colCostIncl)})
        grdLines->SetColumnVisible(c, cost);
    // These are the same columns that were filled under the profit right above; the two lists have
    // to stay in step, or a column would show up empty or a filled one would be hidden.
    for (int c : {int(colProfit), int(colGP), int(colRebates), int(colNettProfit), int(colNettGP)})
        grdLines->SetColumnVisible(c, profit);
    // Selecting the first row gives View Details and View Line Stats something to work on straight
    // after an extract.
    if (grdLines->RecordCount() > 0)
        grdLines->SetCurrentSourceRow(0);
    sg_SetCursor(QStringLiteral("RESET"));
}

// Applies the same two rights to the totals as BuildGrid does to the rows. The percentages and the
// average come from the totals' own methods, since percentages of separate rows cannot simply be
// added up.
void TfrmPOS020::showTotals(const TBranchStatsTotals& t)
{
    const bool cost = xAllowViewCost == QLatin1String("Y");
    const bool profit = xAllowViewProfit == QLatin1String("Y");
    edSalesExcl->setText(sst_Figure(t.SalesExcl));
    edSalesIncl->setText(sst_Figure(t.SalesIncl));
    edCostExcl->setText(sst_Figure(t.CostExcl, cost));
    edCostIncl->setText(sst_Figure(t.CostIncl, cost));
    edProfit->setText(sst_Figure(t.Profit, profit));
    edRebates->setText(sst_Figure(t.Rebates, profit));
    edNetProfit->setText(sst_Figure(t.NetProfit(), profit));
    edGP->setText(sst_Figure(t.GP(), profit));
    edNettGP->setText(sst_Figure(t.NettGP(), profit));
    edRounding->setText(sst_Figure(t.Rounding));
    edAvgSale->setText(sst_Figure(t.AvgSale()));
    edSlips->setText(QString::number(t.Slips));
}

// The first call empties the grid and returns to the From Date for a new selection; the second
// closes the screen. After a successful extract the sequence begins anew, so Esc twice leaves from
// a filled grid.
void TfrmPOS020::Exit()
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

// Reads from m_rows, not from the grid's view, so hidden columns are included and positions stay
// those of the enum. A withheld figure has no value and becomes an empty string.
QStringList TfrmPOS020::RowCells(int sourceRow) const
{
    QStringList cells;
    for (int c = 0; c < colCount; ++c) {
        const QVariant v = m_rows.index(sourceRow, c).data(Qt::DisplayRole);
        // Seventeen significant digits are enough to turn the text back into exactly the same
        // double; 0.1 is written as 0.10000000000000001. The text is for handing on, not for
        // display.
        if (v.typeId() == QMetaType::Double)
            cells << QString::number(v.toDouble(), 'g', 17);
        else
            cells << v.toString();
    }
    return cells;
}

void TfrmPOS020::ViewDetails()
{
    const int row = grdLines->CurrentSourceRow();
    // There may be no current row, as after Exit has cleared the grid.
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const QStringList cells = RowCells(row);
    if (cells.value(colDate).trimmed().isEmpty())
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("POS021");
    // The keys run from xCell0 to xCell18 in enum order. The day view reads its cells by these
    // numbers, so moving a column here changes what it shows.
    for (int c = 0; c < cells.size(); ++c)
        r.Fields.insert(QStringLiteral("xCell%1").arg(c), cells[c]);
    dlg_Show(r);
}

void TfrmPOS020::ViewLineStats()
{
    const int row = grdLines->CurrentSourceRow();
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const QStringList cells = RowCells(row);
    if (cells.value(colDate).trimmed().isEmpty())
        return;
    // The date, branch and branch name travel in the shared result slots 1 to 3, so they must be
    // set before POS022 is opened.
    xRetStr[1] = cells[colDate];
    xRetStr[2] = cells[colBranch];
    xRetStr[3] = cells[colBranchName];
    smdi_OpenForm(QStringLiteral("POS022"), true, QString());
}

// The time stamp in the name keeps one export from taking the file name of an earlier one. A
// failed write throws with the path and reason; CommandKey calls this inside its guard.
QString TfrmPOS020::ExportExcel()
{
    const QString folder = xEXEPath + QStringLiteral("Temp/");
    plat::MakePrivateDir(folder);
    const QString path = folder + kScreen + "-" + sg_GetDateTimeStamp() + ".xlsx";
    QString error;
    if (!sgrd_WriteWorkbook(grdLines, path, QStringLiteral("SalesStats"), &error))
        throw EQorError(QStringLiteral("POS020 - Failed to export the grid to \"%1\". Reason: %2").arg(path, error));
    if (QFileInfo::exists(path))
        plat::OpenDocument(path);
    return path;
}

// Only the Excel command is handled; other command characters are ignored.
void TfrmPOS020::CommandKey(int character)
{
    sg_Guard(kScreen, "FormKeyPress", [this, character] {
        if (character == sgrd::cmdGRIDEXCEL)
            ExportExcel();
    });
}

// Enter walks through the criteria: From Date moves to the next input, To Date goes on to the
// branch, and either combo starts the extract. Returning true swallows the key, so the widget does
// not act on it too.
bool TfrmPOS020::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edFromDate) {
                focusNextChild();
                return true;
            }
            if (watched == edToDate) {
                // For users tied to their own branch the combo is disabled and cannot take the
                // focus, so Enter on To Date extracts at once.
                if (xBranchCategory != QLatin1String("H"))
                    sg_Guard(kScreen, "edToDateKeyPress", [this] { Extract(); });
                else
                    cmbBranch->setFocus();
                return true;
            }
            if (watched == cmbBranch || watched == cmbBranchCat) {
                sg_Guard(kScreen, "cmbKeyPress", [this] { Extract(); });
                return true;
            }
            if (watched == grdLines->View()) {
                sg_Guard(kScreen, "grdLinesKeyPress", [this] { ViewDetails(); });
                return true;
            }
        }
    }
    // Other keys and events go on to the base class, so typing and navigation in the watched
    // widgets keep working.
    return TQorScreen::eventFilter(watched, event);
}
