#pragma once
// "Generate Supervisor KEY": makes a new key for one supervisor, stores it
// with its audit row, offers the slip and, at a branch with offline tills,
// tells them. Modal; the list hands over the supervisor's row.
#include <QDialog>

class QLineEdit;
class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmCOF070A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCOF070A(QWidget* parent = nullptr);

    QString xUserGroup;
    QLineEdit* edUserCode;
    QLineEdit* edUserName;
    QLineEdit* edTillNo;
    QLineEdit* edGroupDesc;
    QLineEdit* edUserID;
    TSysGrid* grdAudit;
    TStatusBar* StatusBar;

    void BuildAuditGrid();
    // True when a key was stored (the screen then closes).
    bool Generate();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStandardItemModel* m_audit;
    bool m_shown = false;
};
