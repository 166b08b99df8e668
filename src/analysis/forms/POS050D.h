#pragma once
// "Cashier Commissions": the cashier commission runs of the session's
// company and branch that have cashier rows, newest first. Add starts a run
// (POS050C, modal), View/Update opens a run view (POS050E, a new child
// window each time), Delete removes a run after confirmation.
#include "SysScreen.h"

class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS050D : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS050D(QWidget* parent = nullptr);

    TSysGrid* grdRuns;
    TStatusBar* StatusBar;
    QToolButton* btnAdd;
    QToolButton* btnView;
    QToolButton* btnDelete;
    QToolButton* btnExit;

    void BuildGrid();
    void AddRun();
    void ViewRun();
    void DeleteRun();

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
