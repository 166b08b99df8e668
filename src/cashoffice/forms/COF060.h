#pragma once
// "Cash-Drop Verification": the pickups booked to the branch's cash-drop till,
// one of which a cash-office user verifies, moving it to the user's own
// cash-office till. A child window of the main window.
#include "SysCashDrop.h"
#include "SysScreen.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmCOF060 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmCOF060(QWidget* parent = nullptr);

    QLineEdit *edCOFTillNo, *edCOFTillName, *edCashDropTillNo;
    QTableWidget* grdPickups;
    QToolButton *dxVerify, *dxExit;
    TStatusBar* StatusBar;

    // Fills the header and lists the pickups; false when the screen refused
    // to open (the user's own till is the cash-drop till) and closes.
    bool FormShow();
    void BuildGrid();
    const QList<TPickupRow>& Rows() const { return m_rows; }
    bool SelectRow(int row);
    bool CanVerify() const { return m_canVerify; }
    void Verify();   // F10 and a double click

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QList<TPickupRow> m_rows;
    QString m_cashDropTill;
    bool m_canVerify = false;
    bool m_shown = false;
};
