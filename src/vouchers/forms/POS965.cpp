/*
 * Shows one voucher batch for checking and, once the user agrees, books it and sends its messages.
 * The first showing runs FormShow, which reads the header and then the lines into Batch; the
 * fields and the grid only display that data. Authorise passes the same Batch to Authorise_Batch
 * and, for an SMS batch, on to Send_Batch_SMS, whose progress comes back into the grid by row
 * number. ClosingAtOnce and Authorised both bar Authorise: the first when the opening failed, the
 * second once the batch is booked.
 */
#include "POS965.h"

#include "SysComms.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS965");
// Both parses and writes dates, so it has to match the text sg_GetDate returns. A text that does
// not fit gives an invalid QDate, and the expiry date would then come out empty.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

QLineEdit* readOnly(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

TfrmPOS965::TfrmPOS965(int batchNo, QWidget* parent) : QDialog(parent), xBatchNo(batchNo)
{
    setObjectName("frmPOS965");
    setWindowTitle(QStringLiteral("Bulk SMS Vouchers - Authorisation"));

    SideBar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut);
    SideBar->AddGroup(QStringLiteral("Options"));
    btnAuthorise = SideBar->AddButton(QStringLiteral("Authorise"), "btnAuthorise", "F10", "acAuthoriseExecute",
                                      [this] { Authorise(); }, QKeySequence(Qt::Key_F10));
    btnExit = SideBar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "acExitExecute", [this] { reject(); },
                                 QKeySequence(Qt::Key_Escape));
    SideBar->Finish();

    auto* pnl = new QWidget(this);
    edBatchNo = readOnly(pnl, "edBatchNo");
    cmbVoucherType = new QComboBox(pnl);
    cmbVoucherType->setObjectName("cmbVoucherType");
    cmbVoucherType->setEnabled(false);
    edCount = readOnly(pnl, "edCount");
    edTotal = readOnly(pnl, "edTotal");
    edAccount = readOnly(pnl, "edAccount");
    edName = readOnly(pnl, "edName");
    edDescription = readOnly(pnl, "edDescription");
    edDateCreated = readOnly(pnl, "edDateCreated");
    edExpiry = readOnly(pnl, "edExpiry");
    rbSMS = new QRadioButton(QStringLiteral("SMS Vouchers"), pnl);
    rbSMS->setObjectName("rbSMS");
    rbPrint = new QRadioButton(QStringLiteral("Print Vouchers"), pnl);
    rbPrint->setObjectName("rbPrint");
    rbSMS->setEnabled(false);
    rbPrint->setEnabled(false);
    lblNote = new QLabel(QStringLiteral("NOTE : SMS nitofications will be send on Authorisation"), pnl);
    lblNote->setObjectName("lblNote");
    lblNote->setVisible(false);
    auto* f = new QGridLayout(pnl);
    int row = 0;
    // Puts the label in the given column and the widget in the one after it, on the current row.
    // Since row is captured by reference, each ++row below moves the next calls down. With col 2
    // the label lands in column 2 and the field in column 3, which is why edName, having no label,
    // is added straight to column 3.
    const auto add = [&](const char* label, QWidget* w, int col = 0) {
        f->addWidget(new QLabel(QString::fromLatin1(label), pnl), row, col);
        f->addWidget(w, row, col + 1);
    };
    add("Batch No.", edBatchNo);
    add("Account", edAccount, 2);
    ++row;
    add("Voucher Type", cmbVoucherType);
    f->addWidget(edName, row, 3);
    ++row;
    add("Voucher Count", edCount);
    add("Description", edDescription, 2);
    ++row;
    add("Total Amount (Incl)", edTotal);
    add("Date Created", edDateCreated, 2);
    ++row;
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbSMS);
    radios->addWidget(rbPrint);
    f->addLayout(radios, row, 1);
    add("Expiry Date", edExpiry, 2);
    ++row;
    f->addWidget(lblNote, row, 0, 1, 4);

    grdLines = new QTableWidget(0, colCount, this);
    grdLines->setObjectName("grdLines");
    // The titles follow the order of the column enum, as does the cell list in Build_DetailGrid. A
    // new column has to be added at the same position in all three.
    grdLines->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Voucher No."),
                                         QStringLiteral("Cell No."), QStringLiteral("Amount"), QStringLiteral("Name"),
                                         QStringLiteral("Address"), QStringLiteral("Voucher Key"),
                                         QStringLiteral("RecID")});
    grdLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLines->setColumnHidden(colRecID, true);
    grdLines->verticalHeader()->setVisible(false);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* right = new QVBoxLayout;
    right->addWidget(pnl);
    right->addWidget(grdLines, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(SideBar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(960, 560);
}

// A dialog can be shown more than once, so m_shown keeps the loading to the first time.
void TfrmPOS965::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// The flag and the disabled button take effect now, while the reject waits for the event loop.
// Authorise tests the flag itself, so the batch cannot be booked in between.
void TfrmPOS965::closeAtOnce()
{
    ClosingAtOnce = true;
    btnAuthorise->setEnabled(false);
    // After the opening has finished, so that a modal loop sees it.
    QTimer::singleShot(0, this, [this] { reject(); });
}

// The order matters: the stock item is checked before anything is read, and the SMS check comes
// last because Read_BatchData sets sSMSVouchers. The stock data is wanted here only as proof that
// the item exists.
void TfrmPOS965::FormShow()
{
    TSaleStock stock;
    if (!GetVoucherStockData(kScreen, stock)) {
        sg_StatusMessage("Error", QStringLiteral("No Voucher Stock Item Listed. POS-Param[11]"), StatusBar, 1);
        closeAtOnce();
        return;
    }
    if (!Read_BatchData()) {
        closeAtOnce();
        return;
    }
    Build_DetailGrid();
    // All three conditions must hold for the screen to close: parameter 102 is Y, the batch is an
    // SMS batch and the POSVNO message is not active. With any other parameter value the screen
    // stays open, and vs_VoucherSmsReady decides when the user authorises.
    if (sfqor_GetParamValue(QStringLiteral("SYS"), 102).trimmed() == QLatin1String("Y") &&
        sSMSVouchers.trimmed() == QLatin1String("Y") &&
        !syssms_Verify_SMS_Active(QStringLiteral("POSVNO"), QStringLiteral("C"))) {
        sg_StatusMessage("Warn", QStringLiteral("Message NOT Set-Up to SMS Vouchers to Recipients"), StatusBar, 1);
        closeAtOnce();
    }
}

// False means the screen must close. A failed read is reported here, but a batch number that is
// not found returns false without a message.
bool TfrmPOS965::Read_BatchData()
{
    QString error;
    if (!vb_LoadHeaderByNo(xBatchNo, Batch.Header, error)) {
        sg_ShowError("999999", "SQL Error on Table: POSVouchBulkHdr :-\r" + error, kScreen, "Read_BatchData");
        return false;
    }
    if (!Batch.Header.Found)
        return false;
    const TVoucherBatchHeader& h = Batch.Header;
    edBatchNo->setText(QString::number(h.BatchNo));
    edAccount->setText(h.Account);
    edName->setText(h.Name);
    edCount->setText(QString::number(h.VoucherCount));
    edTotal->setText(sg_FormatAmount(h.VoucherValue, 2));
    edDescription->setText(h.Description);
    sVoucherType = h.VoucherType.trimmed();
    sSMSVouchers = h.SMSVouchers;
    sPrintVouchers = h.PrintVouchers;
    sSMSText = h.SMSAddText;
    sld_LoadCombo(QStringLiteral("SYSCODEMASTER"), cmbVoucherType, QStringLiteral("N"), QStringLiteral("POSVCT"),
                  QString(), QString());
    cmbVoucherType->setCurrentIndex(sg_ComboIndexOf(sVoucherType, cmbVoucherType, 1));
    // A type code missing from the combo leaves its index negative, and the bare code then serves
    // as the description.
    Batch.TypeDescription =
        cmbVoucherType->currentIndex() < 0
            ? sVoucherType
            : sg_TextAfter(cmbVoucherType->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    const bool sms = sSMSVouchers.trimmed() == QLatin1String("Y");
    (sms ? rbSMS : rbPrint)->setChecked(true);
    lblNote->setVisible(sms);
    // The date comes from sg_GetDate at opening, not from the batch header, and the expiry is
    // counted from it. For a type valid for 30 days, 2 March gives 1 April.
    Batch.DateCreated = sg_GetDate(0);
    edDateCreated->setText(Batch.DateCreated);
    Batch.ExpiryDate = QDate::fromString(Batch.DateCreated, kDateFormat)
                           .addDays(vs_BatchValidDays(sVoucherType))
                           .toString(kDateFormat);
    edExpiry->setText(Batch.ExpiryDate);
    return true;
}

void TfrmPOS965::Build_DetailGrid()
{
    QString error;
    if (!Read_BatchLines(xBatchNo, Batch.Lines, Batch.LinesPrint, error)) {
        sg_ShowError("999999", "SQL Error on Table: POSVouchBulkDetl :-\r" + error, kScreen, "Build_DetailGrid");
        Batch.Lines.clear();
    }
    grdLines->setRowCount(int(Batch.Lines.size()));
    // Grid row r shows Batch.Lines[r]. The SMS progress in Authorise finds its row by that number,
    // so the grid must not be sorted or filtered on its own.
    for (int r = 0; r < Batch.Lines.size(); ++r) {
        const TBatchAuthLine& l = Batch.Lines.at(r);
        const QStringList cells{QString(),  l.VoucherNo, l.CellNo,     sg_FormatAmount(l.Amount, 2),
                                l.Name,     l.Address,   l.VoucherKey, QString::number(l.RecID)};
        for (int c = 0; c < colCount; ++c)
            grdLines->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    grdLines->resizeColumnsToContents();
    // The status cells are still empty when the columns are fitted, so this one gets a fixed width
    // for the texts that arrive during sending.
    grdLines->setColumnWidth(colStatus, 90);
}

void TfrmPOS965::Authorise()
{
    if (Authorised || ClosingAtOnce)
        return;
    if (!sg_AskYesNo(QStringLiteral("Authorisation"), QStringLiteral("Authorise Batch ?")))
        return;
    // Every batch needs the voucher message, an SMS batch the gateway too:
    // both before the batch is booked.
    TBatchSmsTemplate t;
    QString refusal;
    // An empty refusal means there is nothing to show in the status bar, but the authorisation
    // stops all the same. The template filled into t here is the one used for sending below.
    if (!vs_VoucherSmsReady(kScreen, sSMSVouchers.trimmed() == QLatin1String("Y"), t, refusal)) {
        if (!refusal.isEmpty())
            sg_StatusMessage("Error", refusal, StatusBar, 1);
        return;
    }
    sg_SetCursor("BUSY");
    const bool done = Authorise_Batch(Batch, refusal);
    sg_SetCursor("RESET");
    if (!done) {
        sg_StatusMessage("Error", refusal, StatusBar, 1);
        return;
    }
    // The batch is booked: it is never authorised again from here.
    Authorised = true;
    btnAuthorise->setEnabled(false);
    sg_StatusMessage("Msg", QStringLiteral("Batch Authorised"), StatusBar, 1);
    if (sSMSVouchers.trimmed() != QLatin1String("Y"))
        return;

    sg_StatusMessage("Info", QStringLiteral("Sending SMS....."), StatusBar, 1);
    QString error;
    // Called back with a line's row and its new state. Only the exact text "Sent" tints the whole
    // row green; other states just appear in the status column.
    const bool sent = Send_Batch_SMS(Batch, t, [this](int row, const QString& state) {
        grdLines->item(row, colStatus)->setText(state);
        if (state == QLatin1String("Sent"))
            for (int c = 0; c < colCount; ++c)
                grdLines->item(row, c)->setBackground(QColor(0xE0, 0xF0, 0xE0));
        // Sending holds the event loop, so pending repaints are processed here to show progress.
        // User input is left out, which keeps clicks and keys from reaching the screen halfway
        // through the batch.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }, error);
    // A failure here does not undo the booking: Authorised stays set, and the rows keep the states
    // reached so far.
    if (!sent) {
        sg_StatusMessage("Error", QStringLiteral("SMS Sending Stopped"), StatusBar, 1);
        sg_ShowError(QStringLiteral("999-99"), error, kScreen, QStringLiteral("Send_Batch_SMS"));
        return;
    }
    sg_StatusMessage("Msg", QStringLiteral("SMS Sending Complete...."), StatusBar, 1);
}

void TfrmPOS965::Register()
{
    // The caller gets an empty answer whether or not the batch was authorised. A batch number that
    // is not numeric becomes 0 through toInt.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmPOS965 f(r.field("xBatchNo").toInt(), QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
}
