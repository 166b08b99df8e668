/*
 * Shows what a till took, picked up and paid out per currency for one date, in a modal read-only
 * dialog. The registered handler fills till, name and date from the request and then runs the
 * dialog; the first show event calls FormShow, which reads the summary once and spreads it over
 * the boxes. Sales, pickups and payouts share one layout: a home currency row and five currency
 * slots. Tables of pointers to the member boxes let the same loop serve all three groups.
 */
#include "POS100D.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kCode = QStringLiteral("POS100D");

// Makes an amount box that can be neither typed in nor reached by Tab or mouse.
TAmountBox* amount(QWidget* parent, const QString& name)
{
    auto* b = new TAmountBox(parent);
    b->setObjectName(name);
    b->SetTyping(false);
    b->setFocusPolicy(Qt::NoFocus);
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

TfrmPOS100D::TfrmPOS100D(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS100D");
    setWindowTitle(QStringLiteral("Point of Sale: Split Currency Summary View"));
    edTillNo = readOnly(this, "edTillNo", 60);
    edName = readOnly(this, "edName", 220);
    edTranDate = readOnly(this, "edTranDate", 90);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Till Number"), this));
    header->addWidget(edTillNo);
    header->addWidget(edName);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("Process Date"), this));
    header->addWidget(edTranDate);
    header->addStretch();

    const char* const titles[3] = {"[ Sales ]", "[ Pickups ]", "[ Payouts ]"};
    const char* const prefixes[3] = {"ed", "edTPU", "edTPO"};
    // Holds the addresses of the member pointers, not the pointers, because the boxes do not exist
    // yet; the loop creates each box and stores it in its member through this table.
    TAmountBox** home[3] = {&edLOCAmount, &edTPULOCAmount, &edTPOLOCAmount};
    TAmountBox** slotBoxes[3] = {edCCYAmount, edTPUCCYAmount, edTPOCCYAmount};
    auto* groups = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(QString::fromLatin1(titles[g]), this);
        auto* grid = new QGridLayout(box);
        *home[g] = amount(box, QString::fromLatin1(prefixes[g]) + "LOCAmount");
        lblLOC[g] = new QLabel(box);
        lblLOC[g]->setMinimumWidth(80);
        grid->addWidget(lblLOC[g], 0, 0);
        grid->addWidget(*home[g], 0, 1);
        for (int n = 0; n < 5; ++n) {
            // Object names count from 1 while the arrays count from 0: group 1, slot 0 is
            // edTPUCCYAmount[0] with the name "edTPUCCYAmount1". It sits on grid row 1, since row
            // 0 belongs to the home currency; slot 4 ends on row 5 and row 6 takes the spare
            // height.
            slotBoxes[g][n] = amount(box, QString::fromLatin1(prefixes[g]) + "CCYAmount" + QString::number(n + 1));
            lblCCY[g][n] = new QLabel(box);
            lblCCY[g][n]->setMinimumWidth(80);
            grid->addWidget(lblCCY[g][n], n + 1, 0);
            grid->addWidget(slotBoxes[g][n], n + 1, 1);
        }
        grid->setRowStretch(6, 1);
        groups->addWidget(box);
    }
    auto* rates = new QGroupBox(QStringLiteral("[ Currency Rates]"), this);
    auto* rv = new QVBoxLayout(rates);
    lblCCYRate = new QLabel(rates);
    lblCCYRate->setObjectName("lblCCYRate");
    rv->addWidget(lblCCYRate);
    for (int n = 0; n < 5; ++n) {
        lblCCYRate_[n] = new QLabel(rates);
        lblCCYRate_[n]->setObjectName("lblCCYRate" + QString::number(n + 1));
        rv->addWidget(lblCCYRate_[n]);
    }
    rv->addStretch();
    groups->addWidget(rates);

    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("dxExit");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press Exit
    // and close the view. Escape needs no code here, as QDialog rejects on it.
    btnExit->setAutoDefault(false);
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExit);

    auto* v = new QVBoxLayout(this);
    v->addLayout(header);
    v->addLayout(groups, 1);
    v->addLayout(buttons);
}

void TfrmPOS100D::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { FormShow(); });
}

// Reads the summary for the till and date in the header boxes, which must be filled before the
// dialog is shown. Read errors are shown first, then the figures that were obtained.
void TfrmPOS100D::FormShow()
{
    m_shown = true;
    m_summary = tac_CurrencySummary(edTillNo->text(), edTranDate->text().trimmed());
    for (const TReadError& e : m_summary.errors)
        sg_ShowError(QStringLiteral("999999"), e.Text(), kCode, e.routine);
    const TCcySummary& s = m_summary;
    lblCCYRate->setText(s.homeCaption + " x 1");
    edLOCAmount->SetAmount(s.home.sales);
    edTPULOCAmount->SetAmount(s.home.pickups);
    edTPOLOCAmount->SetAmount(s.home.payouts);
    for (int g = 0; g < 3; ++g)
        lblLOC[g]->setText(s.homeCaption);
    // The group order, sales, pickups, payouts, must match the values array below and the label
    // arrays filled in the constructor.
    TAmountBox** slotBoxes[3] = {edCCYAmount, edTPUCCYAmount, edTPOCCYAmount};
    // A slot not in use hides its rate line and its label and box in all three groups, and its
    // amounts are set to 0. With two foreign currencies in slots 0 and 1, slots 2 to 4 disappear.
    for (int n = 0; n < 5; ++n) {
        const TCcyColumn& c = s.slot[n];
        lblCCYRate_[n]->setVisible(c.used);
        lblCCYRate_[n]->setText(c.used ? tac_RateCaption(c.code, c.rate) : QString());
        const double values[3] = {c.sales, c.pickups, c.payouts};
        for (int g = 0; g < 3; ++g) {
            slotBoxes[g][n]->setVisible(c.used);
            lblCCY[g][n]->setVisible(c.used);
            lblCCY[g][n]->setText(c.name);
            slotBoxes[g][n]->SetAmount(c.used ? values[g] : 0);
        }
    }
}

void TfrmPOS100D::Register()
{
    // The fields are set before exec, because exec shows the dialog and the show event reads them.
    // The dialog lives on the stack, so it is gone when the handler returns its empty answer.
    dlg_RegisterScreen(kCode, [](const TDialogRequest& r) {
        TfrmPOS100D f(QApplication::activeWindow());
        f.edTillNo->setText(r.field("edTillNo"));
        f.edName->setText(r.field("edName"));
        f.edTranDate->setText(r.field("edTranDate"));
        f.exec();
        return TDialogAnswer{};
    });
}
