#pragma once
// "Bulk Voucher SMS Utility - Header": one SMS voucher batch header. Mode 1
// a new open batch, 2 an update (count and value only while the batch has
// no lines), 3 a delete of the header with its lines, 4 view only.
#include "SysVouchBatch.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TStatusBar;

class TfrmPOS961 : public QDialog {
    Q_OBJECT
public:
    TfrmPOS961(int function, int recID, QWidget* parent = nullptr);
    ~TfrmPOS961() override;

    int xFunction;
    int xRecID;
    QString sVoucherType, sStatus, sSMSVouchers, sPrintVouchers;
    double sCreditLimit = 0;

    QWidget* pnlEdit;
    QLineEdit* edDescription;
    QComboBox* cmbVoucherType;
    QLineEdit* edDateCreated;
    QLineEdit* edReference;
    QLineEdit* edStatus;
    QLineEdit* edBatchNo;
    QLineEdit* edCount;
    QLineEdit* edValue;
    QRadioButton* rbSMS;
    QRadioButton* rbPrint;
    QLineEdit* edSMSText;
    QLineEdit* edExpiry;
    QGroupBox* grpAccount;
    QLineEdit* edAccount;
    QPushButton* btnAccount;
    QLineEdit* edName;
    QLineEdit* edOpenToBuy;
    QLineEdit* edTotal;
    QGroupBox* grpTimeStamp;
    QLineEdit* edDTODate;
    QLineEdit* edDTOTime;
    QLineEdit* edDTOUser;
    QLineEdit* edDTOMacID;
    QPushButton* btnSave;
    QPushButton* btnExit;
    TStatusBar* StatusBar;

    TVoucherBatchHeader Loaded;
    int LineCount = 0;

    void FormShow();
    void ExtractData();
    void AccountExit();
    void Save();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showOpenToBuy(const QString& account, double creditLimit);
    bool m_shown = false;
};
