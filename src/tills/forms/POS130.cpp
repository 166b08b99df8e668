/*
 * Lists employees by status or by search, and starts adding, changing, deleting and the birthday
 * SMS from the current row. Side bar buttons, shortcut keys and double-clicks all lead into the
 * same few methods. BuildGrid is the centre: it joins the status held in sStatus with an optional
 * search criterion and refills the model behind the grid. Edits happen in the dialog requested as
 * "POS130A", after which the list is read again whatever the outcome. The search criterion is not
 * remembered, so a later rebuild returns to the plain status list.
 */
#include "POS130.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysEmployees.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS130");
// Used for the model's headers and as the list of fields til_FillModel reads. The AddColumn calls
// in the constructor name the same fields in the same order, so keep the two in step.
const QStringList kFields{"RecID",        "CO",           "Branch",    "EmplNo",  "EmplName", "BirthDate",
                          "IDNo",         "CellPhone",    "Gender",    "Status",  "DateEmployed",
                          "DateResigned", "Telephone",    "Salary",    "DTODate", "DTOTime",  "DTOUser",
                          "DTOMacID"};

// Turns the one-letter codes into words for the grid: "F" in Gender becomes "Female", "R" in
// Status becomes "Resigned". An unknown or empty code is returned unchanged. RecID and EmplNo also
// pass through untouched, which matters because OpenEditor and SendBirthdaySMS read them back from
// the grid.
QString shownValue(const QString& field, const QString& value)
{
    if (field == QLatin1String("Gender"))
        return value == QLatin1String("M") ? QStringLiteral("Male")
                                           : value == QLatin1String("F") ? QStringLiteral("Female") : value;
    if (field == QLatin1String("Status"))
        return value == QLatin1String("A") ? QStringLiteral("Active")
                                           : value == QLatin1String("R") ? QStringLiteral("Resigned") : value;
    return value;
}
} // namespace

TfrmPOS130::TfrmPOS130(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Point of Sale : Employee Master Maintenance"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    // The numbers 1, 2 and 3 mean add, update and delete. They travel to the editor as xFunction,
    // which branches on the same values.
    bar.Button(QStringLiteral("Add"), "btnAdd", "Insert", [this] { OpenEditor(1); });
    bar.Button(QStringLiteral("Update"), "btnUpdate", "Enter", [this] { OpenEditor(2); });
    bar.Button(QStringLiteral("Delete"), "btnDelete", "Delete", [this] { OpenEditor(3); });
    bar.Heading(QStringLiteral("Search"));
    bar.Button(QStringLiteral("Employee No."), "btnSearchNo", "F2", [this] { ShowSearch(QStringLiteral("Employee No.")); });
    bar.Button(QStringLiteral("Name"), "btnSearchName", "F3", [this] { ShowSearch(QStringLiteral("Name")); });
    bar.Button(QStringLiteral("Cellphone"), "btnSearchCell", "F4", [this] { ShowSearch(QStringLiteral("Cellphone")); });
    bar.Heading(QStringLiteral("Notify"));
    bar.Button(QStringLiteral("Birthday SMS"), "dxSendDOBSMS", QString(), [this] { SendBirthdaySMS(); });
    bar.Space();
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { Exit(); });

    cmbStatus = new QComboBox(this);
    cmbStatus->setObjectName("cmbStatus");
    // The text before the dash is the code that ends up in sStatus, so "L - ALL Employees" gives
    // "L" for emp_ListSQL. Active must stay first, because showEvent pairs index 0 with "A".
    cmbStatus->addItems({"A - Active", "R - Resigned", "L - ALL Employees"});
    cmbStatus->setFixedWidth(170);

    pnlSearch = new QGroupBox(this);
    pnlSearch->setObjectName("pnlSearch");
    edSearchText = new QLineEdit(pnlSearch);
    edSearchText->setObjectName("edSearchText");
    edSearchText->setMinimumWidth(220);
    auto* btnSearch = new QPushButton(QStringLiteral("&Search"), pnlSearch);
    btnSearch->setObjectName("btnSearch");
    btnSearch->setAutoDefault(false);
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlSearch);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    auto* searchRow = new QHBoxLayout(pnlSearch);
    searchRow->addWidget(edSearchText, 1);
    searchRow->addWidget(btnSearch);
    searchRow->addWidget(btnCancel);
    pnlSearch->hide();

    m_rows = new QStandardItemModel(this);
    m_rows->setHorizontalHeaderLabels(kFields);
    grdEmployees = new TSysGrid(this);
    grdEmployees->setObjectName("grdEmployees");
    grdEmployees->ScreenID = kCode;
    grdEmployees->ExportName = kCode;
    grdEmployees->PrintTitle = QStringLiteral("POS130 - Employee List");
    // OpenEditor takes the record id from this column and til_SeekRow finds the row again by it,
    // so it has to stay in the grid.
    grdEmployees->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    grdEmployees->AddColumn("CO", QStringLiteral("CO"), 40, TGridColumnKind::Text);
    grdEmployees->AddColumn("Branch", QStringLiteral("Branch"), 50, TGridColumnKind::Text);
    grdEmployees->AddColumn("EmplNo", QStringLiteral("Employee No."), 90);
    grdEmployees->AddColumn("EmplName", QStringLiteral("Employee Name"), 200);
    grdEmployees->AddColumn("BirthDate", QStringLiteral("Birth Date"), 80);
    grdEmployees->AddColumn("IDNo", QStringLiteral("ID Number"), 120);
    grdEmployees->AddColumn("CellPhone", QStringLiteral("Cellphone"), 100);
    grdEmployees->AddColumn("Gender", QStringLiteral("Gender"), 60);
    grdEmployees->AddColumn("Status", QStringLiteral("Status"), 70);
    grdEmployees->AddColumn("DateEmployed", QStringLiteral("Date Employed"), 90);
    grdEmployees->AddColumn("DateResigned", QStringLiteral("Date Resigned"), 90);
    grdEmployees->AddColumn("Telephone", QStringLiteral("Telephone"), 100);
    grdEmployees->AddColumn("Salary", QStringLiteral("Salary"), 80, TGridColumnKind::Float);
    grdEmployees->AddColumn("DTODate", QStringLiteral("DTODate"), 80, TGridColumnKind::Text);
    grdEmployees->AddColumn("DTOTime", QStringLiteral("DTOTime"), 70, TGridColumnKind::Text);
    grdEmployees->AddColumn("DTOUser", QStringLiteral("DTOUser"), 70, TGridColumnKind::Text);
    grdEmployees->AddColumn("DTOMacID", QStringLiteral("DTOMacID"), 90, TGridColumnKind::Text);
    grdEmployees->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEmployees->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEmployees->SetGroupByBoxVisible(false);
    grdEmployees->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Employee Status"), this));
    filter->addWidget(cmbStatus);
    filter->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(filter);
    right->addWidget(pnlSearch);
    right->addWidget(grdEmployees, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(900, 460);

    // Connected after the items were added, so the automatic selection of the first one does not
    // arrive here. The m_shown test also keeps a change made before the first show from running a
    // query; only sStatus is updated then.
    connect(cmbStatus, &QComboBox::currentIndexChanged, this, [this] {
        sg_Guard(kCode, "cmbStatusChange", [this] {
            sStatus = sg_TextBefore(cmbStatus->currentText(), "-", "Y");
            if (m_shown)
                BuildGrid();
        });
    });
    connect(btnSearch, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "btnSearchClick", [this] { Search(); }); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { sg_Guard(kCode, "btnCancelClick", [this] { CancelSearch(); }); });
    // Qt reports the main Enter key and the keypad one as different keys, hence two shortcuts.
    // WidgetShortcut limits them to the moment the search box itself has the focus. Blank text is
    // ignored here and the panel stays open.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* s = new QShortcut(QKeySequence(key), edSearchText);
        s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [this] {
            sg_Guard(kCode, "edSearchTextKeyDown", [this] {
                if (!edSearchText->text().trimmed().isEmpty())
                    Search();
            });
        });
    }
    connect(grdEmployees->View(), &QAbstractItemView::doubleClicked, this,
            [this] { sg_Guard(kCode, "grdEmployeesDblClick", [this] { OpenEditor(2); }); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Insert), "acAddExecute", [this] { OpenEditor(1); });
    // Enter is bound to the grid view and not to the whole screen, because in the search box the
    // same key has to run the search.
    til_Key(grdEmployees->View(), kCode, QKeySequence(Qt::Key_Return), "acUpdateExecute", [this] { OpenEditor(2); });
    til_Key(grdEmployees->View(), kCode, QKeySequence(Qt::Key_Enter), "acUpdateExecute", [this] { OpenEditor(2); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Delete), "acDeleteExecute", [this] { OpenEditor(3); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F2), "acF2Execute", [this] { ShowSearch(QStringLiteral("Employee No.")); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F3), "acF3Execute", [this] { ShowSearch(QStringLiteral("Name")); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F4), "acF4Execute", [this] { ShowSearch(QStringLiteral("Cellphone")); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { Exit(); });
}

void TfrmPOS130::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Raised before the first load so that later show events, such as restoring the window, do not
    // reset the filter and the current row.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        // Set directly because setCurrentIndex(0) emits nothing when the index is already 0, and
        // BuildGrid needs the status.
        sStatus = QStringLiteral("A");
        cmbStatus->setCurrentIndex(0);
        BuildGrid();
    });
}

void TfrmPOS130::CommandKey(int character)
{
    // The refresh passed here calls BuildGrid without a criterion, so it also ends a search.
    til_GridCommand(grdEmployees, character, [this] { BuildGrid(); });
}

// Reads the list for sStatus, narrowed by the criterion if there is one, and leaves the focus on
// the grid. After a read error the message is shown and the list stays empty, since the old rows
// are removed before the query is opened.
void TfrmPOS130::BuildGrid(const QString& criterion)
{
    TQuery q(QStringLiteral("qryEmployees"), &qData->Corvane);
    q.SQL << emp_ListSQL(sStatus, criterion);
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("130-001", "SQL Error on Table: EMPMaster :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    til_FillModel(m_rows, q, kFields, shownValue);
    // Makes the first row current so that update, delete and the SMS have a row to work on. With
    // an empty list there is none, and those methods return at once.
    if (m_rows->rowCount() > 0)
        grdEmployees->SetCurrentSourceRow(0);
    grdEmployees->View()->setFocus();
}

void TfrmPOS130::OpenEditor(int function)
{
    const int row = grdEmployees->CurrentSourceRow();
    // Adding needs no current row and so works on an empty list; updating and deleting do.
    if (function != 1 && row < 0)
        return;
    // Taken before the dialog opens, because the rebuild afterwards replaces the rows and moves
    // the current one. A new employee has no record yet and is sent as "0".
    const QString recID = function == 1 ? QStringLiteral("0") : grdEmployees->SourceText(row, "RecID");
    TDialogRequest r;
    r.Kind = QStringLiteral("POS130A");
    r.Fields.insert("xFunction", QString::number(function));
    r.Fields.insert("xRecID", recID);
    dlg_Show(r);
    // Runs after a cancel too, as the dialog's answer is not looked at. BuildGrid goes to the
    // first row, and the seek then returns to the record that was edited; after an add the first
    // row stays current.
    BuildGrid();
    if (recID != QLatin1String("0"))
        til_SeekRow(grdEmployees, "RecID", recID);
}

void TfrmPOS130::ShowSearch(const QString& caption)
{
    // The title is more than a label: Search passes it to emp_SearchCriterion to say what is being
    // searched. The captions must therefore match what that function expects.
    pnlSearch->setTitle(caption);
    edSearchText->clear();
    pnlSearch->show();
    edSearchText->setFocus();
}

void TfrmPOS130::Search()
{
    const QString criterion = emp_SearchCriterion(pnlSearch->title(), edSearchText->text());
    pnlSearch->hide();
    // Without a criterion the list is left as it is and only the focus moves. Otherwise BuildGrid
    // sets the focus itself.
    if (criterion.isEmpty()) {
        grdEmployees->View()->setFocus();
        return;
    }
    BuildGrid(criterion);
}

// Closes the panel without reading again, so rows found by an earlier search stay on screen.
void TfrmPOS130::CancelSearch()
{
    edSearchText->clear();
    pnlSearch->hide();
    grdEmployees->View()->setFocus();
}

void TfrmPOS130::Exit()
{
    // Leaving takes two steps while the search panel is open: the first Esc or Exit closes the
    // panel, the next one closes the screen.
    if (pnlSearch->isVisible()) {
        pnlSearch->hide();
        grdEmployees->View()->setFocus();
        return;
    }
    close();
}

// Asks first, then reads the current employee by number and sends the greeting. No current row, a
// "no" or a false result from emp_ReadBirthday ends it without a message from here.
void TfrmPOS130::SendBirthdaySMS()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const int row = grdEmployees->CurrentSourceRow();
    if (row < 0)
        return;
    if (!sg_AskYesNo(QStringLiteral("Send SMS"), QStringLiteral("Send Employee Birthday SMS Notification?")))
        return;
    TEmployeeBirthday employee;
    try {
        if (!emp_ReadBirthday(grdEmployees->SourceText(row, "EmplNo"), &employee))
            return;
    } catch (const EQorError& e) {
        sg_ShowError("130-002", "SQL Error on Table: [EMPMaster] :-\r" + e.Message, kCode, "dxSendDOBSMSClick");
        return;
    }
    sg_StatusMessage(QStringLiteral("Warn"), QStringLiteral("Sending SMS Notification..."), StatusBar, 1);
    QString error;
    // The "Sending" text is cleared in every outcome, so it cannot linger. NotSent brings its
    // reason in error, which is shown here.
    switch (emp_SendBirthdaySMS(employee, &error)) {
    case TBirthdaySend::Sent:
        sg_ClearStatusMessage(StatusBar, 1);
        sg_ShowMessage(QStringLiteral("Employee Birthday Notification Successfully Sent!"), 0);
        break;
    case TBirthdaySend::NotSent:
        sg_ClearStatusMessage(StatusBar, 1);
        sg_ShowError("130-03", error, kCode, "dxSendDOBSMSClick");
        break;
    case TBirthdaySend::NotLogged:
        sg_ClearStatusMessage(StatusBar, 1);   // reported by the data module
        break;
    }
}

void TfrmPOS130::Register()
{
    scr_Register(kCode, [] { return new TfrmPOS130; });
}
