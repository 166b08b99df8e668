#pragma once
// "Till Activity for a Date": what one till did on one date (xRetStr 1 to
// 3: till, cashier, date): its documents by type, the tenders they add up
// to, and beside them the values the till keeps with its pickups, payouts
// and over/under. From here the user opens the till's documents, payouts
// and currency summary, reprints its cash-up slip, and (Ctrl+U, right POS
// 26) writes the recomputed values into the till's history of that date.
#include "SysScreen.h"
#include "SysTillActivity.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class TAmountBox;
class TStatusBar;

class TfrmPOS100B : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS100B(QWidget* parent = nullptr);

    QLineEdit *edTillNo, *edName, *edProcessDate;
    // [ Till Activity ]: one amount and one count box per line.
    TAmountBox* edActivity[alLineCount];
    QSpinBox* edActivityCount[alLineCount];
    TAmountBox *edCashOut, *edCashIN, *edNettSales;
    QSpinBox *edCashOutCount, *edCashINCount;
    // [ Till Values from Till Activity ]: the ten tenders and the total.
    TAmountBox* edTender[10];
    QLabel* lblTender[10];
    TAmountBox* edTotalActivity;
    // [ Values in Till ]
    TAmountBox *edOpenFloat, *edCloseFloat, *edTillCash, *edTillCheques, *edTillCards, *edTillVouchers,
        *edTillTransfers, *edTillWallets, *edOtherTenders, *edTillTotal, *edPickups, *edPayOuts, *edNettInTill,
        *edOverUnder, *edRoundingDown;
    QLabel* lblOverUnder;
    TStatusBar* StatusBar;

    void FormShow();
    // Steps 2 to 6 of the opening: every box from 0 for the date shown.
    void Recompute();
    void ViewDocActivity();   // F5
    void ViewTillPayouts();   // F6
    void CurrencySummary();   // F2
    void PrintCashSlip();     // Ctrl+P
    // Ctrl+U: writes the recomputed values into the history of the date
    // and closes; refused for a till still trading, without right POS 26
    // or when the user says no (the screen then stays open).
    bool UpdateValues();

    const TTillMasterFlags& Master() const { return m_master; }
    const TTillActivityView& View() const { return m_view; }
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowValues(const TTillActivityView& v);
    void putRetStr() const;

    TTillMasterFlags m_master;
    TTillActivityView m_view;
    bool m_shown = false;
};
