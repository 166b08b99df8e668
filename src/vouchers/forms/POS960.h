#pragma once
// "Bulk SMS Vouchers": the SMS voucher batches of the branch, newest first.
// Opens the header editor for a new batch, an update or a delete (view only
// once a batch is authorised), the batch lines, and the authorisation of an
// open batch.
#include "SysScreen.h"

class QToolButton;
class TGridSideBar;
class TStatusBar;
class TSysGrid;

class TfrmPOS960 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS960(QWidget* parent = nullptr);

    TSysGrid* grdBatches;
    TGridSideBar* SideBar;
    TStatusBar* StatusBar;
    QToolButton* btnNew;
    QToolButton* btnUpdate;
    QToolButton* btnDelete;
    QToolButton* btnLines;
    QToolButton* btnAuthorise;
    QToolButton* btnExit;

    void BuildGrid();
    void OpenHeader(int mode);   // 1 new, 2 update, 3 delete
    void OpenLines();
    void AuthoriseBatch();
    void CommandKey(int character) override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void reselect(int recID);
    bool m_shown = false;
};
