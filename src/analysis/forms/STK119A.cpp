/*
 * Edits one alternate supplier row of a stock item in add, update or delete mode, chosen by
 * xFunction. The opener's values must be set before the dialog is shown, because the first show
 * event runs FormShow, which loads the combos, reads the row for update and delete, and locks what
 * the mode does not allow to change. In add mode, leaving the account box looks up the creditor's
 * name and last GRV. Saving gathers the boxes into a TAltSupplierData and the opener's values into
 * a TAltSupplierCall; the asp_ functions validate and write them, and Saved tells the caller the
 * outcome.
 */
#include "STK119A.h"

#include "DataQuery.h"
#include "SysCrd.h"
#include "SysFuncGlobal.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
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

const QString kScreen = QStringLiteral("STK119A");

// Builds a named line edit. A maxLength of 0 keeps Qt's own limit, and a read-only box also
// refuses focus, so Tab skips it. The object name matters beyond styling, as focusField finds
// boxes by it.
QLineEdit* edit(QWidget* parent, const char* name, int width, int maxLength, bool upper, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // textEdited fires for typing but not for setText, so values loaded by code keep their case
    // and the setText below does not call this handler again.
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t == t.toUpper())
                return;
            // setText moves the cursor to the end, so its place is restored. Typing b between A
            // and C gives "AbC" with the cursor at 2; the text becomes "ABC" and the cursor
            // returns to 2.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    return e;
}

// A right-aligned amount box. Only editable ones get the validator, which takes two decimals; the
// read-only ones are filled by code alone.
QLineEdit* number(QWidget* parent, const char* name, bool readOnly = false)
{
    QLineEdit* e = edit(parent, name, 100, 0, false, readOnly);
    e->setAlignment(Qt::AlignRight);
    if (!readOnly)
        e->setValidator(new QDoubleValidator(-1e12, 1e12, 2, e));
    return e;
}

// An amount box's value, rounded as the box rounds.
double value(const QLineEdit* e) { return sg_RoundAway(2, e->text().trimmed().toDouble()); }
// Combo entries have the form code, dash, text, so "A-ANY PACK SIZE" gives the code "A".
QString code(const QComboBox* c) { return sg_TextBefore(c->currentText(), QStringLiteral("-"), QStringLiteral("Y")); }
QString plain(double v) { return sg_FormatAmount(v, 2); }

// The reverse of code(): selects the entry for a stored code. A blank code clears the selection
// instead of searching for it.
void selectCode(QComboBox* c, const QString& code)
{
    c->setCurrentIndex(code.trimmed().isEmpty() ? -1 : sg_ComboIndexOf(code, c, 1));
}

} // namespace

// Builds the boxes in five groups inside pnlMain. The side bar and status bar stay outside it, so
// delete mode can disable the whole panel and still leave Save, Exit and the message line working.
TfrmSTK119A::TfrmSTK119A(QWidget* parent) : TModalScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Alternate Suppliers"));
    setModal(true);

    pnlMain = new QWidget(this);
    pnlMain->setObjectName("pnlMain");

    auto* supplier = new QGroupBox(QStringLiteral("Supplier"), pnlMain);
    edSuppCode = edit(supplier, "edSuppCode", 200, 50, true);
    edName = edit(supplier, "edName", 300, 50, false, true);
    edUnits = number(supplier, "edUnits");
    edPackSize = edit(supplier, "edPackSize", 100, 10, true);
    edPackCase = number(supplier, "edPackCase");
    edCasePall = number(supplier, "edCasePall");
    cmbReOrderType = new QComboBox(supplier);
    cmbReOrderType->setObjectName("cmbReOrderType");
    cmbReOrderType->addItems({"A-ANY PACK SIZE", "L-LOOSE ONLY", "C-CASH ONLY"});
    edPinRuleCode = edit(supplier, "edPinRuleCode", 80, 5, true);
    edAccount = edit(supplier, "edAccount", 120, 25, true);
    // This filter drives the account box: eventFilter turns its focus loss into AccountExit and
    // Enter into a move to the supplier code.
    edAccount->installEventFilter(this);
    btnAccount = new QToolButton(supplier);
    btnAccount->setObjectName("btnAccount");
    btnAccount->setText(QStringLiteral("..."));
    // Without a focus policy, a click on the button does not itself pull the focus out of the
    // account box.
    btnAccount->setFocusPolicy(Qt::NoFocus);
    auto* sl = new QGridLayout(supplier);
    int row = 0;
    // Places a caption and its widget side by side in the current row, with the caption parented
    // to the group box that owns the layout. It captures row by reference, so the ++row between
    // calls moves to the next line, and row must go back to 0 for each new group. Column 2 gives a
    // second pair on the same line.
    auto put = [&](QGridLayout* l, const char* caption, QWidget* w, int col = 0) {
        l->addWidget(new QLabel(QString::fromLatin1(caption), l->parentWidget()), row, col);
        l->addWidget(w, row, col + 1);
    };
    auto* account = new QHBoxLayout;
    account->addWidget(edAccount);
    account->addWidget(btnAccount);
    account->addStretch();
    sl->addWidget(new QLabel(QStringLiteral("Account No."), supplier), row, 0);
    sl->addLayout(account, row++, 1, 1, 3);
    put(sl, "Supp Code", edSuppCode);
    ++row;
    put(sl, "Name", edName);
    ++row;
    put(sl, "Unit", edUnits);
    put(sl, "Pack Size", edPackSize, 2);
    ++row;
    put(sl, "Pack Case", edPackCase);
    put(sl, "Case Pall", edCasePall, 2);
    ++row;
    put(sl, "Reorder Type", cmbReOrderType);
    put(sl, "Pin Rule Code", edPinRuleCode, 2);

    auto* item = new QGroupBox(QStringLiteral("Item"), pnlMain);
    edStockCode = edit(item, "edStockCode", 180, 25, false, true);
    edDescription1 = edit(item, "edDescription1", 300, 50, false, true);
    auto* il = new QGridLayout(item);
    row = 0;
    put(il, "Stock Code", edStockCode);
    ++row;
    put(il, "Description #1", edDescription1);

    auto* status = new QGroupBox(QStringLiteral("Status"), pnlMain);
    cmbSupplierStatus = new QComboBox(status);
    cmbSupplierStatus->setObjectName("cmbSupplierStatus");
    cmbStatusReason = new QComboBox(status);
    cmbStatusReason->setObjectName("cmbStatusReason");
    auto* stl = new QGridLayout(status);
    row = 0;
    put(stl, "Supplier Status", cmbSupplierStatus);
    ++row;
    put(stl, "Reason", cmbStatusReason);

    auto* grv = new QGroupBox(QStringLiteral("Last GRV"), pnlMain);
    edGRVDate = edit(grv, "edGRVDate", 100, 0, false, true);
    edGRVNo = edit(grv, "edGRVNo", 100, 0, false, true);
    edGRVCostIncl = number(grv, "edGRVCostIncl", true);
    edGRVCCYCode = edit(grv, "edGRVCCYCode", 100, 0, false, true);
    edGRVCostExcl = number(grv, "edGRVCostExcl", true);
    edGRVCCYCost = number(grv, "edGRVCCYCost", true);
    auto* gl = new QGridLayout(grv);
    row = 0;
    put(gl, "GRV Date", edGRVDate);
    put(gl, "GRV No", edGRVNo, 2);
    ++row;
    put(gl, "Cost Incl", edGRVCostIncl);
    put(gl, "CCY Code", edGRVCCYCode, 2);
    ++row;
    put(gl, "Cost Excl", edGRVCostExcl);
    put(gl, "CCY Cost", edGRVCCYCost, 2);

    auto* buy = new QGroupBox(QStringLiteral("Buying Cost"), pnlMain);
    edBuyCostExcl = number(buy, "edBuyCostExcl");
    edCCYBuyCost = number(buy, "edCCYBuyCost");
    edBuyCostIncl = number(buy, "edBuyCostIncl");
    cmbCurrency = new QComboBox(buy);
    cmbCurrency->setObjectName("cmbCurrency");
    auto* bl = new QGridLayout(buy);
    row = 0;
    put(bl, "Buy Cost Excl", edBuyCostExcl);
    put(bl, "CCY Buy Cost", edCCYBuyCost, 2);
    ++row;
    put(bl, "Buy Cost Incl", edBuyCostIncl);
    put(bl, "Currency Code", cmbCurrency, 2);

    auto* ml = new QGridLayout(pnlMain);
    ml->addWidget(supplier, 0, 0, 2, 1);
    ml->addWidget(item, 0, 1);
    ml->addWidget(status, 1, 1);
    ml->addWidget(grv, 2, 0);
    ml->addWidget(buy, 2, 1);

    auto* bar = new TGridSideBar(this, kScreen, Qt::WindowShortcut, 100);
    bar->AddGroup(QStringLiteral("Options"));
    btnSave = bar->AddButton(QStringLiteral("Save"), "btnSave", "F10", "dxSaveClick", [this] { dxSaveClick(); },
                             QKeySequence(Qt::Key_F10));
    // Esc is a real key sequence here, unlike in the pick lists, as this screen has no search
    // panel that needs the key first.
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { reject(); },
                             QKeySequence(Qt::Key_Escape));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("Alternate Suppliers"), 450);

    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addWidget(pnlMain, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);

    connect(btnAccount, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "edAccountPropertiesButtonClick", [this] { Select_Creditor(); }); });
}

TfrmSTK119A::~TfrmSTK119A() = default;

// Guards against a second load: showing the screen again would otherwise overwrite what the user
// has typed with the stored row.
void TfrmSTK119A::showEvent(QShowEvent* e)
{
    TModalScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// Order matters: the combos are filled first, because ExtractData selects entries by code and can
// only find those already loaded. cmbReOrderType is the exception, filled in the constructor.
void TfrmSTK119A::FormShow()
{
    m_shown = true;
    edStockCode->setText(xStockCode);
    edDescription1->setText(xDescription1);
    sld_LoadCombo(QStringLiteral("SYSCODEMASTER"), cmbSupplierStatus, QStringLiteral("*BLANK*"),
                  QStringLiteral("GRVSTS"), QString(), QString());
    sld_LoadCombo(QStringLiteral("SYSCODEMASTER"), cmbStatusReason, QStringLiteral("*BLANK*"),
                  QStringLiteral("GRVSUR"), QString(), QString());
    sld_LoadCombo(QStringLiteral("SYSCURRENCYMST"), cmbCurrency, QStringLiteral("N"), QString(), QString(),
                  QString());
    // An existing row keeps its account. Making the box read-only also stops eventFilter from
    // running AccountExit, and the pick button is disabled so it cannot replace the account.
    if (xFunction == 2 || xFunction == 3) {
        ExtractData();
        edAccount->setReadOnly(true);
        edAccount->setFocusPolicy(Qt::NoFocus);
        edAccount->setStyleSheet(QStringLiteral("QLineEdit { background: #e4e4e4; }"));
        btnAccount->setEnabled(false);
        edSuppCode->setFocus();
    }
    // Delete reuses the Save button and F10; only the caption and the message change here, and
    // dxSaveClick checks xFunction again to decide what to do.
    if (xFunction == 3) {
        btnSave->setText(QStringLiteral("Delete"));
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("PRESS [F10] to DELETE"), StatusBar, 1);
        pnlMain->setEnabled(false);
    }
}

// Fills the boxes from the row with xRecID. When no row is found it returns quietly, and a failed
// read is reported; in both cases the boxes are left as they were.
void TfrmSTK119A::ExtractData()
{
    TAltSupplierData d;
    try {
        if (!asp_ReadRow(xRecID, d))
            return;
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("200086"), "SQL Error on Table: STKAltSuppliers :-\r" + e.Message, kScreen,
                     QStringLiteral("ExtractData"));
        return;
    }
    // The account has to be in its box before Get_Last_GRV runs below, since that reads it from
    // there.
    edAccount->setText(d.Account);
    edName->setText(d.Name);
    edSuppCode->setText(d.SuppCode);
    edUnits->setText(plain(d.Units));
    edPackSize->setText(d.PackSize);
    edPackCase->setText(plain(d.PackCase));
    edCasePall->setText(plain(d.CasePall));
    edPinRuleCode->setText(d.PinRuleCode);
    // The GRV currency code and cost come from the stored row, while Get_Last_GRV fills the date,
    // number and the two other costs.
    edGRVCCYCode->setText(d.GRVCCYCode);
    edGRVCCYCost->setText(plain(d.GRVCCYCost));
    edBuyCostIncl->setText(plain(d.BuyCostIncl));
    edBuyCostExcl->setText(plain(d.BuyCostExcl));
    edCCYBuyCost->setText(plain(d.CCYBuyCost));
    selectCode(cmbReOrderType, d.ReOrderType);
    selectCode(cmbCurrency, d.CCYCode);
    selectCode(cmbSupplierStatus, d.SupplierStatus);
    selectCode(cmbStatusReason, d.StatusReason);
    if (!Get_Last_GRV())
        sg_ShowError(QStringLiteral("119-007"), QStringLiteral("Could not load GRV Info :-"), kScreen,
                     QStringLiteral("GetGRV"));
}

// Looks up the last GRV for the item and the account in the box. Finding none is a normal outcome
// and returns true; only a failed read returns false, after its SQL text has been shown, and
// callers then add message 119-007.
bool TfrmSTK119A::Get_Last_GRV()
{
    TAltLastGRV g;
    try {
        g = asp_LastGRV(xStockCode, edAccount->text().trimmed());
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("119-008"), "SQL Error on Table: STKGRVDETL :-\r" + e.Message, kScreen,
                     QStringLiteral("Get_Last_GRV"));
        return false;
    }
    if (!g.Found)
        return true;
    edGRVDate->setText(g.Date);
    edGRVNo->setText(QString::number(g.GRVNo));
    edGRVCostIncl->setText(plain(g.CostIncl));
    edGRVCostExcl->setText(plain(g.CostExcl));
    return true;
}

// Applies to add mode only. A "?" opens the creditor list first: if the user picks C100, the box
// holds C100 by the time the name and the last GRV are looked up, so both belong to the picked
// account.
void TfrmSTK119A::AccountExit()
{
    if (xFunction != 1)
        return;
    if (edAccount->text().trimmed() == QLatin1String("?"))
        Select_Creditor();
    QString name;
    // A blank name is the sign of an unknown account; there is no separate result to test. The
    // message goes to the status bar and the focus returns to the box.
    crd_GetCreditorName(edAccount->text().trimmed(), name);
    edName->setText(name);
    if (name.trimmed().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Account Number Entered is Invalid"), StatusBar, 1);
        edAccount->setFocus();
    }
    if (!Get_Last_GRV())
        sg_ShowError(QStringLiteral("119-007"), QStringLiteral("Could not load GRV Info :-"), kScreen,
                     QStringLiteral("Get_Last_GRV"));
}

// Opens the creditor list through the dialog seam and writes its xAccount into the box. It does
// not fetch the name; that happens in AccountExit when the box loses focus.
void TfrmSTK119A::Select_Creditor()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR001");
    const TDialogAnswer a = dlg_Show(r);
    edAccount->setText(a.Fields.value(QStringLiteral("xAccount")));
    edAccount->setFocus();
}

// Takes a snapshot of the boxes, including the read-only GRV ones, so the save gets what the
// screen shows. Codes are trimmed but the name is not. Empty or unreadable amounts and GRV numbers
// become 0, and amounts are rounded to two decimals.
TAltSupplierData TfrmSTK119A::ReadInput() const
{
    TAltSupplierData d;
    d.Account = edAccount->text().trimmed();
    d.Name = edName->text();
    d.SuppCode = edSuppCode->text().trimmed();
    d.Units = value(edUnits);
    d.PackSize = edPackSize->text().trimmed();
    d.PackCase = value(edPackCase);
    d.CasePall = value(edCasePall);
    d.ReOrderType = code(cmbReOrderType);
    d.PinRuleCode = edPinRuleCode->text().trimmed();
    d.SupplierStatus = code(cmbSupplierStatus);
    d.StatusReason = code(cmbStatusReason);
    d.BuyCostExcl = value(edBuyCostExcl);
    d.BuyCostIncl = value(edBuyCostIncl);
    d.CCYCode = code(cmbCurrency);
    d.CCYBuyCost = value(edCCYBuyCost);
    d.GRVDate = edGRVDate->text();
    d.GRVNo = edGRVNo->text().trimmed().toInt();
    d.GRVCostExcl = value(edGRVCostExcl);
    d.GRVCostIncl = value(edGRVCostIncl);
    d.GRVCCYCode = edGRVCCYCode->text();
    d.GRVCCYCost = value(edGRVCCYCost);
    return d;
}

// Passes on the opener's values untouched; the stock code comes from xStockCode, not from the box
// that displays it.
TAltSupplierCall TfrmSTK119A::Call() const
{
    TAltSupplierCall c;
    c.Function = xFunction;
    c.RecID = xRecID;
    c.StockCode = xStockCode;
    c.LinkCode = xLinkCode;
    c.Description1 = xDescription1;
    c.MstAccount = xMstAccount;
    c.MstSuppCode = xMstSuppCode;
    return c;
}

// Finds a box by object name at any depth below the dialog. The names come from the validation
// result, so renaming an object here breaks the jump to the refused field; an unknown name does
// nothing.
void TfrmSTK119A::focusField(const QString& name)
{
    if (auto* w = findChild<QWidget*>(name))
        w->setFocus();
}

// Serves all three modes. Add and update are validated first, while delete skips that and asks for
// confirmation instead. The screen closes only after a successful save, so a refusal or an error
// leaves the input in place.
void TfrmSTK119A::dxSaveClick()
{
    // Both are read once, so the values that pass validation are the same ones that are saved.
    const TAltSupplierData d = ReadInput();
    const TAltSupplierCall call = Call();
    if (xFunction != 3) {
        // Clears the message of an earlier refusal, so it does not linger once the input has been
        // corrected.
        sg_StatusMessage(QString(), QString(), StatusBar, 1);
        const TAltSupplierCheck c = asp_Validate(call, d);
        if (!c.Ok()) {
            // A refusal without an error number goes to the status bar; one with a number is shown
            // through sg_ShowError. Either way the focus moves to the field concerned.
            if (c.ErrorNo.isEmpty())
                sg_StatusMessage(QStringLiteral("Error"), c.Refusal, StatusBar, 1);
            else
                sg_ShowError(c.ErrorNo, c.Refusal, kScreen, QStringLiteral("Validation"));
            focusField(c.Focus);
            return;
        }
    } else if (!sg_AskYesNo(QStringLiteral("Alternate Suppliers"), asp_DeleteQuestion(d.Account))) {
        return;
    }
    QString error;
    // A save can fail without an error text; the screen then stays open with no message.
    if (!asp_Save(call, d, &error)) {
        if (!error.isEmpty())
            sg_ShowError(QStringLiteral("200089"), error, kScreen, QStringLiteral("dxSaveClick"));
        return;
    }
    // Set before closing, because Register reads it after exec to choose between "OK" and
    // "CANCEL".
    Saved = true;
    accept();
}

bool TfrmSTK119A::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed, so the line edit still handles its own focus loss. A read-only
    // box is skipped, which covers update and delete.
    if (watched == edAccount && event->type() == QEvent::FocusOut && !edAccount->isReadOnly())
        sg_Guard(kScreen, "edAccountExit", [this] { AccountExit(); });
    if (watched == edAccount && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Moving the focus triggers the focus loss above, so Enter also checks the account.
            // Returning true keeps the key from reaching the edit and the dialog.
            edSuppCode->setFocus();
            return true;
        }
    }
    return TModalScreen::eventFilter(watched, event);
}

void TfrmSTK119A::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        // All request fields are copied before exec, because showing the dialog runs FormShow,
        // which depends on them. Numbers arrive as text, so a caller asks for a delete with "3".
        TfrmSTK119A f(QApplication::activeWindow());
        f.xFunction = r.field(QStringLiteral("xFunction")).toInt();
        f.xRecID = r.field(QStringLiteral("xRecID")).toInt();
        f.xStockCode = r.field(QStringLiteral("xStockCode"));
        f.xLinkCode = r.field(QStringLiteral("xLinkCode"));
        f.xDescription1 = r.field(QStringLiteral("xDescription1"));
        f.xMstAccount = r.field(QStringLiteral("xMstAccount"));
        f.xMstSuppCode = r.field(QStringLiteral("xMstSuppCode"));
        f.exec();
        TDialogAnswer a;
        a.Result = f.Saved ? QStringLiteral("OK") : QStringLiteral("CANCEL");
        return a;
    });
}
