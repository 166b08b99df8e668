#pragma once
// "Till History": one till's closed cash-ups, newest first; "View Details"
// opens a row read-only in the till editor.
#include "SysScreen.h"

class QLineEdit;
class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmPOS010B : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS010B(QWidget* parent = nullptr);

    QLineEdit* edTillNo;
    QLineEdit* edName;
    TSysGrid* grdHistory;
    TStatusBar* StatusBar;

    void BuildGrid();
    void ViewDetails();
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
