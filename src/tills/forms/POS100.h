#pragma once
// "Point of Sale Cashup : Balance-up Tills": the branch's tills at the end
// of a shift with their float, takings, pickups, counts and over/short.
// From here a supervisor counts a till (POS100A), looks at its activity,
// prints its status and balances it, or closes it where the branch defers
// its cash-up. A child window of the main window; it returns nothing.
#include "SysScreen.h"
#include "SysTillFigure.h"

#include <QList>

class QCheckBox;
class QStandardItemModel;
class QTimer;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS100 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS100(QWidget* parent = nullptr);

    TSysGrid* grdTills;
    QCheckBox* chkRefresh;
    QTimer* TimerRefresh;
    QWidget* pnlLegend;
    TStatusBar* StatusBar;
    QToolButton *btnCount, *btnBalance, *btnTillActivity, *btnDocActivity, *btnRefresh, *btnPrintStatus, *btnExit;

    void FormShow();
    void BuildGrid();
    void CountDetails();      // Enter, double click
    void BalanceTill();       // F9
    void ViewTillActivity();  // Ctrl+T
    void ViewDocActivity();   // F11
    void PrintTillStatus();   // Ctrl+P
    void chkRefreshClick();
    void TimerRefreshTimer();

    // The rows of the last build, in grid source order.
    const QList<TTillFigure>& Rows() const { return m_rows; }
    bool SelectTill(const QString& tillNo);
    int Builds() const { return m_builds; }

    // The row colour of a status (0: the grid's own).
    static unsigned StatusRgb(const QString& status);
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    const TTillFigure* currentRow() const;

    QStandardItemModel* m_model;
    QList<TTillFigure> m_rows;
    bool m_shown = false;
    int m_builds = 0;
};
