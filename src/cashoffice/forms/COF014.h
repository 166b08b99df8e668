#pragma once
// "Cash Office : Till Pickups": the pickup of one till. Per tender the user
// keys what is drawn now, splits the cash into notes and coins (or into
// currencies when the currency split is on) and lists the vouchers that
// leave the till; the save is the pickup rules' one unit of work, then the
// pick-up slip.
#include "SysCurrencySplit.h"
#include "SysFormParts.h"
#include "SysTillPickup.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmCOF014 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF014(QWidget* parent = nullptr);

    QString xTillNo;

    QLabel *lblTillNo, *lblName, *lblOpenFloat, *lblCloseFloat, *lblCashupNo, *lblStatus;
    QTableWidget* grdValues;
    QTableWidget* grdVouchers;
    QGroupBox* pnlSplit;
    QLineEdit *edNotes, *edCoins;
    QToolButton *dxSave, *dxVouchers, *dxSplitCash, *dxCurrencySplit, *dxExit;
    TStatusBar* StatusBar;
    TCurrencyCapture Capture{TSplitTable::Till};

    // Reads the till and fills the grid (the screen's opening).
    void FormShow();
    void BuildGrid();
    const TPickupTill& Till() const { return m_till; }
    const QList<TPickupTenderRow>& Rows() const { return m_rows; }
    const QList<TPickupVoucher>& Vouchers() const { return m_vouchers; }
    // The footer of "DRAW NOW".
    double DrawTotal() const;

    // Keys an amount into DRAW NOW of a tender row.
    void KeyDraw(int row, double amount);
    // The notes and coins panel's Save.
    void SplitCash(double notes, double coins);
    // What the currency dialog's Accept gives the grid.
    void ApplyCurrencySplit(double localTotal);
    // The voucher list as the voucher screen hands it back.
    void SetVouchers(const QList<TPickupVoucher>& list);

    void dxSaveClick();
    void dxVouchersClick();
    void dxSplitCashClick();
    void dxCurrencySplitClick();
    void btnCancelClick() override;

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showRows();
    void cellEdited(int row, int column);
    TPickupTill m_till;
    QList<TPickupTenderRow> m_rows;
    QList<TPickupVoucher> m_vouchers;
    bool m_filling = false;
};

// "Cash Office : Till Pickups - Vouchers": the vouchers that leave the till
// with the pickup.
class TfrmCOF015 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF015(QWidget* parent = nullptr);

    QList<TPickupVoucher> xMS;
    double xVoucherDraws = 0;

    QLineEdit* edVoucherNo;
    QTableWidget* grdVouchers;
    QLabel *lblTotal, *lblBalance, *lblCoinage;
    QToolButton *dxSave, *dxDelete, *dxExit;
    TStatusBar* StatusBar;

    void SetList(const QList<TPickupVoucher>& list);
    // Enter in "Enter/Scan Voucher No.".
    void EnterVoucher(const QString& entry);
    // Deletes the selected line (the first line clears the list).
    void DeleteVoucher(int line);
    void dxSaveClick();
    void dxExitClick();
    void btnCancelClick() override { dxExitClick(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showList();
};
