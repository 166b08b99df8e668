#pragma once
// The password log-in screen "CMN999": the user picks the company database,
// types user code and password and is logged in by the log-in sequence;
// the workstation's till database is then brought up to the schema version
// this program builds, and a default or expired password must be changed.
// TfrmCMN999E is its list of log-in databases.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class TStatusBar;
class TSysGrid;

namespace qor {
// The till database schema version this program builds.
extern QString xLocalDBTarget;
} // namespace qor

class TfrmCMN999 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN999(QWidget* parent = nullptr);

    QString xReturn;          // "START" while open, "OK" after a log-in, "CANCEL"
    QString sDBDisplayName;   // the database chosen when OK was pressed
    QString sLastLogIn;       // the database last used on this workstation

    QLabel* imgBackground;
    QLabel* ImgLogInLogo;
    QLineEdit* edUserCode;
    QLineEdit* edUserPswd;
    QLabel* lblSelectDB;      // "Select Company": a click opens the database list
    QComboBox* cmbDatabase;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TStatusBar* StatusBar;

    void FormShow();
    void LoadSettings();
    void LoadLogInImages();
    void btnOKClick();
    void btnCancelClick();
    // The database list (label click or F1).
    void acSelectDBExecute();
    // The forced change of the logged-in user's password; true when saved.
    bool ForcePasswordChange();

    // Registers the screen with the dialog seam under the kind "CMN999".
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& text, QWidget* focus);
    void upgradeLocalDB();
    bool passwordExpired() const;
    bool m_shown = false;
};

class TfrmCMN999E : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN999E(QWidget* parent = nullptr);

    QString xDBName;   // the chosen display name, empty when none

    TSysGrid* grdDatabases;
    QWidget* pnlFind;   // the grid's find panel
    QLineEdit* edFind;

    void FormShow();
    // Takes the current row's display name and closes.
    void SelectCurrent();
    void OpenFind(const QString& text);
    void CloseFind();
    int RowCount() const;

    // Registers the screen with the dialog seam under the kind "CMN999E".
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItemModel* m_model;
    bool m_shown = false;
};
