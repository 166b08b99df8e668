#pragma once
// "Offline Tills - Trigger Monitor": the unfinished trigger rows of the
// session's branch for one offline till, for the store's other triggers or
// for the head-office uploads. The user sets the selected rows back to new
// (resend), to successful or to error, each after confirming.
#include "DataQuery.h"
#include "QueryModel.h"

#include <QDialog>

class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmQOR800 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR800(QWidget* parent = nullptr);
    ~TfrmQOR800() override;

    // The first cell of the row chosen on the main window: a till number,
    // "Store Triggers" or "HQ Uploads".
    QString xTillNo;
    // The queue shown: "SvrTrig" or "SvrHQTrig".
    QString sTable;

    TQuery qrySvrTrig;
    TSysGrid* grdTriggers;
    TStatusBar* StatusBar;
    QToolButton* btnResend;
    QToolButton* btnMarkError;
    QToolButton* btnSuccessful;
    QToolButton* btnCustomise;
    QToolButton* btnGrouping;
    QToolButton* btnSortGrid;
    QToolButton* btnExcel;
    QToolButton* btnExit;

    void FormShow();
    void BuildGrid();

    // The record numbers of the selected rows, in selection order; rows
    // without a record number above 0 are left out.
    QList<int> SelectedRecIDs() const;
    void Resend();        // status "0"
    void MarkAsError();   // status "X"
    void Successful();    // status "9"

    void CustomiseGrid();
    void ColumnGrouping();
    void SortGrid();
    void ExportToExcel();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setStatus(const QString& status, const QString& title, const QString& question);

    TQueryModel m_rows;
    bool m_shown = false;
};
