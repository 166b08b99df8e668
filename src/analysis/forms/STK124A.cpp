/*
 * Lists the sale and return lines of one stock item for one debtor on one day, and prints them.
 * Register copies the request into the x fields before exec; the first show runs FormShow, which
 * fills the header and calls BuildGrid to load m_rows, the model behind the grid. Opening a line
 * runs STK124B and then reads the grid again. Printing does not use the grid's rows: it selects
 * them again into a work table, and both queries share kLinesWhere, so their first five parameters
 * must keep the same order.
 */
#include "STK124A.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysReport.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysTempTables.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("STK124A");

// Qt calls initStyleOption for each cell it paints, so colouring there fills the whole row. The
// delegate only keeps a pointer to the form and asks IsReturnRow at paint time, so it holds no
// state that a reload could make stale.
class TLineDelegate : public QStyledItemDelegate {
public:
    TLineDelegate(const TfrmSTK124A* form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TSysGrid* g = m_form->cxGrid1;
        // The view's row number need not be the row number in m_rows, so it is translated before
        // the transaction type is looked up. A negative result means there is no source row, and
        // the cell keeps its default style.
        const int source = g->Model()->SourceRow(index.row());
        if (source < 0)
            return;
        if (m_form->IsReturnRow(source)) {
            // Text is set to black along with the yellow brush so that it stays legible under a
            // palette with light text.
            option->backgroundBrush = QColor(Qt::yellow);
            option->palette.setColor(QPalette::Text, Qt::black);
        }
        if (g->Column(index.column()).FieldName == QLatin1String("Quantity"))
            option->displayAlignment = Qt::AlignCenter;
    }

private:
    const TfrmSTK124A* m_form;
};

// The edits made here only display values: NoFocus keeps them out of the tab order and away from
// mouse focus. A width of 0 or less leaves the size to the layout.
QLineEdit* readOnly(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

// The lines of the item for the debtor and the day; $1 company, $2 debtor
// branch, $3 stock code, $4 account, $5 day.
const char* kLinesWhere = " FROM DOCDetails WHERE CO = $1 AND Branch = $2"
                          " AND TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')"
                          " AND StockCode = $3 AND Account = $4 AND TranDate = $5";

} // namespace

TfrmSTK124A::TfrmSTK124A(QWidget* parent) : TModalScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Item Sales Summary by Debtor"));

    edAccount = readOnly(this, "edAccount", 110);
    edName = readOnly(this, "edName", 300);
    edStockCode = readOnly(this, "edStockCode", 160);
    edDescription1 = readOnly(this, "edDescription1", 300);
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Account No."), this), 0, 0);
    header->addWidget(edAccount, 0, 1);
    header->addWidget(edName, 0, 2);
    header->addWidget(new QLabel(QStringLiteral("Stock Code"), this), 1, 0);
    header->addWidget(edStockCode, 1, 1);
    header->addWidget(edDescription1, 1, 2);
    header->setColumnStretch(3, 1);

    cxGrid1 = new TSysGrid(this);
    cxGrid1->SetIncrementalSearch(true);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->ScreenID = kScreen;
    cxGrid1->ExportName = kScreen;
    using K = TGridColumnKind;
    // The field names must match the column names or aliases of the SELECT in BuildGrid; TxTpName
    // exists only as the alias of its CASE. RecID and TxTp are selected there without a grid
    // column, because the code reads them with SourceText.
    cxGrid1->AddColumn("TxTpName", QStringLiteral("Txan.Type"), 90);
    cxGrid1->AddColumn("TranDate", QStringLiteral("Date"), 85);
    cxGrid1->AddColumn("DocNo", QStringLiteral("Document No."), 110);
    cxGrid1->AddColumn("Quantity", QStringLiteral("Qty."), 70, K::Float);
    cxGrid1->AddColumn("PriceIncl", QStringLiteral("Price Incl."), 90, K::Float);
    cxGrid1->AddColumn("LineTotalIncl", QStringLiteral("Total (Incl)"), 100, K::Float);
    cxGrid1->AddColumn("LineVAT", QStringLiteral("Total VAT"), 90, K::Float);
    cxGrid1->AddColumn("Profit", QStringLiteral("Profit"), 90, K::Float);
    cxGrid1->AddColumn("StockCode", QStringLiteral("Stock Code"), 110, K::Text, false);
    cxGrid1->AddColumn("LinkCode", QStringLiteral("Link Code"), 80);
    cxGrid1->AddColumn("Description1", QStringLiteral("Description #1"), 220);
    cxGrid1->AddColumn("Account", QStringLiteral("Account"), 80);
    cxGrid1->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->View()->setItemDelegate(new TLineDelegate(this, cxGrid1->View()));
    cxGrid1->SetGroupByBoxVisible(false);
    cxGrid1->SetColumnFiltering(false);
    // m_rows is still empty here. The grid is bound to it once, and each later BuildGrid only
    // replaces its contents.
    cxGrid1->SetSourceModel(&m_rows);

    auto* bar = new TGridSideBar(this, kScreen);
    bar->AddGroup(QStringLiteral("Options"));
    // Only the print button is given a key sequence. Enter and Esc are handled in keyPressEvent,
    // so a change to either key has to be made there as well as in the button's text.
    btnViewDetails = bar->AddButton(QStringLiteral("View Details"), "btnViewDetails", "Enter", "dxViewDetailsClick",
                                    [this] { ShowLineDetails(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { close(); });
    bar->AddGroup(QStringLiteral("Functions"));
    btnPrint = bar->AddButton(QStringLiteral("Print/Preview"), "btnPrint", "Ctrl+P", "dxPrintClick",
                              [this] { PrintPreview(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* right = new QVBoxLayout;
    right->addLayout(header);
    right->addWidget(cxGrid1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1150, 520);

    // The row number passed by the signal is ignored, since ShowLineDetails works from the grid's
    // current row, as it does for Enter and the button.
    connect(cxGrid1, &TSysGrid::RowDoubleClicked, this,
            [this](int) { sg_Guard(kScreen, "cxGrid1DblClick", [this] { ShowLineDetails(); }); });
}

TfrmSTK124A::~TfrmSTK124A() = default;

// Tests the raw type code and not the displayed TxTpName, so rewording the names in the query does
// not affect the colouring. POSCSR is the cash return and POSART the account return.
bool TfrmSTK124A::IsReturnRow(int sourceRow) const
{
    const QString t = cxGrid1->SourceText(sourceRow, QStringLiteral("TxTp"));
    return t == QLatin1String("POSCSR") || t == QLatin1String("POSART");
}

void TfrmSTK124A::showEvent(QShowEvent* e)
{
    TModalScreen::showEvent(e);
    // A window gets a show event every time it is shown again; the flag limits loading to the
    // first one.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmSTK124A::FormShow()
{
    // Set here too, so that calling FormShow directly before the window is shown does not lead to
    // a second load from showEvent.
    m_shown = true;
    edAccount->setText(xAccount);
    edName->setText(xName);
    edStockCode->setText(xStockCode);
    edDescription1->setText(xDesc);
    // Only the name is taken here. The table itself is created when the user prints, and is
    // dropped after each print.
    sTempTable = sg_TempTableName(QStringLiteral("STK316R"));
    BuildGrid();
}

// Reads the lines anew and replaces the contents of m_rows. It runs at first show and again after
// each visit to the line details, so the current row is back on the first line when it returns.
void TfrmSTK124A::BuildGrid()
{
    sg_StatusMessage(QString(), QString(), StatusBar, 1);
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryLines"), qData ? &qData->Corvane : nullptr);
    // The CASE turns the four type codes into readable names. RecID as the last sort key gives
    // lines of the same document a fixed order, which FillWorkTable repeats for the report.
    q.SQL = QStringList{QStringLiteral("SELECT RecID, TxTp, CASE TxTp WHEN 'POSCSH' THEN 'Cash Sale'"
                                       " WHEN 'POSCSR' THEN 'Cash Return' WHEN 'POSASL' THEN 'Acc.Sale'"
                                       " WHEN 'POSART' THEN 'Acc.Return' ELSE TxTp END AS TxTpName, StockCode, LinkCode, Description1, DocNo, TranDate,"
                                       " Quantity, PriceIncl, LineTotalIncl, LineVAT, Profit, Account,"
                                       " LineTotalExcl, RebAmnt") +
                        QString::fromLatin1(kLinesWhere) + QStringLiteral(" ORDER BY TranDate, DocNo, RecID")};
    // The position decides the meaning: $1 company, $2 debtor branch, $3 stock code, $4 account,
    // $5 day, as kLinesWhere expects.
    q.Params = {xCO, xSHDEB, xStockCode, xAccount, xTranDate};
    try {
        q.Open();
    } catch (const EQorError& e) {
        // A failed read empties the grid so that lines from an earlier read are not taken for
        // current ones. The cursor is reset before the message because this path returns early.
        m_rows.Clear();
        sg_SetCursor("RESET");
        sg_ShowError(QStringLiteral("200046"), "SQL Error on Table: DOCDetails :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid"));
        return;
    }
    m_rows.Load(q);
    q.Close();
    sg_SetCursor("RESET");
    // Profit is selected for everyone and only its column is hidden; anything other than exactly
    // "Y" hides it.
    cxGrid1->SetColumnVisible(cxGrid1->ColumnIndex(QStringLiteral("Profit")), xAllowViewProfit == QLatin1String("Y"));
    // With no lines there is no row to select, and ShowLineDetails then returns without opening
    // anything.
    if (cxGrid1->RecordCount() > 0)
        cxGrid1->SetCurrentSourceRow(0);
    cxGrid1->View()->setFocus();
}

void TfrmSTK124A::ShowLineDetails()
{
    const int row = cxGrid1->CurrentSourceRow();
    if (row < 0)
        return;
    // The RecID is taken before the dialog opens, because BuildGrid replaces the rows and a row
    // number may then point at another line. If RecID 812 was in row 3 and is in row 4 after the
    // reload, the loop below selects row 4; if it is gone, the first row stays selected.
    const int recId = cxGrid1->SourceText(row, QStringLiteral("RecID")).toInt();
    TDialogRequest r;
    r.Kind = QStringLiteral("STK124B");
    r.Fields.insert(QStringLiteral("xRecID"), QString::number(recId));
    dlg_Show(r);
    BuildGrid();
    if (recId != 0)
        for (int s = 0; s < cxGrid1->Model()->SourceRowCount(); ++s)
            if (cxGrid1->SourceText(s, QStringLiteral("RecID")).toInt() == recId) {
                cxGrid1->SetCurrentSourceRow(s);
                break;
            }
}

// Runs the whole print: confirm, create the table, fill it and report, drop it. Declining the
// question leaves before anything is created.
void TfrmSTK124A::PrintPreview()
{
    if (!sg_AskPrint(QStringLiteral("Begin Report?")))
        return;
    if (!CreateWorkTable()) {
        sg_ShowMessage(QStringLiteral("Error Creating Temporary Table"), 0);
        return;
    }
    PrintReport();
    // Reached also when filling failed, because PrintReport then simply returns, so the work table
    // does not outlive this print.
    stt_DropTable(sTempTable);
}

// Defines the columns that FillWorkTable later names in its insert; a column added or renamed here
// has to be changed there too.
bool TfrmSTK124A::CreateWorkTable()
{
    // Covers a call made before FormShow has chosen the name.
    if (sTempTable.isEmpty())
        sTempTable = sg_TempTableName(QStringLiteral("STK316R"));
    stt_CreateTable_Start(sTempTable);
    stt_AddColumn(QStringLiteral("TranDate"), QStringLiteral("C"), 10);
    stt_AddColumn(QStringLiteral("Account"), QStringLiteral("C"), 10);
    // The width of 50 is matched by LEFT($6, 50) in FillWorkTable, so a longer debtor name is cut
    // instead of overflowing the column.
    stt_AddColumn(QStringLiteral("Name"), QStringLiteral("C"), 50);
    stt_AddColumn(QStringLiteral("DocNo"), QStringLiteral("C"), 15);
    for (const char* c : {"Quantity", "LineTotal", "LineVAT", "LineTotalExcl", "Profit", "RebAmnt", "NetProfit",
                          "Price"})
        stt_AddColumn(QString::fromLatin1(c), QStringLiteral("F"), 0);
    return stt_CreateTable_Execute();
}

bool TfrmSTK124A::FillWorkTable()
{
    // One statement copies the lines the grid shows, in the grid's order.
    TInsertSQL ins(sTempTable);
    // Only names are added, with empty values, since the SELECT supplies the data. The twelve
    // names pair with the twelve expressions by position: LineTotal takes LineTotalIncl, Price
    // takes PriceIncl, and Profit is selected twice, for Profit and NetProfit.
    for (const char* c : {"TranDate", "Account", "Name", "DocNo", "Quantity", "LineTotal", "LineVAT", "LineTotalExcl",
                          "Profit", "RebAmnt", "NetProfit", "Price"})
        ins.Add(QString::fromLatin1(c), QString());
    TQuery q(QStringLiteral("qryFill"), qData ? &qData->Corvane : nullptr);
    q.SQL = QStringList{ins.QueryText(
        QStringLiteral("SELECT COALESCE(TranDate, ''), COALESCE(Account, ''), LEFT($6, 50), COALESCE(DocNo, ''),"
                       " Quantity, LineTotalIncl, LineVAT, LineTotalExcl, Profit, RebAmnt, Profit, PriceIncl") +
        QString::fromLatin1(kLinesWhere) + QStringLiteral(" ORDER BY TranDate, DocNo, RecID"))};
    // The debtor name comes last as $6 although the SELECT uses it first, because kLinesWhere has
    // fixed numbers for $1 to $5.
    q.Params = {xCO, xSHDEB, xStockCode, xAccount, xTranDate, edName->text()};
    try {
        q.ExecSQL();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("200047"), "SQL Error on Table: " + sTempTable + " :-\r" + e.Message, kScreen,
                     QStringLiteral("PrintReport"));
        return false;
    }
    return true;
}

void TfrmSTK124A::PrintReport()
{
    sg_StatusMessage(QString(), QString(), StatusBar, 1);
    // A table that could not be filled prints nothing: its error is shown.
    if (!FillWorkTable())
        return;
    sg_StatusMessage(QStringLiteral("Msg"), QStringLiteral("PRINTING REPORT...."), StatusBar, 1);
    // The criteria are gathered outside this form, so those of an earlier report are cleared
    // before the three lines for this one are added.
    sr_ClearReportParams();
    sr_AddCriteria(QStringLiteral("Stock Code"), xStockCode + " / " + xDesc);
    sr_AddCriteria(QStringLiteral("Account "), xAccount + " - " + xName);
    sr_AddCriteria(QStringLiteral("Selected Dates"), xTranDate);
    srUseCDS1 = 1;
    // cds01 belongs to the data module and not to this form, so it is closed before its SQL is
    // replaced. Its parameters are cleared because the new statement has no placeholders.
    qData->cds01.Close();
    qData->cds01.SQL = QStringList{"SELECT * FROM " + sTempTable + " ORDER BY RecID"};
    qData->cds01.Params.clear();
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Please wait while report loads..."), StatusBar, 1);
    sr_RunReport(QStringLiteral("STK"), QStringLiteral("STK316"));
    // Closed before control returns to PrintPreview, which drops the table this dataset reads
    // from.
    qData->cds01.Close();
    sg_StatusMessage(QString(), QString(), StatusBar, 1);
}

// Esc and Enter are dealt with before the base class sees them, so Enter opens the current line
// and is not passed on as an ordinary dialog key.
void TfrmSTK124A::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { close(); });
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        sg_Guard(kScreen, "cxGrid1KeyPress", [this] { ShowLineDetails(); });
        return;
    }
    TModalScreen::keyPressEvent(e);
}

void TfrmSTK124A::Register()
{
    // The form lives on the stack for one dialog. The fields must be set before exec, because
    // FormShow reads them during the first show. The answer is empty: this screen hands nothing
    // back.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmSTK124A f(QApplication::activeWindow());
        f.xAccount = r.field(QStringLiteral("xAccount"));
        f.xName = r.field(QStringLiteral("xName"));
        f.xStockCode = r.field(QStringLiteral("xStockCode"));
        f.xDesc = r.field(QStringLiteral("xDesc"));
        f.xTranDate = r.field(QStringLiteral("xTranDate"));
        f.xBranch = r.field(QStringLiteral("xBranch"));
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
