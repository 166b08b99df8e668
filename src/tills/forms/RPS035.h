#pragma once
// "Current Till Status": chooses a branch (or all) and a till (or all) and
// runs the report "RPS035" (each till's master values and its current
// pickups per tender), then closes. The cash-up board opens it with the
// chosen till in the first look-up result text.
#include "SysScreen.h"

class QComboBox;
class QLabel;
class TStatusBar;

class TfrmRPS035 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmRPS035(QWidget* parent = nullptr);

    QComboBox* cmbBranch;
    QComboBox* cmbTill;
    TStatusBar* StatusBar;
    QString sCashUpDate, sSourceBranch, sTillNo;

    bool GetStatusSelection();
    void RunTillStatusReport();
    void PrintReport();
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
