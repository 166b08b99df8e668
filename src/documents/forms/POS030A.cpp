/*
 * Builds and runs the entry dialog for one debtor cheque. The caller sets xFunction, xRecID and
 * the account before exec; the first show event then runs FormShow, which fills defaults and
 * combos and, for a change or delete, loads the stored row over them. Saving takes one snapshot of
 * the fields through ReadInput, checks it with chq_Validate unless deleting, and passes it to
 * chq_Save. The dialog closes as accepted after a successful store, so the caller sees OK; a
 * refusal or failure leaves it open.
 */
#include "POS030A.h"

#include "DataQuery.h"
#include "SysDocReads.h"
#include "DataUQOR.h"
#include "SysDeb.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS030A");

// A maxLength of 0 leaves Qt's own limit in place and a width of 0 lets the layout size the field;
// the time stamp fields pass 0 as length because they are display only.
QLineEdit* edit(QWidget* parent, const QString& name, int maxLength, int width = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

// Ten characters are exactly one yyyy/mm/dd date. The placeholder is a hint and no validator is
// attached, so a half-typed date stays in the field and reaches ReadInput as it stands.
QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = edit(parent, name, 10, 90);
    e->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    return e;
}

// Selects the item whose code (before " - ") is code; a code without an
// item is added as it is stored, so that it shows and is kept.
void selectCode(QComboBox* combo, const QString& code, const QString& caption)
{
    // The stored code is trimmed before comparing, because a padded value such as "A  " would
    // otherwise miss the item "A - ..." and be added a second time.
    const QString c = code.trimmed();
    for (int i = 0; i < combo->count(); ++i)
        if (sg_TextBefore(combo->itemText(i), "-", "Y") == c) {
            combo->setCurrentIndex(i);
            return;
        }
    // The added item is the last one, hence count() - 1. With an empty caption the bare code
    // becomes the item text, so a stored "X9" without an item shows as "X9".
    combo->addItem(caption.isEmpty() ? c : caption);
    combo->setCurrentIndex(combo->count() - 1);
}

// Cuts the text the same way selectCode does when it matches, so a code that found its item on
// loading reads back unchanged on saving.
QString codeOf(const QComboBox* combo) { return sg_TextBefore(combo->currentText(), "-", "Y"); }

} // namespace

// Creates and wires the widgets but loads no data: xFunction, xRecID and the account are assigned
// after construction, so whatever depends on them waits for FormShow.
TfrmPOS030A::TfrmPOS030A(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmPOS030A");
    setWindowTitle(QStringLiteral("Debtor Cheque Details"));

    btnSave = sg_SideBarButton(QStringLiteral("Save"), "btnSave", "F10", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnSave);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));
    // Without focus on click, pressing Save or Exit does not pull the cursor out of the account
    // field, so the click itself does not set off AccountExit.
    btnSave->setFocusPolicy(Qt::NoFocus);
    btnExit->setFocusPolicy(Qt::NoFocus);

    pnlEntry = new QWidget(this);
    pnlEntry->setObjectName("pnlEntry");
    auto* g = new QGridLayout(pnlEntry);
    g->setVerticalSpacing(3);
    int r = 0;
    // r is captured by reference, so a pair lands on the row that is current at the call, and the
    // caller raises r once a row is full. With col 2 the label goes to column 2 and the field to
    // column 3, beside the pair placed at columns 0 and 1.
    const auto put = [&](const QString& caption, QWidget* w, int col = 0, int span = 1) {
        g->addWidget(new QLabel(caption, pnlEntry), r, col);
        g->addWidget(w, r, col + 1, 1, span);
    };
    edtAccount = edit(pnlEntry, "edtAccount", 20, 120);
    sg_UpperCaseInput(edtAccount);
    btnAccSearch = new QToolButton(pnlEntry);
    btnAccSearch->setObjectName("btnAccSearch");
    btnAccSearch->setText(QStringLiteral("..."));
    // Keeps the cursor in the account field when the button is clicked; otherwise leaving the
    // field would run AccountExit on the unfinished text before the search opens.
    btnAccSearch->setFocusPolicy(Qt::NoFocus);
    edtName = edit(pnlEntry, "edtName", 50);
    // The name is not typed: it comes from xAccName at the start and from AccountExit after a
    // lookup.
    edtName->setReadOnly(true);
    edtName->setFocusPolicy(Qt::NoFocus);
    auto* acc = new QHBoxLayout;
    acc->addWidget(edtAccount);
    acc->addWidget(btnAccSearch);
    acc->addWidget(edtName, 1);
    g->addWidget(new QLabel(QStringLiteral("Account"), pnlEntry), r, 0);
    g->addLayout(acc, r++, 1, 1, 3);
    edtTranDate = dateEdit(pnlEntry, "edtTranDate");
    put(QStringLiteral("Transaction Date"), edtTranDate);
    ++r;

    auto* grpCheque = new QGroupBox(QStringLiteral("Cheq. Details"), pnlEntry);
    auto* cg = new QGridLayout(grpCheque);
    cg->setVerticalSpacing(3);
    edtCheqNo = edit(grpCheque, "edtCheqNo", 20, 140);
    edtCheqAccNo = edit(grpCheque, "edtCheqAccNo", 20, 140);
    edtCheqName = edit(grpCheque, "edtCheqName", 50);
    edtCheqBank = edit(grpCheque, "edtCheqBank", 50);
    edtCheqDate = dateEdit(grpCheque, "edtCheqDate");
    int c = 0;
    for (const auto& [caption, w] : {std::pair<QString, QWidget*>{"Cheq.No", edtCheqNo}, {"Cheq.Acc.No", edtCheqAccNo},
                                     {"Name on Cheq.", edtCheqName}, {"Bank Name", edtCheqBank},
                                     {"Date on Cheq.", edtCheqDate}}) {
        cg->addWidget(new QLabel(caption, grpCheque), c, 0);
        cg->addWidget(w, c++, 1);
    }
    g->addWidget(grpCheque, r++, 0, 1, 4);

    edtAmount = edit(pnlEntry, "edtAmount", 15, 120);
    edtAmount->setAlignment(Qt::AlignRight);
    // Stops keystrokes that make a minus sign or a third decimal; the C locale fixes the point as
    // decimal separator whatever the machine's settings. The length of 15 fits twelve digits, the
    // point and two decimals, as in 999999999999.99.
    auto* money = new QDoubleValidator(0, 1e12, 2, edtAmount);
    money->setNotation(QDoubleValidator::StandardNotation);
    money->setLocale(QLocale::c());
    edtAmount->setValidator(money);
    put(QStringLiteral("Cheq. AMOUNT"), edtAmount);
    edtIDNo = edit(pnlEntry, "edtIDNo", 20, 160);
    put(QStringLiteral("ID.No."), edtIDNo, 2);
    ++r;
    edtPhone = edit(pnlEntry, "edtPhone", 20, 160);
    put(QStringLiteral("Telephone"), edtPhone);
    cbxStatus = new QComboBox(pnlEntry);
    cbxStatus->setObjectName("cbxStatus");
    put(QStringLiteral("Status"), cbxStatus, 2);
    ++r;
    chkPostDated = new QCheckBox(QStringLiteral("Post Dated"), pnlEntry);
    chkPostDated->setObjectName("chkPostDated");
    g->addWidget(chkPostDated, r, 1);
    edtDepositDate = dateEdit(pnlEntry, "edtDepositDate");
    put(QStringLiteral("Deposit Date"), edtDepositDate, 2);
    ++r;
    edtReschedule = dateEdit(pnlEntry, "edtReschedule");
    put(QStringLiteral("Re-Scheduled"), edtReschedule);
    edtSupervisor = edit(pnlEntry, "edtSupervisor", 10, 100);
    // Filled by code, from the session for a new cheque and from the stored row otherwise, yet
    // ReadInput still passes it on with the rest.
    edtSupervisor->setReadOnly(true);
    edtSupervisor->setFocusPolicy(Qt::NoFocus);
    put(QStringLiteral("Supervisor"), edtSupervisor, 2);
    ++r;
    edtComment = edit(pnlEntry, "edtComment", 100);
    put(QStringLiteral("Comment"), edtComment, 0, 3);
    ++r;

    grpDocument = new QGroupBox(QStringLiteral("Document Details"), pnlEntry);
    grpDocument->setObjectName("grpDocument");
    auto* dg = new QGridLayout(grpDocument);
    edtDocNo = edit(grpDocument, "edtDocNo", 15, 140);
    cbxTillNo = new QComboBox(grpDocument);
    cbxTillNo->setObjectName("cbxTillNo");
    cbxDocTxTp = new QComboBox(grpDocument);
    cbxDocTxTp->setObjectName("cbxDocTxTp");
    dg->addWidget(new QLabel(QStringLiteral("Document No."), grpDocument), 0, 0);
    dg->addWidget(edtDocNo, 0, 1);
    dg->addWidget(new QLabel(QStringLiteral("Till No."), grpDocument), 0, 2);
    dg->addWidget(cbxTillNo, 0, 3);
    dg->addWidget(new QLabel(QStringLiteral("Doc.TxTp"), grpDocument), 1, 0);
    dg->addWidget(cbxDocTxTp, 1, 1, 1, 3);
    // The document fields are for viewing here. Disabled widgets still return their contents, so
    // ReadInput sends the loaded values back with a change instead of blanks.
    grpDocument->setEnabled(false);
    g->addWidget(grpDocument, r++, 0, 1, 4);

    // These fields are filled by ExtractData alone and left out of ReadInput, so they stay empty
    // for a new cheque and what they show is not sent back on a save.
    auto* grpStamp = new QGroupBox(QStringLiteral("Time Stamp"), this);
    auto* sg = new QHBoxLayout(grpStamp);
    edtDTODate = edit(grpStamp, "edtDTODate", 0, 90);
    edtDTOTime = edit(grpStamp, "edtDTOTime", 0, 70);
    edtDTOUser = edit(grpStamp, "edtDTOUser", 0, 90);
    edtDTOMacID = edit(grpStamp, "edtDTOMacID", 0, 140);
    for (const auto& [caption, e] : {std::pair<QString, QLineEdit*>{"Date", edtDTODate}, {"Time", edtDTOTime},
                                     {"User Code", edtDTOUser}, {"Machine ID", edtDTOMacID}}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        sg->addWidget(new QLabel(caption, grpStamp));
        sg->addWidget(e);
    }
    sg->addStretch();

    StatusBar = new TStatusBar(this);
    // Panel 0 carries the screen code and panel 1 the messages; the status calls below pass 1, so
    // the order of these two lines matters.
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addWidget(pnlEntry, 1);
    right->addWidget(grpStamp);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(760, 560);

    const TSlotGuard guard(kScreen);
    connect(btnSave, &QToolButton::clicked, this, guard("dxSaveClick", [this] { dxSaveClick(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { btnCancelClick(); }));
    connect(btnAccSearch, &QToolButton::clicked, this, guard("btnAccSearchClick", [this] { AccountSearch(); }));
    // editingFinished comes on Return and on leaving the field, but not from setText, which is why
    // AccountSearch calls AccountExit itself.
    connect(edtAccount, &QLineEdit::editingFinished, this, guard("edtAccountExit", [this] { AccountExit(); }));
    // F10 clicks the button rather than calling dxSaveClick, so key and mouse share one guarded
    // path.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, btnSave, &QToolButton::click);
}

TfrmPOS030A::~TfrmPOS030A() = default;

void TfrmPOS030A::showEvent(QShowEvent* e)
{
    TEntryDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before FormShow runs, so a later show event, such as one after the dialog was hidden,
    // cannot load again over what the user has typed.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// Order matters: defaults and combo items come first, then ExtractData overwrites them from the
// row, and the mode settings close the setup. Were the combos filled after ExtractData, the
// selected codes would be lost.
void TfrmPOS030A::FormShow()
{
    // Repeated here so that a direct call before the dialog is shown also counts as the one load.
    m_shown = true;
    const QString today = sg_GetDate(0);
    edtTranDate->setText(today);
    edtCheqDate->setText(today);
    edtSupervisor->setText(xSupervisor);
    cbxStatus->clear();
    cbxStatus->addItems(chq_StatusItems());
    cbxStatus->setCurrentIndex(0);
    sld_LoadCombo(QStringLiteral("SYSTXTP"), cbxDocTxTp, QStringLiteral("*BLANK*"), QString(), QString(), QString());
    sld_LoadCombo(QStringLiteral("POSTILLMASTER"), cbxTillNo, QStringLiteral("*BLANK*"), QString(), QString(),
                  QString());
    edtAccount->setText(xAccount);
    edtName->setText(xAccName);
    // An existing cheque keeps its account: the field is locked and the search disabled, and
    // AccountExit returns early for a read-only field.
    if (xFunction == 2 || xFunction == 3) {
        edtAccount->setReadOnly(true);
        edtAccount->setFocusPolicy(Qt::NoFocus);
        btnAccSearch->setEnabled(false);
        ExtractData();
    }
    if (xFunction == 3) {
        // Disabling the panel locks the entry fields in one step, while Save sits outside it and
        // stays usable, now as the delete confirmation.
        pnlEntry->setEnabled(false);
        btnSave->setText(QStringLiteral("Delete"));
        sg_StatusMessage("Error", QStringLiteral("PRESS [F10] to DELETE"), StatusBar, 1);
    } else if (xFunction == 1) {
        edtAccount->setFocus();
    } else {
        edtTranDate->setFocus();
    }
}

// Reads the row of xRecID into the widgets. It relies on FormShow having filled the combos, since
// selectCode looks for the stored codes among their items.
void TfrmPOS030A::ExtractData()
{
    TQuery q(QStringLiteral("qryCheque"), &qData->Corvane);
    doc_PrepareCheque(q, xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on POSCHEQMST\r" + e.Message, kScreen, "ExtractData");
        return;
    }
    if (q.Eof())
        return;
    const auto text = [&](const char* column) { return q.FieldByName(column).AsString(); };
    edtTranDate->setText(text("TranDate"));
    edtCheqDate->setText(text("CheqDate"));
    edtCheqNo->setText(text("CheqNo"));
    edtCheqAccNo->setText(text("CheqAccNo"));
    edtCheqName->setText(text("CheqName"));
    edtCheqBank->setText(text("CheqBank"));
    edtPhone->setText(text("Phone"));
    edtIDNo->setText(text("IDNo"));
    edtAmount->setText(sg_FormatAmount(q.FieldByName("Amount").AsFloat(), 2));
    edtSupervisor->setText(text("Supervisor"));
    edtDocNo->setText(text("DocNo"));
    edtDepositDate->setText(text("DepositDate"));
    edtReschedule->setText(text("RescheduleDate"));
    edtComment->setText(text("Comment"));
    // A stored "y" or "Y " counts as post-dated; a blank or another value clears the box.
    chkPostDated->setChecked(text("PDCINDICATOR").trimmed().toUpper() == QLatin1String("Y"));
    const QString status = text("Status");
    selectCode(cbxStatus, status, chq_StatusItem(status));
    // A blank code is skipped, here and for the till, because selectCode would add an empty item
    // when none matches.
    if (!text("DocTxTp").trimmed().isEmpty())
        selectCode(cbxDocTxTp, text("DocTxTp"), QString());
    if (!text("TillNo").trimmed().isEmpty())
        selectCode(cbxTillNo, text("TillNo"), QString());
    edtDTODate->setText(text("DTODate"));
    edtDTOTime->setText(text("DTOTime"));
    edtDTOUser->setText(text("DTOUser"));
    edtDTOMacID->setText(text("DTOMacID"));
}

void TfrmPOS030A::AccountSearch()
{
    QString account;
    // A lone "?" is the request to search, not part of an account, so the search gets an empty
    // start value; other text is handed over as typed.
    deb_SelectDebtor(edtAccount->text() == QLatin1String("?") ? QString() : edtAccount->text(), account);
    // No account chosen: the field and name stay as they were.
    if (account.trimmed().isEmpty())
        return;
    edtAccount->setText(account);
    AccountExit();
    edtIDNo->setFocus();
}

// Runs when the account field is left and again after a search. An account counts as valid when
// deb_GetDebtorName yields a name that is not blank.
void TfrmPOS030A::AccountExit()
{
    if (edtAccount->isReadOnly())
        return;
    if (edtAccount->text().trimmed() == QLatin1String("?")) {
        // Cleared first, so that a cancelled search leaves an empty field rather than the "?". A
        // chosen account has already been checked through AccountSearch, hence the return.
        edtAccount->clear();
        AccountSearch();
        return;
    }
    const QString account = edtAccount->text().trimmed();
    if (account.isEmpty()) {
        // The name goes too, so that a previous debtor's name does not stand beside an empty
        // account.
        edtName->clear();
        edtAccount->setFocus();
        return;
    }
    QString name;
    deb_GetDebtorName(account, name);
    edtName->setText(name);
    if (name.trimmed().isEmpty()) {
        sg_StatusMessage("Error", QStringLiteral("Account Number Entered is INVALID"), StatusBar, 1);
        edtAccount->setFocus();
        return;
    }
    // Removes the message a previous invalid account may have left.
    sg_ClearStatusMessage(StatusBar, 1);
}

// Copies the widgets without checking them. The amount stays text, and the combos give their
// codes, not the captions shown.
TChequeInput TfrmPOS030A::ReadInput() const
{
    TChequeInput in;
    in.TranDate = edtTranDate->text();
    in.Account = edtAccount->text();
    in.Name = edtName->text();
    in.CheqDate = edtCheqDate->text();
    in.CheqNo = edtCheqNo->text();
    in.CheqAccNo = edtCheqAccNo->text();
    in.CheqName = edtCheqName->text();
    in.CheqBank = edtCheqBank->text();
    in.Phone = edtPhone->text();
    in.IDNo = edtIDNo->text();
    in.AmountText = edtAmount->text();
    in.Supervisor = edtSupervisor->text();
    in.DocTxTp = codeOf(cbxDocTxTp);
    in.DocNo = edtDocNo->text();
    in.TillNo = codeOf(cbxTillNo);
    in.DepositDate = edtDepositDate->text();
    in.Status = codeOf(cbxStatus);
    in.RescheduleDate = edtReschedule->text();
    in.Comment = edtComment->text();
    in.PostDated = chkPostDated->isChecked();
    return in;
}

// The keys must match the Field names that chq_Validate puts in a refusal. An unlisted name yields
// a null pointer, in which case dxSaveClick shows the message and leaves the cursor alone.
QWidget* TfrmPOS030A::fieldOf(const QString& name) const
{
    const QHash<QString, QWidget*> fields = {
        {"TranDate", edtTranDate}, {"CheqDate", edtCheqDate},   {"CheqNo", edtCheqNo},
        {"Amount", edtAmount},     {"Account", edtAccount},     {"Phone", edtPhone},
        {"IDNo", edtIDNo},         {"CheqAccNo", edtCheqAccNo}, {"CheqName", edtCheqName},
        {"CheqBank", edtCheqBank}};
    return fields.value(name);
}

void TfrmPOS030A::dxSaveClick()
{
    // Validation and store work on this one snapshot, so what was checked is what is saved.
    const TChequeInput in = ReadInput();
    if (xFunction != 3) {
        const TChequeRefusal refusal = chq_Validate(in);
        if (refusal.Refused()) {
            sg_StatusMessage("Error", refusal.Message, StatusBar, 1);
            if (QWidget* w = fieldOf(refusal.Field))
                w->setFocus();
            return;
        }
    }
    bool saved = false;
    try {
        saved = xFunction == 1 ? InsertCheque(in) : xFunction == 2 ? UpdateCheque(in) : DeleteCheque();
    } catch (const std::exception& e) {
        sg_ShowError("999999", "Error on POSCHEQMST\r" + QString::fromUtf8(e.what()), kScreen, "dxSaveClick");
        return;
    }
    // A failed batch was reported by the data module; what was typed stays.
    if (saved)
        accept();
}

// The record ID is 0 because a new cheque has no row yet; the other two stores pass xRecID.
bool TfrmPOS030A::InsertCheque(const TChequeInput& in) { return chq_Save(1, 0, in); }

bool TfrmPOS030A::UpdateCheque(const TChequeInput& in) { return chq_Save(2, xRecID, in); }

// An empty input goes along, since the row to delete is named by xRecID.
bool TfrmPOS030A::DeleteCheque() { return chq_Save(3, xRecID, TChequeInput{}); }

void TfrmPOS030A::btnCancelClick() { reject(); }

void TfrmPOS030A::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        // The dialog lives on the stack for one request, so no state carries over to the next. The
        // fields must be set before exec, because showing the dialog triggers the load that reads
        // them.
        TfrmPOS030A f;
        f.xFunction = r.field("xFunction").toInt();
        f.xRecID = r.field("xRecID").toInt();
        f.xAccount = r.field("xAccount");
        f.xAccName = r.field("xAccName");
        f.move(sg_CentreLeft(&f, 1), sg_CentreTop(&f, 1));
        const int result = f.exec();
        TDialogAnswer a;
        a.Result = result == QDialog::Accepted ? QStringLiteral("OK") : QStringLiteral("CANCEL");
        return a;
    });
}
