#pragma once
// "Point of Sale : Till Payouts": the payouts of one till on one date
// (xRetStr 1 to 3: till, cashier, date) with their sum. Modal; opened by
// the till activity screen.
#include <QDialog>

class TTillDayList;

class TfrmPOS100E : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS100E(QWidget* parent = nullptr);
    TTillDayList* List;
    // The main window's tool commands, as a list screen takes them.
    void CommandKey(int character);
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_shown = false;
};
