#pragma once
// "Machine & System Information": who is logged in on which workstation and
// against which databases, with the actions to reload the session's
// settings (F5), upgrade the till database (F7), change the password (F9)
// and view the loaded parameters and access codes (Alt+5).
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TStatusBar;

class TfrmCMN902 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN902(QWidget* parent = nullptr);

    QLineEdit* edComputerName;
    QLineEdit* edUser;
    QLineEdit* edMACAddress;
    QLineEdit* edUserGroup;
    QLineEdit* edIPAddress;
    QLineEdit* edWinUser;
    QCheckBox* chkKeepAlive;
    QLineEdit* edDBName;
    QLineEdit* edDBHost;
    QLineEdit* edTillDBName;
    QLineEdit* edTillDBHost;
    QLineEdit* edDBVersion;
    QLineEdit* edUpgradeDate;
    // "DB Connection Info": driver, host and name of each connection
    QLineEdit* edCmnDriver;
    QLineEdit* edCmnHost;
    QLineEdit* edCmnDBName;
    QLineEdit* edCoDriver;
    QLineEdit* edCoHost;
    QLineEdit* edCoDBName;
    QLineEdit* edTillDriver;
    QLineEdit* edTillHost;
    QLineEdit* edTillName;
    QTabWidget* pgMain;
    QWidget* tsConnections;
    QPushButton* btnClose;
    QPushButton* btnRefresh;
    QPushButton* btnUpgrade;
    QPushButton* btnPassword;
    QPushButton* btnParams;
    TStatusBar* StatusBar;

    void FormShow();
    void RefreshSetting();        // F5
    void UpgradeLocalDatabase();  // F7
    void ChangePassword();        // F9
    void ViewParams();            // Alt+5

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
