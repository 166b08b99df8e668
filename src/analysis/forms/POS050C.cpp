#include "POS050C.h"

#include "SysCashierComm.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysStatusBar.h"

#include <QDate>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050C");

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

QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(10);
    e->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    e->setFixedWidth(110);
    return e;
}

double amountOf(const QLineEdit* e)
{
    return sg_TextToFloat(e->text().trimmed());
}

} // namespace

TfrmPOS050C::TfrmPOS050C(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS050C");
    setWindowTitle(QStringLiteral("Cashier Commission Utility"));

    edFromDate = dateEdit(this, "edFromDate");
    edToDate = dateEdit(this, "edToDate");
    edCom = amountEdit(this, "edCom");
    edStockCode = new QLineEdit(this);
    edStockCode->setObjectName("edStockCode");
    edStockCode->setMaxLength(25);
    edStockCode->setFixedWidth(180);
    btnStockSearch = new QToolButton(this);
    btnStockSearch->setObjectName("btnStockSearch");
    btnStockSearch->setText(QStringLiteral("..."));
    btnStockSearch->setFocusPolicy(Qt::NoFocus);
    edBPExcl = amountEdit(this, "edBPExcl");
    edBPIncl = amountEdit(this, "edBPIncl");
    edDesc = new QLineEdit(this);
    edDesc->setObjectName("edDesc");
    edDesc->setReadOnly(true);
    edDesc->setFocusPolicy(Qt::NoFocus);
    edDesc->setMinimumWidth(300);
    lblCnt = new QLabel(QStringLiteral("Processing : 0/0"), this);
    lblCnt->setObjectName("lblCnt");

    auto* stock = new QHBoxLayout;
    stock->addWidget(edStockCode);
    stock->addWidget(btnStockSearch);
    stock->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From Date"), edFromDate);
    form->addRow(QStringLiteral("To Date"), edToDate);
    form->addRow(QStringLiteral("Commission Amount"), edCom);
    form->addRow(QStringLiteral("Stock Code"), stock);
    form->addRow(QString(), edDesc);
    form->addRow(QStringLiteral("Base Price Excl"), edBPExcl);
    form->addRow(QStringLiteral("Base Price Incl"), edBPIncl);
    form->addRow(QString(), lblCnt);
    setTabOrder(edFromDate, edToDate);
    setTabOrder(edToDate, edCom);
    setTabOrder(edCom, edStockCode);
    setTabOrder(edStockCode, edBPExcl);
    setTabOrder(edBPExcl, edBPIncl);

    btnGenerate = sg_SideBarButton(QStringLiteral("Generate"), "btnGenerate", "F10", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnGenerate);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(120);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("Cashier Commission Utility"), 280);
    StatusBar->AddPanel(QStringLiteral("0%"), 80);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(form, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(600, 340);

    connect(btnGenerate, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxGenerateClick", [this] { Generate(); }); });
    connect(btnExit, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxExitClick", [this] { reject(); }); });
    connect(btnStockSearch, &QToolButton::clicked, this, [this] {
        sg_Guard(kScreen, "edStockCodePropertiesButtonClick", [this] {
            SearchStockItem();
            if (!edStockCode->text().trimmed().isEmpty())
                LoadStockItem();
        });
    });
    // Stock codes are upper case.
    connect(edStockCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int at = edStockCode->cursorPosition();
            edStockCode->setText(text.toUpper());
            edStockCode->setCursorPosition(at);
        }
    });
    // Enter in a date edit moves on to the next control.
    for (QLineEdit* e : {edFromDate, edToDate})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    for (QLineEdit* e : {edStockCode, edBPExcl, edBPIncl})
        e->installEventFilter(this);
}

void TfrmPOS050C::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        edFromDate->setText(first.toString(QStringLiteral("yyyy/MM/dd")));
        edToDate->setText(first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy/MM/dd")));
        edDesc->clear();
        edFromDate->setFocus();
    });
}

void TfrmPOS050C::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        sg_Guard(kScreen, "dxGenerateClick", [this] { Generate(); });
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;   // no default button
    QDialog::keyPressEvent(e);
}

bool TfrmPOS050C::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isVisible()) {
        // Only a move to another control of this screen checks the edit;
        // a dialog or another window taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) {
            auto* w = static_cast<QWidget*>(watched);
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
    return QDialog::eventFilter(watched, event);
}

void TfrmPOS050C::keepFocus(QWidget* w)
{
    // After the focus change under way has finished.
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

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
    edBPExcl->setText(sg_FormatAmount(ccm_BasePriceExcl(incl, sVatRate)));
    return true;
}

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

void TfrmPOS050C::Generate()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const TSalesCommRefusal refusal = ccm_Validate(ReadInput());
    if (!refusal.Message.isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), refusal.Message, StatusBar, 1);
        if (auto* w = findChild<QWidget*>(refusal.Focus))
            w->setFocus();
        return;
    }
    // The run saves the description of the code in the edit.
    if (edStockCode->text().trimmed() != m_itemCode && !LoadStockItem()) {
        edStockCode->setFocus();
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("Commissions"), QStringLiteral("Begin Process ?")))
        return;
    TSalesCommProgress p;
    p.Status = [this](const QString& kind, const QString& text) {
        if (text.isEmpty())
            sg_ClearStatusMessage(StatusBar, 1);
        else
            sg_StatusMessage(kind, text, StatusBar, 1);
    };
    p.Step = [this](int done, int total) {
        lblCnt->setText("Processing : " + QString::number(done) + "/" + QString::number(total));
        StatusBar->SetPanelText(2, QString::number(total > 0 ? done * 100 / total : 0) + "%");
    };
    sg_SetCursor("BUSY");
    TCashierCommOutcome out;
    try {
        out = ccm_Process(ReadInput(), p);
    } catch (...) {
        // A failure of the numbering leaves the screen open; the guard
        // shows it.
        sg_SetCursor("RESET");
        throw;
    }
    sg_SetCursor("RESET");
    SavedComNo = out.ComNo;
    accept();
}
