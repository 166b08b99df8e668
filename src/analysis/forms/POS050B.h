#pragma once
// "Salesrep Commissions" for one run: its header values and one row per
// salesrep. It takes the run number from the first integer result slot when
// it is shown and sets the slot back to 0. Cost, profit and GP% are shown
// only to users who may see them.
#include "SysScreen.h"

class QLineEdit;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS050B : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS050B(QWidget* parent = nullptr);

    QLineEdit* edComNo;
    QLineEdit* edFromDate;
    QLineEdit* edToDate;
    QLineEdit* edBaseLimit;
    QLineEdit* edTargetComm;
    QLineEdit* edBaseGP;
    QLineEdit* edBelowTargetComm;
    TSysGrid* grdReps;
    TStatusBar* StatusBar;
    QToolButton* btnExit;

    int ComNo() const { return m_comNo; }
    void GetHeaderData();
    // False when the read failed.
    bool ExtractData();

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    int m_comNo = 0;
    bool m_shown = false;
};
