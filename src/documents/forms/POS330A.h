#pragma once
// The generation and view screen of a customer document batch: mode 1
// generates a new batch for a date range, mode 2 shows a recorded batch and
// the lines of its file.
#include "SysFormParts.h"
#include "SysSalesBatch.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmPOS330A : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmPOS330A(QWidget* parent = nullptr);
    ~TfrmPOS330A() override;

    int xFunction = 1;
    int xRecID = 0;

    QLineEdit *edtNote, *edtFromDate, *edtToDate, *edtBatchDate, *edtFileName;
    QLineEdit *edtInvCount, *edtInvTotal, *edtRetCount, *edtRetTotal;
    QLabel* lblProgress;
    QProgressBar* pbProgress;
    QTableWidget* grdLines;
    QToolButton *btnGenerate, *btnExit;
    TStatusBar* StatusBar;

    void FormShow();
    // The checks of the range; false when refused (shown).
    bool Validation();
    // Validation, the question, ProcessSales and SaveBatch; on success the
    // screen shows the batch as in mode 2.
    void dxGenerateClick();
    // The export step: the documents of the range into the batch file.
    bool ProcessSales();
    // The batch row; the file is put in place once the row is stored.
    bool SaveBatch();
    void ExtractData();
    void LoadBatchFile();
    void btnCancelClick() override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void lockForView();
    void showRows(const QList<TBatchRow>& rows, const QColor& headerColour);
    bool m_shown = false;
    TBatchOutcome m_out;
};
