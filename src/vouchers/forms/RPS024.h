#pragma once
// "Vouchers List": the criteria of the vouchers list, written into two work
// tables and printed as the summary report "RPS024B" or the detail report
// "RPS024A" (the paid document's line items). Opened from the voucher
// master, one at a time; it only reads.
#include "SysScreen.h"
#include "SysVoucherList.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TStatusBar;

class TfrmRPS024 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmRPS024(QWidget* parent = nullptr);
    static void Register();

    QFrame* pnlCriteria;
    QComboBox* cmbBranch;
    QLineEdit* edFromDate;
    QTimeEdit* edFromTime;
    QLineEdit* edToDate;
    QTimeEdit* edToTime;
    QLineEdit* edAccount;
    QToolButton* btnAccount;
    QLineEdit* edAccountName;
    QComboBox* cmbStatus;
    QComboBox* cmbVoucherType;
    QComboBox* cmbCashed;
    QLineEdit* edPaidDate;
    QLineEdit* edTillNo;
    QComboBox* cmbReportType;
    QToolButton *btnPrint, *btnExit;
    TStatusBar* StatusBar;

    // The criteria as the rules unit takes them (codes before " - ").
    TVoucherListInput ReadInput() const;
    void PrintReport();
    void SearchAccount();
    // Shows the name of the account typed; false (and an error) when the
    // account is unknown.
    bool CheckAccount();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool m_shown = false;
};
