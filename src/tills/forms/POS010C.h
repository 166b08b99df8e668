#pragma once
// "Point of Sale : Till Audit Trail": one till's audit rows, newest first.
#include "SysScreen.h"

class QLineEdit;
class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmPOS010C : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS010C(QWidget* parent = nullptr);

    QLineEdit* edTillNo;
    QLineEdit* edName;
    TSysGrid* grdAudit;
    TStatusBar* StatusBar;

    void BuildGrid();
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
