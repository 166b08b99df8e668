#pragma once
// "Offline Till Control": the branch's offline tills with their last
// log-in and last service connection; "Select" shows one till's
// registration record and log in TfrmPOS081A.
#include "SysScreen.h"

class QStandardItemModel;
class TSysGrid;

class TfrmPOS081 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS081(QWidget* parent = nullptr);

    TSysGrid* grdTills;

    void BuildGrid();
    void Select();
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
