#pragma once
// "System Parameter & Access Codes": the parameters and access rights the
// session has loaded, each with its value in force.
#include <QDialog>

class QTableWidget;
class TGridSearchBar;

class TfrmQOR950 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR950(QWidget* parent = nullptr);

    QTableWidget* grdOTParams;
    QTableWidget* grdOTAccess;
    TGridSearchBar* barParams;
    TGridSearchBar* barAccess;

    void FormShow();
    void Search();          // Ctrl+S
    void CloseOrHide();     // F10

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
