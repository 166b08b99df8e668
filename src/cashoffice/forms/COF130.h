#pragma once
// "View Till Disbursements": the tills' payouts and replenishments of a
// branch (the session's, or the one a head office consolidates) on a date,
// money into a till shown negative and highlighted; a trading branch sends
// its own to head office again. A child window of the main window.
#include "SysScreen.h"

class QLineEdit;
class QStandardItemModel;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmCOF130 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmCOF130(QWidget* parent = nullptr);

    QLineEdit* edPayDate;
    TSysGrid* grdPayouts;
    TStatusBar* StatusBar;
    QToolButton *btnCurrencyView, *btnCurrencySummary, *btnRePrint, *btnReTransmit, *btnExit;
    QWidget* sepCurrency;
    QString sBranch;   // the branch whose disbursements are listed

    void FormShow();
    void BuildGrid();
    void ViewCurrencySplit();
    void ViewCurrencySummary();
    void btnReTransmitClick();
    void CommandKey(int character) override;
    bool Highlighted(int sourceRow) const;

    // Opens the list on a date for a branch (blank: the session's).
    static void Open(const QString& date, const QString& branch = QString());
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
