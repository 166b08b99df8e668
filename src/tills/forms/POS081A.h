#pragma once
// "Offline Till Registration": one offline till's registration record (the
// last log-in and the last service connection) and its log rows. Read-only
// and modal; xRecID is the record, xTillNo the till.
#include <QDialog>

class QLineEdit;
class QStandardItemModel;
class TSysGrid;

class TfrmPOS081A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS081A(QWidget* parent = nullptr);

    int xRecID = 0;
    QString xTillNo;

    QLineEdit* edTillNo;
    QLineEdit* edCashierName;
    QLineEdit* edLogInDate;
    QLineEdit* edLogInTime;
    QLineEdit* edLogInMacID;
    QLineEdit* edOTSDate;
    QLineEdit* edOTSTime;
    TSysGrid* grdLogs;

    void ExtractData();
    void BuildGrid();
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_logs;
    bool m_shown = false;
};
