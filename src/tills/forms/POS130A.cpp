/*
 * Edits one employee record in a modal dialog, with xFunction choosing add (1), update (2) or
 * delete (3). Register sets xFunction and xRecID before the dialog runs, since the first show uses
 * them to load the record and lock what may not change. Save collects the fields into a
 * TEmployeeEntry, has it validated, asks again before a delete and passes it to emp_Save. The
 * outcome is kept in xReturn, which goes back to the caller as the dialog's answer.
 */
#include "POS130A.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysEmployees.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS130A");

// Selects the item whose text before the dash equals the code, so "F" selects "F - Female" at
// index 1. A blank or unknown code leaves the selection alone, which here means the first item set
// by showEvent.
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

QLineEdit* box(QWidget* parent, const char* name, int maxLength, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The limit also cuts text set by code, so a stored value longer than maxLength would be shown
    // shortened and saved that way.
    e->setMaxLength(maxLength);
    e->setFixedWidth(width);
    return e;
}

QLineEdit* dateBox(QWidget* parent, const char* name)
{
    // Ten characters are exactly yyyy/mm/dd: 4 + 1 + 2 + 1 + 2. The placeholder is only a hint;
    // the box itself accepts any text of that length.
    QLineEdit* e = box(parent, name, 10, 100);
    e->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    return e;
}

// Enter in the box runs the step (the next control, or the save).
void onEnter(QWidget* w, QObject* owner, std::function<void()> step)
{
    // The main Enter key and the keypad one are separate keys in Qt. WidgetShortcut makes each
    // shortcut work only while its own box has the focus, so several boxes can give Enter a
    // different step.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* s = new QShortcut(QKeySequence(key), w);
        s->setContext(Qt::WidgetShortcut);
        QObject::connect(s, &QShortcut::activated, owner, step);
    }
}
} // namespace

TfrmPOS130A::TfrmPOS130A(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmPOS130A");
    setWindowTitle(QStringLiteral("Point of Sale : Employee Master Maintenance"));
    pnlEntry = new QWidget(this);
    edEmplNo = sg_CodeEdit(pnlEntry, "edEmplNo", false, 10);
    edEmplNo->setFixedWidth(120);
    edEmplName = box(pnlEntry, "edEmplName", 50, 280);
    edBirthDate = dateBox(pnlEntry, "edBirthDate");
    edIDNo = box(pnlEntry, "edIDNo", 20, 160);
    cmbGender = new QComboBox(pnlEntry);
    cmbGender->setObjectName("cmbGender");
    cmbGender->addItems({"M - Male", "F - Female"});
    cmbStatus = new QComboBox(pnlEntry);
    cmbStatus->setObjectName("cmbStatus");
    cmbStatus->addItems({"A - Active", "R - Resigned"});
    edDateEmployed = dateBox(pnlEntry, "edDateEmployed");
    edDateResigned = dateBox(pnlEntry, "edDateResigned");
    edTelephone = box(pnlEntry, "edTelephone", 20, 160);
    edCellPhone = box(pnlEntry, "edCellPhone", 20, 160);
    auto* form = new QFormLayout(pnlEntry);
    form->addRow(QStringLiteral("Employee No."), edEmplNo);
    form->addRow(QStringLiteral("Employee Name"), edEmplName);
    form->addRow(QStringLiteral("Birthdate"), edBirthDate);
    form->addRow(QStringLiteral("I.D. Number"), edIDNo);
    form->addRow(QStringLiteral("Gender"), cmbGender);
    form->addRow(QStringLiteral("Status"), cmbStatus);
    form->addRow(QStringLiteral("Date Joined"), edDateEmployed);
    form->addRow(QStringLiteral("Date Resigned"), edDateResigned);
    form->addRow(QStringLiteral("Telephone"), edTelephone);
    form->addRow(QStringLiteral("Cellphone"), edCellPhone);

    btnSave = new QPushButton(QStringLiteral("Save [F10]"), this);
    btnSave->setObjectName("btnSave");
    btnSave->setAutoDefault(false);
    // Without focus of its own, the button can be clicked while the cursor stays in the field
    // being edited.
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
    resize(480, 420);

    connect(btnSave, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "dxSaveClick", [this] { Save(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // The shortcut belongs to the dialog and not to a field, so F10 also works in delete mode,
    // when the whole entry panel is disabled.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { sg_Guard(kCode, "dxSaveClick", [this] { Save(); }); });
    for (QLineEdit* date : {edBirthDate, edDateEmployed, edDateResigned})
        onEnter(date, this, [this] { focusNextChild(); });
    // The cellphone is the last field of the form, so Enter saves here, where in the date boxes it
    // moves on to the next control.
    onEnter(edCellPhone, this, [this] { sg_Guard(kCode, "edCellPhoneKeyDown", [this] { Save(); }); });
}

void TfrmPOS130A::btnCancelClick()
{
    // Set before reject() ends exec(), because Register copies xReturn into the answer right
    // afterwards.
    xReturn = QStringLiteral("CANCEL");
    reject();
}

void TfrmPOS130A::showEvent(QShowEvent* e)
{
    TEntryDialog::showEvent(e);
    if (m_shown)
        return;
    // Guards the preparation below against later show events, which would overwrite typed values
    // with the stored ones.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        // These defaults come before ExtractData, which changes them only when the record holds a
        // code found in the list.
        cmbGender->setCurrentIndex(0);
        cmbStatus->setCurrentIndex(0);
        // An add stops here: the fields stay empty and the employee number can be typed. In the
        // other two modes the number is locked, as the record already exists.
        if (xFunction == 1) {
            edEmplNo->setFocus();
            return;
        }
        ExtractData();
        edEmplNo->setReadOnly(true);
        edEmplNo->setFocusPolicy(Qt::NoFocus);
        edEmplNo->setStyleSheet(QStringLiteral("background-color: #FFFAE6;"));
        edEmplName->setFocus();
        if (xFunction == 3) {
            // Disabling the panel makes all fields display-only for a delete. The save button sits
            // outside it and stays usable under its new caption.
            pnlEntry->setEnabled(false);
            btnSave->setText(QStringLiteral("DELETE [F10]"));
            sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Press [F10] to Delete"), StatusBar, 1);
        }
    });
}

// Fills the fields from the record with id xRecID. After a read error or with no record found,
// they keep the values they had.
void TfrmPOS130A::ExtractData()
{
    TQuery q(QStringLiteral("qryEmployee"), &qData->Corvane);
    til_PrepareRecord(q, QStringLiteral("EMPMaster"), xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: EMPMaster :-" + e.Message, kCode, "ExtractData");
        return;
    }
    if (q.IsEmpty())
        return;
    edEmplNo->setText(q.FieldByName("EmplNo").AsString());
    edEmplName->setText(q.FieldByName("EmplName").AsString());
    edBirthDate->setText(q.FieldByName("BirthDate").AsString());
    edIDNo->setText(q.FieldByName("IDNo").AsString());
    edDateEmployed->setText(q.FieldByName("DateEmployed").AsString());
    edDateResigned->setText(q.FieldByName("DateResigned").AsString());
    edTelephone->setText(q.FieldByName("Telephone").AsString());
    edCellPhone->setText(q.FieldByName("CellPhone").AsString());
    selectCode(cmbGender, q.FieldByName("Gender").AsString());
    selectCode(cmbStatus, q.FieldByName("Status").AsString());
}

void TfrmPOS130A::Save()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // Takes the code before the dash, so "R - Resigned" is saved as "R". With nothing selected the
    // code is empty and emp_Validate has to judge it.
    sStatus = cmbStatus->currentIndex() < 0 ? QString() : sg_TextBefore(cmbStatus->currentText(), "-", "Y");
    sGender = cmbGender->currentIndex() < 0 ? QString() : sg_TextBefore(cmbGender->currentText(), "-", "Y");
    TEmployeeEntry e;
    e.function = xFunction;
    e.recID = xRecID;
    e.emplNo = edEmplNo->text();
    e.emplName = edEmplName->text();
    e.birthDate = edBirthDate->text();
    e.idNo = edIDNo->text();
    e.gender = sGender;
    e.status = sStatus;
    e.dateEmployed = edDateEmployed->text();
    e.dateResigned = edDateResigned->text();
    e.telephone = edTelephone->text();
    e.cellPhone = edCellPhone->text();
    // Shows the reason and puts the cursor in the field the check names. A name not in the map
    // falls back to the employee name box, so a new check should add its field here.
    auto refuse = [this](const TEmployeeCheck& check) {
        sg_StatusMessage(QStringLiteral("Error"), check.refusal, StatusBar, 1);
        const QMap<QString, QWidget*> focus{{"EmplNo", edEmplNo},           {"EmplName", edEmplName},
                                            {"Status", cmbStatus},          {"IDNo", edIDNo},
                                            {"BirthDate", edBirthDate},     {"DateEmployed", edDateEmployed},
                                            {"DateResigned", edDateResigned}};
        focus.value(check.focus, edEmplName)->setFocus();
    };
    // Validation runs in all three modes and comes before the delete question, so the user is not
    // asked to confirm something that would be refused.
    const TEmployeeCheck check = emp_Validate(e);
    if (!check.refusal.isEmpty())
        return refuse(check);
    if (xFunction == 3 && !sg_AskYesNo(QStringLiteral("DELETE"), QStringLiteral("DELETE SELECTED EMPLOYEE ? ")))
        return;
    TEmployeeCheck refused;
    // The save can still refuse after the validation passed. A refusal text is then shown like the
    // one above; an empty one means the failure was already reported.
    if (!emp_Save(e, refused)) {
        if (!refused.refusal.isEmpty())
            refuse(refused);
        return;   // a failure is reported by the data module; the editor stays open with its values
    }
    // Reached only after a successful save, so "OK" tells the caller that the record was added,
    // changed or deleted.
    xReturn = QStringLiteral("OK");
    accept();
}

void TfrmPOS130A::Register()
{
    dlg_RegisterScreen(kCode, [](const TDialogRequest& r) {
        TfrmPOS130A f(QApplication::activeWindow());
        // Both values must be in place before exec(), because the first show picks the mode and
        // loads the record from them. The answer is built after exec() returns, while the dialog
        // object still exists.
        f.xFunction = r.field("xFunction").toInt();
        f.xRecID = r.field("xRecID").toInt();
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}
