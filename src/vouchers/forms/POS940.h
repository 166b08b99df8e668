#pragma once
// "Blue Label Air Time Recon.": the vendor's reconciliation batches of the
// branch (read only), and the check of the vendor's file server for newer
// files (TfrmPOS940A, "Recon File Download"), which lists the server's folder
// and downloads nothing.
#include "SysAirtime.h"
#include "SysScreen.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS940 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS940(QWidget* parent = nullptr);

    TSysGrid* grdBatches;
    TStatusBar* StatusBar;
    QToolButton* btnNew;
    QToolButton* btnUpdate;
    QToolButton* btnDelete;
    QToolButton* btnExit;

    void BuildGrid();
    void NewVoucher();
    void CommandKey(int character) override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};

class TfrmPOS940A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS940A(QWidget* parent = nullptr);

    QTabWidget* pgcMain;
    QWidget* tabUpgrade;      // "Corvane Upgrade"
    QWidget* tabUpgrades;     // "Upgrades"
    QWidget* tabSystem;       // "System"
    QLabel* lblUpToDate;
    QTableWidget* grdDownload;
    QProgressBar* pbDownload;
    QLabel* lblDownloading;
    QLabel* lblDownloadData;
    QLineEdit* edHost;
    QLineEdit* edFolder;
    QLineEdit* edUser;
    QLineEdit* edPassword;
    QLineEdit* edPort;
    QLineEdit* edLastVersion;
    QListWidget* lstListing;
    QTableWidget* grdFiles;
    QPushButton* btnBeginUpgrade;
    QPushButton* btnDisconnect;
    QPushButton* btnCheck;
    QPushButton* btnClose;

    // The FTP client; tests shorten its time-outs.
    TReconFtpLister Ftp;

    void FormShow();
    void btnCheckClick();
    void btnDisconnectClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_shown = false;
};
