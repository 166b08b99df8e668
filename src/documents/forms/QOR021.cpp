/*
 * Shows the change records of SYSAudit that match the opener's filter fields, with the current row
 * spelled out in a detail panel. The first show event runs FormShow, which fills the header,
 * builds the SQL text from the filter fields, loads the grid layout and reads the rows. That order
 * matters: SetupHeader sets the decimals that ShowDetail formats with, and BuildGrid runs the text
 * that MainSQL returned. Moving through the grid, by mouse or by Up and Down, leads back to
 * ShowDetail. The filter fields must therefore be set before the dialog is shown.
 */
#include "QOR021.h"

#include "DataUQOR.h"
#include "SysCrd.h"
#include "SysDeb.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("QOR021");


// Builds a display-only edit on a tinted background. The name becomes the Qt object name, and a
// width of 0 leaves the sizing to the layout.
QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, int width = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #fdf8e4; }"));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

// A filter on one column: LIKE when the value ends in "%", else equality.
QString likeOrEqual(const QString& column, const QString& value)
{
    // Only a "%" in the last position selects LIKE: "STKM%" matches by prefix, while "STK%1" is
    // compared for equality. The result starts with AND, so it can only be appended to a WHERE
    // clause that already has a condition.
    return value.endsWith('%') ? " AND " + column + " LIKE " + sql_Quote(value)
                               : " AND " + column + " = " + sql_Quote(value);
}

} // namespace

TfrmQOR021::TfrmQOR021(QWidget* parent)
    : QDialog(parent), qryAudit(QStringLiteral("qryAudit"), qData ? &qData->Corvane : nullptr)
{
    setObjectName("frmQOR021");
    // The title has to be set before the grid and status bar are built, because the print title,
    // the print option and a status panel copy windowTitle() further down.
    setWindowTitle(QStringLiteral("System Audit Trail"));

    // header: two pages without tabs
    pnlHeader = new QWidget(this);
    // A stacked widget shows one page at a time. SetupHeader picks the page by number, so the
    // account page must be added first (index 0) and the stock page second (index 1).
    pgHeader = new QStackedWidget(pnlHeader);
    auto* accountPage = new QWidget(pgHeader);
    accountPage->setObjectName("tsAccount");
    edtAccount = readOnlyEdit(accountPage, "edtAccount", 110);
    edtName = readOnlyEdit(accountPage, "edtName");
    auto* ag = new QGridLayout(accountPage);
    ag->addWidget(new QLabel(QStringLiteral("Account"), accountPage), 0, 0);
    ag->addWidget(edtAccount, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("Name"), accountPage), 1, 0);
    ag->addWidget(edtName, 1, 1, 1, 3);
    ag->setColumnStretch(3, 1);
    auto* stockPage = new QWidget(pgHeader);
    stockPage->setObjectName("tsStocks");
    edtStockCode = readOnlyEdit(stockPage, "edtStockCode", 160);
    edtLinkCode = readOnlyEdit(stockPage, "edtLinkCode", 110);
    edtDescription = readOnlyEdit(stockPage, "edtDescription");
    lblStockCode = new QLabel(QStringLiteral("Stock Code"), stockPage);
    lblLinkCode = new QLabel(QStringLiteral("Link Code"), stockPage);
    auto* sg = new QGridLayout(stockPage);
    sg->addWidget(lblStockCode, 0, 0);
    sg->addWidget(edtStockCode, 0, 1);
    sg->addWidget(lblLinkCode, 0, 2);
    sg->addWidget(edtLinkCode, 0, 3);
    sg->addWidget(new QLabel(QStringLiteral("Description"), stockPage), 1, 0);
    sg->addWidget(edtDescription, 1, 1, 1, 4);
    sg->setColumnStretch(4, 1);
    pgHeader->addWidget(accountPage);
    pgHeader->addWidget(stockPage);
    auto* hl = new QVBoxLayout(pnlHeader);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(pgHeader);
    pnlHeader->setFixedHeight(72);

    grdAudit = new TSysGrid(this);
    grdAudit->setObjectName("grdAudit");
    grdAudit->ScreenID = kScreen;
    grdAudit->PrintTitle = windowTitle();
    grdAudit->ExportName = kScreen;
    grdAudit->AddColumn("RECID", QStringLiteral("RecID"), 60, TGridColumnKind::Integer, false);
    grdAudit->AddColumn("FORMCODE", QStringLiteral("Form"), 70, TGridColumnKind::Text, false);
    grdAudit->AddColumn("STOCKCODE", QStringLiteral("Stock Code"), 110, TGridColumnKind::Text, false);
    grdAudit->AddColumn("DESCRIPTION1", QStringLiteral("Description"), 180, TGridColumnKind::Text, false);
    // BuildGrid looks this column up by name to place the cursor on the first row.
    grdAudit->AddColumn("FIELDNAME", QStringLiteral("Field Name"), 120);
    grdAudit->AddColumn("FIELDDESC", QStringLiteral("Change Details"), 220);
    grdAudit->AddColumn("OLDTEXT", QStringLiteral("Old Text"), 140, TGridColumnKind::Text, false);
    grdAudit->AddColumn("NEWTEXT", QStringLiteral("New Text"), 140, TGridColumnKind::Text, false);
    grdAudit->AddColumn("OLDVALUE", QStringLiteral("Old Value"), 90, TGridColumnKind::Float, false);
    grdAudit->AddColumn("NEWVALUE", QStringLiteral("New Value"), 90, TGridColumnKind::Float, false);
    grdAudit->AddColumn("DTOUSER", QStringLiteral("Changed by"), 80);
    // The positions returned by AddColumn are kept for the alignment calls below, so columns can
    // be inserted earlier in the list without the centring moving to another one.
    const int date = grdAudit->AddColumn("DTODATE", QStringLiteral("Change Date"), 85);
    const int time = grdAudit->AddColumn("DTOTIME", QStringLiteral("Change Time"), 75);
    grdAudit->AddColumn("LINKCODE", QStringLiteral("Link Code"), 90);
    grdAudit->AddColumn("ACCOUNT", QStringLiteral("Account"), 90);
    grdAudit->AddColumn("DTOMACID", QStringLiteral("Changed On Machine"), 140);
    grdAudit->SetColumnAlignment(date, Qt::AlignHCenter);
    grdAudit->SetColumnAlignment(time, Qt::AlignHCenter);
    grdAudit->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAudit->SetGroupByBoxVisible(false);
    grdAudit->SetColumnFiltering(false);
    grdAudit->SetSourceModel(&m_rows);

    // detail panel
    auto* detail = new QGroupBox(QStringLiteral("Change Details"), this);
    edtField = readOnlyEdit(detail, "edtField");
    edtFieldDesc = readOnlyEdit(detail, "edtFieldDesc");
    edtOldText = readOnlyEdit(detail, "edtOldText");
    edtNewText = readOnlyEdit(detail, "edtNewText");
    edtOldValue = readOnlyEdit(detail, "edtOldValue", 120);
    edtNewValue = readOnlyEdit(detail, "edtNewValue", 120);
    edtOldValue->setAlignment(Qt::AlignRight);
    edtNewValue->setAlignment(Qt::AlignRight);
    // These zeros stay on view when the read finds no rows, since ShowDetail is then not reached.
    edtOldValue->setText(QStringLiteral("0.00"));
    edtNewValue->setText(QStringLiteral("0.00"));
    auto* dg = new QGridLayout(detail);
    dg->addWidget(new QLabel(QStringLiteral("Field"), detail), 0, 0);
    dg->addWidget(edtField, 0, 1);
    dg->addWidget(new QLabel(QStringLiteral("Description"), detail), 0, 2);
    dg->addWidget(edtFieldDesc, 0, 3, 1, 3);
    dg->addWidget(new QLabel(QStringLiteral("Old Text"), detail), 1, 0);
    dg->addWidget(edtOldText, 1, 1, 1, 3);
    dg->addWidget(new QLabel(QStringLiteral("Old Value"), detail), 1, 4);
    dg->addWidget(edtOldValue, 1, 5);
    dg->addWidget(new QLabel(QStringLiteral("New Text"), detail), 2, 0);
    dg->addWidget(edtNewText, 2, 1, 1, 3);
    dg->addWidget(new QLabel(QStringLiteral("New Value"), detail), 2, 4);
    dg->addWidget(edtNewValue, 2, 5);
    dg->setColumnStretch(1, 1);
    dg->setColumnStretch(3, 2);

    auto* bar = new TGridSideBar(this, kScreen);
    bar->AddGroup(QStringLiteral("Options"));
    // Exit uses close() so that it goes through closeEvent, where the audit query is closed.
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { close(); });
    bar->AddSpacing(8);
    bar->AddGroup(QStringLiteral("Grid Options"));
    btnCustomise = bar->AddGridOption(TGridOption::Customise, grdAudit, QKeySequence(Qt::Key_F2),
                                      QStringLiteral("Customise"));
    btnPrint = bar->AddGridOption(TGridOption::Print, grdAudit, QKeySequence(Qt::Key_F3), QString(),
                                  kScreen + " - " + windowTitle());
    btnExcel = bar->AddGridOption(TGridOption::Excel, grdAudit, QKeySequence(Qt::Key_F4));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(windowTitle(), 250);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addWidget(pnlHeader);
    right->addWidget(grdAudit, 1);
    right->addWidget(detail);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1060, 620);

    const TSlotGuard guard(kScreen);
    // Each change of the current row refreshes the detail panel, whichever way the row was
    // reached.
    connect(grdAudit, &TSysGrid::CurrentRowChanged, this, guard("grdAuditClick", [this] { ShowDetail(); }));
}

TfrmQOR021::~TfrmQOR021() = default;

// A dialog can receive several show events, for example after being hidden. The flag lets only the
// first one run FormShow, so the rows are not read again on a later show.
void TfrmQOR021::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmQOR021::FormShow()
{
    // Set here as well, so that a direct call of FormShow before the window is shown is not
    // followed by a second run from showEvent.
    m_shown = true;
    SetupHeader();
    // The text is fixed at this point; filter fields changed later have no effect on BuildGrid
    // until MainSQL is called again.
    sMainSQL = MainSQL();
    sgrd_LoadGrids(grdAudit, kScreen);
    BuildGrid();
}

// Chooses the header page and fills it from the opener's fields, looking up names that were not
// passed. The module and form codes are trimmed and upper-cased for the comparisons here only; the
// SQL uses them as given. A non-blank account selects the account page, otherwise the stock page
// is shown.
void TfrmQOR021::SetupHeader()
{
    // Two decimals are the default; loadStockDescription replaces them when it finds the stock
    // item.
    sCostDecimal = 2;
    sSellDecimal = 2;
    const bool byAccount = !xAccount.trimmed().isEmpty();
    pgHeader->setCurrentIndex(byAccount ? 0 : 1);
    edtStockCode->setText(xStockCode);
    edtLinkCode->setText(xLinkCode);
    edtDescription->setText(xDescription1);
    const QString mod = xModCode.trimmed().toUpper();
    const QString form = xFormCode.trimmed().toUpper();
    QString name;
    if (mod == QLatin1String("STK")) {
        // The stock item is read only for forms starting with STKM or STKS, and only when the
        // opener gave a stock code but no description. A description from the opener is shown as
        // it is and saves the read.
        if ((form.startsWith(QLatin1String("STKM")) || form.startsWith(QLatin1String("STKS"))) &&
            xDescription1.trimmed().isEmpty() && !xStockCode.trimmed().isEmpty())
            loadStockDescription();
        if (form.startsWith(QLatin1String("STKX"))) {
            // For these forms the stock code field carries a promotion number, so its label
            // changes and the link code is taken off the page.
            lblStockCode->setText(QStringLiteral("Promotion No."));
            lblLinkCode->hide();
            edtLinkCode->hide();
        }
    } else if (byAccount) {
        edtAccount->setText(xAccount);
        // Creditor and debtor names are looked up from the account. For UTL the opener's
        // description serves as the name, and for other modules the name stays empty.
        if (mod == QLatin1String("CRD"))
            crd_GetCreditorName(xAccount, name);
        else if (mod == QLatin1String("DEB"))
            deb_GetDebtorName(xAccount, name);
        else if (mod == QLatin1String("UTL"))
            name = xDescription1;
        edtName->setText(name);
    }
    // The test reads the edits rather than the opener's fields, so a description or name found by
    // a lookup also counts. When all four are blank, the whole panel is hidden and the grid gets
    // its space.
    const bool blank = edtStockCode->text().trimmed().isEmpty() && edtDescription->text().trimmed().isEmpty() &&
                       edtAccount->text().trimmed().isEmpty() && edtName->text().trimmed().isEmpty();
    pnlHeader->setVisible(!blank);
}

// Fills in the description and the two decimal settings from the stock master. If no row is found,
// the description stays blank and the decimals stay at 2. A read error is reported but not passed
// on, so the audit list is still built afterwards.
void TfrmQOR021::loadStockDescription()
{
    // This query object belongs to qData and is not private to the dialog, so SQL and parameters
    // left by an earlier use are cleared first, and it is closed again at the end. qData must
    // exist by now.
    TQuery& q = qData->vLoadQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << QStringLiteral("SELECT Description1, CostDecimal, SellDecimal ") << QStringLiteral(" FROM STKMaster ")
          << " WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xSHSTK) +
                 " AND StockCode = " + sql_Quote(xStockCode);
    // Without a link code the condition is left out, and the first row returned for the stock code
    // supplies the values.
    if (!xLinkCode.trimmed().isEmpty())
        q.SQL << " AND LinkCode = " + sql_Quote(xLinkCode);
    try {
        q.Open();
        if (!q.Eof()) {
            edtDescription->setText(q.FieldByName("Description1").AsString());
            sCostDecimal = q.FieldByName("CostDecimal").AsInteger();
            sSellDecimal = q.FieldByName("SellDecimal").AsInteger();
        }
    } catch (const EQorError& e) {
        sg_ShowError("800003", "SQL Error on Table: LoadDesc :-\r" + e.Message, kScreen, "LoadDesc");
    }
    q.Close();
}

// Builds the list query from the opener's fields. Company and branch are always part of it; each
// other field adds a condition only when it is not blank. Form, account and stock code accept a
// trailing "%" as a prefix search, while module, link code and field name must match exactly.
// Trimming is used only for the blank test, so the value itself goes into the SQL untrimmed.
QString TfrmQOR021::MainSQL() const
{
    // The member xBranch hides the global of the same name, hence the qor:: prefix. The global
    // branch is used when the opener passed none.
    const QString branch = xBranch.trimmed().isEmpty() ? qor::xBranch : xBranch;
    QString sql = QStringLiteral("SELECT * FROM SYSAudit ") + " WHERE CO = " + sql_Quote(xCO) +
                  " AND Branch = " + sql_Quote(branch);
    if (!xModCode.trimmed().isEmpty())
        sql += " AND ModCode = " + sql_Quote(xModCode);
    if (!xFormCode.trimmed().isEmpty())
        sql += likeOrEqual("FormCode", xFormCode);
    if (!xAccount.trimmed().isEmpty())
        sql += likeOrEqual("Account", xAccount);
    if (!xStockCode.trimmed().isEmpty())
        sql += likeOrEqual("StockCode", xStockCode);
    if (!xLinkCode.trimmed().isEmpty())
        sql += " AND LinkCode = " + sql_Quote(xLinkCode);
    if (!xFieldName.trimmed().isEmpty())
        sql += " AND FieldName = " + sql_Quote(xFieldName);
    // Newest changes come first; RecID settles the order of records written at the same date and
    // time.
    return sql + QStringLiteral(" ORDER BY DTODate DESC , DTOTime DESC , RecID DESC ");
}

// Runs sMainSQL and loads the rows into the grid's model. After a failed read the model is
// emptied, the error is shown and the dialog stays open without rows.
void TfrmQOR021::BuildGrid()
{
    sg_SetCursor("BUSY");
    qryAudit.Close();
    // The connection is assigned again because the constructor leaves it null when qData did not
    // exist at that time.
    qryAudit.Connection = &qData->Corvane;
    qryAudit.SQL = QStringList{sMainSQL};
    qryAudit.Params.clear();
    try {
        qryAudit.Open();
        m_rows.Load(qryAudit);
    } catch (const EQorError& e) {
        m_rows.Clear();
        // The busy cursor is reset before the message box opens, so the user does not answer it
        // under a wait cursor; this early return also skips the reset at the end.
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: SYSAudit :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    if (grdAudit->RecordCount() > 0) {
        // Makes the first row current, in the field name column; qMax falls back to column 0 if
        // the lookup gives a negative index.
        grdAudit->View()->setCurrentIndex(grdAudit->Model()->index(0, qMax(0, grdAudit->ColumnIndex("FIELDNAME"))));
        // Called directly as well, since the view raises no row change when row 0 was already
        // current.
        ShowDetail();
    }
    sg_SetCursor("RESET");
    grdAudit->View()->setFocus();
}

// Copies the current row into the detail panel. With no current row it returns early and the panel
// keeps what it showed before.
void TfrmQOR021::ShowDetail()
{
    const int row = grdAudit->CurrentSourceRow();
    if (row < 0)
        return;
    edtField->setText(grdAudit->SourceText(row, "FieldName"));
    edtFieldDesc->setText(grdAudit->SourceText(row, "FieldDesc"));
    edtOldText->setText(grdAudit->SourceText(row, "OldText"));
    edtNewText->setText(grdAudit->SourceText(row, "NewText"));
    // The amounts are formatted with sCostDecimal, so SetupHeader must have run first. A text that
    // is not a number converts to 0.
    edtOldValue->setText(sg_FormatAmount(grdAudit->SourceText(row, "OldValue").toDouble(), sCostDecimal, true));
    edtNewValue->setText(sg_FormatAmount(grdAudit->SourceText(row, "NewValue").toDouble(), sCostDecimal, true));
}

// Moves one row up in the view's own order and keeps the column. On the first row, or with no
// current row (-1), the position does not change.
void TfrmQOR021::Up()
{
    QTableView* v = grdAudit->View();
    const int row = v->currentIndex().row();
    if (row > 0)
        v->setCurrentIndex(grdAudit->Model()->index(row - 1, qMax(0, v->currentIndex().column())));
    ShowDetail();
}

// Moves one row down in the view's own order. With 5 rows the last index is 4, and 4 + 1 < 5
// fails, so the cursor stays there. With no current row, -1 + 1 gives row 0 and qMax turns the
// column -1 into 0.
void TfrmQOR021::Down()
{
    QTableView* v = grdAudit->View();
    const int row = v->currentIndex().row();
    if (row + 1 < grdAudit->RowCount())
        v->setCurrentIndex(grdAudit->Model()->index(row + 1, qMax(0, v->currentIndex().column())));
    ShowDetail();
}

// Arrow keys arrive here only when the focused child has not used them, which lets the user step
// through the records while the focus is outside the grid.
void TfrmQOR021::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { close(); });
        return;
    }
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        // The lambda holds the event by pointer, so it has to run before this handler returns.
        sg_Guard(kScreen, "FormKeyDown", [this, e] { e->key() == Qt::Key_Up ? Up() : Down(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

// This method and the two after it run the grid options for callers in code, on the same grid and
// screen id as the side bar buttons.
void TfrmQOR021::CustomiseGrid() { sgs_RunGridOption(TGridOption::Customise, grdAudit, kScreen); }

// The print heading is put together as for the side bar's print button, for example "QOR021 -
// System Audit Trail"; keep the two alike.
void TfrmQOR021::PrintGrid() { sgs_RunGridOption(TGridOption::Print, grdAudit, kScreen, kScreen + " - " + windowTitle()); }

void TfrmQOR021::ExportToExcel() { sgs_RunGridOption(TGridOption::Excel, grdAudit, kScreen); }

// Releases the audit result set as the window closes; the grid is fed from m_rows, not from the
// open query.
void TfrmQOR021::closeEvent(QCloseEvent* e)
{
    qryAudit.Close();
    QDialog::closeEvent(e);
}

// Registers the handler that opens this screen for a dialog request. All filter fields are copied
// before exec, because exec shows the dialog and the show event reads them at once. The screen
// only displays data, so the answer goes back empty.
void TfrmQOR021::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR021 f;
        f.xBranch = r.field("xBranch");
        f.xModCode = r.field("xModCode");
        f.xFormCode = r.field("xFormCode");
        f.xAccount = r.field("xAccount");
        f.xFieldName = r.field("xFieldName");
        f.xStockCode = r.field("xStockCode");
        f.xLinkCode = r.field("xLinkCode");
        f.xDescription1 = r.field("xDescription1");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        // Closes the query also when the dialog ended by a way that does not pass through
        // closeEvent.
        f.qryAudit.Close();
        return TDialogAnswer{};
    });
}
