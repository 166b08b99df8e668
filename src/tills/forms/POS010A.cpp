/*
 * Edits one till, or shows one row of its history. The first show copies the function (1 add, 2
 * update, 4 history) and the RecID from globals and prepares the form; except for an add,
 * ExtractData then fills it. Widgets that map straight to a column sit in m_fields, so loading and
 * reading back walk the same map, while the combos, the express group and the message are handled
 * one by one. Save takes the values from ReadFields through tm_ValidateTill and a question to
 * tm_SaveTill, then sets xDataChanged so that the till list rereads itself.
 */
#include "POS010A.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysLogIn.h"
#include "SysMDI.h"
#include "SysSession.h"
#include "SysSQLBuild.h"
#include "SysStatusBar.h"
#include "SysTillCodes.h"
#include "SysTillMaster.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS010A");

QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setFixedWidth(width);
    return e;
}

// The code before " - " of a combo item.
QString codeOf(const QComboBox* combo) { return sg_TextBefore(combo->currentText(), "-", "Y"); }

// Selects the first item whose code equals the given one. An empty or unknown code leaves the
// combo as it was, so a caller that wants "nothing selected" has to set index -1 beforehand.
void selectCode(QComboBox* combo, const QString& code)
{
    if (code.trimmed().isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i)
        if (sg_TextBefore(combo->itemText(i), "-", "Y") == code.trimmed()) {
            combo->setCurrentIndex(i);
            return;
        }
}

// Column name and caption of each check box. The name gives both the object name and the m_fields
// key, for example chkReturnTill and returntill, so a flag added here is loaded and read back
// without further code.
const QList<QPair<const char*, const char*>> kFlags{
    {"ReturnTill", "Returns Till"},
    {"ReturnVouchers", "Activate Returns Vouchers"},
    {"ReliefTill", "Relief Till"},
    {"AdminTill", "Admin Till"},
    {"SysLock", "Force Lock [System Reserved]"},
    {"ParkSalesOnly", "Back-Office Till (Park Sales Only)"},
    {"TellerTill", "Back-Office Teller Till"},
    {"OffLineTill", "Offline Till"}};
} // namespace

TfrmPOS010A::TfrmPOS010A(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Till Master Maintenance"));

    // ---- header
    pnlHeader = new QGroupBox(this);
    edTillNo = sg_CodeEdit(pnlHeader, "edTillNo", false, 5);
    edTillNo->setFixedWidth(70);
    edName = lineEdit(pnlHeader, "edName", 30, 220);
    cbStatus = new QComboBox(pnlHeader);
    cbStatus->setObjectName("cbStatus");
    cbStatus->addItems(tcd_StatusItems());
    edDefaultName = lineEdit(pnlHeader, "edDefaultName", 30, 220);
    edCashupDate = lineEdit(pnlHeader, "edCashupDate", 10, 90);
    edCashupDate->setReadOnly(true);
    lblCashupDate = new QLabel(QStringLiteral("Cashup Date"), pnlHeader);
    auto* hg = new QGridLayout(pnlHeader);
    hg->addWidget(new QLabel(QStringLiteral("Till No."), pnlHeader), 0, 0);
    hg->addWidget(edTillNo, 0, 1);
    hg->addWidget(new QLabel(QStringLiteral("Till Status"), pnlHeader), 0, 2);
    hg->addWidget(cbStatus, 0, 3);
    hg->addWidget(lblCashupDate, 0, 4);
    hg->addWidget(edCashupDate, 0, 5);
    hg->addWidget(new QLabel(QStringLiteral("Cashiers Name"), pnlHeader), 1, 0);
    hg->addWidget(edName, 1, 1);
    hg->addWidget(new QLabel(QStringLiteral("Default Name"), pnlHeader), 1, 2);
    hg->addWidget(edDefaultName, 1, 3);
    hg->setColumnStretch(6, 1);
    // The keys are column names in lower case, and ExtractData and ReadFields hand them to
    // TTillRow as they are. A widget left out of the map, such as edCashupDate, is neither filled
    // nor read by their loops.
    m_fields.insert("tillno", edTillNo);
    m_fields.insert("name", edName);
    m_fields.insert("defaultname", edDefaultName);

    // ---- page "Current Values"
    pages = new QTabWidget(this);
    auto* current = new QWidget(pages);
    pnlFloats = amountPanel(QStringLiteral("Float Values"),
                            {{"OpenFloat", "Opening Float"}, {"CloseFloat", "Closing Float"},
                             {"DefaultFloat", "Default Float"}},
                            1);
    pnlPickups = amountPanel(QString(),
                             {{"Pickups", "Pickups"}, {"Payouts", "Payouts"}, {"RoundingDown", "Rounding Down"},
                              {"RoundingUP", "Rounding UP"}},
                             1);
    edVoidCount = lineEdit(pnlPickups, "edVoidCount", 9, 100);
    // Nine digits at most, so the largest value, 999999999, still fits a 32-bit int. The box can
    // also be left empty, which ReadFields turns into 0.
    edVoidCount->setValidator(new QIntValidator(0, 999999999, edVoidCount));
    edVoidCount->setAlignment(Qt::AlignRight);
    // The cast holds because amountPanel was called with one column and made the form layout the
    // box's own; with two columns the box has a QHBoxLayout instead.
    static_cast<QFormLayout*>(pnlPickups->layout())->addRow(QStringLiteral("Void Count"), edVoidCount);
    m_fields.insert("voidcount", edVoidCount);
    // With two columns the nine tender amounts stand on the left and the five CCY amounts on the
    // right, the latter hidden until ShowCurrencyFields.
    pnlTillValues = amountPanel(QStringLiteral("Till Values"),
                                {{"Cash", "Cash"},
                                 {"Cheques", "Cheques"},
                                 {"CreditCards", "Credit Cards"},
                                 {"Vouchers", "Vouchers"},
                                 {"Transfers", "Transfers"},
                                 {"TenderAmount1", "Tender 1"},
                                 {"TenderAmount2", "Tender 2"},
                                 {"TenderAmount3", "Tender 3"},
                                 {"TenderAmount4", "Tender 4"},
                                 {"CCYAmount1", "Currency 1"},
                                 {"CCYAmount2", "Currency 2"},
                                 {"CCYAmount3", "Currency 3"},
                                 {"CCYAmount4", "Currency 4"},
                                 {"CCYAmount5", "Currency 5"}},
                                2);
    auto* indicators = new QGroupBox(QStringLiteral("Till Indicators"), current);
    auto* ig = new QVBoxLayout(indicators);
    for (const auto& f : kFlags) {
        auto* c = new QCheckBox(QString::fromLatin1(f.second), indicators);
        c->setObjectName(QStringLiteral("chk") + QString::fromLatin1(f.first));
        ig->addWidget(c);
        m_fields.insert(QString::fromLatin1(f.first).toLower(), c);
    }
    // Has to follow the loop above, which puts the check box into m_fields.
    chkOffline = static_cast<QCheckBox*>(Field("OffLineTill"));
    auto* maxSale = new TAmountBox(indicators);
    maxSale->setObjectName("edParkSalesMaxLimit");
    m_fields.insert("parksalesmaxlimit", maxSale);
    auto* ms = new QFormLayout;
    ms->addRow(QStringLiteral("Max.Sale Value"), maxSale);
    ig->addLayout(ms);
    grpExpress = new QGroupBox(QStringLiteral("Express Till"), indicators);
    grpExpress->setObjectName("grpExpress");
    // The group's own check box is the express flag; while it is off, Qt disables the fields
    // inside.
    grpExpress->setCheckable(true);
    cbExpressStatus = new QComboBox(grpExpress);
    cbExpressStatus->setObjectName("cbExpressStatus");
    cbExpressStatus->addItems(tcd_ExpressItems());
    edLastCalled = lineEdit(grpExpress, "edLastCalled", 8, 80);
    // With this mask an empty field still returns its separators, "::", which ReadFields has to
    // allow for.
    edLastCalled->setInputMask(QStringLiteral("99:99:99"));
    edCallTill = sg_CodeEdit(grpExpress, "edCallTill", false, 5);
    auto* eg = new QFormLayout(grpExpress);
    eg->addRow(QStringLiteral("Status"), cbExpressStatus);
    eg->addRow(QStringLiteral("Last Called"), edLastCalled);
    eg->addRow(QStringLiteral("Call Till No."), edCallTill);
    ig->addWidget(grpExpress);
    cbCashDevice = new QComboBox(indicators);
    cbCashDevice->setObjectName("cbCashDevice");
    cbCashDevice->addItems(tcd_CashDeviceItems());
    auto* cd = new QFormLayout;
    cd->addRow(QStringLiteral("Card Device Attached"), cbCashDevice);
    ig->addLayout(cd);
    ig->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(pnlFloats);
    left->addWidget(pnlPickups);
    left->addStretch();
    auto* cl = new QHBoxLayout(current);
    cl->addLayout(left);
    cl->addWidget(pnlTillValues);
    cl->addWidget(indicators);
    pages->addTab(current, QStringLiteral("Current Values"));

    // ---- page "Indicators"
    auto* page2 = new QWidget(pages);
    pnlKeys = new QGroupBox(page2);
    edUnlockKey = lineEdit(pnlKeys, "edUnlockKey", 20, 160);
    edCashupNo = lineEdit(pnlKeys, "edCashupNo", 9, 100);
    edCashupNo->setValidator(new QIntValidator(0, 999999999, edCashupNo));
    auto* docPrefix = sg_CodeEdit(pnlKeys, "edDocPrefix", false, 3);
    auto* sealNo = lineEdit(pnlKeys, "edSealNo", 20, 160);
    auto* sealSecurity = lineEdit(pnlKeys, "edSealSecurity", 20, 160);
    auto* kf = new QFormLayout(pnlKeys);
    kf->addRow(QStringLiteral("Unlock Key"), edUnlockKey);
    kf->addRow(QStringLiteral("Cashup No."), edCashupNo);
    kf->addRow(QStringLiteral("Document Prefix"), docPrefix);
    kf->addRow(QStringLiteral("Seal No."), sealNo);
    kf->addRow(QStringLiteral("Seal Security"), sealSecurity);
    m_fields.insert("unlockkey", edUnlockKey);
    m_fields.insert("cashupno", edCashupNo);
    m_fields.insert("docprefix", docPrefix);
    m_fields.insert("sealno", sealNo);
    m_fields.insert("sealsecurity", sealSecurity);
    auto* cof = new QGroupBox(QStringLiteral("Default Cash Office Till"), page2);
    // Stays empty here; showEvent loads the items before ExtractData selects one.
    cbCOFTill = new QComboBox(cof);
    cbCOFTill->setObjectName("cbCOFTill");
    (new QVBoxLayout(cof))->addWidget(cbCOFTill);
    pnlCounted = amountPanel(QStringLiteral("Counted Values"),
                             {{"CashCount", "Cash"},
                              {"ChequesCount", "Cheques"},
                              {"CreditCardsCount", "Credit Cards"},
                              {"VouchersCount", "Vouchers"},
                              {"TransfersCount", "Transfers"},
                              {"Tender1Count", "Tender 1"},
                              {"Tender2Count", "Tender 2"},
                              {"Tender3Count", "Tender 3"},
                              {"Tender4Count", "Tender 4"}},
                             1);
    auto* msg = new QGroupBox(QStringLiteral("Till Message"), page2);
    // Not in m_fields, whose loops handle amount boxes, line edits and check boxes; the text is
    // loaded and read separately.
    memMessage = new QPlainTextEdit(msg);
    memMessage->setObjectName("memMessage");
    (new QVBoxLayout(msg))->addWidget(memMessage);
    auto* p2l = new QVBoxLayout;
    p2l->addWidget(pnlKeys);
    p2l->addWidget(cof);
    p2l->addStretch();
    auto* p2 = new QHBoxLayout(page2);
    p2->addLayout(p2l);
    p2->addWidget(pnlCounted);
    p2->addWidget(msg, 1);
    pages->addTab(page2, QStringLiteral("Indicators"));

    // ---- buttons and status bar
    auto* btnSave = new QPushButton(QStringLiteral("Save [F10]"), this);
    btnSave->setObjectName("btnSave");
    // Without a focus policy the button is skipped by Tab, and a click leaves the focus in the
    // field being edited.
    btnSave->setFocusPolicy(Qt::NoFocus);
    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("btnExit");
    btnExit->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 500);

    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlHeader);
    v->addWidget(pages, 1);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(940, 600);

    connect(btnSave, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "dxSaveClick", [this] { Save(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F10), "dxSaveClick", [this] { Save(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "dxExitClick", [this] { close(); });
    // These two functions have no button and are reached by their keys alone.
    til_Key(this, kCode, QKeySequence(Qt::CTRL | Qt::Key_F2), "FormKeyDown", [this] { UpdateValuesMode(); });
    til_Key(this, kCode, QKeySequence(Qt::CTRL | Qt::Key_U), "FormKeyDown", [this] { CopyUnlockKey(); });
}

// Builds a box with an amount field per entry and enters each field in m_fields, so it needs no
// other code to be loaded and read back. With two columns, names that start with "CCY" go into the
// second one; with one column they would stay in the first.
QGroupBox* TfrmPOS010A::amountPanel(const QString& title, const QList<QPair<QString, QString>>& fields, int columns)
{
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout;
    QFormLayout* second = nullptr;
    QHBoxLayout* pair = nullptr;
    if (columns == 2) {
        second = new QFormLayout;
        pair = new QHBoxLayout(box);
        pair->addLayout(form);
        pair->addLayout(second);
    } else {
        box->setLayout(form);
    }
    for (const auto& f : fields) {
        auto* a = new TAmountBox(box);
        a->setObjectName("ed" + f.first);
        m_fields.insert(f.first.toLower(), a);
        auto* label = new QLabel(f.second, box);
        (f.first.startsWith("CCY") && second ? second : form)->addRow(label, a);
        // Labels are collected in the order they are created, and ShowCurrencyFields takes the
        // label of CCYAmount1 from index 0. The CCY fields therefore have to be listed in
        // ascending order and in a single panel.
        if (f.first.startsWith("CCY")) {
            m_currencyLabels << label;
            label->hide();
            a->hide();
        }
    }
    return box;
}

// Returns null when the column's widget is of another kind, such as a check box.
TAmountBox* TfrmPOS010A::Amount(const QString& column) const { return qobject_cast<TAmountBox*>(Field(column)); }

// Sets the form up on its first show only, so showing it again does not overwrite what was typed.
// The steps depend on their order: the combo's items and the cleared selections have to be in
// place before ExtractData selects the stored codes.
void TfrmPOS010A::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        // Copied into members because the list's BuildGrid sets both globals back to 0, while Save
        // and ExtractData still need the values later.
        sFunction = xTillFunction;
        sRecID = xTillRecID;
        // ReadFields takes the hidden box as the sign to write "N", whatever was loaded into it.
        if (!sfqor_Check_OTL_Group()) {
            chkOffline->setChecked(false);
            chkOffline->hide();
        }
        ShowCurrencyFields();
        pages->setCurrentIndex(0);
        grpExpress->setChecked(false);
        sld_LoadCombo(QStringLiteral("POSCOFTillMst"), cbCOFTill, QStringLiteral("N"), QString(), QString(),
                      QString());
        // Index -1 means no choice. A till without a stored code keeps it, and ReadFields then
        // returns an empty string rather than the first item's code.
        cbCOFTill->setCurrentIndex(-1);
        cbCashDevice->setCurrentIndex(-1);
        lblCashupDate->hide();
        edCashupDate->hide();
        // An add reads no record: status C is preselected, the two counters start at 0, and the
        // value panels are open for the first amounts.
        if (sFunction == 1) {
            cbStatus->setCurrentIndex(sg_ComboIndexOf("C", cbStatus, 1));
            edCashupNo->setText(QStringLiteral("0"));
            edVoidCount->setText(QStringLiteral("0"));
            SetValuePanels(true);
            edTillNo->setFocus();
            return;
        }
        ExtractData();
        // The amounts of an existing till are shown but locked until UpdateValuesMode opens them.
        SetValuePanels(false);
        // The number of an existing till is fixed; only an add can enter one.
        edTillNo->setReadOnly(true);
        edTillNo->setFocusPolicy(Qt::NoFocus);
        edName->setFocus();
        // The history view. Save recognises this function too and closes without writing.
        if (sFunction == 4) {
            pnlHeader->setEnabled(false);
            lblCashupDate->show();
            edCashupDate->show();
            edCashupDate->setText(xRetStr[1]);
            xRetStr[1].clear();
            setWindowTitle(QStringLiteral("Till History : View Details"));
        }
    });
}

// Shows the amount fields of the company's foreign currencies, and does so only when xCOParm30 is
// "Y". Fields left hidden are still in m_fields, so their amounts are loaded and read back all the
// same.
void TfrmPOS010A::ShowCurrencyFields()
{
    if (xCOParm30 != QLatin1String("Y"))
        return;
    const QString codes[5] = {xForeignCCY1, xForeignCCY2, xForeignCCY3, xForeignCCY4, xForeignCCY5};
    // A blank code skips its slot without moving the others: with codes 1 and 3 set, CCYAmount1
    // and CCYAmount3 appear and CCYAmount2 stays hidden.
    for (int n = 0; n < 5; ++n) {
        if (codes[n].trimmed().isEmpty())
            continue;
        QString name;
        sld_GetCCYName(codes[n], name);
        m_currencyLabels[n]->setText(xRetStr[1].isEmpty() ? codes[n] : xRetStr[1]);
        m_currencyLabels[n]->show();
        Field("CCYAmount" + QString::number(n + 1))->show();
    }
}

// Opens or locks the five panels together. The header, the indicators, the default cash office
// till and the message are not among them and stay open in an update.
void TfrmPOS010A::SetValuePanels(bool on)
{
    for (QGroupBox* p : {pnlFloats, pnlPickups, pnlTillValues, pnlKeys, pnlCounted})
        p->setEnabled(on);
}

// Reads the row sRecID from the history or the master table into m_loaded, then fills the widgets
// from it. A failed read or a missing row returns before either is touched. Save also calls this
// to fetch the row again after certain refusals.
void TfrmPOS010A::ExtractData()
{
    const bool history = sFunction == 4;
    const QString table = history ? QStringLiteral("POSTillHistory") : QStringLiteral("POSTillMaster");
    TQuery q(QStringLiteral("qryTill"), &qData->Corvane);
    til_PrepareRecord(q, table, sRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("200002", "SQL Error on Table: POSTILLMASTER\r" + e.Message, kCode, "ExtractData");
        return;
    }
    if (q.IsEmpty())
        return;
    m_loaded = TTillRow::FromQuery(q);
    // The history view shows status C and no document prefix or unlock key, whatever the row
    // holds. Changing m_loaded before the loop is what makes the widgets follow.
    if (history) {
        m_loaded.Set("Status", "C");
        m_loaded.Set("DocPrefix", QString());
        m_loaded.Set("UnlockKey", QString());
    }
    const TTillRow& r = m_loaded;
    // The widget's type decides how the column is shown; a check box is ticked for exactly "Y", so
    // an empty flag counts as off.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (auto* a = qobject_cast<TAmountBox*>(it.value()))
            a->SetAmount(r.Amount(it.key()));
        else if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            e->setText(r.Text(it.key()));
        else if (auto* c = qobject_cast<QCheckBox*>(it.value()))
            c->setChecked(r.Text(it.key()) == QLatin1String("Y"));
    }
    memMessage->setPlainText(r.Text("TillMessage"));
    cbStatus->setCurrentIndex(sg_ComboIndexOf(r.Text("Status"), cbStatus, 1));
    selectCode(cbCOFTill, r.Text("COFTillNo"));
    selectCode(cbCashDevice, r.Text("CashDevice"));
    // Any value other than "N" or empty counts as an express till. ReadFields writes back just "Y"
    // or "N".
    if (r.Text("ExpressTill") != QLatin1String("N") && !r.Text("ExpressTill").isEmpty()) {
        grpExpress->setChecked(true);
        selectCode(cbExpressStatus, r.Text("ExpressStatus"));
        edLastCalled->setText(sg_SecondsToTime(r.Integer("ExpressCallTime")));
    } else {
        grpExpress->setChecked(false);
    }
}

// Gathers the whole form into a row, locked and hidden fields included, so values that cannot be
// edited come back as they were loaded. The loop mirrors the one in ExtractData; a kind of widget
// added to one has to be added to the other.
TTillRow TfrmPOS010A::ReadFields() const
{
    TTillRow v;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (auto* a = qobject_cast<TAmountBox*>(it.value()))
            v.Set(it.key(), vt_AmountText(a->Amount()));
        else if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            v.Set(it.key(), e->text().trimmed());
        else if (auto* c = qobject_cast<QCheckBox*>(it.value()))
            v.Set(it.key(), c->isChecked() ? "Y" : "N");
    }
    // The validator does not keep an emptied box from being read, so blank counters become 0 here.
    if (v.Text("CashupNo").isEmpty())
        v.Set("CashupNo", "0");
    if (v.Text("VoidCount").isEmpty())
        v.Set("VoidCount", "0");
    v.Set("TillMessage", memMessage->toPlainText());
    v.Set("Status", codeOf(cbStatus));
    v.Set("COFTillNo", cbCOFTill->currentIndex() < 0 ? QString() : codeOf(cbCOFTill));
    v.Set("CashDevice", cbCashDevice->currentIndex() < 0 ? QString() : codeOf(cbCashDevice));
    // These are the values of a till that is not an express till; the checked group overwrites
    // them below. Unticking the group thus clears the status and the call time.
    v.Set("ExpressTill", "N");
    v.Set("ExpressStatus", QString());
    v.Set("ExpressCallTime", "0");
    v.Set("ExpressCallTill", edCallTill->text().trimmed());
    if (grpExpress->isChecked()) {
        v.Set("ExpressTill", "Y");
        v.Set("ExpressStatus", cbExpressStatus->currentIndex() < 0 ? QString() : codeOf(cbExpressStatus));
        // remove changes t itself, so the field is read again for the conversion. An untouched
        // field gives "::", which becomes empty without its colons and yields 0; anything else
        // goes to sg_TimeToSeconds.
        QString t = edLastCalled->text();
        v.Set("ExpressCallTime", QString::number(t.remove(':').trimmed().isEmpty()
                                                     ? 0
                                                     : sg_TimeToSeconds(edLastCalled->text())));
    }
    // isHidden tells whether the box itself was hidden by showEvent. isVisible would also be false
    // while the other page is in front, and a real offline flag would be lost.
    if (chkOffline->isHidden())
        v.Set("OffLineTill", "N");
    return v;
}

// Runs the save from check to close. The form closes only after a successful save; a refusal, a
// "no" or an error leaves it open. In the history view it just closes.
void TfrmPOS010A::Save()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (sFunction == 4) {
        close();
        return;
    }
    TTillEntry entry;
    entry.function = sFunction;
    entry.recID = sRecID;
    entry.valuesMode = ValuesMode;
    entry.values = ReadFields();
    // The row as it was read goes along with the new values, so the data module has both.
    entry.loaded = m_loaded;
    const TTillCheck check = tm_ValidateTill(entry);
    if (!check.refusal.isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), check.refusal, StatusBar, 1);
        // The status combo is not in m_fields, so a refusal naming it needs its own case.
        QWidget* focus = check.focus == QLatin1String("Status") ? static_cast<QWidget*>(cbStatus) : Field(check.focus);
        if (focus)
            focus->setFocus();
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("TILL Master Maintenance"),
                     sFunction == 1 ? QStringLiteral("Add New Till ?") : QStringLiteral("Update Till Information ?")))
        return;
    const TTillSave saved = tm_SaveTill(entry);
    if (saved.result == TTillSaveResult::Refused) {
        sg_StatusMessage(QStringLiteral("Error"), saved.refusal, StatusBar, 1);
        // A refusal that names no field is answered by reading the row again, which replaces what
        // was typed with the stored values.
        if (saved.focus.isEmpty())
            ExtractData();
        else if (QWidget* focus = Field(saved.focus))
            focus->setFocus();
        return;
    }
    if (saved.result != TTillSaveResult::Saved)
        return;   // reported by the data module; the values stay for another try
    // Sent after the save has succeeded, so a refused or failed save triggers nothing. Where the
    // offline box is hidden, ReadFields has set "N" and this is skipped.
    if (entry.values.Text("OffLineTill") == QLatin1String("Y"))
        tm_SendOfflineTriggers(QStringLiteral("POSTIL"), entry.values.Text("TillNo"));
    // Set before closing, so that the till list finds it when it becomes active and rereads its
    // rows.
    xDataChanged = true;
    sg_ClearStatusMessage(StatusBar, 1);
    close();
}

// Unlocks the value panels of an existing till when tcl_ValuesMarkerMatches accepts xSuperCardNo;
// otherwise, and in the history view, it returns without a message. ValuesMode travels with the
// entry, so tm_ValidateTill and tm_SaveTill can tell such a save from a plain update. Nothing in
// these methods turns the mode off again before the form closes.
void TfrmPOS010A::UpdateValuesMode()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (sFunction == 4 || !tcl_ValuesMarkerMatches(xSuperCardNo))
        return;
    ValuesMode = true;
    sg_StatusMessage(QStringLiteral("Warn"), QStringLiteral("Update Mode"), StatusBar, 1);
    SetValuePanels(true);
    pages->setCurrentIndex(0);
    Field("OpenFloat")->setFocus();
}

// In an update the key's panel is locked and its text cannot be selected there, so this shortcut
// is the way to copy it.
void TfrmPOS010A::CopyUnlockKey() { QApplication::clipboard()->setText(edUnlockKey->text()); }

void TfrmPOS010A::Register()
{
    // The code has to stay the same as the name the till list passes to smdi_OpenForm.
    scr_Register(kCode, [] { return new TfrmPOS010A; });
}
