/*
 * Shows one till's documents or payouts for one date in a grid with a line of sums below. The kind
 * chosen at construction selects a column table, and that table drives the grid columns, the
 * fields read and the sums. TakeRetStr fills the header, and BuildGrid then queries by the till
 * and date standing in it, so the header has to be filled first. Enter in the date field runs
 * BuildGrid again, and GridCommand hands it on as a callback.
 */
#include "TillDayList.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMoney.h"
#include "SysFormWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {

// One grid column. The field name ties the grid, the query and Sum together, so it must match a
// field the query returns; summed puts the column into the footer.
struct TListColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
    bool visible;
    bool summed;
};
// The order here is the order of the grid and of the footer. TxTp is hidden but still read into
// the model, and the change is shown without being summed.
const TListColumn kDocumentColumns[] = {
    {"TxTp", "TxTp", 60, TGridColumnKind::Text, false, false},
    {"DocNo", "Doc.No.", 90, TGridColumnKind::Text, true, false},
    {"Account", "Account", 80, TGridColumnKind::Text, true, false},
    {"Name", "Customers Name", 160, TGridColumnKind::Text, true, false},
    {"TotalIncl", "Total Incl.", 90, TGridColumnKind::Float, true, true},
    {"Cash", "Cash", 80, TGridColumnKind::Float, true, true},
    {"Cheques", "Cheques", 80, TGridColumnKind::Float, true, true},
    {"CreditCards", "Credit Cards", 80, TGridColumnKind::Float, true, true},
    {"Vouchers", "Vouchers", 80, TGridColumnKind::Float, true, true},
    {"Transfers", "Transfers", 80, TGridColumnKind::Float, true, true},
    {"Wallets", "Wallets", 80, TGridColumnKind::Float, true, true},
    {"TenderAmount1", "Tender 1", 80, TGridColumnKind::Float, true, true},
    {"TenderAmount2", "Tender 2", 80, TGridColumnKind::Float, true, true},
    {"TenderAmount3", "Tender 3", 80, TGridColumnKind::Float, true, true},
    {"TenderAmount4", "Tender 4", 80, TGridColumnKind::Float, true, true},
    {"Tendered", "Tendered", 80, TGridColumnKind::Float, true, true},
    {"TenderChange", "Change", 80, TGridColumnKind::Float, true, false},
};
const TListColumn kPayoutColumns[] = {
    {"DocNo", "Doc No", 100, TGridColumnKind::Text, true, false},
    {"TxTp", "TxTp", 60, TGridColumnKind::Text, true, false},
    {"PayoutCode", "Payout Code", 90, TGridColumnKind::Text, true, false},
    {"Amount", "Amount", 90, TGridColumnKind::Float, true, true},
    {"PayDate", "Pay Date", 80, TGridColumnKind::Text, true, false},
    {"PayTime", "Pay Time", 70, TGridColumnKind::Text, true, false},
    {"Details", "Details", 200, TGridColumnKind::Text, true, false},
};

// Taking the array by reference lets the compiler deduce its length, so rows can be added to
// either table without a count to maintain.
template <std::size_t N>
QList<TListColumn> columns(const TListColumn (&list)[N])
{
    return QList<TListColumn>(std::begin(list), std::end(list));
}

QList<TListColumn> columnsOf(TTillDayList::TKind kind)
{
    return kind == TTillDayList::TKind::Documents ? columns(kDocumentColumns) : columns(kPayoutColumns);
}

QLineEdit* readOnly(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Without focus the field is passed over by Tab, which leaves the process date as the header's
    // only stop.
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    return e;
}

} // namespace

TTillDayList::TTillDayList(TKind kind, const QString& screenCode, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_code(screenCode), m_rows(new QStandardItemModel(this))
{
    edTillNo = readOnly(this, "edTillNo", 60);
    edName = readOnly(this, "edName", 220);
    edProcessDate = new QLineEdit(this);
    edProcessDate->setObjectName("edProcessDate");
    edProcessDate->setInputMask(QStringLiteral("9999/99/99"));
    edProcessDate->setFixedWidth(90);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Till Number"), this));
    header->addWidget(edTillNo);
    header->addWidget(edName);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("Process Date"), this));
    header->addWidget(edProcessDate);
    header->addStretch();

    grid = new TSysGrid(this);
    grid->setObjectName(kind == TKind::Documents ? "grdDocuments" : "grdPayouts");
    grid->ScreenID = screenCode;
    grid->ExportName = screenCode;
    for (const TListColumn& c : columnsOf(kind))
        grid->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind, c.visible);
    grid->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->SetGroupByBoxVisible(false);
    // The grid keeps this one model for its whole life; BuildGrid refills it and never replaces
    // it.
    grid->SetSourceModel(m_rows);

    lblFooter = new QLabel(this);
    lblFooter->setObjectName("lblFooter");
    lblFooter->setWordWrap(true);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(header);
    v->addWidget(grid, 1);
    v->addWidget(lblFooter);

    edProcessDate->installEventFilter(this);
}

bool TTillDayList::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edProcessDate && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sg_Guard(m_code, "edProcessDateKeyDown", [this] { BuildGrid(); });
            // Returning true consumes the key, so Enter does not travel on to a surrounding dialog
            // and press its default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// The slots are copied before they are cleared, because clearing first would lose the till, name
// and date. The grid is not filled here; that takes a call of BuildGrid.
void TTillDayList::TakeRetStr()
{
    edTillNo->setText(xRetStr[1]);
    edName->setText(xRetStr[2]);
    edProcessDate->setText(xRetStr[3]);
    sg_ClearReturnValues(QString());
}

void TTillDayList::BuildGrid()
{
    QStringList fields;
    for (const TListColumn& c : columnsOf(m_kind))
        fields << QString::fromLatin1(c.field);
    TQuery q(QStringLiteral("qryTillDayList"), &qData->Corvane);
    QString table;
    if (m_kind == TKind::Documents) {
        table = QStringLiteral("DOCHeader");
        // Only the document query is given the field list; the payout query is prepared without
        // it, yet til_FillModel below uses the list for both kinds.
        til_PrepareDayDocuments(q, fields, edProcessDate->text().trimmed(), edTillNo->text());
    } else {
        table = QStringLiteral("POSPayOuts");
        til_PrepareDayPayouts(q, edProcessDate->text().trimmed(), edTillNo->text());
    }
    m_rows->clear();
    try {
        q.Open();
        til_FillModel(m_rows, q, fields);
    } catch (const EQorError& e) {
        // A database error is reported and not passed on, so the lines after the handler still run
        // and the footer shows sums of zero.
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: " + table + " :-\r" + e.Message, m_code,
                     QStringLiteral("BuildGrid"));
        // Rows may have been added before the error, so the model is emptied again. That also
        // removes the column headings, which are put back so the fields keep their columns.
        m_rows->clear();
        m_rows->setHorizontalHeaderLabels(fields);
    }
    // Set on each build, so the printed heading carries the till and date this list was built for.
    grid->PrintTitle = PrintHeading();
    QStringList sums;
    for (const TListColumn& c : columnsOf(m_kind))
        if (c.summed)
            sums << QString::fromLatin1(c.caption) + " " + sg_FormatAmount(Sum(QString::fromLatin1(c.field)), 2, true);
    lblFooter->setText(sums.join(QStringLiteral("   ")));
    // Row 0 exists only when something was read.
    if (m_rows->rowCount() > 0)
        grid->SetCurrentSourceRow(0);
}

double TTillDayList::Sum(const QString& field) const
{
    const int rows = grid->Model()->SourceRowCount();
    double sum = 0;
    for (int r = 0; r < rows; ++r)
        sum += grid->SourceText(r, field).toDouble();
    // Rounded once at the end, which removes the small binary residue that adding doubles leaves.
    return sg_RoundTo(2, sum);
}

QString TTillDayList::PrintHeading() const
{
    const QString what = m_kind == TKind::Documents ? QStringLiteral("POS100C - Till Document Activity: ")
                                                    : QStringLiteral("POS100E - Till Payouts: ");
    return what + edTillNo->text() + " / " + edProcessDate->text();
}

void TTillDayList::GridCommand(int character)
{
    til_GridCommand(grid, character, [this] { BuildGrid(); });
}
