// The consolidation screen's utilities: the sub-screens of the day's
// payouts, disbursements, deposits, till activity and floats; the
// allocation correction; the manual opening float; the open days; the
// day's trigger sent again; the till value recalculation; the forced
// balance of the cash-office pickups; the two reports of the day and the
// till grid's row colours. The rules are in SysCofUtilities.
#include "COF220.h"

#include "COF120.h"
#include "COF130.h"
#include "COF200.h"
#include "DataUQOR.h"
#include "SysCofDay.h"
#include "SysCofUtilities.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysPOSCalcTillValues.h"
#include "SysReport.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysTempTables.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF220");

// Enter in the allocation boxes and the opening float, and the first
// showing of the screen (the open days are built before the day loads).
class TUtilityKeys : public QObject {
public:
    // Parented to the screen, so the filter lives and dies with it and the plain pointer stays
    // valid.
    explicit TUtilityKeys(TfrmCOF220* screen) : QObject(screen), m_screen(screen) {}

    // One filter object serves the screen and the boxes, and the watched object decides the
    // branch. Returning false lets the event go on to its target; returning true swallows the key.
    // Keys other than the two Enter keys pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_screen) {
            // A form gets a Show event each time it is shown again, so m_shown keeps the open days
            // from being rebuilt then. The event itself is still passed on.
            if (event->type() == QEvent::Show && !m_shown) {
                m_shown = true;
                sg_Guard(kScreen, "BuildOpenDays", [this] { m_screen->BuildOpenDays(); });
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Enter saves the opening float only while the box is open for typing; in a read-only box
        // the key is left alone.
        if (watched == m_screen->edOpenFloat) {
            if (m_screen->edOpenFloat->isReadOnly())
                return false;
            sg_Guard(kScreen, "edOpenFloatKeyPress", [this] { m_screen->SaveOpeningFloat(); });
            return true;
        }
        sg_Guard(kScreen, "edCashKeyPress", [this, watched] {
            m_screen->CalcAllocDiff();
            // In the open boxes Enter moves on to the next one.
            const QList<TAmountBox*> boxes = m_screen->allocationBoxes();
            const int at = boxes.indexOf(static_cast<TAmountBox*>(watched));
            // The list wraps round: with ten boxes, Enter in the last (index 9) gives (9 + 1) % 10
            // = 0, the cash box. The float variance and over/under boxes also arrive here but are
            // not in the list, so at is -1 and Enter just refreshes the difference.
            if (m_screen->AllocationsOpen() && at >= 0)
                boxes[(at + 1) % boxes.size()]->setFocus();
        });
        return true;
    }

private:
    TfrmCOF220* m_screen;
    bool m_shown = false;
};

// Till rows of the tender summary: recalculated ones green, the selected
// one light yellow.
class TTenderRowDelegate : public QStyledItemDelegate {
public:
    explicit TTenderRowDelegate(TfrmCOF220* screen) : QStyledItemDelegate(screen), m_screen(screen) {}
    // The view's row is turned into a source row first, because TenderRowColour reads the
    // underlying till rows. The selected state is removed from a copy of the option so that the
    // style's highlight does not cover the colour; the base class then draws the text on top. An
    // invalid colour, as for the footer, leaves the background alone.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int source = m_screen->grdTenders->Model()->SourceRow(index.row());
        const QColor c = m_screen->TenderRowColour(source);
        QStyleOptionViewItem o(option);
        o.state &= ~QStyle::State_Selected;
        if (c.isValid())
            painter->fillRect(option.rect, c);
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    TfrmCOF220* m_screen;
};

// The button that opens the list behind a box, beside the box.
QToolButton* listButton(QWidget* box, const char* name, const QString& tip)
{
    // The box must have a parent widget. In a grid the button takes the next cell of the same row,
    // so a box at row 3, column 1 gets its button at row 3, column 2; that cell has to be free.
    // Without a grid the button is returned with no place.
    auto* g = qobject_cast<QGridLayout*>(box->parentWidget()->layout());
    auto* b = new QToolButton(box->parentWidget());
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(tip);
    if (g) {
        int row = 0, col = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(box), &row, &col, &rs, &cs);
        g->addWidget(b, row, col + 1);
    }
    return b;
}

// A cell with no item reads as an empty string, so callers can test for an empty till number, or
// convert to a number and get 0, without checking for null.
QString cellText(const QStandardItemModel* m, int row, int col)
{
    const QStandardItem* i = m->item(row, col);
    return i ? i->data(Qt::DisplayRole).toString() : QString();
}

} // namespace

// Runs once, after the boxes, the grid and the designed buttons exist. It creates the list buttons
// and the correction button, ties clicks and shortcuts to the same methods, and leaves the
// allocations locked.
void TfrmCOF220::WireUtilities()
{
    const TSlotGuard guard(kScreen);
    auto* keys = new TUtilityKeys(this);
    installEventFilter(keys);

    // The lists behind the payout and deposit boxes.
    btnPayOuts = listButton(edPayOuts, "btnPayOuts", QStringLiteral("Management Payouts"));
    btnReplenishment = listButton(edReplenishments, "btnReplenishment", QStringLiteral("Management Replenishments"));
    btnATMReplenish = listButton(edATMReplenish, "btnATMReplenish", QStringLiteral("ATM Replenishments"));
    btnATMReturn = listButton(edATMReturn, "btnATMReturn", QStringLiteral("ATM Returns"));
    btnBankDeposits = listButton(edDeposits, "btnBankDeposits", QStringLiteral("Bank Deposits"));
    btnDisbursements = listButton(edTillPayOuts, "btnDisbursements", QStringLiteral("Till Disbursements"));
    // The four payout buttons share OpenPayOuts and differ in the group code and title they pass.
    connect(btnPayOuts, &QToolButton::clicked, this, guard("btnPayOutsClick", [this] {
                OpenPayOuts(QStringLiteral("MANPAY"), QStringLiteral("Management Payouts"));
            }));
    connect(btnReplenishment, &QToolButton::clicked, this, guard("btnReplenishmentClick", [this] {
                OpenPayOuts(QStringLiteral("MANRTN"), QStringLiteral("Management Replenishments"));
            }));
    connect(btnATMReplenish, &QToolButton::clicked, this, guard("btnATMReplenishClick", [this] {
                OpenPayOuts(QStringLiteral("ATMPAY"), QStringLiteral("ATM Replenishments"));
            }));
    connect(btnATMReturn, &QToolButton::clicked, this, guard("btnATMReturnClick", [this] {
                OpenPayOuts(QStringLiteral("ATMRTN"), QStringLiteral("ATM Returns"));
            }));
    connect(btnDisbursements, &QToolButton::clicked, this, guard("btnDisbursementsClick", [this] {
                OpenDisbursements();
            }));
    connect(btnBankDeposits, &QToolButton::clicked, this, guard("btnBankDepositsClick", [this] {
                OpenBankDeposits();
            }));

    // Till activity, document activity and floats of the selected till.
    connect(btnTillActivity, &QToolButton::clicked, this, guard("dxTillActivityClick", [this] { OpenTillActivity(); }));
    connect(btnDocActivity, &QToolButton::clicked, this, guard("dxDocActivityClick", [this] { OpenDocActivity(); }));
    connect(btnUpdateFloats, &QToolButton::clicked, this, guard("dxUpdateFloatsClick", [this] { UpdateFloats(); }));
    connect(grdTenders, &TSysGrid::RowDoubleClicked, this, guard("grdTendersDblClick", [this] { OpenTillActivity(); }));
    // A shortcut does not go through the button, so it has to test the button's enabled state
    // itself; otherwise the key would work where the button is greyed out. The same holds for F11
    // and F9 below.
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_T), "acTillActivityExecute", [this] {
        if (btnTillActivity->isEnabled())
            OpenTillActivity();
    });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F11), "acDocActivityExecute", [this] {
        if (btnDocActivity->isEnabled())
            OpenDocActivity();
    });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F9), "acUpdateFloatsExecute", [this] {
        if (btnUpdateFloats->isEnabled())
            UpdateFloats();
    });

    // Allocation correction.
    btnCorrectAllocs = new QToolButton(edAllocDiff->parentWidget());
    btnCorrectAllocs->setObjectName("btnCorrectAllocs");
    btnCorrectAllocs->setText(QStringLiteral("Correct Allocations"));
    // The button goes in the row under edTillsCloseFloat and spans columns 0 and 1: with that box
    // in row 5 it lands in row 6.
    if (auto* g = qobject_cast<QGridLayout*>(edAllocDiff->parentWidget()->layout())) {
        int row = 0, col = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(edTillsCloseFloat), &row, &col, &rs, &cs);
        g->addWidget(btnCorrectAllocs, row + 1, 0, 1, 2);
    }
    connect(btnCorrectAllocs, &QToolButton::clicked, this, guard("btnCorrectAllocsClick", [this] {
                btnCorrectAllocsClick();
            }));
    for (TAmountBox* b : allocationBoxes())
        b->installEventFilter(keys);
    // These two boxes are not allocations, so they are missing from allocationBoxes and need the
    // filter installed separately.
    edFloatVariance->installEventFilter(keys);
    edTillsOverUnder->installEventFilter(keys);
    // Must follow the creation of btnCorrectAllocs, whose caption it sets.
    LockAllocations();

    // Opening float.
    edOpenFloat->installEventFilter(keys);
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_O), "acOpeningFloatExecute", [this] {
        acOpeningFloatExecute();
    });

    // The day's trigger.
    connect(btnReTransmit, &QToolButton::clicked, this, guard("btnReTransmitClick", [this] { btnReTransmitClick(); }));

    // Till values and the forced balance.
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_U), "acUpdateTillValuesExecute", [this] {
        acUpdateTillValuesExecute();
    });
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_F), "acUpdateAllTillValuesExecute", [this] {
        acUpdateAllTillValuesExecute();
    });
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_B), "acForceBalanceCOFPickupsExecute", [this] {
        acForceBalanceCOFPickupsExecute();
    });

    // Row colours of the till tender summary.
    grdTenders->View()->setItemDelegate(new TTenderRowDelegate(this));
    // A change of row recolours two rows, the one left and the one entered, so the whole viewport
    // is repainted.
    connect(grdTenders, &TSysGrid::CurrentRowChanged, this, [this] { grdTenders->View()->viewport()->update(); });
}

// ---------------------------------------------------------------- sub-screens

void TfrmCOF220::OpenPayOuts(const QString& group, const QString& title)
{
    sg_ClearStatusMessage(StatusBar, 1);
    sDoExit = false;
    TfrmCOF120::Open(edTranDate->text().trimmed(), sBranch, group, title);
}

// The title travels in the global xOpenFormTitle, not as an argument as in OpenPayOuts, so it has
// to be set before the screen is opened.
void TfrmCOF220::OpenDisbursements()
{
    sg_ClearStatusMessage(StatusBar, 1);
    sDoExit = false;
    xOpenFormTitle = QStringLiteral("Management Payouts");
    TfrmCOF130::Open(edTranDate->text().trimmed(), sBranch);
}

void TfrmCOF220::OpenBankDeposits()
{
    sDoExit = false;
    xOpenFormTitle = QStringLiteral("Bank Deposits");
    TfrmCOF200::Open(edTranDate->text().trimmed(), sBranch);
}

// Gives the source row of the selected till, or -1 when nothing usable is selected. With six rows
// in the model, 0 to 4 are tills and 5 is the footer; an empty model gives -1 as well.
int TfrmCOF220::SelectedTenderRow() const
{
    const int row = grdTenders->CurrentSourceRow();
    // The footer (the last row) is not a till.
    if (row < 0 || row >= m_tenders->rowCount() - 1)
        return -1;
    return row;
}

// An empty result means no till: either no valid row is selected or the row has a blank number.
QString TfrmCOF220::SelectedTillNo() const
{
    const int row = SelectedTenderRow();
    return row < 0 ? QString() : cellText(m_tenders, row, 0).trimmed();
}

// The till, the second grid column and the date are handed to the opened screen in slots 1 to 3 of
// xRetStr. Clearing has to come before filling or it would wipe them, and both must be done before
// the form opens. With no till selected the slots are not touched.
void TfrmCOF220::openTillScreen(const QString& code, bool clearSlots)
{
    const int row = SelectedTenderRow();
    const QString till = SelectedTillNo();
    if (till.isEmpty())
        return;
    if (clearSlots)
        sg_ClearReturnValues(QString());
    xRetStr[1] = till;
    xRetStr[2] = cellText(m_tenders, row, 1);
    xRetStr[3] = edTranDate->text().trimmed();
    smdi_OpenForm(code, true, QStringLiteral("L"));
}

void TfrmCOF220::OpenTillActivity() { openTillScreen(QStringLiteral("POS100B"), false); }

void TfrmCOF220::OpenDocActivity() { openTillScreen(QStringLiteral("POS100C"), true); }

// Refused for a branch other than xBranch. The refresh after the dialog runs whether or not
// anything was changed there, since the dialog's result is not looked at; ReCalculate comes last
// because it works on the refreshed sums.
void TfrmCOF220::UpdateFloats()
{
    if (sBranch != xBranch) {
        msg(QStringLiteral("Error"), kOwnBranchOnly);
        return;
    }
    const QString date = edTranDate->text().trimmed();
    TDialogRequest r;
    r.Kind = QStringLiteral("COF225");
    r.Fields.insert(QStringLiteral("xTillNo"), SelectedTillNo());
    r.Fields.insert(QStringLiteral("xCashUpDate"), date);
    dlg_Show(r);
    // The float screen writes the till's history row: its float difference
    // comes back with the till rows.
    SumTillTenderActivity();
    // Today's date asks for "C", another date for "H". The comparison is between texts, so the
    // date box must use the same format as sg_GetDate.
    SumTillFloats(date == sg_GetDate(0) ? QStringLiteral("C") : QStringLiteral("H"));
    ReCalculate();
}

// ---------------------------------------------------------------- allocations

QList<TAmountBox*> TfrmCOF220::allocationBoxes() const
{
    // The order here is the order in which Enter moves through the boxes, and the same list
    // decides which boxes are locked and unlocked. A box added here also has to be carried into
    // TCofAllocations in SaveAllocations, or its amount would not be saved.
    return {edCash,           edCheques,        edCreditCards,    edVouchers,       edTransfers,
            edTenderAmount[0], edTenderAmount[1], edTenderAmount[2], edTenderAmount[3], edWallets};
}

// The button's caption is the state itself; there is no separate flag. The text must match the one
// set in UnlockAllocations exactly, so changing or translating one without the other breaks the
// toggle.
bool TfrmCOF220::AllocationsOpen() const { return btnCorrectAllocs->text() == QLatin1String("SAVE Allocations"); }

// The first press opens the boxes, the next one saves them. Import and recalculate are hidden and
// disabled while the correction starts, so neither can be clicked over amounts being typed.
void TfrmCOF220::btnCorrectAllocsClick()
{
    if (!AllocationsOpen()) {
        btnImport->hide();
        btnImport->setEnabled(false);
        btnReCalculate->hide();
        btnReCalculate->setEnabled(false);
        UnlockAllocations();
        return;
    }
    SaveAllocations();
    btnImport->show();
    btnImport->setEnabled(true);
    btnReCalculate->show();
    btnReCalculate->setEnabled(true);
}

// The difference is calculated before its box is shown, so the user starts from a current figure.
// Setting the caption is what makes AllocationsOpen answer true.
void TfrmCOF220::UnlockAllocations()
{
    for (TAmountBox* b : allocationBoxes()) {
        b->SetTyping(true);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    btnCorrectAllocs->setText(QStringLiteral("SAVE Allocations"));
    CalcAllocDiff();
    edAllocDiff->show();
    lblAllocDiff->show();
    edCash->setFocus();
}

// The counterpart of UnlockAllocations, used for the starting state and after a successful save.
// Resetting the caption makes the next press open the boxes again.
void TfrmCOF220::LockAllocations()
{
    for (TAmountBox* b : allocationBoxes()) {
        b->SetTyping(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    btnCorrectAllocs->setText(QStringLiteral("Correct Allocations"));
    edAllocDiff->hide();
    lblAllocDiff->hide();
}

// The boxes are locked only at the end, after the database has accepted the amounts; each earlier
// return leaves them open, so the user can correct and press again.
bool TfrmCOF220::SaveAllocations()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (!sg_SameAmount(CalcAllocDiff(), 0)) {
        msg(QStringLiteral("Error"), QStringLiteral("Cannot Save. Allocations Differ to Total Pickups"));
        return false;
    }
    // Done before the amounts are collected below, so that calculated figures saved with the
    // allocations match what was typed.
    ReCalculate();
    const QString date = edTranDate->text().trimmed();
    if (!sCOFCurrent) {
        if (!cday_MayChangeClosedDay()) {
            msg(QStringLiteral("Error"), "The day " + date + " is closed: no access to change it (COF 31)");
            return false;
        }
        // Access alone is not enough for a closed day: the user must also confirm, and No leaves
        // the stored allocations as they were.
        if (!sg_AskYesNo(QStringLiteral("Correct Allocations"),
                         "The day " + date + " is CLOSED.\rSAVE THE CORRECTED ALLOCATIONS?"))
            return false;
    }
    TCofAllocations a;
    a.tenders.cash = edCash->Amount();
    a.tenders.cheques = edCheques->Amount();
    a.tenders.creditCards = edCreditCards->Amount();
    a.tenders.vouchers = edVouchers->Amount();
    a.tenders.transfers = edTransfers->Amount();
    a.tenders.wallets = edWallets->Amount();
    for (int n = 0; n < 4; ++n)
        a.tenders.tender[n] = edTenderAmount[n]->Amount();
    a.roundingUp = edDocRoundingUp->Amount();
    a.roundingDown = edDocRoundingDown->Amount();
    a.floatVariance = edFloatVariance->Amount();
    a.tillsOverUnder = edTillsOverUnder->Amount();
    a.vouchersUnPaid = edVouchersBalance->Amount();
    const TCofUtilResult r = cofu_SaveAllocations(sBranch, date, sCOFCurrent, a);
    if (!r.ok) {
        // The boxes stay open with what was typed.
        sg_ShowError("999999", r.error, kScreen, "SaveAllocations");
        return false;
    }
    LockAllocations();
    msg(QStringLiteral("Msg"), QStringLiteral("Allocations Saved"));
    return true;
}

// ---------------------------------------------------------------- floats and open days

bool TfrmCOF220::GetLastClosingFloat()
{
    // There are three outcomes: a float is found and put in the box, none is found and the box
    // keeps its amount, or the lookup fails and the error is shown. The result is true for all
    // three, so it does not tell whether a float was found.
    QString error;
    double value = 0;
    if (cofu_LastClosingFloat(sBranch, edTranDate->text().trimmed(), value, &error))
        edOpenFloat->SetAmount(value);
    else if (!error.isEmpty())
        sg_ShowError("220-31", error, kScreen, "GetLastClosingFloat");
    return true;
}

// Proposes the last closing float and opens the box with the text selected, so typing replaces it.
// Nothing is stored yet: Enter in the box leads through TUtilityKeys to SaveOpeningFloat, which
// also makes the closed-day checks.
void TfrmCOF220::acOpeningFloatExecute()
{
    GetLastClosingFloat();
    edOpenFloat->SetTyping(true);
    edOpenFloat->setFocusPolicy(Qt::StrongFocus);
    edOpenFloat->setFocus();
    edOpenFloat->selectAll();
}

// There is no separate write for the float: the whole day is saved through cday_Save, so the other
// boxes are stored as they stand too. The box is closed for typing only after the save succeeds.
bool TfrmCOF220::SaveOpeningFloat()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString date = edTranDate->text().trimmed();
    if (sConsRecID == 0) {
        msg(QStringLiteral("Error"), QStringLiteral("No Data found for Selected Date"));
        return false;
    }
    if (!sCOFCurrent) {
        if (!cday_MayChangeClosedDay()) {
            msg(QStringLiteral("Error"), "The day " + date + " is closed: no access to change it (COF 31)");
            return false;
        }
        if (!sg_AskYesNo(QStringLiteral("DAILY CONSOLIDATION"),
                         "The day " + date + " is CLOSED.\rSAVE THE OPENING FLOAT OF THE CLOSED DAY?"))
            return false;
    }
    // The day's values as the boxes hold them.
    const TCofDayValues v = DayValues();
    const TCofDayResult r = cday_Save(sBranch, date, sCOFCurrent, v);
    if (!r.ok) {
        // The box stays open with what was typed.
        sg_ShowError("999999", r.error, kScreen, "SaveConsolidation");
        return false;
    }
    edOpenFloat->SetTyping(false);
    edOpenFloat->setFocusPolicy(Qt::NoFocus);
    ReCalculate();
    return true;
}

// Runs at the first showing, when sBranch may still be empty; xBranch then stands in for it. The
// list is filled even when an error came back, so the days that were found can still be chosen.
bool TfrmCOF220::BuildOpenDays()
{
    const TCofOpenDays d = cofu_BuildOpenDays(sBranch.isEmpty() ? xBranch : sBranch);
    cmbOpenDays->clear();
    cmbOpenDays->addItems(d.days);
    // Adding items to an empty combo box makes the first one current, so the selection is cleared
    // to keep a day from looking chosen.
    cmbOpenDays->setCurrentIndex(-1);
    if (!d.error.isEmpty()) {
        // Error 220-27 is for a build that gave nothing at all; if days were found or removed
        // before the error, the general number is used.
        sg_ShowError(d.removed.isEmpty() && d.days.isEmpty() ? QStringLiteral("220-27") : QStringLiteral("999999"),
                     d.error, kScreen, "BuildOpenDays");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- trigger

void TfrmCOF220::btnReTransmitClick()
{
    if (!sg_AskYesNo(QStringLiteral("Consolidation"), QStringLiteral("Re-Transmit POSCOF Trigger?")))
        return;
    const TCofUtilResult r = cofu_WriteDayTrigger(sBranch, edTranDate->text().trimmed());
    // A failure that carries no error number is not shown here.
    if (!r.ok && !r.errorNo.isEmpty())
        sg_ShowError(r.errorNo, r.error, kScreen, "WriteTrigger");
}

// ---------------------------------------------------------------- till values

bool TfrmCOF220::Update_TillValues(int row)
{
    // posctv_CalcTillValues takes its input from the calc globals, so the till, date and cash-up
    // number (column 17) must all be set before the call. On success the grid is rebuilt, so a
    // caller must not rely on its old row number afterwards. The cursor is reset on success and
    // failure alike.
    sg_SetCursor("SQL");
    calcTillNo = cellText(m_tenders, row, 0).trimmed();
    calcCashUpDate = edTranDate->text().trimmed();
    calcCashUpNo = cellText(m_tenders, row, 17).toInt();
    const bool ok = posctv_CalcTillValues();
    if (ok) {
        // The key is date, bar, till, so till 7 is stored as the date followed by "|7".
        // TenderRowColour builds the same key; both must change together. It is stored before the
        // grid is refilled so the new rows are painted green at once.
        m_recalculated.insert(calcCashUpDate + "|" + calcTillNo);
        SumTillTenderActivity();
    } else {
        sg_ShowError("220-32", "Re-Calculate Till Valued FAILED :\r\r" + calcErrorMsg, kScreen, "Update_TillValues");
    }
    sg_SetCursor("RESET");
    return ok;
}

// Works only while the third tab (index 2) of pgMain is in front, and needs a selected till.
void TfrmCOF220::acUpdateTillValuesExecute()
{
    if (pgMain->currentIndex() != 2)
        return;
    const int row = SelectedTenderRow();
    if (row < 0 || SelectedTillNo().isEmpty())
        return;
    // Rebuilding the grid loses the current cell, so the column is remembered first. The row is
    // put back by source row, and the view's own row is then read back, because a model index of
    // the view needs that one.
    const int column = grdTenders->View()->currentIndex().column();
    Update_TillValues(row);
    grdTenders->SetCurrentSourceRow(row);
    if (column >= 0)
        grdTenders->View()->setCurrentIndex(grdTenders->View()->model()->index(grdTenders->View()->currentIndex().row(), column));
    QApplication::processEvents();
}

void TfrmCOF220::acUpdateAllTillValuesExecute()
{
    if (!sg_AskYesNo(QStringLiteral("Recalculate TILL Values"), QStringLiteral("ReCalculate ALL Tills ?")))
        return;
    // The rows are read first: each recalculation rebuilds the grid.
    QList<int> rows;
    // Skips the footer, rows with cash-up number 0 and rows with a blank till number.
    for (int r = 0; r < m_tenders->rowCount() - 1; ++r)
        if (cellText(m_tenders, r, 17).toInt() != 0 && !cellText(m_tenders, r, 0).trimmed().isEmpty())
            rows << r;
    QStringList tills;
    // Till and cash-up number together identify a row, for example "4|1207", so two rows of one
    // till with different cash-ups stay apart. Unlike a row number, this text stays usable after a
    // rebuild.
    for (int r : rows)
        tills << cellText(m_tenders, r, 0).trimmed() + "|" + cellText(m_tenders, r, 17);
    for (const QString& t : tills) {
        // Find the till's row again in the rebuilt grid.
        for (int r = 0; r < m_tenders->rowCount() - 1; ++r)
            if (cellText(m_tenders, r, 0).trimmed() + "|" + cellText(m_tenders, r, 17) == t) {
                // The break below is needed because this call rebuilds the rows being searched;
                // going on would walk a changed model and could match the same till again. A
                // failed till does not stop the ones after it, and a key no longer in the grid is
                // passed over.
                Update_TillValues(r);
                break;
            }
        QApplication::processEvents();
    }
}

// The first match wins: the footer gets no colour, then the selected row is yellow, then a
// recalculated till green, the rest white. A till just recalculated therefore shows green only
// once another row is selected. The date in the key keeps tills recalculated for another day from
// turning green.
QColor TfrmCOF220::TenderRowColour(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= m_tenders->rowCount() - 1)
        return {};
    if (sourceRow == grdTenders->CurrentSourceRow())
        return QColor(255, 255, 170);
    if (m_recalculated.contains(edTranDate->text().trimmed() + "|" + cellText(m_tenders, sourceRow, 0).trimmed()))
        return QColor(213, 255, 213);
    return QColor(Qt::white);
}

// ---------------------------------------------------------------- forced balance

void TfrmCOF220::acForceBalanceCOFPickupsExecute()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString date = edTranDate->text().trimmed();
    // Stricter than the other changes on this screen: a closed day is refused outright, with no
    // access right or question to get past it.
    if (!sCOFCurrent) {
        msg(QStringLiteral("Error"), "The day " + date + " is not open: its cash-office pickups stay as they are");
        return;
    }
    // The plan is worked out first and the same plan is passed to cofu_ForceBalance, so the
    // figures the user confirms are those handed over. A refusal is shown as a plain message, an
    // error with its number.
    const TCofForcePlan plan = cofu_ForceBalancePlan(sBranch, date);
    if (!plan.refusal.isEmpty()) {
        msg(QStringLiteral("Error"), plan.refusal);
        return;
    }
    if (!plan.error.isEmpty()) {
        sg_ShowError("999999", plan.error, kScreen, "acForceBalanceCOFPickupsExecute");
        return;
    }
    if (plan.cofTillNo.isEmpty()) {
        msg(QStringLiteral("Error"), QStringLiteral("No Cash-Office Till found for the branch"));
        return;
    }
    // With 3 rows totalling 1,250.00, a new total of 1,300.00 and till 9, the question says that 3
    // pickups of 1,250.00 are replaced by one of 1,300.00 to till 9.
    const QString text = QStringLiteral("This will clear COF Pickups and Force Till Pickups\r") +
                         QString::number(plan.replacedRows) + " cash-office pickup(s) totalling " +
                         sg_FormatAmount(plan.replacedTotal, 2, true) + " are replaced by one pickup of " +
                         sg_FormatAmount(plan.newTotal, 2, true) + " to till " + plan.cofTillNo + "\rProceed ?";
    if (!sg_AskYesNo(QStringLiteral("Force Balance"), text))
        return;
    if (!cofu_ForceBalance(sBranch, date, plan).ok)
        return;   // reported by the batch runner; nothing changed
    // The totals and the pickup list are both read again, since the replaced rows are still on
    // screen.
    SumPickups();
    BrowseCOFPickups();
    msg(QStringLiteral("Msg"), QStringLiteral("Cash-Office Pickups Forced to the Till Pickups"));
}

// ---------------------------------------------------------------- reports

bool TfrmCOF220::Print_TenderSummary()
{
    // Returns true on each path, also when the user declines or the table cannot be created. The
    // order matters: create the table, fill it, run the report, close the dataset, drop the table.
    if (!sg_AskPrint(QStringLiteral("Print the TILL Tender Summary ?")))
        return true;
    if (!cofu_CreateSummaryTable(sTempFileName)) {
        sg_ShowError("220-33", QStringLiteral("Error Creating Temp-Table"), kScreen, "Print_TenderSummary");
        return true;
    }
    sr_ClearReportParams();
    sr_AddCriteria(QStringLiteral("Cashup Date"), edTranDate->text().trimmed());
    sr_AddCriteria(QStringLiteral("Cashup Status"), edStatus->text());
    // The till rows as the grid shows them now; the footer is left out.
    QList<TCofSummaryLine> lines;
    for (int r = 0; r < m_tenders->rowCount() - 1; ++r) {
        TCofSummaryLine l;
        l.tillNo = cellText(m_tenders, r, 0);
        l.cashier = cellText(m_tenders, r, 1);
        // Columns 0 and 1 hold the till and the cashier, so value c comes from column c + 2: value
        // 0 from column 2, value 13 from column 15. A missing cell counts as 0.
        for (int c = 0; c < 14; ++c) {
            const QStandardItem* i = m_tenders->item(r, c + 2);
            l.values[c] = i ? i->data(Qt::DisplayRole).toDouble() : 0;
        }
        lines << l;
    }
    {
        // The side batch has a block of its own so that it ends before the dataset is opened for
        // the report. With no tills there is nothing queued and the execution is skipped.
        TSideBatch side;
        for (const QString& s : cofu_SummaryInserts(sTempFileName, lines))
            sg_AddSQL(s, QString());
        if (!lines.isEmpty())
            qData->qor_ExecSQL(1);   // a failure is reported; the report runs on what is there
    }
    qData->cds01.Close();
    qData->cds01.SQL = QStringList{"SELECT * FROM " + sTempFileName + " ORDER BY RecID"};
    qData->cds01.Params.clear();
    srUseCDS1 = 1;
    msg(QStringLiteral("Info"), QStringLiteral("Printing Till Tender Summary....."));
    sr_RunReport(QStringLiteral("COF"), QStringLiteral("COF220A"));
    sg_ClearStatusMessage(StatusBar, 1);
    // The dataset reads from the temporary table, so it is closed before the table is dropped.
    qData->cds01.Close();
    stt_DropTable(sTempFileName);
    return true;
}

// Needs no temporary table, as the query reads the pickups directly. The dataset is shared with
// the tender summary, so it is closed and its old parameters cleared before this query runs.
bool TfrmCOF220::Print_PickupsList()
{
    if (!sg_AskPrint(QStringLiteral("Print the TILL Pickups List ?")))
        return true;
    sr_ClearReportParams();
    sr_AddCriteria(QStringLiteral("Cashup Date"), edTranDate->text().trimmed());
    sr_AddCriteria(QStringLiteral("Cashup Status"), edStatus->text());
    qData->cds01.Close();
    qData->cds01.SQL = QStringList{cofu_PickupsListSQL(sBranch, edTranDate->text().trimmed())};
    qData->cds01.Params.clear();
    srUseCDS1 = 1;
    msg(QStringLiteral("Info"), QStringLiteral("Printing TILL Pickup List....."));
    sr_RunReport(QStringLiteral("COF"), QStringLiteral("COF220B"));
    sg_ClearStatusMessage(StatusBar, 1);
    return true;
}
