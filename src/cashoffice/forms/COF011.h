#pragma once
// "Cash Office : View Till Values": per tender, what a till has taken in its
// current cash-up, what has been picked up from it and what is left.
#include "SysFormParts.h"
#include "SysTillPickup.h"

class QLabel;
class QTableWidget;
class QToolButton;

class TfrmCOF011 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF011(QWidget* parent = nullptr);

    QString xTillNo;
    QLabel *lblTillNo, *lblName, *lblOpenFloat, *lblCloseFloat, *lblCashupNo;
    QTableWidget* grdValues;
    QToolButton* dxExit;
    int sRecID = 0;

    void FormShow();
    void BuildGrid();
    const TPickupTill& Till() const { return m_till; }
    void btnCancelClick() override { reject(); }

    static void Register();

private:
    TPickupTill m_till;
};
