#pragma once
// "Cash Office : Till Pickups": the cash office's board of the branch's
// tills during the shift. It lists every till with its state, takings, the
// pickups of its current cash-up and the money still in it, colours the
// rows that need attention, calls a cashier to the cash office and starts
// the pickup of a till (the voucher verification of a returns till). A
// child window of the main window; it returns nothing.
#include "SysCofBoard.h"
#include "SysScreen.h"

#include <QList>

class QCheckBox;
class QLabel;
class QStandardItemModel;
class QTimer;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmCOF010 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmCOF010(QWidget* parent = nullptr);
    ~TfrmCOF010() override;

    TSysGrid* grdTills;
    QCheckBox* chkRefresh;
    QTimer* TimerRefresh;
    QLabel* lblCOFTillNo;
    QWidget* pnlLegend;
    TStatusBar* StatusBar;
    QToolButton *btnViewValues, *btnViewPickups, *btnPickUp, *btnCallCashier, *btnTillActivity, *btnDocActivity,
        *btnRefresh, *btnExit;
    QWidget* sepPickups;   // the separator above the pickup items

    // Whether the pickup and call items may be used (a user with a
    // cash-office till).
    bool PickUpsEnabled() const { return m_pickups; }

    void FormShow();
    void BuildGrid();
    void ViewTillValues();    // Enter
    void ViewPickups();       // F2
    void PickUp();            // F5 and Ctrl+P
    void CallCashier();       // F7
    void ViewTillActivity();  // Ctrl+T
    void ViewDocActivity();   // F11
    void RefreshClick();      // F12
    void chkRefreshClick();
    void TimerRefreshTimer();

    // The rows of the last build, in grid source order.
    const QList<TBoardRow>& Rows() const { return m_rows; }
    // The row of a till number; null when the board has none.
    const TBoardRow* RowOf(const QString& tillNo) const;
    // Makes the till's row the current one.
    bool SelectTill(const QString& tillNo);
    int Builds() const { return m_builds; }

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    const TBoardRow* currentRow() const;
    void openModal(const QString& code, const QMap<QString, QString>& fields);

    QStandardItemModel* m_model;
    QList<TBoardRow> m_rows;
    bool m_shown = false;
    bool m_pickups = false;
    bool m_limitReported = false;
    int m_builds = 0;
};
