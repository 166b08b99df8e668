/*
 * Sends one WhatsApp text, with an optional attachment, to typed numbers and to ticked contacts of
 * an account. The opener fills the x fields before the dialog is shown; the first showing then
 * loads the contacts, copies the fields into the edits and checks the gateway. SendMessage depends
 * on Validation, which counts the ticks into sGridCount and splits the typed text into sCellNos.
 * If every number is accepted, a timer closes the screen; otherwise it stays open and names the
 * refused ones. A second small dialog only tells the user that messaging is not set up.
 */
#include "QOR930.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysVoucherReads.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysWhatsAppMessage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("QOR930");
// Counted in QString units, so a character outside the basic Unicode plane, such as many emoji,
// uses two of the 150.
constexpr int kMaxMessage = 150;

} // namespace

// The fields have to be filled before exec, because FormShow reads them on the first showing. The
// message text goes straight into the editor and so passes the length limit connected in the
// constructor. The answer is empty, so the caller does not learn whether anything was sent.
void TfrmQOR930::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR930 f(QApplication::activeWindow());
        f.xAccount = r.field(QStringLiteral("xAccount"));
        f.xCellNo = r.field(QStringLiteral("xCellNo"));
        f.xAttachment = r.field(QStringLiteral("xAttachment"));
        f.memTitle->setPlainText(r.field(QStringLiteral("memTitle")));
        f.exec();
        return TDialogAnswer{};
    });
    TfrmQOR930A::Register();
}

TfrmQOR930::TfrmQOR930(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmQOR930");
    setWindowTitle(QStringLiteral("WhatsApp Message"));

    edCellNo = new QLineEdit(this);
    edCellNo->setObjectName("edCellNo");
    memTitle = new QPlainTextEdit(this);
    memTitle->setObjectName("memTitle");
    memTitle->setFixedHeight(56);
    // At most 150 characters.
    connect(memTitle, &QPlainTextEdit::textChanged, this, [this] {
        // Replacing the text fires textChanged again from inside this handler. The second pass
        // finds exactly 150 characters and does nothing, which ends the recursion. With 153
        // characters pasted, the last three are dropped. setPlainText also puts the cursor at the
        // start, hence the move to the end.
        const QString text = memTitle->toPlainText();
        if (text.size() > kMaxMessage) {
            memTitle->setPlainText(text.left(kMaxMessage));
            memTitle->moveCursor(QTextCursor::End);
        }
    });
    edAttachment = new QLineEdit(this);
    edAttachment->setObjectName("edAttachment");
    btnAttachment = new QToolButton(this);
    btnAttachment->setObjectName("btnAttachment");
    btnAttachment->setText(QStringLiteral("..."));
    connect(btnAttachment, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "edAttachmentButtonClick", [this] { ChooseAttachment(); }); });

    lblContacts = new QLabel(QStringLiteral("Additional Contacts"), this);
    grdContacts = new QTableWidget(0, 3, this);
    grdContacts->setObjectName("grdContacts");
    grdContacts->setHorizontalHeaderLabels({QString(), QStringLiteral("Contact Name"), QStringLiteral("Cellphone")});
    grdContacts->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    grdContacts->setColumnWidth(colTick, 30);
    grdContacts->setColumnWidth(colCellphone, 130);
    grdContacts->verticalHeader()->hide();
    grdContacts->setSelectionBehavior(QAbstractItemView::SelectRows);

    lblBalance = new QLabel(QStringLiteral("Balance : "), this);
    lblBalance->setObjectName("lblBalance");
    lblBalance->hide();

    btnSend = new QPushButton(QStringLiteral("Send Message"), this);
    btnSend->setObjectName("btnSend");
    btnSend->setToolTip(QStringLiteral("F10"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setToolTip(QStringLiteral("Esc"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in one of the
    // line edits would then press one of them and could send the message too early.
    btnSend->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnSend, &QPushButton::clicked, this,
            [this] { sg_Guard(kScreen, "btnSendClick", [this] { SendMessage(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    // The shortcut clicks the button instead of calling SendMessage, so F10 runs under the same
    // guard as the mouse.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, btnSend, &QPushButton::click);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    TimerClose = new QTimer(this);
    TimerClose->setObjectName("TimerClose");
    // Leaves the last status text readable for two seconds after a successful send. The timer
    // repeats, so its handler stops it before closing.
    TimerClose->setInterval(2000);
    TimerClose->setSingleShot(false);
    // Covers each way the dialog can finish, so that no later tick closes it when it is shown
    // again.
    connect(this, &QDialog::finished, TimerClose, &QTimer::stop);
    connect(TimerClose, &QTimer::timeout, this, [this] {
        TimerClose->stop();
        close();
    });

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("WhatsApp to Number/s"), this), 0, 0);
    form->addWidget(edCellNo, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Use a   ;   to separate numbers when sending to multiple numbers"), this),
                    1, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Message Text (NO SPACES IN MESSAGE)"), this), 2, 0, Qt::AlignTop);
    form->addWidget(memTitle, 2, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Attached PDF DOcument"), this), 3, 0);
    form->addWidget(edAttachment, 3, 1);
    form->addWidget(btnAttachment, 3, 2);
    form->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblBalance);
    buttons->addStretch(1);
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 4);
    v->setSpacing(4);
    form->setVerticalSpacing(4);
    v->addLayout(form);
    v->addWidget(lblContacts);
    v->addWidget(grdContacts, 1);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(620, 480);
}

// The account and the other x fields are set after construction, so loading waits for the first
// showing. m_shown keeps later showings from repeating it and overwriting what the user typed.
void TfrmQOR930::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmQOR930::closeEvent(QCloseEvent* e)
{
    sCellNos.clear();
    TimerClose->stop();
    QDialog::closeEvent(e);
}

void TfrmQOR930::FormShow()
{
    TimerClose->stop();
    sCellNos.clear();
    if (!xAccount.trimmed().isEmpty()) {
        LoadWhatsAppGrid();
    } else {
        // Without an account there are no contacts to offer. The hidden grid no longer takes up
        // the spare height, so a stretch goes in at index 3, after the form, the label and the
        // grid and before the buttons.
        lblContacts->hide();
        grdContacts->hide();
        // The rows keep their places at the top.
        if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
            v->insertStretch(3, 1);
        resize(width(), 300);
    }
    if (!xCellNo.trimmed().isEmpty())
        edCellNo->setText(xCellNo);
    if (!xAttachment.trimmed().isEmpty())
        edAttachment->setText(xAttachment);
    // Missing settings are passed over silently at opening; Validation reports them when the user
    // tries to send. If the settings load but the balance cannot be read, the error is shown and
    // the screen closes.
    if (swam_LoadSettings()) {
        if (!swam_GetPrepaidBalance()) {
            sg_ShowError(QStringLiteral("999-99"), xErrMessage, kScreen, QStringLiteral("WhatsAPP Settings : Formshow"));
            // Closed once the show has finished.
            QTimer::singleShot(0, this, [this] { close(); });
            return;
        }
        // The balance appears only when the first returned text is QOR. The 'g' format with 15
        // digits drops trailing zeros, so 12.50 shows as 12.5.
        if (xRetStr[1] == QLatin1String("QOR")) {
            lblBalance->setText("Balance : " + QString::number(xRetDbl[1], 'g', 15));
            lblBalance->show();
            layout()->activate();
        }
    }
    edCellNo->setFocus();
}

// Called only when an account was given. If the query fails, the error is shown and the grid stays
// empty, but numbers can still be typed and sent.
void TfrmQOR930::LoadWhatsAppGrid()
{
    TQuery q(QStringLiteral("qryContacts"), &qData->Corvane);
    vch_PrepareWhatsAppContacts(q, xAccount.trimmed(), xSHDEB);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: DEBContacts :-\r" + e.Message, kScreen,
                     QStringLiteral("LoadWhatsAppGrid"));
        return;
    }
    grdContacts->setRowCount(0);
    for (q.First(); !q.Eof(); q.Next()) {
        const int row = grdContacts->rowCount();
        grdContacts->insertRow(row);
        auto* tick = new QTableWidgetItem;
        // The tick cell can be checked but not selected. None of the three items carries the
        // editable flag, so names and numbers cannot be changed in the grid.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        tick->setTextAlignment(Qt::AlignCenter);
        grdContacts->setItem(row, colTick, tick);
        auto* name = new QTableWidgetItem(q.FieldByName("Name").AsString() + " " + q.FieldByName("Surname").AsString());
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdContacts->setItem(row, colName, name);
        auto* cell = new QTableWidgetItem(q.FieldByName("CellPhone").AsString());
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cell->setTextAlignment(Qt::AlignCenter);
        grdContacts->setItem(row, colCellphone, cell);
    }
}

void TfrmQOR930::ChooseAttachment()
{
    // Cancelling returns an empty name and keeps the attachment chosen before. Whether the file
    // exists is checked later, in Validation, since a path can also be typed.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Attach a PDF to WhatsApp Message"),
                                                      xPDFPath, QStringLiteral("All PDF Files (*.*);;PDF (*.pdf)"));
    if (!file.isEmpty())
        edAttachment->setText(file);
}

// Text under 11 characters counts as a single number, and so does longer text without a semicolon,
// spaces included: "082 000 0001" stays whole. Once a semicolon is present, whitespace separates
// as well and empty parts are dropped, so "0820000001; 0820000002;" gives two numbers. Empty text
// gives an empty list.
QStringList TfrmQOR930::TypedNumbers(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 11)
        return t.isEmpty() ? QStringList() : QStringList{t};
    if (!t.contains(QLatin1Char(';')))
        return {t};
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return t.split(separators, Qt::SkipEmptyParts);
}

// Stops at the first problem, reports it and, for a field, puts the focus there. sCellNos is
// filled only when all checks pass, so SendMessage may use it only after a true result.
bool TfrmQOR930::Validation()
{
    sg_StatusMessage(QStringLiteral("Msg"), QString(), StatusBar, 1);
    if (!swam_LoadSettings()) {
        sg_ShowError(QStringLiteral("999-99"), wamSettingsError, kScreen, QStringLiteral("Validation"));
        edCellNo->setFocus();
        return false;
    }
    sGridCount = 0;
    // Each comparison adds 0 or 1, so three ticked rows give 3. One ticked contact is enough to
    // make the typed number optional.
    for (int r = 0; r < grdContacts->rowCount(); ++r)
        sGridCount += grdContacts->item(r, colTick)->checkState() == Qt::Checked;
    if (sGridCount == 0 && edCellNo->text().trimmed().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Enter the WhatsApp Number"), StatusBar, 1);
        edCellNo->setFocus();
        return false;
    }
    if (memTitle->toPlainText().trimmed().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Enter Message Text"), StatusBar, 1);
        memTitle->setFocus();
        return false;
    }
    const QString attachment = edAttachment->text().trimmed();
    if (!attachment.isEmpty() && !QFileInfo::exists(attachment)) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("File Attachment was NOT FOUND"), StatusBar, 1);
        edAttachment->setFocus();
        return false;
    }
    sCellNos = TypedNumbers(edCellNo->text());
    return true;
}

void TfrmQOR930::SendMessage()
{
    if (!Validation())
        return;
    sg_StatusMessage(QStringLiteral("Msg"), QString(), StatusBar, 1);
    // Ticked contacts come first in grid order, then the typed numbers. Duplicates are kept: a
    // number both ticked and typed is in the list twice.
    QStringList numbers;
    if (sGridCount > 0)
        for (int r = 0; r < grdContacts->rowCount(); ++r)
            if (grdContacts->item(r, colTick)->checkState() == Qt::Checked)
                numbers << grdContacts->item(r, colCellphone)->text();
    if (!edCellNo->text().trimmed().isEmpty())
        numbers << sCellNos;

    QStringList refused;
    // swam_SendMessage takes no arguments, so the number, text and attachment are set before each
    // call. A refusal does not end the loop; the remaining numbers are still tried.
    for (const QString& number : numbers) {
        wamPhone = number;
        wamMessage = memTitle->toPlainText();
        wamAttachment = edAttachment->text();
        if (swam_SendMessage())
            sg_StatusMessage(QStringLiteral("Msg"), "Message Sent to " + number, StatusBar, 1);
        else
            refused << number.trimmed();
    }
    if (!refused.isEmpty()) {
        // The screen stays open so the refused numbers can be sent again.
        sg_StatusMessage(QStringLiteral("Error"), "Message NOT Sent to " + refused.join(QStringLiteral(", ")),
                         StatusBar, 1);
        return;
    }
    TimerClose->start();
}

// ---- the notice

void TfrmQOR930A::Register()
{
    dlg_RegisterScreen(QStringLiteral("QOR930A"), [](const TDialogRequest&) {
        TfrmQOR930A f(QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
}

// A notice with nothing to enter: the Close button accepts the dialog, and Register returns an
// empty answer however it was closed.
TfrmQOR930A::TfrmQOR930A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmQOR930A");
    setWindowTitle(QStringLiteral("WhatsApp Messaging"));
    auto* text = new QLabel(QStringLiteral("WhatsApp messaging is not set up for this installation.\n\n"
                                           "Ask your system administrator to enter the messaging gateway's\n"
                                           "address and token (System Parameters 186 and 189)."),
                            this);
    text->setObjectName("lblNotice");
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName("btnClose");
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* v = new QVBoxLayout(this);
    v->addWidget(text);
    v->addLayout(buttons);
}
