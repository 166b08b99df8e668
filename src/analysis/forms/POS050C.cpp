/*
 * Collects the input of a cashier commission run for one stock item. The stock code brings in the
 * item's description and VAT code, the VAT code gives a rate, and that rate links the two base
 * price edits, each of which fills the other when it is left. m_itemCode remembers which code the
 * loaded item belongs to, so an unchanged code is not read twice and a changed one is noticed
 * before the run. An event filter calls the check of the edit being left and brings the focus back
 * when the check refuses.
 */
#include "POS050C.h"

#include "SysCashierComm.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysStatusBar.h"

#include <QDoubleValidator>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050C");

// Besides limiting input to two decimals with a point as decimal mark, this puts 0.00 in the edit,
// so it has a value before the user types.
QLineEdit* amountEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    auto* v = new QDoubleValidator(e);
    v->setLocale(QLocale::c());
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setDecimals(2);
    e->setValidator(v);
    e->setText(QStringLiteral("0.00"));
    return e;
}

double amountOf(const QLineEdit* e)
{
    return sg_TextToFloat(e->text().trimmed());
}

TCommRunStartShape shape()
{
    TCommRunStartShape s;
    s.code = kScreen;
    s.title = QStringLiteral("Cashier Commission Utility");
    s.status = QStringLiteral("Cashier Commission Utility");
    s.width = 600;
    s.height = 340;
    return s;
}

} // namespace

TfrmPOS050C::TfrmPOS050C(QWidget* parent) : TfrmCommRunStart(shape(), parent)
{
    edCom = amountEdit(this, "edCom");
    edStockCode = new QLineEdit(this);
    edStockCode->setObjectName("edStockCode");
    edStockCode->setMaxLength(25);
    edStockCode->setFixedWidth(180);
    btnStockSearch = new QToolButton(this);
    btnStockSearch->setObjectName("btnStockSearch");
    btnStockSearch->setText(QStringLiteral("..."));
    // Without focus the button does not pull the user out of the stock code edit, so a click
    // starts the search without running StockCodeExit() on a half-typed code first.
    btnStockSearch->setFocusPolicy(Qt::NoFocus);
    edBPExcl = amountEdit(this, "edBPExcl");
    edBPIncl = amountEdit(this, "edBPIncl");
    edDesc = new QLineEdit(this);
    edDesc->setObjectName("edDesc");
    edDesc->setReadOnly(true);
    edDesc->setFocusPolicy(Qt::NoFocus);
    edDesc->setMinimumWidth(300);

    auto* stock = new QHBoxLayout;
    stock->addWidget(edStockCode);
    stock->addWidget(btnStockSearch);
    stock->addStretch();
    Form()->addRow(QStringLiteral("Commission Amount"), edCom);
    Form()->addRow(QStringLiteral("Stock Code"), stock);
    Form()->addRow(QString(), edDesc);
    Form()->addRow(QStringLiteral("Base Price Excl"), edBPExcl);
    Form()->addRow(QStringLiteral("Base Price Incl"), edBPIncl);
    // Each call places its second edit right after its first, so the calls form a chain and must
    // stay in this order. The description is left out because it only displays the loaded item.
    setTabOrder(edFromDate, edToDate);
    setTabOrder(edToDate, edCom);
    setTabOrder(edCom, edStockCode);
    setTabOrder(edStockCode, edBPExcl);
    setTabOrder(edBPExcl, edBPIncl);
    Finish();

    connect(btnStockSearch, &QToolButton::clicked, this, [this] {
        sg_Guard(kScreen, "edStockCodePropertiesButtonClick", [this] {
            // The search writes its answer into the edit, and an empty edit afterwards means there
            // is no code to load.
            SearchStockItem();
            if (!edStockCode->text().trimmed().isEmpty())
                LoadStockItem();
        });
    });
    // Stock codes are upper case.
    connect(edStockCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText() moves the cursor to the end, so its position is saved and put back; otherwise
        // typing in the middle of a code would jump. setText() does not emit textEdited, so this
        // handler does not call itself.
        if (text != text.toUpper()) {
            const int at = edStockCode->cursorPosition();
            edStockCode->setText(text.toUpper());
            edStockCode->setCursorPosition(at);
        }
    });
    // The commission amount is not watched, so leaving that edit triggers no check.
    for (QLineEdit* e : {edStockCode, edBPExcl, edBPIncl})
        e->installEventFilter(this);
}

void TfrmPOS050C::Preset()
{
    edDesc->clear();
}

// The visibility test keeps the checks from running when the screen is hidden or closed. The event
// is always passed on to the base class, so the edit still handles its own loss of focus.
bool TfrmPOS050C::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isVisible()) {
        // Only a move to another control of this screen checks the edit;
        // a dialog or another window taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) {
            auto* w = static_cast<QWidget*>(watched);
            // Starts as true so that a check which ends before giving an answer does not trap the
            // user in the edit.
            bool leave = true;
            if (watched == edStockCode)
                sg_Guard(kScreen, "edStockCodeExit", [&] { leave = StockCodeExit(); });
            else if (watched == edBPExcl)
                sg_Guard(kScreen, "edBPExclExit", [&] { leave = BasePriceExclExit(); });
            else if (watched == edBPIncl)
                sg_Guard(kScreen, "edBPInclExit", [&] { leave = BasePriceInclExit(); });
            if (!leave)
                keepFocus(w);
        }
    }
    return TfrmCommRunStart::eventFilter(watched, event);
}

void TfrmPOS050C::keepFocus(QWidget* w)
{
    // After the focus change under way has finished.
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

// A "?" is the user's request for a search and not the start of a code, so the dialog then opens
// without start text. An answer without a stock code empties the edit, which the callers test for.
void TfrmPOS050C::SearchStockItem()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR010");
    QString start = edStockCode->text().trimmed();
    if (start == QLatin1String("?"))
        start.clear();
    r.Fields.insert(QStringLiteral("xStartText"), start);
    const TDialogAnswer a = dlg_Show(r);
    edStockCode->setText(a.Fields.value(QStringLiteral("xStockCode")).trimmed().toUpper());
}

// The item's fields and m_itemCode change together, so they always describe the same code. After a
// failure m_itemCode is empty, and the same text is therefore looked up again on the next exit.
bool TfrmPOS050C::LoadStockItem()
{
    const QString code = edStockCode->text().trimmed();
    TCashierCommItem item;
    if (!ccm_LoadStockItem(code, item)) {
        // No description of another item stays beside this code.
        sVatCode.clear();
        sDesc.clear();
        edDesc->clear();
        m_itemCode.clear();
        return false;
    }
    sVatCode = item.VatCode;
    sDesc = item.Description;
    edDesc->setText(sDesc);
    m_itemCode = code;
    return true;
}

// A "?" opens the search and must end in a code. An empty edit may be left freely, and so may one
// whose code is already loaded: after A100 has been read, tabbing through the edit again causes no
// second read.
bool TfrmPOS050C::StockCodeExit()
{
    const QString text = edStockCode->text().trimmed();
    if (text == QLatin1String("?")) {
        SearchStockItem();
        if (edStockCode->text().trimmed().isEmpty()) {
            sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Select Stock Code "), StatusBar, 1);
            return false;
        }
        return LoadStockItem();
    }
    if (text.isEmpty() || text == m_itemCode)
        return true;
    return LoadStockItem();
}

// Fetches the rate for the loaded item's VAT code and keeps it in sVatRate before working out the
// inclusive price, because BasePriceInclExit() uses the stored rate for the way back. A zero price
// is refused and leaves the other edit alone.
bool TfrmPOS050C::BasePriceExclExit()
{
    const double excl = amountOf(edBPExcl);
    if (sg_SameAmount(excl, 0)) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Enter Cost Excl "), StatusBar, 1);
        return false;
    }
    sVatRate = sfqor_GetVATRate(sVatCode, QString());
    edBPIncl->setText(sg_FormatAmount(ccm_BasePriceIncl(excl, sVatRate)));
    return true;
}

bool TfrmPOS050C::BasePriceInclExit()
{
    const double incl = amountOf(edBPIncl);
    if (sg_SameAmount(incl, 0)) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Enter Cost Excl "), StatusBar, 1);
        return false;
    }
    // Writing the text moves no focus, so the exit check of the other price edit does not run and
    // the two prices do not keep recalculating each other.
    edBPExcl->setText(sg_FormatAmount(ccm_BasePriceExcl(incl, sVatRate)));
    return true;
}

// Only the exclusive price goes into the run. The description comes from sDesc, the value loaded
// with the item, rather than from the display edit.
TCashierCommInput TfrmPOS050C::ReadInput() const
{
    TCashierCommInput in;
    in.FromDate = edFromDate->text().trimmed();
    in.ToDate = edToDate->text().trimmed();
    in.Commission = amountOf(edCom);
    in.StockCode = edStockCode->text().trimmed();
    in.BasePriceExcl = amountOf(edBPExcl);
    in.Description = sDesc;
    return in;
}

TSalesCommRefusal TfrmPOS050C::Validate() const
{
    return ccm_Validate(ReadInput());
}

// Catches a code that was changed but not loaded yet, and loads it now so that the run gets the
// matching description. If that fails, the focus goes to the code and the run does not start. An
// empty edit with no item loaded counts as unchanged and passes here.
bool TfrmPOS050C::ReadyToRun()
{
    if (edStockCode->text().trimmed() != m_itemCode && !LoadStockItem()) {
        edStockCode->setFocus();
        return false;
    }
    return true;
}

int TfrmPOS050C::Run(const TSalesCommProgress& progress)
{
    return ccm_Process(ReadInput(), progress).ComNo;
}
