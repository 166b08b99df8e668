#pragma once
// "Point of Sale : Cashier Maintenance": adds, changes or deletes one
// cashier (xFunction 1, 2, 3; xRecID the row). Modal; xReturn is "OK" after
// a save and "CANCEL" otherwise.
#include "SysFormParts.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TStatusBar;

class TfrmPOS070A : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmPOS070A(QWidget* parent = nullptr);

    int xFunction = 1;
    int xRecID = 0;
    QString xReturn = QStringLiteral("CANCEL");

    QLineEdit* edEmplNo;
    QLineEdit* edName;
    QLineEdit* edIDNumber;
    QComboBox* cbStatus;
    QComboBox* cbUserGroup;
    QPushButton* btnSave;
    QWidget* pnlEntry;
    TStatusBar* StatusBar;

    void ExtractData();
    void Save();
    void btnCancelClick() override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
