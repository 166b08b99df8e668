/*
 * Adds, edits, deletes or views one voucher, depending on xFunction: 1 add, 2 update, 3 delete, 4
 * view. The first show event loads the combo lists, reads the record into Loaded and locks the
 * fields that the mode does not allow. Save gathers the fields into a TVoucherInput, has it
 * validated, asks the user, and then calls the vchd_ function of the mode together with Loaded,
 * the record as it was when read. Loaded is therefore shared by reading, saving and the SMS
 * re-send. The dialog closes after success and mostly stays open when something is refused.
 */
#include "POS930A.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysVoucherReads.h"
#include "SysDeb.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysVoucherSlip.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {

// Also the kind under which the dialog is registered; the voucher list requests it by this text.
const QString kScreen = QStringLiteral("POS930A");

// Makes a named line edit. The object name matters: Save looks up the field to focus by it after a
// refusal. A maxLength of 0 means that no limit is set here, and upper picks the code edit of
// sg_CodeEdit instead of a plain one.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength = 0, bool upper = false)
{
    auto* e = upper ? sg_CodeEdit(parent, QString::fromLatin1(name), false, maxLength) : new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Takes the code from an entry written as code, dash, description, so "U - Unpaid" is cut at the
// dash. Without a selection it answers an empty string, which the callers treat as no code.
QString codeOf(const QComboBox* c)
{
    return c->currentIndex() < 0 ? QString() : sg_TextBefore(c->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
}

// Counterpart of codeOf: finds the entry for a stored code and selects it. The lists must be
// loaded before, as there is nothing to find in an empty combo.
void setCode(QComboBox* c, const QString& code) { c->setCurrentIndex(sg_ComboIndexOf(code, c, 1)); }

QString amountText(double v) { return sg_FormatAmount(v, 2); }

} // namespace

// Only builds the widgets and connections. No data is read here; that waits for the first show
// event, when the dialog is on the screen and can report errors in its status bar.
TfrmPOS930A::TfrmPOS930A(int function, int recID, QWidget* parent)
    : QDialog(parent), xFunction(function), xRecID(recID)
{
    setObjectName("frmPOS930A");
    setWindowTitle(QStringLiteral("Voucher Details"));

    // ---- header
    auto* header = new QWidget(this);
    header->setObjectName("pnlHeader");
    edVoucherNo = edit(header, "edVoucherNo");
    edVoucherNo->setReadOnly(true);
    edVoucherNo->setText(QStringLiteral("NEW VOUCHER"));
    edDescription = edit(header, "edDescription", 50);
    cmbStatus = combo(header, "cmbStatus");
    // The entries follow the same code and dash form as the loaded lists, so setCode works on them
    // as well. The combo is disabled: this dialog shows the status but does not let the user
    // choose it.
    cmbStatus->addItems({QStringLiteral("U - Unpaid"), QStringLiteral("P - Paid"), QStringLiteral("S - Stopped")});
    cmbStatus->setEnabled(false);
    cmbVoucherType = combo(header, "cmbVoucherType");
    edAmount = edit(header, "edAmount");
    // Allows negative amounts and two decimals. The line edit is the validator's parent and
    // deletes it.
    edAmount->setValidator(new QDoubleValidator(-1e12, 1e12, 2, edAmount));
    edVAT = edit(header, "edVAT");
    edVAT->setReadOnly(true);
    edDateCreated = edit(header, "edDateCreated");
    edDateCreated->setReadOnly(true);
    edExpiryDate = edit(header, "edExpiryDate", 10);
    // The mask wants four, two and two digits. Qt leaves unfilled places out of text(), so an
    // untouched field reads as two slashes and not as an empty string; readInput depends on this.
    edExpiryDate->setInputMask(QStringLiteral("9999/99/99;_"));
    edReference = edit(header, "edReference", 30);
    auto* hl = new QGridLayout(header);
    hl->addWidget(new QLabel(QStringLiteral("Voucher No."), header), 0, 0);
    hl->addWidget(edVoucherNo, 0, 1);
    hl->addWidget(new QLabel(QStringLiteral("Description"), header), 0, 2);
    hl->addWidget(edDescription, 0, 3, 1, 3);
    hl->addWidget(new QLabel(QStringLiteral("Status"), header), 1, 0);
    hl->addWidget(cmbStatus, 1, 1);
    hl->addWidget(new QLabel(QStringLiteral("Voucher Type"), header), 1, 2);
    hl->addWidget(cmbVoucherType, 1, 3);
    hl->addWidget(new QLabel(QStringLiteral("Reference No."), header), 1, 4);
    hl->addWidget(edReference, 1, 5);
    hl->addWidget(new QLabel(QStringLiteral("Amount (Incl.)"), header), 2, 0);
    hl->addWidget(edAmount, 2, 1);
    hl->addWidget(new QLabel(QStringLiteral("VAT Amount"), header), 2, 2);
    hl->addWidget(edVAT, 2, 3);
    hl->addWidget(new QLabel(QStringLiteral("Date Created"), header), 3, 0);
    hl->addWidget(edDateCreated, 3, 1);
    hl->addWidget(new QLabel(QStringLiteral("Expiry Date"), header), 3, 2);
    hl->addWidget(edExpiryDate, 3, 3);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName("pgcMain");

    // ---- page "Voucher Details"
    tabDetails = new QWidget(pgcMain);
    grpGenerated = new QGroupBox(QStringLiteral("[ Generated ]"), tabDetails);
    // This group and the payment group are disabled as a whole. They show where the voucher was
    // issued and redeemed, and their values come from the record.
    grpGenerated->setEnabled(false);
    edDocNo = edit(grpGenerated, "edDocNo");
    cmbTxTp = combo(grpGenerated, "cmbTxTp");
    cmbTillNo = combo(grpGenerated, "cmbTillNo");
    edVoucherKey = edit(grpGenerated, "edVoucherKey");
    edVoucherKey->setReadOnly(true);
    auto* gl = new QFormLayout(grpGenerated);
    gl->addRow(QStringLiteral("Doc.No."), edDocNo);
    gl->addRow(QStringLiteral("Txan.Type"), cmbTxTp);
    gl->addRow(QStringLiteral("Till No."), cmbTillNo);
    gl->addRow(QStringLiteral("Voucher Key"), edVoucherKey);
    grpPayment = new QGroupBox(QStringLiteral("[ Payment ]"), tabDetails);
    grpPayment->setEnabled(false);
    cmbPaidTxTp = combo(grpPayment, "cmbPaidTxTp");
    cmbPaidTillNo = combo(grpPayment, "cmbPaidTillNo");
    edPaidDocNo = edit(grpPayment, "edPaidDocNo");
    chkCashed = new QCheckBox(QStringLiteral("Voucher Cashed"), grpPayment);
    chkCashed->setObjectName("chkCashed");
    edPaidDate = edit(grpPayment, "edPaidDate");
    edDocTotal = edit(grpPayment, "edDocTotal");
    edDocVAT = edit(grpPayment, "edDocVAT");
    auto* pl = new QFormLayout(grpPayment);
    pl->addRow(QStringLiteral("Txan.Type"), cmbPaidTxTp);
    pl->addRow(QStringLiteral("Till No"), cmbPaidTillNo);
    pl->addRow(QStringLiteral("Doc.No"), edPaidDocNo);
    pl->addRow(QString(), chkCashed);
    pl->addRow(QStringLiteral("Paid on"), edPaidDate);
    pl->addRow(QStringLiteral("Doc.Total Incl"), edDocTotal);
    pl->addRow(QStringLiteral("Doc.VAT"), edDocVAT);
    grpSMS = new QGroupBox(QStringLiteral(" SMS Voucher to Recipient  "), tabDetails);
    grpSMS->setObjectName("grpSMS");
    // A checkable group box disables its children while it is unticked, so the cell number and
    // recipient can be typed only after ticking it.
    grpSMS->setCheckable(true);
    grpSMS->setChecked(false);
    edCellNo = edit(grpSMS, "edCellNo", 30, true);
    edRecipient = edit(grpSMS, "edRecipient", 30, true);
    auto* ml = new QFormLayout(grpSMS);
    ml->addRow(QStringLiteral("Cell No."), edCellNo);
    ml->addRow(QStringLiteral("Recipient Name"), edRecipient);
    auto* dl = new QGridLayout(tabDetails);
    dl->addWidget(grpGenerated, 0, 0);
    dl->addWidget(grpPayment, 0, 1, 2, 1);
    dl->addWidget(grpSMS, 1, 0);

    // ---- page "Customer Details"
    tabCustomer = new QWidget(pgcMain);
    edAccount = edit(tabCustomer, "edAccount", 20, true);
    btnAccount = new QPushButton(QStringLiteral("..."), tabCustomer);
    btnAccount->setObjectName("btnAccount");
    // In a dialog, Return presses an auto-default button. Turning this off keeps Return in the
    // account field from opening the debtor selection.
    btnAccount->setAutoDefault(false);
    edName = edit(tabCustomer, "edName");
    edName->setReadOnly(true);
    auto* cl = new QFormLayout(tabCustomer);
    auto* acc = new QHBoxLayout;
    acc->addWidget(edAccount);
    acc->addWidget(btnAccount);
    cl->addRow(QStringLiteral("Account"), acc);
    cl->addRow(QStringLiteral("Name"), edName);
    // The object names count from 1 while the array counts from 0: edAddress[0] is edAddress1. The
    // lines cannot be typed in; they are filled from the voucher or from the debtor found in
    // AccountExit.
    for (int i = 0; i < 4; ++i) {
        edAddress[i] = edit(tabCustomer, QString("edAddress%1").arg(i + 1).toLatin1().constData());
        edAddress[i]->setEnabled(false);
        cl->addRow(i == 0 ? QStringLiteral("Address") : QString(), edAddress[i]);
    }
    grpContact = new QGroupBox(QStringLiteral("[ Contact Details ]"), tabCustomer);
    edIDNo = edit(grpContact, "edIDNo", 20);
    edTelephone = edit(grpContact, "edTelephone", 20);
    edEMail = edit(grpContact, "edEMail", 20);
    auto* kl = new QFormLayout(grpContact);
    kl->addRow(QStringLiteral("I.D. No."), edIDNo);
    kl->addRow(QStringLiteral("Telephone"), edTelephone);
    kl->addRow(QStringLiteral("E-Mail"), edEMail);
    cl->addRow(grpContact);

    // ---- page "System Info."
    tabSystem = new QWidget(pgcMain);
    grpTimeStamp = new QGroupBox(QStringLiteral("[ Time Stamp ]"), tabSystem);
    grpTimeStamp->setEnabled(false);
    edDTODate = edit(grpTimeStamp, "edDTODate");
    edDTOTime = edit(grpTimeStamp, "edDTOTime");
    edDTOUser = edit(grpTimeStamp, "edDTOUser");
    edDTOMacID = edit(grpTimeStamp, "edDTOMacID");
    auto* tl = new QFormLayout(grpTimeStamp);
    tl->addRow(QStringLiteral("Date"), edDTODate);
    tl->addRow(QStringLiteral("Time"), edDTOTime);
    tl->addRow(QStringLiteral("User Code"), edDTOUser);
    tl->addRow(QStringLiteral("Machine ID"), edDTOMacID);
    // Builds one of two groups of the same shape. The pointers come in by reference, so the call
    // sets the dialog's members. The prefix forms the object names: Base gives edBaseNo,
    // edBaseAmount and cmbBaseBranch.
    const auto docGroup = [](QWidget* parent, const QString& title, QLineEdit*& no, QLineEdit*& amount,
                             QComboBox*& branch, const char* prefix) {
        auto* g = new QGroupBox(title, parent);
        g->setEnabled(false);
        no = edit(g, (QByteArray("ed") + prefix + "No").constData());
        amount = edit(g, (QByteArray("ed") + prefix + "Amount").constData());
        branch = combo(g, (QByteArray("cmb") + prefix + "Branch").constData());
        auto* f = new QFormLayout(g);
        f->addRow(QStringLiteral("Voucher No."), no);
        f->addRow(QStringLiteral("Amount"), amount);
        f->addRow(QStringLiteral("Branch"), branch);
        return g;
    };
    grpBase = docGroup(tabSystem, QStringLiteral("[ Base Doc.Data ]"), edBaseNo, edBaseAmount, cmbBaseBranch, "Base");
    grpTarget = docGroup(tabSystem, QStringLiteral("[ Target Doc.Data ]"), edTargetNo, edTargetAmount, cmbTargetBranch,
                         "Target");
    auto* sl = new QHBoxLayout(tabSystem);
    sl->addWidget(grpTimeStamp);
    sl->addWidget(grpBase);
    sl->addWidget(grpTarget);

    // ---- page "Voucher Items"
    tabItems = new QWidget(pgcMain);
    // The six columns must keep the order of the cells that fillItems writes, since the cells are
    // placed by position.
    grdItems = new QTableWidget(0, 6, tabItems);
    grdItems->setObjectName("grdItems");
    grdItems->setHorizontalHeaderLabels({QStringLiteral("Stock Code"), QStringLiteral("Description"),
                                         QStringLiteral("Quantity"), QStringLiteral("Price Incl."),
                                         QStringLiteral("Total Incl."), QStringLiteral("Line VAT")});
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->verticalHeader()->setVisible(false);
    auto* il = new QVBoxLayout(tabItems);
    il->addWidget(grdItems);

    pgcMain->addTab(tabDetails, QStringLiteral("Voucher Details"));
    pgcMain->addTab(tabCustomer, QStringLiteral("Customer Details"));
    pgcMain->addTab(tabSystem, QStringLiteral("System Info."));
    pgcMain->addTab(tabItems, QStringLiteral("Voucher Items"));

    // Auto-default is off for these buttons too, so Return in a field does not save, send or close
    // by accident.
    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    btnSave = button(QStringLiteral("Save"), "btnSave");
    btnResend = button(QStringLiteral("Re-Send SMS"), "btnResend");
    btnExit = button(QStringLiteral("Exit"), "btnExit");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnResend);
    buttons->addStretch();
    buttons->addWidget(btnExit);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* v = new QVBoxLayout(this);
    v->addWidget(header);
    v->addWidget(pgcMain, 1);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(760, 520);

    connect(btnSave, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "acSaveExecute", [this] { Save(); }); });
    connect(btnResend, &QPushButton::clicked, this,
            [this] { sg_Guard(kScreen, "acReSendSMSExecute", [this] { ResendSMS(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Binds a key to a button by clicking it, so key and mouse share one handler. A disabled
    // button ignores its key, which is how view mode blocks F10 as well.
    const auto key = [this](const QKeySequence& k, QPushButton* b) {
        auto* s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    key(QKeySequence(Qt::Key_F10), btnSave);
    key(QKeySequence(Qt::Key_F5), btnResend);
    // textEdited reacts to typing only. With textChanged, the setText in ExtractData would replace
    // the stored VAT with a newly worked out one.
    connect(edAmount, &QLineEdit::textEdited, this, [this] { sg_Guard(kScreen, "edAmountChange", [this] { AmountChanged(); }); });
    // editingFinished comes on Return and also when the field loses the focus, so an account is
    // looked up whichever way the user leaves it.
    connect(edAccount, &QLineEdit::editingFinished, this,
            [this] { sg_Guard(kScreen, "edAccountExit", [this] { AccountExit(); }); });
    // An empty result from the selection leaves the account and the customer data as they were. A
    // chosen account goes through AccountExit, the same way as a typed one.
    connect(btnAccount, &QPushButton::clicked, this, [this] {
        sg_Guard(kScreen, "btnAccountClick", [this] {
            QString account;
            deb_SelectDebtor(QStringLiteral("?"), account);
            if (!account.trimmed().isEmpty()) {
                edAccount->setText(account.trimmed());
                AccountExit();
            }
            edIDNo->setFocus();
        });
    });
    // The item lines are read when the page is opened, not with the voucher. Comparing the widget
    // instead of a number keeps this right if the pages change their order.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (pgcMain->widget(index) == tabItems)
            sg_Guard(kScreen, "pgPage3Enter", [this] { ShowItems(); });
    });
}

// The dialog is loaded at the first show event only; a later one would overwrite what the user has
// typed.
void TfrmPOS930A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// The order matters: first the lists, then the defaults, then the record over the defaults, and
// the locks of the mode last. ExtractData selects entries by code and so needs the lists in place.
void TfrmPOS930A::FormShow()
{
    pgcMain->setCurrentIndex(0);
    try {
        sld_LoadCombo(QStringLiteral("SYSCODEMASTER"), cmbVoucherType, QString(), QStringLiteral("POSVCT"), QString(),
                      QString());
        for (QComboBox* c : {cmbTxTp, cmbPaidTxTp})
            sld_LoadCombo(QStringLiteral("SYSTXTP"), c, QString(), QStringLiteral("POS"), QStringLiteral("2"), QString());
        for (QComboBox* c : {cmbTillNo, cmbPaidTillNo})
            sld_LoadCombo(QStringLiteral("POSTILLMASTER"), c, QString(), QString(), QString(), QString());
        for (QComboBox* c : {cmbBaseBranch, cmbTargetBranch})
            sld_LoadCombo(QStringLiteral("SYSBRANCH"), c, QString(), QString(), QString(), QString());
    } catch (const EQorError& e) {
        sg_ShowError("999999", e.Message, kScreen, "FormShow");
        return;
    }
    // A combo selects its first entry by itself when it is filled from empty. Clearing the
    // selection keeps that entry from being taken as the user's choice or as a value of the
    // voucher.
    for (QComboBox* c : {cmbVoucherType, cmbTxTp, cmbPaidTxTp, cmbTillNo, cmbPaidTillNo, cmbBaseBranch, cmbTargetBranch})
        c->setCurrentIndex(-1);
    // Defaults for a new voucher: today's date as sg_GetDate gives it and the first status entry,
    // Unpaid. For the other modes the record replaces both.
    edDateCreated->setText(sg_GetDate(0));
    cmbStatus->setCurrentIndex(0);
    if (xFunction != 1)
        ExtractData();
    if (xFunction == 3) {
        // The casts give the list one element type, which the loop over a braced list needs. Three
        // whole pages are disabled here, while the page with the items stays usable.
        for (QWidget* w : {static_cast<QWidget*>(edDescription), static_cast<QWidget*>(cmbVoucherType),
                           static_cast<QWidget*>(edAmount), static_cast<QWidget*>(edExpiryDate),
                           static_cast<QWidget*>(edReference), tabDetails, tabCustomer, tabSystem})
            w->setEnabled(false);
        // The button changes only its text. It still calls Save, which sees mode 3 and deletes.
        btnSave->setText(QStringLiteral("Delete"));
        sg_StatusMessage("Error", QStringLiteral("PRESS [F10] to DELETE"), StatusBar, 1);
    } else if (xFunction == 4) {
        // View mode locks the single fields and groups instead of whole pages. The Re-Send button
        // is not in this list and stays usable.
        for (QWidget* w : {static_cast<QWidget*>(edDescription), static_cast<QWidget*>(cmbVoucherType),
                           static_cast<QWidget*>(edAmount), static_cast<QWidget*>(edExpiryDate),
                           static_cast<QWidget*>(edReference), static_cast<QWidget*>(grpGenerated),
                           static_cast<QWidget*>(grpPayment), static_cast<QWidget*>(edAccount),
                           static_cast<QWidget*>(btnAccount), static_cast<QWidget*>(grpContact),
                           static_cast<QWidget*>(grpBase), static_cast<QWidget*>(grpTarget),
                           static_cast<QWidget*>(btnSave)})
            w->setEnabled(false);
        sg_StatusMessage("Warn", QStringLiteral("VIEW MODE ONLY"), StatusBar, 1);
    }
}

// Reads the voucher into Loaded and copies it to the fields. A read error is reported; a record
// that is not found leaves the defaults on the screen, and Loaded.Found then stops an update or a
// re-send from going further.
void TfrmPOS930A::ExtractData()
{
    QString error;
    if (!vchd_Load(xRecID, Loaded, error)) {
        sg_ShowError("999999", "SQL Error on Table: POSVOUCHERS\r" + error, kScreen, "ExtractData");
        return;
    }
    if (!Loaded.Found)
        return;
    const TVoucherDetail& d = Loaded;
    setCode(cmbStatus, d.Status);
    setCode(cmbVoucherType, d.VoucherType);
    setCode(cmbTxTp, d.DocTxTp);
    setCode(cmbTillNo, d.TillNo);
    setCode(cmbPaidTxTp, d.PaidTxTp);
    setCode(cmbPaidTillNo, d.PaidTillNo);
    setCode(cmbBaseBranch, d.BaseBranch);
    setCode(cmbTargetBranch, d.TargetBranch);
    chkCashed->setChecked(d.Cashed.trimmed() == QLatin1String("Y"));
    edVoucherNo->setText(d.VoucherNo.trimmed());
    edDateCreated->setText(d.DateCreated);
    edDescription->setText(d.Description);
    edAmount->setText(amountText(d.Amount));
    edVAT->setText(amountText(d.VAT));
    edExpiryDate->setText(d.VoucherExpDate);
    edReference->setText(d.ReferenceNo);
    edDocNo->setText(d.DocNo);
    edPaidDate->setText(d.PaidDate);
    edPaidDocNo->setText(d.PaidDocNo);
    edAccount->setText(d.Account);
    edName->setText(d.Name);
    const QString addresses[4] = {d.Address1, d.Address2, d.Address3, d.Address4};
    for (int i = 0; i < 4; ++i)
        edAddress[i]->setText(addresses[i]);
    edIDNo->setText(d.IDNo);
    edTelephone->setText(d.Phone);
    edEMail->setText(d.EMail);
    edBaseNo->setText(d.BaseVoucherNo);
    edBaseAmount->setText(amountText(d.BaseVoucherAmnt));
    edTargetNo->setText(d.TargetVoucherNo);
    edTargetAmount->setText(amountText(d.TargetVoucherAmnt));
    edVoucherKey->setText(d.VoucherKey);
    edDTODate->setText(d.DTODate);
    edDTOTime->setText(d.DTOTime);
    edDTOUser->setText(d.DTOUser);
    edDTOMacID->setText(d.DTOMacID);
    // The cell number starts from the same stored phone number as the telephone field. From here
    // on the two fields are separate, and readInput passes both.
    edCellNo->setText(d.Phone);
    edRecipient->setText(d.RetnCounterNo);
    edDocTotal->setText(amountText(d.PaidTotalIncl));
    edDocVAT->setText(amountText(d.PaidTotalVAT));
    // An ExternalNo of S ticks the SMS box. The box can be used only while the status is U, so a
    // paid or stopped voucher shows it disabled.
    grpSMS->setChecked(d.ExternalNo.trimmed() == QLatin1String("S"));
    grpSMS->setEnabled(d.Status.trimmed() == QLatin1String("U"));
    // For a redeemed voucher the lines of the paying document are put into the items grid at once.
    // ShowItems leaves them there when the voucher has no issuing document, and replaces them when
    // it has one.
    if (!d.PaidDocNo.trimmed().isEmpty())
        fillItems(vch_PaidDocumentLinesSql(),
                  {xCO, d.PaidSourceBranch, d.PaidTxTp, d.PaidDocNo}, "999999", "DOCDetails :-", "BrowseItems");
}

// Fills the items grid from any query that delivers the six fields read below. The caller gives
// the error number, table and routine, so that a message names the read that failed. The
// parameters are passed in list order and must follow the SQL.
void TfrmPOS930A::fillItems(const QString& sql, const QStringList& params, const QString& errorNo,
                            const QString& table, const QString& routine)
{
    // The rows are cleared before the query runs, so after an error the grid is empty and does not
    // show the lines of another document.
    grdItems->setRowCount(0);
    TQuery q(QStringLiteral("qryItems"), &qData->Corvane);
    q.SQL << sql;
    q.Params = params;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(errorNo, "SQL Error on Table: " + table + "\r" + e.Message, kScreen, routine);
        return;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const int r = grdItems->rowCount();
        grdItems->insertRow(r);
        // The cells follow the column headings from left to right; quantity, prices and VAT are
        // formatted with two decimals.
        const QStringList cells{q.FieldByName("StockCode").AsString(), q.FieldByName("Description1").AsString(),
                                sg_FormatAmount(q.FieldByName("Quantity").AsFloat(), 2, true),
                                sg_FormatAmount(q.FieldByName("PriceIncl").AsFloat(), 2, true),
                                sg_FormatAmount(q.FieldByName("LineTotalIncl").AsFloat(), 2, true),
                                sg_FormatAmount(q.FieldByName("LineVAT").AsFloat(), 2, true)};
        for (int c = 0; c < cells.size(); ++c)
            grdItems->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

// Shows the lines of the document that issued the voucher. It needs both a transaction type and a
// document number; if one is missing it returns before the grid is touched.
void TfrmPOS930A::ShowItems()
{
    const QString txTp = codeOf(cmbTxTp), docNo = edDocNo->text().trimmed();
    if (txTp.isEmpty() || docNo.isEmpty())
        return;
    fillItems(vch_DebtorDocumentLinesSql(),
              {xCO, xSHDEB, txTp, docNo}, "9999999", "DOCDETAILS", "pgPage3Enter");
    grdItems->setFocus();
}

// Works out the VAT anew while the amount is typed. Blank, unreadable, zero or negative text
// leaves the VAT field as it stands, so half-typed input such as a lone minus sign does not
// disturb it.
void TfrmPOS930A::AmountChanged()
{
    bool ok = false;
    const double amount = edAmount->text().trimmed().toDouble(&ok);
    if (ok && amount > 0)
        edVAT->setText(amountText(vchd_VATOf(amount)));
}

// Checks the account and fills in the customer. A question mark opens the debtor selection, a
// blank field is accepted without a lookup, and an account for which no name is found counts as
// invalid and gets the focus back.
void TfrmPOS930A::AccountExit()
{
    const QString account = edAccount->text().trimmed();
    if (account == QLatin1String("?")) {
        QString chosen;
        deb_SelectDebtor(QStringLiteral("?"), chosen);
        edAccount->setText(chosen.trimmed());
        if (chosen.trimmed().isEmpty())
            return;
    }
    if (edAccount->text().trimmed().isEmpty())
        return;
    QString name;
    deb_GetDebtorName(edAccount->text().trimmed(), name);
    // Written before the check, so an invalid account does not keep showing the name of the debtor
    // before it.
    edName->setText(name);
    if (name.trimmed().isEmpty()) {
        sg_StatusMessage("Error", QStringLiteral("Account Number Entered is INVALID"), StatusBar, 1);
        edAccount->setFocus();
        return;
    }
    // The address of the debtor in the branch whose debtors this branch uses.
    TQuery q(QStringLiteral("qryDebtor"), &qData->Corvane);
    vch_PrepareDebtor(q, edAccount->text().trimmed(), xSHDEB);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: DEBMASTER\r" + e.Message, kScreen, "ExtractData");
        return;
    }
    // Without a row for the debtor the address lines keep their content. BusAddress1 to
    // BusAddress4 go to the array places 0 to 3.
    if (!q.IsEmpty())
        for (int i = 0; i < 4; ++i)
            edAddress[i]->setText(q.FieldByName(QString("BusAddress%1").arg(i + 1)).AsString());
    edIDNo->setFocus();
}

// Collects the screen into one structure without checking or changing the dialog. Amount and VAT
// are passed on as text, so judging what was typed is left to the vchd_ functions.
TVoucherInput TfrmPOS930A::readInput() const
{
    TVoucherInput in;
    in.VoucherType = codeOf(cmbVoucherType);
    in.Description = edDescription->text();
    in.DateCreated = edDateCreated->text();
    // An untouched date mask reads as two slashes and becomes an empty date, meaning no expiry
    // date was entered. A complete date such as 2030/01/31 is passed as it is, and so is a partly
    // filled one, which is then up to the validation.
    in.VoucherExpDate = edExpiryDate->text().remove('_').trimmed() == QLatin1String("//") ? QString()
                                                                                          : edExpiryDate->text();
    in.ReferenceNo = edReference->text();
    in.VoucherTxTp = codeOf(cmbTxTp);
    in.AmountText = edAmount->text();
    in.VATText = edVAT->text();
    in.Account = edAccount->text();
    in.Name = edName->text();
    in.Address1 = edAddress[0]->text();
    in.Address2 = edAddress[1]->text();
    in.Address3 = edAddress[2]->text();
    in.Address4 = edAddress[3]->text();
    in.IDNo = edIDNo->text();
    in.Phone = edTelephone->text();
    in.EMail = edEMail->text();
    in.Cashed = chkCashed->isChecked();
    in.SmsTicked = grpSMS->isChecked();
    in.CellNo = edCellNo->text();
    in.RecipientName = edRecipient->text();
    return in;
}

// Validation comes before the question, so the user confirms only input that was accepted. After
// that each mode has its own branch: accept closes the dialog when the work is done, and a plain
// return keeps it open with the input.
void TfrmPOS930A::Save()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (xFunction == 4)
        return;
    const TVoucherInput in = readInput();
    // A new voucher has no record yet, so it is judged as unpaid. The other modes are judged by
    // the status read when the dialog opened.
    const TVoucherRefusal r = vchd_Validate(xFunction, in, xFunction == 1 ? QStringLiteral("U") : Loaded.Status);
    if (!r.text.isEmpty()) {
        sg_StatusMessage(r.kind, r.text, StatusBar, 1);
        // The page is changed before the focus is set, because a field on a hidden page cannot be
        // seen or typed in. The field is found by its object name; an unknown name simply moves no
        // focus.
        if (r.customerPage)
            pgcMain->setCurrentWidget(tabCustomer);
        if (auto* w = findChild<QWidget*>(r.focus))
            w->setFocus();
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("Vouchers"), QStringLiteral("Save Date ?")))
        return;

    QString error;
    if (xFunction == 2) {
        if (!Loaded.Found)
            return;
        // Loaded goes along with the new input so that the update can tell when the stored status
        // is no longer the one read at the start. In that case nothing is closed and the refusal
        // is shown.
        const TVoucherUpdate u = vchd_Update(Loaded, in, error);
        if (u == TVoucherUpdate::StatusChanged) {
            sg_StatusMessage("Error", vchd_UpdateRefusal(), StatusBar, 1);
            return;
        }
        if (u == TVoucherUpdate::Failed) {
            // The input stays on the screen for another try.
            if (!error.isEmpty())
                sg_ShowError("999999", error, kScreen, "acSaveExecute");
            return;
        }
        sg_ShowInformation("Voucher details for " + edVoucherNo->text() + ": Saved Successfully ", 0);
        accept();
    } else if (xFunction == 3) {
        // With no record found there is nothing to delete, and the dialog closes without a
        // message.
        if (!Loaded.Found) {
            accept();
            return;
        }
        // A voucher that turns out to be redeemed is refused and the dialog stays open. Failed
        // without an error text returns silently.
        const TVoucherDelete d = vchd_Delete(Loaded, error);
        if (d == TVoucherDelete::Redeemed) {
            sg_StatusMessage("Error", vchd_DeleteRefusal(), StatusBar, 1);
            return;
        }
        if (d == TVoucherDelete::Failed) {
            if (!error.isEmpty())
                sg_ShowError("999999", error, kScreen, "acSaveExecute");
            return;
        }
        accept();
    } else if (xFunction == 1) {
        QString voucherNo;
        const TVoucherAdd a = vchd_AddNew(in, voucherNo, error);
        if (a == TVoucherAdd::NoNumber) {
            sg_StatusMessage("Error", QStringLiteral("Error Generating Voucher No"), StatusBar, 1);
            reject();
            return;
        }
        if (a == TVoucherAdd::Refused) {
            sg_ShowError("999999", error, kScreen, "AddData");
            return;
        }
        if (a == TVoucherAdd::Failed)
            return;   // reported by the data module; the input stays
        // The number exists only once the voucher has been added. It is put on the screen first
        // because the message below takes it from the field.
        edVoucherNo->setText(voucherNo);
        sg_ShowInformation("Voucher details for " + edVoucherNo->text() + ": Saved Successfully ", 0);
        // The voucher is already stored at this point, so answering no skips only the slip.
        if (sg_AskYesNo(QStringLiteral("Print voucher"),
                        QStringLiteral("Do You want to Print the Voucher ?\rMake sure the Slip printer is Working")))
            PrintVoucherSlip(voucherNo);
        accept();
    }
}

// Sends the SMS of a stored voucher again. It works from xRecID, so changes typed on the screen
// but not saved are not handed over. A new voucher, or one that was not found, has nothing to
// send.
void TfrmPOS930A::ResendSMS()
{
    if (xFunction == 1 || !Loaded.Found)
        return;
    if (!sg_AskYesNo(QStringLiteral("SEND SMS"), QStringLiteral("Re-Send the Voucher SMS ?")))
        return;
    // A re-send copies the voucher's key: the re-print right.
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 19, "Y"))
        return;
    const TVoucherSmsOutcome out = vchd_SendSMS(xRecID);
    // An error is shown as a message and ends the method. Otherwise a successful send first clears
    // the old status text, and only then is the new status written; the other way round the new
    // text would be wiped.
    if (!out.error.isEmpty()) {
        sg_ShowError("999-99", out.error, kScreen, "Send_SMS");
        return;
    }
    if (out.sent)
        sg_ClearStatusMessage(StatusBar, 1);
    if (!out.status.isEmpty())
        sg_StatusMessage(out.kind, out.status, StatusBar, 1);
}

// Opens the dialog modally for a request with xFunction and xRecID, and returns when the user
// closes it. The answer is always empty, so the caller has to read its own data again to see a
// change.
void TfrmPOS930A::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmPOS930A f(r.field("xFunction").toInt(), r.field("xRecID").toInt(), QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
}
