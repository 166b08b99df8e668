/*
 * Lists the air-time voucher categories in a grid and edits one record at a time in a modal
 * dialog. The list passes a function number (1 add, 2 update, 3 delete) and a record id through a
 * dialog request. The editor fills its combos from the switch's reply, lays the stored record over
 * them, and on Save passes the input through atc_Prepare and then atc_Save. The list is read again
 * after the editor closes, whatever its answer.
 */
#include "POS120.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysVoucherReads.h"
#include "SysAeonSwitch.h"
#include "SysAirtime.h"
#include "SysFormParts.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysSQLBuild.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kList = QStringLiteral("POS120");
const QString kEditor = QStringLiteral("POS120A");
const QString kCaption = QStringLiteral("Air-Time Voucher Categories");

// Binds a key to a routine that runs under sg_Guard. The context limits the key to the time when
// the focus is in owner or one of its children. routine is kept as a bare pointer until the key is
// pressed, so pass a string literal.
void shortcut(QWidget* owner, const QKeySequence& seq, const QString& prg, const char* routine,
              std::function<void()> run)
{
    auto* s = new QShortcut(seq, owner);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, owner,
                     [prg, routine, run] { sg_Guard(prg, QString::fromLatin1(routine), run); });
}

} // namespace

// ------------------------------------------------------------------ the list

TfrmPOS120::TfrmPOS120(QWidget* parent) : TQorScreen(kList, parent)
{
    setWindowTitle(kCaption);
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    btnAdd = sg_SideBarButton(QStringLiteral("Add"), "btnAdd", "Insert", this);
    btnUpdate = sg_SideBarButton(QStringLiteral("Update"), "btnUpdate", "Enter", this);
    btnDelete = sg_SideBarButton(QStringLiteral("Delete"), "btnDelete", "Delete", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnAdd);
    bar->addWidget(btnUpdate);
    bar->addWidget(btnDelete);
    bar->addSpacing(12);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    m_rows = new QStandardItemModel(this);
    // BuildGrid appends a row's items by position, so its order must stay the same as this one.
    m_rows->setHorizontalHeaderLabels(
        {"RecID", "Manufacturer", "CatCode", "CatDescription", "VATCode", "VATText", "DiscValue", "DiscTypeText"});
    grdCategories = new TSysGrid(this);
    grdCategories->setObjectName("grdCategories");
    grdCategories->ScreenID = kList;
    grdCategories->ExportName = kList;
    grdCategories->AddColumn("Manufacturer", QStringLiteral("Manufacturer"), 140);
    grdCategories->AddColumn("CatCode", QStringLiteral("Category"), 70);
    grdCategories->AddColumn("CatDescription", QStringLiteral("Description"), 200);
    grdCategories->AddColumn("VATText", QStringLiteral("VAT Code"), 70);
    grdCategories->AddColumn("DiscValue", QStringLiteral("Discount Value"), 90, TGridColumnKind::Float);
    grdCategories->AddColumn("DiscTypeText", QStringLiteral("Discount Type"), 90);
    // OpenEditor reads the record id from this column, both to pass it on and to find the row
    // again.
    grdCategories->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    // Cells are never edited in place, which leaves the double click free to open the editor.
    grdCategories->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCategories->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCategories->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCategories->SetGroupByBoxVisible(false);
    grdCategories->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kList, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addWidget(grdCategories, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(760, 420);

    // Buttons, keys and the double click all meet in OpenEditor, so a change to an action there
    // reaches every way of starting it.
    const TSlotGuard guard(kList);
    connect(btnAdd, &QToolButton::clicked, this, guard("acAddExecute", [this] { OpenEditor(1); }));
    connect(btnUpdate, &QToolButton::clicked, this, guard("acUpdateExecute", [this] { OpenEditor(2); }));
    connect(btnDelete, &QToolButton::clicked, this, guard("acDeleteExecute", [this] { OpenEditor(3); }));
    connect(btnExit, &QToolButton::clicked, this, guard("acExitExecute", [this] { close(); }));
    connect(grdCategories->View(), &QAbstractItemView::doubleClicked, this,
            guard("grdCategoriesDblClick", [this] { OpenEditor(2); }));
    shortcut(this, QKeySequence(Qt::Key_Insert), kList, "acAddExecute", [this] { OpenEditor(1); });
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are bound.
    shortcut(this, QKeySequence(Qt::Key_Return), kList, "acUpdateExecute", [this] { OpenEditor(2); });
    shortcut(this, QKeySequence(Qt::Key_Enter), kList, "acUpdateExecute", [this] { OpenEditor(2); });
    shortcut(this, QKeySequence(Qt::Key_Delete), kList, "acDeleteExecute", [this] { OpenEditor(3); });
    shortcut(this, QKeySequence(Qt::Key_Escape), kList, "acExitExecute", [this] { close(); });
}

void TfrmPOS120::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // Qt sends a show event each time the window is shown again; the list is loaded on the first
    // one. The flag is set before the load, so a further show event during it cannot start a
    // second.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kList, "FormShow", [this] { BuildGrid(); });
}

// Reads the whole list afresh: at first show, after each editor and on the grid's restore command.
// The old rows are removed after the query has opened, so a failed read leaves them on the screen.
// Both ways out reset the busy cursor.
void TfrmPOS120::BuildGrid()
{
    sg_SetCursor("BUSY");
    TQuery q(QStringLiteral("qryAirtime"), &qData->Corvane);
    vch_PrepareAirtimeProducts(q);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_SetCursor("RESET");
        sg_ShowError("999999", "SQL Error on Table: POSAirTimeMaster :-\r" + e.Message, kList, "BuildGrid");
        return;
    }
    // Taken once, so all rows show the VAT rate of the same day even when the load runs past
    // midnight.
    const QString today = sg_GetDate(0);
    // Removing the rows keeps the column headers, which clear() would drop as well.
    m_rows->removeRows(0, m_rows->rowCount());
    for (q.First(); !q.Eof(); q.Next()) {
        const auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString(); };
        // Trimmed first, so a code of blanks counts as empty; such a row shows no rate and no rate
        // is looked up.
        const QString vatCode = f("VATCode").trimmed();
        QList<QStandardItem*> row;
        row << new QStandardItem(f("RecID")) << new QStandardItem(f("Manufacturer")) << new QStandardItem(f("CatCode"))
            << new QStandardItem(f("CatDescription")) << new QStandardItem(vatCode)
            << new QStandardItem(vatCode.isEmpty() ? QString() : atc_RateText(sfqor_GetVATRate(vatCode, today)))
            << new QStandardItem(vt_AmountText(q.FieldByName("DiscValue").AsFloat()))
            << new QStandardItem(atc_DiscTypeText(f("DiscType")));
        m_rows->appendRow(row);
    }
    q.Close();
    // Gives Update and Delete a row to work on; OpenEditor may move the cursor afterwards.
    if (m_rows->rowCount() > 0)
        grdCategories->SetCurrentSourceRow(0);
    sg_SetCursor("RESET");
    grdCategories->View()->setFocus();
}

// Opens the editor and then restores the list's position. An update of the row with record id 57
// sends xFunction 2 and xRecID 57, reloads the list and looks for 57 again. The id sent is 0 for
// an add, and also when no row is current.
void TfrmPOS120::OpenEditor(int function)
{
    // Read before the dialog opens, since BuildGrid replaces the rows afterwards.
    const int row = grdCategories->CurrentSourceRow();
    const int recID = function == 1 || row < 0 ? 0 : grdCategories->SourceText(row, "RecID").toInt();
    TDialogRequest r;
    r.Kind = kEditor;
    r.Fields.insert("xFunction", QString::number(function));
    r.Fields.insert("xRecID", QString::number(recID));
    dlg_Show(r);
    BuildGrid();
    // An add has no id to look for here, so the cursor stays on the first row, where BuildGrid put
    // it.
    if (function == 1 || recID == 0)
        return;
    // Searched by id because a row's position can change with the reload. A deleted record is not
    // found, and the first row stays current.
    for (int i = 0; i < m_rows->rowCount(); ++i)
        if (grdCategories->SourceText(i, "RecID").toInt() == recID) {
            grdCategories->SetCurrentSourceRow(i);
            break;
        }
}

// Restoring the grid here means reading the data again; every other command is left to the grid
// itself.
void TfrmPOS120::CommandKey(int character)
{
    sg_Guard(kList, "FormKeyPress", [&] {
        if (character == sgrd::cmdGRIDRESTORE)
            BuildGrid();
        else
            grdCategories->ToolCommand(character);
    });
}

void TfrmPOS120::Register()
{
    scr_Register(kList, [] { return new TfrmPOS120; });
    // Each request gets an editor of its own, which is gone once the answer is returned, so
    // nothing typed carries over to the next one.
    dlg_RegisterScreen(kEditor, [](const TDialogRequest& r) {
        TfrmPOS120A f(QApplication::activeWindow());
        // Both values must be set before exec(), which shows the dialog and so runs FormShow,
        // where they are read.
        f.xFunction = r.field("xFunction").toInt();
        f.xRecID = r.field("xRecID").toInt();
        f.move(sg_CentreLeft(&f, 1), sg_CentreTop(&f, 1));
        const int result = f.exec();
        TDialogAnswer a;
        a.Result = result == QDialog::Accepted ? QStringLiteral("OK") : QStringLiteral("CANCEL");
        return a;
    });
}

// ------------------------------------------------------------------ the editor

TfrmPOS120A::TfrmPOS120A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS120A");
    setWindowTitle(kCaption);

    const auto combo = [this](const char* name, int width) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setMinimumWidth(width);
        return c;
    };
    // Holds all the input fields, so that FormShow can lock them with one call for a delete while
    // Save, outside the panel, stays usable.
    pnlEdit = new QWidget(this);
    pnlEdit->setObjectName("pnlEdit");
    cbManufacturer = combo("cbManufacturer", 220);
    cbCategory = combo("cbCategory", 300);
    cbVATCode = combo("cbVATCode", 220);
    cbDiscType = combo("cbDiscType", 160);
    // The letter before the "-" is the code: btnSaveClick takes the text before the "-" for
    // DiscType, and ExtractData looks the stored code up among these items. A change to the lead
    // of an item changes what is saved.
    cbDiscType->addItems({QStringLiteral("P - Percentage (%)"), QStringLiteral("V - Value")});
    cbDiscType->setCurrentIndex(-1);
    edDiscValue = new QLineEdit(this);
    // The object names are used at run time: btnSaveClick looks up the field that a refusal points
    // to by its name.
    edDiscValue->setObjectName("edDiscValue");
    edDiscValue->setFixedWidth(100);
    memXML = new QPlainTextEdit(this);
    memXML->setObjectName("memXML");
    memXML->setVisible(false);

    auto* form = new QFormLayout(pnlEdit);
    form->addRow(QStringLiteral("Manufacturer"), cbManufacturer);
    form->addRow(QStringLiteral("Category"), cbCategory);
    form->addRow(QStringLiteral("VAT Code"), cbVATCode);
    form->addRow(QStringLiteral("Commission Type"), cbDiscType);
    form->addRow(QStringLiteral("Commission Value"), edDiscValue);

    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName("btnSave");
    btnSave->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("Exit"), this);
    btnExit->setObjectName("btnExit");
    btnExit->setAutoDefault(false);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kEditor, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlEdit);
    v->addWidget(memXML);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(520, 260);

    connect(btnSave, &QPushButton::clicked, this, [this] { sg_Guard(kEditor, "btnSaveClick", [this] { btnSaveClick(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);   // Esc rejects a dialog too
    // F10 calls the routine directly and not through the button, and it serves a delete as well as
    // a save.
    shortcut(this, QKeySequence(Qt::Key_F10), kEditor, "btnSaveClick", [this] { btnSaveClick(); });
}

void TfrmPOS120A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kEditor, "FormShow", [this] { FormShow(); });
}

// Prepares the editor in a fixed order: the combos are filled from the switch first, because
// ExtractData can select only items that are already there. When the switch gives no answer, the
// manufacturer, category and VAT combos stay empty, but a stored record is still read.
void TfrmPOS120A::FormShow()
{
    m_shown = true;
    // The switch client blocks until the switch answers; nothing can be
    // typed meanwhile.
    setEnabled(false);
    sg_SetCursor("BUSY");
    const bool fromSwitch = atc_LoadFromSwitch();
    sg_SetCursor("RESET");
    // Must come before the steps below, since a disabled widget cannot take the focus.
    setEnabled(true);

    if (fromSwitch) {
        sld_LoadVATColCombo(cbVATCode, QStringLiteral("N"), QString());
        cbVATCode->setCurrentIndex(-1);
        memXML->setPlainText(saesReply);
        QFile copy(xTempPath + QStringLiteral("AEON.XML"));
        // A failed copy is only a warning, because the catalogue is parsed from the reply in
        // memory and not from this file.
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(saesReply.toUtf8()) < 0)
            sg_StatusMessage(QStringLiteral("Warn"), QStringLiteral("AEON.XML could not be saved"), StatusBar, 1);
        copy.close();
        QDomDocument doc;
        doc.setContent(saesReply);
        const TAirtimeCatalogue catalogue = atc_ReadCatalogue(doc);
        cbManufacturer->addItems(catalogue.Manufacturers);
        // An empty combo selects its first item when items are added. Without the reset, a
        // manufacturer nobody chose could be saved; btnSaveClick reads an index below 0 as blank.
        cbManufacturer->setCurrentIndex(-1);
        cbCategory->addItems(catalogue.Categories);
        cbCategory->setCurrentIndex(-1);
    }

    if (xFunction == 2 || xFunction == 3) {
        ExtractData();
        // The manufacturer of an existing record is fixed; the category, VAT code and commission
        // remain open to an update.
        cbManufacturer->setEnabled(false);
        cbCategory->setFocus();
    }
    if (xFunction == 3) {
        // The fields show what is about to go but cannot be changed. xFunction is what makes the
        // save routine a delete; the button's text is only its label.
        pnlEdit->setEnabled(false);
        btnSave->setText(QStringLiteral("DELETE"));
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Press [F10] to Delete"), StatusBar, 1);
    }
}

// Copies the stored record xRecID into the members and the controls. A failed read is reported,
// and an id without a record returns silently; either way the controls stay as FormShow left them.
void TfrmPOS120A::ExtractData()
{
    TQuery q(QStringLiteral("qryAirtime"), &qData->Corvane);
    vch_PrepareAirtimeProduct(q, xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSAirtimeMaster :-\r" + e.Message, kEditor, "ExtractData");
        return;
    }
    if (q.IsEmpty())
        return;
    const auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString().trimmed(); };
    sManufacturer = f("Manufacturer");
    sCatCode = f("CatCode");
    sVATCode = f("VATCode");
    sDiscType = f("DiscType");
    edDiscValue->setText(vt_AmountText(q.FieldByName("DiscValue").AsFloat()));
    // A manufacturer's name is its whole item: names may hold a "-".
    cbManufacturer->setCurrentIndex(cbManufacturer->findText(sManufacturer, Qt::MatchFixedString));
    cbCategory->setCurrentIndex(sg_ComboIndexOf(sCatCode, cbCategory, 1));
    cbDiscType->setCurrentIndex(sg_ComboIndexOf(sDiscType, cbDiscType, 1));
    // The VAT combo is loaded only after a reply from the switch, so it may have no items to
    // search.
    if (!sVATCode.isEmpty() && cbVATCode->count() > 0)
        cbVATCode->setCurrentIndex(sg_ColumnComboIndexOf(sVATCode, cbVATCode, 0));
    q.Close();
}

// Saves, updates or deletes, as xFunction says. The members are refilled from the controls, so the
// values ExtractData stored in them are not what is sent. The dialog closes only after atc_Prepare
// has raised no refusal and atc_Save has succeeded.
void TfrmPOS120A::btnSaveClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    sVATCode = sg_ColumnComboText(cbVATCode, 0);
    sManufacturer = cbManufacturer->currentIndex() < 0 ? QString() : cbManufacturer->currentText().trimmed();
    const QString category = cbCategory->currentIndex() < 0 ? QString() : cbCategory->currentText();
    // A category item is cut at its "-": the part before it goes out as CatCode and the part after
    // it as CatName. With nothing selected both are cut from an empty text.
    sCatCode = sg_TextBefore(category, QStringLiteral("-"), QStringLiteral("Y"));
    sCatName = sg_TextAfter(category, QStringLiteral("-"), QStringLiteral("Y"));
    sDiscType = cbDiscType->currentIndex() < 0
                    ? QString()
                    : sg_TextBefore(cbDiscType->currentText(), QStringLiteral("-"), QStringLiteral("Y"));

    TAirtimeCategoryInput in;
    in.Function = xFunction;
    in.RecID = xRecID;
    in.Manufacturer = sManufacturer;
    in.CatCode = sCatCode;
    in.CatName = sCatName;
    in.VATCode = sVATCode;
    in.DiscType = sDiscType;
    in.DiscValue = sg_TextToFloat(edDiscValue->text().trimmed());
    const TAirtimeCategoryOutcome out = atc_Prepare(in);
    if (!out.Refusal.isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), out.Refusal, StatusBar, 1);
        // The refusal names the field to correct; when no widget bears that name, the focus stays
        // where it is.
        if (auto* w = findChild<QWidget*>(out.Focus))
            w->setFocus();
        return;
    }
    // A failed batch is reported by the data module; the editor stays open
    // with what was typed.
    if (!atc_Save(out))
        return;
    // Register turns this into the answer "OK"; leaving by Exit or Esc gives "CANCEL".
    accept();
}
