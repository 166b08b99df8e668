#pragma once
// "Bulk SMS Vouchers - Detail Lines": the lines of one SMS voucher batch.
// An open batch's lines are added, changed, deleted and imported; an
// authorised batch's lines are only shown, and their voucher SMS sent again
// (POS right 19). Closing writes the line count and total into the header.
#include "SysVouchBatch.h"

#include <QDialog>

class QLineEdit;
class QToolButton;
class TGridSideBar;
class TStatusBar;
class TSysGrid;

class TfrmPOS962 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS962(int batchNo, QWidget* parent = nullptr);

    int xBatchNo;
    QString sStatus, sVoucherType, sVoucherExpDate;

    QLineEdit* edBatchNo;
    QLineEdit* edVoucherType;
    QLineEdit* edBatchStatus;
    TSysGrid* grdLines;
    TGridSideBar* SideBar;
    QWidget* grpOptions;
    QWidget* grpUtilities;
    QWidget* grpSending;
    QToolButton* btnAdd;
    QToolButton* btnUpdate;
    QToolButton* btnDelete;
    QToolButton* btnImport;
    QToolButton* btnSendSMS;
    QToolButton* btnResendAll;
    QToolButton* btnExit;
    TStatusBar* StatusBar;

    void FormShow();
    void BuildGrid();
    void OpenEditor(int mode);
    void ImportCSV();
    void SendSMS();
    void ResendAll();
    bool Update_VoucherCount();

    static void Register();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool authorised() const { return sStatus.trimmed() != QLatin1String("O"); }
    int currentRecID() const;
    void reselect(int recID);
    bool m_shown = false;
    bool m_counted = false;
};
