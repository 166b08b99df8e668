#pragma once
// "Till Master Maintenance": the tills of the session's company and branch,
// the door to the till editor, the till's history and audit trail, the
// day's till activity and re-sending a till to the offline tills.
#include "SysScreen.h"

class QStandardItemModel;
class TStatusBar;
class TSysGrid;

class TfrmPOS010 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS010(QWidget* parent = nullptr);

    TSysGrid* grdTills;
    TStatusBar* StatusBar;

    void BuildGrid();
    void OpenTillEditor(int function);
    void ValidateDelete();
    void ViewHistory();
    void ViewAudit();
    void TillActivity();
    void RangeTill();

    void Activated() override;
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
