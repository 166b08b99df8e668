/*
 * Lists what one stock item sold and had returned between two dates, for all debtors or one
 * account, one grid row per date, account, document type, price and source branch. FormShow fills
 * the criteria from defaults and from the values handed over by the opening screen. Enter is
 * steered by eventFilter: it moves between the boxes or ends in BuildGrid, which reads the boxes
 * afresh, queries the detail and header tables and loads m_rows, the model behind the grid. The
 * item id in sItemRecID is shared by the lookup, the search dialog and StockCodeEnter. A grid row
 * opens the STK124A dialog, after which the grid is read again.
 */
#include "STK124.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysDeb.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridPrint.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysSTKFindItem.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QCloseEvent>
#include <QDateEdit>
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

const QString kScreen = QStringLiteral("STK124");

// Paints return rows yellow. The delegate is a child of the grid's view, which sits inside the
// form, so the plain form pointer stays valid as long as the delegate lives.
class TReturnRowDelegate : public QStyledItemDelegate {
public:
    TReturnRowDelegate(const TfrmSTK124* form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call must come first: it fills the option from the model and would overwrite
        // colours set before it.
        QStyledItemDelegate::initStyleOption(option, index);
        // The view's row number changes with sorting and grouping, so it is turned into a row of
        // the loaded data before TxTp is read. A negative result means there is no such data row,
        // and the line keeps its normal look.
        const int source = m_form->cxGrid1->Model()->SourceRow(index.row());
        if (source >= 0 && m_form->IsReturnRow(source)) {
            option->backgroundBrush = QColor(Qt::yellow);
            // Black text is forced as well, because a theme with light text would be unreadable on
            // yellow.
            option->palette.setColor(QPalette::Text, Qt::black);
        }
    }

private:
    const TfrmSTK124* m_form;
};

QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    e->setCalendarPopup(true);
    e->setFixedWidth(110);
    return e;
}

// Makes a line edit. A read-only box also takes no focus, so Tab passes over it. A width or
// maxLength of 0 leaves Qt's own default in place.
QLineEdit* edit(QWidget* parent, const QString& name, int width, bool readOnly, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setFocusPolicy(Qt::NoFocus);
    if (width > 0)
        e->setFixedWidth(width);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// Upper-case as typed.
void upperCase(QLineEdit* e)
{
    // textEdited fires for typing but not for setText, so the setText below does not call this
    // handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t == t.toUpper())
            return;
        // setText moves the cursor to the end. Typing b between A and C gives AbC with the cursor
        // at 2; without the restore it would jump to 3 and the next letter would land after the C.
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// Gives an invalid QDate for blank or badly formed text, so callers must test isValid before using
// it.
QDate dateOf(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy/MM/dd")); }

// Result columns that BuildGrid shows or hides together, by the user's right to see profit. The
// names must match the aliases in its SELECT.
const char* const kProfitFields[] = {"Profit", "RebAmnt", "NetProfit"};

} // namespace

// Builds the widgets and connects them; no data is read here. The first load can come only from
// FormShow or from the user.
TfrmSTK124::TfrmSTK124(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmSTK124");
    setWindowTitle(QStringLiteral("Stocks : Debtor/Item Sales Stats"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    edFromDate = dateEdit(this, "edFromDate");
    edToDate = dateEdit(this, "edToDate");
    // Enter in these boxes is handled in eventFilter, so an input box without this call would lose
    // its place in the Enter sequence.
    edFromDate->installEventFilter(this);
    edToDate->installEventFilter(this);
    edAccount = edit(this, "edAccount", 110, false, 10);
    upperCase(edAccount);
    edAccount->installEventFilter(this);
    btnAccount = new QToolButton(this);
    btnAccount->setObjectName("btnAccount");
    btnAccount->setText(QStringLiteral("..."));
    // The button takes no focus, so a click on it does not itself move focus out of the account
    // box; leaving that box runs AccountExit and its reload.
    btnAccount->setFocusPolicy(Qt::NoFocus);
    edName = edit(this, "edName", 280, true);
    edStockCode = edit(this, "edStockCode", 180, false, 25);
    upperCase(edStockCode);
    edStockCode->installEventFilter(this);
    btnStockCode = new QToolButton(this);
    btnStockCode->setObjectName("btnStockCode");
    btnStockCode->setText(QStringLiteral("..."));
    btnStockCode->setFocusPolicy(Qt::NoFocus);
    edLinkCode = edit(this, "edLinkCode", 110, true, 25);
    edDescription1 = edit(this, "edDescription1", 320, true, 50);

    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
    criteria->addWidget(edFromDate, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("To Date"), this), 0, 2);
    criteria->addWidget(edToDate, 0, 3);
    criteria->addWidget(new QLabel(QStringLiteral("Account No."), this), 1, 0);
    auto* account = new QHBoxLayout;
    account->addWidget(edAccount);
    account->addWidget(btnAccount);
    account->addWidget(edName);
    account->addWidget(new QLabel(QStringLiteral("[ Leave blank for ALL Accounts ]"), this));
    account->addStretch();
    criteria->addLayout(account, 1, 1, 1, 4);
    criteria->addWidget(new QLabel(QStringLiteral("Stock Code"), this), 2, 0);
    auto* stock = new QHBoxLayout;
    stock->addWidget(edStockCode);
    stock->addWidget(btnStockCode);
    stock->addWidget(new QLabel(QStringLiteral("Link Code"), this));
    stock->addWidget(edLinkCode);
    stock->addWidget(new QLabel(QStringLiteral("Description #1"), this));
    stock->addWidget(edDescription1);
    stock->addStretch();
    criteria->addLayout(stock, 2, 1, 1, 4);
    criteria->setColumnStretch(4, 1);

    cxGrid1 = new TSysGrid(this);
    cxGrid1->SetIncrementalSearch(true);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->ScreenID = kScreen;
    cxGrid1->ExportName = kScreen;
    cxGrid1->Printer()->Orientation = QPageLayout::Landscape;
    using K = TGridColumnKind;
    // The footer line sums the quantities, the totals and the profits, and
    // counts the rows under the name; grouped, each group row carries its
    // quantities and each group footer its profits.
    const auto column = [](const char* field, const QString& caption, int width, K kind = K::Text) {
        TGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Caption = caption;
        c.Width = width;
        c.Kind = kind;
        return c;
    };
    // A numeric column with a footer total; inGroups adds a total to each group footer too. It
    // relies on the column lambda above for the basic settings.
    const auto summed = [&](const char* field, const QString& caption, int width, bool inGroups) {
        TGridColumn c = column(field, caption, width, K::Float);
        c.Summed = true;
        c.SummedInGroups = inGroups;
        return c;
    };
    cxGrid1->AddColumn(column("TranDate", QStringLiteral("Date"), 85));
    // IsReturnRow finds this value by its field name, so renaming the field would also stop the
    // yellow marking.
    cxGrid1->AddColumn(column("TxTp", QStringLiteral("TxTp"), 60));
    cxGrid1->AddColumn(column("Account", QStringLiteral("Account"), 80));
    TGridColumn name = column("Name", QStringLiteral("Debtors Name"), 200);
    // The count is of grid rows, not documents: one debtor buying the item at two prices on one
    // day adds 2.
    name.CountText = QStringLiteral("Number of Sales : %1");
    cxGrid1->AddColumn(name);
    cxGrid1->AddColumn(column("NumDocs", QStringLiteral("Num.Docs"), 70, K::Integer));
    TGridColumn qty = summed("Quantity", QStringLiteral("Qty"), 80, false);
    qty.SumDecimals = 0;
    qty.GroupRowSum = QStringLiteral("Quantity : %1");
    cxGrid1->AddColumn(qty);
    cxGrid1->AddColumn(column("PriceIncl", QStringLiteral("Price.Incl"), 90, K::Float));
    cxGrid1->AddColumn(summed("LineTotalIncl", QStringLiteral("Total Incl."), 100, false));
    cxGrid1->AddColumn(summed("Profit", QStringLiteral("Profit"), 90, true));
    TGridColumn stockCode = column("StockCode", QStringLiteral("Stock Code"), 110);
    stockCode.Visible = false;
    cxGrid1->AddColumn(stockCode);
    cxGrid1->AddColumn(column("LinkCode", QStringLiteral("Link Code"), 80));
    cxGrid1->AddColumn(column("Description1", QStringLiteral("Description #1"), 220));
    TGridColumn linkQty = summed("LinkQty", QStringLiteral("Link.Qty"), 70, false);
    linkQty.Decimals = 0;
    linkQty.GroupRowSum = QStringLiteral("Unit Qty : %1");
    cxGrid1->AddColumn(linkQty);
    cxGrid1->AddColumn(summed("RebAmnt", QStringLiteral("Rebate Amnt."), 90, true));
    cxGrid1->AddColumn(summed("NetProfit", QStringLiteral("Net Profit"), 90, true));
    // ShowItemSummary reads this field from the current row and passes it on as xBranch.
    cxGrid1->AddColumn("SourceBranch", QString(), 50, K::Text, false);
    cxGrid1->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->View()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A Qt view does not take ownership of its delegate, so the view is given as parent to have it
    // deleted.
    cxGrid1->View()->setItemDelegate(new TReturnRowDelegate(this, cxGrid1->View()));
    cxGrid1->View()->installEventFilter(this);
    cxGrid1->SetGroupByBoxVisible(false);
    cxGrid1->SetColumnFiltering(false);
    cxGrid1->SetSourceModel(&m_rows);

    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 130);
    bar->AddGroup(QStringLiteral("Options"));
    // No key sequence is passed here, unlike Exit below. Enter means something different in each
    // input box, so eventFilter opens the details only when the grid itself has the focus.
    btnViewDetails = bar->AddButton(QStringLiteral("View Details"), "btnViewDetails", "Enter", "dxViewDetailsClick",
                                    [this] { ShowItemSummary(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { Exit(); },
                             QKeySequence(Qt::Key_Escape));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);
    StatusBar->AddPanel(QString(), 200);

    auto* main = new QVBoxLayout;
    main->addLayout(criteria);
    main->addWidget(cxGrid1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1400, 620);

    connect(btnAccount, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "edAccountPropertiesButtonClick", [this] { SearchAccount(); }); });
    connect(btnStockCode, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "edStockCodePropertiesButtonClick", [this] { SearchStockItem(); }); });
    // The row sent by the signal is ignored; ShowItemSummary asks the grid for its current data
    // row, so the button, Enter and the double-click share one path.
    connect(cxGrid1, &TSysGrid::RowDoubleClicked, this,
            [this](int) { sg_Guard(kScreen, "cxGrid1DblClick", [this] { ShowItemSummary(); }); });
}

TfrmSTK124::~TfrmSTK124() = default;

// Qt sends a show event each time the window is shown again, so the flag lets FormShow run once.
// Otherwise dates and codes entered by the user would be reset.
void TfrmSTK124::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// Sets the default dates, lets values from the opening screen replace them, and loads at once when
// that screen asked for it.
void TfrmSTK124::FormShow()
{
    m_shown = true;
    const QDate monthAgo = QDate::currentDate().addDays(-30);
    // The first day of the month that held the date 30 days ago. On 15 March 2024 that date is 14
    // February, giving 1 February; on 31 March it is 1 March, giving 1 March.
    edFromDate->setDate(QDate(monthAgo.year(), monthAgo.month(), 1));
    const QDate business = dateOf(sg_GetDate(0));
    // The date from sg_GetDate is preferred; today's date stands in when it cannot be read as
    // yyyy/MM/dd.
    edToDate->setDate(business.isValid() ? business : QDate::currentDate());
    if (!xRetStr[1].trimmed().isEmpty())
        edStockCode->setText(xRetStr[1]);
    if (!xRetStr[2].trimmed().isEmpty())
        edDescription1->setText(xRetStr[2]);
    // A blank or unreadable date in the slot leaves the default set above.
    if (const QDate d = dateOf(xRetStr[3]); d.isValid())
        edFromDate->setDate(d);
    if (const QDate d = dateOf(xRetStr[4]); d.isValid())
        edToDate->setDate(d);
    // Copied to a member before the return values are cleared below, as it is still needed after
    // that. The text slots are likewise read before the clear.
    sAutoStart = xRetBool[1];
    edFromDate->setFocus();
    sg_ClearReturnValues(QString());
    if (sAutoStart)
        BuildGrid();
}

// Takes a row of the loaded data, not a row of the view. The two types here are the ones
// BuildGrid's query turns negative; a new return type has to be added here and to the query's type
// list, while a new sale type must also join the CASE or it would count as a return.
bool TfrmSTK124::IsReturnRow(int sourceRow) const
{
    const QString t = cxGrid1->SourceText(sourceRow, QStringLiteral("TxTp"));
    return t == QLatin1String("POSCSR") || t == QLatin1String("POSART");
}

void TfrmSTK124::clearGrid()
{
    m_rows.Clear();
}

// Reads the grid again from whatever the criteria boxes hold now. On a wrong date order or a
// failed query it returns before the model is touched, so the earlier rows stay on screen.
void TfrmSTK124::BuildGrid()
{
    sg_StatusMessage(QString(), QString(), StatusBar, 1);
    const QString from = edFromDate->text(), to = edToDate->text();
    // Comparing text works because both are yyyy/MM/dd with leading zeros, so text order is date
    // order: "2024/01/31" sorts before "2024/02/01". Another display format in dateEdit would
    // break this check.
    if (to < from) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("|Date to| cannot be less than |Date from|"),
                         StatusBar, 1);
        return;
    }
    sg_SetCursor("BUSY");
    // Sales count as plus and the rest as minus, so the footer totals are net of returns. The type
    // is part of the GROUP BY, which is why the sign may stand outside the SUMs.
    const char* sign = "CASE WHEN T0.TxTp IN ('POSCSH', 'POSASL') THEN 1 ELSE -1 END";
    // RebAmnt is an amount per unit, so it is multiplied by the quantity, and net profit is profit
    // plus that rebate. A line with quantity 3, profit 10 and RebAmnt 2 gives a rebate of 6 and a
    // net profit of 16; on a POSCSR document the row shows -3, -10, -6 and -16. Both the line and
    // its header must be dated within the range, and the date shown is the header's.
    QString sql = QString::fromLatin1(
                      "SELECT T1.TranDate, T0.TxTp, T1.Account, T1.Name, COUNT(T0.DocNo) AS NumDocs,"
                      " %1 * SUM(T0.Quantity) AS Quantity, T0.PriceIncl,"
                      " %1 * SUM(T0.LineTotalIncl) AS LineTotalIncl, %1 * SUM(T0.Profit) AS Profit,"
                      " T0.StockCode, T0.LinkCode, T0.Description1, %1 * SUM(T0.LinkQty) AS LinkQty,"
                      " %1 * SUM(T0.RebAmnt * T0.Quantity) AS RebAmnt,"
                      " %1 * SUM(T0.Profit + T0.RebAmnt * T0.Quantity) AS NetProfit, T1.SourceBranch"
                      " FROM DOCDetails T0"
                      " INNER JOIN DOCHeader T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch"
                      " AND T1.Account = T0.Account AND T1.TxTp = T0.TxTp AND T1.DocNo = T0.DocNo"
                      " WHERE T0.CO = $1 AND T0.Branch = $2 AND T0.StockCode = $3"
                      " AND T0.TxTp IN ('POSCSH', 'POSASL', 'POSCSR', 'POSART')"
                      " AND T0.TranDate >= $4 AND T0.TranDate <= $5"
                      " AND T1.TranDate >= $4 AND T1.TranDate <= $5")
                      .arg(QString::fromLatin1(sign));
    // The order must follow $1 to $5 in the query; the two dates are used twice there but passed
    // once.
    QStringList params{xCO, xSHDEB, edStockCode->text(), from, to};
    // The condition and its sixth value are added together or not at all. With a blank account the
    // rows of all debtors are read.
    if (!edAccount->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND T1.Account = $6");
        params << edAccount->text().trimmed();
    }
    // Price is part of the grouping, so the same item sold to one debtor on one day at 10.00 and
    // 12.00 gives two rows.
    sql += QStringLiteral(" GROUP BY T0.StockCode, T0.LinkCode, T0.Description1, T0.TxTp, T0.PriceIncl,"
                          " T1.Account, T1.Name, T1.TranDate, T1.SourceBranch"
                          " ORDER BY T1.TranDate DESC, T1.Account, T0.TxTp, T0.PriceIncl");
    TQuery q(QStringLiteral("qryStats"), qData ? &qData->Corvane : nullptr);
    q.SQL = QStringList{sql};
    q.Params = params;
    try {
        q.Open();
    } catch (const EQorError& e) {
        // The busy cursor is reset on this path too, before the message, as the reset further down
        // is not reached.
        sg_SetCursor("RESET");
        sg_ShowError(QStringLiteral("200046"), "SQL Error on Table: DOCDetails :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid"));
        return;
    }
    m_rows.Load(q);
    q.Close();
    sg_SetCursor("RESET");
    // Applied after each successful load. The profit figures are fetched either way; only the
    // columns are hidden.
    const bool profit = xAllowViewProfit == QLatin1String("Y");
    for (const char* f : kProfitFields)
        cxGrid1->SetColumnVisible(cxGrid1->ColumnIndex(QString::fromLatin1(f)), profit);
    // Data row 0 is the first one fetched, so one of the latest date, as the query sorts dates
    // downwards. It gives ShowItemSummary a row to work on.
    if (cxGrid1->RecordCount() > 0)
        cxGrid1->SetCurrentSourceRow(0);
    // With the focus in the grid, Enter opens the details of the current row straight away.
    cxGrid1->View()->setFocus();
}


// Handles Enter in the stock code box; blank text does nothing. A question mark opens the search
// dialog. With no item id held, the text is looked up, and a match has its boxes filled by
// showItem.
void TfrmSTK124::StockCodeEnter()
{
    if (edStockCode->text().trimmed().isEmpty())
        return;
    sg_StatusMessage(QString(), QString(), StatusBar, 1);
    // Set ahead of both the search dialog and sfi_FindStockItem, so either route starts from the
    // same three settings.
    sfiAllowKits = true;
    sfiAllowStatusX = false;
    sfiChooseLinked = true;
    if (edStockCode->text().trimmed() == QLatin1String("?"))
        SearchStockItem();
    if (sItemRecID == 0) {
        sItemRecID = sfi_FindStockItem(edStockCode->text(), QString());
        if (sItemRecID > 0)
            showItem(sItemRecID);
    }
    if (sItemRecID == 0) {
        // The box was not blank on entry, so it can be empty here only because the search dialog
        // came back without a code. Opening the dialog a second time would serve no purpose.
        if (edStockCode->text().trimmed().isEmpty()) {
            sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Invalid Stock Code Entered"), StatusBar, 1);
            edStockCode->clear();
            edStockCode->setFocus();
            return;
        }
        // Text that matched no item opens the search dialog. If that gives no item either, the
        // focus returns to the box and nothing is loaded.
        SearchStockItem();
        if (sItemRecID == 0) {
            edStockCode->setFocus();
            return;
        }
    }
    BuildGrid();
}

// Fills the three item boxes from the master record with this id. If the query fails or finds no
// row, the boxes keep what they held.
void TfrmSTK124::showItem(int recId)
{
    // A code found as a barcode, a supplier's or an alternate code reads
    // the lines of the item it names, not of the text typed.
    TQuery q(QStringLiteral("qryItem"), qData ? &qData->Corvane : nullptr);
    q.SQL = QStringList{QStringLiteral("SELECT StockCode, LinkCode, Description1 FROM STKMaster WHERE RecID = $1")};
    q.Params = {QString::number(recId)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("200046"), "SQL Error on Table: STKMaster :-\r" + e.Message, kScreen,
                     QStringLiteral("edStockCodeKeyPress"));
        return;
    }
    if (q.Eof())
        return;
    edStockCode->setText(q.FieldByName(QStringLiteral("StockCode")).AsString());
    edLinkCode->setText(q.FieldByName(QStringLiteral("LinkCode")).AsString());
    edDescription1->setText(q.FieldByName(QStringLiteral("Description1")).AsString());
}

// Shows the item search and takes over its answer without loading the grid; StockCodeEnter does
// the load when it called this.
void TfrmSTK124::SearchStockItem()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR010");
    const TDialogAnswer a = dlg_Show(r);
    // A missing or non-numeric id becomes 0, which StockCodeEnter reads as no item chosen. The
    // code and link code are overwritten even then, while the description is kept.
    sItemRecID = a.Fields.value(QStringLiteral("xRecID")).toInt();
    edStockCode->setText(a.Fields.value(QStringLiteral("xStockCode")));
    edLinkCode->setText(a.Fields.value(QStringLiteral("xLinkCode")));
    if (sItemRecID > 0)
        edDescription1->setText(a.Fields.value(QStringLiteral("xDescription1")));
}

// Runs when the account box loses the focus. A blank account loads all debtors, a known one shows
// its name and loads, and an unknown one reports the error and takes the focus back without
// loading.
void TfrmSTK124::AccountExit()
{
    // Cleared first, so that the name of an earlier account cannot stay beside a blank or unknown
    // one.
    edName->clear();
    if (edAccount->text().trimmed().isEmpty()) {
        BuildGrid();
        return;
    }
    QString name;
    deb_GetDebtorName(edAccount->text().trimmed(), name);
    if (!name.trimmed().isEmpty()) {
        edName->setText(name);
        BuildGrid();
        return;
    }
    sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Debtor Account Entered is INVALID"), StatusBar, 1);
    edAccount->setFocus();
}

// Only puts the chosen account in the box; the name and the rows follow through AccountExit when
// the box is left. An empty answer keeps the account already typed.
void TfrmSTK124::SearchAccount()
{
    QString account;
    deb_SelectDebtor(QString(), account);
    if (!account.isEmpty())
        edAccount->setText(account);
}

// Opens the detail dialog for the current row and does nothing when there is none. The account,
// name, date and branch come from the row, while the stock code and description come from the
// boxes.
void TfrmSTK124::ShowItemSummary()
{
    const int row = cxGrid1->CurrentSourceRow();
    if (row < 0)
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("STK124A");
    r.Fields.insert(QStringLiteral("xAccount"), cxGrid1->SourceText(row, QStringLiteral("Account")));
    r.Fields.insert(QStringLiteral("xName"), cxGrid1->SourceText(row, QStringLiteral("Name")));
    r.Fields.insert(QStringLiteral("xTranDate"), cxGrid1->SourceText(row, QStringLiteral("TranDate")));
    r.Fields.insert(QStringLiteral("xBranch"), cxGrid1->SourceText(row, QStringLiteral("SourceBranch")));
    r.Fields.insert(QStringLiteral("xStockCode"), edStockCode->text());
    r.Fields.insert(QStringLiteral("xDesc"), edDescription1->text());
    dlg_Show(r);
    // Reads the data again once the dialog closes, which also puts the current row back to the
    // first one.
    BuildGrid();
}

// Works in two steps: from elsewhere on the screen it empties the grid and goes to the From Date
// box, and only with the focus already there does it close the window.
void TfrmSTK124::Exit()
{
    if (edFromDate->hasFocus()) {
        close();
        return;
    }
    clearGrid();
    edFromDate->setFocus();
}

void TfrmSTK124::CommandKey(int character)
{
    sg_Guard(kScreen, "FormKeyPress", [this, character] {
        switch (character) {
        case sgrd::cmdPRINT:
            // Set just before printing, so the title carries the dates in the boxes at that
            // moment. These may differ from those of the rows shown if a date was changed without
            // a new load.
            cxGrid1->PrintTitle = "STK124 - Debtors Item Sales Stats : " + edFromDate->text() + " to " +
                                  edToDate->text();
            cxGrid1->ToolCommand(character);
            break;
        case sgrd::cmdGRIDCUSTOM:
            sgrd_CustomiseGrid(cxGrid1, kScreen);
            break;
        case sgrd::cmdGRIDEXCEL:
            sgrd_ExportToExcel(cxGrid1, kScreen);
            break;
        case sgrd::cmdGRIDRESTORE:
            // Restoring means running the query again with the present criteria.
            BuildGrid();
            break;
        case sgrd::cmdGRIDGROUP:
        case sgrd::cmdGRIDCOLSORT:
            cxGrid1->ToolCommand(character);
            break;
        default:
            break;
        }
    });
}

// Steers Enter through the screen: From Date goes to To Date, which loads; the account goes to the
// stock code, which looks up the item and loads; the grid opens the details. Returning true keeps
// the key from the widget's own handling.
bool TfrmSTK124::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key and the one on the number pad as different keys, so both
        // are tested.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == edFromDate) {
            edToDate->setFocus();
            return true;
        }
        if (enter && watched == edToDate) {
            sg_Guard(kScreen, "edToDateKeyPress", [this] { BuildGrid(); });
            return true;
        }
        if (enter && watched == edStockCode) {
            sg_Guard(kScreen, "edStockCodeKeyPress", [this] { StockCodeEnter(); });
            return true;
        }
        if (enter && watched == edAccount) {
            edStockCode->setFocus();   // leaving the account reads it
            return true;
        }
        if (enter && watched == cxGrid1->View()) {
            sg_Guard(kScreen, "cxGrid1KeyPress", [this] { ShowItemSummary(); });
            return true;
        }
    }
    // Qt sends FocusOut for any loss of focus, including a switch to another window, so the
    // account is checked and the grid reloaded then too. The event is still passed on below, as
    // the box needs it for its own upkeep.
    if (event->type() == QEvent::FocusOut && watched == edAccount)
        sg_Guard(kScreen, "edAccountExit", [this] { AccountExit(); });
    return TQorScreen::eventFilter(watched, event);
}

void TfrmSTK124::closeEvent(QCloseEvent* e)
{
    m_rows.Clear();
    TQorScreen::closeEvent(e);
}
