#pragma once
// "View Print Audit": the print-audit rows of one document, newest first, or
// on request those of every document of its transaction type. Opened modally
// by ShowPrintAudit (vtSysPrintAudit.h).
#include "DataQuery.h"
#include "QueryModel.h"

#include <QDialog>

class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmQOR033 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR033(QWidget* parent = nullptr);
    ~TfrmQOR033() override;

    // Inputs, set before the screen is shown.
    QString xTxTp, xDocNo;

    TQuery qryAudit;
    TSysGrid* grdAudit;
    TStatusBar* StatusBar;
    QToolButton *btnShowAll, *btnExit;

    // The rows of the document; with a non-blank argument, those of every
    // document of the transaction type.
    void BuildGrid(const QString& allOfType);
    // "Show ALL", after a confirmation.
    void ShowAll();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TQueryModel m_rows;
    bool m_shown = false;
};
