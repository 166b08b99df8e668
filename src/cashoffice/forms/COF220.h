#pragma once
// "Cash Office : Management Consolidation": one business day of a branch
// brought together on six pages (summary, ledger posting split, till tender
// summary, till pickups, cash-office pickups, currency split), with
// Re-Calculate, the save and the history save. At a head office the branch
// is chosen; its parameters live in a set of the screen's own, so the
// session's lists stay those of the session branch. The day record is
// SysCofDay, the figures SysCofDayLoads, the arithmetic SysCOFCalc.
#include "SysCOFCalc.h"
#include "SysCurrencySplit.h"
#include "SysScreen.h"

#include <QColor>
#include <QHash>
#include <QSet>

struct TCofDayValues;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class TQueryModel;
class QTabWidget;
class QToolButton;
class TAmountBox;
class TStatusBar;
class TSysGrid;

// A manual pickup from a till and a till's float correction write the
// session branch's tills: at a head office they are refused for another
// branch, which takes them at its own cash office.
inline const QString kOwnBranchOnly =
    QStringLiteral("Manual Pickups and Float Updates are done at the Branch itself");

class TfrmCOF220 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmCOF220(QWidget* parent = nullptr);

    // Day state.
    QString sBranch, sDayStatus = QStringLiteral("C");
    bool sCOFCurrent = false;
    int sConsRecID = 0;
    bool sDoExit = true;
    QString sTenderForm[4];
    QString sTempFileName;

    // Header.
    QToolButton* btnFullScreen;
    QLineEdit *edTranDate, *edDOW, *edStatus;
    QComboBox *cmbOpenDays, *cmbBranch;
    QLabel* lblBranch;
    QToolButton* btnReTransmit;
    // Navigation bar.
    QToolButton *btnSave, *btnExit, *btnRefresh, *btnImport, *btnReCalculate, *btnUpdatePickup, *btnUpdateFloats,
        *btnManualPickup, *btnTillActivity, *btnDocActivity, *btnNextDate, *btnPrevDate, *btnCloseOfDay;
    QLabel* lblUtilities;
    QTabWidget* pgMain;
    TStatusBar* StatusBar;

    // Page 0.
    TAmountBox *edOpenFloat, *edTotalPickups, *edTotalDeposits, *edTotalInTill, *edCardsVouchers, *edSubTotal,
        *edCloseFloat, *edOverUnder;
    QLabel* lblOverUnder;
    QToolButton *btnPOSCOU, *btnPrintEODSlip;
    TAmountBox *edCash, *edCheques, *edCreditCards, *edVouchers, *edTransfers, *edWallets, *edTenderAmount[4],
        *edGrpTotalPickups, *edFloatVariance, *edTillsOverUnder, *edNettPickups, *edAllocDiff, *edTillsOpenFloat,
        *edTillsCloseFloat;
    QLabel *lblTenderAmount[4], *lblAllocDiff;
    TAmountBox *edPayOuts, *edReplenishments, *edATMReplenish, *edATMReturn, *edDeposits;
    TAmountBox *edDocCash, *edDocCheques, *edDocCreditCards, *edDocVouchers, *edDocTransfers, *edDocWallets,
        *edDocTender[4], *edTillPayOuts, *edDocRounding, *edTotalTendered, *edTenderDifference,
        *edVouchersGenerated, *edVouchersBalance, *edVouchersCommission, *edDocRoundingUp, *edDocRoundingDown;
    QLabel* lblDocTender[4];
    // Pages 1 to 4.
    TSysGrid *grdPosting, *grdTenders, *grdPickUps, *grdCOFPickUps;
    // Page 5: six blocks of home currency plus five slots.
    TAmountBox* edCCY[6][6];
    QLabel* lblCCY[6][6];
    QLabel* lblRate[2][6];

    // The screen's parameter of the branch on screen (branch parameters
    // only): the chosen branch's own set at a head office.
    QString BranchParam(int no) const;

    void FormShow();
    void SetTenderCaptions();
    void LoadDay();
    void ClearDayValues();
    bool ExtractData();
    bool InsertNewDay(const QString& date);
    void SumPickups();
    void SumDeposits();
    void SumPayOuts();
    void ExtractTxans();
    void Extract_TILLPayOuts();
    void SumTillTenderActivity(bool withDisbursements = true);
    void SumTillFloats(const QString& kind);
    void BrowsePickups();
    void BrowseCOFPickups();
    void LoadCurrencyPage();
    void LoadOpenDays();

    void ReCalculate();
    double CalcAllocDiff();
    void Save();
    void SaveHist();
    void ImportValues();
    void SpaceFill();
    void StepDate(int days);
    void DateEntered();
    void BranchChosen();
    void ExitClick();
    void PageChanged(int page);
    void HideZeroColumns();
    void ShowAllColumns();
    TCofDayFigures Figures() const;
    // The day's values as the boxes hold them, as the saves write them.
    TCofDayValues DayValues() const;

    void CommandKey(int character) override;
    void Activated() override;
    static void Register();

    // ---- Ledger postings (COF220Ledger.cpp): the ledger buttons and the
    // day's posting run on demand.
    void WireLedger();
    QToolButton *btnPOSCOG = nullptr, *btnPOSCPC = nullptr, *btnPOSCPR = nullptr;
    void btnPOSCOGClick(QObject* sender);
    void btnPOSCPCClick(QObject* sender);
    void btnPOSCOUClick(QObject* sender);
    void acSalesPostingExecute(QObject* sender);
    // Saves the day as Save does, without its question; the values saved
    // in values. False when the save was refused or failed (reported).
    bool SaveForLedger(struct TCofDayValues& values);
    // The ledger period of the screen's date, or 0 after reporting why not.
    int LedgerPeriod(const QString& errorNo);

    // ---- Close of day (COF220Close.cpp): the close, the day-end slip.
    void WireCloseOfDay();
    void dxCloseOfDayClick();
    bool DoCloseOfDay();
    void PrintEODSlip();

    // ---- Utilities (COF220Utilities.cpp): the sub-screens, allocation
    // correction, open days, re-transmit, recalculation and the forced balance.
    void WireUtilities();
    QToolButton *btnPayOuts, *btnReplenishment, *btnATMReplenish, *btnATMReturn, *btnBankDeposits,
        *btnDisbursements, *btnCorrectAllocs;
    void OpenPayOuts(const QString& group, const QString& title);
    void OpenDisbursements();
    void OpenBankDeposits();
    void OpenTillActivity();
    void OpenDocActivity();
    void UpdateFloats();
    int SelectedTenderRow() const;   // source row of the selected till, -1 on none or the footer
    QString SelectedTillNo() const;
    void btnCorrectAllocsClick();
    bool AllocationsOpen() const;
    void UnlockAllocations();
    bool SaveAllocations();
    void LockAllocations();
    bool GetLastClosingFloat();
    void acOpeningFloatExecute();
    bool SaveOpeningFloat();
    bool BuildOpenDays();
    void btnReTransmitClick();
    bool Update_TillValues(int row);
    void acUpdateTillValuesExecute();
    void acUpdateAllTillValuesExecute();
    void acForceBalanceCOFPickupsExecute();
    bool Print_TenderSummary();
    bool Print_PickupsList();
    // The till grid's row colour: selected light yellow, recalculated
    // green, other till rows white; invalid for the footer.
    QColor TenderRowColour(int sourceRow) const;
    QList<TAmountBox*> allocationBoxes() const;
    void openTillScreen(const QString& code, bool clearSlots);
    QSet<QString> m_recalculated;   // "date|till" recalculated since the screen opened

    // ---- Pickup corrections (COF220Corrections.cpp): "Manual PickUp" and
    // "Update Pickup" with their after-steps.
    void WireCorrections();
    void ManualPickUpClick();   // Ctrl+P
    void UpdatePickUpClick();   // F8
    // After a corrected pickup: Re-Calculate, then the day saved.
    void SaveCorrectedDay();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setStatus(const QString& text, const QString& colour);
    void msg(const QString& kind, const QString& text);
    void applyCloseRight();
    void showDay();
    QStandardItemModel *m_posting, *m_tenders;
    TQueryModel *m_pickups, *m_cofPickups;
    QHash<int, QString> m_branchParams;
    bool m_headOffice = false;
    bool m_shown = false;
    TCurrencySet m_ccy;
};
