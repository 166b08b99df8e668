#pragma once
// "Print Audit Enquiry": the print-audit rows of the session's company and
// branch, newest first (at most 2000 while every type is shown), filtered by
// transaction type and searched by user, module or date. Opened modally
// from the document reprint list's window menu.
#include "QueryModel.h"

#include <QDialog>

class QComboBox;
class QToolButton;
class TListSearchPanel;
class TStatusBar;
class TSysGrid;

class TfrmQOR034 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR034(QWidget* parent = nullptr);
    ~TfrmQOR034() override;

    // Input: the type to start filtered on; blank for every type.
    QString xStartTxTp;

    QComboBox* cbxTxTp;
    TSysGrid* grdAudit;
    TListSearchPanel* pnlSearch;
    TStatusBar* StatusBar;
    QToolButton *btnExit, *btnUser, *btnModule, *btnDate, *btnExport;

    QString sFilter;

    void FormShow();
    void Load_FilterTxTp();
    // Lists the rows; filter is a condition built from a search, or empty.
    void BuildGrid(const QString& filter = QString());
    void FilterChanged();
    void OpenSearch(const QString& label);
    void btnSearchClick();
    void ExportGrid();
    void acExitExecute();
    int RowCount() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_shown = false;
    TQueryModel m_rows;
};
