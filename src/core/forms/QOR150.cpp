/*
 * Runs a modal dialog in which a user edits the filter of a data grid and keeps named filters in
 * the table SysGridFilter. The caller sets the x fields first; showing the dialog loads the
 * criteria into the editor and lists the saved filters. Selecting a saved filter loads its
 * criteria into that editor, and saving or applying reads them back from it, so the editor holds
 * the working copy. The selected filter's number, record and owner are remembered between steps,
 * because updating depends on them. The caller reads the outcome from xReturn and the criteria
 * from xFilter.
 */
#include "QOR150.h"

#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "SysFormParts.h"
#include "SysSQLBuild.h"

using namespace qor;

namespace {



// Text that isn't a JSON array gives an empty list. An element that isn't a string becomes an
// empty string instead of being dropped, so positions hold: ["A",5,"B"] gives "A", "" and "B".
// Register relies on this when it pairs fields with captions by index.
QStringList jsonList(const QString& text)
{
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(text.toUtf8()).array())
        out << v.toString();
    return out;
}

} // namespace

// Builds the widgets and connects them, but reads no x field and runs no query: the caller sets
// those fields after construction, and FormShow picks them up.
TfrmQOR150::TfrmQOR150(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmQOR150");
    setWindowTitle(QStringLiteral("Data Grid Filters"));

    // navigation bar
    btnApply = sg_SideBarButton(QStringLiteral("Apply Filter"), "btnApply", "F10", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    btnSaveFilter = sg_SideBarButton(QStringLiteral("Save Filter"), "btnSaveFilter", "F9", this);
    btnDeleteFilter = sg_SideBarButton(QStringLiteral("Delete Filter"), "btnDeleteFilter", QString(), this);
    btnSelectFilter = sg_SideBarButton(QStringLiteral("Select Filter"), "btnSelectFilter", QString(), this);
    btnAllUsers = sg_SideBarButton(QStringLiteral("Show ALL Users"), "btnAllUsers", QString(), this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnApply);
    bar->addWidget(btnExit);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Functions"), this));
    bar->addWidget(btnSaveFilter);
    bar->addWidget(btnDeleteFilter);
    bar->addWidget(btnSelectFilter);
    bar->addWidget(btnAllUsers);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(150);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    // header
    edFormCode = new QLineEdit(this);
    edFormCode->setObjectName("edFormCode");
    edFormCode->setReadOnly(true);
    edFormCode->setMaximumWidth(120);
    edFormName = new QLineEdit(this);
    edFormName->setObjectName("edFormName");
    edFormName->setReadOnly(true);
    edFilterDesc1 = new QLineEdit(this);
    edFilterDesc1->setObjectName("edFilterDesc1");
    edFilterDesc1->setReadOnly(true);
    lblGridID = new QLabel(QStringLiteral("ID : 0"), this);
    lblGridID->setObjectName("lblGridID");
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Filters for Form "), this), 0, 0);
    head->addWidget(edFormCode, 0, 1);
    head->addWidget(edFormName, 0, 2, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Selected Filter"), this), 1, 0);
    head->addWidget(edFilterDesc1, 1, 1, 1, 2);
    head->addWidget(lblGridID, 1, 3);

    grdFilter = new TGridFilterControl(this);

    grdFilters = new TSysGrid(this);
    grdFilters->setObjectName("grdFilters");
    // BuildGrid switches this column on and off with the list mode, since the user code is the
    // same in each row while only one user's filters are listed.
    grdFilters->AddColumn("UserCode", QStringLiteral("User Code"), 80, TGridColumnKind::Text, false);
    grdFilters->AddColumn("FilterDesc", QStringLiteral("Filter Description"), 260);
    grdFilters->AddColumn("SubKey", QStringLiteral("SubKey"), 90);
    grdFilters->AddColumn("GridID", QStringLiteral("GridID"), 70, TGridColumnKind::Integer);

    // save panel
    pnlFilters = new QFrame(this);
    pnlFilters->setObjectName("pnlFilters");
    pnlFilters->setFrameShape(QFrame::StyledPanel);
    edFilterDesc = new QLineEdit(pnlFilters);
    edFilterDesc->setObjectName("edFilterDesc");
    edFilterDesc->setMaxLength(100);
    btnSaveAs = new QPushButton(QStringLiteral("Save As..."), pnlFilters);
    btnSaveAs->setObjectName("btnSaveAs");
    btnUpdate = new QPushButton(QStringLiteral("Update "), pnlFilters);
    btnUpdate->setObjectName("btnUpdate");
    btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlFilters);
    btnCancel->setObjectName("btnCancel");
    // Push buttons in a QDialog are auto-default, so Enter in the description box would press one
    // of them. With this off, a filter is saved or updated only by a deliberate click or key.
    for (QPushButton* b : {btnSaveAs, btnUpdate, btnCancel})
        b->setAutoDefault(false);
    auto* pl = new QHBoxLayout(pnlFilters);
    pl->addWidget(new QLabel(QStringLiteral("Filter Description"), pnlFilters));
    pl->addWidget(edFilterDesc, 1);
    pl->addWidget(btnSaveAs);
    pl->addWidget(btnUpdate);
    pl->addWidget(btnCancel);
    // Stays hidden until SaveFilter opens it; a successful save or Cancel hides it again.
    pnlFilters->hide();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QStringLiteral("QOR150"), 70);
    // Panel 1 takes the messages of selecting, saving and deleting; panel 0 keeps the screen code.
    // The index is passed with each message, so a panel inserted before this one would shift them.
    StatusBar->AddPanel(QString(), 400);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(grdFilter);
    split->addWidget(grdFilters);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addWidget(split, 1);
    right->addWidget(pnlFilters);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(820, 560);

    const TSlotGuard guard("QOR150");
    connect(btnApply, &QToolButton::clicked, this, guard("acApplyExecute", [this] { ApplyFilter(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("acExitExecute", [this] { ExitScreen(); }));
    connect(btnSaveFilter, &QToolButton::clicked, this, guard("acSaveExecute", [this] { SaveFilter(); }));
    connect(btnDeleteFilter, &QToolButton::clicked, this, guard("acDeleteExecute", [this] { DeleteFilter(); }));
    connect(btnSelectFilter, &QToolButton::clicked, this, guard("acSelectExecute", [this] { SelectFilter(); }));
    connect(btnAllUsers, &QToolButton::clicked, this, guard("acAllUsersExecute", [this] { ShowAllUsers(); }));
    connect(btnSaveAs, &QPushButton::clicked, this, guard("btnSaveAsClick", [this] { SaveAs(); }));
    connect(btnUpdate, &QPushButton::clicked, this, guard("btnUpdateClick", [this] { UpdateFilter(); }));
    connect(btnCancel, &QPushButton::clicked, this, guard("btnCancelClick", [this] { CancelSave(); }));
    // Same path as the Select Filter button, so a double click loads the criteria into the editor
    // but doesn't apply them.
    connect(grdFilters, &TSysGrid::RowDoubleClicked, this, guard("grdFiltersDblClick", [this] { SelectFilter(); }));
}

// Qt sends a show event each time the dialog is shown, so m_shown limits the loading to the first
// one. A second run would overwrite criteria being edited with the starting filter.
void TfrmQOR150::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard("QOR150", "FormShow", [this] { FormShow(); });
}

// Loads the caller's settings into the screen. It sets m_shown itself too, so that calling it
// directly before the dialog is shown doesn't make showEvent load everything again.
void TfrmQOR150::FormShow()
{
    m_shown = true;
    // With a grid view attached, columns and current filter come from that view and xColumns and
    // xFilter are ignored; without one, the caller must have filled those two.
    if (xDBTableView) {
        grdFilter->SetColumns(xDBTableView->FilterColumns());
        grdFilter->SetFilter(xDBTableView->Filter());
    } else {
        grdFilter->SetColumns(xColumns);
        grdFilter->SetFilter(xFilter);
    }
    edFormCode->setText(xFormCode);
    edFormName->setText(xFormName);
    sAllUsers = QStringLiteral("N");
    // Neither OK nor CANCEL: it marks a dialog still open, and ApplyFilter, ExitScreen or
    // closeEvent replaces it.
    xReturn = QStringLiteral("START");
    BuildGrid();
}

// Reads the saved filters of this company and form again and replaces the list. RecID is selected
// though the list has no column for it, because SelectFilter and DeleteFilter take it from the row
// to address the record.
void TfrmQOR150::BuildGrid()
{
    TQuery q(QStringLiteral("qryFilters"), &qData->Corvane);
    q.SQL << "SELECT RecID, CO, GridID, UserCode, FormCode, SubKey, FilterDesc FROM SysGridFilter "
          << " WHERE CO = " + sql_Quote(xCO);
    if (sAllUsers == "N")
        q.SQL << " AND UserCode = " + sql_Quote(xUserCode);
    // A blank xSubKey adds no condition, so filters of the form are then listed whatever their
    // sub-key; otherwise only those with that same sub-key appear.
    q.SQL << " AND FormCode = " + sql_Quote(xFormCode);
    if (!xSubKey.trimmed().isEmpty())
        q.SQL << " AND SubKey = " + sql_Quote(xSubKey);
    q.SQL << " ORDER BY FilterDesc, GridID ";
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: SysGridFilters :-\r" + e.Message, "QOR150", "BuildGrid");
        return;
    }
    grdFilters->SetQuery(q);
    grdFilters->SetColumnVisible(grdFilters->ColumnIndex("UserCode"), sAllUsers == "Y");
    // Makes the row displayed first the current one, translating its displayed position to a
    // source row, since the current row is set and read by source row.
    if (grdFilters->RowCount() > 0)
        grdFilters->SetCurrentSourceRow(grdFilters->Model()->SourceRow(0));
}

// The button's text names the list that the next press will give, not the one now shown.
void TfrmQOR150::ShowAllUsers()
{
    sAllUsers = sAllUsers == "N" ? QStringLiteral("Y") : QStringLiteral("N");
    btnAllUsers->setText(sAllUsers == "Y" ? QStringLiteral("Show This User") : QStringLiteral("Show ALL Users"));
    BuildGrid();
}

// Remembers the chosen row as the filter a later update will change, then fetches its criteria
// separately, because the list query leaves FilterText out. The editor's present criteria are
// replaced without a question.
void TfrmQOR150::SelectFilter()
{
    const int row = grdFilters->CurrentSourceRow();
    if (row < 0)
        return;
    sg_ClearStatusMessage(StatusBar, 1);
    sGridID = grdFilters->SourceText(row, "GridID").toInt();
    sRecID = grdFilters->SourceText(row, "RecID").toInt();
    sOwner = grdFilters->SourceText(row, "UserCode");
    lblGridID->setText("ID : " + QString::number(sGridID));
    const QString desc = grdFilters->SourceText(row, "FilterDesc");
    // Filled as well as the header box, so that F8 can update the filter without the save panel
    // having been opened.
    edFilterDesc->setText(desc);
    edFilterDesc1->setText(desc);
    TQuery q(QStringLiteral("qryFilterText"), &qData->Corvane);
    q.SQL << "SELECT FilterText FROM SysGridFilter WHERE RecID = " + sql_Quote(QString::number(sRecID))
          << " AND CO = " + sql_Quote(xCO);
    q.Open();
    // The record may have been deleted since the list was read; the editor then keeps its
    // criteria.
    if (q.Eof())
        return;
    const QByteArray bytes = q.FieldByName("FilterText").AsBytes();
    if (bytes.size() > 0) {
        // Decoded into a separate filter first, so bytes that can't be read produce a warning and
        // don't disturb the editor.
        TGridFilter f;
        if (f.FromBytes(bytes))
            grdFilter->SetFilter(f);
        else
            sg_StatusMessage("Warn", QStringLiteral("The criteria of this filter cannot be read"), StatusBar, 1);
    }
}

// Only opens the panel; Save As or Update does the writing. With a filter selected its description
// is offered for editing, otherwise the box starts blank.
void TfrmQOR150::SaveFilter()
{
    pnlFilters->show();
    edFilterDesc->setText(sGridID > 0 ? edFilterDesc1->text() : QString());
    edFilterDesc->setFocus();
}

void TfrmQOR150::CancelSave() { pnlFilters->hide(); }

void TfrmQOR150::SaveAs() { saveFilter(false); }

void TfrmQOR150::UpdateFilter() { saveFilter(true); }

// A filter may be changed by its owner or by a user whose access value is "Y". Owner codes are
// compared without case or surrounding spaces, so "ANN " and "ann" count as the same user.
bool TfrmQOR150::MayChange(const QString& owner)
{
    return owner.trimmed().compare(xUserCode.trimmed(), Qt::CaseInsensitive) == 0 ||
           sfqor_GetAccessValue(QStringLiteral("UTL"), accQOR150OtherUsers) == "Y";
}

// Writes the editor's criteria either over the selected filter or as a new one owned by the
// current user. A refusal or failure returns early and leaves the panel, description and selection
// as they were, so the user can correct and retry.
void TfrmQOR150::saveFilter(bool update)
{
    sg_ClearStatusMessage(StatusBar, 1);
    const QString desc = edFilterDesc->text();
    if (desc.trimmed().isEmpty()) {
        sg_StatusMessage("Error", QStringLiteral("Enter the Filter Description"), StatusBar, 1);
        return;
    }
    // The criteria are bytes, so they travel in the SQL text as hex and the database turns them
    // back: the bytes 01 AB are sent as decode('01ab', 'hex').
    const QString criteria = sql_Quote(QString::fromLatin1(grdFilter->Filter().ToBytes().toHex()));
    // Update with nothing selected (number 0) falls through to the insert below and creates a new
    // filter.
    if (update && sGridID != 0) {
        if (!MayChange(sOwner)) {
            sg_StatusMessage("Warn", "Filter " + QString::number(sGridID) + " belongs to " + sOwner.trimmed() +
                                         ": you may change only your own filters",
                             StatusBar, 1);
            return;
        }
        // UserCode is not among the columns set, so a filter changed by someone with the right to
        // others' filters keeps its owner.
        TUpdateSQL u(QStringLiteral("SysGridFilter"));
        u.Set("FilterDesc", vt_Text(desc));
        u.Set("SubKey", vt_Text(xSubKey));
        u.Set("FilterText", "decode(" + criteria + ", 'hex')");
        u.Where("RecID", vt_Integer(sRecID));
        u.Where("CO", vt_Text(xCO));
        // MayChange judged the owner read when the filter was selected; this condition tests the
        // owner in the database at the moment of the update.
        if (sfqor_GetAccessValue(QStringLiteral("UTL"), accQOR150OtherUsers) != "Y")
            u.Where("UserCode", vt_Text(xUserCode));
        // A filter deleted or taken over meanwhile changes no row: that is a
        // failure, reported by the runner, not a saved filter.
        sg_AddSQL("DO " + sql_DollarQuote("BEGIN " + u.Text() +
                                          "; IF NOT FOUND THEN RAISE EXCEPTION 'The filter was deleted or "
                                          "changed meanwhile: nothing was saved'; END IF; END"),
                  QStringLiteral("NEW"));
        if (!qData->qor_ExecSQL(1))
            return;
    } else {
        QString number;
        sld_GenerateDocNo(xCO, xBranch, QStringLiteral("UTL"), QStringLiteral("UTLGRD"), number);
        // An empty or non-numeric number converts to 0, so this one test also covers a sequence
        // that returned nothing.
        if (number.toInt() <= 0) {
            sg_StatusMessage("Error",
                             QStringLiteral("No filter number: the number sequence UTL / UTLGRD is not set up"),
                             StatusBar, 1);
            return;
        }
        TInsertSQL s(QStringLiteral("SysGridFilter"));
        s.Add("CO", vt_Text(xCO));
        s.Add("GridID", vt_Text(number));
        s.Add("UserCode", vt_Text(xUserCode));
        s.Add("FormCode", vt_Text(xFormCode));
        s.Add("SubKey", vt_Text(xSubKey));
        s.Add("FilterDesc", vt_Text(desc));
        s.Add("FilterText", "decode(" + criteria + ", 'hex')");
        sg_AddSQL(s.Text(), QStringLiteral("NEW"));
        if (!qData->qor_ExecSQL(1))
            return;
    }
    // Clears the selection after a successful save. The next Save Filter starts with a blank
    // description, and an update needs a filter to be selected again to overwrite one.
    sGridID = 0;
    sRecID = 0;
    sOwner.clear();
    lblGridID->setText(QStringLiteral("ID : 0"));
    edFilterDesc1->clear();
    pnlFilters->hide();
    BuildGrid();
    grdFilters->View()->setFocus();
}

// Acts on the current row of the list, which need not be the filter loaded in the editor.
// Ownership is checked before the question, so a user isn't asked to confirm a deletion that would
// be refused.
void TfrmQOR150::DeleteFilter()
{
    const int row = grdFilters->CurrentSourceRow();
    if (row < 0)
        return;
    sg_ClearStatusMessage(StatusBar, 1);
    const QString owner = grdFilters->SourceText(row, "UserCode");
    const QString desc = grdFilters->SourceText(row, "FilterDesc");
    const int recID = grdFilters->SourceText(row, "RecID").toInt();
    if (!MayChange(owner)) {
        sg_StatusMessage("Warn", "Filter " + grdFilters->SourceText(row, "GridID") + " belongs to " + owner.trimmed() +
                                     ": you may delete only your own filters",
                         StatusBar, 1);
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("DELETE"), "Delete Filter ?\r" + desc))
        return;
    QString sql = "DELETE FROM SysGridFilter  WHERE RecID = " + sql_Quote(QString::number(recID)) +
                  " AND CO = " + sql_Quote(xCO);
    // The owner shown in the list may be out of date, so without the wider right the statement
    // itself also requires the current user's code.
    if (sfqor_GetAccessValue(QStringLiteral("UTL"), accQOR150OtherUsers) != "Y")
        sql += " AND UserCode = " + sql_Quote(xUserCode);
    sg_AddSQL(sql, QStringLiteral("NEW"));
    if (!qData->qor_ExecSQL(1))
        return;
    // Only when the deleted record is the selected one is the selection dropped, since an update
    // would otherwise aim at a record that is gone. The criteria stay in the editor and can still
    // be applied or saved as new.
    if (recID == sRecID) {
        sGridID = 0;
        sRecID = 0;
        sOwner.clear();
        lblGridID->setText(QStringLiteral("ID : 0"));
        edFilterDesc1->clear();
    }
    BuildGrid();
}

// Hands the result over in two ways: xFilter for a caller that reads it after the dialog closes,
// and directly to the grid view when one is attached. Applying doesn't save the filter to the
// table.
void TfrmQOR150::ApplyFilter()
{
    xReturn = QStringLiteral("OK");
    xFilter = grdFilter->Filter();
    if (xDBTableView)
        xDBTableView->SetFilter(xFilter);
    accept();
}

void TfrmQOR150::ExitScreen()
{
    xReturn = QStringLiteral("CANCEL");
    reject();
}

// Sees only keys that the focused widget has not used itself. The routine names match those given
// to the buttons, except that F8 has no side-bar button and goes straight to the update.
void TfrmQOR150::keyPressEvent(QKeyEvent* e)
{
    auto run = [](const char* routine, auto fn) { sg_Guard("QOR150", QString::fromLatin1(routine), [&] { fn(); }); };
    switch (e->key()) {
    case Qt::Key_F10:
        run("acApplyExecute", [this] { ApplyFilter(); });
        return;
    case Qt::Key_F9:
        run("acSaveExecute", [this] { SaveFilter(); });
        return;
    case Qt::Key_F8:
        run("btnUpdateClick", [this] { UpdateFilter(); });
        return;
    // Handled here because QDialog's own Escape calls reject() directly, which would leave xReturn
    // at START instead of CANCEL.
    case Qt::Key_Escape:
        run("acExitExecute", [this] { ExitScreen(); });
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Covers closing by the window frame, where neither Apply nor Exit ran: START becomes CANCEL,
// while an OK already set is kept.
void TfrmQOR150::closeEvent(QCloseEvent* e)
{
    if (xReturn != "OK")
        xReturn = QStringLiteral("CANCEL");
    QDialog::closeEvent(e);
}

// Makes the screen available by its code through request and answer fields, for callers that hold
// no grid view pointer. The static flag makes repeated calls harmless.
void TfrmQOR150::Register()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    dlg_RegisterScreen(QStringLiteral("QOR150"), [](const TDialogRequest& r) {
        // A new dialog for each request, so no selection or criteria carry over from an earlier
        // one.
        TfrmQOR150 f;
        f.xFormCode = r.field("xFormCode");
        f.xFormName = r.field("xFormName");
        f.xSubKey = r.field("xSubKey");
        const QStringList fields = jsonList(r.field("Fields"));
        const QStringList captions = jsonList(r.field("Captions"));
        // The field list sets the count. A missing caption becomes an empty string: fields
        // ["CO","GridID"] with captions ["Company"] give the pairs CO/Company and GridID/"".
        for (int i = 0; i < fields.size(); ++i)
            f.xColumns << qMakePair(fields[i], captions.value(i));
        // Criteria cross this interface as base64 in both directions, unlike the hex used in the
        // SQL.
        f.xFilter.FromBytes(QByteArray::fromBase64(r.field("FilterText").toLatin1()));
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        // FilterText is present only after Apply; on a cancel the answer carries the result alone,
        // so the caller has no criteria to take over.
        if (f.xReturn == "OK")
            a.Fields.insert("FilterText", QString::fromLatin1(f.xFilter.ToBytes().toBase64()));
        return a;
    });
}
