/*
 * Edits one cashier in a modal dialog, as an add, a change or a delete depending on xFunction. The
 * function given to dlg_RegisterScreen creates the dialog for a request, sets xFunction and xRecID
 * before it is shown and returns xReturn afterwards. On the first show the user groups are loaded
 * and, except for an add, ExtractData reads the record. Save collects the fields in a
 * TCashierEntry, lets cs_Validate check it and passes it to cs_Save. xReturn starts as "CANCEL"
 * and becomes "OK" once cs_Save has succeeded.
 */
#include "POS070A.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysCashiers.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS070A");

// Selects the item whose text starts with the code, so "H" finds "H - On Hold". With a blank or
// unknown code the selection is left alone, and the box stays blank if nothing was selected
// before.
void selectCode(QComboBox* combo, const QString& code)
{
    if (code.trimmed().isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i)
        if (sg_TextBefore(combo->itemText(i), "-", "Y") == code.trimmed()) {
            combo->setCurrentIndex(i);
            return;
        }
}
} // namespace

TfrmPOS070A::TfrmPOS070A(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmPOS070A");
    setWindowTitle(QStringLiteral("Point of Sale : Cashier Maintenance"));
    // Holds the five entry fields but not the buttons, so a delete can lock all the fields at once
    // and still be confirmed.
    pnlEntry = new QWidget(this);
    edEmplNo = sg_CodeEdit(pnlEntry, "edEmplNo", false, 20);
    edEmplNo->setFixedWidth(160);
    edName = new QLineEdit(pnlEntry);
    edName->setObjectName("edName");
    // The limit applies to setText as well as to typing, so the stored name passes through it too
    // when ExtractData loads it.
    edName->setMaxLength(30);
    edName->setFixedWidth(240);
    edIDNumber = new QLineEdit(pnlEntry);
    edIDNumber->setObjectName("edIDNumber");
    edIDNumber->setMaxLength(20);
    edIDNumber->setFixedWidth(160);
    cbStatus = new QComboBox(pnlEntry);
    cbStatus->setObjectName("cbStatus");
    cbStatus->addItems({"A - Active", "H - On Hold", "R - Resigned"});
    // Adding items selects the first one. Clearing that makes a new cashier start without a
    // status, so the user has to choose one knowingly.
    cbStatus->setCurrentIndex(-1);
    cbUserGroup = new QComboBox(pnlEntry);
    cbUserGroup->setObjectName("cbUserGroup");
    cbUserGroup->setMinimumWidth(240);
    auto* form = new QFormLayout(pnlEntry);
    form->addRow(QStringLiteral("Cashier No."), edEmplNo);
    form->addRow(QStringLiteral("Cashiers Name"), edName);
    form->addRow(QStringLiteral("I.D. Number"), edIDNumber);
    form->addRow(QStringLiteral("Cashier Status"), cbStatus);
    form->addRow(QStringLiteral("User Group"), cbUserGroup);

    btnSave = new QPushButton(QStringLiteral("Save [F10]"), this);
    btnSave->setObjectName("btnSave");
    // Keeps Enter in a field from pressing this button, as a dialog would otherwise do for an
    // auto-default button. Without a focus policy the cursor also stays in its field when the
    // button is clicked.
    btnSave->setAutoDefault(false);
    btnSave->setFocusPolicy(Qt::NoFocus);
    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("btnExit");
    btnExit->setAutoDefault(false);
    btnExit->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 320);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlEntry);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(460, 260);

    connect(btnSave, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "dxSaveClick", [this] { Save(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { sg_Guard(kCode, "dxSaveClick", [this] { Save(); }); });
    // Enter in the status saves.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* s = new QShortcut(QKeySequence(key), cbStatus);
        // Limits the shortcut to the moments when the status box itself has the focus. With the
        // default context, Enter would save from the other fields as well.
        s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [this] { sg_Guard(kCode, "cbStatusKeyDown", [this] { Save(); }); });
    }
}

void TfrmPOS070A::btnCancelClick()
{
    xReturn = QStringLiteral("CANCEL");
    reject();
}

void TfrmPOS070A::showEvent(QShowEvent* e)
{
    TEntryDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        // The groups must be in the list before ExtractData runs, as selectCode can only pick an
        // item that is there.
        sld_LoadCombo(QStringLiteral("SYSUSERGROUP"), cbUserGroup, QStringLiteral("N"), QString(), QString(),
                      QString());
        cbUserGroup->setCurrentIndex(-1);
        // A new cashier has no record to read, so the number stays open for entry and gets the
        // focus.
        if (xFunction == 1) {
            edEmplNo->setFocus();
            return;
        }
        ExtractData();
        // The number of an existing cashier is fixed. Without a focus policy the Tab key passes
        // over it as well.
        edEmplNo->setReadOnly(true);
        edEmplNo->setFocusPolicy(Qt::NoFocus);
        edName->setFocus();
        if (xFunction == 3) {
            // The fields are for viewing only during a delete. F10 still works because its
            // shortcut belongs to the dialog and not to this panel.
            pnlEntry->setEnabled(false);
            btnSave->setText(QStringLiteral("DELETE [F10]"));
            sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Press [F10] to Delete"), StatusBar, 1);
        }
    });
}

void TfrmPOS070A::ExtractData()
{
    TQuery q(QStringLiteral("qryCashier"), &qData->Corvane);
    til_PrepareRecord(q, QStringLiteral("POSCashiers"), xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCashiers :-\r" + e.Message, kCode, "ExtractData");
        return;
    }
    // The record may have gone since the list was read; the fields then stay empty.
    if (q.IsEmpty())
        return;
    edEmplNo->setText(q.FieldByName("EmplNo").AsString());
    edName->setText(q.FieldByName("Name").AsString());
    edIDNumber->setText(q.FieldByName("IDNumber").AsString());
    selectCode(cbStatus, q.FieldByName("Status").AsString());
    selectCode(cbUserGroup, q.FieldByName("DefUserGroup").AsString());
}

// Checks and stores the entry for all three functions. The dialog closes after success; on a
// refusal, a "No" or a failure it stays open with the values as typed.
void TfrmPOS070A::Save()
{
    // Removes the message of an earlier attempt, or the delete prompt, so what appears next
    // belongs to this one.
    sg_ClearStatusMessage(StatusBar, 1);
    TCashierEntry e;
    e.function = xFunction;
    e.recID = xRecID;
    e.emplNo = edEmplNo->text().trimmed();
    e.name = edName->text().trimmed();
    e.idNumber = edIDNumber->text().trimmed();
    // Without a selection the code is empty, which leaves it to cs_Validate to judge. "R -
    // Resigned" gives "R".
    e.status = cbStatus->currentIndex() < 0 ? QString() : sg_TextBefore(cbStatus->currentText(), "-", "Y");
    e.userGroup = cbUserGroup->currentIndex() < 0 ? QString() : sg_TextBefore(cbUserGroup->currentText(), "-", "Y");
    auto refuse = [this](const TCashierCheck& check) {
        sg_StatusMessage(QStringLiteral("Error"), check.refusal, StatusBar, 1);
        // The user group takes the focus for a name not tested below, so a refusal always puts the
        // cursor somewhere.
        QWidget* focus = cbUserGroup;
        if (check.focus == QLatin1String("EmplNo"))
            focus = edEmplNo;
        else if (check.focus == QLatin1String("Name"))
            focus = edName;
        else if (check.focus == QLatin1String("IDNumber"))
            focus = edIDNumber;
        else if (check.focus == QLatin1String("Status"))
            focus = cbStatus;
        focus->setFocus();
    };
    const TCashierCheck check = cs_Validate(e);
    if (!check.refusal.isEmpty())
        return refuse(check);
    // Asked after the check, so the user is not made to confirm a delete that would be refused
    // anyway.
    if (xFunction == 3 && !sg_AskYesNo(QStringLiteral("DELETE"), QStringLiteral("DELETE SELECTED CASHIER ? ")))
        return;
    TCashierCheck refused;
    // A false result has two meanings: with a text in refused the entry was turned down and the
    // field concerned gets the focus, without one the save itself failed.
    if (!cs_Save(e, refused)) {
        if (!refused.refusal.isEmpty())
            refuse(refused);
        return;   // a failure is reported by the data module; the editor stays open with its values
    }
    xReturn = QStringLiteral("OK");
    accept();
}

void TfrmPOS070A::Register()
{
    dlg_RegisterScreen(kCode, [](const TDialogRequest& r) {
        // The dialog can live on the stack because exec returns after it has closed, and xReturn
        // is read before it goes out of scope.
        TfrmPOS070A f(QApplication::activeWindow());
        f.xFunction = r.field("xFunction").toInt();
        f.xRecID = r.field("xRecID").toInt();
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}
