#pragma once
// "Cash Office : Bank Deposits": the deposits of a branch (the session's,
// or the one a head office consolidates) on a date, with the summary of
// what its cash office holds and may still bank; new deposits and
// deletions go through TfrmCOF201, and the list prints the deposit and
// recon slips. A child window of the main window.
#include "SysScreen.h"

class QLineEdit;
class QStandardItemModel;
class QToolButton;
class TAmountBox;
class TStatusBar;
class TSysGrid;

class TfrmCOF200 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmCOF200(QWidget* parent = nullptr);

    QLineEdit* edDepositDate;
    TAmountBox *edCash, *edCheques, *edDeposits, *edPayOuts, *edTillTotal, *edAvailable;
    TSysGrid* grdDeposits;
    TStatusBar* StatusBar;
    QToolButton *btnNew, *btnDelete, *btnPrintSlip, *btnPrintRecon, *btnCurrencyView, *btnCurrencySummary, *btnExit;
    QWidget* sepCurrency;
    QString sBranch;   // the branch whose deposits are listed and written

    void FormShow();
    void GetMasterTillValues();
    void BuildGrid();
    // Summary and list again (a key in the date box).
    void Reload();
    void NewDeposit();
    void DeleteDeposit();
    void PrintSlip();
    void PrintRecon();
    void ViewCurrencySplit();
    void ViewCurrencySummary();
    void CommandKey(int character) override;

    // Opens the list on a date (blank: the business date) for a branch
    // (blank: the session's), as the consolidation screen does.
    static void Open(const QString& date, const QString& branch = QString());
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void openEditor(int function, int recID);
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
