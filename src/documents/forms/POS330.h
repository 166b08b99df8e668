#pragma once
// "Point of Sale :  Export Customer Document Batches": the batches the
// branch exported, newest first. Add generates a new batch and View Batch
// shows one (both through POS330A); Delete removes a batch row and its file.
#include "QueryModel.h"
#include "SysScreen.h"

class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmPOS330 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS330(QWidget* parent = nullptr);
    ~TfrmPOS330() override;

    TSysGrid* grdBatches;
    TStatusBar* StatusBar;
    QToolButton *btnAdd, *btnView, *btnDelete, *btnExit;

    void BuildGrid();
    // 1 a new batch, 2 the current batch.
    void OpenBatch(int mode);
    void dxDeleteClick();
    void CommandKey(int character) override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_shown = false;
    TQueryModel m_rows;
};
