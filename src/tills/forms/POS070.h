#pragma once
// "Point of Sale : Cashier Master Maintenance": the branch's cashiers with a
// status filter; adding, changing and deleting happen in TfrmPOS070A. When
// the list closes and the branch works with offline tills, the offline
// tills are told that the cashiers changed.
#include "SysScreen.h"

class QComboBox;
class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmPOS070 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS070(QWidget* parent = nullptr);

    QComboBox* cbStatus;
    TSysGrid* grdCashiers;
    TStatusBar* StatusBar;
    QString sStatus = QStringLiteral("A");

    void BuildGrid();
    void OpenCashierEditor(int function);
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
    bool m_closed = false;
};
