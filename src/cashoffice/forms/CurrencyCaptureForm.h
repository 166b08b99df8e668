#pragma once
// The currency capture dialog that POS910 (against a till) and COF910
// (against a cash-office till) both are: the home amount and the foreign
// amounts of one transaction, valued at the latest rates, totalled in home
// currency. The dialog writes nothing: it holds its own capture, which an
// Accept fills and the caller receives through the dialog seam's answer.
#include "SysCurrencySplit.h"
#include "SysFormParts.h"
#include "SysMessages.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TCurrencyAmountGroup;
class TStatusBar;

class TCurrencyCaptureForm : public TEntryDialog {
    Q_OBJECT
public:
    TCurrencyCaptureForm(TSplitTable table, const QString& screenCode, const QString& title,
                         const QString& tillCaption, QWidget* parent = nullptr);

    // "START" while open, "OK" after Accept, "CANCEL" after Exit.
    QString xReturn = QStringLiteral("START");
    // The total in home currency.
    double xLocTendered = 0;

    // The inputs and, after Accept, the lines.
    TCurrencyCapture Capture;

    TCurrencyAmountGroup* grpAmounts;
    QLineEdit* edTill;   // edTillNo or edCOFTillNo
    QLineEdit* edName;
    QLineEdit* edCashupNo;
    QLabel* lblBanner;
    QToolButton* dxAccept;
    QToolButton* dxExit;
    TStatusBar* StatusBar;

    const QString& ScreenCode() const { return m_code; }

    // Takes the caller's inputs from the seam's request.
    void SetInputs(const TDialogRequest& request);
    // Sets the dialog up: the currencies and their latest rates (a failed
    // read raises), the preload when asked for, the total.
    void FormShow();
    void ExtractData();
    void CalcTotal();
    void dxAcceptClick();   // F10
    void dxExitClick();     // Esc
    void btnCancelClick() override { dxExitClick(); }

    // What the caller receives: the lines after an Accept, else the result.
    TDialogAnswer Answer() const;

    // The modal run the dialog seam calls for the screen's code.
    static TDialogAnswer Run(TCurrencyCaptureForm& form, const TDialogRequest& request);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_code;
};
