#pragma once
// "View Day-End Processes": the end-of-day runs of the session's company and
// branch up to today, newest first. A run opens in TfrmQOR126A; Ctrl+Del
// deletes the focused run after confirmation (a running run never).
#include "SysScreen.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmQOR126 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmQOR126(QWidget* parent = nullptr);

    TSysGrid* grdRuns;
    TStatusBar* StatusBar;
    QToolButton* btnViewLogs;
    QToolButton* btnExit;

    void BuildGrid();
    void ViewLogs();
    void DeleteRun();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};

class TfrmQOR126A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR126A(QWidget* parent = nullptr);

    int xRecID = 0;

    QLineEdit* edRunDate;
    QLineEdit* edStartDate;
    QLineEdit* edStartTime;
    QLineEdit* edEndDate;
    QLineEdit* edEndTime;
    QLineEdit* edStatus;
    QCheckBox* chkMonthEnd;
    QLineEdit* edDTODate;
    QLineEdit* edDTOTime;
    QLineEdit* edDTOUser;
    QLineEdit* edDTOMacID;
    QPlainTextEdit* memLog;

    void ExtractData();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};
