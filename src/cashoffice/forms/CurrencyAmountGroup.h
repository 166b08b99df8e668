#pragma once
// The amount group that the currency capture dialogs and the split views
// share: the home-currency amount, per foreign slot the foreign amount, its
// rate label and its home equivalent, and the total with its copy. Every
// box is a money box of 2 decimals showing "0.00" when empty, taking no
// sign; a slot's controls show only while a currency is assigned to it.
#include "SysCurrencySplit.h"

#include <QLineEdit>
#include <QWidget>

class QLabel;

// An amount box: two decimals, no sign; a value put in is rounded as an
// amount box rounds (halves away from zero).
class TMoneyBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TMoneyBox(const QString& name, QWidget* parent = nullptr);
    double Value() const;
    void SetValue(double value);
    // Read-only boxes show the colour of boxes the user may not type into.
    void SetTypable(bool typable);

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

class TCurrencyAmountGroup : public QWidget {
    Q_OBJECT
public:
    explicit TCurrencyAmountGroup(bool typable, QWidget* parent = nullptr);

    QLabel* lblLOCAmount;
    TMoneyBox* edLOCAmount;
    QLabel* lblCCYName[kCurrencySlots];
    TMoneyBox* edCCYAmountN[kCurrencySlots];   // edCCYAmount1 .. edCCYAmount5
    QLabel* lblCCYRate[kCurrencySlots];
    TMoneyBox* edLOCAmountN[kCurrencySlots];   // edLOCAmount1 .. edLOCAmount5
    TMoneyBox* edLOCTotal;
    TMoneyBox* edCCYAmount;

    // SetupCurrencies: the home caption, and for each used slot its name,
    // rate label and visible controls.
    void Setup(const TCurrencySet& set);
    const TCurrencySet& Set() const { return m_set; }

    TCurrencyAmounts Amounts() const;
    void SetAmounts(const TCurrencyAmounts& amounts);
    // CalcTotal: the home equivalents and the total from the boxes.
    TCurrencyValues CalcTotal();

signals:
    // A box the user types into was left.
    void AmountLeft();

private:
    TCurrencySet m_set;
};
