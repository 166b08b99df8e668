#pragma once
// "Export Document to CSV File": writes the lines of one sale or return to
// "<Export Folder>/<document number>.CSV" (rules in SysDocCsvExport).
// Opened modally by the document reprint list, which sets the document's
// source branch, type and number.
#include "SysDocCsvExport.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;
class TStatusBar;

class TfrmPOS041 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS041(QWidget* parent = nullptr);
    ~TfrmPOS041() override;

    // Inputs, set before the screen is shown.
    QString xSourceBranch, xTxTp, xDocNo;

    QLineEdit *edtDocNo, *edtDocDate, *edtTotalIncl, *edtTotalVAT, *edtLines, *edtFolder;
    QPlainTextEdit* memNote;
    QProgressBar* prgExport;
    TStatusBar* StatusBar;
    QToolButton *btnExport, *btnExit;

    // Fills the fields; false when the document could not be read (shown).
    bool FormShow();
    void dxExportClick();
    // The path the last export wrote; empty when none.
    QString ExportedFile() const { return m_written; }

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TCsvDocument m_doc;
    QString m_written;
};
