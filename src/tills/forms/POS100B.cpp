/*
 * Recomputes one till's figures for one date and lays them beside the values kept for that till.
 * The constructor creates the boxes without figures; the first show event runs FormShow, which
 * takes till, name and date from xRetStr, reads the master flags into m_master and calls
 * Recompute. Recompute checks the date, fills m_view through tac_Read and passes it to ShowValues;
 * Enter in the date box repeats that path. m_master has to be read first, because Recompute and
 * UpdateValues both pass its status on. Other screens get the till and date through xRetStr,
 * dialog request fields or the slip's own variables.
 */
#include "POS100B.h"

#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysTenders.h"
#include "SysFormWidgets.h"
#include "printing/slips/SysPrtSlipCashup02.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kCode = QStringLiteral("POS100B");

// Ties an activity line to its boxes. The name becomes the object name of the amount box, and with
// "Count" added that of the count box: "edPOSCSH" gives "edPOSCSHCount".
struct TLineCaption {
    TActivityLine line;
    const char* name;
    const char* caption;
};
// In the screen's order.
const TLineCaption kLines[] = {
    {alCashSales, "edPOSCSH", "Cash Sales"},          {alAccountReturns, "edPOSART", "Account Returns"},
    {alCashReturns, "edPOSCSR", "Cash Returns"},      {alAccountPayments, "edDEBPMT", "Account Payments"},
    {alCashBacks, "edPOSATM", "Cash Backs (ATM)"},    {alAccountSales, "edPOSASL", "Account Sales"},
    {alSassaPayouts, "edPOSCBK", "SASSA Payouts"},    {alCoinage, "edPOSCVN", "Coinage Exchange"},
    {alCashedVouchers, "edPOSVCS", "Cashed Vouchers"}, {alLaybyePayments, "edPOSLPM", "Laybye Payments"},
    {alPaymentReversals, "edDEBPMR", "Payment Reversals"}, {alLaybyeRefund, "edPOSLER", "Laybye Exp.Refund"},
};

// The index is the tender number passed to TTillActivity::Tender. Entries 6 to 9 are placeholders,
// which FormShow replaces with the description of the configured tender type or hides.
const char* const kTenderCaptions[10] = {"Cash",     "Cheques",  "Credit Cards", "Vouchers", "Transfers",
                                         "Wallets",  "Tender 1", "Tender 2",     "Tender 3", "Tender 4"};

// Makes a display-only amount box. Without a focus policy it is skipped by Tab and by mouse
// clicks, so the focus stays out of the figures.
TAmountBox* amount(QWidget* parent, const QString& name)
{
    auto* b = new TAmountBox(parent);
    b->setObjectName(name);
    b->SetTyping(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Makes a display-only count box. The range must be set before a value: a QSpinBox starts with 0
// to 99, so a count of 250 would be cut to 99. With this range a negative count shows as 0.
QSpinBox* counter(QWidget* parent, const QString& name)
{
    auto* b = new QSpinBox(parent);
    b->setObjectName(name);
    b->setRange(0, 1000000);
    b->setReadOnly(true);
    b->setButtonSymbols(QAbstractSpinBox::NoButtons);
    b->setAlignment(Qt::AlignRight);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(50);
    b->setStyleSheet(QStringLiteral("QSpinBox { background: rgb(255, 250, 230); }"));
    return b;
}

QLineEdit* readOnly(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    return e;
}

} // namespace

// Builds the three groups and the side bar. The rows are laid out by running row counters, so a
// row inserted in the middle moves the later ones down by itself.
TfrmPOS100B::TfrmPOS100B(QWidget* parent) : TQorScreen(kCode, parent)
{
    setObjectName("frmPOS100B");
    setWindowTitle(QStringLiteral("Till Activity for a Date"));
    ActiveMask = QStringLiteral("NNNNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("View"));
    bar.Button(QStringLiteral("View Doc.Actvity"), "btnDocActivity", "F5", [this] { ViewDocActivity(); });
    bar.Button(QStringLiteral("View Till Payouts"), "btnTillPayouts", "F6", [this] { ViewTillPayouts(); });
    bar.Button(QStringLiteral("Currency Summary"), "btnCurrency", "F2", [this] { CurrencySummary(); });
    bar.Heading(QStringLiteral("Print"));
    bar.Button(QStringLiteral("Cash Slip"), "btnCashSlip", "Ctrl+P", [this] { PrintCashSlip(); });
    bar.Space();
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });

    edTillNo = readOnly(this, "edTillNo", 60);
    edName = readOnly(this, "edName", 220);
    edProcessDate = new QLineEdit(this);
    edProcessDate->setObjectName("edProcessDate");
    // The mask fixes the digits and slashes but not the calendar: 2024/02/30 can be typed, and
    // Recompute turns it down.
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

    // [ Till Activity ]
    auto* grpActivity = new QGroupBox(QStringLiteral("[ Till Activity ]"), this);
    auto* ga = new QGridLayout(grpActivity);
    int row = 0;
    // The boxes are stored by the line's enum value, while the row follows the table's order;
    // ShowValues can therefore loop over the enum. Each value below alLineCount needs an entry in
    // kLines, otherwise its box pointers stay unset and ShowValues writes through them.
    for (const TLineCaption& l : kLines) {
        edActivity[l.line] = amount(grpActivity, QString::fromLatin1(l.name));
        edActivityCount[l.line] = counter(grpActivity, QString::fromLatin1(l.name) + "Count");
        ga->addWidget(new QLabel(QString::fromLatin1(l.caption), grpActivity), row, 0);
        ga->addWidget(edActivity[l.line], row, 1);
        ga->addWidget(edActivityCount[l.line], row, 2);
        ++row;
    }
    edCashOut = amount(grpActivity, "edCashOut");
    edCashOutCount = counter(grpActivity, "edCashOutCount");
    edCashIN = amount(grpActivity, "edCashIN");
    edCashINCount = counter(grpActivity, "edCashINCount");
    edNettSales = amount(grpActivity, "edNettSales");
    ga->addWidget(new QLabel(QStringLiteral("Cash Transfer OUT"), grpActivity), row, 0);
    ga->addWidget(edCashOut, row, 1);
    // The row counter moves on with the last widget of a row. The twelve table lines take rows 0
    // to 11, so Cash Transfer OUT lands on row 12, IN on 13 and Nett Sales on 14.
    ga->addWidget(edCashOutCount, row++, 2);
    ga->addWidget(new QLabel(QStringLiteral("Cash Transfer IN"), grpActivity), row, 0);
    ga->addWidget(edCashIN, row, 1);
    ga->addWidget(edCashINCount, row++, 2);
    ga->addWidget(new QLabel(QStringLiteral("Nett Sales"), grpActivity), row, 0);
    ga->addWidget(edNettSales, row++, 1);
    ga->setRowStretch(row, 1);

    // [ Till Values from Till Activity ]
    auto* grpValues = new QGroupBox(QStringLiteral("[ Till Values from Till Activity ]"), this);
    auto* gv = new QGridLayout(grpValues);
    for (int i = 0; i < 10; ++i) {
        edTender[i] = amount(grpValues, "edTender" + QString::number(i));
        lblTender[i] = new QLabel(QString::fromLatin1(kTenderCaptions[i]), grpValues);
        gv->addWidget(lblTender[i], i, 0);
        gv->addWidget(edTender[i], i, 1);
    }
    edTotalActivity = amount(grpValues, "edTotalActivity");
    gv->addWidget(new QLabel(QStringLiteral("Total Activity"), grpValues), 10, 0);
    gv->addWidget(edTotalActivity, 10, 1);
    gv->setRowStretch(11, 1);

    // [ Values in Till ]
    auto* grpTill = new QGroupBox(QStringLiteral("[ Values in Till ]"), this);
    auto* gt = new QGridLayout(grpTill);
    row = 0;
    // Takes the member pointer by reference so that it can fill it, and captures row by reference
    // so that each call uses the next grid row.
    const auto tillBox = [&](TAmountBox*& box, const char* name, const char* caption) {
        box = amount(grpTill, QString::fromLatin1(name));
        gt->addWidget(new QLabel(QString::fromLatin1(caption), grpTill), row, 0);
        gt->addWidget(box, row++, 1);
    };
    tillBox(edOpenFloat, "edOpenFloat", "Opening Float");
    tillBox(edCloseFloat, "edCloseFloat", "Closing Float");
    tillBox(edTillCash, "edTillCash", "Cash");
    tillBox(edTillCheques, "edTillCheques", "Cheques");
    tillBox(edTillCards, "edTillCards", "Credit Cards");
    tillBox(edTillVouchers, "edTillVouchers", "Vouchers");
    tillBox(edTillTransfers, "edTillTransfers", "Transfers");
    tillBox(edTillWallets, "edTillWallets", "Wallets");
    tillBox(edOtherTenders, "edOtherTenders", "Other Tenders");
    tillBox(edTillTotal, "edTillTotal", "Till Total");
    tillBox(edPickups, "edPickups", "Pickups");
    tillBox(edPayOuts, "edPayOuts", "PayOuts");
    tillBox(edNettInTill, "edNettInTill", "Nett in Till");
    tillBox(edOverUnder, "edOverUnder", "Over/Under");
    lblOverUnder = new QLabel(grpTill);
    lblOverUnder->setObjectName("lblOverUnder");
    lblOverUnder->setAlignment(Qt::AlignCenter);
    // tillBox has already moved row on, so row - 1 is the Over/Under line itself: that box sits on
    // row 13 and row is now 14. This must stay directly after the edOverUnder call.
    gt->addWidget(lblOverUnder, row - 1, 2);
    tillBox(edRoundingDown, "edRoundingDown", "Rouding Down");
    gt->setRowStretch(row, 1);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* groups = new QHBoxLayout;
    groups->addWidget(grpActivity);
    groups->addWidget(grpValues);
    groups->addWidget(grpTill);
    auto* right = new QVBoxLayout;
    right->addLayout(header);
    right->addLayout(groups, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);

    // Enter is caught at the date box itself, before the line edit handles the key; eventFilter
    // does the work.
    edProcessDate->installEventFilter(this);
}

// Runs Recompute for Enter on the main keyboard (Key_Return) or the keypad (Key_Enter). Returning
// true ends the key there, so neither the line edit nor keyPressEvent sees it.
bool TfrmPOS100B::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edProcessDate && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sg_Guard(kCode, "edProcessDateKeyDown", [this] { Recompute(); });
            return true;
        }
    }
    return TQorScreen::eventFilter(watched, e);
}

// Handles the keys that the focused widget left unhandled. Each action runs inside sg_Guard under
// its own routine name; Escape closes directly.
void TfrmPOS100B::keyPressEvent(QKeyEvent* e)
{
    const auto run = [](const char* routine, const std::function<void()>& fn) {
        sg_Guard(kCode, QString::fromLatin1(routine), fn);
    };
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F5: run("acDocActivityExecute", [this] { ViewDocActivity(); }); return;
    case Qt::Key_F6: run("acTillPayoutsExecute", [this] { ViewTillPayouts(); }); return;
    case Qt::Key_F2: run("acCurrencyExecute", [this] { CurrencySummary(); }); return;
    case Qt::Key_Escape: close(); return;
    case Qt::Key_P:
        if (ctrl) {
            run("acCashSlipExecute", [this] { PrintCashSlip(); });
            return;
        }
        break;
    // A plain U, like a plain P above, breaks out of the switch and goes to the base class. Ctrl+U
    // has no button in the side bar, so this is where UpdateValues is started.
    case Qt::Key_U:
        if (ctrl) {
            run("acUpdateExecute", [this] { UpdateValues(); });
            return;
        }
        break;
    default: break;
    }
    TQorScreen::keyPressEvent(e);
}

void TfrmPOS100B::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // Qt sends a show event each time the window is shown again. The flag keeps a later one from
    // taking xRetStr anew, which FormShow has cleared by then.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { FormShow(); });
}

// Sets m_shown as well, so that a direct call before the window is shown is not followed by a
// second load from showEvent.
void TfrmPOS100B::FormShow()
{
    m_shown = true;
    edTillNo->setText(xRetStr[1]);
    edName->setText(xRetStr[2]);
    edProcessDate->setText(xRetStr[3]);
    // The clearing must come after the three reads above, since it empties the shared return
    // values. putRetStr fills them again before another screen is opened.
    sg_ClearReturnValues(QString());
    TReadError err;
    if (!tac_ReadMaster(edTillNo->text(), m_master, err))
        sg_ShowError(QStringLiteral("999999"), err.Text(), kCode, err.routine);
    // The four configurable tenders use boxes 6 to 9. If only xTenderType1 and xTenderType2 are
    // filled, boxes 6 and 7 show with their descriptions, and 8 and 9 are hidden together with
    // their labels. ShowValues still sets the hidden amounts.
    const QString types[4] = {xTenderType1, xTenderType2, xTenderType3, xTenderType4};
    for (int n = 0; n < 4; ++n) {
        const bool shown = !types[n].trimmed().isEmpty();
        lblTender[6 + n]->setVisible(shown);
        edTender[6 + n]->setVisible(shown);
        if (shown)
            lblTender[6 + n]->setText(tnd_Describe(types[n]).description);
    }
    Recompute();
}

// Reads and shows the date now in the box. With an invalid date it returns before the read, so
// m_view and the figures remain those of the last date read.
void TfrmPOS100B::Recompute()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString date = edProcessDate->text().trimmed();
    // An empty masked box returns "//" as its text, not an empty string; it fails the date check
    // like any other incomplete date.
    if (!QDate::fromString(date, QStringLiteral("yyyy/MM/dd")).isValid()) {
        sg_StatusMessage(QStringLiteral("Error"), "Process Date is not a date : " + date, StatusBar, 1);
        edProcessDate->setFocus();
        return;
    }
    // The master status goes along with the till and date. Errors are collected in the view and
    // shown one by one, after which whatever was read is still displayed.
    m_view = tac_Read(edTillNo->text(), date, m_master.status);
    for (const TReadError& e : m_view.errors)
        sg_ShowError(QStringLiteral("999999"), e.Text(), kCode, e.routine);
    ShowValues(m_view);
}

// Copies the view into the boxes without reading anything. The left and middle groups come from
// the recomputed activity; the right group comes mainly from the stored till values, but its
// pickups come from the view's own total, and its payouts and rounding from the activity.
void TfrmPOS100B::ShowValues(const TTillActivityView& v)
{
    const TTillActivity& a = v.act;
    for (int l = 0; l < alLineCount; ++l) {
        edActivity[l]->SetAmount(a.lines[l].amount);
        edActivityCount[l]->setValue(a.lines[l].count);
    }
    edCashOut->SetAmount(a.cashOut.amount);
    edCashOutCount->setValue(a.cashOut.count);
    edCashIN->SetAmount(a.cashIn.amount);
    edCashINCount->setValue(a.cashIn.count);
    edNettSales->SetAmount(a.NettSales());
    for (int i = 0; i < 10; ++i)
        edTender[i]->SetAmount(a.Tender(i));
    edTotalActivity->SetAmount(a.TotalActivity());

    const TValuesInTill& t = v.inTill;
    edOpenFloat->SetAmount(t.openFloat);
    edCloseFloat->SetAmount(t.closeFloat);
    // The first six tenders have boxes of their own here, in the same order as kTenderCaptions;
    // the rest arrive already summed in otherTenders.
    edTillCash->SetAmount(t.tenders[0]);
    edTillCheques->SetAmount(t.tenders[1]);
    edTillCards->SetAmount(t.tenders[2]);
    edTillVouchers->SetAmount(t.tenders[3]);
    edTillTransfers->SetAmount(t.tenders[4]);
    edTillWallets->SetAmount(t.tenders[5]);
    edOtherTenders->SetAmount(t.otherTenders);
    edTillTotal->SetAmount(t.tillTotal);
    edPickups->SetAmount(v.pickupsTotal);
    edPayOuts->SetAmount(a.payouts);
    edNettInTill->SetAmount(t.nettInTill);
    edOverUnder->SetAmount(t.overUnder);
    edRoundingDown->SetAmount(a.roundingDownShown);
    if (t.found) {
        lblOverUnder->setText(tac_OverUnderCaption(t.overUnder));
        // QColor::name gives the form a style sheet expects: 0xFF8000 becomes "#ff8000". The
        // caption and the box get the same background.
        const QColor c{QRgb(tac_OverUnderRgb(t.overUnder))};
        lblOverUnder->setStyleSheet(QStringLiteral("QLabel { background: %1; padding: 2px 8px; }").arg(c.name()));
        edOverUnder->setStyleSheet(QStringLiteral("QDoubleSpinBox { background: %1; }").arg(c.name()));
    }
}

// Hands over the date as it stands in the box, in the same slots FormShow reads. It has to run
// before the other screen opens, because that screen takes the values when it is first shown.
void TfrmPOS100B::putRetStr() const
{
    xRetStr[1] = edTillNo->text();
    xRetStr[2] = edName->text();
    xRetStr[3] = edProcessDate->text();
}

void TfrmPOS100B::ViewDocActivity()
{
    putRetStr();
    smdi_OpenForm(QStringLiteral("POS100C"), true, QString());
}

void TfrmPOS100B::ViewTillPayouts()
{
    putRetStr();
    TDialogRequest r;
    r.Kind = QStringLiteral("POS100E");
    dlg_Show(r);
}

// This dialog takes its till, name and date from request fields, so xRetStr is left untouched. The
// keys must match those read in the POS100D registration.
void TfrmPOS100B::CurrencySummary()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("POS100D");
    r.Fields.insert("edTillNo", edTillNo->text());
    r.Fields.insert("edName", edName->text());
    r.Fields.insert("edTranDate", edProcessDate->text());
    dlg_Show(r);
}

void TfrmPOS100B::PrintCashSlip()
{
    if (!sg_AskYesNo(QStringLiteral("Print Report"), QStringLiteral("Print Cashup Slip ?")))
        return;
    // The slip takes its parameters from these shared variables, so all three are set before the
    // print call; otherwise values of an earlier slip would still be in them.
    scup2TillNo = edTillNo->text();
    scup2CashupDate = edProcessDate->text();
    scup2CashupNo = 0;
    scup2_PrintCashupSlip();
}

// Checks in order that the till is not trading, that the user has the right, and that the user
// agrees. Each failed check returns false with nothing written and the screen open.
bool TfrmPOS100B::UpdateValues()
{
    const QString date = edProcessDate->text().trimmed();
    // When the values for this date and status are those of the master, there is no history to
    // write, so this comes before the access check and the question.
    if (tac_FromMaster(date, m_master.status)) {
        sg_StatusMessage(QStringLiteral("Error"),
                         "Till : " + edTillNo->text() + " is still trading : its values stay on the Till Master",
                         StatusBar, 1);
        return false;
    }
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 26, QStringLiteral("Y")))
        return false;
    if (!sg_AskYesNo(QStringLiteral("Update Till Values"),
                     "Write the recomputed values of Till : " + edTillNo->text() + " for " + date + " ?"))
        return false;
    // The name and floats come from the boxes, the return, relief and admin flags, the lock and
    // the default name from the master record that FormShow read.
    TTillDateWrite in;
    in.tillNo = edTillNo->text();
    in.name = edName->text();
    in.date = date;
    in.openFloat = edOpenFloat->Amount();
    in.closeFloat = edCloseFloat->Amount();
    in.returnTill = m_master.returnTill;
    in.reliefTill = m_master.reliefTill;
    in.adminTill = m_master.adminTill;
    in.sysLock = m_master.sysLock;
    in.defaultName = m_master.defaultName;
    QString refusal;
    const bool ok = posctv_WriteTillDate(in, m_master.status, refusal);
    // A refusal text keeps the screen open with the reason in the status bar. A failure without
    // one is reported from calcErrorMsg, and the screen then closes with false as the result.
    if (!refusal.isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), refusal, StatusBar, 1);
        return false;
    }
    if (!ok && !calcErrorMsg.isEmpty())
        sg_ShowMessage("Re-Calculate Till Valued FAILED :\r\r" + calcErrorMsg, 0);
    xDataChanged = true;
    close();
    return ok;
}

void TfrmPOS100B::Register()
{
    scr_Register(kCode, [] { return new TfrmPOS100B; });
}
