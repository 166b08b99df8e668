/*
 * Lists cashiers in a grid, filtered by status, and passes adding, changing and deleting on to a
 * dialog. The choice in cbStatus becomes sStatus, BuildGrid makes the query from it, and the rows
 * reach the grid through the model m_rows. Buttons, keys and double click all end in
 * OpenCashierEditor, which shows the dialog, reloads the list and returns to the row. Closing the
 * form sends the trigger for the offline tills once.
 */
#include "POS070.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCashiers.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "SysTillMaster.h"
#include "SysFormWidgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS070");
// Serves both as the query's field names and as the header labels of the model, so the names must
// match those given to AddColumn. RecID is included although its column is hidden, because
// OpenCashierEditor reads it from the current row.
const QStringList kFields{"CO", "Branch", "Status", "EmplNo", "Name", "DefUserGroup", "IDNumber", "BioID", "RecID"};

// Turns the stored code into the text for the grid, such as "R" into "Resigned". A code not listed
// here is shown as it is, so it remains visible.
QString statusLabel(const QString& code)
{
    if (code == QLatin1String("A"))
        return QStringLiteral("Active");
    if (code == QLatin1String("R"))
        return QStringLiteral("Resigned");
    if (code == QLatin1String("H"))
        return QStringLiteral("Hold");
    return code;
}
} // namespace

TfrmPOS070::TfrmPOS070(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Point of Sale : Cashier Master Maintenance"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    // The numbers are the function codes handed to the dialog: 1 adds, 2 updates and 3 deletes.
    bar.Button(QStringLiteral("Add"), "btnAdd", "Insert", [this] { OpenCashierEditor(1); });
    bar.Button(QStringLiteral("Update"), "btnUpdate", "Enter", [this] { OpenCashierEditor(2); });
    bar.Button(QStringLiteral("Delete"), "btnDelete", "Delete", [this] { OpenCashierEditor(3); });
    bar.Space();
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });

    cbStatus = new QComboBox(this);
    cbStatus->setObjectName("cbStatus");
    // The part before the hyphen is the code that goes into the query, so "L - ALL Cashiers" gives
    // "L". The first item must agree with the starting value "A" of sStatus, since the first list
    // is built without a change of the combo box.
    cbStatus->addItems({"A - Active", "H - On Hold", "R - Resigned", "L - ALL Cashiers"});
    cbStatus->setFixedWidth(160);

    m_rows = new QStandardItemModel(this);
    m_rows->setHorizontalHeaderLabels(kFields);
    grdCashiers = new TSysGrid(this);
    grdCashiers->setObjectName("grdCashiers");
    grdCashiers->ScreenID = kCode;
    grdCashiers->ExportName = kCode;
    grdCashiers->PrintTitle = QStringLiteral("POS070 - Cashier List");
    grdCashiers->AddColumn("CO", QStringLiteral("CO"), 40);
    grdCashiers->AddColumn("Branch", QStringLiteral("Branch"), 50);
    grdCashiers->AddColumn("Status", QStringLiteral("Status"), 70);
    grdCashiers->AddColumn("EmplNo", QStringLiteral("Cashier No."), 90);
    grdCashiers->AddColumn("Name", QStringLiteral("Cashier Name"), 200);
    grdCashiers->AddColumn("DefUserGroup", QStringLiteral("User Group"), 80);
    grdCashiers->AddColumn("IDNumber", QStringLiteral("ID No."), 120);
    grdCashiers->AddColumn("BioID", QStringLiteral("Biometric ID"), 80, TGridColumnKind::Integer);
    grdCashiers->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    grdCashiers->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCashiers->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCashiers->SetGroupByBoxVisible(false);
    grdCashiers->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Cashier Status"), this));
    filter->addWidget(cbStatus);
    filter->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(filter);
    right->addWidget(grdCashiers, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(860, 420);

    // Connected after the items were added, so filling the combo box does not set this off.
    // sStatus is set before BuildGrid because the query is made from it, and m_shown holds back
    // the reload until the form has been shown.
    connect(cbStatus, &QComboBox::currentIndexChanged, this, [this] {
        sg_Guard(kCode, "cbStatusChange", [this] {
            sStatus = sg_TextBefore(cbStatus->currentText(), "-", "Y");
            if (m_shown)
                BuildGrid();
        });
    });
    connect(grdCashiers->View(), &QAbstractItemView::doubleClicked, this,
            [this] { sg_Guard(kCode, "grdCashiersDblClick", [this] { OpenCashierEditor(2); }); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Insert), "acAddExecute", [this] { OpenCashierEditor(1); });
    // Qt tells the main Return key from the Enter key on the keypad, so each needs its own entry.
    til_Key(this, kCode, QKeySequence(Qt::Key_Return), "acUpdateExecute", [this] { OpenCashierEditor(2); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Enter), "acUpdateExecute", [this] { OpenCashierEditor(2); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Delete), "acDeleteExecute", [this] { OpenCashierEditor(3); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
}

void TfrmPOS070::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Besides limiting the first load to one show event, this flag lets the status filter reload
    // the list from now on.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { BuildGrid(); });
}

void TfrmPOS070::closeEvent(QCloseEvent* e)
{
    // A form can receive more than one close event, and the flag keeps the trigger to the first.
    // It is set before the call, so a failed send is not tried again on the next close.
    if (!m_closed) {
        m_closed = true;
        // The offline tills take the cashiers again, changed or not.
        sg_Guard(kCode, "FormClose", [] { tm_SendOfflineTriggers(QStringLiteral("POSCAS")); });
    }
    TQorScreen::closeEvent(e);
}

void TfrmPOS070::CommandKey(int character)
{
    til_GridCommand(grdCashiers, character, [this] { BuildGrid(); });
}

void TfrmPOS070::BuildGrid()
{
    TQuery q(QStringLiteral("qryCashiers"), &qData->Corvane);
    q.SQL << cs_ListSQL(sStatus);
    // The old rows go before the query is opened, so after an error the grid is empty and does not
    // show rows of an earlier filter.
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSCashiers :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    // The model keeps the label and not the code: a cashier with status "A" has "Active" in the
    // Status column, for printing and reading alike.
    til_FillModel(m_rows, q, kFields, [](const QString& field, const QString& value) {
        return field == QLatin1String("Status") ? statusLabel(value) : value;
    });
    // Gives Update and Delete a row to work on straight away; an empty list has no row to select.
    if (m_rows->rowCount() > 0)
        grdCashiers->SetCurrentSourceRow(0);
    grdCashiers->View()->setFocus();
}

// Adding works on an empty list, while the other functions need a current row and do nothing
// without one.
void TfrmPOS070::OpenCashierEditor(int function)
{
    const int row = grdCashiers->CurrentSourceRow();
    if (function != 1 && row < 0)
        return;
    // Read before the dialog opens, because BuildGrid replaces the rows afterwards and the row
    // number may then stand for another cashier. "0" marks a new cashier.
    const QString recID = function == 1 ? QStringLiteral("0") : grdCashiers->SourceText(row, "RecID");
    TDialogRequest r;
    r.Kind = QStringLiteral("POS070A");
    r.Fields.insert("xFunction", QString::number(function));
    r.Fields.insert("xRecID", recID);
    dlg_Show(r);
    // The list is reloaded whatever the dialog answered, cancel included. BuildGrid goes to the
    // first row, so the search for the earlier record must come after it. After an add there is no
    // earlier record and the first row stays current.
    BuildGrid();
    if (recID != QLatin1String("0"))
        til_SeekRow(grdCashiers, "RecID", recID);
}

void TfrmPOS070::Register()
{
    scr_Register(kCode, [] { return new TfrmPOS070; });
}
