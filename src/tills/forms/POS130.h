#pragma once
// "Point of Sale : Employee Master Maintenance": the branch's employees with
// a status filter and a search by number, name or cellphone; adding,
// changing and deleting happen in TfrmPOS130A; "Birthday SMS" greets the
// current employee on his birthday.
#include "SysScreen.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmPOS130 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS130(QWidget* parent = nullptr);

    QComboBox* cmbStatus;
    TSysGrid* grdEmployees;
    QGroupBox* pnlSearch;
    QLineEdit* edSearchText;
    TStatusBar* StatusBar;
    QString sStatus = QStringLiteral("A");

    void BuildGrid(const QString& criterion = QString());
    void OpenEditor(int function);
    // Shows the search panel for the item's caption ("Employee No.",
    // "Name", "Cellphone").
    void ShowSearch(const QString& caption);
    void Search();
    void CancelSearch();
    void SendBirthdaySMS();
    void Exit();
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
