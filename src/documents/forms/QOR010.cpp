/*
 * Lets the user pick a stock item from a searchable list of STKMaster rows with prices, costs and
 * on-hand quantities. FormShow turns the inputs into the fixed parts of the list query and their
 * bound values, and BuildGrid puts a search condition between those parts and loads the rows into
 * a new model. Conditions number their placeholders after the values in sMainParams, so FormShow
 * must run before a search. Select copies the current row to the outputs and, for an item of type
 * "P", has the user choose again in QOR012. Register answers OK when xRecID is not 0.
 */
#include "QOR010.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("QOR010");
// The limit sits in the inner query, so balances are summed for at most this many items.
constexpr int kMaxRows = 1000;
// The list query binds company, stock branch and price code as $1 to $3.
constexpr int kMainParams = 3;

// These must match the column names given to AddColumn, since FormShow looks the columns up by
// them.
const char* const kCostFields[] = {"LastCostExcl", "LastCostIncl", "AvgCostExcl", "AvgCostIncl"};

// A LIKE pattern of the user's text: "%" and "_" keep their wildcard
// meaning, a backslash is only a character.
QString likeText(const QString& text)
{
    QString t = text;
    // Backslash is the default escape character of LIKE, so it is doubled to stand for itself:
    // "A\B" becomes "A\\B" and matches one backslash.
    t.replace('\\', QStringLiteral("\\\\"));
    return t;
}

// Adds a bound value to a condition and answers its placeholder; base is
// the number of values the list query binds itself.
QString bind(TStockCondition& c, int base, const QString& value)
{
    // The value is added before the size is read, because placeholders count from 1. With base 3
    // the first value gets "$4" and the second "$5".
    c.params << value;
    return "$" + QString::number(base + c.params.size());
}


// The on-hand text of a listed item: the stock code's summed balance in the
// item's units, rounded to whole units and shown with the item's quantity
// decimals. Blank without a balance, and for an item of 0 units.
QString onhandText(const TField& onhand, int units, int qtyDecimals)
{
    // A stock code without balance rows has a NULL sum, which shows as blank rather than as 0. The
    // test for 0 units also guards the division below.
    if (onhand.IsNull() || units == 0)
        return QString();
    // A balance of 25 with 6 units gives 4.17 and is rounded to 4. The decimals are then held
    // within 0 to 9, so a stored -1 acts as 0 and 12 as 9.
    const double packs = sg_RoundTo(0, onhand.AsFloat() / units);
    return sg_FormatAmount(packs, qBound(0, qtyDecimals, 9), true);
}

} // namespace

// m_rows starts as an empty model, so the grid has a source before the first list is read.
TfrmQOR010::TfrmQOR010(QWidget* parent) : QDialog(parent), m_rows(std::make_unique<QStandardItemModel>())
{
    setObjectName("frmQOR010");
    setWindowTitle(QStringLiteral("Select a Stock Item"));

    grdItems = new TSysGrid(this);
    grdItems->setObjectName("cxGrid1");
    grdItems->ScreenID = kScreen;
    grdItems->ExportName = kScreen;
    using K = TGridColumnKind;
    grdItems->AddColumn("StockCode", QStringLiteral("Stock Code"), 120);
    grdItems->AddColumn("LinkCode", QStringLiteral("Link Code"), 90);
    grdItems->AddColumn("StockType", QStringLiteral("Stock Type"), 60, K::Text, false);
    grdItems->AddColumn("Description1", QStringLiteral("Description #1"), 260);
    grdItems->AddColumn("Description2", QStringLiteral("Description #2"), 200, K::Text, false);
    // The cells hold text already formatted by onhandText, so no number kind is given. The
    // returned index is kept for centring the column.
    const int onhand = grdItems->AddColumn("Onhand", QStringLiteral("Onhand"), 80);
    grdItems->AddColumn("Excl", QStringLiteral("Selling Excl."), 90, K::Float);
    grdItems->AddColumn("Incl", QStringLiteral("Selling Incl."), 90, K::Float);
    grdItems->AddColumn("LastCostExcl", QStringLiteral("L/Cost Excl."), 90, K::Float);
    grdItems->AddColumn("LastCostIncl", QStringLiteral("L/Cost Incl."), 90, K::Float);
    grdItems->AddColumn("AvgCostExcl", QStringLiteral("A/Cost Excl."), 90, K::Float);
    grdItems->AddColumn("AvgCostIncl", QStringLiteral("A/Cost Incl."), 90, K::Float);
    grdItems->AddColumn("SuppCode", QStringLiteral("Suppliers Code"), 110);
    grdItems->AddColumn("Barcode", QStringLiteral("BarCode"), 110);
    grdItems->AddColumn("DeptCode", QStringLiteral("Dept.Code"), 70);
    grdItems->SetColumnAlignment(onhand, Qt::AlignHCenter);
    grdItems->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->SetGroupByBoxVisible(false);
    grdItems->SetColumnFiltering(false);
    // The dialog keeps ownership of the model through m_rows and the grid gets a plain pointer, so
    // the model must outlive its use there.
    grdItems->SetSourceModel(m_rows.get());

    // the search panel, hidden until a mode is chosen
    pnlSearch = new QWidget(this);
    pnlSearch->setObjectName("pnlSearch");
    auto* heading = new QLabel(QStringLiteral("Search Options"), pnlSearch);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblSearch = new QLabel(QStringLiteral("Stock Code"), pnlSearch);
    lblSearch->setObjectName("lblSearch");
    edSearchText = new QLineEdit(pnlSearch);
    edSearchText->setObjectName("edSearchText");
    lblHint = new QLabel(QStringLiteral("Use + character between words for multi-word search"), pnlSearch);
    lblHint->setObjectName("lblHint");
    btnCancel = new QToolButton(pnlSearch);
    btnCancel->setText(QStringLiteral("Cancel"));
    btnSearch = new QToolButton(pnlSearch);
    btnSearch->setText(QStringLiteral("Search"));
    auto* ps = new QHBoxLayout(pnlSearch);
    ps->addWidget(heading);
    ps->addWidget(lblSearch);
    ps->addWidget(edSearchText, 1);
    ps->addWidget(lblHint);
    ps->addWidget(btnCancel);
    ps->addWidget(btnSearch);
    // Select and Exit test whether this panel is visible, so it has to start hidden for the first
    // Enter to choose an item.
    pnlSearch->hide();

    auto* bar = new TGridSideBar(this, kScreen, Qt::WindowShortcut, 160);
    bar->AddGroup(QStringLiteral("Options"));
    // Enter and Esc are given as captions without a key sequence. keyPressEvent handles them,
    // because they act on the search panel while it is open.
    btnSelect = bar->AddButton(QStringLiteral("Select"), "btnSelect", "Enter", "dxSelectClick", [this] { Select(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { Exit(); });
    bar->AddGroup(QStringLiteral("Search"));
    // The text passed to SetMode is the search mode that SearchCondition later compares, so both
    // places must spell it alike. It can differ from the caption: the button "Generic Desc" sets
    // "Generic Desc." with a full stop.
    btnStockCode = bar->AddButton(QStringLiteral("Stock Code"), "btnStockCode", "F2", "dxStockCodeClick",
                                  [this] { SetMode(QStringLiteral("Stock Code")); }, QKeySequence(Qt::Key_F2));
    btnDescription = bar->AddButton(QStringLiteral("Description"), "btnDescription", "F3", "dxDescriptionClick",
                                    [this] { SetMode(QStringLiteral("Description")); }, QKeySequence(Qt::Key_F3));
    btnGenericDesc = bar->AddButton(QStringLiteral("Generic Desc"), "btnGenericDesc", "Ctrl+F3", "dxGenericClick",
                                    [this] { SetMode(QStringLiteral("Generic Desc.")); },
                                    QKeySequence(Qt::CTRL | Qt::Key_F3));
    btnDepartment = bar->AddButton(QStringLiteral("Department"), "btnDepartment", "F4", "dxDepartmentClick",
                                   [this] { SetMode(QStringLiteral("Department.")); }, QKeySequence(Qt::Key_F4));
    btnBarcode = bar->AddButton(QStringLiteral("Barcode"), "btnBarcode", "F5", "dxBarcodeClick",
                                [this] { SetMode(QStringLiteral("Barcode")); }, QKeySequence(Qt::Key_F5));
    btnSuppCode = bar->AddButton(QStringLiteral("Suppliers Code"), "btnSuppCode", "F6", "dxSuppCodeClick",
                                 [this] { SetMode(QStringLiteral("Suppliers Code")); }, QKeySequence(Qt::Key_F6));
    btnOEMNumber = bar->AddButton(QStringLiteral("OEM Number"), "btnOEMNumber", "", "dxOEMNumberClick",
                                  [this] { SetMode(QStringLiteral("OEM Number")); });
    // Without a condition BuildGrid repeats the opening list, still under the supplier, stock type
    // and start text of the request.
    btnRestore = bar->AddButton(QStringLiteral("Restore Grid"), "btnRestore", "Ctrl+R", "dxRestoreClick",
                                [this] { BuildGrid(); }, QKeySequence(Qt::CTRL | Qt::Key_R));
    bar->AddGroup(QStringLiteral("Grid Utils"));
    btnCustomise = bar->AddGridOption(TGridOption::Customise, grdItems, QKeySequence(Qt::Key_F11),
                                      QStringLiteral("Customise Grid"));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* right = new QVBoxLayout;
    right->addWidget(pnlSearch);
    right->addWidget(grdItems, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1200, 620);

    const TSlotGuard guard(kScreen);
    connect(btnCancel, &QToolButton::clicked, this, guard("btnCancelClick", [this] { CancelSearch(); }));
    connect(btnSearch, &QToolButton::clicked, this, guard("btnSearchClick", [this] { Search(); }));
    connect(edSearchText, &QLineEdit::returnPressed, this, guard("edSearchTextKeyPress", [this] {
                // Enter on a blank text does nothing and leaves the panel open, while the Search
                // button closes it.
                if (!edSearchText->text().trimmed().isEmpty())
                    Search();
            }));
    connect(edSearchText, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typed text is turned to capitals until Generic Desc. has been chosen once. Search
        // results do not depend on it, since the conditions use ILIKE.
        if (m_typeAsTyped || t == t.toUpper())
            return;
        // setText moves the cursor to the end, so its place is put back: an "x" typed between A
        // and B gives "AXB" with the cursor still before the B. setText does not emit textEdited,
        // so the handler does not call itself.
        const int pos = edSearchText->cursorPosition();
        edSearchText->setText(t.toUpper());
        edSearchText->setCursorPosition(pos);
    });
    connect(grdItems, &TSysGrid::RowDoubleClicked, this, [this](int) {
        sg_Guard(kScreen, "cxGrid1DblClick", [this] { Select(); });
    });
}

TfrmQOR010::~TfrmQOR010() = default;

void TfrmQOR010::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A later show event, such as after restoring a minimised window, must not reset the outputs
    // and the list.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmQOR010::clearOut()
{
    // An xRecID of 0 is what Register turns into CANCEL.
    xRecID = 0;
    xStockCode.clear();
    xLinkCode.clear();
    xDescription1.clear();
    xDescription2.clear();
    xStockType.clear();
}

void TfrmQOR010::FormShow()
{
    // Also set here, so that a direct call before the first show does not make showEvent build the
    // list again.
    m_shown = true;
    sgrd_LoadGrids(grdItems, kScreen);
    clearOut();
    // "y" or " Y " shows the cost columns; other values, blank included, hide them. This comes
    // after sgrd_LoadGrids, so the request decides about costs whatever that call left visible.
    const bool costs = xShowCosts.trimmed().toUpper() == QLatin1String("Y");
    for (const char* field : kCostFields)
        grdItems->SetColumnVisible(grdItems->ColumnIndex(QString::fromLatin1(field)), costs);
    QString start = xStartText.trimmed();
    // A lone "?" counts as no start text and opens the unfiltered list.
    if (start == QLatin1String("?"))
        start.clear();

    // The page of items is cut first (description order), then each listed
    // item gets its stock code's balances summed.
    sMainParams = {xCO, xSHSTK, sfqor_GetParamValue(QStringLiteral("CO"), 33).trimmed()};
    // The text stops inside the bracket of the inner SELECT, which sMainGroupBy closes, so further
    // conditions can be appended as they stand. The outer join keeps items that have no price
    // under the price code, and COALESCE shows their prices as 0.00.
    sMainSQL = QStringLiteral(
        "SELECT T0.RecID, T0.StockCode, T0.LinkCode, T0.StockType, T0.Description1, T0.Description2,"
        " T0.DeptCode, T0.SuppCode, T0.Barcode, T0.LastCostExcl, T0.LastCostIncl, T0.AvgCostExcl,"
        " T0.AvgCostIncl, T0.Units, T0.SqmBox, T0.QtyDecimal, T0.Excl, T0.Incl, T2.Onhand"
        " FROM (SELECT T0.RecID, T0.CO, T0.Branch, T0.StockCode, T0.LinkCode, T0.StockType, T0.Description1,"
        " T0.Description2, T0.DeptCode, T0.SuppCode, T0.Barcode, T0.LastCostExcl, T0.LastCostIncl,"
        " T0.AvgCostExcl, T0.AvgCostIncl, T0.Units, T0.SqmBox, T0.QtyDecimal,"
        " COALESCE(T1.Excl, 0.00) AS Excl, COALESCE(T1.Incl, 0.00) AS Incl"
        " FROM STKMaster T0"
        " LEFT OUTER JOIN STKPrice T1 ON T1.CO = T0.CO AND T1.Branch = T0.Branch AND T1.StockCode = T0.StockCode"
        " AND T1.LinkCode = T0.LinkCode AND T1.PriceCode = $3"
        " WHERE T0.CO = $1 AND T0.Branch = $2");
    // Optional values are numbered on from the three fixed ones. With a stock type, a supplier and
    // a start text they become $4, $5 and $6, and a later search condition begins at $7.
    int next = kMainParams;
    auto bindMain = [&](const QString& value) {
        sMainParams << value;
        return "$" + QString::number(++next);
    };
    // A requested stock type is the sole type listed. Without one, type "P" is left out and items
    // with no type stay in, thanks to COALESCE.
    if (!xSpecialStkType.trimmed().isEmpty())
        sMainSQL += " AND T0.StockType = " + bindMain(xSpecialStkType.trimmed());
    else
        sMainSQL += QStringLiteral(" AND COALESCE(T0.StockType, '') <> 'P'");
    if (!xSupplier.trimmed().isEmpty())
        sMainSQL += " AND T0.Supplier = " + bindMain(xSupplier.trimmed());
    if (!start.isEmpty()) {
        // One bound value serves the four comparisons, as a numbered placeholder may be repeated.
        const QString p = bindMain("%" + likeText(start) + "%");
        sMainSQL += " AND ( T0.StockCode ILIKE " + p + " OR T0.Description1 ILIKE " + p + " OR T0.SuppCode ILIKE " +
                    p + " OR T0.Barcode ILIKE " + p + " ) ";
    }
    sMainSQL += QStringLiteral(" AND COALESCE(T0.Status, '') <> 'X'");
    // Closes the inner query after the search conditions. SUM without GROUP BY returns one row
    // even where no balance exists, so no item is lost. The sum is per stock code, so items
    // sharing a code but not a link code start from the same figure: 24 shows as 24 with 1 unit
    // and as 4 with 6.
    sMainGroupBy = QStringLiteral(" ORDER BY T0.Description1, T0.StockCode, T0.LinkCode LIMIT %1) T0"
                                  " LEFT JOIN LATERAL (SELECT SUM(B.Onhand) AS Onhand FROM STKBalance B"
                                  " WHERE B.CO = T0.CO AND B.Branch = T0.Branch AND B.StockCode = T0.StockCode) T2"
                                  " ON true")
                       .arg(kMaxRows);
    // The sort is repeated outside, because SQL does not promise that a join keeps the order of
    // its subquery.
    sMainOrd = QStringLiteral(" ORDER BY T0.Description1, T0.StockCode, T0.LinkCode");
    BuildGrid();
}

// Reads the list under an optional condition and gives the grid a newly filled model. A failed
// read is reported here and leaves an empty list, so callers get no exception for it.
void TfrmQOR010::BuildGrid(const TStockCondition& condition)
{
    sg_SetCursor("BUSY");
    QString sql = sMainSQL;
    QStringList params = sMainParams;
    if (!condition.IsEmpty()) {
        // the condition numbers its values after the list query's own
        sql += condition.sql;
        params += condition.params;
    }
    // The condition had to go in first: it belongs to the inner WHERE clause, ahead of the LIMIT,
    // so a search covers the whole stock file and not just the rows on display.
    sql += sMainGroupBy + sMainOrd;
    TQuery q(QStringLiteral("qryItems"), qData ? &qData->Corvane : nullptr);
    q.SQL = QStringList{sql};
    q.Params = params;
    try {
        q.Open();
    } catch (const EQorError& e) {
        auto empty = std::make_unique<QStandardItemModel>();
        // The grid is moved to the new model before m_rows lets go of the old one, which the
        // assignment deletes.
        grdItems->SetSourceModel(empty.get());
        m_rows = std::move(empty);
        // The busy cursor is reset before the message appears, and again at the end of a
        // successful read.
        sg_SetCursor("RESET");
        sg_ShowError(QStringLiteral("800001"), "SQL Error Reading STKMASTER\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid"));
        return;
    }
    // The rows are made apart from the grid, which then takes them at once.
    const QStringList fields{"RecID",        "StockCode",    "LinkCode",    "StockType",   "Description1",
                             "Description2", "Onhand",       "Excl",        "Incl",        "LastCostExcl",
                             "LastCostIncl", "AvgCostExcl",  "AvgCostIncl", "SuppCode",    "Barcode",
                             "DeptCode",     "Units",        "SqmBox"};
    // RecID, Units and SqmBox are loaded without a grid column of their own, because Select reads
    // them from the chosen row.
    auto rows = std::make_unique<QStandardItemModel>(q.RecordCount(), int(fields.size()));
    rows->setHorizontalHeaderLabels(fields);
    int r = 0;
    for (q.First(); !q.Eof(); q.Next(), ++r) {
        for (int c = 0; c < fields.size(); ++c) {
            const QString& f = fields[c];
            QVariant v;
            // Values keep their type in the model: on-hand is ready-made text, RecID and Units are
            // integers, and prices, costs and SqmBox are floats. The range 7 to 12 below means
            // Excl to AvgCostIncl by position, so it must follow a change in the order of the
            // field list.
            if (f == QLatin1String("Onhand"))
                v = onhandText(q.FieldByName(f), q.FieldByName("Units").AsInteger(),
                               q.FieldByName("QtyDecimal").AsInteger());
            else if (f == QLatin1String("RecID") || f == QLatin1String("Units"))
                v = q.FieldByName(f).AsInteger();
            else if ((c >= 7 && c <= 12) || f == QLatin1String("SqmBox"))
                v = q.FieldByName(f).AsFloat();
            else
                v = q.FieldByName(f).AsString();
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            // The model takes ownership of the item.
            rows->setItem(r, c, item);
        }
    }
    q.Close();
    // As in the error branch, the grid switches first and the old model is deleted afterwards.
    grdItems->SetSourceModel(rows.get());
    m_rows = std::move(rows);
    // With the first row current, Enter can select straight after a search.
    if (grdItems->RecordCount() > 0)
        grdItems->SetCurrentSourceRow(0);
    sg_SetCursor("RESET");
    grdItems->View()->setFocus();
}

void TfrmQOR010::SetMode(const QString& label)
{
    // The label is the sole record of the mode; SearchCondition reads it back. The modes other
    // than Generic Desc. keep the text already typed, so it can be tried again on another field.
    lblSearch->setText(label);
    if (label == QLatin1String("Generic Desc.")) {
        edSearchText->clear();
        m_typeAsTyped = true;   // from now on text is taken as typed
    }
    // The hint about "+" is shown for the two modes that split the text there.
    lblHint->setVisible(label == QLatin1String("Description") || label == QLatin1String("Generic Desc."));
    pnlSearch->show();
    edSearchText->setFocus();
}

// Builds the condition for the current mode and text. An empty result means there is nothing to
// apply, and Search then leaves the list as it is.
TStockCondition TfrmQOR010::SearchCondition() const
{
    TStockCondition c;
    // Numbering starts after the list query's own values, because BuildGrid appends this
    // condition's values behind them.
    const int base = int(sMainParams.size());
    const QString t = edSearchText->text().trimmed();
    if (t.isEmpty())
        return c;
    const QString mode = lblSearch->text();
    // every word (at most five, split at "+") somewhere in the description
    auto words = [&c, &t, base] {
        // With three values before it, "RED+PIPE" gives $4 as "%RED%" and $5 as "%PIPE%", and both
        // must match. Blank pieces add no condition but count towards the five, and spaces beside
        // a "+" remain part of the pattern. A lone "+" yields no condition.
        const QStringList pieces = t.split('+');
        QStringList parts;
        for (int i = 0; i < pieces.size() && i < 5; ++i)
            if (!pieces[i].trimmed().isEmpty())
                parts << "(T0.Description1 ILIKE " + bind(c, base, "%" + likeText(pieces[i]) + "%") + ")";
        if (!parts.isEmpty())
            c.sql = " AND ( " + parts.join(QStringLiteral(" AND ")) + " ) ";
    };
    if (mode == QLatin1String("Stock Code")) {
        // One value is bound and its placeholder is used for both the stock code and the link
        // code.
        const QString p = bind(c, base, "%" + likeText(t) + "%");
        c.sql = " AND ( (T0.StockCode ILIKE " + p + " ) OR ( T0.LinkCode ILIKE " + p + ") )";
    } else if (mode == QLatin1String("Description")) {
        // Without a "+" the text must begin the description here, whereas Generic Desc. finds it
        // anywhere. With a "+" both modes work alike.
        if (t.contains('+'))
            words();
        else
            c.sql = " AND T0.Description1 ILIKE " + bind(c, base, likeText(t) + "%");
    } else if (mode == QLatin1String("Generic Desc.")) {
        if (t.contains('+'))
            words();
        else
            c.sql = " AND T0.Description1 ILIKE " + bind(c, base, "%" + likeText(t) + "%");
    } else if (mode == QLatin1String("Barcode")) {
        c.sql = " AND T0.Barcode ILIKE " + bind(c, base, "%" + likeText(t) + "%");
    } else if (mode == QLatin1String("Suppliers Code")) {
        c.sql = " AND T0.SuppCode ILIKE " + bind(c, base, "%" + likeText(t) + "%");
    } else if (mode == QLatin1String("OEM Number")) {
        // This replaces the still empty condition with one numbered from the same base.
        c = FindOEMNumbers(t);
    }
    // "Department." builds no condition: its search only hides the panel.
    return c;
}

// Finds the stock codes whose OEM number begins with the text and turns them into a condition on
// the item list. No match, like a failed read, gives an empty condition, so the list on screen
// stays.
TStockCondition TfrmQOR010::FindOEMNumbers(const QString& text) const
{
    TStockCondition c;
    const int base = int(sMainParams.size());
    TQuery q(QStringLiteral("qryOEM"), qData ? &qData->Corvane : nullptr);
    q.SQL = QStringList{QStringLiteral("SELECT DISTINCT StockCode FROM STKMstManufItems"
                                       " WHERE CO = $1 AND Branch = $2 AND OEMNumber ILIKE $3 ORDER BY StockCode")};
    // These are $1 to $3 of this separate query and have no link with the numbering of the list
    // query.
    q.Params = {xCO, xSHSTK, likeText(text.trimmed()) + "%"};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("100-01"), "SQL Error on Table: STKMstManufItems :-\r" + e.Message, kScreen,
                     QStringLiteral("Find_OEMNumbers"));
        return c;
    }
    QStringList places;
    // After three list values, the codes A1 and B2 become $4 and $5, and the condition ends in IN
    // ($4,$5). DISTINCT keeps a code from being bound twice.
    for (q.First(); !q.Eof(); q.Next())
        places << bind(c, base, q.FieldByName(QStringLiteral("StockCode")).AsString());
    if (!places.isEmpty())
        c.sql = " AND T0.StockCode IN (" + places.join(',') + ")";
    return c;
}

void TfrmQOR010::Search()
{
    if (edSearchText->text().trimmed().isEmpty()) {
        pnlSearch->hide();
        return;
    }
    // The condition is built while the panel is still open; BuildGrid afterwards moves the focus
    // to the grid.
    const TStockCondition c = SearchCondition();
    pnlSearch->hide();
    if (!c.IsEmpty())
        BuildGrid(c);
}

// Opens QOR012 for the row's stock code and puts the item chosen there into the outputs. Returns
// true when one was read; otherwise Select keeps this dialog open.
bool TfrmQOR010::showChildren(int row)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR012");
    r.Fields.insert(QStringLiteral("xStockCode"), grdItems->SourceText(row, QStringLiteral("StockCode")));
    r.Fields.insert(QStringLiteral("xDescription1"), grdItems->SourceText(row, QStringLiteral("Description1")));
    // A missing or non-numeric answer converts to 0, which counts as no choice.
    const int chosen = dlg_Show(r).Fields.value(QStringLiteral("xReturnRecID")).toInt();
    if (chosen == 0)
        return false;
    TQuery q(QStringLiteral("qryChild"), qData ? &qData->Corvane : nullptr);
    q.SQL = QStringList{QStringLiteral("SELECT RecID, StockCode, LinkCode, Description1, Description2, "
                                       " StockType FROM STKMaster WHERE RecID = $1")};
    q.Params = {QString::number(chosen)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("800001"), "SQL Error Reading : STKMaster\r" + e.Message, kScreen,
                     QStringLiteral("ShowChildren"));
        return false;
    }
    // The chosen record may no longer be there when it is read.
    if (q.Eof())
        return false;
    // These replace what Select took from the list row. xUnits and xSQMBox are not read here, so
    // they keep that row's values.
    xRecID = q.FieldByName(QStringLiteral("RecID")).AsInteger();
    xStockCode = q.FieldByName(QStringLiteral("StockCode")).AsString();
    xLinkCode = q.FieldByName(QStringLiteral("LinkCode")).AsString();
    xDescription1 = q.FieldByName(QStringLiteral("Description1")).AsString();
    xDescription2 = q.FieldByName(QStringLiteral("Description2")).AsString();
    xStockType = q.FieldByName(QStringLiteral("StockType")).AsString();
    return true;
}

void TfrmQOR010::Select()
{
    // With the search panel open, Select runs the search instead of choosing a row.
    if (pnlSearch->isVisible()) {
        Search();
        return;
    }
    const int row = grdItems->CurrentSourceRow();
    // With nothing to choose the dialog still closes, and the cleared xRecID makes Register answer
    // CANCEL.
    if (grdItems->RecordCount() == 0 || row < 0) {
        clearOut();
        accept();
        return;
    }
    xRecID = grdItems->SourceText(row, QStringLiteral("RecID")).toInt();
    xStockCode = grdItems->SourceText(row, QStringLiteral("StockCode"));
    xLinkCode = grdItems->SourceText(row, QStringLiteral("LinkCode"));
    xDescription1 = grdItems->SourceText(row, QStringLiteral("Description1"));
    xDescription2 = grdItems->SourceText(row, QStringLiteral("Description2"));
    xStockType = grdItems->SourceText(row, QStringLiteral("StockType"));
    xUnits = grdItems->SourceText(row, QStringLiteral("Units")).toInt();
    // Read as a value and not as cell text, so the number does not pass through a text conversion.
    xSQMBox = grdItems->Model()->SourceValue(row, QStringLiteral("SqmBox")).toDouble();
    // Other types are final and close the dialog. A "P" item needs the second choice in
    // showChildren first.
    if (xStockType != QLatin1String("P")) {
        accept();
        return;
    }
    if (showChildren(row))
        accept();
}

void TfrmQOR010::Exit()
{
    // The first Exit closes an open search panel, the next one leaves the dialog.
    if (pnlSearch->isVisible()) {
        CancelSearch();
        return;
    }
    reject();
}

void TfrmQOR010::CancelSearch()
{
    pnlSearch->hide();
    grdItems->View()->setFocus();
}

void TfrmQOR010::keyPressEvent(QKeyEvent* e)
{
    // QDialog would close on Escape even with the search panel open, so the key goes through Exit.
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { Exit(); });
        return;
    }
    // Enter is handled here while the focus is outside the search edit, whose returnPressed signal
    // starts a search itself.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !edSearchText->hasFocus()) {
        sg_Guard(kScreen, "cxGrid1KeyPress", [this] {
            // On an empty list with the panel closed Enter does nothing, unlike the Select button,
            // which closes the dialog.
            if (pnlSearch->isVisible() || grdItems->RecordCount() > 0)
                Select();
        });
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmQOR010::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
}

void TfrmQOR010::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR010 f(QApplication::activeWindow());
        f.xStartText = r.field(QStringLiteral("xStartText"));
        f.xSupplier = r.field(QStringLiteral("xSupplier"));
        f.xSpecialStkType = r.field(QStringLiteral("xSpecialStkType"));
        f.xShowCosts = r.field(QStringLiteral("xShowCosts"));
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        // The answer depends on xRecID and not on the result of exec, because Select also accepts
        // on an empty list.
        a.Result = f.xRecID ? QStringLiteral("OK") : QStringLiteral("CANCEL");
        a.Fields.insert(QStringLiteral("xRecID"), QString::number(f.xRecID));
        a.Fields.insert(QStringLiteral("xStockCode"), f.xStockCode);
        a.Fields.insert(QStringLiteral("xLinkCode"), f.xLinkCode);
        a.Fields.insert(QStringLiteral("xStockType"), f.xStockType);
        a.Fields.insert(QStringLiteral("xDescription1"), f.xDescription1);
        a.Fields.insert(QStringLiteral("xDescription2"), f.xDescription2);
        a.Fields.insert(QStringLiteral("xUnits"), QString::number(f.xUnits));
        // Fifteen significant digits are written, as the default of six would shorten 1.2345678 to
        // 1.23457.
        a.Fields.insert(QStringLiteral("xSQMBox"), QString::number(f.xSQMBox, 'g', 15));
        return a;
    });
}
