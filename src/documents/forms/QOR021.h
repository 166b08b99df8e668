#pragma once
// "System Audit Trail": the audit rows of one screen code (or of every screen
// whose code starts with a text ending in "%"), newest first, read-only, with
// a detail panel for the current row. Opened modally by sa_ShowAuditTrail.
#include "DataQuery.h"
#include "QueryModel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmQOR021 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR021(QWidget* parent = nullptr);
    ~TfrmQOR021() override;

    // Inputs, set before the screen is shown.
    QString xBranch, xModCode, xFormCode, xAccount, xFieldName, xStockCode, xLinkCode, xDescription1;

    TQuery qryAudit;
    TSysGrid* grdAudit;
    TStatusBar* StatusBar;
    QStackedWidget* pgHeader;
    QWidget* pnlHeader;
    QLineEdit *edtAccount, *edtName, *edtStockCode, *edtLinkCode, *edtDescription;
    QLabel *lblStockCode, *lblLinkCode;
    QLineEdit *edtField, *edtFieldDesc, *edtOldText, *edtNewText, *edtOldValue, *edtNewValue;
    QToolButton *btnExit, *btnCustomise, *btnPrint, *btnExcel;

    void FormShow();
    void SetupHeader();
    QString MainSQL() const;   // the grid's query text for the inputs
    void BuildGrid();
    void ShowDetail();          // the current row's change in the detail panel
    void Up();
    void Down();
    void CustomiseGrid();
    void PrintGrid();
    void ExportToExcel();

    int CostDecimals() const { return sCostDecimal; }

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void loadStockDescription();
    QString sMainSQL;
    int sCostDecimal = 2;
    int sSellDecimal = 2;
    TQueryModel m_rows;
    bool m_shown = false;
};
