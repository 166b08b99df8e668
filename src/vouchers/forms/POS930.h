#pragma once
// "Point of Sale : Voucher Master": the company's vouchers newest first,
// found by the start of their number, account or creation date; holds,
// releases and marks unpaid through the guarded status changes of
// SysVouchers; reprints a range of vouchers; re-sends a voucher to the
// offline tills; opens the voucher details for an update or a delete.
#include "SysScreen.h"
#include "SysVouchers.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGridSideBar;
class TStatusBar;
class TSysGrid;

class TfrmPOS930 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS930(QWidget* parent = nullptr);

    TSysGrid* grdVouchers;
    TStatusBar* StatusBar;
    TGridSideBar* SideBar;
    QToolButton* btnNew;
    QToolButton* btnUpdate;
    QToolButton* btnDelete;
    QToolButton* btnExit;
    QToolButton* btnSearchVoucher;
    QToolButton* btnSearchAccount;
    QToolButton* btnSearchDate;
    QToolButton* btnDisplayRows;
    QToolButton* btnHold;
    QToolButton* btnRangeOTL;
    QToolButton* btnReprint;
    QToolButton* btnVoucherList;

    // search panel
    QFrame* pnlSearch;
    QLabel* lblSearch;
    QLineEdit* edSearch;
    QPushButton* btnSearch;
    QPushButton* btnSearchCancel;
    // print panel
    QFrame* pnlPrint;
    QLineEdit* edFromNo;
    QLineEdit* edToNo;
    QPushButton* btnPrint;
    QPushButton* btnPrintCancel;

    QString DisplayRows = QStringLiteral("1000");

    void BuildSearch(const QString& filter = QString());
    void ShowSearch(const QString& label);
    void RunSearch();
    void AskDisplayRows();
    void HoldVoucher();       // hold or release, by the row's status
    void UnPayVoucher();
    void ShowPrintPanel();
    void PrintVouchers();
    void RangeToOfflineTills();
    void OpenDetails(int mode);
    void ExitScreen();
    void CommandKey(int character) override;
    void Activated() override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void changeStatus(TVoucherAction action);
    void rowChanged();
    bool m_shown = false;
};
