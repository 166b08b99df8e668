#pragma once
// One line of an SMS voucher batch: mode 1 a new line with its own voucher
// number and key, 2 an update of the amount, recipient and added text, 3 a
// delete, 4 view only (an authorised batch).
#include "SysVouchBatch.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TStatusBar;

class TfrmPOS963 : public QDialog {
    Q_OBJECT
public:
    TfrmPOS963(int function, int recID, int batchNo, const QString& voucherType, QWidget* parent = nullptr);

    int xFunction;
    int xRecID;
    int xBatchNo;
    QString xVoucherType;

    QWidget* pnlEdit;
    QLineEdit* edVoucherType;
    QLineEdit* edVoucherNo;
    QLineEdit* edValue;
    QLineEdit* edName;
    QLineEdit* edCellNo;
    QLineEdit* edAddress;
    QLineEdit* edSMSText;
    QLineEdit* edDelivered;
    QLineEdit* edKey;
    QPushButton* btnSave;
    QPushButton* btnExit;
    TStatusBar* StatusBar;

    TBatchLine Loaded;

    void FormShow();
    void ExtractData();
    void Save();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
