/*
 * Collects the empties vouchers verified for one returns till and passes them on in a single save.
 * An entry is checked together with the vouchers already in m_list, added to it, and showList then
 * redraws the grid and the total from that list. Nothing goes to etv_Save until the user confirms,
 * and a confirmed exit empties the list. Button slots and shortcut keys both run through a guard
 * that is given the screen and routine names.
 */
#include "COF016.h"

#include "CofGridParts.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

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

const QString kScreen = QStringLiteral("COF016");
const QString kTitle = QStringLiteral("Empties Voucher Verification");

} // namespace

TfrmCOF016::TfrmCOF016(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCOF016");
    setWindowTitle(QStringLiteral("Empties Till : Voucher Verification"));
    dxSave = cof_KeyButton(QStringLiteral("Save"), "F10", this);
    dxDelete = cof_KeyButton(QStringLiteral("Delete Line"), "Del", this);
    dxExit = cof_KeyButton(QStringLiteral("Exit"), "Esc", this);
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {dxSave, dxDelete, dxExit})
        bar->addWidget(b);
    bar->addStretch();

    edTillNo = new QLineEdit(this);
    edTillNo->setObjectName("edTillNo");
    edTillNo->setReadOnly(true);
    edVoucherNo = new QLineEdit(this);
    edVoucherNo->setObjectName("edVoucherNo");
    edTotal = new QLineEdit(this);
    edTotal->setObjectName("edTotal");
    edTotal->setReadOnly(true);
    edTotal->setAlignment(Qt::AlignRight);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Returns Till No."), this), 0, 0);
    head->addWidget(edTillNo, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Enter/Scan Voucher No."), this), 1, 0);
    head->addWidget(edVoucherNo, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Total Vouchers Verified"), this), 2, 0);
    head->addWidget(edTotal, 2, 1);

    grdVouch = new QTableWidget(0, 4, this);
    grdVouch->setObjectName("grdVouch");
    grdVouch->setHorizontalHeaderLabels({"Voucher No.", "Status", "Name on Voucher", "Amount"});
    grdVouch->verticalHeader()->hide();
    grdVouch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVouch->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVouch->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addLayout(head);
    v->addWidget(grdVouch, 1);
    v->addWidget(StatusBar);
    resize(620, 440);

    // The routine names given here match those in keyPressEvent, so a failure is tied to the same
    // routine whether it came from the button or the key.
    const TSlotGuard guard(kScreen);
    connect(edVoucherNo, &QLineEdit::returnPressed, this,
            guard("edVoucherNoKeyPress", [this] { EnterVoucher(edVoucherNo->text()); }));
    connect(dxSave, &QToolButton::clicked, this, guard("dxSaveClick", [this] { dxSaveClick(); }));
    connect(dxDelete, &QToolButton::clicked, this,
            guard("dxDeleteClick", [this] { DeleteLine(grdVouch->currentRow()); }));
    connect(dxExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { dxExitClick(); }));
    showList();
}

// xTillNo has to be set before this call, as the till box is read-only and is filled nowhere else.
void TfrmCOF016::FormShow()
{
    edTillNo->setText(xTillNo);
    edVoucherNo->setFocus();
}

void TfrmCOF016::showList()
{
    const int n = int(m_list.size());
    // One row more than the list: with 3 vouchers, rows 0 to 2 are vouchers and row 3 is the
    // total.
    grdVouch->setRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
        grdVouch->setItem(i, 0, cof_GridCell(m_list[i].voucherNo, false));
        grdVouch->setItem(i, 1, cof_GridCell(m_list[i].status, false));
        grdVouch->setItem(i, 2, cof_GridCell(m_list[i].name, false));
        grdVouch->setItem(i, 3, cof_GridCell(cof_GridMoney(m_list[i].amount), true));
    }
    const QString total = cof_GridMoney(etv_Total(m_list));
    for (int c = 0; c < 3; ++c)
        grdVouch->setItem(n, c, cof_GridCell(QString(), false));
    grdVouch->setItem(n, 3, cof_GridCell(total, true));
    QFont bold = grdVouch->font();
    bold.setBold(true);
    // item returns null for a cell never set, so the total cell has to be put in before its font
    // is changed.
    grdVouch->item(n, 3)->setFont(bold);
    edTotal->setText(total);
}

void TfrmCOF016::EnterVoucher(const QString& entry)
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (entry.trimmed().isEmpty())
        return;
    // A refused voucher leaves both the list and the typed entry as they were. The check itself
    // picks how it is reported: in the status bar, or as an error under the routine name it
    // supplies.
    const TEmptiesCheck c = etv_CheckVoucher(entry, m_list);
    if (!c.ok) {
        if (c.statusBar)
            sg_StatusMessage("Error", c.error, StatusBar, 1);
        else
            sg_ShowError(c.errorNo, c.error, kScreen, c.routine);
        edVoucherNo->setFocus();
        return;
    }
    m_list << c.voucher;
    showList();
    edVoucherNo->clear();
    edVoucherNo->setFocus();
}

void TfrmCOF016::DeleteLine(int line)
{
    // The line comes from currentRow, which is -1 when no row is current and can also be the total
    // row, one past the last voucher.
    cof_DeleteListLine(m_list, line);
    showList();
}

void TfrmCOF016::dxSaveClick()
{
    // Answering no returns to the screen with the list untouched.
    if (!sg_AskYesNo(kTitle, QStringLiteral("SAVE Verification ?")))
        return;
    const TEmptiesSave out = etv_Save(xTillNo, m_list);
    if (!out.saved) {
        // The list stays for another try; nothing was stored.
        sg_ShowError(QStringLiteral("999999"), out.error, kScreen, QStringLiteral("dxSaveClick"));
        return;
    }
    // Reached only after a successful save, so an accepted dialog means the list was stored.
    accept();
}

void TfrmCOF016::dxExitClick()
{
    if (!sg_AskYesNo(kTitle, QStringLiteral("ABORT & Clear Voucher List ?")))
        return;
    // Dropped only after the user confirms; answering no keeps both the list and the dialog.
    m_list.clear();
    showList();
    reject();
}

void TfrmCOF016::keyPressEvent(QKeyEvent* e)
{
    // Key presses don't pass through the slots wrapped in the constructor, so each shortcut gets
    // its own guard here.
    const auto run = [this](const char* routine, auto fn) {
        sg_Guard(kScreen, QString::fromLatin1(routine), [&] { fn(); });
    };
    switch (e->key()) {
    case Qt::Key_F10: run("dxSaveClick", [this] { dxSaveClick(); }); return;
    case Qt::Key_Delete:
        // Del in the entry box edits the entry.
        if (edVoucherNo->hasFocus())
            break;
        run("dxDeleteClick", [this] { DeleteLine(grdVouch->currentRow()); });
        return;
    default: break;
    }
    // Reached by keys not handled above, and by Del while the entry box has the focus.
    TEntryDialog::keyPressEvent(e);
}

void TfrmCOF016::Register()
{
    // A new form for each request, so the voucher list starts empty each time. The caller gets an
    // empty answer whether the list was saved or dropped.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& request) {
        TfrmCOF016 f;
        f.xTillNo = request.field(QStringLiteral("xTillNo"));
        f.FormShow();
        sg_PlaceForm(&f, 2, 0, 0);
        f.exec();
        return TDialogAnswer{};
    });
}
