#pragma once
// "Bulk SMS Vouchers - Authorisation": turns an open SMS voucher batch into
// real vouchers paid by one account sale, in one transaction, then sends an
// SMS batch's messages. Opened modally from the batch list with xBatchNo;
// the rules are in SysVoucherSale.
#include "SysVoucherSale.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QToolButton;
class TGridSideBar;
class TStatusBar;

class TfrmPOS965 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS965(int batchNo, QWidget* parent = nullptr);

    int xBatchNo;
    QString sVoucherType, sSMSVouchers, sPrintVouchers, sSMSText;
    TBatchAuthorisation Batch;
    bool Authorised = false;
    bool ClosingAtOnce = false;   // the opening found nothing to authorise with

    TGridSideBar* SideBar;
    QToolButton* btnAuthorise;
    QToolButton* btnExit;
    QLineEdit* edBatchNo;
    QComboBox* cmbVoucherType;
    QLineEdit* edCount;
    QLineEdit* edTotal;
    QLineEdit* edAccount;
    QLineEdit* edName;
    QLineEdit* edDescription;
    QLineEdit* edDateCreated;
    QLineEdit* edExpiry;
    QRadioButton* rbSMS;
    QRadioButton* rbPrint;
    QLabel* lblNote;
    QTableWidget* grdLines;
    TStatusBar* StatusBar;

    // Columns of the line grid.
    enum { colStatus, colVoucherNo, colCellNo, colAmount, colName, colAddress, colVoucherKey, colRecID, colCount };

    void FormShow();
    bool Read_BatchData();
    void Build_DetailGrid();
    void Authorise();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void closeAtOnce();
    bool m_shown = false;
};
