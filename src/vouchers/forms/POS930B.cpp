/*
 * Dialog that collects the details of a batch of equal vouchers and hands them to
 * Generate_Vouchers. The constructor builds the widgets and connects them; the first show loads
 * the type list, till, cashier and maximum value. Leaving a field then derives others: type gives
 * expiry and page, value and count give the total, account gives name and open-to-buy. Generate()
 * copies the fields into a TBulkInput, has Validate_Input check it, asks for confirmation and
 * closes the dialog only if generation succeeded. Lookups return extra results in the shared
 * xRetStr and xRetDbl arrays, so those are read straight after the call.
 */
#include "POS930B.h"

#include "DataQuery.h"
#include "SysDeb.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysFuncCorvane.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysVoucherSale.h"
#include "SysTeardown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS930B");
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// Builds a line edit, through sg_CodeEdit when upper is set. A maxLength of 0 means no limit is
// applied here. The object name matters beyond styling: Generate() finds the field to focus by
// that name after a refusal.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength = 0, bool upper = false, bool readOnly = false)
{
    auto* e = upper ? sg_CodeEdit(parent, QString::fromLatin1(name), false, maxLength) : new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QPushButton* searchButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog an auto-default button can be pressed by Enter in a line edit; switching that
    // off keeps Enter in the account field from opening the search.
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    return b;
}

// The layout is created without a parent; the form layout takes ownership when the row is added,
// so the result must be passed to addRow or the like.
QHBoxLayout* withButton(QWidget* e, QWidget* b)
{
    auto* h = new QHBoxLayout;
    h->addWidget(e);
    h->addWidget(b);
    return h;
}

} // namespace

// Only builds and connects; no data is read here. Handlers are connected last, after the starting
// texts are set, and the loading waits for FormShow.
TfrmPOS930B::TfrmPOS930B(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS930B");
    setWindowTitle(QStringLiteral("Vouchers : Bulk Voucher Generation"));

    SideBar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut);
    SideBar->AddGroup(QStringLiteral("Options"));
    btnGenerate = SideBar->AddButton(QStringLiteral("Generate"), "btnGenerate", "F10", "acGenerateExecute",
                                     [this] { Generate(); }, QKeySequence(Qt::Key_F10));
    btnExit = SideBar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "acExitExecute", [this] { reject(); },
                                 QKeySequence(Qt::Key_Escape));
    SideBar->Finish();

    // ---- header
    auto* grpHeader = new QGroupBox(this);
    edDescription = edit(grpHeader, "edDescription", 50);
    cmbVoucherType = new QComboBox(grpHeader);
    cmbVoucherType->setObjectName("cmbVoucherType");
    edValue = edit(grpHeader, "edValue", 15);
    // Limits typing to 0 through 1e9 with two decimals. With a validator set, editingFinished is
    // emitted only for acceptable text, so an emptied field does not trigger ValueExit.
    edValue->setValidator(new QDoubleValidator(0, 1e9, 2, edValue));
    edValue->setText(QStringLiteral("0.00"));
    edDateCreated = edit(grpHeader, "edDateCreated", 10, false, true);
    edCount = edit(grpHeader, "edCount", 6);
    // Zero passes this validator, and count() also reads an empty field as 0, so a zero count can
    // reach Validate_Input.
    edCount->setValidator(new QIntValidator(0, 999999, edCount));
    edCount->setText(QStringLiteral("1"));
    edReference = edit(grpHeader, "edReference", 30, true);
    edExpiry = edit(grpHeader, "edExpiry", 10, false, true);
    edValidDays = edit(grpHeader, "edValidDays", 0, false, true);
    lblMaximum = new QLabel(grpHeader);
    lblMaximum->setObjectName("lblMaximum");
    // Stays hidden unless FormShow finds a non-zero maximum voucher value.
    lblMaximum->setVisible(false);
    auto* hl = new QFormLayout(grpHeader);
    hl->addRow(QStringLiteral("Description"), edDescription);
    hl->addRow(QStringLiteral("Voucher Type"), cmbVoucherType);
    hl->addRow(QStringLiteral("Voucher Value"), edValue);
    hl->addRow(QStringLiteral("Date Created"), edDateCreated);
    hl->addRow(QStringLiteral("Number of Vouchers"), edCount);
    hl->addRow(QStringLiteral("Reference No."), edReference);
    hl->addRow(QStringLiteral("Expiry Date"), edExpiry);
    hl->addRow(QStringLiteral("Valid for"), withButton(edValidDays, new QLabel(QStringLiteral(" Days"), grpHeader)));
    hl->addRow(lblMaximum);
    for (QLineEdit* e : {edDescription, edValue, edDateCreated, edCount, edReference, edExpiry})
        e->setMinimumWidth(180);
    cmbVoucherType->setMinimumWidth(180);

    // ---- SMS
    auto* grpSMS = new QGroupBox(this);
    edRecipient = edit(grpSMS, "edRecipient", 30, true);
    edCellNo = edit(grpSMS, "edCellNo", 30);
    chkSendSMS = new QCheckBox(QStringLiteral("Send SMS to Recipient"), grpSMS);
    chkSendSMS->setObjectName("chkSendSMS");
    auto* sl = new QFormLayout(grpSMS);
    sl->addRow(QStringLiteral("Recipient Name"), edRecipient);
    sl->addRow(QStringLiteral("Cell No."), edCellNo);
    sl->addRow(chkSendSMS);

    // ---- payment page
    pgPayment = new QTabWidget(this);
    pgPayment->setObjectName("pgPayment");
    tabPayment = new QWidget(pgPayment);
    edTotal = edit(tabPayment, "edTotal", 0, false, true);
    edAccount = edit(tabPayment, "edAccount", 20, true);
    btnAccount = searchButton(tabPayment, "btnAccount");
    edName = edit(tabPayment, "edName", 0, false, true);
    edTillNo = edit(tabPayment, "edTillNo", 0, false, true);
    edCashier = edit(tabPayment, "edCashier", 0, false, true);
    edOpenToBuy = edit(tabPayment, "edOpenToBuy", 0, false, true);
    auto* pl = new QFormLayout(tabPayment);
    pl->addRow(QStringLiteral("Total Amount (Incl)"), edTotal);
    pl->addRow(QStringLiteral("Account"), withButton(edAccount, btnAccount));
    pl->addRow(QString(), edName);
    pl->addRow(QStringLiteral("Till No."), edTillNo);
    pl->addRow(QString(), edCashier);
    pl->addRow(QStringLiteral("Open to Buy"), edOpenToBuy);
    pgPayment->addTab(tabPayment, QStringLiteral("Payment Method"));

    // ---- staff voucher page: shown for type "B"; the generation reads the
    // first page only.
    tabStaff = new QWidget(pgPayment);
    edStaffTotal = edit(tabStaff, "edStaffTotal", 0, false, true);
    edStaffName = edit(tabStaff, "edStaffName", 0, false, true);
    edStaffAccount = edit(tabStaff, "edStaffAccount", 20, true);
    btnStaffAccount = searchButton(tabStaff, "btnStaffAccount");
    cmbPayMethod = new QComboBox(tabStaff);
    cmbPayMethod->setObjectName("cmbPayMethod");
    cmbPayMethod->addItem(QStringLiteral("A - Account"));
    edStaffVAT = edit(tabStaff, "edStaffVAT", 0, false, true);
    edStaffTillNo = edit(tabStaff, "edStaffTillNo", 0, false, true);
    edStaffCashier = edit(tabStaff, "edStaffCashier", 0, false, true);
    edStockCode = edit(tabStaff, "edStockCode", 20, true);
    btnStockCode = searchButton(tabStaff, "btnStockCode");
    edStockDesc = edit(tabStaff, "edStockDesc", 0, false, true);
    edStaffQty = edit(tabStaff, "edStaffQty", 0, false, true);
    auto* tl = new QFormLayout(tabStaff);
    tl->addRow(QStringLiteral("Total Amount (Incl)"), edStaffTotal);
    tl->addRow(QString(), edStaffName);
    tl->addRow(QStringLiteral("Account"), withButton(edStaffAccount, btnStaffAccount));
    tl->addRow(QStringLiteral("Payment Method"), cmbPayMethod);
    tl->addRow(QStringLiteral("V.A.T Amount"), edStaffVAT);
    tl->addRow(QStringLiteral("Till No."), edStaffTillNo);
    tl->addRow(QString(), edStaffCashier);
    tl->addRow(QStringLiteral("Stock Code"), withButton(edStockCode, btnStockCode));
    tl->addRow(QString(), edStockDesc);
    tl->addRow(QStringLiteral("Quantity"), edStaffQty);
    pgPayment->addTab(tabStaff, QStringLiteral("Tarvik Staff Voucher"));

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* right = new QGridLayout;
    right->addWidget(grpHeader, 0, 0);
    right->addWidget(grpSMS, 1, 0);
    right->addWidget(pgPayment, 0, 1, 2, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(SideBar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    edAccount->setMinimumWidth(140);
    edName->setMinimumWidth(200);
    resize(920, 440);

    const TSlotGuard guard(kScreen);
    // currentIndexChanged also fires when code changes the selection, so this handler can run
    // while FormShow fills the combo. editingFinished, used for the edits below, does not fire on
    // setText.
    connect(cmbVoucherType, &QComboBox::currentIndexChanged, this,
            guard("cmbVoucherTypeChange", [this] { VoucherTypeChange(); }));
    connect(edValue, &QLineEdit::editingFinished, this, guard("edValueExit", [this] { ValueExit(); }));
    connect(edCount, &QLineEdit::editingFinished, this, guard("edCountExit", [this] { showTotal(); }));
    connect(edReference, &QLineEdit::editingFinished, this, guard("edReferenceExit", [this] { ReferenceExit(); }));
    // Both pages' account edits and the stock code act on the first page's
    // account.
    for (QLineEdit* e : {edAccount, edStaffAccount, edStockCode})
        connect(e, &QLineEdit::editingFinished, this, guard("edAccountExit", [this] { AccountExit(); }));
    for (QPushButton* b : {btnAccount, btnStaffAccount, btnStockCode})
        connect(b, &QPushButton::clicked, this, guard("btnAccountClick", [this] { AccountSearch(); }));
}

// Qt sends a show event every time the dialog is shown again, so m_shown limits the loading to the
// first one and keeps typed data from being reset. The flag is set before FormShow runs, so a show
// event arriving during loading does not start it twice.
void TfrmPOS930B::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS930B::FormShow()
{
    sld_LoadCombo(QStringLiteral("SYSCODEMASTER"), cmbVoucherType, QStringLiteral("N"), QStringLiteral("POSVCT"),
                  QString(), QString());
    // Starts with no type chosen, so the user has to pick one. VoucherTypeChange ignores the index
    // of -1 that this may send.
    cmbVoucherType->setCurrentIndex(-1);
    edDateCreated->setText(sg_GetDate(0));
    edTillNo->setText(xDefTillNo);
    edStaffTillNo->setText(xDefTillNo);
    QString cashier;
    // The cashier is looked up by branch, till and creation date, so edDateCreated must be filled
    // before this call.
    sld_GetCashierName(xBranch, xDefTillNo, edDateCreated->text(), cashier);
    edCashier->setText(cashier);
    edStaffCashier->setText(cashier);
    sOTBRecID = 0;
    sMaxVoucherAmount = vb_MaxVoucherAmount();
    // A maximum of 0 shows no limit text.
    if (sMaxVoucherAmount != 0) {
        lblMaximum->setText("Maximum Voucher Value : " + xCCYSymbol + " " + sg_FormatAmount(sMaxVoucherAmount, 2, true) +
                            " per Voucher");
        lblMaximum->setVisible(true);
    }
    chkSendSMS->setChecked(false);
    chkSendSMS->setVisible(sfqor_GetParamValue(QStringLiteral("SYS"), 102).trimmed() == QLatin1String("Y"));
    // Filling the combo may already have switched pages through VoucherTypeChange, so the normal
    // payment page is put back here.
    pgPayment->setTabVisible(1, false);
    pgPayment->setTabVisible(0, true);
    pgPayment->setCurrentIndex(0);
    showTotal();
}

// Reads the value with a point as decimal mark, whatever the system locale. Text that does not
// parse, or a number sg_IsAmount rejects, counts as 0, so callers need no error path.
double TfrmPOS930B::value() const
{
    bool ok = false;
    const double v = QLocale::c().toDouble(edValue->text().trimmed(), &ok);
    return ok && sg_IsAmount(v) ? sg_RoundAway(2, v) : 0;
}

int TfrmPOS930B::count() const { return edCount->text().trimmed().toInt(); }

void TfrmPOS930B::showTotal()
{
    // Uses the already rounded unit value, so the total matches the vouchers: 25 vouchers of 12.50
    // give 312.50. Both pages show the same figure.
    const QString total = sg_FormatAmount(sg_RoundTo(2, count() * value()), 2);
    edTotal->setText(total);
    edStaffTotal->setText(total);
}

void TfrmPOS930B::VoucherTypeChange()
{
    if (cmbVoucherType->currentIndex() < 0)
        return;
    // The combo text holds code and description around a dash; the part before it is the code, and
    // Generate() takes the part after it as the description.
    sVoucherType = sg_TextBefore(cmbVoucherType->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    // Days stay 0 when the code is not found or its third return string is not a number; the
    // expiry then equals the creation date.
    int days = 0;
    if (sld_GetCodeMaster(QStringLiteral("POSVCT"), sVoucherType))
        days = xRetStr[2].trimmed().toInt();
    edValidDays->setText(QString::number(days));
    const QDate created = QDate::fromString(edDateCreated->text().trimmed(), kDateFormat);
    // Plain calendar days: created on the 5th with 10 days valid expires on the 15th. An
    // unreadable creation date yields an invalid QDate and so an empty expiry.
    edExpiry->setText(created.addDays(days).toString(kDateFormat));
    const bool staff = sVoucherType == QLatin1String("B");
    // The wanted page is shown and selected before the other is hidden, so the tab widget is not
    // left without a visible page and does not pick a current one itself.
    pgPayment->setTabVisible(staff ? 1 : 0, true);
    pgPayment->setCurrentIndex(staff ? 1 : 0);
    pgPayment->setTabVisible(staff ? 0 : 1, false);
}

void TfrmPOS930B::ValueExit()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const double v = value();
    // On refusal the focus returns to the value and the total is not refreshed, so it keeps
    // showing the last figure computed.
    if (vb_ExceedsMaxVoucher(v, sMaxVoucherAmount)) {
        sg_StatusMessage("Error", QStringLiteral("Voucher Value Exceeds Maximum Allowed Parameter"), StatusBar, 1);
        edValue->setFocus();
        return;
    }
    showTotal();
}

void TfrmPOS930B::AccountSearch()
{
    QString account;
    deb_SelectDebtor(QString(), account);
    if (account.trimmed().isEmpty())
        return;
    edAccount->setText(account.trimmed());
    // Setting the text from code does not emit editingFinished, so the checks for the chosen
    // account are started by hand.
    AccountExit();
}

void TfrmPOS930B::AccountExit()
{
    const QString account = edAccount->text().trimmed();
    if (account.isEmpty())
        return;
    QString name;
    deb_GetDebtorName(account, name);
    // Limit and pre-authorisation indicator come back in shared arrays that a later lookup may
    // overwrite, so they are copied at once. They reach the member fields only after the account
    // proves valid.
    const double creditLimit = xRetDbl[1];
    const QString preAuthInd = xRetStr[9];
    edName->setText(name);
    edStaffName->setText(name);
    // An empty name is the sign of an unknown account. The open-to-buy figure and its record id
    // are cleared so that nothing from an earlier account remains in them.
    if (name.trimmed().isEmpty()) {
        sg_StatusMessage("Error", QStringLiteral("Account Number Entered is Invalid"), StatusBar, 1);
        sOTBRecID = 0;
        edOpenToBuy->clear();
        edAccount->setFocus();
        return;
    }
    sCreditLimit = creditLimit;
    sPreAuthInd = preAuthInd;
    const TOpenToBuy otb = GetAccountData(kScreen, account, sCreditLimit, sPreAuthInd, edDateCreated->text());
    sOTBRecID = otb.PreAuthRecID;
    edOpenToBuy->setText(sg_FormatAmount(otb.Amount, 2));
}

void TfrmPOS930B::ReferenceExit()
{
    if (edReference->text().trimmed().isEmpty())
        return;
    QString message;
    // A true result means the reference is refused, with the reason in message; false lets the
    // user go on.
    if (Verify_ReferenceNo(kScreen, edReference->text(), message)) {
        sg_ShowError(QStringLiteral("999999"), message, kScreen, QStringLiteral("Verify_ReferenceNo"));
        edReference->setFocus();
    }
}

void TfrmPOS930B::Generate()
{
    sg_ClearStatusMessage(StatusBar, 1);
    TBulkInput in;
    // sVoucherType keeps its last code when the selection is cleared, so the index decides whether
    // a type is passed at all.
    in.VoucherType = cmbVoucherType->currentIndex() < 0 ? QString() : sVoucherType;
    in.TypeDescription = cmbVoucherType->currentIndex() < 0
                             ? QString()
                             : sg_TextAfter(cmbVoucherType->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    in.Description = edDescription->text();
    in.DateCreated = edDateCreated->text();
    in.ExpiryDate = edExpiry->text();
    in.ReferenceNo = edReference->text().trimmed();
    in.Account = edAccount->text().trimmed();
    in.Name = edName->text();
    in.TillNo = edTillNo->text();
    in.Count = count();
    in.Value = value();
    bool ok = false;
    in.OpenToBuy = QLocale::c().toDouble(edOpenToBuy->text().trimmed(), &ok);
    if (!ok)
        in.OpenToBuy = 0;
    // isHidden tests the box's own flag, set from the system parameter in FormShow, whereas
    // isVisible would also depend on its parents. A hidden box means no SMS.
    in.SendSMS = !chkSendSMS->isHidden() && chkSendSMS->isChecked();
    in.CellNo = edCellNo->text();
    in.RecipientName = edRecipient->text().trimmed();
    // F10 can start this while the value or count still has focus, before its editingFinished has
    // run, so the total is brought up to date here.
    showTotal();

    const TBulkRefusal r = Validate_Input(in);
    if (r.refused()) {
        sg_StatusMessage("Error", r.text, StatusBar, 1);
        // The refusal names the widget to focus; an empty or unknown name just leaves the focus
        // where it is.
        if (auto* w = r.focus.isEmpty() ? nullptr : findChild<QWidget*>(r.focus))
            w->setFocus();
        return;
    }
    // Validate_Input receives the structure itself, so a description it changed is shown to the
    // user before the question is asked.
    edDescription->setText(in.Description);
    if (!sg_AskYesNo(QStringLiteral("Bulk Voucher Generation"), QStringLiteral("Generate Vouchers ?")))
        return;
    const TBulkOutcome out = Generate_Vouchers(in);
    // The status text is shown for success and failure alike; Generated alone decides whether the
    // dialog closes.
    if (!out.Status.isEmpty())
        sg_StatusMessage(out.StatusKind, out.Status, StatusBar, 1);
    if (!out.Generated)
        return;   // the screen stays open with the failing step's message
    sg_ShowMessage(QStringLiteral("Vouchers Generated"), 0);
    accept();
}

// Puts the screen in the dialog registry under its name. Every request builds a new form on the
// stack and runs it modally, so fields and m_shown start fresh; the caller gets a default answer
// whether the user generated or left.
void TfrmPOS930B::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        TfrmPOS930B f(QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
}

// Qt drops connections to this object by itself only in the QObject destructor, which runs after
// the QWidget destructor has deleted the children, hence the explicit disconnect while the members
// still exist.
TfrmPOS930B::~TfrmPOS930B()
{
    // The child widgets are deleted after this screen's own part is gone;
    // the signals they send while they go must not reach its handlers.
    sg_DisconnectFrom(this);
}
