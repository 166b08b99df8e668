/*
 * Lays out ten tender amounts and their total as one group, and moves them between the boxes and a
 * TPickupDraw. One index from 0 to 9 ties together the captions, object names, boxes and the
 * amounts reached through pcr_Amount and pcr_SetAmount, so a change of order must be made in all
 * of them. The total is not kept up to date by itself; it changes when SumTotal is called.
 */
#include "PickupAmountBoxes.h"

#include "SysFuncCorvane.h"
#include "SysLoadData.h"
#include "SysPickupCorrections.h"
#include "SysFormWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Entries 5 to 8 are defaults that SetTenderCaptions may replace.
const char* const kCaptions[10] = {"Cash",          "Cheques",       "Credit Cards",  "Vouchers",
                                   "Transfers",     "Tender Type 1", "Tender Type 2", "Tender Type 3",
                                   "Tender Type 4", "Wallets"};
const char* const kNames[10] = {"Cash",          "Cheques",       "CreditCards",   "Vouchers",      "Transfers",
                                "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4", "Wallets"};
} // namespace

// The widgets are children of the group, and the group of the given parent, so Qt deletes them
// with it and this struct frees nothing.
TPickupAmountBoxes::TPickupAmountBoxes(QWidget* parent, const QString& title, const QString& prefix, bool typing,
                                       bool sign)
{
    group = new QGroupBox(title, parent);
    auto* g = new QGridLayout(group);
    for (int i = 0; i < 10; ++i) {
        caption[i] = new QLabel(QString::fromLatin1(kCaptions[i]), group);
        box[i] = new TAmountBox(group);
        box[i]->setObjectName(prefix + QString::fromLatin1(kNames[i]));
        box[i]->SetTyping(typing);
        // Boxes that take no typing are also left out of the tab order.
        if (!typing)
            box[i]->setFocusPolicy(Qt::NoFocus);
        if (!sign)
            box[i]->setMinimum(0);
        g->addWidget(caption[i], i, 0);
        g->addWidget(box[i], i, 1);
    }
    total = new TAmountBox(group);
    total->setObjectName(prefix + QStringLiteral("TotalPickup"));
    total->SetTyping(false);
    total->setFocusPolicy(Qt::NoFocus);
    g->addWidget(new QLabel(QStringLiteral("Total Pickup"), group), 10, 0);
    g->addWidget(total, 10, 1);
}

TPickupDraw TPickupAmountBoxes::Amounts() const
{
    TPickupDraw d;
    for (int i = 0; i < 10; ++i)
        pcr_SetAmount(d, i, box[i]->Amount());
    return d;
}

void TPickupAmountBoxes::SetAmounts(const TPickupDraw& d)
{
    for (int i = 0; i < 10; ++i)
        box[i]->SetAmount(pcr_Amount(d, i));
}

// Reads the boxes afresh through Amounts, and answers what the total box holds after the set, so
// the caller works with the same figure as the screen.
double TPickupAmountBoxes::SumTotal()
{
    total->SetAmount(Amounts().total());
    return total->Amount();
}

void TPickupAmountBoxes::SetTenderCaptions()
{
    for (int n = 0; n < 4; ++n) {
        // Parameter 10 + n goes with caption 5 + n: for n = 2, parameter 12 names the tender shown
        // at caption 7, which starts as "Tender Type 3".
        const QString type = sfqor_GetParamValue(QStringLiteral("BRANCH"), 10 + n).trimmed();
        if (type.isEmpty())
            continue;
        QString desc;
        sld_GetTenderDesc(type, desc);
        // A type without a description keeps the caption it had.
        if (!desc.trimmed().isEmpty())
            caption[5 + n]->setText(desc.trimmed());
    }
}

// Compares addresses, so a null pointer or the total box answers -1 too. Callers must test for
// that before using the result as an index.
int TPickupAmountBoxes::IndexOf(const QObject* o) const
{
    for (int i = 0; i < 10; ++i)
        if (box[i] == o)
            return i;
    return -1;
}

// The key is only written on the button; no shortcut is bound here, so the form that owns the
// button has to handle the key itself.
QToolButton* cofpk_Button(const QString& text, const QString& key, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text + "  [" + key + "]");
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* cofpk_Heading(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 250, 230); }"));
    return e;
}
