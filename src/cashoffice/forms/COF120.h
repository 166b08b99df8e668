#pragma once
// "View Management Payments/Refunds": the cash office's payouts,
// replenishments and ATM movements of one branch and date, limited to one
// group; the returns into the cash office are highlighted. The editor
// TfrmCOF120A corrects a row; the list re-prints its slip and opens the
// currency split views. A child window of the main window.
#include "SysScreen.h"

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmCOF120 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmCOF120(QWidget* parent = nullptr);

    QString sBranch, sGLAcNo;
    QLineEdit* edPayoutDate;
    TSysGrid* grdPayouts;
    QLabel* lblLegend;
    TStatusBar* StatusBar;
    QToolButton *btnView, *btnRePrint, *btnNextDate, *btnPrevDate, *btnCurrencyView, *btnCurrencySummary, *btnExit;
    QWidget* sepCurrency;

    void FormShow();
    void BuildGrid();
    void ViewUpdate();
    void RePrintSlip();
    void StepDate(int days);
    void ViewCurrencySplit();
    void ViewCurrencySummary();
    void CommandKey(int character) override;
    // Whether a source row is drawn in the highlight style.
    bool Highlighted(int sourceRow) const;

    // Opens a new list as the consolidation's buttons do: the day, the
    // branch, the group code and the window's title.
    static void Open(const QString& date, const QString& branch, const QString& group, const QString& title);
    // What the next list shown takes once, as Open gives it.
    static void Prepare(const QString& date, const QString& branch, const QString& group);
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
