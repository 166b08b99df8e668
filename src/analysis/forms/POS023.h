#pragma once
// "Point of Sale : Branch Hourly Sales Stats": a branch's sales less returns
// over a range of dates by the hour of the day, 24 rows and the totals. A
// double click shows the branch day view for the extract's branch and "To
// Date"; Ctrl+U rebuilds the daily summary rows of the range.
#include "SysScreen.h"

class QComboBox;
class QDateEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmPOS023 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS023(QWidget* parent = nullptr);

    QDateEdit* edFromDate;
    QDateEdit* edToDate;
    QComboBox* cmbBranch;
    QTableWidget* grdLines;   // 24 hour rows and the footer
    QToolButton *btnExtract, *btnExit, *btnExport;
    TStatusBar* StatusBar;
    QProgressBar* pbProgress;

    QString sBranch;
    bool sDoExit = false;

    void Extract();
    void Exit();
    // Writes the grid to "POS023-HourlyStats-<stamp>.xlsx" in the "Temp"
    // folder and opens it; answers the path.
    QString ExportExcel();
    // Rebuilds the daily summary rows of the range after asking; answers
    // the number of rows rebuilt.
    int UpdateDailyStats();
    // The branch day view of the extract's branch on "To Date".
    void ViewDay();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void clearGrid();
    bool m_shown = false;
};
