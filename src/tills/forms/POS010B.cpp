/*
 * Fills a read-only grid with one till's cash-up history and hands the selected row on to the till
 * editor. The till number and name arrive in the shared xRetStr slots 1 and 2; showEvent moves
 * them into the header fields, and BuildGrid then queries by what edTillNo holds, so the header
 * has to be filled before the first build. One column table drives the grid, the model's header
 * and the fill, which keeps the three in the same order. ViewDetails works the other way round,
 * writing the shared variables before it opens POS010A.
 */
#include "POS010B.h"

#include "DataQuery.h"
#include "SysTillReads.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysStatusBar.h"
#include "SysTillMaster.h"
#include "SysFormWidgets.h"
#include "TillViewParts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS010B");
// One grid column. The field name is both the key for looking the column up in the grid and the
// name BuildGrid passes on for filling the model; the caption is for display only.
struct TCol {
    const char* field;
    const char* caption;
    int width;
    TGridColumnKind kind;
    bool visible;
};
// The order here is the column order of both the grid and the model, as the constructor and
// BuildGrid each walk this table. A new entry therefore reaches both in the same position. Entries
// with visible set to false are still filled: ViewDetails reads RecID and TillNo from such hidden
// columns, so they can't be dropped just because nobody sees them.
const TCol kColumns[] = {
    {"CashUpDate", "Date", 80, TGridColumnKind::Text, true},
    {"CashupNo", "Cashup No.", 75, TGridColumnKind::Integer, true},
    {"Name", "Cashiers Name", 160, TGridColumnKind::Text, true},
    {"OpenFloat", "Opening Float", 85, TGridColumnKind::Float, true},
    {"CloseFloat", "Closing Float", 85, TGridColumnKind::Float, true},
    {"Cash", "Cash", 85, TGridColumnKind::Float, true},
    {"Cheques", "Cheques", 85, TGridColumnKind::Float, true},
    {"CreditCards", "Credit Cards", 85, TGridColumnKind::Float, true},
    {"Vouchers", "Vouchers", 85, TGridColumnKind::Float, true},
    {"Transfers", "Transfers", 85, TGridColumnKind::Float, true},
    {"CashCount", "Cash Count", 85, TGridColumnKind::Float, true},
    {"ChequesCount", "Cheques Count", 85, TGridColumnKind::Float, true},
    {"CreditCardsCount", "Cards Count", 85, TGridColumnKind::Float, true},
    {"VouchersCount", "Voucher Count", 85, TGridColumnKind::Float, true},
    {"TransfersCount", "Transfers Count", 85, TGridColumnKind::Float, true},
    {"Pickups", "PickUps", 85, TGridColumnKind::Float, true},
    {"Payouts", "PayOuts", 85, TGridColumnKind::Float, true},
    {"OverUnder", "Over/Under", 85, TGridColumnKind::Float, true},
    {"DTODate", "TimeStamp: Date", 80, TGridColumnKind::Text, true},
    {"DTOTime", "TimeStamp: Time", 70, TGridColumnKind::Text, true},
    {"DTOUser", "TimeStamp: User", 80, TGridColumnKind::Text, true},
    {"DTOMacID", "TimeStamp: MacID", 100, TGridColumnKind::Text, true},
    {"VoidCount", "Void Count", 70, TGridColumnKind::Integer, true},
    {"RoundingUP", "Round Up", 75, TGridColumnKind::Float, true},
    {"RoundingDown", "Round Down", 75, TGridColumnKind::Float, true},
    {"ReturnTill", "Return Till", 60, TGridColumnKind::Text, true},
    {"ReliefTill", "ReliefTill", 60, TGridColumnKind::Text, true},
    {"AdminTill", "AdminTill", 60, TGridColumnKind::Text, true},
    {"COFTillNo", "COF Till No.", 75, TGridColumnKind::Text, true},
    {"RecID", "RecID", 50, TGridColumnKind::Integer, false},
    {"CO", "Comp", 40, TGridColumnKind::Text, false},
    {"Branch", "Branch", 50, TGridColumnKind::Text, false},
    {"TillNo", "Till.No", 50, TGridColumnKind::Text, false},
};
} // namespace

TfrmPOS010B::TfrmPOS010B(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Till History"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    // The helper is a local that ends with the constructor. The widget it built lives on, because
    // the layout below takes it in.
    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("View Details"), "btnDetails", "Enter", [this] { ViewDetails(); });
    bar.Space();
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });

    m_rows = new QStandardItemModel(this);
    grdHistory = new TSysGrid(this);
    grdHistory->setObjectName("grdHistory");
    grdHistory->ScreenID = kCode;
    grdHistory->ExportName = kCode;
    QStringList fields;
    for (const TCol& c : kColumns) {
        grdHistory->AddColumn(c.field, QString::fromLatin1(c.caption), c.width, c.kind, c.visible);
        fields << c.field;
    }
    // Columns are found by field name, so this has to come after the AddColumn loop. The view
    // doesn't take ownership of a delegate, which is why each one gets the view as its parent.
    for (const char* f : {"ReturnTill", "ReliefTill", "AdminTill"})
        grdHistory->View()->setItemDelegateForColumn(grdHistory->ColumnIndex(f),
                                                     new TTillCheckDelegate(grdHistory->View()));
    m_rows->setHorizontalHeaderLabels(fields);
    grdHistory->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHistory->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHistory->SetGroupByBoxVisible(false);
    grdHistory->SetSourceModel(m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* right = new QVBoxLayout;
    // This call supplies edTillNo and edName, which the class creates nowhere else; showEvent and
    // BuildGrid rely on them.
    right->addLayout(til_ViewerHeader(this, edTillNo, edName));
    right->addWidget(grdHistory, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar.Widget());
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(960, 420);

    // The clicked index is ignored: ViewDetails asks the grid for its current row, so mouse,
    // button and keyboard share one path.
    connect(grdHistory->View(), &QAbstractItemView::doubleClicked, this,
            [this] { sg_Guard(kCode, "grdHistoryDblClick", [this] { ViewDetails(); }); });
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // bound.
    til_Key(this, kCode, QKeySequence(Qt::Key_Return), "acDetailsExecute", [this] { ViewDetails(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Enter), "acDetailsExecute", [this] { ViewDetails(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
}

// Qt can send a show event more than once in a window's life, but the start values are there for
// the first one only. m_shown keeps later events from overwriting the header with whatever xRetStr
// holds by then.
void TfrmPOS010B::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set before the guarded block, so a start that fails isn't repeated at the next show event.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        edTillNo->setText(xRetStr[1]);
        edName->setText(xRetStr[2]);
        // Cleared only after both values have been copied out.
        sg_ClearReturnValues(QString());
        // Uses the number just stored: till 03 gives "POS010B - Till History for : 03".
        grdHistory->PrintTitle = "POS010B - Till History for : " + edTillNo->text();
        BuildGrid();
    });
}

void TfrmPOS010B::CommandKey(int character)
{
    til_GridCommand(grdHistory, character, [this] { BuildGrid(); });
}

// Reloads the list for the till in edTillNo and puts the selection on the first row. A reload
// therefore doesn't keep the row that was selected before.
void TfrmPOS010B::BuildGrid()
{
    TQuery q(QStringLiteral("qryTillHistory"), &qData->Corvane);
    til_PrepareTillHistory(q, edTillNo->text());
    QStringList fields;
    for (const TCol& c : kColumns)
        fields << c.field;
    // The rows go before the query is opened, so a failed query leaves an empty grid rather than
    // an outdated list. removeRows keeps the header labels, which clear() would drop.
    m_rows->removeRows(0, m_rows->rowCount());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSTILLHISTORY :-\r" + e.Message, kCode, "BuildGrid");
        return;
    }
    til_FillModel(m_rows, q, fields);
    // An empty result has no row to select; ViewDetails then meets a negative row.
    if (m_rows->rowCount() > 0)
        grdHistory->SetCurrentSourceRow(0);
    grdHistory->View()->setFocus();
}

// The editor takes its task from shared variables, so they are all set before smdi_OpenForm. With
// a row of RecID 57 and till 03, xTillRecID becomes 57 and the title ends in 03. With no current
// row the RecID is 0, the date is empty and the title falls back on the till number in the header.
void TfrmPOS010B::ViewDetails()
{
    const int row = grdHistory->CurrentSourceRow();
    xDataChanged = false;
    // 4 is the editor's function for viewing a history row, see sFunction in TfrmPOS010A.
    xTillFunction = 4;
    xTillRecID = row < 0 ? 0 : grdHistory->SourceText(row, "RecID").toInt();
    xRetStr[1] = row < 0 ? QString() : grdHistory->SourceText(row, "CashUpDate");
    xOpenFormTitle = "View Till History Details : " + (row < 0 ? edTillNo->text() : grdHistory->SourceText(row, "TillNo"));
    smdi_OpenForm(QStringLiteral("POS010A"), true, QStringLiteral("1"));
}

// Registers a factory, not an instance: each call of it builds a new screen, whose m_shown starts
// as false.
void TfrmPOS010B::Register()
{
    scr_Register(kCode, [] { return new TfrmPOS010B; });
}
