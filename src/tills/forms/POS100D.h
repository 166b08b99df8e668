#pragma once
// "Point of Sale: Split Currency Summary View": for one till and date what
// the till did in each currency (its takings, the currency lines of its
// pickups and payouts) and the rate at which it took each foreign currency
// that day. Read-only and modal; opened from the till activity screen.
#include "SysTillActivity.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TAmountBox;

class TfrmPOS100D : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS100D(QWidget* parent = nullptr);

    QLineEdit *edTillNo, *edName, *edTranDate;
    TAmountBox *edLOCAmount, *edTPULOCAmount, *edTPOLOCAmount;
    TAmountBox *edCCYAmount[5], *edTPUCCYAmount[5], *edTPOCCYAmount[5];
    QLabel *lblLOC[3], *lblCCY[3][5];   // captions of the boxes: sales, pickups, payouts
    QLabel* lblCCYRate;
    QLabel* lblCCYRate_[5];

    void FormShow();
    const TCcySummary& Summary() const { return m_summary; }
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TCcySummary m_summary;
    bool m_shown = false;
};
