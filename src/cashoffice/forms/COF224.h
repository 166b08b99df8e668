#pragma once
// "Cash Office : Update Pick-up Details": corrects the tender split of one
// stored till pickup (xRecID). "Total Pickup" follows the boxes; the save
// carries each tender's change to the till's cash-up and the pickup's
// cash-office till, and replaces the pickup's currency lines after an
// accepted capture. Modal; the consolidation opens it. A failed save keeps
// the screen open with its values.
#include "PickupAmountBoxes.h"
#include "SysCurrencySplit.h"
#include "SysFormParts.h"

class QGroupBox;
class QLineEdit;
class QToolButton;
class TStatusBar;

class TfrmCOF224 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF224(QWidget* parent = nullptr);

    int xRecID = 0;
    QString xBranch;   // the pickup's branch: the session's unless given
    QString xReturn = QStringLiteral("CANCEL");   // "OK" once saved

    QLineEdit *edTillNo, *edName, *edCashupNo, *edPickupDate, *edCOFTillNo, *edPickUpTime;
    TPickupAmountBoxes Updated, Current;
    QGroupBox* grpFunctions;
    QToolButton *dxSave, *dxCCYCash, *dxExit;
    TStatusBar* StatusBar;
    TCurrencyCapture Capture{TSplitTable::Till};

    void FormShow();
    void ExtractData();
    void SumValues();
    void dxCCYCashClick();
    bool dxSaveClick();
    void btnCancelClick() override { reject(); }

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
