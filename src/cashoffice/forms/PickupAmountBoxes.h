#pragma once
// The ten tender boxes and the total of the pickup correction screens, in
// screen order (Cash, Cheques, Credit Cards, Vouchers, Transfers, Tender
// Type 1 to 4, Wallets), laid out as one group.
#include "SysTillPickup.h"

#include <QString>

class QGroupBox;
class QObject;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TAmountBox;

struct TPickupAmountBoxes {
    // typing: the boxes take amounts; sign: negative amounts too.
    TPickupAmountBoxes(QWidget* parent, const QString& title, const QString& prefix, bool typing, bool sign);

    QGroupBox* group;
    TAmountBox* box[10];
    QLabel* caption[10];
    TAmountBox* total;

    TPickupDraw Amounts() const;
    void SetAmounts(const TPickupDraw& d);
    // The total := the sum of the ten boxes, as shown.
    double SumTotal();
    // The captions "Tender Type 1" to "Tender Type 4" from the tender types
    // of branch parameters 10 to 13 that are set.
    void SetTenderCaptions();
    int IndexOf(const QObject* o) const;   // -1 when not one of the ten
};

// The correction screens' side buttons ("Save  [F10]") and their read-only
// heading boxes (the locked colour).
QToolButton* cofpk_Button(const QString& text, const QString& key, const char* name, QWidget* parent);
QLineEdit* cofpk_Heading(QWidget* parent, const char* name, int width);
