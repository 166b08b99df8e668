#pragma once
// "Corvane SystemUpgrades : Release Notes": the release notes copied from
// the cloud, the filter on this installation's own tickets, and the refresh
// from the cloud (behind its right and a confirmation).
#include "SysReleaseNotes.h"

#include <QDialog>

class QLabel;
class QStandardItemModel;
class QToolButton;
class QWidget;
class TStatusBar;
class TSysGrid;

class TfrmCMN100 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN100(QWidget* parent = nullptr);

    int sCustIDFilter = 0;
    TCloudSettings sCloud;

    TSysGrid* grdNotes;
    QLabel* lblCustomer;
    QWidget* grpFilters;
    QWidget* grpFunctions;
    QToolButton* btnViewNote;
    QToolButton* btnViewPDF;
    QToolButton* btnMyNotes;
    QToolButton* btnRestore;
    QToolButton* btnRefresh;
    QToolButton* btnExit;
    TStatusBar* StatusBar;

    void FormShow();
    void BuildGrid();
    void ViewNote();
    void ViewPDF();
    void RefreshFromCloud();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QStandardItemModel* m_rows;
    bool m_shown = false;
};
