/*
 * Enters or deletes one bank deposit in a modal dialog. Register copies the request's fields into
 * the object, calls FormShow to fill the boxes and the cheque grid, runs the dialog and hands
 * xReturn back. What the same widgets do depends on xFunction. m_cheques is the list that counts:
 * the grid mirrors it row for row, and ticks flow back into it. A save gathers the boxes, the
 * cheques and the currency capture into one input, has it checked, asks the user and then writes.
 */
#include "COF201.h"

#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysPrtCOFDeposits.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("COF201");
const QString kTitle = QStringLiteral("Bank Deposits");
// Column numbers of the cheque grid, in the same order as the header labels in the constructor.
// ColCount stays last so that it equals the number of columns, ten at present; a new column goes
// in before it.
enum { ColTick, ColDate, ColNo, ColBank, ColName, ColAmount, ColAccNo, ColPhone, ColIDNo, ColRecID, ColCount };

// The key is only written into the caption, so Save reads "Save  [F10]". The key itself is handled
// in keyPressEvent.
QToolButton* button(const QString& text, const QString& key, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text + "  [" + key + "]");
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Table items are editable by default in Qt. The flag is taken off because an edit would change
// the text in the grid without changing m_cheques.
QTableWidgetItem* cell(const QString& text, bool right = false)
{
    auto* i = new QTableWidgetItem(text);
    if (right)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

} // namespace

TfrmCOF201::TfrmCOF201(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCOF201");
    // The member hides the session variable of the same name, hence the qor:: prefix. This is a
    // default; Register sets the branch again from the request.
    xBranch = qor::xBranch;
    setWindowTitle(QStringLiteral("Cash Office : Bank Deposits"));
    dxSave = button(QStringLiteral("Save"), "F10", "dxSave", this);
    dxSelectAll = button(QStringLiteral("Select ALL"), "F5", "dxSelectAll", this);
    dxUnselectAll = button(QStringLiteral("Un-Select ALL"), "F6", "dxUnselectAll", this);
    dxCurrency = button(QStringLiteral("Currency Cash"), "F8", "dxCurrency", this);
    dxExit = button(QStringLiteral("Exit"), "Esc", "dxExit", this);
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {dxSave, dxSelectAll, dxUnselectAll, dxCurrency, dxExit})
        bar->addWidget(b);
    bar->addStretch();

    pnlMain = new QWidget(this);
    auto* g = new QGridLayout(pnlMain);
    const auto line = [&](const QString& caption, const char* name, int row, int col) {
        g->addWidget(new QLabel(caption, pnlMain), row, col);
        auto* e = new QLineEdit(pnlMain);
        e->setObjectName(name);
        g->addWidget(e, row, col + 1);
        return e;
    };
    const auto amount = [&](const QString& caption, const char* name, int row, int col) {
        g->addWidget(new QLabel(caption, pnlMain), row, col);
        auto* b = new TAmountBox(pnlMain);
        b->setObjectName(name);
        g->addWidget(b, row, col + 1);
        return b;
    };
    edDepositDate = line(QStringLiteral("Date"), "edDepositDate", 0, 0);
    edDepositTime = line(QStringLiteral("Time"), "edDepositTime", 0, 2);
    edDepositSlip = line(QStringLiteral("Deposit Slip No."), "edDepositSlip", 1, 0);
    edReference = line(QStringLiteral("Reference"), "edReference", 2, 0);
    edCash = amount(QStringLiteral("Cash Value"), "edCash", 1, 2);
    edCheques = amount(QStringLiteral("Cheques Value"), "edCheques", 2, 2);
    edDepositDate->setReadOnly(true);
    edDepositTime->setReadOnly(true);
    edDepositSlip->setMaxLength(20);
    edReference->setMaxLength(20);
    // The cheque value is the total of the ticked cheques, written by totalCheques, so it is not
    // typed.
    edCheques->SetTyping(false);

    grdLines = new QTableWidget(0, ColCount, this);
    grdLines->setObjectName("grdLines");
    grdLines->setHorizontalHeaderLabels({"", "Cheque Date", "Cheque No.", "Bank", "Drawer", "Amount", "Account No.",
                                         "Phone", "ID No.", "RecID"});
    grdLines->verticalHeader()->hide();
    grdLines->setColumnWidth(ColTick, 28);
    lblCheqCnt = new QLabel(QStringLiteral("Total Cheques Outstanding : 0"), this);
    lblCheqCnt->setObjectName("lblCheqCnt");
    // Carries a tick into m_cheques and totals again. Grid row and list index are the same number,
    // so sorting this grid would mark the wrong cheque. m_filling mutes the handler while code
    // fills the grid or ticks in bulk.
    connect(grdLines, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling || item->column() != ColTick)
            return;
        const int row = item->row();
        if (row >= 0 && row < m_cheques.size())
            m_cheques[row].ticked = item->checkState() == Qt::Checked;
        totalCheques();
    });

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 360);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(pnlMain);
    v->addWidget(lblCheqCnt);
    v->addWidget(grdLines, 1);
    v->addWidget(StatusBar);
    resize(820, 480);

    connect(dxSave, &QToolButton::clicked, this, &TfrmCOF201::dxSaveClick);
    connect(dxSelectAll, &QToolButton::clicked, this, [this] { SelectAll(true); });
    connect(dxUnselectAll, &QToolButton::clicked, this, [this] { SelectAll(false); });
    connect(dxCurrency, &QToolButton::clicked, this, &TfrmCOF201::dxCurrencyClick);
    connect(dxExit, &QToolButton::clicked, this, &TfrmCOF201::btnCancelClick);
}

// Needs the x fields set beforehand. A new deposit takes the date it was given and the time from
// sg_GetTime, and lists the outstanding cheques; otherwise the stored deposit is loaded first.
void TfrmCOF201::FormShow()
{
    if (ccy_SplitActive())
        Capture.Clear();
    else {
        dxCurrency->hide();
        dxCurrency->setEnabled(false);
    }
    if (xFunction == 1) {
        edDepositDate->setText(xDepositDate);
        edDepositTime->setText(sg_GetTime());
        BuildCheqGrid();
        edDepositSlip->setFocus();
        return;
    }
    ExtractData();
    if (xFunction == 3) {
        // Locks the boxes on the panel in one go. The cheque grid lies outside it and is locked by
        // showCheques(false) instead. dxSave stays enabled, since it now performs the deletion.
        pnlMain->setEnabled(false);
        dxSelectAll->setEnabled(false);
        dxUnselectAll->setEnabled(false);
        dxCurrency->setEnabled(false);
        dxSave->setText(QStringLiteral("Delete  [F10]"));
        sg_StatusMessage("Error", QStringLiteral("PRESS [F10] to DELETE"), StatusBar, 1);
    }
}

void TfrmCOF201::BuildCheqGrid()
{
    const TChequeList list = dep_OutstandingCheques(xBranch);
    if (!list.error.isEmpty()) {
        sg_ShowError("999999", "SQL Error: POSCheqMst\r" + list.error, kScreen, "BuildCheqGrid");
        return;
    }
    m_cheques = list.cheques;
    // Passing true gives the rows tick boxes, as these cheques can still be chosen.
    showCheques(true);
    if (!m_cheques.isEmpty())
        lblCheqCnt->setText("Total Cheques Outstanding : " + QString::number(m_cheques.size()));
}

// Reads the deposit by its record id, then its cheques by the date and slip number found in it, so
// the two reads cannot change places. When the deposit is not found, the boxes stay as they are
// and no cheques are looked up.
void TfrmCOF201::ExtractData()
{
    const TDepositRow d = dep_ReadDeposit(xBranch, xRecID);
    if (!d.error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: POSCOFDeposits\r" + d.error, kScreen, "ExtractData");
        return;
    }
    if (!d.found)
        return;
    edDepositDate->setText(d.date);
    edDepositTime->setText(d.time);
    edDepositSlip->setText(d.slipNo);
    edReference->setText(d.reference);
    edCash->SetAmount(d.cash);
    edCheques->SetAmount(d.cheques);
    const TChequeList list = dep_DepositCheques(xBranch, d.date, d.slipNo);
    if (!list.error.isEmpty()) {
        sg_ShowError("999999", "SQL Error on Table: POSCheqMst :-\r" + list.error, kScreen, "ExtractData");
        return;
    }
    m_cheques = list.cheques;
    showCheques(false);
}

// Rebuilds the grid from m_cheques. Without checkable the tick cell gets neither a check state nor
// the flag for one, so the cheques of a stored deposit can be looked at but not ticked.
void TfrmCOF201::showCheques(bool checkable)
{
    m_filling = true;
    grdLines->setRowCount(m_cheques.size());
    for (int r = 0; r < m_cheques.size(); ++r) {
        const TCofDepositCheque& c = m_cheques[r];
        auto* tick = new QTableWidgetItem;
        tick->setFlags(checkable ? (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable) : Qt::ItemIsEnabled);
        if (checkable)
            tick->setCheckState(c.ticked ? Qt::Checked : Qt::Unchecked);
        grdLines->setItem(r, ColTick, tick);
        grdLines->setItem(r, ColDate, cell(c.cheqDate));
        grdLines->setItem(r, ColNo, cell(c.cheqNo));
        grdLines->setItem(r, ColBank, cell(c.cheqBank));
        grdLines->setItem(r, ColName, cell(c.cheqName));
        grdLines->setItem(r, ColAmount, cell(sg_FormatAmount(c.amount, 2, true), true));
        grdLines->setItem(r, ColAccNo, cell(c.cheqAccNo));
        grdLines->setItem(r, ColPhone, cell(c.phone));
        grdLines->setItem(r, ColIDNo, cell(c.idNo));
        grdLines->setItem(r, ColRecID, cell(QString::number(c.recID), true));
    }
    m_filling = false;
}

// Adds up from m_cheques and not from the grid, so a tick has to be stored there before this runs.
void TfrmCOF201::totalCheques() { edCheques->SetAmount(dep_TickedTotal(m_cheques)); }

// Sets the tick through the grid item and leaves the rest to the itemChanged handler, which stores
// it and totals. Rows outside the list are ignored, as is any function other than a new deposit.
void TfrmCOF201::TickCheque(int row, bool tick)
{
    if (row < 0 || row >= m_cheques.size() || xFunction != 1)
        return;
    grdLines->item(row, ColTick)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
}

void TfrmCOF201::SelectAll(bool tick)
{
    // Needed although FormShow disables the buttons: F5 and F6 reach this method straight from
    // keyPressEvent.
    if (xFunction != 1)
        return;
    // With the handler muted, the list is updated by hand and totalled once at the end. Otherwise
    // clearing 40 ticked cheques would total 40 times.
    m_filling = true;
    for (int r = 0; r < m_cheques.size(); ++r) {
        m_cheques[r].ticked = tick;
        grdLines->item(r, ColTick)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
    totalCheques();
}

// Leaves the dialog open with the reason in the status bar and the cursor in the box to correct.
// The focus may be null, as it is after a failed deletion.
void TfrmCOF201::refuse(const QString& text, QWidget* focus)
{
    sg_StatusMessage("Error", text, StatusBar, 1);
    if (focus)
        focus->setFocus();
}

// Function 3 ends inside the first block; what follows it saves a new deposit. Either way xReturn
// becomes "OK" only after the write reports done, so a refused or abandoned attempt leaves the
// answer empty.
void TfrmCOF201::dxSaveClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (xFunction == 3) {
        if (!sg_AskYesNo(kTitle, QStringLiteral("Process Deposit ?")))
            return;
        const TDepositResult r = dep_DeleteDeposit(xBranch, xRecID);
        if (!r.done)
            return refuse(r.error, nullptr);
        xReturn = QStringLiteral("OK");
        xDataChanged = true;
        accept();
        return;
    }
    TDepositInput in;
    in.branch = xBranch;
    in.date = edDepositDate->text().trimmed();
    in.time = edDepositTime->text().trimmed();
    in.slipNo = edDepositSlip->text().trimmed();
    in.reference = edReference->text().trimmed();
    in.cash = edCash->Amount();
    in.cheques = m_cheques;
    // A pointer to this dialog's own capture, not a copy, so the input must not outlive the
    // dialog.
    in.capture = &Capture;
    const TDepositCheck check = dep_Check(in);
    if (!check.refusal.isEmpty()) {
        // The check names the box to go to by a word. Date, slip and reference are matched;
        // anything else leads to the cash box.
        QWidget* focus = check.focus == "date"        ? static_cast<QWidget*>(edDepositDate)
                         : check.focus == "slip"      ? static_cast<QWidget*>(edDepositSlip)
                         : check.focus == "reference" ? static_cast<QWidget*>(edReference)
                                                      : static_cast<QWidget*>(edCash);
        return refuse(check.refusal, focus);
    }
    // Asked after the check, so the user is not asked to confirm a deposit that the check turns
    // down.
    if (!sg_AskYesNo(kTitle, QStringLiteral("Process Deposit ?")))
        return;
    const TDepositResult r = dep_SaveDeposit(in);
    if (!r.done)
        return refuse(r.error, edDepositSlip);   // the editor keeps its values
    // Set before the print question, because the deposit is stored by now whatever the answer to
    // it is.
    xReturn = QStringLiteral("OK");
    xDataChanged = true;
    if (sg_AskYesNo(kTitle, QStringLiteral("Print Deposit Slip ?"))) {
        sdDepositSlipNo = in.slipNo;
        sdDepositDate = in.date;
        sdDepositTime = in.time;
        sdDepositBranch = xBranch;
        sd_PrintDepositslip();
    }
    accept();
}

// Offered for a new deposit with the currency split on. The cash box takes the capture's home
// total only when ccy_ShowCapture returns true; otherwise it keeps its figure.
void TfrmCOF201::dxCurrencyClick()
{
    if (!ccy_SplitActive() || xFunction != 1)
        return;
    Capture.HeadingTill = xCOFTillNo;
    if (ccy_ShowCapture(Capture))
        edCash->SetAmount(Capture.HomeTotal());
    edCash->setFocus();
}

// Each key calls the same method as its button but bypasses the button's enabled state, which is
// why those methods test xFunction themselves.
void TfrmCOF201::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F10: dxSaveClick(); return;
    case Qt::Key_F5: SelectAll(true); return;
    case Qt::Key_F6: SelectAll(false); return;
    case Qt::Key_F8: dxCurrencyClick(); return;
    default: TEntryDialog::keyPressEvent(e);
    }
}

void TfrmCOF201::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& request) {
        // A new object for each request, so no ticks or captured currencies carry over from an
        // earlier deposit.
        TfrmCOF201 f;
        f.xFunction = request.field(QStringLiteral("xFunction")).toInt();
        f.xRecID = request.field(QStringLiteral("xRecID")).toInt();
        f.xDepositDate = request.field(QStringLiteral("xDepositDate"));
        const QString branch = request.field(QStringLiteral("xBranch")).trimmed();
        f.xBranch = branch.isEmpty() ? qor::xBranch : branch;
        // Has to follow the assignments above: it branches on xFunction and reads with xBranch and
        // xRecID.
        f.FormShow();
        sg_PlaceForm(&f, 2, 0, 0);
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}
