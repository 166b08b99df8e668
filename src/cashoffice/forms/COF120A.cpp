/*
 * Edits one cash-office payout in a modal dialog. The opening request gives the record ID;
 * FormShow then resets the code list and the currency capture, and ExtractData reads the row,
 * fills the boxes and locks the editor when the row's cash-office day is closed. After that the
 * payout code decides the VAT flag, the amount and the rate of the payout's day give the VAT, and
 * the currency capture can supply the amount. Saving gathers the boxes into one TPayoutEdit for
 * cpo_SavePayout: a refusal keeps the dialog open with its values, a success closes it.
 */
#include "COF120A.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF120A");

// The key is only part of the caption, as in "Save  [F10]"; no shortcut is set here. F10 and F8
// work through keyPressEvent, so a changed key has to be changed in both places.
QToolButton* button(const QString& text, const QString& key, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text + "  [" + key + "]");
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// Builds and connects the widgets only. No payout is read here, because xRecID is set after
// construction; FormShow does the loading.
TfrmCOF120A::TfrmCOF120A(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCOF120A");
    setWindowTitle(QStringLiteral("Management Payout/Refunds Details"));
    dxSave = button(QStringLiteral("Save"), "F10", "dxSave", this);
    dxCurrency = button(QStringLiteral("Currency Cash"), "F8", "dxCurrency", this);
    dxExit = button(QStringLiteral("Exit"), "Esc", "dxExit", this);
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {dxSave, dxCurrency, dxExit})
        bar->addWidget(b);
    bar->addStretch();

    auto* g = new QGridLayout;
    int row = 0;
    QLabel* caption = nullptr;
    // Adds one caption and edit box as the next grid row and advances row. A box that is not for
    // typing is read only and tinted. The caption just made stays in the outer variable, so a
    // caller that needs the label must take it before the next call.
    const auto line = [&](const QString& text, const char* name, bool typing) {
        caption = new QLabel(text, this);
        g->addWidget(caption, row, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(!typing);
        if (!typing)
            e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 250, 230); }"));
        g->addWidget(e, row++, 1);
        return e;
    };
    g->addWidget(new QLabel(QStringLiteral("Payout Code"), this), row, 0);
    cmbPayoutCode = new QComboBox(this);
    cmbPayoutCode->setObjectName("cmbPayoutCode");
    g->addWidget(cmbPayoutCode, row++, 1);
    edPayDate = line(QStringLiteral("Payout Date"), "edPayDate", false);
    edPayTime = line(QStringLiteral("Time"), "edPayTime", false);
    edAccount = line(QStringLiteral("Account No."), "edAccount", false);
    // Has to follow the edAccount line directly: one more call of line() and caption would be the
    // label of "Pay To". ExtractData hides this label together with its box.
    lblAccount = caption;
    edPayee = line(QStringLiteral("Pay To"), "edPayee", true);
    edDetails = line(QStringLiteral("Details"), "edDetails", true);
    edReference = line(QStringLiteral("Doc.No / Reference"), "edReference", true);
    edSupervisor = line(QStringLiteral("Managers Name"), "edSupervisor", true);
    // QLineEdit applies these limits to text set by the program as well as to typed text.
    edPayee->setMaxLength(50);
    edDetails->setMaxLength(50);
    edReference->setMaxLength(20);
    edSupervisor->setMaxLength(50);
    g->addWidget(new QLabel(QStringLiteral("Payment Amount"), this), row, 0);
    edAmount = new TAmountBox(this);
    edAmount->setObjectName("edAmount");
    g->addWidget(edAmount, row++, 1);
    edVATRate = line(QStringLiteral("VAT Rate"), "edVATRate", false);
    g->addWidget(new QLabel(QStringLiteral("VAT Amount"), this), row, 0);
    edVATAmount = new TAmountBox(this);
    edVATAmount->setObjectName("edVATAmount");
    // The VAT is worked out, not typed; it comes from the row, from edAmountEnter or from the
    // result of the save.
    edVATAmount->SetTyping(false);
    g->addWidget(edVATAmount, row++, 1);

    auto* stamp = new QGroupBox(QStringLiteral("[ Last Updated ]"), this);
    auto* sl = new QHBoxLayout(stamp);
    for (auto** e : {&edDTODate, &edDTOTime, &edDTOUser, &edDTOMacID}) {
        *e = new QLineEdit(stamp);
        (*e)->setReadOnly(true);
        sl->addWidget(*e);
    }
    edDTODate->setObjectName("edDTODate");
    edDTOUser->setObjectName("edDTOUser");

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 380);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addLayout(g);
    v->addWidget(stamp);
    v->addWidget(StatusBar);
    resize(560, 460);

    connect(dxSave, &QToolButton::clicked, this, &TfrmCOF120A::dxSaveClick);
    connect(dxCurrency, &QToolButton::clicked, this, &TfrmCOF120A::dxCurrencyClick);
    connect(dxExit, &QToolButton::clicked, this, &TfrmCOF120A::btnCancelClick);
    connect(cmbPayoutCode, &QComboBox::currentIndexChanged, this, [this] { cmbPayoutCodeChange(); });
}

void TfrmCOF120A::FormShow()
{
    // Signals stay blocked while the list is filled, since adding to an empty combo box selects
    // its first item and would run cmbPayoutCodeChange for a code nobody chose. Index -1 leaves
    // nothing selected until ExtractData finds the row's code.
    cmbPayoutCode->blockSignals(true);
    cmbPayoutCode->clear();
    cmbPayoutCode->addItems(cpo_PayoutCodes());
    cmbPayoutCode->setCurrentIndex(-1);
    cmbPayoutCode->blockSignals(false);
    sPayOutCode.clear();
    if (ccy_SplitActive())
        Capture.Clear();
    else {
        // Without the currency split the button goes, but F8 still reaches dxCurrencyClick, which
        // therefore tests the split itself.
        dxCurrency->hide();
        dxCurrency->setEnabled(false);
    }
    edAmount->setFocus();
    ExtractData();
}

// Loads the row of xRecID into the boxes. A failed read is reported and a missing row is passed
// over silently; both leave before any box is filled.
void TfrmCOF120A::ExtractData()
{
    m_row = cpo_ReadPayout(xRecID);
    if (!m_row.error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: POSCOFPayOuts :-\r" + m_row.error, kScreen, "ExtractData");
        return;
    }
    if (!m_row.found)
        return;
    sPayOutCode = m_row.payoutCode;
    edPayDate->setText(m_row.payDate);
    edPayTime->setText(m_row.payTime);
    edPayee->setText(m_row.payee);
    edDetails->setText(m_row.details);
    edReference->setText(m_row.reference);
    edSupervisor->setText(m_row.supervisor);
    edAmount->SetAmount(m_row.amount);
    edVATAmount->SetAmount(m_row.vatAmount);
    edDTODate->setText(m_row.dtoDate);
    edDTOTime->setText(m_row.dtoTime);
    edDTOUser->setText(m_row.dtoUser);
    edDTOMacID->setText(m_row.dtoMacID);
    edAccount->setText(m_row.sapGLAcNo);
    // The row's own values replace those the request brought. They are kept because
    // dxCurrencyClick needs them to address the payout's split lines; the type there is the row's
    // glAcNo.
    xBranch = m_row.branch;
    xCOFTillNo = m_row.cofTillNo;
    xDocNo = m_row.docNo;
    xTxTp = m_row.glAcNo;
    // The VAT rate of the payout's own day.
    sVATRate = cpo_VATRate(m_row.payDate);
    edVATRate->setText(sg_FormatNumber(QStringLiteral("%.2f"), sVATRate));
    // "N" is the starting value, so a row without a payout code shows no VAT amount.
    sPayoutVATInd = QStringLiteral("N");
    if (!sPayOutCode.isEmpty()) {
        // The selection is made with signals blocked, because cmbPayoutCodeChange sets the VAT to
        // 0 for an "N" code and would touch the amount just loaded. If no list item has the row's
        // code, nothing is selected, but the VAT flag still comes from the stored code.
        cmbPayoutCode->blockSignals(true);
        for (int i = 0; i < cmbPayoutCode->count(); ++i)
            if (cpo_CodeOf(cmbPayoutCode->itemText(i)) == sPayOutCode) {
                cmbPayoutCode->setCurrentIndex(i);
                break;
            }
        cmbPayoutCode->blockSignals(false);
        sPayoutVATInd = cpo_CodeVATFlag(sPayOutCode);
    }
    edVATAmount->setVisible(sPayoutVATInd != QLatin1String("N"));
    // The account number is shown for these two types only; for other types both the box and its
    // caption are hidden.
    const bool account = m_row.glAcNo == QLatin1String("SUPPAY") || m_row.glAcNo == QLatin1String("DEBPAY");
    edAccount->setVisible(account);
    lblAccount->setVisible(account);
    m_readOnly = cpo_DayClosed(m_row.branch, m_row.payDate);
    if (m_readOnly) {
        // The date, time, account and VAT boxes are missing here because they never take typing.
        // Exit stays enabled so that the dialog can be left.
        for (QWidget* w : {static_cast<QWidget*>(cmbPayoutCode), static_cast<QWidget*>(edPayee),
                           static_cast<QWidget*>(edDetails), static_cast<QWidget*>(edReference),
                           static_cast<QWidget*>(edSupervisor), static_cast<QWidget*>(edAmount),
                           static_cast<QWidget*>(dxSave), static_cast<QWidget*>(dxCurrency)})
            w->setEnabled(false);
        sg_StatusMessage("Info", QStringLiteral("The cash-office day is closed: read only"), StatusBar, 1);
    }
}

// Runs when the user picks another code. A code flagged "N" hides the VAT and sets it to 0; any
// other code only shows the box, and the figure is worked out when Enter is pressed in the amount.
void TfrmCOF120A::cmbPayoutCodeChange()
{
    sPayOutCode = cpo_CodeOf(cmbPayoutCode->currentText());
    sPayoutVATInd = cpo_CodeVATFlag(sPayOutCode);
    if (sPayoutVATInd != QLatin1String("N"))
        edVATAmount->show();
    else {
        edVATAmount->hide();
        edVATAmount->SetAmount(0);
    }
}

// Asks for the flag of the code now selected and uses sVATRate, the rate ExtractData read for the
// payout's day, so an old payout is not reckoned at a later rate.
void TfrmCOF120A::edAmountEnter()
{
    sPayoutVATInd = cpo_CodeVATFlag(cpo_CodeOf(cmbPayoutCode->currentText()));
    edVATAmount->SetAmount(cpo_VAT(edAmount->Amount(), sVATRate, sPayoutVATInd));
}

// Shows the reason in the status bar instead of a message box and moves the focus to the box at
// fault; with a null focus the cursor stays where it is.
void TfrmCOF120A::refuse(const QString& text, QWidget* focus)
{
    sg_StatusMessage("Error", text, StatusBar, 1);
    if (focus)
        focus->setFocus();
}

void TfrmCOF120A::dxSaveClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // Disabling the button does not stop F10, which calls this method directly, so the closed day
    // is tested again.
    if (m_readOnly)
        return;
    TPayoutEdit e;
    e.recID = xRecID;
    e.payoutCode = cpo_CodeOf(cmbPayoutCode->currentText());
    e.payee = edPayee->text();
    e.details = edDetails->text();
    e.reference = edReference->text();
    e.supervisor = edSupervisor->text();
    e.amount = edAmount->Amount();
    // Only a pointer to the dialog's own capture is handed over; Capture is a member and so
    // outlives the call.
    e.capture = &Capture;
    sPayOutCode = e.payoutCode;
    const TPayoutSave s = cpo_SavePayout(e);
    if (!s.saved) {
        // cpo_SavePayout names the field at fault as a word, and this turns it into the widget. A
        // word not listed here gives null, so the error is shown without moving the focus.
        QWidget* focus = s.focus == "code"         ? static_cast<QWidget*>(cmbPayoutCode)
                         : s.focus == "supervisor" ? static_cast<QWidget*>(edSupervisor)
                         : s.focus == "payee"      ? static_cast<QWidget*>(edPayee)
                         : s.focus == "amount"     ? static_cast<QWidget*>(edAmount)
                                                   : nullptr;
        return refuse(s.error, focus);   // the editor keeps its values
    }
    // The VAT is not part of what was sent; the save returns the figure, which replaces the one on
    // screen. The changed mark is set only on this path, before the dialog closes.
    edVATAmount->SetAmount(s.vatAmount);
    xDataChanged = true;
    accept();
}

void TfrmCOF120A::dxCurrencyClick()
{
    if (!ccy_SplitActive() || m_readOnly)
        return;
    // Branch, till, type, document number, date and time together address the payout whose split
    // is captured. They are set anew on each opening because FormShow clears the capture.
    Capture.Preload = true;
    Capture.Branch = xBranch;
    Capture.TillNo = xCOFTillNo;
    Capture.TxTp = xTxTp;
    Capture.DocNo = xDocNo;
    Capture.TranDate = edPayDate->text();
    Capture.TranTime = edPayTime->text();
    Capture.HeadingTill = xCOFTillNo;
    // The amount is replaced by the home total only when the capture returns true; otherwise it
    // stays as it was. The VAT is not reckoned here, but the focus goes back to the amount, where
    // Enter does it.
    if (ccy_ShowCapture(Capture))
        edAmount->SetAmount(Capture.HomeTotal());
    edAmount->setFocus();
}

// Enter in the amount works out the VAT and then still goes on to TEntryDialog, as there is no
// return after it. F10 and F8 end here; other keys are left to the base class.
void TfrmCOF120A::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && edAmount->hasFocus())
        edAmountEnter();
    switch (e->key()) {
    case Qt::Key_F10: dxSaveClick(); return;
    case Qt::Key_F8: dxCurrencyClick(); return;
    default: TEntryDialog::keyPressEvent(e);
    }
}

// Each request gets a new dialog on the stack, so no capture or read-only state carries over to
// the next payout. FormShow runs before exec, so the row is loaded before the user sees the
// window. The answer is empty whether or not the payout was saved.
void TfrmCOF120A::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& request) {
        TfrmCOF120A f;
        f.xRecID = request.field(QStringLiteral("xRecID")).toInt();
        f.xBranch = request.field(QStringLiteral("xBranch"));
        f.xCOFTillNo = request.field(QStringLiteral("xCOFTillNo"));
        f.xDocNo = request.field(QStringLiteral("xDocNo"));
        f.xTxTp = request.field(QStringLiteral("xTxTp"));
        f.FormShow();
        sg_PlaceForm(&f, 2, 0, 0);
        f.exec();
        return TDialogAnswer{};
    });
}
