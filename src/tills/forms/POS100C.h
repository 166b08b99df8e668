#pragma once
// "Point of Sale : Till Document Activity": the documents of one till on
// one date (xRetStr 1 to 3: till, cashier, date) with their tenders and a
// footer of sums. A child window; the tool commands reach its grid.
#include "SysScreen.h"

class TTillDayList;

class TfrmPOS100C : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS100C(QWidget* parent = nullptr);
    TTillDayList* List;
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_shown = false;
};
