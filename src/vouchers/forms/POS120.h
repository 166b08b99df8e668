#pragma once
// "Air-Time Voucher Categories": the categories of the AEON switch that the
// branch sells, with their VAT code and discount. The editor TfrmPOS120A
// takes the manufacturers and categories live from the switch.
#include "SysScreen.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QToolButton;
class QWidget;
class TStatusBar;
class TSysGrid;

class TfrmPOS120 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS120(QWidget* parent = nullptr);

    TSysGrid* grdCategories;
    TStatusBar* StatusBar;
    QToolButton* btnAdd;
    QToolButton* btnUpdate;
    QToolButton* btnDelete;
    QToolButton* btnExit;

    void BuildGrid();
    // Opens the editor (1 add, 2 update, 3 delete) and reads the rows again.
    void OpenEditor(int function);
    void CommandKey(int character) override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};

class TfrmPOS120A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS120A(QWidget* parent = nullptr);

    int xFunction = 1;   // 1 add, 2 update, 3 delete
    int xRecID = 0;

    QWidget* pnlEdit;
    QComboBox* cbManufacturer;
    QComboBox* cbCategory;
    QComboBox* cbVATCode;
    QComboBox* cbDiscType;
    QLineEdit* edDiscValue;
    QPlainTextEdit* memXML;   // hidden: the switch's product list
    QPushButton* btnSave;
    QPushButton* btnExit;
    TStatusBar* StatusBar;

    QString sManufacturer, sCatCode, sCatName, sVATCode, sDiscType;

    // What the screen does when it is shown; public for the tests.
    void FormShow();
    void ExtractData();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
