#pragma once
// "Point of Sale : Employee Master Maintenance" editor: adds, changes or
// deletes one employee (xFunction 1, 2, 3; xRecID the row). Modal; xReturn
// is "OK" after a save and "CANCEL" otherwise.
#include "SysFormParts.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TStatusBar;

class TfrmPOS130A : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmPOS130A(QWidget* parent = nullptr);

    int xFunction = 1;
    int xRecID = 0;
    QString xReturn = QStringLiteral("CANCEL");

    QLineEdit* edEmplNo;
    QLineEdit* edEmplName;
    QLineEdit* edBirthDate;
    QLineEdit* edIDNo;
    QComboBox* cmbGender;
    QComboBox* cmbStatus;
    QLineEdit* edDateEmployed;
    QLineEdit* edDateResigned;
    QLineEdit* edTelephone;
    QLineEdit* edCellPhone;
    QPushButton* btnSave;
    QWidget* pnlEntry;
    TStatusBar* StatusBar;
    QString sGender, sStatus;

    void ExtractData();
    void Save();
    void btnCancelClick() override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
