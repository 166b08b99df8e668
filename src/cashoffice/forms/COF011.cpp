/*
 * Reads one till with tpu_ReadTill and lays it out as header labels plus a table with one line per
 * tender and a totals line. The registered handler sets xTillNo, runs FormShow and then shows the
 * dialog modally, so the number must be set before FormShow. The dialog only displays; its answer
 * to the caller is empty.
 */
#include "COF011.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysMoney.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF011");

// Makes a cell that can't be edited; amounts are set to the right. The table takes ownership once
// the item is passed to setItem.
QTableWidgetItem* cell(const QString& text, bool right)
{
    auto* i = new QTableWidgetItem(text);
    if (right)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

QString money(double v) { return sg_FormatAmount(v, 2, true); }

// The server's text of a read error ("caption\rtext").
QString serverText(const QString& error)
{
    // Only the part after the first carriage return is kept, because BuildGrid puts its own
    // caption in front. "SQL Error\rTimeout" has the return at index 9, so mid(10) gives
    // "Timeout"; a text without one is used whole.
    const qsizetype at = error.indexOf(QLatin1Char('\r'));
    return at < 0 ? error : error.mid(at + 1);
}

} // namespace

TfrmCOF011::TfrmCOF011(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCOF011");
    setWindowTitle(QStringLiteral("Cash Office : View Till Values"));
    dxExit = new QToolButton(this);
    dxExit->setText(QStringLiteral("Exit  [Esc]"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(dxExit);
    bar->addStretch();

    auto* head = new QGridLayout;
    // Places a caption in column c and its value label in c + 1, so fields on one line start two
    // columns apart, at 0 and 2.
    const auto field = [&](const QString& caption, int r, int c) {
        head->addWidget(new QLabel(caption, this), r, c);
        auto* l = new QLabel(this);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(110);
        head->addWidget(l, r, c + 1);
        return l;
    };
    lblTillNo = field(QStringLiteral("Till No."), 0, 0);
    lblName = field(QString(), 0, 2);
    lblOpenFloat = field(QStringLiteral("Opening Float"), 1, 0);
    lblCloseFloat = field(QStringLiteral("Closing Float"), 1, 2);
    lblCashupNo = field(QStringLiteral("Cashup No."), 2, 0);

    grdValues = new QTableWidget(0, 4, this);
    grdValues->setObjectName("grdValues");
    grdValues->setHorizontalHeaderLabels({"Tender Type", "Till Takings", "Pickups", "Balance in Till"});
    grdValues->verticalHeader()->hide();
    grdValues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdValues->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addLayout(head);
    v->addWidget(grdValues, 1);
    resize(560, 400);
    connect(dxExit, &QToolButton::clicked, this, &TfrmCOF011::btnCancelClick);
}

void TfrmCOF011::FormShow() { BuildGrid(); }

// The read ends in one of three ways: till not found or not readable, which reports and stops;
// till found but with an error on its pickups, which reports and goes on with what was read; or no
// error at all.
void TfrmCOF011::BuildGrid()
{
    // Emptied before the read, so that a failed one does not leave the lines of an earlier till
    // behind.
    grdValues->setRowCount(0);
    m_till = tpu_ReadTill(xTillNo);
    if (!m_till.found) {
        if (m_till.errorNo == QLatin1String("014-001"))
            sg_ShowError(QStringLiteral("011001"), "System Error : Till : " + xTillNo + " NOT FOUND ", kScreen,
                         QStringLiteral("BuildGrid"));
        else
            sg_ShowError(QStringLiteral("011002"),
                         QStringLiteral("SQL Error on Table: POSTILLMASTER\r") + serverText(m_till.error), kScreen,
                         QStringLiteral("BuildGrid"));
        return;
    }
    if (!m_till.error.isEmpty())
        sg_ShowError(QStringLiteral("011003"),
                     QStringLiteral("SQL Error on Table: POSTILLPICKUPS\r") + serverText(m_till.error), kScreen,
                     QStringLiteral("GetPickups"));
    sRecID = m_till.recID;
    lblTillNo->setText(m_till.tillNo);
    lblName->setText(m_till.name);
    lblOpenFloat->setText(money(m_till.openFloat));
    lblCloseFloat->setText(money(m_till.closeFloat));
    lblCashupNo->setText(QString::number(m_till.cashupNo));

    const QList<TPickupTenderRow>& rows = m_till.rows;
    // One line more than there are tenders, for the totals. Takings of 100.00 and 50.00 give three
    // lines, with 150.00 in the last, at index 2.
    grdValues->setRowCount(int(rows.size()) + 1);
    double takings = 0, pickups = 0, balance = 0;
    for (int i = 0; i < rows.size(); ++i) {
        grdValues->setItem(i, 0, cell(rows[i].label, false));
        grdValues->setItem(i, 1, cell(money(rows[i].takings), true));
        grdValues->setItem(i, 2, cell(money(rows[i].pickups), true));
        grdValues->setItem(i, 3, cell(money(rows[i].balance()), true));
        // The raw values are added, not the formatted texts. The balance is summed from each row's
        // own balance(), so the total agrees with the column above it.
        takings += rows[i].takings;
        pickups += rows[i].pickups;
        balance += rows[i].balance();
    }
    // The last line's index equals the number of tenders. Without tenders it is 0 and the table
    // shows just a totals line of zeros.
    const int f = int(rows.size());
    grdValues->setItem(f, 0, cell(QStringLiteral("Totals"), false));
    grdValues->setItem(f, 1, cell(money(takings), true));
    grdValues->setItem(f, 2, cell(money(pickups), true));
    grdValues->setItem(f, 3, cell(money(balance), true));
    QFont bold = grdValues->font();
    bold.setBold(true);
    // The font can be set only now, since item() returns null for a cell that has not been filled.
    for (int c = 0; c < 4; ++c)
        grdValues->item(f, c)->setFont(bold);
}

void TfrmCOF011::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& request) {
        // The dialog lives on the stack, which is sound because exec() returns only after it is
        // closed. After a failed read it still opens, with an empty table.
        TfrmCOF011 f;
        f.xTillNo = request.field(QStringLiteral("xTillNo"));
        f.FormShow();
        sg_PlaceForm(&f, 2, 0, 0);
        f.exec();
        return TDialogAnswer{};
    });
}
