#pragma once
// "View Pickups": the pickups of one till on one day with their totals, the
// currency split of a pickup or of the day, a reprint of a pick-up slip,
// and the reversal of a pickup (Ctrl+Del).
#include "SysFormParts.h"
#include "SysTillPickup.h"

class QLineEdit;
class QTableWidget;
class QToolButton;
class QWidget;
class TStatusBar;

class TfrmCOF012 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF012(QWidget* parent = nullptr);

    QLineEdit *edTillNo, *edName, *edPickupDate, *edTotal;
    QTableWidget* grdPickups;
    QWidget* grpEnquiries;
    QToolButton *dxPrintSlip, *dxCurrencySplit, *dxTotalCurrency, *dxExit;
    TStatusBar* StatusBar;

    void FormShow();
    void BuildGrid();
    const TPickupList& List() const { return m_list; }
    // Makes a listed pickup the selected one.
    bool SelectRow(int row);

    void dxPrintSlipClick();        // Ctrl+P
    void dxCurrencySplitClick();    // F2
    void dxTotalCurrencyClick();    // F3
    void DeletePickup();            // Ctrl+Del
    void btnCancelClick() override { reject(); }

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    const TPickupRow* selected() const;
    TPickupList m_list;
};
