#pragma once
// "Voucher Details": one voucher with its customer, payment, audit and item
// data. Mode 1 issues a new voucher (with its server trigger and, on Yes,
// its slip), 2 updates the fields the user may edit, 3 deletes a voucher
// never redeemed, 4 only shows. "Re-Send SMS" sends the stored voucher to
// its stored number again, under the re-print right.
#include "SysVoucherDetails.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TStatusBar;

class TfrmPOS930A : public QDialog {
    Q_OBJECT
public:
    TfrmPOS930A(int function, int recID, QWidget* parent = nullptr);

    int xFunction;
    int xRecID;

    // header
    QLineEdit* edVoucherNo;
    QLineEdit* edDescription;
    QComboBox* cmbStatus;
    QComboBox* cmbVoucherType;
    QLineEdit* edAmount;
    QLineEdit* edVAT;
    QLineEdit* edDateCreated;
    QLineEdit* edExpiryDate;
    QLineEdit* edReference;
    QTabWidget* pgcMain;
    QWidget* tabDetails;
    QWidget* tabCustomer;
    QWidget* tabSystem;
    QWidget* tabItems;
    // generated
    QGroupBox* grpGenerated;
    QLineEdit* edDocNo;
    QComboBox* cmbTxTp;
    QComboBox* cmbTillNo;
    QLineEdit* edVoucherKey;
    // payment
    QGroupBox* grpPayment;
    QComboBox* cmbPaidTxTp;
    QComboBox* cmbPaidTillNo;
    QLineEdit* edPaidDocNo;
    QCheckBox* chkCashed;
    QLineEdit* edPaidDate;
    QLineEdit* edDocTotal;
    QLineEdit* edDocVAT;
    // SMS
    QGroupBox* grpSMS;
    QLineEdit* edCellNo;
    QLineEdit* edRecipient;
    // customer
    QLineEdit* edAccount;
    QPushButton* btnAccount;
    QLineEdit* edName;
    QLineEdit* edAddress[4];
    QGroupBox* grpContact;
    QLineEdit* edIDNo;
    QLineEdit* edTelephone;
    QLineEdit* edEMail;
    // system info
    QGroupBox* grpTimeStamp;
    QLineEdit* edDTODate;
    QLineEdit* edDTOTime;
    QLineEdit* edDTOUser;
    QLineEdit* edDTOMacID;
    QGroupBox* grpBase;
    QLineEdit* edBaseNo;
    QLineEdit* edBaseAmount;
    QComboBox* cmbBaseBranch;
    QGroupBox* grpTarget;
    QLineEdit* edTargetNo;
    QLineEdit* edTargetAmount;
    QComboBox* cmbTargetBranch;
    // items
    QTableWidget* grdItems;

    QPushButton* btnSave;
    QPushButton* btnExit;
    QPushButton* btnResend;
    TStatusBar* StatusBar;

    TVoucherDetail Loaded;   // the voucher as read (empty for a new one)

    void FormShow();
    void ExtractData();
    void Save();
    void ResendSMS();
    void AmountChanged();
    void AccountExit();
    void ShowItems();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TVoucherInput readInput() const;
    void fillItems(const QString& sql, const QStringList& params, const QString& errorNo, const QString& table,
                   const QString& routine);
    bool m_shown = false;
};
