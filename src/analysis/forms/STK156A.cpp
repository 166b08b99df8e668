/*
 * Adds, changes or deletes one manufacturer entry of a stock item. xFunction steers it: 1 starts
 * blank, other values load row xRecID, and 3 also locks the fields and turns Save into Delete.
 * While the user types, eventFilter runs the exit checks that look up the manufacturer; these only
 * guide the input, and dxSaveClick validates again before mfi_Save writes. Saved carries the
 * outcome to Register, which answers OK or CANCEL to the caller.
 */
#include "STK156A.h"

#include "DataQuery.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("STK156A");

// A maxLength of 0 leaves Qt's own limit in place. The name matters beyond styling: dxSaveClick
// finds the field to focus by its object name.
QLineEdit* edit(QWidget* parent, const char* name, int width, int maxLength, bool upper)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (upper)
        sg_UpperCaseInput(e);
    return e;
}

// With NoFocus a click on the button does not itself take the focus from the edit beside it, so
// the click alone does not set off that field's exit check.
QToolButton* lookup(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TfrmSTK156A::TfrmSTK156A(QWidget* parent) : TModalScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Stock Control : Manufacturer Master Maintenance"));
    setModal(true);

    pnlEdit = new QWidget(this);
    pnlEdit->setObjectName("pnlEdit");
    edManufCode = edit(pnlEdit, "edManufCode", 110, 10, true);
    btnManufCode = lookup(pnlEdit, "btnManufCode");
    edManufName = edit(pnlEdit, "edManufName", 300, 50, false);
    // The name is not typed: CheckManufacturer or the manufacturer lookup fills it from the code.
    edManufName->setReadOnly(true);
    edManufName->setFocusPolicy(Qt::NoFocus);
    edOEMNumber = edit(pnlEdit, "edOEMNumber", 200, 25, false);
    btnOEMNumber = lookup(pnlEdit, "btnOEMNumber");
    edOEMBrand = edit(pnlEdit, "edOEMBrand", 300, 100, true);
    edEANNumber = edit(pnlEdit, "edEANNumber", 200, 25, true);
    // The first two are watched for losing focus, the EAN number for Enter. A field that needs
    // either behaviour must be added here and in eventFilter.
    for (QLineEdit* e : {edManufCode, edOEMNumber, edEANNumber})
        e->installEventFilter(this);
    auto* g = new QGridLayout(pnlEdit);
    auto withButton = [](QLineEdit* e, QToolButton* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(b);
        h->addStretch();
        return h;
    };
    g->addWidget(new QLabel(QStringLiteral("Manufacturers Code"), pnlEdit), 0, 0);
    g->addLayout(withButton(edManufCode, btnManufCode), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Manufacturers Name"), pnlEdit), 1, 0);
    g->addWidget(edManufName, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("OEM Number"), pnlEdit), 2, 0);
    g->addLayout(withButton(edOEMNumber, btnOEMNumber), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("OEM Brand"), pnlEdit), 3, 0);
    g->addWidget(edOEMBrand, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("EAN Number"), pnlEdit), 4, 0);
    g->addWidget(edEANNumber, 4, 1);
    g->setRowStretch(5, 1);

    auto* bar = new TGridSideBar(this, kScreen, Qt::WindowShortcut, 100);
    bar->AddGroup(QStringLiteral("Options"));
    // F10 is bound as a shortcut, so it works from whichever field has the focus. The same button
    // and handler do the delete when xFunction is 3.
    btnSave = bar->AddButton(QStringLiteral("Save"), "btnSave", "F10", "dxSaveClick", [this] { dxSaveClick(); },
                             QKeySequence(Qt::Key_F10));
    // Leaves through reject without touching Saved, so the caller gets CANCEL.
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { reject(); },
                             QKeySequence(Qt::Key_Escape));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 380);

    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addWidget(pnlEdit, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(620, 300);

    connect(btnManufCode, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "edManufCodePropertiesButtonClick", [this] { SelectManufacturer(); }); });
    connect(btnOEMNumber, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "edOEMNumberPropertiesButtonClick", [this] { SelectOEMNumber(); }); });
}

TfrmSTK156A::~TfrmSTK156A() = default;

void TfrmSTK156A::showEvent(QShowEvent* e)
{
    TModalScreen::showEvent(e);
    // Loading once matters here, since a reload on a later show event would overwrite what the
    // user has typed.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmSTK156A::FormShow()
{
    m_shown = true;
    // A new entry has no row to read, so its fields stay blank.
    if (xFunction != 1)
        ExtractData();
    if (xFunction == 3) {
        btnSave->setText(QStringLiteral("Delete"));
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("PRESS [F10] to DELETE"), StatusBar, 1);
        // Disabling the panel locks every field and also silences the exit checks, as eventFilter
        // tests isEnabled. The side bar lies outside the panel, so F10 and Esc still work.
        pnlEdit->setEnabled(false);
    }
}

void TfrmSTK156A::ExtractData()
{
    TManufItem m;
    try {
        // False means that no row was read; the form then stays blank without a message, while an
        // SQL error is reported below.
        if (!mfi_ReadRow(xRecID, m))
            return;
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("200086"), "SQL Error on Table: STKMstManufItems :-\r" + e.Message, kScreen,
                     QStringLiteral("ExtractData"));
        return;
    }
    edManufCode->setText(m.ManufCode);
    edOEMNumber->setText(m.OEMNumber);
    edOEMBrand->setText(m.OEMBrand);
    edEANNumber->setText(m.EANNumber);
    // The row holds only the manufacturer's code, so the name is looked up separately, after the
    // code has been put in its edit.
    CheckManufacturer();
}

// Looks up the code now in the edit and shows its name. It returns false both for a code that is
// not found and for a failed query, so callers cannot tell the two apart from the result.
bool TfrmSTK156A::CheckManufacturer()
{
    QString name;
    try {
        if (!mfi_ManufName(edManufCode->text(), name))
            return false;
    } catch (const EQorError&) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("SQL Error on Table: STKManufacturers"), StatusBar, 1);
        return false;
    }
    edManufName->setText(name);
    return true;
}

void TfrmSTK156A::ManufCodeExit()
{
    sg_StatusMessage(QString(), QString(), StatusBar, 1);
    // A question mark typed as the code opens the lookup. The checks below then run on whatever
    // the edit holds afterwards: the chosen code, or still "?" if the lookup was cancelled, which
    // is then looked up like any other code.
    if (edManufCode->text().trimmed() == QLatin1String("?"))
        SelectManufacturer();
    if (edManufCode->text().trimmed().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral(" Manufacturer Code Cannot Be Empty "), StatusBar, 1);
        edManufCode->setFocus();
        return;
    }
    if (!CheckManufacturer()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral(" Invalid Manufacturer Code "), StatusBar, 1);
        edManufCode->setFocus();
    }
}

// Requires an OEM number, with "?" opening its lookup, and then checks the manufacturer code
// again, because an entry needs both.
void TfrmSTK156A::OEMNumberExit()
{
    sg_StatusMessage(QString(), QString(), StatusBar, 1);
    if (edOEMNumber->text().trimmed() == QLatin1String("?"))
        SelectOEMNumber();
    if (edOEMNumber->text().trimmed().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral(" OEM Number Cannot Be Empty "), StatusBar, 1);
        edManufCode->setFocus();
        return;
    }
    if (!CheckManufacturer()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral(" Invalid Manufacturer Code "), StatusBar, 1);
        edManufCode->setFocus();
    }
}

void TfrmSTK156A::SelectManufacturer()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR028");
    const TDialogAnswer a = dlg_Show(r);
    // Both fields change only on an "OK" answer, so cancelling keeps the code and name already
    // there. Code and name are set together so that they belong to the same manufacturer.
    if (a.Fields.value(QStringLiteral("xReturn")) == QLatin1String("OK")) {
        edManufCode->setText(a.Fields.value(QStringLiteral("xManufCode")));
        edManufName->setText(a.Fields.value(QStringLiteral("xName")));
    }
    edManufCode->setFocus();
}

void TfrmSTK156A::SelectOEMNumber()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR039");
    const TDialogAnswer a = dlg_Show(r);
    edOEMNumber->setText(a.Fields.value(QStringLiteral("xOEMNumber")));
    edManufCode->setFocus();
}

// The braces fill TManufItem by position: code, OEM number, OEM brand, EAN number. Reordering its
// members would put values in the wrong fields. The code is trimmed and raised to upper case here,
// so validation and saving see the same form of it.
TManufItem TfrmSTK156A::ReadInput() const
{
    return {edManufCode->text().trimmed().toUpper(), edOEMNumber->text(), edOEMBrand->text().trimmed(),
            edEANNumber->text().trimmed()};
}

// Handles Save, Delete and Enter in the EAN field. The input is read once, so what is validated or
// named in the question is exactly what is passed to mfi_Save.
void TfrmSTK156A::dxSaveClick()
{
    const TManufItem m = ReadInput();
    if (xFunction != 3) {
        QString focus;
        // An empty refusal means the input is accepted. Otherwise focus receives the object name
        // of the field at fault, which must equal a name set in the constructor; if no such widget
        // exists, only the message is shown.
        const QString refusal = mfi_Validate(m, &focus);
        if (!refusal.isEmpty()) {
            sg_StatusMessage(QStringLiteral("Error"), refusal, StatusBar, 1);
            if (auto* w = findChild<QWidget*>(focus))
                w->setFocus();
            return;
        }
    } else if (!sg_AskYesNo(QStringLiteral("Manufacturer Items"), mfi_DeleteQuestion(m.OEMNumber))) {
        return;
    }
    if (!mfi_Save(xFunction, xRecID, xStockCode, xLinkCode, m))
        return;   // reported by the data module; the input stays
    // Set only after mfi_Save succeeded and before accept ends exec, as Register reads it next. A
    // delete counts as saved too.
    Saved = true;
    accept();
}

bool TfrmSTK156A::eventFilter(QObject* watched, QEvent* event)
{
    // The exit checks run here without consuming the event: it still goes to the base class and
    // the edit, so Qt finishes its own focus handling.
    if (event->type() == QEvent::FocusOut && pnlEdit->isEnabled()) {
        if (watched == edManufCode)
            sg_Guard(kScreen, "edManufCodeExit", [this] { ManufCodeExit(); });
        else if (watched == edOEMNumber)
            sg_Guard(kScreen, "edOEMNumberExit", [this] { OEMNumberExit(); });
    }
    // Enter in the last field saves directly. Returning true stops the key there, so the dialog
    // does not also act on it, for instance by pressing a default button.
    if (event->type() == QEvent::KeyPress && watched == edEANNumber) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sg_Guard(kScreen, "edEANNumberKeyPress", [this] { dxSaveClick(); });
            return true;
        }
    }
    return TModalScreen::eventFilter(watched, event);
}

void TfrmSTK156A::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmSTK156A f(QApplication::activeWindow());
        // A missing or non-numeric value becomes 0, which is neither 1 nor 3, so the form then
        // loads the row for changing.
        f.xFunction = r.field(QStringLiteral("xFunction")).toInt();
        f.xRecID = r.field(QStringLiteral("xRecID")).toInt();
        f.xStockCode = r.field(QStringLiteral("xStockCode"));
        f.xLinkCode = r.field(QStringLiteral("xLinkCode"));
        f.exec();
        TDialogAnswer a;
        // Read after exec has returned while f is still alive. It depends on Saved alone, so
        // closing the window in any way without a successful save answers CANCEL.
        a.Result = f.Saved ? QStringLiteral("OK") : QStringLiteral("CANCEL");
        return a;
    });
}
