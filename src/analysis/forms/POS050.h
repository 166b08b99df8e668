#pragma once
// "Salesrep Commissions": the commission runs of the session's company and
// branch, newest first. Add starts a run (POS050A, modal), View/Update opens
// a run view (POS050B, a new child window each time), Delete removes a run
// after confirmation, Print Report prints the run's commission report.
#include "SysScreen.h"

class QKeyEvent;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS050 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS050(QWidget* parent = nullptr);

    TSysGrid* grdRuns;
    TStatusBar* StatusBar;
    QToolButton* btnAdd;
    QToolButton* btnView;
    QToolButton* btnDelete;
    QToolButton* btnExit;
    QToolButton* btnPrint;

    void BuildGrid();
    void AddRun();
    void ViewRun();
    void DeleteRun();
    void PrintReport();

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
