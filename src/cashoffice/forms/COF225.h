#pragma once
// "Cash Office : Update Till Float Values": corrects the opening and
// closing float of one till's history row for a date (xTillNo,
// xCashUpDate), and with them its over/under, which is the till figure
// with the floats typed. Modal; opened by the close of day.
#include "SysTillActivity.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TAmountBox;
class TStatusBar;

class TfrmCOF225 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCOF225(QWidget* parent = nullptr);

    QString xTillNo, xCashUpDate;

    QLineEdit *edTillNo, *edName, *edCashupNo, *edCashUpDate;
    TAmountBox *edOpenFloat, *edCloseFloat;
    TAmountBox *edCash, *edCheques, *edCreditCards, *edVouchers, *edTransfers, *edWallets;
    TAmountBox* edTenderAmount[4];
    QLabel* lblTender[4];
    TAmountBox *edTillPickups, *edTillPayouts, *edTillTotal, *edNettInTill, *edOverUnder;
    TStatusBar* StatusBar;

    void FormShow();
    void CalcOverUnder();
    // Asks, writes the floats, the over/under and the pickups, closes.
    bool Save();

    const TFloatCorrection& Row() const { return m_row; }
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TFloatCorrection m_row;
    bool m_shown = false;
};
