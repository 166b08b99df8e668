#pragma once
// "Change Default Branch": another company and branch of the same database.
// The switch keeps the new session only when every step succeeded.
// TfrmCMN997A shows which branches the current branch shares its data with.
#include <QDialog>

class QComboBox;
class QLineEdit;

class TfrmCMN997 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN997(QWidget* parent = nullptr);

    QString sCO, sBranch;
    QLineEdit* edCompany;
    QLineEdit* edBranch;
    QComboBox* cmbCompany;
    QComboBox* cmbBranch;

    void FormShow();
    void LoadBranchCombo();
    void Select();
    void SwopBranch();
    void ViewShares();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_shown = false;
};

class TfrmCMN997A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN997A(QWidget* parent = nullptr);

    QLineEdit* edCompany;
    QLineEdit* edBranch;
    QLineEdit* edShared[6];   // stock, creditors, debtors, ledger, purchasing, loyalty cards

    // False when nothing could be shown (the screen then closes).
    bool FormShow();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
