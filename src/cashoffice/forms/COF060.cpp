/*
 * Shows the pickups of the cash-drop till with a totals row beneath them and has the current one
 * verified. The first show event runs FormShow, which fills the header, checks whether the screen
 * may open and only then has BuildGrid read the list. m_rows runs parallel to the leading grid
 * rows, so a grid row number is also its index, and the totals row falls just past its end. Verify
 * relies on that range, passes the pickup's recID with both tills to cdv_Verify and then rebuilds
 * the grid.
 */
#include "COF060.h"

#include "CofGridParts.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysUnitOfWork.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF060");
constexpr int kColumns = 10;

// The session's till name wins when it is set. The master table is read only when that name is
// blank and there is a till number to look up; a row that is not found, like a failed read, gives
// an empty name and the screen still opens.
QString cofTillName(const QString& cofTillNo)
{
    if (!xCOFTillName.trimmed().isEmpty() || cofTillNo.trimmed().isEmpty())
        return xCOFTillName;
    try {
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT Name FROM POSCOFTillMst WHERE CO = $1 AND Branch = $2 AND COFTillNo = $3"),
            {xCO, xBranch, cofTillNo.trimmed()});
        if (!r.Empty())
            return r[0].Text(0);
    } catch (const std::exception&) {
        // The name is only shown.
    }
    return QString();
}

} // namespace

TfrmCOF060::TfrmCOF060(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmCOF060");
    setWindowTitle(QStringLiteral("Cash-Drop Verification"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    dxVerify = cof_KeyButton(QStringLiteral("Verify"), "F10", this);
    dxExit = cof_KeyButton(QStringLiteral("Exit"), "Esc", this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(dxVerify);
    bar->addWidget(dxExit);
    bar->addStretch();

    const auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    edCOFTillNo = box("edCOFTillNo");
    edCOFTillName = box("edCOFTillName");
    edCashDropTillNo = box("edCashDropTillNo");
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Cash Office Till No."), this), 0, 0);
    head->addWidget(edCOFTillNo, 0, 1);
    head->addWidget(edCOFTillName, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Cash-Drop Till No."), this), 1, 0);
    head->addWidget(edCashDropTillNo, 1, 1);

    grdPickups = new QTableWidget(0, kColumns, this);
    grdPickups->setObjectName("grdPickups");
    grdPickups->setHorizontalHeaderLabels({"Till No.", "Cashup No.", "Pickup Date", "Pickup Time", "Cash", "Cheques",
                                           "Credit Cards", "Vouchers", "Transfers", "Wallets"});
    grdPickups->verticalHeader()->hide();
    grdPickups->horizontalHeader()->setDefaultSectionSize(88);
    grdPickups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPickups->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPickups->setSelectionMode(QAbstractItemView::SingleSelection);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);
    StatusBar->AddPanel(windowTitle(), 200);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addLayout(head);
    v->addWidget(grdPickups, 1);
    v->addWidget(StatusBar);
    resize(980, 460);

    connect(dxVerify, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "acVerifyExecute", [&] { Verify(); }); });
    // A double click on the totals row also arrives here; the range check in Verify turns it away.
    connect(grdPickups, &QTableWidget::cellDoubleClicked, this,
            [this] { sg_Guard(kScreen, "grdPickupsDblClick", [&] { Verify(); }); });
    connect(dxExit, &QToolButton::clicked, this, [this] { close(); });
}

void TfrmCOF060::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // Qt sends a show event each time the window becomes visible again, so the flag limits the
    // loading to the first one.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

bool TfrmCOF060::FormShow()
{
    // Set here as well as in showEvent, so that a direct call before the window is shown is not
    // followed by a second load.
    m_shown = true;
    m_cashDropTill = cdv_CashDropTill();
    edCOFTillNo->setText(xCOFTillNo);
    edCOFTillName->setText(cofTillName(xCOFTillNo));
    edCashDropTillNo->setText(m_cashDropTill);
    // A user without a cash-office till can look at the list but not verify. Hiding the button is
    // not enough, because F10 and the double click do not pass through it, so Verify tests this
    // flag itself.
    m_canVerify = !xCOFTillNo.trimmed().isEmpty();
    dxVerify->setVisible(m_canVerify);
    dxVerify->setEnabled(m_canVerify);
    const QString refusal = cdv_OpenRefusal(xCOFTillNo, m_cashDropTill);
    if (!refusal.isEmpty()) {
        m_canVerify = false;
        sg_ShowError(QStringLiteral("220-01"), refusal, kScreen, QStringLiteral("FormShow"));
        // The zero timer puts the close off until control is back in the event loop, so the window
        // is not closed in the middle of its own show event.
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    BuildGrid();
    return true;
}

void TfrmCOF060::BuildGrid()
{
    const TCashDropList list = cdv_ReadList(m_cashDropTill);
    // A failed read leaves before m_rows or the grid is touched, so the two still match each
    // other.
    if (!list.error.isEmpty()) {
        sg_ShowError(QStringLiteral("220-02"), list.error, kScreen, QStringLiteral("BuildGrid"));
        return;
    }
    m_rows = list.rows;
    const int n = int(m_rows.size());
    // One row more than there are pickups: with 3 pickups the grid has 4 rows and the totals stand
    // in row 3. With none, row 0 is the totals row and its sums are zero.
    grdPickups->setRowCount(n + 1);
    double sums[6] = {};
    for (int i = 0; i < n; ++i) {
        const TPickupRow& r = m_rows[i];
        // The order must follow the captions of columns 4 to 9, because the amounts are placed by
        // position alone.
        const double a[6] = {r.draw.cash,     r.draw.cheques,   r.draw.creditCards,
                             r.draw.vouchers, r.draw.transfers, r.draw.wallets};
        grdPickups->setItem(i, 0, cof_GridCell(r.tillNo, false));
        grdPickups->setItem(i, 1, cof_GridCell(QString::number(r.cashupNo), true));
        grdPickups->setItem(i, 2, cof_GridCell(r.pickupDate, false));
        grdPickups->setItem(i, 3, cof_GridCell(r.pickupTime, false));
        for (int c = 0; c < 6; ++c) {
            // Amount c goes to column 4 + c, so cheques, index 1, land in column 5. The totals row
            // below goes back the other way with c - 4.
            grdPickups->setItem(i, 4 + c, cof_GridCell(cof_GridMoney(a[c]), true));
            sums[c] += a[c];
        }
    }
    QFont bold = grdPickups->font();
    bold.setBold(true);
    for (int c = 0; c < kColumns; ++c) {
        grdPickups->setItem(n, c, cof_GridCell(c >= 4 ? cof_GridMoney(sums[c - 4]) : QString(), c >= 4));
        grdPickups->item(n, c)->setFont(bold);
    }
    // Selecting the first pickup lets F10 work at once. On an empty list row 0 is the totals row,
    // so nothing is selected.
    if (n > 0)
        SelectRow(0);
    grdPickups->setFocus();
}

bool TfrmCOF060::SelectRow(int row)
{
    // The limit is the number of pickups, not the grid's row count, which keeps the totals row
    // from being selected through this method.
    if (row < 0 || row >= m_rows.size())
        return false;
    grdPickups->setCurrentCell(row, 0);
    return true;
}

void TfrmCOF060::Verify()
{
    if (!m_canVerify)
        return;
    const int row = grdPickups->currentRow();
    // The current row is -1 when no cell is current and equals m_rows.size() on the totals row;
    // neither has a pickup behind it.
    if (row < 0 || row >= m_rows.size())
        return;
    // A copy, so the pickup named in the question is the one verified even if m_rows is replaced
    // while the box is open.
    const TPickupRow r = m_rows[row];
    if (!sg_AskYesNo(QStringLiteral("Cash-Drop Verification"),
                     "Verify Cash-Drop from TILL : " + r.tillNo + " ?"))
        return;
    const TCashDropResult out = cdv_Verify(r.recID, m_cashDropTill, xCOFTillNo);
    if (out.verified)
        sg_ShowMessage(QStringLiteral("Cash-Drop Verified"), 0);
    else
        sg_ShowError(QStringLiteral("999999"), out.error, kScreen, QStringLiteral("acVerifyExecute"));
    // Read again after a failure as well as a success, so the grid shows what is stored now. This
    // also puts the selection back on the first pickup.
    BuildGrid();
}

void TfrmCOF060::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: sg_Guard(kScreen, "acVerifyExecute", [this] { Verify(); }); return;
    case Qt::Key_Escape: close(); return;
    default: TQorScreen::keyPressEvent(e);
    }
}

void TfrmCOF060::Register()
{
    scr_Register(kScreen, [] { return new TfrmCOF060; });
}
