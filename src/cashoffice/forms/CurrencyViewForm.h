#pragma once
// The read-only split view that POS920, COF920 and COF120B all are: the
// currency split lines of one transaction (detail) or summed per currency
// over a day (summary), every foreign amount valued at the latest rate of
// its currency, not at the rate stored on the line.
#include "SysCurrencySplit.h"
#include "SysMessages.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class TCurrencyAmountGroup;
class TStatusBar;

class TCurrencyViewForm : public QDialog {
    Q_OBJECT
public:
    explicit TCurrencyViewForm(TSplitView view, QWidget* parent = nullptr);

    TSplitViewInput Input;

    TCurrencyAmountGroup* grpAmounts;
    QLineEdit* edTill;   // edTillNo or edCOFTillNo
    QLineEdit* edName;
    QLineEdit* edTranDate;
    QLineEdit* edTranTime;
    QLineEdit* edTxTp;
    QLineEdit* edTxNo;
    QLineEdit* edDocNo;
    QLabel* lblSummary;
    QToolButton* dxExit;
    TStatusBar* StatusBar;

    // Sets the view up from Input: currencies and rates, heading, then the
    // summary or the detail. A failed rate or name look-up raises; a failed
    // read of the lines is reported and leaves zero amounts.
    void FormShow();
    void ExtractData();
    void SummaryData();
    void CalcTotal();
    void dxExitClick() { reject(); }

    static TDialogAnswer Run(TCurrencyViewForm& form, const TDialogRequest& request);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void readLines(const QString& routine);
};
