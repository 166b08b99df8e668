/*
 * Shows the lines of one voucher batch and routes the actions on them to a dialog or to a send.
 * FormShow reads the header first, and the status it stores decides, through authorised(), which
 * buttons appear and what the action methods will do. The lines themselves are changed in other
 * dialogs or in the batch functions, so BuildGrid queries them again afterwards and reselect finds
 * the former line by its RecID. The expiry date kept from the header goes along with the sends.
 * Closing passes through done(), which brings the batch's count up to date.
 */
#include "POS962.h"

#include "POS963.h"
#include "POS964.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

// The same string registers the dialog, labels the grid, side bar and status bar, and tags errors,
// so a request for this screen must use exactly this kind.
const QString kScreen = QStringLiteral("POS962");

QLineEdit* readOnly(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

TfrmPOS962::TfrmPOS962(int batchNo, QWidget* parent) : QDialog(parent), xBatchNo(batchNo)
{
    setObjectName("frmPOS962");
    setWindowTitle(QStringLiteral("Bulk SMS Vouchers - Detail Lines"));

    auto* header = new QWidget(this);
    edBatchNo = readOnly(header, "edBatchNo");
    edVoucherType = readOnly(header, "edVoucherType");
    edBatchStatus = readOnly(header, "edBatchStatus");
    auto* hl = new QHBoxLayout(header);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Batch No."), edBatchNo);
    f->addRow(QStringLiteral("Voucher Type"), edVoucherType);
    f->addRow(QStringLiteral("Batch Status"), edBatchStatus);
    hl->addLayout(f);
    hl->addStretch();

    grdLines = new TSysGrid(this);
    grdLines->setObjectName("grdLines");
    grdLines->ScreenID = kScreen;
    grdLines->ExportName = kScreen;
    grdLines->AddColumn("VoucherNo", "Voucher No.", 110);
    grdLines->AddColumn("CellNo", "Cell No.", 100);
    grdLines->AddColumn("VouchName", "Recepients Name", 180);
    grdLines->AddColumn("VoucherValue", "Amount", 85, TGridColumnKind::Float);
    grdLines->AddColumn("SMSDelivered", "SMS Delivered", 200);
    // RecID is read back by column name in currentRecID, reselect and ResendAll; without this
    // column no line could be edited or sent.
    grdLines->AddColumn("RecID", "RecID", 50, TGridColumnKind::Integer, false);
    grdLines->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLines->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing and the single send act on the one current row, so multiple selection would have no
    // meaning here.
    grdLines->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLines->SetGroupByBoxVisible(false);

    SideBar = new TGridSideBar(this, kScreen, Qt::WindowShortcut);
    grpOptions = SideBar->AddGroup(QStringLiteral("Options"));
    btnAdd = SideBar->AddButton(QStringLiteral("Add"), "btnAdd", "Insert", "acAddExecute", [this] { OpenEditor(1); },
                                QKeySequence(Qt::Key_Insert));
    // No key sequence is passed for this button: Enter is bound further down, to the grid view
    // alone.
    btnUpdate = SideBar->AddButton(QStringLiteral("Update"), "btnUpdate", "Enter", "acUpdateExecute",
                                   [this] { OpenEditor(2); });
    btnDelete = SideBar->AddButton(QStringLiteral("Delete"), "btnDelete", "Delete", "acDeleteExecute",
                                   [this] { OpenEditor(3); }, QKeySequence(Qt::Key_Delete));
    grpUtilities = SideBar->AddGroup(QStringLiteral("Utilities"));
    btnImport = SideBar->AddButton(QStringLiteral("Import CSV"), "btnImport", "F5", "acImportExecute",
                                   [this] { ImportCSV(); }, QKeySequence(Qt::Key_F5));
    grpSending = SideBar->AddGroup(QStringLiteral("SMS Sending"));
    btnSendSMS = SideBar->AddButton(QStringLiteral("Send SMS"), "btnSendSMS", "F2", "acSendSMSExecute",
                                    [this] { SendSMS(); }, QKeySequence(Qt::Key_F2));
    btnResendAll = SideBar->AddButton(QStringLiteral("Resend-ALL"), "btnResendAll", "F3", "acResendAllExecute",
                                      [this] { ResendAll(); }, QKeySequence(Qt::Key_F3));
    SideBar->AddGroup(QString());
    // Esc needs no key sequence because QDialog itself rejects on it. Both ways end in done(), so
    // the count is updated either way.
    btnExit = SideBar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "acExitExecute", [this] { reject(); });
    SideBar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* right = new QVBoxLayout;
    right->addWidget(header);
    right->addWidget(grdLines, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(SideBar);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(860, 520);

    // Qt treats Return and the keypad Enter as two keys, so each gets its own shortcut.
    // WidgetShortcut lets them fire while the grid view itself has the focus, which leaves Enter
    // on a side bar button to that button.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(key, grdLines->View());
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this,
                [this] { sg_Guard(kScreen, "grdLinesKeyPress", [this] { OpenEditor(2); }); });
    }
    connect(grdLines, &TSysGrid::RowDoubleClicked, this,
            [this](int) { sg_Guard(kScreen, "grdLinesDblClick", [this] { OpenEditor(2); }); });
}

// A dialog can receive more than one show event, for instance after being minimised; m_shown keeps
// the loading to the first one.
void TfrmPOS962::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// The order matters: the status must be stored before authorised() is asked, and the buttons are
// set from that answer before the lines are fetched.
void TfrmPOS962::FormShow()
{
    edBatchNo->setText(QString::number(xBatchNo));
    TVoucherBatchHeader h;
    QString error;
    if (!vb_LoadHeaderByNo(xBatchNo, h, error))
        sg_ShowError("999999", "SQL Error on Table: POSVouchBulkHdr :-\r" + error, kScreen, QString());
    // A header that cannot be read leaves the status empty: the lines are
    // then only shown.
    sStatus = h.Status;
    sVoucherType = h.VoucherType;
    sVoucherExpDate = h.VoucherExpDate;
    // The lookup leaves its answer in the shared xRetStr, so it is read straight after a
    // successful call. A blank type skips the lookup and the field stays empty; its text is later
    // handed to the line editor as the voucher type.
    if (!sVoucherType.trimmed().isEmpty() && sld_GetCodeMaster(QStringLiteral("POSVCT"), sVoucherType.trimmed()))
        edVoucherType->setText(xRetStr[1]);
    edBatchStatus->setText(sStatus.trimmed() == QLatin1String("O") ? QStringLiteral("Batch OPEN")
                                                                     : QStringLiteral("Batch AUTHORISED"));
    // An open batch offers Add, Delete and the import, any other status the sending group. Update
    // stays in both cases, because for an authorised batch it opens the line for viewing. The
    // action methods test the status again themselves.
    const bool open = !authorised();
    grpSending->setVisible(!open);
    btnSendSMS->setEnabled(!open);
    btnResendAll->setEnabled(!open);
    btnAdd->setVisible(open);
    btnAdd->setEnabled(open);
    btnDelete->setVisible(open);
    btnDelete->setEnabled(open);
    grpUtilities->setVisible(open);
    btnImport->setEnabled(open);
    btnUpdate->setText(open ? QStringLiteral("Update") : QStringLiteral("View Details"));
    BuildGrid();
}

// The busy cursor has to be reset on both ways out. When the query fails, the method returns
// before SetQuery, so the grid is not handed a failed query.
void TfrmPOS962::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryLines"), &qData->Corvane);
    q.SQL << vb_LinesSQL();
    // The values carry no names, so their order must match the order of the placeholders in
    // vb_LinesSQL.
    q.Params = {xCO, xBranch, QString::number(xBatchNo)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: POSVouchBulkDetl :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    // The grid is given the query while it is still open; closing it first would leave no rows to
    // take over.
    grdLines->SetQuery(q);
    q.Close();
    sg_SetCursor("RESET");
    grdLines->View()->setFocus();
}

// Gives 0 when no row is current, and also when the RecID text is not a number. OpenEditor takes 0
// as "no line".
int TfrmPOS962::currentRecID() const
{
    const int row = grdLines->CurrentSourceRow();
    return row < 0 ? 0 : grdLines->SourceText(row, QStringLiteral("RecID")).toInt();
}

// Looks for the RecID and not the row position, since a reload may add, drop or reorder rows. When
// nothing matches, as after a delete, the current row stays where the reload left it.
void TfrmPOS962::reselect(int recID)
{
    for (int i = 0; i < grdLines->Model()->SourceRowCount(); ++i)
        if (grdLines->SourceText(i, QStringLiteral("RecID")).toInt() == recID)
            grdLines->SetCurrentSourceRow(i);
}

void TfrmPOS962::OpenEditor(int mode)
{
    if (mode == 1 ? authorised() : (mode == 3 && authorised()))
        return;   // not offered for an authorised batch
    const int recID = mode == 1 ? 0 : currentRecID();
    // An update or delete on an empty grid ends here, before an editor opens without a line.
    if (mode != 1 && recID == 0)
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("POS963");
    r.Fields = {{"xFunction", QString::number(authorised() ? 4 : mode)},
                {"xRecID", QString::number(recID)},
                {"xBatchNo", QString::number(xBatchNo)},
                {"xVoucherType", edVoucherType->text()}};
    dlg_Show(r);
    // The dialog's answer is not looked at, so the lines are reloaded after a cancel as well.
    BuildGrid();
    reselect(recID);
}

// An import can add many lines at once, so the grid is reloaded without picking a former line
// again.
void TfrmPOS962::ImportCSV()
{
    if (authorised())
        return;
    TDialogRequest r;
    r.Kind = QStringLiteral("POS964");
    r.Fields = {{"xBatchNo", QString::number(xBatchNo)}};
    dlg_Show(r);
    BuildGrid();
}

// The checks run from the cheapest to the question put to the user: status, current row, cell
// number, message template, access right, confirmation. Nothing is sent before the last one is
// answered with yes.
void TfrmPOS962::SendSMS()
{
    if (!authorised())
        return;
    const int row = grdLines->CurrentSourceRow();
    if (row < 0)
        return;
    const QString cellNo = grdLines->SourceText(row, QStringLiteral("CellNo")).trimmed();
    TBatchSmsTemplate t;
    // An empty cell number ends the test before the template is fetched.
    if (cellNo.isEmpty() || !Get_SMS_Message(kScreen, t))
        return;
    // A send copies the voucher's key: the re-print right.
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 19, "Y"))
        return;
    if (!sg_AskYesNo(QStringLiteral("Send SMS"), "Send SMS to : " + cellNo))
        return;
    // Taken before the reload, because BuildGrid replaces the rows it is read from.
    const int recID = currentRecID();
    sg_StatusMessage("Info", "Sending SMS to : " + cellNo + " ...", StatusBar, 1);
    QString error;
    // A false return may come with an empty error text; the progress message is then cleared and
    // no error box appears.
    if (!vb_SendLineSms(t, recID, sVoucherExpDate, error)) {
        sg_ClearStatusMessage(StatusBar, 1);
        if (!error.isEmpty())
            sg_ShowError("999-99", error, kScreen, "Send_SMS");
        return;
    }
    sg_StatusMessage("Msg", "SMS Sent to : " + cellNo + " ...", StatusBar, 1);
    // The reload brings the line's SMS Delivered column up to date after the send.
    BuildGrid();
    reselect(recID);
}

// Template, access right and question are settled once for the whole run. A line that fails is
// noted and the loop carries on with the next.
void TfrmPOS962::ResendAll()
{
    if (!authorised())
        return;
    TBatchSmsTemplate t;
    if (!Get_SMS_Message(kScreen, t))
        return;
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 19, "Y"))
        return;
    if (!sg_AskYesNo(QStringLiteral("Send SMS"), QStringLiteral("Send SMS to ALL Recipients ?")))
        return;
    sg_StatusMessage("Info", QStringLiteral("Sending SMS..."), StatusBar, 1);
    // The RecIDs are copied before the first send, because processEvents in the loop lets user
    // actions run, and one of those could reload the grid.
    QList<int> lines;
    for (int i = 0; i < grdLines->Model()->SourceRowCount(); ++i)
        lines << grdLines->SourceText(i, QStringLiteral("RecID")).toInt();
    QStringList failed;
    for (const int recID : lines) {
        QString error, cellNo;
        if (!vb_SendLineSms(t, recID, sVoucherExpDate, error, &cellNo)) {
            // A failed line that gives back no cell number still gets an entry, so the closing
            // message does not lose it.
            failed << (cellNo.isEmpty() ? QStringLiteral("(no cell number)") : cellNo);
            if (!error.isEmpty())
                sg_ShowError("999-99", error, kScreen, "Send_SMS");
        }
        // Lets the window repaint and respond between two sends, which otherwise hold the thread
        // for the whole run.
        QApplication::processEvents();
    }
    BuildGrid();
    if (failed.isEmpty())
        sg_StatusMessage("Msg", QStringLiteral("ALL SMS Send"), StatusBar, 1);
    else
        sg_StatusMessage("Error", "SMS NOT Sent to : " + failed.join(QStringLiteral(", ")), StatusBar, 1);
}

// Returns false for any failure, but shows an error box only if there is a text to show. done()
// ignores the result, so a failed count does not keep the dialog open.
bool TfrmPOS962::Update_VoucherCount()
{
    QString error;
    if (!vb_UpdateVoucherCount(xBatchNo, error)) {
        if (!error.isEmpty())
            sg_ShowError("999999", "SQL Error on Table: POSVouchBulkDetl :-\r" + error, kScreen,
                         "Update_VoucherCount");
        return false;
    }
    return true;
}

// Accept, reject and the window's close button all arrive here, which makes it the one place for
// the closing count.
void TfrmPOS962::done(int result)
{
    if (!m_counted) {
        // Set before the update, so that another done() arriving while an error box is open does
        // not count again.
        m_counted = true;
        sg_Guard(kScreen, "FormClose", [this] { Update_VoucherCount(); });
    }
    QDialog::done(result);
}

void TfrmPOS962::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        // The dialog lives on the stack and exec() blocks until it closes; the answer returned to
        // the requester is empty.
        TfrmPOS962 f(r.field("xBatchNo").toInt(), QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
    // The line editor and the import are requested from this screen by name, so they are
    // registered along with it.
    TfrmPOS963::Register();
    TfrmPOS964::Register();
}
