/*
 * Lists the pickups of one till on one date, with a totals row, and offers actions on the selected
 * one: reprinting its slip, viewing its currency split and reversing it. BuildGrid reads m_list
 * and fills the table in the same order, so a table row below the list's size is an index into
 * m_list.rows and the row after it is the footer. selected() keeps that rule for the actions. The
 * till number and name must be set before FormShow, which fills in the date and makes the first
 * read.
 */
#include "COF012.h"

#include "CofGridParts.h"

#include "SysCurrencySplit.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysPrtTillPickups.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF012");

// The grid's columns: the visible ones, then the hidden ones.
enum {
    // The order is shared by three places: the header labels in the constructor, the list in
    // amounts() and the tender columns in FormShow. Everything from ColRecID on is hidden, so a
    // new visible column belongs before it.
    ColCashup, ColDate, ColTime, ColCofTill, ColCash, ColCheques, ColCards, ColVouchers, ColTransfer, ColWallets,
    ColTender1, ColTender2, ColTender3, ColTender4, ColNotes, ColCoins,
    ColRecID, ColCO, ColBranch, ColTillNo, ColDTODate, ColDTOTime, ColDTOUser, ColDTOMac, ColCount
};
// Bounds of the columns that are formatted as money and summed: 4 to 15, which makes twelve.
constexpr int kFirstAmount = ColCash, kLastAmount = ColCoins;

// The values must stand in column order from ColCash to ColCoins, one for each column, because
// BuildGrid finds them by the column's distance from kFirstAmount. The third value, for instance,
// goes to ColCards, 6 - 4 = 2.
QList<double> amounts(const TPickupRow& r)
{
    const TPickupDraw& d = r.draw;
    return {d.cash, d.cheques, d.creditCards, d.vouchers, d.transfers, d.wallets,
            d.tender[0], d.tender[1], d.tender[2], d.tender[3], d.notes, d.coins};
}

} // namespace

TfrmCOF012::TfrmCOF012(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCOF012");
    setWindowTitle(QStringLiteral("View Pickups"));
    dxPrintSlip = cof_KeyButton(QStringLiteral("Re-Print Slip"), "Ctrl+P", this);
    dxCurrencySplit = cof_KeyButton(QStringLiteral("Currency Split"), "F2", this);
    dxTotalCurrency = cof_KeyButton(QStringLiteral("Total Currency"), "F3", this);
    dxExit = cof_KeyButton(QStringLiteral("Exit"), "Esc", this);
    grpEnquiries = new QWidget(this);
    grpEnquiries->setObjectName("grpEnquiries");
    auto* eq = new QHBoxLayout(grpEnquiries);
    eq->setContentsMargins(0, 0, 0, 0);
    eq->addWidget(new QLabel(QStringLiteral("Enquiries:"), grpEnquiries));
    eq->addWidget(dxCurrencySplit);
    eq->addWidget(dxTotalCurrency);
    auto* bar = new QHBoxLayout;
    bar->addWidget(dxPrintSlip);
    bar->addWidget(grpEnquiries);
    bar->addWidget(dxExit);
    bar->addStretch();

    const auto box = [this](const char* name, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        return e;
    };
    edTillNo = box("edTillNo", true);
    edName = box("edName", true);
    // The only box the user can change; a new date is read when Enter is pressed.
    edPickupDate = box("edPickupDate", false);
    edPickupDate->setInputMask(QStringLiteral("9999/99/99"));
    edTotal = box("edTotal", true);
    edTotal->setAlignment(Qt::AlignRight);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Till Number"), this), 0, 0);
    head->addWidget(edTillNo, 0, 1);
    head->addWidget(edName, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Pickup Date"), this), 1, 0);
    head->addWidget(edPickupDate, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Total Pickups"), this), 1, 3);
    head->addWidget(edTotal, 1, 4);

    grdPickups = new QTableWidget(0, ColCount, this);
    grdPickups->setObjectName("grdPickups");
    grdPickups->setHorizontalHeaderLabels(
        {"Cashup No.", "Date", "Time", "Cash Office Till", "Cash", "Cheques", "Credit Cards", "Vouchers", "Transfer",
         "Wallets", "Tender #1", "Tender #2", "Tender #3", "Tender #4", "Notes", "Coins", "Record ID", "Company",
         "Branch", "Till No.", "TimeStamp: Date", "TimeStamp: Time", "TimeStamp: User", "TimeStamp: Machine"});
    for (int c = ColRecID; c < ColCount; ++c)
        grdPickups->setColumnHidden(c, true);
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
    resize(1100, 460);

    const TSlotGuard guard(kScreen);
    connect(dxPrintSlip, &QToolButton::clicked, this, guard("dxPrintSlipClick", [this] { dxPrintSlipClick(); }));
    connect(dxCurrencySplit, &QToolButton::clicked, this,
            guard("dxCurrencySplitClick", [this] { dxCurrencySplitClick(); }));
    connect(dxTotalCurrency, &QToolButton::clicked, this,
            guard("dxTotalCurrencyClick", [this] { dxTotalCurrencyClick(); }));
    connect(dxExit, &QToolButton::clicked, this, &TfrmCOF012::btnCancelClick);
    // With an input mask set, Qt sends returnPressed only when the mask is completely filled, so a
    // half-typed date starts no read.
    connect(edPickupDate, &QLineEdit::returnPressed, this, guard("edPickupDateKeyPress", [this] { BuildGrid(); }));
}

void TfrmCOF012::FormShow()
{
    edPickupDate->setText(sg_GetDate(0));
    // Without an active currency split the enquiry buttons are hidden and also disabled. Disabling
    // matters because F2 and F3 still reach their methods, which test isEnabled().
    const bool split = ccy_SplitActive();
    grpEnquiries->setVisible(split);
    dxCurrencySplit->setEnabled(split);
    dxTotalCurrency->setEnabled(split);
    // The settings are separate variables; the pointer arrays let one loop handle all four. For n
    // = 2 it tests xAllowTenderType3 and works on column ColTender1 + 2, which is ColTender3.
    const QString* allow[] = {&xAllowTenderType1, &xAllowTenderType2, &xAllowTenderType3, &xAllowTenderType4};
    const QString* type[] = {&xTenderType1, &xTenderType2, &xTenderType3, &xTenderType4};
    for (int n = 0; n < 4; ++n) {
        const bool shown = allow[n]->trimmed() == QLatin1String("Y");
        grdPickups->setColumnHidden(ColTender1 + n, !shown);
        if (shown) {
            QString desc;
            // The description replaces the placeholder header only for tenders that are shown;
            // hidden columns keep theirs.
            sld_GetTenderDesc(*type[n], desc);
            grdPickups->horizontalHeaderItem(ColTender1 + n)->setText(desc);
        }
    }
    BuildGrid();
}

void TfrmCOF012::BuildGrid()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // Replaces the whole list, so a pointer from selected() must not be used after this. The date
    // comes from the box as it stands now.
    m_list = tpu_ListPickups(edTillNo->text().trimmed(), edPickupDate->text().trimmed());
    grdPickups->setRowCount(0);
    // The total is blanked for this one error number; in the other cases the list's own total is
    // shown, even when an error is reported next.
    edTotal->setText(m_list.errorNo == QLatin1String("012-001") ? QString() : cof_GridMoney(m_list.total));
    // The table is already empty here, so no row is left that the actions could pick.
    if (!m_list.errorNo.isEmpty()) {
        sg_ShowError(m_list.errorNo, m_list.error, kScreen, QStringLiteral("BuildGrid"));
        return;
    }
    const int n = int(m_list.rows.size());
    // One row more for the footer. With three pickups the table has four rows, the footer is row
    // 3, and selected() refuses it because 3 >= 3.
    grdPickups->setRowCount(n + 1);
    // One sum per amount column, twelve in all, starting at zero and indexed like the list from
    // amounts(). Hidden tender columns are summed too.
    double sums[kLastAmount - kFirstAmount + 1] = {};
    for (int i = 0; i < n; ++i) {
        const TPickupRow& r = m_list.rows[i];
        grdPickups->setItem(i, ColCashup, cof_GridCell(QString::number(r.cashupNo), true));
        grdPickups->setItem(i, ColDate, cof_GridCell(r.pickupDate, false));
        grdPickups->setItem(i, ColTime, cof_GridCell(r.pickupTime, false));
        grdPickups->setItem(i, ColCofTill, cof_GridCell(r.cashOfficeTill, false));
        const QList<double> a = amounts(r);
        for (int c = kFirstAmount; c <= kLastAmount; ++c) {
            grdPickups->setItem(i, c, cof_GridCell(cof_GridMoney(a[c - kFirstAmount]), true));
            sums[c - kFirstAmount] += a[c - kFirstAmount];
        }
        grdPickups->setItem(i, ColRecID, cof_GridCell(QString::number(r.recID), true));
        grdPickups->setItem(i, ColCO, cof_GridCell(r.co, false));
        grdPickups->setItem(i, ColBranch, cof_GridCell(r.branch, false));
        grdPickups->setItem(i, ColTillNo, cof_GridCell(r.tillNo, false));
        grdPickups->setItem(i, ColDTODate, cof_GridCell(r.dtoDate, false));
        grdPickups->setItem(i, ColDTOTime, cof_GridCell(r.dtoTime, false));
        grdPickups->setItem(i, ColDTOUser, cof_GridCell(r.dtoUser, false));
        grdPickups->setItem(i, ColDTOMac, cof_GridCell(r.dtoMacID, false));
    }
    // The footer row.
    QFont bold = grdPickups->font();
    bold.setBold(true);
    for (int c = 0; c < ColCount; ++c) {
        const bool amount = c >= kFirstAmount && c <= kLastAmount;
        // Cells that hold no amount get an empty item rather than none, so the font call below
        // finds an item in every column.
        grdPickups->setItem(n, c, cof_GridCell(amount ? cof_GridMoney(sums[c - kFirstAmount]) : QString(), amount));
        grdPickups->item(n, c)->setFont(bold);
    }
    if (n > 0)
        SelectRow(0);
    grdPickups->setFocus();
}

// Takes only rows that stand for a pickup, so neither the footer nor a row outside the list can be
// made current through it.
bool TfrmCOF012::SelectRow(int row)
{
    if (row < 0 || row >= m_list.rows.size())
        return false;
    grdPickups->setCurrentCell(row, ColCashup);
    return true;
}

// Gives the pickup under the cursor, or null when no row is current or the footer is. The pointer
// is good until the next BuildGrid.
const TPickupRow* TfrmCOF012::selected() const
{
    const int row = grdPickups->currentRow();
    if (row < 0 || row >= m_list.rows.size())
        return nullptr;
    return &m_list.rows[row];
}

void TfrmCOF012::dxPrintSlipClick()
{
    const TPickupRow* r = selected();
    if (!r)
        return;
    // stpup_PrintPickupSlip takes no arguments, so the pickup is handed over in these shared
    // variables, which must be set before the call. They are set even if the user then answers no.
    stpupTillNo = r->tillNo;
    stpupCashUpNo = r->cashupNo;
    stpupPickUpDate = r->pickupDate;
    stpupPickUpTime = r->pickupTime;
    if (!sg_AskYesNo(QStringLiteral("Pick-UP Slips"), QStringLiteral("Print Pickup Slip ?")))
        return;
    // On failure the reason is taken from stpupMessage.
    if (!stpup_PrintPickupSlip())
        sg_ShowError(QStringLiteral("012-003"), stpupMessage, kScreen, QStringLiteral("dxPrintSlipClick"));
}

void TfrmCOF012::dxCurrencySplitClick()
{
    const TPickupRow* r = selected();
    // F2 comes here without passing through the button, so its state is tested too.
    if (!dxCurrencySplit->isEnabled() || !r)
        return;
    TSplitViewInput in;
    in.view = TSplitView::POS920;
    in.tillNo = r->tillNo;
    in.txTp = QStringLiteral("POSTPU");
    // Cash-up number, date and time together point to the one selected pickup;
    // dxTotalCurrencyClick leaves number and time unset and asks for a summary instead.
    in.txNo = r->cashupNo;
    in.tranDate = r->pickupDate;
    in.tranTime = r->pickupTime;
    in.summary = false;
    ccy_ShowView(in);
}

void TfrmCOF012::dxTotalCurrencyClick()
{
    // Needs a filled list but no selected row, since the enquiry covers the till and the date in
    // the boxes.
    if (!dxTotalCurrency->isEnabled() || m_list.rows.isEmpty())
        return;
    TSplitViewInput in;
    in.view = TSplitView::POS920;
    in.tillNo = edTillNo->text().trimmed();
    in.txTp = QStringLiteral("POSTPU");
    in.tranDate = edPickupDate->text().trimmed();
    in.summary = true;
    ccy_ShowView(in);
}

// Has no button and is reached by Ctrl+Delete. The pickup is identified by its record ID, not by
// its place in the list.
void TfrmCOF012::DeletePickup()
{
    const TPickupRow* r = selected();
    if (!r)
        return;
    if (!sg_AskYesNo(QStringLiteral("Till Pickups"), QStringLiteral("DELETE Pickup ?")))
        return;
    // The reversal checks the user's right itself.
    const TReverseResult out = tpu_ReversePickup(r->recID);
    // If nothing was reversed, the list stays as it is and the user sees the reason.
    if (!out.reversed) {
        sg_ShowError(QStringLiteral("999999"), out.error, kScreen, QStringLiteral("DeletePickup"));
        return;
    }
    // A reversal that succeeded can still bring a note, so this is a warning and the method goes
    // on.
    if (!out.note.isEmpty())
        dlg_MessageBox(out.note, QStringLiteral("WARNING"));
    // The reversed pickup leaves the list.
    BuildGrid();
    // Shown after the rebuild, because BuildGrid clears this panel at its start and would wipe the
    // message out.
    sg_StatusMessage("Info", QStringLiteral("Pickup Deleted"), StatusBar, 1);
}

void TfrmCOF012::keyPressEvent(QKeyEvent* e)
{
    // Runs a shortcut's method under sg_Guard with the routine name its button uses, where it has
    // one.
    const auto run = [this](const char* routine, auto fn) {
        sg_Guard(kScreen, QString::fromLatin1(routine), [&] { fn(); });
    };
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F2: run("dxCurrencySplitClick", [this] { dxCurrencySplitClick(); }); return;
    case Qt::Key_F3: run("dxTotalCurrencyClick", [this] { dxTotalCurrencyClick(); }); return;
    case Qt::Key_P:
        if (ctrl) {
            run("dxPrintSlipClick", [this] { dxPrintSlipClick(); });
            return;
        }
        break;
    // Delete needs Ctrl, so a stray key press does not start a reversal; alone it goes on to the
    // base class.
    case Qt::Key_Delete:
        if (ctrl) {
            run("DeletePickup", [this] { DeletePickup(); });
            return;
        }
        break;
    default: break;
    }
    TEntryDialog::keyPressEvent(e);
}

void TfrmCOF012::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& request) {
        TfrmCOF012 f;
        // The boxes are filled before FormShow, because its first BuildGrid takes the till number
        // from edTillNo. With the box left empty, the list would be read for a blank till.
        f.edTillNo->setText(request.field(QStringLiteral("edTillNo")));
        f.edName->setText(request.field(QStringLiteral("edName")));
        f.FormShow();
        sg_PlaceForm(&f, 2, 0, 0);
        f.exec();
        return TDialogAnswer{};
    });
}
