#pragma once
// "Open Till / Generate Key...": opens one till (xRecID) for a cashier with
// the next cash-up number. Modal.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class TAmountBox;
class TStatusBar;
class TSysGrid;

class TfrmPOS110A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS110A(QWidget* parent = nullptr);

    int xRecID = 0;

    QLineEdit* edTillNo;
    QLineEdit* edDate;
    QLineEdit* edStatus;
    TAmountBox* edOpenFloat;
    QLineEdit* edCashupNo;
    QComboBox* cbCashier;
    QPlainTextEdit* memInfo;
    TSysGrid* grdAudit;
    TStatusBar* StatusBar;

    QString sStatus, sCashier, sName, sEmplNo, sKey, sCashUpNo;

    void GetTillMaster();
    void BuildAuditGrid();
    // True when the till was opened (the screen then closes).
    bool OpenTill();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStandardItemModel* m_audit;
    bool m_shown = false;
};
