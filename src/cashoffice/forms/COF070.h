#pragma once
// "Cash Office : Generate Supervisor KEYS": the supervisors of the company;
// "Generate Key" opens TfrmCOF070A for the current one, "Re-Print Key"
// prints the stored key again.
#include "SysScreen.h"

class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmCOF070 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmCOF070(QWidget* parent = nullptr);

    TSysGrid* grdUsers;
    TStatusBar* StatusBar;

    void BuildGrid();
    void GenerateKey();
    void RePrintKey();
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
