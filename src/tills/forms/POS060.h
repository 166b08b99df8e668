#pragma once
// "Park Sales Maintenance": the branch's parked sales, newest 500, open ones
// first. Searches by document number or account narrow the list until
// Restore; a park sale is closed (F5) or opened again (F6) under the POS
// rights 9 and 10; "View Document" opens TfrmPOS060A; "Print Slip" prints
// the item details slip.
#include "SysScreen.h"

#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmPOS060 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS060(QWidget* parent = nullptr);

    TSysGrid* grdParks;
    QFrame* pnlSearch;
    QLabel* lblSearch;
    QLineEdit* edSearch;
    TStatusBar* StatusBar;

    void BuildGrid();
    void ShowSearch(const QString& column);   // "DocNo" or "Account"
    void Search();
    void CancelSearch();
    void Restore();
    void CloseParkSale();
    void OpenParkSale();
    void ViewDocument();
    void PrintSlip();
    void Exit();
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setStatus(int right, const QString& status, const QString& question);

    QStandardItemModel* m_rows;
    QStringList m_search;      // the search conditions in force
    QString m_searchColumn;
    bool m_shown = false;
};
