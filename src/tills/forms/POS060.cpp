/*
 * Lists parked sales, narrows the list by search, and lets the user view, print, close or reopen
 * the selected one. The conditions in m_search are the state behind the list: Search adds to them,
 * Restore empties them, and BuildGrid turns them into the query. Closing and reopening share
 * setStatus, which checks the right, asks, writes, reloads and finds the row again. Viewing and
 * printing pass the selected row on through shared variables, which have to be set before the
 * other screen or the slip is started.
 */
#include "POS060.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysParkSales.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"
#include "slips/SysPrtParkSale.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS060");
// Header labels and fill order of the model in one list. The constructor adds the grid columns in
// the same order, so both have to be changed together. Hidden fields count too: RecID isn't shown,
// yet status changes and reselecting a row depend on it.
const QStringList kFields{"Status", "TxTp", "TillNo", "DocNo", "TranDate", "TranTime", "Account", "Name",
                          "TotalExcl", "TotalIncl", "AP", "DTODate", "DTOTime", "DTOUser", "DTOMacID",
                          "DetailLines", "RecID"};
} // namespace

TfrmPOS060::TfrmPOS060(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Park Sales Enquiry"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("View Document"), "btnView", "Enter", [this] { ViewDocument(); });
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { Exit(); });
    bar.Heading(QStringLiteral("Functions"));
    bar.Button(QStringLiteral("Close ParkSale"), "btnClosePark", "F5", [this] { CloseParkSale(); });
    bar.Button(QStringLiteral("Open ParkSale"), "btnOpenPark", "F6", [this] { OpenParkSale(); });
    bar.Heading(QStringLiteral("Search"));
    bar.Button(QStringLiteral("Doc No."), "btnSearchDoc", "F2", [this] { ShowSearch(QStringLiteral("DocNo")); });
    bar.Button(QStringLiteral("Account"), "btnSearchAcc", "F3", [this] { ShowSearch(QStringLiteral("Account")); });
    bar.Heading(QStringLiteral("Reports"));
    bar.Button(QStringLiteral("Print Slip"), "btnPrintSlip", "Ctrl+P", [this] { PrintSlip(); });

    // One panel serves both searches. ShowSearch sets its label and remembers the column, so the
    // panel itself doesn't know which search is running.
    pnlSearch = new QFrame(this);
    pnlSearch->setFrameShape(QFrame::StyledPanel);
    lblSearch = new QLabel(pnlSearch);
    edSearch = new QLineEdit(pnlSearch);
    edSearch->setObjectName("edSearch");
    auto* btnSearch = new QPushButton(QStringLiteral("&Search"), pnlSearch);
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlSearch);
    auto* s = new QHBoxLayout(pnlSearch);
    s->addWidget(lblSearch);
    s->addWidget(edSearch, 1);
    s->addWidget(btnSearch);
    s->addWidget(btnCancel);
    pnlSearch->hide();
    // Upper-case entry.
    connect(edSearch, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so its position is saved and put back. Typing b
        // between A and C gives "AbC" with the cursor at 2; the text becomes "ABC" and the cursor
        // returns to 2 instead of 3. setText doesn't emit textEdited, so this handler doesn't call
        // itself.
        const int at = edSearch->cursorPosition();
        edSearch->setText(t.toUpper());
        edSearch->setCursorPosition(at);
    });
    connect(edSearch, &QLineEdit::returnPressed, this, [this] { sg_Guard(kCode, "edSearchEnter", [this] { Search(); }); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "btnSearchClick", [this] { Search(); }); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { sg_Guard(kCode, "btnCancelClick", [this] { CancelSearch(); }); });

    m_rows = new QStandardItemModel(this);
    m_rows->setHorizontalHeaderLabels(kFields);
    grdParks = new TSysGrid(this);
    grdParks->setObjectName("grdParks");
    grdParks->ScreenID = kCode;
    grdParks->ExportName = kCode;
    grdParks->PrintTitle = QStringLiteral("POS060 - Park Sales Maintenance");
    grdParks->AddColumn("Status", QStringLiteral("Status"), 60);
    grdParks->AddColumn("TxTp", QStringLiteral("Txan.Type"), 70);
    grdParks->AddColumn("TillNo", QStringLiteral("Till No."), 55);
    grdParks->AddColumn("DocNo", QStringLiteral("Doc. No."), 90);
    grdParks->AddColumn("TranDate", QStringLiteral("Doc.Date"), 80);
    grdParks->AddColumn("TranTime", QStringLiteral("Doc.Time"), 70);
    grdParks->AddColumn("Account", QStringLiteral("Account"), 80);
    grdParks->AddColumn("Name", QStringLiteral("Name."), 200);
    grdParks->AddColumn("TotalExcl", QStringLiteral("Total Excl."), 90, TGridColumnKind::Float);
    grdParks->AddColumn("TotalIncl", QStringLiteral("Total Incl."), 90, TGridColumnKind::Float);
    grdParks->AddColumn("AP", QStringLiteral("AP"), 60, TGridColumnKind::Integer, false);
    grdParks->AddColumn("DTODate", QStringLiteral("Date Created"), 80, TGridColumnKind::Text, false);
    grdParks->AddColumn("DTOTime", QStringLiteral("Time Created"), 70, TGridColumnKind::Text, false);
    grdParks->AddColumn("DTOUser", QStringLiteral("Created by"), 80, TGridColumnKind::Text, false);
    grdParks->AddColumn("DTOMacID", QStringLiteral("Machine ID"), 100, TGridColumnKind::Text, false);
    grdParks->AddColumn("DetailLines", QStringLiteral("Lines"), 50, TGridColumnKind::Integer, false);
    grdParks->AddColumn("RecID", QStringLiteral("RecID"), 50, TGridColumnKind::Integer, false);
    grdParks->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParks->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParks->SetGroupByBoxVisible(false);
    grdParks->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);
    // Reads the title back from the window, so setWindowTitle has to have run by now.
    StatusBar->AddPanel(windowTitle(), 200);

    auto* right = new QVBoxLayout;
    right->addWidget(pnlSearch);
    right->addWidget(grdParks, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1000, 520);

    connect(grdParks, &TSysGrid::RowDoubleClicked, this,
            [this] { sg_Guard(kCode, "grdParksDblClick", [this] { ViewDocument(); }); });
    // Bound to the grid's view and not to the screen, because Enter in the search box has its own
    // meaning there: it runs Search.
    til_Key(grdParks->View(), kCode, QKeySequence(Qt::Key_Return), "acViewExecute", [this] { ViewDocument(); });
    til_Key(grdParks->View(), kCode, QKeySequence(Qt::Key_Enter), "acViewExecute", [this] { ViewDocument(); });
    // Goes through Exit and not straight to close, so Esc can first put away an open search panel.
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { Exit(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F5), "acCloseParkExecute", [this] { CloseParkSale(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F6), "acOpenParkExecute", [this] { OpenParkSale(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F2), "acSearchDocExecute", [this] { ShowSearch("DocNo"); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F3), "acSearchAccExecute", [this] { ShowSearch("Account"); });
    til_Key(this, kCode, QKeySequence(Qt::CTRL | Qt::Key_P), "acPrintSlipExecute", [this] { PrintSlip(); });
}

// Loads the list on the first show event only. m_search is still empty then, so the screen starts
// with no search condition; later show events leave the list and its searches alone.
void TfrmPOS060::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { BuildGrid(); });
}

void TfrmPOS060::CommandKey(int character)
{
    // Restore is passed as the reload action instead of BuildGrid, so a reload from here also
    // drops the searches in force.
    til_GridCommand(grdParks, character, [this] { Restore(); });
}

// Runs the query for all the conditions in m_search and selects the first row. Callers that want
// to stay on a certain sale have to look it up again afterwards, as setStatus does.
void TfrmPOS060::BuildGrid()
{
    TQuery q(QStringLiteral("qryParkSales"), &qData->Corvane);
    // The whole list of conditions is handed over each time, so the query is rebuilt from m_search
    // and nothing carries over from the last one.
    q.SQL << psl_ListSQL(m_search);
    try {
        q.Open();
    } catch (const EQorError& e) {
        // The list stays as it was.
        sg_ShowError("999999", "SQL Error on Table: POSPARKHEADER :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    // Status alone is translated, the other fields pass through unchanged. The grid thus holds the
    // status text; a test against the stored letter "A" or "I" on this column would be comparing
    // with the wrong form.
    til_FillModel(m_rows, q, kFields, [](const QString& field, const QString& value) {
        return field == QLatin1String("Status") ? psl_StatusText(value) : value;
    });
    if (m_rows->rowCount() > 0)
        grdParks->SetCurrentSourceRow(0);
    grdParks->View()->setFocus();
}

// Opens the search panel for one column, with the text of an earlier search removed. The list
// doesn't change until Search runs.
void TfrmPOS060::ShowSearch(const QString& column)
{
    // Kept for Search, which needs the column name itself and not the label shown to the user.
    m_searchColumn = column;
    lblSearch->setText(column == QLatin1String("DocNo") ? QStringLiteral("Document No.") : QStringLiteral("Account"));
    edSearch->clear();
    pnlSearch->show();
    edSearch->setFocus();
}

// Adds one condition to those in force and reloads. An account search followed by a document
// search leaves two entries in m_search, and both go into the query.
void TfrmPOS060::Search()
{
    const QString condition = psl_SearchCondition(m_searchColumn, edSearch->text());
    pnlSearch->hide();
    // No condition came back, so the list and the earlier searches stay as they are and no query
    // is run.
    if (condition.isEmpty())
        return;
    m_search << condition;
    BuildGrid();
}

// Closes the panel only. Conditions from earlier searches stay in m_search, and the list isn't
// reloaded.
void TfrmPOS060::CancelSearch()
{
    pnlSearch->hide();
    grdParks->View()->setFocus();
}

// Removes all the conditions at once; there is no step back to the search before the last.
void TfrmPOS060::Restore()
{
    m_search.clear();
    pnlSearch->hide();
    BuildGrid();
}

// Works in two steps: with the search panel open the first call only closes the panel, and the
// next one closes the screen.
void TfrmPOS060::Exit()
{
    if (pnlSearch->isVisible())
        CancelSearch();
    else
        close();
}

// Common path for closing and reopening. The order matters: the right is checked before anything
// else, then a row must be selected, and only a Yes leads to the write. Leaving at any of these
// points changes nothing.
void TfrmPOS060::setStatus(int right, const QString& status, const QString& question)
{
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), right, QStringLiteral("Y")))
        return;
    const int row = grdParks->CurrentSourceRow();
    if (row < 0)
        return;
    if (!sg_AskYesNo(QStringLiteral("Park Sales"), question))
        return;
    // Read before the reload, because the row number means nothing afterwards. The list puts open
    // sales first, so a sale closed in row 0 may come back further down; its RecID still
    // identifies it.
    const int recID = grdParks->SourceText(row, "RecID").toInt();
    sg_AddSQL(psl_StatusStatement(recID, status), QStringLiteral("NEW"));
    qData->qor_ExecSQL(1);   // a failure is reported by the data module
    // Runs whether or not the statement succeeded, so the grid shows the status that is really
    // stored and not the one asked for.
    BuildGrid();
    // Has to follow BuildGrid, which puts the selection on the first row.
    til_SeekRow(grdParks, "RecID", QString::number(recID));
}

// Closing stores "I" and reopening stores "A". Each has its own right, 9 here and 10 for
// reopening, so a user may hold one without the other.
void TfrmPOS060::CloseParkSale() { setStatus(9, QStringLiteral("I"), QStringLiteral("Close Park Sale ?")); }

void TfrmPOS060::OpenParkSale() { setStatus(10, QStringLiteral("A"), QStringLiteral("OPen Park Sale ?")); }

// Opens the selected sale in POS060A, under right 8 of POS. The right is checked first, so a user
// without it gets no further, even on an empty list.
void TfrmPOS060::ViewDocument()
{
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), 8, QStringLiteral("Y")))
        return;
    // Removes the message of an earlier attempt, which would otherwise remain beside a document
    // that does open.
    sg_ClearStatusMessage(StatusBar, 1);
    const int row = grdParks->CurrentSourceRow();
    if (row < 0)
        return;
    // Rows of this type have no document to show, so the user gets a message and the shared
    // variables stay untouched.
    if (grdParks->SourceText(row, "TxTp") == QLatin1String("DEBJDR")) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Journals have no Documents"), StatusBar, 1);
        return;
    }
    const QString recID = grdParks->SourceText(row, "RecID");
    // The slots are a fixed agreement with the screen being opened: 1 account, 2 name, 3 document
    // number, 4 transaction type. All four are filled before it starts.
    xRetStr[1] = grdParks->SourceText(row, "Account");
    xRetStr[2] = grdParks->SourceText(row, "Name");
    xRetStr[3] = grdParks->SourceText(row, "DocNo");
    xRetStr[4] = grdParks->SourceText(row, "TxTp");
    smdi_OpenForm(QStringLiteral("POS060A"), true, QStringLiteral("L"));
    // Puts the selection back by RecID and not by row number, so it finds the same sale even if
    // the rows have moved.
    til_SeekRow(grdParks, "RecID", recID);
}

// Asks first and then prints the slip of the selected sale. The slip code gets the sale through
// shared variables and not as arguments.
void TfrmPOS060::PrintSlip()
{
    // Nothing to print on an empty list.
    const int row = grdParks->CurrentSourceRow();
    if (row < 0)
        return;
    const QString docNo = grdParks->SourceText(row, "DocNo");
    if (!sg_AskYesNo(QStringLiteral("PARK SALES"), "Print Park Sale No.: " + docNo + " ?"))
        return;
    // Set after the Yes, so a refused print leaves the earlier values alone, and before the print
    // call, which is given no document number of its own. The number and the type are set as a
    // pair from the same row.
    spssDocNo = docNo;
    spssTxTp = grdParks->SourceText(row, "TxTp");
    spss_PrintParkSale(QStringLiteral("4"));
}

// A new screen is built on each call of the factory, so searches from an earlier one don't carry
// over.
void TfrmPOS060::Register()
{
    scr_Register(kCode, [] { return new TfrmPOS060; });
}
