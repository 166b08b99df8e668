/*
 * Consolidates one branch's cash office for one day: loads the day record and the sums of pickups,
 * deposits, payouts and documents, derives the balances and saves the result. The amount boxes are
 * the working state. Load methods write to them, Figures collects them for cof_ReCalculate and
 * DayValues collects them for saving, so loads come first and ReCalculate after them. sBranch and
 * the date box say which day is meant. ExtractData sets sConsRecID and sCOFCurrent, by which Save
 * later decides whether it may write and what it asks.
 */
#include "COF220.h"
#include "QueryModel.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCofDay.h"
#include "SysCofDayLoads.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMDI.h"
#include "SysMoney.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF220");
const char* kYellow = "rgb(255, 255, 0)";
const char* kRed = "rgb(255, 0, 0)";
const char* kWindow = "white";

// One grid column. With visible false the field is still part of the grid and can be found by
// name, as TILLNO is for the grouping of the till pickups.
struct TColumn {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
    bool visible;
};

// The order counts: ExtractTxans appends its seven cells by position, from TxTp to TotalExempt.
const TColumn kPosting[] = {
    {"TxTp", "TxTp", 60, TGridColumnKind::Text, true},
    {"Details", "Details", 200, TGridColumnKind::Text, true},
    {"TotalExcl", "Total Excl.", 100, TGridColumnKind::Float, true},
    {"TotalIncl", "Total Incl.", 100, TGridColumnKind::Float, true},
    {"TotalVAT", "Total VAT", 100, TGridColumnKind::Float, true},
    {"TotalCost", "Total Cost", 100, TGridColumnKind::Float, true},
    {"TotalExempt", "Total Exempt", 100, TGridColumnKind::Float, true},
};

// Positions in this table are used as plain numbers elsewhere. Counting from 0, Cash is 2, Tender1
// to Tender4 are 8 to 11 and Coinage is 16. SetTenderCaptions starts at 8, HideZeroColumns runs
// from 2 to 16, and SumTillTenderActivity appends its twenty cells in this order. Moving a column
// means changing all three.
const TColumn kTenders[] = {
    {"TillNo", "Till No.", 60, TGridColumnKind::Text, true},
    {"Cashier", "Cashier", 140, TGridColumnKind::Text, true},
    {"Cash", "Cash", 85, TGridColumnKind::Float, true},
    {"Cheques", "Cheques", 85, TGridColumnKind::Float, true},
    {"CreditCards", "Credit Cards", 85, TGridColumnKind::Float, true},
    {"Vouchers", "Vouchers", 85, TGridColumnKind::Float, true},
    {"Transfers", "Transfers", 85, TGridColumnKind::Float, true},
    {"Wallets", "Wallets", 85, TGridColumnKind::Float, true},
    {"Tender1", "Tender1", 85, TGridColumnKind::Float, true},
    {"Tender2", "Tender2", 85, TGridColumnKind::Float, true},
    {"Tender3", "Tender3", 85, TGridColumnKind::Float, true},
    {"Tender4", "Tender4", 85, TGridColumnKind::Float, true},
    {"RoundUp", "RoundUp", 75, TGridColumnKind::Float, true},
    {"RoundDown", "RoundDown", 75, TGridColumnKind::Float, true},
    {"FloatDiff", "Float Diff.", 80, TGridColumnKind::Float, true},
    {"UnderOver", "Under/Over", 80, TGridColumnKind::Float, true},
    {"Coinage", "Coinage Comm.", 85, TGridColumnKind::Float, true},
    {"CashUpNo", "CashUp No.", 75, TGridColumnKind::Integer, true},
    {"Disbursements", "Disbursements", 90, TGridColumnKind::Float, true},
    {"Admin", "Admin", 50, TGridColumnKind::Text, true},
};

// TILLNO is not shown as a column but has to stay in the table, because the grid is grouped by it.
// CASHUPNO is an Integer column, which keeps it out of the sums that sumAmounts switches on.
const TColumn kTillPickups[] = {
    {"RECID", "RECID", 60, TGridColumnKind::Integer, false},
    {"CO", "CO", 40, TGridColumnKind::Text, false},
    {"BRANCH", "BRANCH", 50, TGridColumnKind::Text, false},
    {"TILLNO", "Till No.", 60, TGridColumnKind::Text, false},
    {"CASHUPNO", "Cashup No.", 75, TGridColumnKind::Integer, true},
    {"PICKUPDATE", "Date", 80, TGridColumnKind::Text, false},
    {"PICKUPTIME", "Time", 70, TGridColumnKind::Text, true},
    {"CASH", "Cash", 85, TGridColumnKind::Float, true},
    {"CHEQUES", "Cheques", 85, TGridColumnKind::Float, true},
    {"CREDITCARDS", "Credit Cards", 85, TGridColumnKind::Float, true},
    {"VOUCHERS", "Vouchers", 85, TGridColumnKind::Float, true},
    {"TRANSFERS", "Transfers", 85, TGridColumnKind::Float, true},
    {"WALLETS", "Wallets", 85, TGridColumnKind::Float, true},
    {"TENDERAMOUNT1", "Tender #1", 85, TGridColumnKind::Float, true},
    {"TENDERAMOUNT2", "Tender #2", 85, TGridColumnKind::Float, true},
    {"TENDERAMOUNT3", "Tender #3", 85, TGridColumnKind::Float, true},
    {"TENDERAMOUNT4", "Tender #4", 85, TGridColumnKind::Float, true},
    {"PICKUPNOTES", "Notes", 80, TGridColumnKind::Float, true},
    {"PICKUPCOINS", "Coins", 80, TGridColumnKind::Float, true},
    {"CASHOFFICETILL", "COF Till No.", 80, TGridColumnKind::Text, true},
    {"DTODATE", "TimeStamp: Date", 80, TGridColumnKind::Text, false},
    {"DTOTIME", "TimeStamp: Time", 70, TGridColumnKind::Text, false},
    {"DTOUSER", "TimeStamp: User", 70, TGridColumnKind::Text, false},
    {"DTOMACID", "TimeStamp: Machine", 90, TGridColumnKind::Text, false},
    {"COFTILLNO", "COF Till No.", 80, TGridColumnKind::Text, false},
};

// This grid is not grouped, so the till and the date are shown in each row. The tender fields have
// the same names as in kTillPickups, which lets SetTenderCaptions treat both grids alike.
const TColumn kCOFPickups[] = {
    {"COFTILLNO", "COF Till No.", 80, TGridColumnKind::Text, true},
    {"PICKUPDATE", "Date", 80, TGridColumnKind::Text, true},
    {"PICKUPTIME", "Time", 70, TGridColumnKind::Text, true},
    {"CASH", "Cash", 85, TGridColumnKind::Float, true},
    {"CHEQUES", "Cheques", 85, TGridColumnKind::Float, true},
    {"CREDITCARDS", "Credit.Cards", 85, TGridColumnKind::Float, true},
    {"VOUCHERS", "Vouchers", 85, TGridColumnKind::Float, true},
    {"TRANSFERS", "Transfers", 85, TGridColumnKind::Float, true},
    {"WALLETS", "Wallets", 85, TGridColumnKind::Float, true},
    {"TENDERAMOUNT1", "Tender #1", 85, TGridColumnKind::Float, true},
    {"TENDERAMOUNT2", "Tender #2", 85, TGridColumnKind::Float, true},
    {"TENDERAMOUNT3", "Tender #3", 85, TGridColumnKind::Float, true},
    {"TENDERAMOUNT4", "Tender #4", 85, TGridColumnKind::Float, true},
    {"DTODATE", "TimeStamp: Date", 80, TGridColumnKind::Text, true},
    {"DTOTIME", "TimeStamp: Time", 70, TGridColumnKind::Text, true},
    {"DTOUSER", "TimeStamp: User", 70, TGridColumnKind::Text, true},
    {"DTOMACID", "TimeStamp: Machine", 90, TGridColumnKind::Text, true},
    {"DETAILS", "Details", 150, TGridColumnKind::Text, true},
    {"RECID", "RECID", 60, TGridColumnKind::Integer, false},
};

// Takes the array by reference, so N comes from the table itself and no count has to be kept in
// step with it. The field names come back in column order.
template <size_t N>
QStringList addColumns(TSysGrid* grid, const TColumn (&columns)[N])
{
    QStringList fields;
    for (const TColumn& c : columns) {
        grid->AddColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption), c.width, c.kind, c.visible);
        fields << QString::fromLatin1(c.field);
    }
    return fields;
}

// The footer (and, where grouped, the group footers) sum the amount columns.
void sumAmounts(TSysGrid* grid)
{
    // The kind alone decides, so an amount column must be declared Float to be totalled. Call this
    // after addColumns; before that there is nothing to mark.
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->Column(c).Kind == TGridColumnKind::Float)
            grid->SetColumnSummed(c, true);
}

QStandardItem* number(double v)
{
    auto* i = new QStandardItem;
    i->setData(v, Qt::DisplayRole);
    return i;
}

// A caption and its box on one line of a block.
TAmountBox* boxLine(QGridLayout* g, int& row, const QString& caption, const char* name, QWidget* parent,
                    QLabel** label = nullptr)
{
    // Uses the current row and then moves it on, so one call after another stacks the lines
    // without row numbers. The name is copied into the object, which lets callers pass a pointer
    // into a temporary string.
    auto* l = new QLabel(caption, parent);
    auto* b = new TAmountBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetTyping(false);
    g->addWidget(l, row, 0);
    g->addWidget(b, row, 1);
    ++row;
    if (label)
        *label = l;
    return b;
}

// Returns the box and, through g, a new layout for it. The constructor reuses one g and one row
// for the blocks of the first page, so row is set back to 0 for each new block.
QGroupBox* block(const QString& title, QWidget* parent, QGridLayout*& g)
{
    auto* box = new QGroupBox(title, parent);
    g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    return box;
}

// The same pattern with which StepDate and DateEntered parse the date box; a change here has to be
// made there too.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

} // namespace

// Builds the header strip, the navigation bar and the six pages, then wires signals and keys; data
// waits for the first show. The two pickup grids get query models, which take a query's rows
// directly. Posting and tenders get standard item models, because their rows are put together cell
// by cell.
TfrmCOF220::TfrmCOF220(QWidget* parent)
    : TQorScreen(kScreen, parent), m_posting(new QStandardItemModel(this)), m_tenders(new QStandardItemModel(this)),
      m_pickups(new TQueryModel(this)), m_cofPickups(new TQueryModel(this))
{
    setObjectName("frmCOF220");
    setWindowTitle(QStringLiteral("Cash Office : Management Consolidation"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;
    const TSlotGuard guard(kScreen);

    // Header strip.
    btnFullScreen = new QToolButton(this);
    btnFullScreen->setObjectName("btnFullScreen");
    btnFullScreen->setText(QStringLiteral("[ ]"));
    edTranDate = new QLineEdit(this);
    edTranDate->setObjectName("edTranDate");
    edTranDate->setFixedWidth(90);
    edDOW = new QLineEdit(this);
    edDOW->setObjectName("edDOW");
    edDOW->setReadOnly(true);
    edDOW->setFixedWidth(90);
    edStatus = new QLineEdit(QStringLiteral("No Data Found"), this);
    edStatus->setObjectName("edStatus");
    edStatus->setReadOnly(true);
    edStatus->setFixedWidth(130);
    cmbOpenDays = new QComboBox(this);
    cmbOpenDays->setObjectName("cmbOpenDays");
    cmbOpenDays->setMinimumWidth(100);
    btnReTransmit = new QToolButton(this);
    btnReTransmit->setObjectName("btnReTransmit");
    btnReTransmit->setText(QStringLiteral("Re-Transmit"));
    // Stays hidden until showDay meets a closed day in a session whose branch type is S.
    btnReTransmit->hide();
    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName("cmbBranch");
    cmbBranch->setMinimumWidth(180);
    lblBranch = new QLabel(QStringLiteral("Branch"), this);
    lblBranch->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(btnFullScreen);
    top->addWidget(new QLabel(QStringLiteral("Date"), this));
    top->addWidget(edTranDate);
    top->addWidget(edDOW);
    top->addWidget(edStatus);
    top->addWidget(new QLabel(QStringLiteral("Open Days"), this));
    top->addWidget(cmbOpenDays);
    top->addWidget(btnReTransmit);
    top->addStretch();
    top->addWidget(lblBranch);
    top->addWidget(cmbBranch);

    // Navigation bar.
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    // Buttons appear on the bar in the order of these calls, so moving a line moves the button.
    const auto button = [this, bar](const QString& text, const char* name, const char* key) {
        QToolButton* b = sg_SideBarButton(text, QString::fromLatin1(name), QString::fromLatin1(key), this);
        bar->addWidget(b);
        return b;
    };
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    btnSave = button(QStringLiteral("Save Values"), "btnSave", "F10");
    btnExit = button(QStringLiteral("Exit"), "btnExit", "Esc");
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Functions"), this));
    btnRefresh = button(QStringLiteral("Refresh Day"), "btnRefresh", "");
    btnImport = button(QStringLiteral("Import Values"), "btnImport", "F5");
    btnReCalculate = button(QStringLiteral("Re-Calculate"), "btnReCalculate", "F7");
    btnUpdatePickup = button(QStringLiteral("Update Pickup"), "btnUpdatePickup", "F8");
    btnUpdateFloats = button(QStringLiteral("Update Floats"), "btnUpdateFloats", "F9");
    btnManualPickup = button(QStringLiteral("Manual PickUp"), "btnManualPickup", "Ctrl+P");
    auto* sep1 = new QFrame(this);
    sep1->setFrameShape(QFrame::HLine);
    bar->addWidget(sep1);
    btnTillActivity = button(QStringLiteral("Till Activity"), "btnTillActivity", "Ctrl+T");
    btnDocActivity = button(QStringLiteral("Doc.Activity"), "btnDocActivity", "F11");
    auto* sep2 = new QFrame(this);
    sep2->setFrameShape(QFrame::HLine);
    bar->addWidget(sep2);
    btnNextDate = button(QStringLiteral("Next Date"), "btnNextDate", "Ctrl+Right");
    btnPrevDate = button(QStringLiteral("Prev.Date"), "btnPrevDate", "Ctrl+Left");
    lblUtilities = sg_SideBarHeading(QStringLiteral("Utilities"), this);
    bar->addWidget(lblUtilities);
    btnCloseOfDay = button(QStringLiteral("Close of Day"), "btnCloseOfDay", "F12");
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(190);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    // Page 0: the four blocks.
    auto* page0 = new QWidget(this);
    QGridLayout* g = nullptr;
    int row = 0;
    QGroupBox* balancing = block(QString(), page0, g);
    edOpenFloat = boxLine(g, row, QStringLiteral("[1] Opening Float"), "edOpenFloat", balancing);
    edTotalPickups = boxLine(g, row, QStringLiteral("Add : [2] Till Pickups"), "edTotalPickups", balancing);
    edTotalDeposits = boxLine(g, row, QStringLiteral("Less : [3] Bank Deposits"), "edTotalDeposits", balancing);
    edTotalInTill = boxLine(g, row, QStringLiteral("[4] Total in Management Till"), "edTotalInTill", balancing);
    edCardsVouchers = boxLine(g, row, QStringLiteral("[5] Less Cards, Chq & Vouchers"), "edCardsVouchers", balancing);
    edSubTotal = boxLine(g, row, QStringLiteral("Sub-Total"), "edSubTotal", balancing);
    edCloseFloat = boxLine(g, row, QStringLiteral("[6] Less : Closing Float"), "edCloseFloat", balancing);
    // boxLine switches typing off; the closing float is the user's to enter, so it is switched on
    // again here.
    edCloseFloat->SetTyping(true);
    // Lets eventFilter catch the Space key in this box, which fills in the balancing amount.
    edCloseFloat->installEventFilter(this);
    auto* overPanel = new QFrame(balancing);
    overPanel->setFrameShape(QFrame::StyledPanel);
    auto* op = new QHBoxLayout(overPanel);
    lblOverUnder = new QLabel(QStringLiteral("Till is OVER"), overPanel);
    lblOverUnder->setObjectName("lblOverUnder");
    edOverUnder = new TAmountBox(overPanel);
    edOverUnder->setObjectName("edOverUnder");
    edOverUnder->SetTyping(false);
    btnPOSCOU = new QToolButton(overPanel);
    btnPOSCOU->setObjectName("btnPOSCOU");
    btnPOSCOU->setText(QStringLiteral("GL"));
    btnPrintEODSlip = new QToolButton(overPanel);
    btnPrintEODSlip->setObjectName("btnPrintEODSlip");
    btnPrintEODSlip->setText(QStringLiteral("Re-Print End-of-Day Slip"));
    btnPrintEODSlip->hide();
    op->addWidget(new QLabel(QStringLiteral("[7]"), overPanel));
    op->addWidget(lblOverUnder);
    op->addWidget(edOverUnder);
    op->addWidget(btnPOSCOU);
    op->addWidget(btnPrintEODSlip);
    g->addWidget(overPanel, row++, 0, 1, 2);
    // The empty row below the last line takes the spare height and so keeps the lines together at
    // the top.
    g->setRowStretch(row, 1);

    row = 0;
    QGroupBox* allocation = block(QStringLiteral("[ Cash Office Pickup Summary ]"), page0, g);
    edCash = boxLine(g, row, QStringLiteral("Cash"), "edCash", allocation);
    edCheques = boxLine(g, row, QStringLiteral("Cheques"), "edCheques", allocation);
    edCreditCards = boxLine(g, row, QStringLiteral("Credit Cards"), "edCreditCards", allocation);
    edVouchers = boxLine(g, row, QStringLiteral("Vouchers"), "edVouchers", allocation);
    edTransfers = boxLine(g, row, QStringLiteral("Transfers"), "edTransfers", allocation);
    edWallets = boxLine(g, row, QStringLiteral("Wallets"), "edWallets", allocation);
    // The four extra tenders start with neutral captions. SetTenderCaptions replaces these when
    // the branch has a tender type for the slot, which is why the label pointers are kept.
    for (int n = 0; n < 4; ++n)
        edTenderAmount[n] = boxLine(g, row, QStringLiteral("Tender %1").arg(n + 1),
                                    QStringLiteral("edTender%1Amount").arg(n + 1).toLatin1().constData(), allocation,
                                    &lblTenderAmount[n]);
    edGrpTotalPickups = boxLine(g, row, QStringLiteral("[8] Total Pickups"), "edGrpTotalPickups", allocation);
    edFloatVariance = boxLine(g, row, QStringLiteral("[13] Float Variance"), "edFloatVariance", allocation);
    edTillsOverUnder = boxLine(g, row, QStringLiteral("[14] Till Overs/Unders"), "edTillsOverUnder", allocation);
    edNettPickups = boxLine(g, row, QStringLiteral("[15] Nett Pickups"), "edNettPickups", allocation);
    edAllocDiff = boxLine(g, row, QStringLiteral("[16] Allocation Sum."), "edAllocDiff", allocation, &lblAllocDiff);
    // Out of sight until Save finds a difference and brings out the box with its label.
    edAllocDiff->hide();
    lblAllocDiff->hide();
    edTillsOpenFloat = boxLine(g, row, QStringLiteral("Till Open Floats"), "edTillsOpenFloat", allocation);
    QLabel* closeLabel = nullptr;
    edTillsCloseFloat =
        boxLine(g, row, QStringLiteral("Till Closing Floats"), "edTillsCloseFloat", allocation, &closeLabel);
    // Not shown, although SumTillFloats fills it along with the opening floats.
    edTillsCloseFloat->hide();
    closeLabel->hide();
    g->setRowStretch(row, 1);

    row = 0;
    QGroupBox* payouts = block(QStringLiteral("[ Cash Office Payouts ]"), page0, g);
    edPayOuts = boxLine(g, row, QStringLiteral("Management Payouts"), "edPayOuts", payouts);
    edReplenishments = boxLine(g, row, QStringLiteral("Management Replenishments"), "edReplenishments", payouts);
    edATMReplenish = boxLine(g, row, QStringLiteral("ATM Replenishments"), "edATMReplenish", payouts);
    edATMReturn = boxLine(g, row, QStringLiteral("ATM Returns"), "edATMReturn", payouts);
    edDeposits = boxLine(g, row, QStringLiteral("Bank Deposits"), "edDeposits", payouts);
    g->setRowStretch(row, 1);

    row = 0;
    QGroupBox* documents = block(QStringLiteral("[ Document Tender Summary ]"), page0, g);
    edDocCash = boxLine(g, row, QStringLiteral("Cash"), "edDocCash", documents);
    edDocCheques = boxLine(g, row, QStringLiteral("Cheques"), "edDocCheques", documents);
    edDocCreditCards = boxLine(g, row, QStringLiteral("Credit Cards"), "edDocCreditCards", documents);
    edDocVouchers = boxLine(g, row, QStringLiteral("Vouchers"), "edDocVouchers", documents);
    edDocTransfers = boxLine(g, row, QStringLiteral("Transfers"), "edDocTransfers", documents);
    edDocWallets = boxLine(g, row, QStringLiteral("Wallets"), "edDocWallets", documents);
    for (int n = 0; n < 4; ++n)
        edDocTender[n] = boxLine(g, row, QStringLiteral("Tender %1").arg(n + 1),
                                 QStringLiteral("edDocTender%1").arg(n + 1).toLatin1().constData(), documents,
                                 &lblDocTender[n]);
    edTillPayOuts = boxLine(g, row, QStringLiteral("[9] LESS : Payouts"), "edTillPayOuts", documents);
    edDocRounding = boxLine(g, row, QStringLiteral("[10] LESS : Round Down"), "edDocRounding", documents);
    edTotalTendered = boxLine(g, row, QStringLiteral("[11] Total Tendered"), "edTotalTendered", documents);
    edTenderDifference = boxLine(g, row, QStringLiteral("[12] Difference"), "edTenderDifference", documents);
    g->addWidget(new QLabel(QStringLiteral("Difference between Net Pickups & Total Tendered"), documents), row++, 0,
                 1, 2);
    edVouchersGenerated = boxLine(g, row, QStringLiteral("Vouchers Generated"), "edVouchersGenerated", documents);
    edVouchersBalance = boxLine(g, row, QStringLiteral("Not Redeemed"), "edVouchersBalance", documents);
    edVouchersCommission = boxLine(g, row, QStringLiteral("Voucher Commission"), "edVouchersCommission", documents);
    edDocRoundingUp = boxLine(g, row, QStringLiteral("Rounding Up"), "edDocRoundingUp", documents);
    edDocRoundingDown = boxLine(g, row, QStringLiteral("Down"), "edDocRoundingDown", documents);
    g->setRowStretch(row, 1);

    auto* p0 = new QGridLayout(page0);
    p0->addWidget(balancing, 0, 0);
    p0->addWidget(payouts, 1, 0);
    p0->addWidget(allocation, 0, 1, 2, 1);
    p0->addWidget(documents, 0, 2, 2, 1);

    // Pages 1 to 4.
    grdPosting = new TSysGrid(this);
    grdPosting->setObjectName("grdPosting");
    grdPosting->ScreenID = kScreen;
    addColumns(grdPosting, kPosting);
    grdPosting->SetSourceModel(m_posting);
    grdTenders = new TSysGrid(this);
    grdTenders->setObjectName("grdTenders");
    grdTenders->ScreenID = kScreen;
    grdTenders->ExportName = QStringLiteral("COF220_TenderSummary");
    grdTenders->PrintTitle = QStringLiteral("COF220 - Till Tender Summary");
    addColumns(grdTenders, kTenders);
    grdTenders->SetSourceModel(m_tenders);
    grdTenders->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    // guard is copied into the lambda, because the constructor's own one no longer exists when the
    // menu is asked for.
    connect(grdTenders->View(), &QWidget::customContextMenuRequested, this, [this, guard](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Hide Zero Total Columns"), this,
                       guard("mnuHideZeroClick", [this] { HideZeroColumns(); }));
        menu.addAction(QStringLiteral("Show ALL Columns"), this, guard("mnuShowAllClick", [this] { ShowAllColumns(); }));
        // A scrolling view reports the point in the coordinates of its viewport, so it is mapped
        // through the viewport and not through the view. exec waits for the choice, which allows
        // the menu to live on the stack.
        menu.exec(grdTenders->View()->viewport()->mapToGlobal(at));
    });
    grdPickUps = new TSysGrid(this);
    grdPickUps->setObjectName("grdPickUps");
    grdPickUps->ScreenID = kScreen;
    grdPickUps->ExportName = kScreen;
    grdPickUps->PrintTitle = QStringLiteral("COF220 - Till Pickups");
    addColumns(grdPickUps, kTillPickups);
    sumAmounts(grdPickUps);
    // Grouping is by column number, so the columns must have been added already. FormShow groups
    // by TILLNO again after the grid's layout has been loaded.
    grdPickUps->SetGroupColumns({grdPickUps->ColumnIndex("TILLNO")});
    grdPickUps->SetSourceModel(m_pickups);
    grdCOFPickUps = new TSysGrid(this);
    grdCOFPickUps->setObjectName("grdCOFPickUps");
    grdCOFPickUps->ScreenID = kScreen;
    addColumns(grdCOFPickUps, kCOFPickups);
    sumAmounts(grdCOFPickUps);
    grdCOFPickUps->SetSourceModel(m_cofPickups);

    // Page 5: the currency blocks.
    auto* page5 = new QWidget(this);
    auto* p5 = new QGridLayout(page5);
    // LoadCurrencyPage fills these blocks by number from an array in the same order. Block 2,
    // Sales, is singled out there.
    const char* titles[6] = {"[ Pickups ]", "[ Payouts ]", "[ Sales ]", "[ Management Pickups ]",
                             "[ Management Payouts ]", "[ Cash Office Deposits ]"};
    for (int b = 0; b < 6; ++b) {
        QGridLayout* cg = nullptr;
        QGroupBox* box = block(QString::fromLatin1(titles[b]), page5, cg);
        int r = 0;
        for (int s = 0; s < 6; ++s) {
            edCCY[b][s] = boxLine(cg, r, s == 0 ? QStringLiteral("Home") : QStringLiteral("Currency %1").arg(s),
                                  QStringLiteral("edCCY%1_%2").arg(b).arg(s).toLatin1().constData(), box,
                                  &lblCCY[b][s]);
            if (s > 0) {
                edCCY[b][s]->hide();
                lblCCY[b][s]->hide();
            }
        }
        cg->setRowStretch(r, 1);
        // Three blocks to a row: block 4 lands in row 1, column 1, from 4 / 3 and 4 % 3.
        p5->addWidget(box, b / 3, b % 3);
    }
    // Two rate panels, one below each of the first two columns. LoadCurrencyPage writes the same
    // texts into both.
    for (int k = 0; k < 2; ++k) {
        QGridLayout* rg = nullptr;
        QGroupBox* rates = block(QStringLiteral("[ Currency Rates]"), page5, rg);
        for (int s = 0; s < 6; ++s) {
            lblRate[k][s] = new QLabel(rates);
            lblRate[k][s]->setObjectName(QStringLiteral("lblRate%1_%2").arg(k).arg(s));
            lblRate[k][s]->hide();
            rg->addWidget(lblRate[k][s], s, 0);
        }
        rg->setRowStretch(6, 1);
        p5->addWidget(rates, 2, k);
    }

    pgMain = new QTabWidget(this);
    pgMain->setObjectName("pgMain");
    // The blocks keep their natural size; a smaller screen scrolls them.
    const auto scrolled = [this](QWidget* page) {
        auto* area = new QScrollArea(this);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(page);
        return area;
    };
    // The order of the tabs fixes the page numbers used elsewhere: 0 summary, 1 posting, 2
    // tenders, 3 till pickups, 4 cash office pickups, 5 currencies. FormShow, PageChanged and
    // CommandKey test or select pages by these numbers.
    pgMain->addTab(scrolled(page0), QStringLiteral("Consolidate Summary"));
    pgMain->addTab(grdPosting, QStringLiteral("GL Posting Split"));
    pgMain->addTab(grdTenders, QStringLiteral("Till Tender Summary"));
    pgMain->addTab(grdPickUps, QStringLiteral("Till Pickups"));
    pgMain->addTab(grdCOFPickUps, QStringLiteral("Cash-Office Pickups"));
    pgMain->addTab(scrolled(page5), QStringLiteral("Currency Split Summary"));

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 420);
    StatusBar->AddPanel(windowTitle(), 250);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(pgMain, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(barBox);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1240, 720);

    connect(btnSave, &QToolButton::clicked, this, guard("dxSaveClick", [this] { Save(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { ExitClick(); }));
    // LoadDay does not derive the balances, so ReCalculate follows it directly.
    connect(btnRefresh, &QToolButton::clicked, this, guard("dxRefreshClick", [this] {
                LoadDay();
                ReCalculate();
            }));
    connect(btnImport, &QToolButton::clicked, this, guard("dxImportClick", [this] { ImportValues(); }));
    connect(btnReCalculate, &QToolButton::clicked, this, guard("dxReCalculateClick", [this] { ReCalculate(); }));
    connect(btnNextDate, &QToolButton::clicked, this, guard("acNextExecute", [this] { StepDate(1); }));
    connect(btnPrevDate, &QToolButton::clicked, this, guard("acPrevExecute", [this] { StepDate(-1); }));
    connect(edTranDate, &QLineEdit::returnPressed, this, guard("edTranDateKeyPress", [this] { DateEntered(); }));
    // activated follows a choice by the user and not a change made in code. LoadOpenDays can
    // therefore empty and refill this box without loading a day, and FormShow can preselect a
    // branch in the box below.
    connect(cmbOpenDays, &QComboBox::activated, this, guard("cmbOpenDaysChange", [this] {
                edTranDate->setText(cmbOpenDays->currentText());
                DateEntered();
            }));
    connect(cmbBranch, &QComboBox::activated, this, guard("cmbBranchChange", [this] { BranchChosen(); }));
    // The page number is known only when the signal comes, so the guarded call is made on the spot
    // and run at once by the trailing parentheses.
    connect(pgMain, &QTabWidget::currentChanged, this, [this, guard](int page) {
        guard("pgMainChange", [this, page] { PageChanged(page); })();
    });
    connect(btnFullScreen, &QToolButton::clicked, this, guard("btnFullScreenClick", [this] {
                // The window that is sized is the screen's frame in the main
                // window, kept within the main window's free area.
                QMdiSubWindow* frame = smdi_FrameOf(this);
                // Inside the main window it is the surrounding frame that gets moved and sized;
                // without a frame the screen is a window of its own.
                QWidget* w = frame ? static_cast<QWidget*>(frame) : this;
                const QRect s = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
                // On a free area of 1920 by 1040, small is 1010 by 600 at 455, 20 and full is 1900
                // by 840 at 5, 20.
                QRect small((s.width() - 1010) / 2, 20, 1010, 600), full(5, 20, s.width() - 20, s.height() - 200);
                // A frame's position counts from the area it lies in, a free window's from the
                // desktop. Only the free window therefore adds the screen's origin.
                if (!frame) {
                    small.translate(s.topLeft());
                    full.translate(s.topLeft());
                }
                const auto apply = [&](QRect r) {
                    // Keeps the frame's corner inside the area: on a screen 1000 wide, small would
                    // start at (1000 - 1010) / 2 = -5 and is moved to 0.
                    if (frame)
                        r.setTopLeft(QPoint(qMax(0, r.left()), qMax(0, r.top())));
                    w->setGeometry(r);
                    if (frame)
                        smdi_FitToArea(frame, r.top(), r.left());
                };
                const QRect was = w->geometry();
                // A window taller than the small size counts as enlarged, which makes the button a
                // toggle.
                if (was.height() > 600)
                    return apply(small);
                apply(full);
                if (w->geometry() == was)   // full already: the area holds no more
                    apply(small);
            }));
    til_Key(this, kScreen, QKeySequence(Qt::Key_F10), "acSaveExecute", [this] { Save(); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { ExitClick(); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F5), "acImportValuesExecute", [this] { ImportValues(); });
    til_Key(this, kScreen, QKeySequence(Qt::Key_F7), "acReCalculateExecute", [this] { ReCalculate(); });
    // The history save is reached by this key; none of the buttons built above stands for it.
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_Q), "acSaveConsHistExecute", [this] { SaveHist(); });
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_Right), "acNextExecute", [this] { StepDate(1); });
    til_Key(this, kScreen, QKeySequence(Qt::CTRL | Qt::Key_Left), "acPrevExecute", [this] { StepDate(-1); });

    // These run last, when the widgets, models and pages built above exist.
    WireLedger();
    WireCloseOfDay();
    WireUtilities();
    WireCorrections();
}

// ---------------------------------------------------------------- opening

void TfrmCOF220::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Raised before FormShow and not after it, so neither a further show event nor a failed
    // opening runs the fill again.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// Settles the branch, the date and the day record, then runs the loads and finally the balances.
// Each load reads sBranch and the date box, so both have to be set before the first one. The loads
// also run when the day record could not be read or created; ReCalculate then works with whatever
// the boxes hold.
void TfrmCOF220::FormShow()
{
    cmbBranch->hide();
    sBranch = xBranch;
    // Category H is the head office, which picks a branch from a list. Any other session keeps its
    // own branch, and BranchChosen does nothing there.
    m_headOffice = xBranchCategory.trimmed() == QLatin1String("H");
    if (m_headOffice) {
        cmbBranch->show();
        lblBranch->show();
        QString error;
        cmbBranch->clear();
        cmbBranch->addItems(cdl_Branches(&error));
        if (!error.isEmpty())
            sg_ShowError("999999", "SQL Error on Table: SYSBranch :-\r" + error, kScreen, "FormShow");
        if (cmbBranch->count() > 0) {
            cmbBranch->setCurrentIndex(0);
            // The branch code is the part before the first dash: "07-North" gives "07". An entry
            // without a dash is taken whole.
            sBranch = cmbBranch->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
        }
        // At a head office BranchParam answers from this set, so it must be loaded before
        // SetTenderCaptions below.
        m_branchParams = cdl_BranchParameters(sBranch, &error);
    }
    const QString today = sg_GetDate(0);
    edTranDate->setText(today);
    const QDate d = QDate::fromString(today, QStringLiteral("yyyy/MM/dd"));
    // Qt numbers Monday 1 to Sunday 7. Sunday becomes 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7, so
    // sg_DayName is given a week that starts on Sunday.
    edDOW->setText(d.isValid() ? sg_DayName(d.dayOfWeek() % 7 + 1) : QString());
    sgrd_LoadGrids(grdPickUps, kScreen);
    grdPickUps->GroupBy(grdPickUps->ColumnIndex("TILLNO"));
    pgMain->setCurrentIndex(0);
    sTempFileName = sg_TempTableName(kScreen + "A");
    // Activated refreshes when this flag is up. It starts lowered because the loads below read
    // everything anyway.
    xDataChanged = false;
    // Called by hand, because QTabWidget signals a change of page and selecting page 0 while it is
    // already current is none.
    PageChanged(0);
    sDoExit = true;
    SetTenderCaptions();

    sg_SetCursor("BUSY");
    LoadOpenDays();
    const TCofDayFind found = cday_Find(sBranch, today);
    if (!found.error.isEmpty()) {
        sg_ShowError(found.errorNo, "SQL Error on Table: POSCOFConsolidate :-\r" + found.error, kScreen,
                     "ExtractData");
    } else if (!found.row.found) {
        // A day created just now was not there when the open days were read above, so the list is
        // read once more.
        if (InsertNewDay(today))
            LoadOpenDays();
    } else {
        ExtractData();
    }
    // These sums replace the pickup, deposit and payout figures that ExtractData took from the
    // stored row. Running them before it would bring the stored figures back.
    SumPickups();
    SumDeposits();
    SumPayOuts();
    ExtractTxans();
    Extract_TILLPayOuts();
    SumTillTenderActivity();
    SumTillFloats(QStringLiteral("C"));
    BrowsePickups();
    BrowseCOFPickups();
    if (!ccy_SplitActive())
        pgMain->setTabVisible(5, false);
    else
        LoadCurrencyPage();
    applyCloseRight();
    sg_SetCursor("RESET");
    pgMain->setCurrentIndex(0);
    ReCalculate();
}

// For a head office the session's own parameters would describe the wrong branch, so the answer
// comes from the set loaded for the chosen one.
QString TfrmCOF220::BranchParam(int no) const
{
    if (m_headOffice)
        return m_branchParams.value(no);
    return sfqor_GetParamValue(QStringLiteral("BRANCH"), no);
}

void TfrmCOF220::SetTenderCaptions()
{
    for (int n = 0; n < 4; ++n) {
        // Branch parameters 10 to 13 hold the types of tenders 1 to 4; a slot without a type is
        // passed over.
        const QString type = BranchParam(10 + n).trimmed();
        if (type.isEmpty())
            continue;
        QString desc;
        // Returns the description through desc and leaves the form in xRetStr[4]. That array is
        // shared, so the form is read straight away, before another call can write to it.
        sld_GetTenderDesc(type, desc);
        const QString form = xRetStr[4].trimmed();
        if (desc.trimmed().isEmpty())
            continue;
        // More than a caption matter: Figures passes the form on to cof_ReCalculate. With the form
        // CR, a tender described as "Store Card" is shown as "Store Card[CR]".
        sTenderForm[n] = form;
        const QString caption = desc.trimmed() + (form == QLatin1String("CR") ? QStringLiteral("[CR]") : QString());
        lblTenderAmount[n]->setText(caption);
        lblDocTender[n]->setText(caption);
        // Tender 1 is model column 8, after the till, the cashier and the six fixed tenders.
        m_tenders->setHeaderData(8 + n, Qt::Horizontal, caption);
        // The tender grid calls the field Tender1, while both pickup grids call it TENDERAMOUNT1.
        for (TSysGrid* grid : {grdTenders, grdPickUps, grdCOFPickUps}) {
            const QString field = grid == grdTenders ? QStringLiteral("Tender%1").arg(n + 1)
                                                     : QStringLiteral("TENDERAMOUNT%1").arg(n + 1);
            const int c = grid->ColumnIndex(field);
            if (c >= 0)
                grid->Model()->setHeaderData(c, Qt::Horizontal, caption);
        }
    }
}

// Close of Day shows when right COF 31 is "Y" and the day's status is "O"; the heading above it
// comes and goes with it. The result depends on sDayStatus, so this has to be called after each
// change of that status.
void TfrmCOF220::applyCloseRight()
{
    const bool right = sfqor_GetAccessValue(QStringLiteral("COF"), 31) == QLatin1String("Y");
    const bool show = right && sDayStatus == QLatin1String("O");
    lblUtilities->setVisible(show);
    btnCloseOfDay->setVisible(show);
    btnCloseOfDay->setEnabled(show);
}

void TfrmCOF220::setStatus(const QString& text, const QString& colour)
{
    edStatus->setText(text);
    edStatus->setStyleSheet("QLineEdit { background: " + colour + "; color: black; }");
}

void TfrmCOF220::msg(const QString& kind, const QString& text) { sg_StatusMessage(kind, text, StatusBar, 1); }

// ---------------------------------------------------------------- the day record

void TfrmCOF220::showDay()
{
    // Turns sCOFCurrent into all that depends on it: the status text and colour, sDayStatus and
    // the buttons for a closed day. sDayStatus has to be set before applyCloseRight reads it.
    if (sCOFCurrent) {
        setStatus(QStringLiteral("Day is Open"), QString::fromLatin1(kYellow));
        sDayStatus = QStringLiteral("O");
        btnPrintEODSlip->hide();
        if (xBranchType.trimmed() == QLatin1String("S"))
            btnReTransmit->hide();
    } else {
        setStatus(QStringLiteral("Day is Closed"), QString::fromLatin1(kRed));
        sDayStatus = QStringLiteral("C");
        btnPrintEODSlip->show();
        if (xBranchType.trimmed() == QLatin1String("S"))
            btnReTransmit->show();
    }
    applyCloseRight();
}

// Loads the stored day into the boxes and sets the state that Save relies on. It returns false
// both for a failed read and for a day without a record; the failed read has shown its error by
// then, the missing record sets the status box.
bool TfrmCOF220::ExtractData()
{
    // Lowered first, so that an early return does not leave the previous day marked as open.
    sCOFCurrent = false;
    const TCofDayFind f = cday_Find(sBranch, edTranDate->text().trimmed());
    if (!f.error.isEmpty()) {
        sg_ShowError(f.errorNo, "SQL Error on Table: POSCOFConsolidate :-\r" + f.error, kScreen, "ExtractData");
        return false;
    }
    if (!f.row.found) {
        setStatus(QStringLiteral("No Data Found"), QString::fromLatin1(kWindow));
        sDayStatus = QStringLiteral("C");
        // Record id 0 stands for a day without a record, and Save refuses on it.
        sConsRecID = 0;
        applyCloseRight();
        return false;
    }
    const TCofDayRow& r = f.row;
    sCOFCurrent = r.current;
    sConsRecID = r.recID;
    edOpenFloat->SetAmount(r.openFloat);
    edCloseFloat->SetAmount(r.closeFloat);
    // These are the figures as last stored. Callers that go on to SumPickups, SumDeposits and
    // SumPayOuts see the pickups, deposits and payouts replaced by fresh sums.
    edCash->SetAmount(r.cash);
    edCheques->SetAmount(r.cheques);
    edCreditCards->SetAmount(r.creditCards);
    edVouchers->SetAmount(r.vouchers);
    edTransfers->SetAmount(r.transfers);
    edWallets->SetAmount(r.wallets);
    for (int n = 0; n < 4; ++n)
        edTenderAmount[n]->SetAmount(r.tender[n]);
    edDocRoundingUp->SetAmount(r.roundingUp);
    edDocRoundingDown->SetAmount(r.roundingDown);
    edPayOuts->SetAmount(r.payOuts);
    edDeposits->SetAmount(r.deposits);
    // An open day without an opening float takes the last closed day's
    // closing float.
    if (r.current && sg_SameAmount(r.openFloat, 0))
        edOpenFloat->SetAmount(cday_LastClosingFloat(sBranch, edTranDate->text().trimmed()));
    showDay();
    return true;
}

// Creates the day with the last closing float as its opening float, so a close at 500.00 opens the
// new day with 500.00. It then reads the new row back through ExtractData, which supplies the
// record id and the open or closed status.
bool TfrmCOF220::InsertNewDay(const QString& date)
{
    const double openFloat = cday_LastClosingFloat(sBranch, date);
    const TCofDayResult r = cday_Create(sBranch, date, openFloat);
    if (!r.ok) {
        sg_ShowError("999999", r.error, kScreen, "InsertNewDay");
        // Puts the screen into the same state as a day without a record, so that Save refuses and
        // Close of Day stays hidden.
        sCOFCurrent = false;
        sConsRecID = 0;
        setStatus(QStringLiteral("No Data Found"), QString::fromLatin1(kWindow));
        sDayStatus = QStringLiteral("C");
        applyCloseRight();
        return false;
    }
    return ExtractData();
}

void TfrmCOF220::ClearDayValues()
{
    // The voucher boxes are the ones that need this reset: ExtractTxans adds to them, so without
    // it a refresh would count the day's vouchers twice. The document tender boxes are not in the
    // list because ExtractTxans zeroes them itself.
    for (TAmountBox* b : {edOpenFloat, edCloseFloat, edCash, edCheques, edCreditCards, edTransfers, edVouchers,
                          edVouchersGenerated, edVouchersBalance, edVouchersCommission, edTotalPickups,
                          edTotalDeposits, edTotalInTill, edCardsVouchers, edOverUnder, edPayOuts, edReplenishments,
                          edATMReplenish, edATMReturn, edDeposits, edTillsOverUnder, edFloatVariance,
                          edTillsOpenFloat, edTillsCloseFloat})
        b->SetAmount(0);
}

// Reads the day in the date box for sBranch. Deriving the balances and reading the till floats are
// not part of it; callers that need them add ReCalculate or SumTillFloats afterwards.
void TfrmCOF220::LoadDay()
{
    sg_ClearStatusMessage(StatusBar, 1);
    sg_SetCursor("BUSY");
    ClearDayValues();
    // Without a day record nothing further is read. The busy cursor has to be reset on this way
    // out too.
    if (!ExtractData()) {
        msg(QStringLiteral("Error"), QStringLiteral("No Data found for Selected Date"));
        sg_SetCursor("RESET");
        return;
    }
    ExtractTxans();
    Extract_TILLPayOuts();
    BrowsePickups();
    BrowseCOFPickups();
    SumPickups();
    SumDeposits();
    SumPayOuts();
    SumTillTenderActivity();
    sg_SetCursor("RESET");
}

void TfrmCOF220::LoadOpenDays()
{
    QString error;
    const QStringList days = cdl_OpenDays(sBranch, &error);
    cmbOpenDays->clear();
    cmbOpenDays->addItems(days);
    // No day is preselected: the date box, not this list, says which day is on the screen.
    cmbOpenDays->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- the loads

void TfrmCOF220::SumPickups()
{
    QString error;
    const TCofTenders t = cdl_SumPickups(sBranch, edTranDate->text().trimmed(), &error);
    // A failed read leaves the pickup boxes and their totals as they were.
    if (!error.isEmpty()) {
        sg_ShowError("220-07", "SQL Error on Table: POSCOFPICKUPS :-\r" + error, kScreen, "SumPickups");
        return;
    }
    edCash->SetAmount(t.cash);
    edCheques->SetAmount(t.cheques);
    edCreditCards->SetAmount(t.creditCards);
    edVouchers->SetAmount(t.vouchers);
    edTransfers->SetAmount(t.transfers);
    edWallets->SetAmount(t.wallets);
    for (int n = 0; n < 4; ++n)
        edTenderAmount[n]->SetAmount(t.tender[n]);
    // Figures reads the boxes, so the ten tender amounts must be in them before the total is
    // worked out.
    edTotalPickups->SetAmount(cof_ReCalculate(Figures()).totalPickups);
    edGrpTotalPickups->SetAmount(edTotalPickups->Amount());
}

void TfrmCOF220::SumDeposits()
{
    QString error;
    const double d = cdl_SumDeposits(sBranch, edTranDate->text().trimmed(), &error);
    if (!error.isEmpty()) {
        sg_ShowError("220-09", "SQL Error on Table: POSCOFDeposits :-\r" + error, kScreen, "SumDeposits");
        return;
    }
    edDeposits->SetAmount(d);
    // The same sum stands in two places on the summary page: in the payouts block and as line [3]
    // of the balancing block.
    edTotalDeposits->SetAmount(d);
}

void TfrmCOF220::SumPayOuts()
{
    // Zeroed ahead of the read, so a failure shows no movements instead of another day's.
    for (TAmountBox* b : {edATMReplenish, edATMReturn, edPayOuts, edReplenishments})
        b->SetAmount(0);
    QString error;
    const TCofMovements m = cdl_SumPayOuts(sBranch, edTranDate->text().trimmed(), &error);
    if (!error.isEmpty()) {
        sg_ShowError("220-10", "SQL Error on Table: POSCOFPayOuts :-\r" + error, kScreen, "SumPayOuts");
        return;
    }
    edATMReplenish->SetAmount(m.atmReplenish);
    edATMReturn->SetAmount(m.atmReturn);
    edPayOuts->SetAmount(m.payOuts);
    edReplenishments->SetAmount(m.replenishments);
}

void TfrmCOF220::ExtractTxans()
{
    // Fills both the document summary and the GL posting page from one read. Boxes and posting
    // rows are emptied first, so a failed read does not leave another day's documents there.
    for (TAmountBox* b : {edDocCash, edDocCheques, edDocCreditCards, edDocVouchers, edDocTransfers, edDocTender[0],
                          edDocTender[1], edDocTender[2], edDocTender[3], edDocWallets, edDocRoundingUp,
                          edDocRoundingDown})
        b->SetAmount(0);
    m_posting->removeRows(0, m_posting->rowCount());
    QString error;
    const TCofDocuments d = cdl_ExtractTxans(sBranch, edTranDate->text().trimmed(), &error);
    if (!error.isEmpty()) {
        sg_ShowError("220-03", "SQL Error on Table: DocHeader :-\r" + error, kScreen, "ExtractTxans");
        return;
    }
    QStringList fields;
    for (const TColumn& c : kPosting)
        fields << QString::fromLatin1(c.field);
    // The headings are the field names in kPosting order, matching the order of the cells appended
    // below.
    m_posting->setHorizontalHeaderLabels(fields);
    for (const TCofPostingLine& l : d.lines)
        m_posting->appendRow({new QStandardItem(l.txTp), new QStandardItem(l.details), number(l.totalExcl),
                              number(l.totalIncl), number(l.totalVAT), number(l.totalCost), number(l.totalExempt)});
    grdPosting->SetSourceModel(m_posting);
    edDocCash->SetAmount(d.tenders.cash);
    edDocCheques->SetAmount(d.tenders.cheques);
    edDocCreditCards->SetAmount(d.tenders.creditCards);
    edDocVouchers->SetAmount(d.tenders.vouchers);
    edDocTransfers->SetAmount(d.tenders.transfers);
    edDocWallets->SetAmount(d.tenders.wallets);
    for (int n = 0; n < 4; ++n)
        edDocTender[n]->SetAmount(d.tenders.tender[n]);
    edDocRoundingUp->SetAmount(d.roundingUp);
    edDocRoundingDown->SetAmount(d.roundingDown);
    // Added to the box and not set, as is the commission below. This relies on the boxes being
    // zero beforehand, which ClearDayValues sees to in LoadDay: with 120.00 left in the box and
    // 80.00 read, it would show 200.00.
    edVouchersGenerated->SetAmount(edVouchersGenerated->Amount() + d.vouchersGenerated);
    edVouchersCommission->SetAmount(edVouchersCommission->Amount() + d.vouchersCommission);
    // Net rounding for the day: 12.50 up and 3.20 down give 9.30.
    edDocRounding->SetAmount(edDocRoundingUp->Amount() - edDocRoundingDown->Amount());
    // With a total of 1000.00, till payouts of 50.00 and net rounding of 9.30 the box shows
    // 940.70. The payouts are those in their box at this moment. ReCalculate writes this box again
    // from its own total.
    edTotalTendered->SetAmount(cof_ReCalculate(Figures()).totalTendered -
                               (edTillPayOuts->Amount() + edDocRounding->Amount()));
}

void TfrmCOF220::Extract_TILLPayOuts()
{
    // Zeroed first for the same reason as in SumPayOuts. The amount is one of the inputs that
    // Figures collects.
    edTillPayOuts->SetAmount(0);
    QString error;
    const double v = cdl_TillPayOuts(sBranch, edTranDate->text().trimmed(), &error);
    if (!error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: POSPayOuts :-\r" + error, kScreen, "Extract_TILLPayOuts");
        return;
    }
    edTillPayOuts->SetAmount(v);
}

// Fills the tender page with one row per till record and a totals row. It also supplies the float
// variance and the till overs and unders on the summary page, so it has to run before ReCalculate
// even when nobody looks at the tender page. Activated passes false for the disbursements; the
// other callers take the default.
void TfrmCOF220::SumTillTenderActivity(bool withDisbursements)
{
    // The grid takes the model again once it is full, not at every row.
    grdTenders->SetSourceModel(nullptr);
    m_tenders->removeRows(0, m_tenders->rowCount());
    QString error;
    const TCofTillSummary s = cdl_TillTenderActivity(sBranch, edTranDate->text().trimmed(), withDisbursements, &error);
    if (!error.isEmpty()) {
        // The model was detached above, so this way out has to attach it again.
        grdTenders->SetSourceModel(m_tenders);
        sg_ShowError("220-04", "SQL Error on Table: DocHeader :-\r" + error, kScreen, "SumTillTenderActivity");
        return;
    }
    QStringList fields;
    for (const TColumn& c : kTenders)
        fields << QString::fromLatin1(c.field);
    m_tenders->setHorizontalHeaderLabels(fields);
    // Builds the cells by position, in kTenders order. In the footer the coinage and the cash-up
    // number are blank cells and not left out; otherwise disbursements and admin would slip from
    // columns 18 and 19 into 16 and 17.
    const auto line = [](const TCofTillRow& r, bool footer) {
        QList<QStandardItem*> items{new QStandardItem(r.tillNo), new QStandardItem(r.cashier), number(r.cash),
                                    number(r.cheques), number(r.creditCards), number(r.vouchers),
                                    number(r.transfers), number(r.wallets)};
        for (int n = 0; n < 4; ++n)
            items << number(r.tender[n]);
        items << number(r.roundUp) << number(r.roundDown) << number(r.floatDiff) << number(r.underOver)
              << (footer ? new QStandardItem : number(r.coinage))
              << (footer ? new QStandardItem : new QStandardItem(QString::number(r.cashupNo)))
              << number(r.disbursements) << new QStandardItem(r.admin);
        return items;
    };
    for (const TCofTillRow& r : s.rows)
        m_tenders->appendRow(line(r, false));
    TCofTillRow footer = s.footer;
    footer.cashier = QStringLiteral("TOTALS");
    // Has to be the last row, because HideZeroColumns takes the last row for the totals.
    m_tenders->appendRow(line(footer, true));
    grdTenders->SetSourceModel(m_tenders);
    edFloatVariance->SetAmount(s.floatVariance);
    edTillsOverUnder->SetAmount(s.tillsOverUnder);
}

// The kind goes to the read unchanged. It is compared here just to name the table in an error: "C"
// or "c" means POSTillMaster, anything else POSTillHistory.
void TfrmCOF220::SumTillFloats(const QString& kind)
{
    QString error;
    const TCofTillFloats f = cdl_SumTillFloats(kind, sBranch, edTranDate->text().trimmed(), &error);
    if (!error.isEmpty()) {
        const bool current = kind.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
        sg_ShowError("220-04",
                     "SQL Error on Table: " + QString(current ? "POSTillMaster" : "POSTillHistory") + " :-\r" + error,
                     kScreen, "SumTillFloats");
        return;
    }
    edTillsOpenFloat->SetAmount(f.openFloat);
    edTillsCloseFloat->SetAmount(f.closeFloat);
}

// The pickup grids read the query's rows straight, as they are.
static void refill(TSysGrid* grid, TQueryModel* model, const QString& name, const QString& sql, const QString& table,
                   const char* routine)
{
    // Opens the query and hands it to the model in one go. The table and routine names serve the
    // error message.
    TQuery q(name, &qData->Corvane);
    q.SQL << sql;
    try {
        q.Open();
    } catch (const EQorError& e) {
        // The rows still in the model may belong to another day or branch, so a failed read
        // empties the grid instead of leaving them there.
        model->Clear();
        grid->SetSourceModel(model);
        sg_ShowError("220-08", "SQL Error on Table: " + table + " :-\r" + e.Message, kScreen, routine);
        return;
    }
    model->Load(q);
    grid->SetSourceModel(model);
}

void TfrmCOF220::BrowsePickups()
{
    refill(grdPickUps, m_pickups, QStringLiteral("qryPickUps"), cdl_TillPickupsSQL(sBranch, edTranDate->text().trimmed()),
           QStringLiteral("POSTillPickups"), "BrowsePickups");
}

void TfrmCOF220::BrowseCOFPickups()
{
    refill(grdCOFPickUps, m_cofPickups, QStringLiteral("qryCOFPickUps"),
           cdl_COFPickupsSQL(sBranch, edTranDate->text().trimmed()), QStringLiteral("POSCOFPickups"),
           "BrowseCOFPickups");
}

void TfrmCOF220::LoadCurrencyPage()
{
    // Filled at opening and when a head office chooses another branch.
    try {
        // The slots decide which lines are shown and what they are called, so a failure here ends
        // the method before anything on the page is touched.
        m_ccy = ccy_LoadCurrencySet();
    } catch (const std::exception& e) {
        sg_ShowError("999999", "SQL Error on Table: SYSCurrencyMst :-\r" + QString::fromUtf8(e.what()), kScreen,
                     "LoadCurrencyRates");
        return;
    }
    // Company parameter 29 labels the home currency. With "ABC" in it the rate line reads "ABC x
    // 1".
    const QString home = sfqor_GetParamValue(QStringLiteral("CO"), 29);
    for (int k = 0; k < 2; ++k) {
        lblRate[k][0]->setText(home + " x 1");
        lblRate[k][0]->show();
    }
    for (int b = 0; b < 6; ++b)
        lblCCY[b][0]->setText(home);
    for (int s = 0; s < kCurrencySlots; ++s) {
        const TCurrencySlot& slot = m_ccy.slot[s];
        if (!slot.used())
            continue;
        for (int k = 0; k < 2; ++k) {
            lblRate[k][s + 1]->setText(slot.code + ccy_RateLabel(slot.rate));
            lblRate[k][s + 1]->show();
        }
        for (int b = 0; b < 6; ++b) {
            lblCCY[b][s + 1]->setText(slot.name);
            lblCCY[b][s + 1]->show();
            edCCY[b][s + 1]->show();
        }
    }
    QString error;
    const TCofCurrencyPage p = cdl_CurrencyPage(m_ccy, sBranch, edTranDate->text().trimmed(), &error);
    if (!error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: POSTillCCYTxans :-\r" + error, kScreen, "Load_CCYTillPickups");
        return;
    }
    // In the order of the block titles in the constructor. Swapping two entries would show amounts
    // under the wrong heading.
    const TCurrencyAmounts* blocks[6] = {&p.pickups, &p.payouts, &p.sales, &p.cofPickups, &p.cofPayouts,
                                         &p.cofDeposits};
    for (int b = 0; b < 6; ++b) {
        edCCY[b][0]->SetAmount(blocks[b]->home);
        // Slots not in use are written as well; their boxes are hidden, so it does not show.
        for (int s = 0; s < kCurrencySlots; ++s)
            edCCY[b][s + 1]->SetAmount(blocks[b]->foreign[s]);
    }
    // The tills' own currency takings carry no home amount.
    edCCY[2][0]->hide();
    lblCCY[2][0]->hide();
}

// ---------------------------------------------------------------- arithmetic and saves

TCofDayFigures TfrmCOF220::Figures() const
{
    // A snapshot of the boxes as they stand, loaded or typed. The balances that ReCalculate writes
    // are not among them, so cof_ReCalculate starts from inputs alone. tenderForm is the one
    // member that does not come from a box; SetTenderCaptions sets it.
    TCofDayFigures f;
    f.openFloat = edOpenFloat->Amount();
    f.closeFloat = edCloseFloat->Amount();
    f.cash = edCash->Amount();
    f.cheques = edCheques->Amount();
    f.creditCards = edCreditCards->Amount();
    f.vouchers = edVouchers->Amount();
    f.transfers = edTransfers->Amount();
    f.wallets = edWallets->Amount();
    for (int n = 0; n < 4; ++n) {
        f.tender[n] = edTenderAmount[n]->Amount();
        f.tenderForm[n] = sTenderForm[n];
        f.docTender[n] = edDocTender[n]->Amount();
    }
    f.payOuts = edPayOuts->Amount();
    f.replenishments = edReplenishments->Amount();
    f.atmReplenish = edATMReplenish->Amount();
    f.atmReturn = edATMReturn->Amount();
    f.deposits = edDeposits->Amount();
    f.docCash = edDocCash->Amount();
    f.docCheques = edDocCheques->Amount();
    f.docCreditCards = edDocCreditCards->Amount();
    f.docVouchers = edDocVouchers->Amount();
    f.docTransfers = edDocTransfers->Amount();
    f.docWallets = edDocWallets->Amount();
    f.tillPayOuts = edTillPayOuts->Amount();
    f.vouchersGenerated = edVouchersGenerated->Amount();
    f.floatVariance = edFloatVariance->Amount();
    f.tillsOverUnder = edTillsOverUnder->Amount();
    return f;
}

// Takes one snapshot, derives the totals and writes them to the balance boxes. Figures reads none
// of the boxes written here, so a second run does not build on the results of the first. Call it
// after the loads, or the balances describe older figures.
void TfrmCOF220::ReCalculate()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const TCofDayTotals t = cof_ReCalculate(Figures());
    edTotalPickups->SetAmount(t.totalPickups);
    edTotalTendered->SetAmount(t.totalTendered);
    edGrpTotalPickups->SetAmount(t.grpTotalPickups);
    edNettPickups->SetAmount(t.nettPickups);
    edTenderDifference->SetAmount(t.tenderDifference);
    edTotalDeposits->SetAmount(t.totalDeposits);
    edTotalInTill->SetAmount(t.totalInTill);
    edCardsVouchers->SetAmount(t.cardsVouchers);
    edSubTotal->SetAmount(t.subTotal);
    edVouchersBalance->SetAmount(t.vouchersBalance);
    // The label puts into words what the amount shows, so the two are set together.
    edOverUnder->SetAmount(t.overUnderBox);
    lblOverUnder->setText(t.label);
    msg(QStringLiteral("Msg"), QStringLiteral("Values Recalculated"));
}

// Compares the total pickups on the screen with the amounts in Figures and colours the box green
// at zero, pale yellow otherwise. It takes the total from its box, so that box has to be current;
// SumPickups and ReCalculate both write it.
double TfrmCOF220::CalcAllocDiff()
{
    const double diff = cof_AllocDiff(edGrpTotalPickups->Amount(), Figures());
    edAllocDiff->SetAmount(diff);
    edAllocDiff->setStyleSheet(sg_SameAmount(diff, 0)
                                   ? QStringLiteral("QDoubleSpinBox { background: rgb(130, 255, 192); }")
                                   : QStringLiteral("QDoubleSpinBox { background: rgb(255, 255, 213); }"));
    return diff;
}

TCofDayValues TfrmCOF220::DayValues() const
{
    // Collects what a save stores, which is not the same set as Figures. Rounding up and down go
    // in separately, while replenishments and ATM amounts are not included. The unpaid vouchers
    // come from a box that ReCalculate derives, so that has to have run since the last load.
    TCofDayValues v;
    v.openFloat = edOpenFloat->Amount();
    v.closeFloat = edCloseFloat->Amount();
    v.cash = edCash->Amount();
    v.cheques = edCheques->Amount();
    v.creditCards = edCreditCards->Amount();
    v.vouchers = edVouchers->Amount();
    v.transfers = edTransfers->Amount();
    v.wallets = edWallets->Amount();
    for (int n = 0; n < 4; ++n)
        v.tender[n] = edTenderAmount[n]->Amount();
    v.roundingUp = edDocRoundingUp->Amount();
    v.roundingDown = edDocRoundingDown->Amount();
    v.payOuts = edPayOuts->Amount();
    v.deposits = edDeposits->Amount();
    v.floatVariance = edFloatVariance->Amount();
    v.tillsOverUnder = edTillsOverUnder->Amount();
    v.vouchersUnPaid = edVouchersBalance->Amount();
    v.vouchersCommission = edVouchersCommission->Amount();
    return v;
}

// Refuses in turn when the allocations differ from the pickups, when the day has no record, and
// when a closed day may not be changed. After that it asks, and nothing is written before the
// answer is yes. A failed write leaves the boxes alone, so the user can try again.
void TfrmCOF220::Save()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (!sg_SameAmount(CalcAllocDiff(), 0)) {
        // Hidden since the constructor; shown now so that the user sees by how much the amounts
        // differ.
        edAllocDiff->show();
        lblAllocDiff->show();
        msg(QStringLiteral("Error"), QStringLiteral("Cannot Save. Allocations Differ to Total Pickups"));
        return;
    }
    const QString date = edTranDate->text().trimmed();
    if (sConsRecID == 0) {
        msg(QStringLiteral("Error"), QStringLiteral("No Data found for Selected Date"));
        return;
    }
    // A closed day needs a right of its own and is named as closed in the question. An open day
    // gets the short question in the else branch.
    if (!sCOFCurrent) {
        if (!cday_MayChangeClosedDay()) {
            msg(QStringLiteral("Error"), "The day " + date + " is closed: no access to change it (COF 31)");
            return;
        }
        if (!sg_AskYesNo(QStringLiteral("DAILY CONSOLIDATION"),
                         "The day " + date + " is CLOSED.\rSAVE THE DATA OF THE CLOSED DAY?"))
            return;
    } else if (!sg_AskYesNo(QStringLiteral("DAILY CONSOLIDATION"), QStringLiteral("SAVE THE DATA?"))) {
        return;
    }
    // The open state goes along with the values, as cday_Save serves both open and closed days.
    const TCofDayResult r = cday_Save(sBranch, date, sCOFCurrent, DayValues());
    if (!r.ok) {
        sg_ShowError("999999", r.error, kScreen, "SaveConsolidation");
        return;
    }
    msg(QStringLiteral("Msg"), QStringLiteral("** CONSOLIDATION DATA SAVED **"));
}

// Passes the same DayValues as Save to cday_SaveHist. The right to change a closed day is tested
// before the question is put. Only a failure gives a message after the write.
void TfrmCOF220::SaveHist()
{
    const QString date = edTranDate->text().trimmed();
    if (!cday_MayChangeClosedDay()) {
        msg(QStringLiteral("Error"), "The day " + date + " is closed: no access to change it (COF 31)");
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("Consolidation History"),
                     "The day " + date + " is CLOSED.\rSave History Data?"))
        return;
    const TCofDayResult r = cday_SaveHist(sBranch, date, DayValues());
    if (!r.ok)
        sg_ShowError("999999", r.error, kScreen, "SaveConsolidationHist");
}

void TfrmCOF220::ImportValues()
{
    if (!sg_AskYesNo(QStringLiteral("Management Consolidation"), QStringLiteral("Import the Days Values ?")))
        return;
    // Reads the three sums again and leaves the day record, the floats and the documents alone.
    // SumPickups and SumDeposits renew their own totals; the other balances wait for ReCalculate.
    SumPickups();
    SumDeposits();
    SumPayOuts();
}

void TfrmCOF220::SpaceFill()
{
    // The amount is worked out from the present figures, so the pickups and payouts should be
    // loaded first. ReCalculate then brings the sub-total and the over or under into line with the
    // new closing float.
    edCloseFloat->SetAmount(cof_BalancingCloseFloat(Figures()));
    ReCalculate();
}

bool TfrmCOF220::eventFilter(QObject* watched, QEvent* event)
{
    // Space in the closing float box stands for SpaceFill. Returning true uses the key up, so the
    // box does not receive it as input; other events go on to the base class.
    if (watched == edCloseFloat && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        sg_Guard(kScreen, "acSpaceExecute", [this] { SpaceFill(); });
        return true;
    }
    return TQorScreen::eventFilter(watched, event);
}

// ---------------------------------------------------------------- branch, date, pages

void TfrmCOF220::StepDate(int days)
{
    // The box may hold whatever the user has typed. When that is not a date, the step counts from
    // the business date, so Next Date leads to the day after it.
    QDate d = QDate::fromString(edTranDate->text().trimmed(), QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        d = QDate::fromString(sg_GetDate(0), QStringLiteral("yyyy/MM/dd"));
    d = d.addDays(days);
    edTranDate->setText(dateText(d));
    edDOW->setText(sg_DayName(d.dayOfWeek() % 7 + 1));
    LoadDay();
    ReCalculate();
}

void TfrmCOF220::DateEntered()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString date = edTranDate->text().trimmed();
    // The check leaves its reason in xErrMessage. On a refusal nothing is loaded: the amounts of
    // the former day stay, and the cursor goes back to the date.
    if (!sld_ValidAP(date)) {
        msg(QStringLiteral("Error"), xErrMessage);
        edTranDate->setFocus();
        return;
    }
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy/MM/dd"));
    edDOW->setText(d.isValid() ? sg_DayName(d.dayOfWeek() % 7 + 1) : QString());
    LoadDay();
    ReCalculate();
}

void TfrmCOF220::BranchChosen()
{
    if (!m_headOffice)
        return;
    // Everything below reads by sBranch, so it changes first. The parameters come next because
    // SetTenderCaptions takes the tender types from them.
    sBranch = cmbBranch->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
    QString error;
    m_branchParams = cdl_BranchParameters(sBranch, &error);
    if (!error.isEmpty())
        sg_ShowError("999999", "SQL Error on Table: SYSParameter :-\r" + error, kScreen, "cmbBranchChange");
    SetTenderCaptions();
    LoadOpenDays();
    // Zeroes the till float boxes through ClearDayValues, so SumTillFloats has to come after it.
    LoadDay();
    // The floats and the currency page are the branch's too.
    SumTillFloats(QStringLiteral("C"));
    if (ccy_SplitActive())
        LoadCurrencyPage();
}

void TfrmCOF220::ExitClick()
{
    // With sDoExit down, the first Exit only raises the flag again and the next one closes the
    // screen.
    if (sDoExit)
        close();
    else
        sDoExit = true;
}

// Shows the functions that belong to the current page: till and document activity and the floats
// with the tenders, the pickup update with either pickup page, and the manual pickup with the
// tenders or the cash office pickups. Buttons that do not belong are disabled as well as hidden.
void TfrmCOF220::PageChanged(int page)
{
    const auto item = [](QToolButton* b, bool on) {
        b->setVisible(on);
        b->setEnabled(on);
    };
    item(btnTillActivity, page == 2);
    item(btnDocActivity, page == 2);
    item(btnManualPickup, page == 2 || page == 4);
    item(btnUpdateFloats, page == 2);
    item(btnUpdatePickup, page == 3 || page == 4);
}

void TfrmCOF220::HideZeroColumns()
{
    // The totals are in the last row. Without any rows this is -1, and each total then counts as
    // zero.
    const int footer = m_tenders->rowCount() - 1;
    // Columns 2 to 16 are the amounts from Cash to Coinage. Till and cashier before them, and the
    // cash-up number, disbursements and admin after them, are left as they are.
    for (int c = 2; c <= 16; ++c) {
        const QStandardItem* i = footer >= 0 ? m_tenders->item(footer, c) : nullptr;
        const double total = i ? i->data(Qt::DisplayRole).toDouble() : 0;
        if (sg_SameAmount(total, 0))
            grdTenders->SetColumnVisible(c, false);
    }
}

void TfrmCOF220::ShowAllColumns()
{
    // Shows each column of the grid, whether HideZeroColumns hid it or something else did.
    for (int c = 0; c < grdTenders->ColumnCount(); ++c)
        grdTenders->SetColumnVisible(c, true);
}

void TfrmCOF220::CommandKey(int character)
{
    const int page = pgMain->currentIndex();
    // Customising concerns the till pickup grid alone, so its page is brought to the front first.
    if (character == sgrd::cmdGRIDCUSTOM) {
        pgMain->setCurrentIndex(3);
        sgrd_CustomiseGrid(grdPickUps, kScreen);
        return;
    }
    // Printing and the Excel export work on the tender page and the till pickup page; on the other
    // pages the command ends without doing anything.
    if (character == sgrd::cmdPRINT) {
        if (page == 2)
            Print_TenderSummary();
        else if (page == 3)
            Print_PickupsList();
        return;
    }
    if (character == sgrd::cmdGRIDEXCEL) {
        if (page == 2)
            grdTenders->ToolCommand(character);
        else if (page == 3)
            grdPickUps->ToolCommand(character);
        return;
    }
    // Grouping and column sorting go to the till pickup grid whichever page is in front.
    if (character == sgrd::cmdGRIDGROUP || character == sgrd::cmdGRIDCOLSORT)
        grdPickUps->ToolCommand(character);
}

void TfrmCOF220::Activated()
{
    TQorScreen::Activated();
    sg_Guard(kScreen, "FormActivate", [this] {
        if (!xDataChanged)
            return;
        // Reads the pickups, the tenders and both pickup lists again, then the balances that rest
        // on them. The day record and the documents are not read here.
        SumPickups();
        SumTillTenderActivity(false);
        BrowsePickups();
        BrowseCOFPickups();
        ReCalculate();
        // Lowered last: if one of the loads throws, the flag stays up and the next activation
        // tries again.
        xDataChanged = false;
    });
}

void TfrmCOF220::Register()
{
    scr_Register(kScreen, [] { return new TfrmCOF220; });
}
