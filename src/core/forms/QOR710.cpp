/*
 * Loads one form's help header and its detail rows from the database and spreads the details over
 * three read-only grids, each on its own tab with a search line that starts hidden. The first show
 * event starts the load. The detail type picks the grid, and for access codes and parameters the
 * current setting is looked up row by row. The tab order set in the constructor is shared
 * knowledge: the search and page selection code address grids by index 0, 1 and 2. Escape and the
 * Close button take the same route, which hides an open search line first and closes the dialog
 * only when none is open.
 */
#include "QOR710.h"

#include "DataUCMN.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("QOR710");
const QString kNoNotes = QStringLiteral("** There are NO Technical Reference Notes for this Form **");

// Builds a read-only grid with one blank row and no cell items. addRow relies on that starter row
// and fills it before it lets the grid grow.
QTableWidget* makeGrid(QWidget* parent, const QString& name, const QStringList& headers, const QList<int>& widths)
{
    auto* g = new QTableWidget(1, int(headers.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setWordWrap(true);
    // The spacer column in two of the grids is only 7 pixels wide, so the header's minimum has to
    // lie below that.
    g->horizontalHeader()->setMinimumSectionSize(5);
    for (int c = 0; c < widths.size(); ++c)
        g->setColumnWidth(c, widths[c]);
    return g;
}

// Spells out the two module codes known here and passes any other code through unchanged, so new
// modules still show up.
QString moduleText(const QString& code)
{
    if (code == QLatin1String("CO"))
        return QStringLiteral("COMPANY");
    if (code == QLatin1String("BR"))
        return QStringLiteral("BRANCH");
    return code;
}

// Translates a stored access value for display. A value other than Y, N or S gives an empty
// setting cell.
QString accessText(const QString& value)
{
    if (value == QLatin1String("Y"))
        return QStringLiteral("Yes");
    if (value == QLatin1String("N"))
        return QStringLiteral("No");
    if (value == QLatin1String("S"))
        return QStringLiteral("Supervisor Required");
    return QString();
}

} // namespace

// ------------------------------------------------------------- search line

TGridSearchBar::TGridSearchBar(QTableWidget* grid, QWidget* parent) : QWidget(parent), m_grid(grid)
{
    // The name derives from the grid's, for example "grdAccess" gives "grdAccessSearch", so the
    // grid must be named before its search line is built.
    setObjectName(grid->objectName() + "Search");
    edFind = new QLineEdit(this);
    edFind->setObjectName("edFind");
    auto* next = new QPushButton(QStringLiteral("Find Next"), this);
    auto* prev = new QPushButton(QStringLiteral("Find Previous"), this);
    chkHighlight = new QCheckBox(QStringLiteral("Highlight"), this);
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(2, 2, 2, 2);
    h->addWidget(new QLabel(QStringLiteral("Find:"), this));
    h->addWidget(edFind, 1);
    h->addWidget(next);
    h->addWidget(prev);
    h->addWidget(chkHighlight);
    h->addWidget(chkMatchCase);
    connect(next, &QPushButton::clicked, this, [this] { Find(true); });
    connect(prev, &QPushButton::clicked, this, [this] { Find(false); });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { Find(true); });
    // Typing and both check boxes repaint the highlighting at once, while moving the current cell
    // waits for a button or the Return key.
    connect(chkHighlight, &QCheckBox::toggled, this, [this] { highlight(); });
    connect(chkMatchCase, &QCheckBox::toggled, this, [this] { highlight(); });
    connect(edFind, &QLineEdit::textChanged, this, [this] { highlight(); });
    // Hiding it explicitly keeps it closed when the dialog is shown, and gives SearchInGrid and
    // CloseOrHideSearch the state they test.
    setVisible(false);
}

// Treats the grid as one line of cells, row by row, and walks it once from the current cell with
// wrap-around. An empty search text or a grid without cells gives false and leaves the current
// cell alone.
bool TGridSearchBar::Find(bool forward)
{
    const QString text = edFind->text();
    const int rows = m_grid->rowCount(), cols = m_grid->columnCount();
    if (text.isEmpty() || rows == 0 || cols == 0)
        return false;
    const Qt::CaseSensitivity cs = chkMatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int total = rows * cols;
    int at = qMax(0, m_grid->currentRow()) * cols + qMax(0, m_grid->currentColumn());
    // With no current cell the start lies just outside the grid, so the first step lands on cell 0
    // going forward or on the last cell going back.
    if (m_grid->currentRow() < 0)
        at = forward ? -1 : total;
    // The walk runs up to and including total steps, so it ends on the starting cell itself and a
    // sole match there still counts as found.
    for (int step = 1; step <= total; ++step) {
        // Adding total before the second modulo keeps the index positive, since % can be negative
        // in C++. With 2 rows of 3 columns, going back from cell 0 gives -1, then 5, the last
        // cell; going forward from 5 gives 6, then 0.
        const int i = ((forward ? at + step : at - step) % total + total) % total;
        // Cells that were never filled have no item, such as those in the spacer column, and are
        // passed over.
        const QTableWidgetItem* item = m_grid->item(i / cols, i % cols);
        if (item && item->text().contains(text, cs)) {
            m_grid->setCurrentCell(i / cols, i % cols);
            return true;
        }
    }
    return false;
}

// Repaints every filled cell, matching or not. The default brush clears marks left by an earlier
// text or by switching the highlighting off.
void TGridSearchBar::highlight()
{
    const QString text = edFind->text();
    const Qt::CaseSensitivity cs = chkMatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (QTableWidgetItem* item = m_grid->item(r, c))
                item->setBackground(chkHighlight->isChecked() && !text.isEmpty() && item->text().contains(text, cs)
                                        ? QBrush(QColor(255, 236, 168))
                                        : QBrush());
}

// ------------------------------------------------------------------ screen

TfrmQOR710::TfrmQOR710(QWidget* parent)
    : QDialog(parent), qryHelpHdr(QStringLiteral("qryHelpHdr"), cData ? &cData->CorvaneCommon : nullptr),
      qryHelpDetl(QStringLiteral("qryHelpDetl"), cData ? &cData->CorvaneCommon : nullptr)
{
    setObjectName("frmQOR710");
    setWindowTitle(QStringLiteral("System Parameters and Access Codes"));

    edFormCode = new QLineEdit(this);
    edFormCode->setObjectName("edFormCode");
    edFormCode->setReadOnly(true);
    edFormCode->setFixedWidth(90);
    edDescription = new QLineEdit(this);
    edDescription->setObjectName("edDescription");
    edDescription->setReadOnly(true);
    memNotes = new QPlainTextEdit(this);
    memNotes->setObjectName("memNotes");
    memNotes->setReadOnly(true);
    memNotes->setMaximumHeight(110);

    grdAccess = makeGrid(this, "grdAccess", {"Module", "Access No.", "Description", "", "Your Setting"},
                         {60, 75, 452, 7, 113});
    grdParams = makeGrid(this, "grdParams", {"Module", "Param No.", "Description", "", "Current Setting"},
                         {73, 71, 350, 7, 216});
    grdShortcut = makeGrid(this, "grdShortcut", {"Module", "Shortcut Key", "Description"}, {80, 99, 535});
    barAccess = new TGridSearchBar(grdAccess, this);
    barParams = new TGridSearchBar(grdParams, this);
    barShortcut = new TGridSearchBar(grdShortcut, this);

    pgMain = new QTabWidget(this);
    pgMain->setObjectName("pgMain");
    // Adding the grid and its search line to the page's layout moves them from the dialog to that
    // page, so they show and hide with the tab.
    const auto page = [this](QTableWidget* grid, TGridSearchBar* bar, const QString& caption) {
        auto* w = new QWidget(pgMain);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(2, 2, 2, 2);
        v->addWidget(bar);
        v->addWidget(grid, 1);
        pgMain->addTab(w, caption);
    };
    // The order of these calls fixes the tab indexes: 0 access codes, 1 parameters, 2 shortcut
    // keys. ExtractData, SearchInGrid and CloseOrHideSearch must be changed along with it.
    page(grdAccess, barAccess, QStringLiteral("Access Codes"));
    page(grdParams, barParams, QStringLiteral("Parameters"));
    page(grdShortcut, barShortcut, QStringLiteral("Shortcut Keys"));

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName("btnClose");
    btnSearch = new QPushButton(QStringLiteral("Search in Grid"), this);
    btnSearch->setObjectName("btnSearch");
    btnSearch->setToolTip(QStringLiteral("Ctrl+S"));

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Form"), this));
    head->addWidget(edFormCode);
    head->addWidget(edDescription, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSearch);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addWidget(memNotes);
    v->addWidget(pgMain, 1);
    v->addLayout(buttons);
    resize(780, 560);

    connect(btnClose, &QPushButton::clicked, this,
            [this] { sg_Guard(kScreen, "btnCloseClick", [this] { CloseOrHideSearch(); }); });
    connect(btnSearch, &QPushButton::clicked, this,
            [this] { sg_Guard(kScreen, "btnSearchClick", [this] { SearchInGrid(); }); });
    // Kept in a member because ExtractData switches the key off when the form has no notes.
    m_searchKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(m_searchKey, &QShortcut::activated, this,
            [this] { sg_Guard(kScreen, "btnSearchClick", [this] { SearchInGrid(); }); });
}

// Repeats the closing done in closeEvent, which covers a dialog destroyed without a close event.
TfrmQOR710::~TfrmQOR710()
{
    qryHelpHdr.Close();
    qryHelpDetl.Close();
}

void TfrmQOR710::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events can come more than once, while addRow only appends, so a second load would
    // double the rows. ExtractData sets the flag as well, so loading before the first show also
    // counts.
    if (m_shown)
        return;
    m_shown = true;
    edFormCode->setText(xFormCode);
    pgMain->setCurrentIndex(0);
    sg_Guard(kScreen, "ExtractData", [this] { ExtractData(); });
}

// Reads the header first and stops there when it fails or is empty, so the details are fetched
// only for a form that has a header. xFormCode must be set and cData must exist before the call.
void TfrmQOR710::ExtractData()
{
    m_shown = true;
    edFormCode->setText(xFormCode);
    sAccessCnt = sParamCnt = sKeysCnt = 0;
    qryHelpHdr.Close();
    // The constructor leaves the connection null when cData does not exist yet, so it is assigned
    // again before opening.
    qryHelpHdr.Connection = &cData->CorvaneCommon;
    qryHelpHdr.SQL.clear();
    qryHelpHdr.SQL << QStringLiteral("SELECT * FROM vcHelpHdr ") << " WHERE FormCode = " + sql_Quote(xFormCode);
    try {
        qryHelpHdr.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: vcHelpHdr :-\r" + e.Message, kScreen, "ExtractData");
        return;
    }
    // Without a header the dialog shrinks to a notice. Hiding the search button also blocks
    // SearchInGrid, which tests its visibility, and with the pager hidden Escape closes the dialog
    // directly.
    if (qryHelpHdr.IsEmpty()) {
        edDescription->setText(kNoNotes);
        btnSearch->setVisible(false);
        m_searchKey->setEnabled(false);
        memNotes->setPlainText("\r" + QString(20, ' ') + kNoNotes);
        edDescription->setStyleSheet(QStringLiteral("background: rgb(255, 236, 168);"));
        pgMain->setVisible(false);
        setMinimumHeight(0);
        resize(width(), 220);
        return;
    }
    edFormCode->setText(qryHelpHdr.FieldByName("FormCode").AsString());
    edDescription->setText(qryHelpHdr.FieldByName("Description").AsString());
    memNotes->setPlainText(qryHelpHdr.FieldByName("Notes").AsString());

    qryHelpDetl.Close();
    qryHelpDetl.Connection = &cData->CorvaneCommon;
    qryHelpDetl.SQL.clear();
    qryHelpDetl.SQL << QStringLiteral("SELECT * FROM vcHelpDetl ") << " WHERE FormCode = " + sql_Quote(xFormCode)
                    << QStringLiteral(" ORDER BY Type, ParamModCode, RecID ");
    try {
        qryHelpDetl.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: vcHelpHdrvcHelpDetl :-\r" + e.Message, kScreen, "ExtractData");
        return;
    }
    // Types other than A, P and S are skipped. The query's order carries over to the grids: by
    // module code, then by RecID.
    for (qryHelpDetl.First(); !qryHelpDetl.Eof(); qryHelpDetl.Next()) {
        const QString type = qryHelpDetl.FieldByName("Type").AsString();
        const QString mod = qryHelpDetl.FieldByName("ParamModCode").AsString();
        const int num = qryHelpDetl.FieldByName("Num").AsInteger();
        const QString notes = qryHelpDetl.FieldByName("Notes").AsString();
        if (type == QLatin1String("A"))
            addRow(grdAccess, sAccessCnt, mod, QString::number(num), notes,
                   accessText(sfqor_GetAccessValue(mod, num)), true);
        else if (type == QLatin1String("P"))
            addRow(grdParams, sParamCnt, mod, QString::number(num), notes, sfqor_GetParamValue(mod, num), true);
        else if (type == QLatin1String("S"))
            addRow(grdShortcut, sKeysCnt, mod, qryHelpDetl.FieldByName("Shortcut").AsString(), notes, QString(),
                   false);
    }
    // The first page in the pager's order that received rows.
    if (sKeysCnt > 0)
        pgMain->setCurrentIndex(2);
    // The checks run from the last tab to the first, so the last assignment wins. With 0 access
    // codes, 4 parameters and 2 shortcut keys, index 2 is set first and then replaced by 1.
    if (sParamCnt > 0)
        pgMain->setCurrentIndex(1);
    if (sAccessCnt > 0)
        pgMain->setCurrentIndex(0);
}

// Writes one row and raises the counter passed in, which belongs to the grid's type.
void TfrmQOR710::addRow(QTableWidget* grid, int& counter, const QString& module, const QString& number,
                        const QString& notes, const QString& setting, bool hasSetting)
{
    // The description in row 0 tells whether the starter row is in use. On the first call there is
    // no item, so row 0 is filled; once it holds a description, the next call grows the grid to 2
    // rows and writes row 1.
    const QTableWidgetItem* first = grid->item(0, 2);
    if (first && !first->text().isEmpty())
        grid->setRowCount(grid->rowCount() + 1);
    const int row = grid->rowCount() - 1;
    const auto cell = [grid, row](int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (column != 2 && column != 3)
            item->setTextAlignment(Qt::AlignCenter);
        // The grid takes ownership of the item.
        grid->setItem(row, column, item);
    };
    cell(0, moduleText(module));
    cell(1, number);
    cell(2, notes);
    // The shortcut grid has only three columns, so column 4 is written just for the grids that
    // show a setting.
    if (hasSetting)
        cell(4, setting);
    ++counter;
    // Descriptions wrap, so row heights are fitted again once the new text is in.
    grid->resizeRowsToContents();
}

// Toggles the search line of the current tab. Focus follows it: into the find field on opening,
// back to the grid on hiding, so typing does not stay with a hidden field.
void TfrmQOR710::SearchInGrid()
{
    if (!btnSearch->isVisibleTo(this))
        return;
    TGridSearchBar* bars[] = {barAccess, barParams, barShortcut};
    QTableWidget* grids[] = {grdAccess, grdParams, grdShortcut};
    // currentIndex can be -1 in a tab widget without a current page, and the bound keeps the array
    // index within 0 to 2.
    const int i = qBound(0, pgMain->currentIndex(), 2);
    if (bars[i]->isVisibleTo(this)) {
        bars[i]->setVisible(false);
        grids[i]->setFocus();
    } else {
        bars[i]->setVisible(true);
        bars[i]->edFind->setFocus();
    }
}

void TfrmQOR710::CloseOrHideSearch()
{
    TGridSearchBar* bars[] = {barAccess, barParams, barShortcut};
    QTableWidget* grids[] = {grdAccess, grdParams, grdShortcut};
    // A tab that is not current is hidden together with its contents, so isVisibleTo finds at most
    // the current tab's search line. One left open on another tab does not hold up closing.
    for (int i = 0; i < 3; ++i)
        if (bars[i]->isVisibleTo(this)) {
            bars[i]->setVisible(false);
            grids[i]->setFocus();
            return;
        }
    close();
}

void TfrmQOR710::keyPressEvent(QKeyEvent* e)
{
    // Handled here because QDialog itself would reject the dialog on Escape, even with a search
    // line open.
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "FormKeyDown", [this] { CloseOrHideSearch(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmQOR710::closeEvent(QCloseEvent* e)
{
    qryHelpHdr.Close();
    qryHelpDetl.Close();
    QDialog::closeEvent(e);
}

void TfrmQOR710::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR710 f(QApplication::activeWindow());
        // The form code has to be set before exec, because the show event it triggers already
        // loads the data.
        f.xFormCode = r.field("xFormCode");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        // The screen only displays, so the caller gets an empty answer.
        return TDialogAnswer{};
    });
}
