/*
 * Shows and totals one amount in home currency plus a fixed number of foreign-currency slots.
 * Setup must come first, since the currency set it stores decides which slots count and how
 * CalcTotal values them. Leaving a typable box emits AmountLeft, and the owner answers by calling
 * CalcTotal, which reads the boxes and writes rounded amounts, home equivalents and the total
 * back.
 */
#include "CurrencyAmountGroup.h"

#include "SysMoney.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace {
// Boxes the user may not type into.
const QString kLocked = QStringLiteral("QLineEdit { background: rgb(255, 250, 230); }");
} // namespace

TMoneyBox::TMoneyBox(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight);
    // The pattern accepts empty text, so a cleared box still emits editingFinished. It also allows
    // extra decimals such as 12.345, which Value rounds. Validators check typed input, not
    // setText.
    setFixedWidth(110);
    // Digits and one decimal point; no sign.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,12}(\\.[0-9]*)?$")),
                                                 this));
    SetValue(0);
}

double TMoneyBox::Value() const { return sg_RoundAway(2, text().trimmed().toDouble()); }

// Rounds before formatting: 0.125 is shown as 0.13.
void TMoneyBox::SetValue(double value) { setText(sg_FormatAmount(sg_RoundAway(2, value), 2)); }

void TMoneyBox::SetTypable(bool typable)
{
    setReadOnly(!typable);
    setFocusPolicy(typable ? Qt::StrongFocus : Qt::NoFocus);
    setStyleSheet(typable ? QString() : kLocked);
}

void TMoneyBox::focusOutEvent(QFocusEvent* e)
{
    // The base class emits editingFinished here, so listeners run before the text is tidied. They
    // still get a rounded amount, because Value rounds the raw text.
    QLineEdit::focusOutEvent(e);
    if (!isReadOnly())
        SetValue(Value());
}

// Lays out the home amount in row 0, slot n in row n + 1, and the total and its copy in the two
// rows below the slots. With five slots, these are rows 6 and 7. Only the home and foreign amounts
// can be typable; the home equivalents and totals are calculated.
TCurrencyAmountGroup::TCurrencyAmountGroup(bool typable, QWidget* parent) : QWidget(parent)
{
    setObjectName("grpAmounts");
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(3);
    lblLOCAmount = new QLabel(this);
    lblLOCAmount->setObjectName("lblLOCAmount");
    edLOCAmount = new TMoneyBox("edLOCAmount", this);
    edLOCAmount->SetTypable(typable);
    g->addWidget(lblLOCAmount, 0, 0);
    g->addWidget(edLOCAmount, 0, 3);
    for (int n = 0; n < kCurrencySlots; ++n) {
        const QString no = QString::number(n + 1);
        lblCCYName[n] = new QLabel(this);
        lblCCYName[n]->setObjectName("lblCCYName" + no);
        edCCYAmountN[n] = new TMoneyBox("edCCYAmount" + no, this);
        edCCYAmountN[n]->SetTypable(typable);
        lblCCYRate[n] = new QLabel(this);
        lblCCYRate[n]->setObjectName("lblCCYRate" + no);
        lblCCYRate[n]->setMinimumWidth(90);
        edLOCAmountN[n] = new TMoneyBox("edLOCAmount" + no, this);
        edLOCAmountN[n]->SetTypable(false);
        g->addWidget(lblCCYName[n], n + 1, 0);
        g->addWidget(edCCYAmountN[n], n + 1, 1);
        g->addWidget(lblCCYRate[n], n + 1, 2);
        g->addWidget(edLOCAmountN[n], n + 1, 3);
        // Slots start hidden and appear only when Setup finds a currency for them. The casts give
        // the list a single element type.
        for (QWidget* w : {static_cast<QWidget*>(lblCCYName[n]), static_cast<QWidget*>(edCCYAmountN[n]),
                           static_cast<QWidget*>(lblCCYRate[n]), static_cast<QWidget*>(edLOCAmountN[n])})
            w->setVisible(false);
        if (typable)
            connect(edCCYAmountN[n], &QLineEdit::editingFinished, this, &TCurrencyAmountGroup::AmountLeft);
    }
    if (typable)
        connect(edLOCAmount, &QLineEdit::editingFinished, this, &TCurrencyAmountGroup::AmountLeft);
    auto* lblTotal = new QLabel(QStringLiteral("TOTAL"), this);
    lblTotal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    edLOCTotal = new TMoneyBox("edLOCTotal", this);
    edLOCTotal->SetTypable(false);
    auto* lblAmount = new QLabel(QStringLiteral("Amount"), this);
    edCCYAmount = new TMoneyBox("edCCYAmount", this);
    edCCYAmount->SetTypable(false);
    g->addWidget(lblTotal, kCurrencySlots + 1, 2, Qt::AlignRight);
    g->addWidget(edLOCTotal, kCurrencySlots + 1, 3);
    g->addWidget(lblAmount, kCurrencySlots + 2, 2, Qt::AlignRight);
    g->addWidget(edCCYAmount, kCurrencySlots + 2, 3);
    g->setColumnStretch(0, 1);
}

// Changes captions and visibility but not the amounts, so the caller sets those and calls
// CalcTotal afterwards.
void TCurrencyAmountGroup::Setup(const TCurrencySet& set)
{
    m_set = set;
    lblLOCAmount->setText(set.homeCaption);
    for (int n = 0; n < kCurrencySlots; ++n) {
        const TCurrencySlot& s = set.slot[n];
        lblCCYName[n]->setText(s.name);
        lblCCYRate[n]->setText(s.used() ? ccy_RateLabel(s.rate) : QString());
        for (QWidget* w : {static_cast<QWidget*>(lblCCYName[n]), static_cast<QWidget*>(edCCYAmountN[n]),
                           static_cast<QWidget*>(lblCCYRate[n]), static_cast<QWidget*>(edLOCAmountN[n])})
            w->setVisible(s.used());
    }
}

// An unused slot counts as 0 whatever its hidden box still holds, so a leftover amount can't reach
// the total.
TCurrencyAmounts TCurrencyAmountGroup::Amounts() const
{
    TCurrencyAmounts a;
    a.home = edLOCAmount->Value();
    for (int n = 0; n < kCurrencySlots; ++n)
        a.foreign[n] = m_set.slot[n].used() ? edCCYAmountN[n]->Value() : 0;
    return a;
}

// Does not renew the equivalents or the total; call CalcTotal after it.
void TCurrencyAmountGroup::SetAmounts(const TCurrencyAmounts& a)
{
    edLOCAmount->SetValue(a.home);
    for (int n = 0; n < kCurrencySlots; ++n)
        edCCYAmountN[n]->SetValue(a.foreign[n]);
}

// Writes the valued amounts back into the boxes as well as returning them. This can't loop through
// AmountLeft, because setText does not emit editingFinished.
TCurrencyValues TCurrencyAmountGroup::CalcTotal()
{
    const TCurrencyValues v = ccy_Value(m_set, Amounts());
    edLOCAmount->SetValue(v.home);
    for (int n = 0; n < kCurrencySlots; ++n) {
        edCCYAmountN[n]->SetValue(v.foreign[n]);
        edLOCAmountN[n]->SetValue(v.homeEquivalent[n]);
    }
    edLOCTotal->SetValue(v.total);
    edCCYAmount->SetValue(v.total);
    return v;
}
