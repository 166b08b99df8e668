#pragma once
// "Daily Functions : Open Tills": the branch's tills (administration tills
// left out); "Open Till" opens TfrmPOS110A for the current till.
#include "SysScreen.h"

class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmPOS110 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS110(QWidget* parent = nullptr);

    TSysGrid* grdTills;
    TStatusBar* StatusBar;

    void BuildGrid();
    void OpenTill();
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
