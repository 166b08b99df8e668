#pragma once
// "Cash Office : Manual PickUp": a pickup the cash office takes from a till
// by hand from the close of day (money found after the till was balanced,
// or, negative, money put back into the till). Its inputs come in the
// look-up result slots: xRetStr 1 till, 2 cashier, 3 date, 4 day status
// ("O" open), 5 the user's cash-office till; xRetInt 1 the cash-up number.
// A child screen; after a save it sets xDataChanged and closes.
#include "PickupAmountBoxes.h"
#include "SysCurrencySplit.h"
#include "SysScreen.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TStatusBar;

class TfrmCOF223 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmCOF223(QWidget* parent = nullptr);

    QString sDayStatus, sReturnTill;

    QLineEdit *edTillNo, *edName, *edCashupNo, *edPickupDate, *edCOFTillNo;
    QLabel *lblReturnTill, *lblDayStatus, *StatusMessage;
    TPickupAmountBoxes Amounts;
    TAmountBox* edTotalPickup;
    QGroupBox* grpFunctions;
    QToolButton *dxSave, *dxCCYCash, *dxExit;
    TStatusBar* StatusBar1;
    TCurrencyCapture Capture{TSplitTable::CashOffice};

    void FormShow();
    void GetTillMaster();
    void SumPickUps();
    void dxCCYCashClick();
    bool dxSaveClick();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool m_shown = false;
};
