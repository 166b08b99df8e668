#pragma once
// The list of a commission feature's runs, newest first: Add starts a run
// (the run screen, modal), View/Update opens a run view (a new child window
// each time), Delete removes a run after confirmation and, where the
// feature has one, Print Report prints the run's report. The salesrep and
// cashier lists differ only in what their shape names.
#include "SysGrid.h"
#include "SysScreen.h"

#include <QList>

class TQuery;
class QToolButton;
class TStatusBar;

struct TCommRunListShape {
    struct Column {
        const char* field;
        const char* caption;
        int width;
        TGridColumnKind kind;
        bool visible;
    };
    QString code;          // the screen's code
    QString title;         // the window's title
    QString printTitle;    // the grid's printed title
    int width = 820;
    QList<Column> columns;
    QString runScreen;     // the dialog that starts a run
    QString viewScreen;    // the child window that shows one
    QString table;         // the header table, as a read error names it
    // The rules unit's read of the runs.
    void (*prepare)(TQuery& q) = nullptr;
    // Deletes the run of a grid row through the rules unit; false when the
    // batch failed.
    bool (*deleteRun)(const TSysGrid& grid, int row) = nullptr;
    // Prints the report of the run of a grid row; none: no Print Report.
    void (*printReport)(const TSysGrid& grid, int row) = nullptr;
};

class TfrmCommRunList : public TQorScreen {
    Q_OBJECT
public:
    TfrmCommRunList(const TCommRunListShape& shape, QWidget* parent);

    TSysGrid* grdRuns;
    TStatusBar* StatusBar;
    QToolButton* btnAdd;
    QToolButton* btnView;
    QToolButton* btnDelete;
    QToolButton* btnExit;
    QToolButton* btnPrint = nullptr;   // only where the shape prints a report

    void BuildGrid();
    void AddRun();
    void ViewRun();
    void DeleteRun();
    void PrintReport();

    void CommandKey(int character) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TCommRunListShape m_shape;
    bool m_shown = false;
};
