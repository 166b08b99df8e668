#pragma once
// "Vouchers : Bulk Voucher Generation": a number of vouchers of one type and
// value issued to a debtor account as one account sale, optionally one
// voucher sent to a recipient by SMS. Opened modally from the voucher
// master's "New Voucher"; the rules are in SysVoucherSale.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QPushButton;
class TGridSideBar;
class TStatusBar;

class TfrmPOS930B : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS930B(QWidget* parent = nullptr);
    ~TfrmPOS930B() override;

    QString sVoucherType, sPreAuthInd;
    double sCreditLimit = 0;
    double sMaxVoucherAmount = 0;
    int sOTBRecID = 0;

    TGridSideBar* SideBar;
    QToolButton* btnGenerate;
    QToolButton* btnExit;
    // header
    QLineEdit* edDescription;
    QComboBox* cmbVoucherType;
    QLineEdit* edValue;
    QLineEdit* edDateCreated;
    QLineEdit* edCount;
    QLineEdit* edReference;
    QLineEdit* edExpiry;
    QLineEdit* edValidDays;
    QLabel* lblMaximum;
    // SMS
    QLineEdit* edRecipient;
    QLineEdit* edCellNo;
    QCheckBox* chkSendSMS;
    // pages
    QTabWidget* pgPayment;
    QWidget* tabPayment;
    QLineEdit* edTotal;
    QLineEdit* edAccount;
    QPushButton* btnAccount;
    QLineEdit* edName;
    QLineEdit* edTillNo;
    QLineEdit* edCashier;
    QLineEdit* edOpenToBuy;
    QWidget* tabStaff;
    QLineEdit* edStaffTotal;
    QLineEdit* edStaffName;
    QLineEdit* edStaffAccount;
    QPushButton* btnStaffAccount;
    QComboBox* cmbPayMethod;
    QLineEdit* edStaffVAT;
    QLineEdit* edStaffTillNo;
    QLineEdit* edStaffCashier;
    QLineEdit* edStockCode;
    QPushButton* btnStockCode;
    QLineEdit* edStockDesc;
    QLineEdit* edStaffQty;
    TStatusBar* StatusBar;

    void FormShow();
    void VoucherTypeChange();
    void ValueExit();
    void AccountSearch();
    void AccountExit();
    void ReferenceExit();
    void Generate();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    double value() const;
    int count() const;
    void showTotal();
    bool m_shown = false;
};
