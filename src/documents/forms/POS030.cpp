/*
 * Shows the cheque register as a read-only grid beside a bar of buttons, with a search panel that
 * appears above the grid on demand. BuildGrid is the one way rows reach the grid: the first show,
 * a search, the return from the cheque dialog and the end of the deposit screen all go through it.
 * Buttons, shortcuts and plain keys lead to the same handlers, which run under a guard. Cheques
 * are added, updated and deleted in dialog POS030A; this class passes it only a mode number and
 * the selected row. A search filter is not stored, so the reloads after the dialog or the deposit
 * screen do not repeat it.
 */
#include "POS030.h"

#include "DataUQOR.h"
#include "ListSearchPanel.h"
#include "SysCheques.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("POS030");
} // namespace

TfrmPOS030::TfrmPOS030(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setWindowTitle(QStringLiteral("Debtors Cheque Register"));
    HasCommands = false;
    ActiveMask = QStringLiteral("NNNNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    btnAdd = sg_SideBarButton(QStringLiteral("Add"), "btnAdd", "Insert", this);
    btnUpdate = sg_SideBarButton(QStringLiteral("Update"), "btnUpdate", "Enter", this);
    btnDelete = sg_SideBarButton(QStringLiteral("Delete"), "btnDelete", "Del", this);
    btnDeposit = sg_SideBarButton(QStringLiteral("Deposit"), "btnDeposit", "F7", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    btnDate = sg_SideBarButton(QStringLiteral("Date"), "btnDate", "F2", this);
    btnDepositDate = sg_SideBarButton(QStringLiteral("Deposit Date"), "btnDepositDate", "F3", this);
    btnAccount = sg_SideBarButton(QStringLiteral("Account No."), "btnAccount", "F4", this);
    btnAmount = sg_SideBarButton(QStringLiteral("Amount"), "btnAmount", "F5", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    for (QToolButton* b : {btnAdd, btnUpdate, btnDelete, btnDeposit, btnExit})
        bar->addWidget(b);
    bar->addSpacing(8);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Search"), this));
    for (QToolButton* b : {btnDate, btnDepositDate, btnAccount, btnAmount})
        bar->addWidget(b);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(150);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));
    // Without focus the buttons leave the cursor in the grid or the search edit when clicked, so
    // Enter, Delete and Escape keep their meaning there.
    for (QToolButton* b : {btnAdd, btnUpdate, btnDelete, btnDeposit, btnExit, btnDate, btnDepositDate, btnAccount,
                           btnAmount})
        b->setFocusPolicy(Qt::NoFocus);

    pnlSearch = new TListSearchPanel(QStringLiteral("Search Cheque Register"), this);
    pnlSearch->btnExit->setText(QStringLiteral("Cancel"));
    // The edit would otherwise see Enter and Escape first; eventFilter gives them their search
    // meaning.
    pnlSearch->edtSearch->installEventFilter(this);

    grdCheques = new TSysGrid(this);
    grdCheques->setObjectName("grdCheques");
    grdCheques->ScreenID = kScreen;
    struct TCol {
        const char* field;
        const char* caption;
        int width;
        TGridColumnKind kind;
    };
    // The field names are also keys: OpenCheque reads RecID, Account and Name through them, so
    // renaming one here means changing it there.
    const TCol cols[] = {{"RecID", "Record ID", 70, TGridColumnKind::Integer},
                         {"CO", "Company", 60, TGridColumnKind::Text},
                         {"Branch", "Branch", 60, TGridColumnKind::Text},
                         {"Status", "Status", 50, TGridColumnKind::Text},
                         {"TranDate", "Date", 85, TGridColumnKind::Text},
                         {"Account", "Account", 90, TGridColumnKind::Text},
                         {"Name", "Debtors Name", 200, TGridColumnKind::Text},
                         {"Amount", "Amount", 95, TGridColumnKind::Float},
                         {"CheqDate", "Cheq.Date", 85, TGridColumnKind::Text},
                         {"CheqNo", "Cheq.No.", 90, TGridColumnKind::Text},
                         {"CheqAccNo", "Cheq.Acc.No", 100, TGridColumnKind::Text},
                         {"CheqName", "Name on Cheq.", 160, TGridColumnKind::Text},
                         {"CheqBank", "Bank Name", 120, TGridColumnKind::Text},
                         {"Phone", "Telephone", 100, TGridColumnKind::Text},
                         {"IDNo", "I.D No.", 100, TGridColumnKind::Text},
                         {"Supervisor", "Supervisor", 80, TGridColumnKind::Text},
                         {"DocTxTp", "Doc.TxTp", 70, TGridColumnKind::Text},
                         {"DocNo", "Doc.No.", 100, TGridColumnKind::Text},
                         {"TillNo", "Till.No", 60, TGridColumnKind::Text},
                         {"DepositDate", "Deposit Date", 85, TGridColumnKind::Text},
                         {"RescheduleDate", "Rescheduled", 85, TGridColumnKind::Text},
                         {"DTODate", "TimeStamp : Date", 85, TGridColumnKind::Text},
                         {"DTOTime", "TimeStamp : Time", 70, TGridColumnKind::Text},
                         {"DTOUser", "TimeStamp : User", 80, TGridColumnKind::Text},
                         {"DTOMacID", "TimeStamp : Machine", 110, TGridColumnKind::Text}};
    for (const TCol& c : cols)
        grdCheques->AddColumn(c.field, c.caption, c.width, c.kind);
    // With cell editing off, double click and Enter are free to open the cheque, and single row
    // selection gives the dialog one record to work on.
    grdCheques->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCheques->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCheques->View()->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCheques->View()->installEventFilter(this);
    grdCheques->SetGroupByBoxVisible(false);
    grdCheques->SetColumnFiltering(false);
    // The model is bound once; later loads only refill m_rows.
    grdCheques->SetSourceModel(&m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addWidget(pnlSearch);
    right->addWidget(grdCheques, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1100, 600);

    // Each slot is wrapped with a name. The key handlers further down use the same names, so a key
    // and its button run under one name.
    const TSlotGuard guard(kScreen);
    connect(btnAdd, &QToolButton::clicked, this, guard("dxAddClick", [this] { OpenCheque(1); }));
    connect(btnUpdate, &QToolButton::clicked, this, guard("dxUpdateClick", [this] { OpenCheque(2); }));
    connect(btnDelete, &QToolButton::clicked, this, guard("dxDeleteClick", [this] { OpenCheque(3); }));
    connect(btnDeposit, &QToolButton::clicked, this, guard("dxDepositClick", [this] { DepositClick(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { ExitClick(); }));
    // The text is more than a caption: btnSearchClick reads it back from the panel and hands it to
    // chq_SearchFilter, so rewording it changes what the filter is built from. The same goes for
    // the other three searches.
    connect(btnDate, &QToolButton::clicked, this, guard("dxDateClick", [this] { OpenSearch("Date"); }));
    connect(btnDepositDate, &QToolButton::clicked, this,
            guard("dxDepositDateClick", [this] { OpenSearch("Deposit Date"); }));
    connect(btnAccount, &QToolButton::clicked, this, guard("dxAccountClick", [this] { OpenSearch("Account No."); }));
    connect(btnAmount, &QToolButton::clicked, this, guard("dxAmountClick", [this] { OpenSearch("Amount"); }));
    connect(pnlSearch->btnSearch, &QPushButton::clicked, this, guard("btnSearchClick", [this] { btnSearchClick(); }));
    // Cancelling only hides the panel; the rows stay as they were.
    connect(pnlSearch->btnExit, &QPushButton::clicked, this, guard("btnCancelClick", [this] {
                pnlSearch->hide();
                grdCheques->View()->setFocus();
            }));
    connect(grdCheques, &TSysGrid::RowDoubleClicked, this, guard("grdDblClick", [this] { OpenCheque(2); }));
    // A shortcut clicks its button, so both take the same guarded path. The context limits it to
    // focus inside this screen, leaving the same keys free in other screens. Enter, Delete and
    // Escape are left out because their effect depends on which widget has the focus.
    const auto key = [this](const QKeySequence& k, QToolButton* button) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, button, &QToolButton::click);
    };
    key(QKeySequence(Qt::Key_F2), btnDate);
    key(QKeySequence(Qt::Key_F3), btnDepositDate);
    key(QKeySequence(Qt::Key_F4), btnAccount);
    key(QKeySequence(Qt::Key_F5), btnAmount);
    key(QKeySequence(Qt::Key_F7), btnDeposit);
    key(QKeySequence(Qt::Key_Insert), btnAdd);
}

TfrmPOS030::~TfrmPOS030() = default;

void TfrmPOS030::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // A widget gets a show event each time it is shown again; the flag limits the load to the
    // first one. It is set before the load, so a failed load is not tried again on the next show.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] {
        pnlSearch->hide();
        BuildGrid();
    });
}

// Runs the register query with the given filter and replaces the rows, then shows the count and
// moves the cursor to the first row. Callers that want another row current must select it
// afterwards, as OpenCheque does.
void TfrmPOS030::BuildGrid(const QString& filter)
{
    TQuery q(QStringLiteral("qryCheques"), &qData->Corvane);
    q.SQL << chq_RegisterSQL(filter);
    try {
        q.Open();
    } catch (const EQorError& e) {
        // After a failed query the method leaves before m_rows is touched, so the earlier rows,
        // count and cursor remain.
        sg_ShowError("999999", "SQL Error on Table: POSCHEQMST\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    m_rows.Load(q);
    sg_StatusMessage("Info", "Records Displayed : " + QString::number(grdCheques->RecordCount()), StatusBar, 2);
    // An empty result has no first row to make current, hence the test.
    if (grdCheques->RecordCount() > 0)
        grdCheques->View()->setCurrentIndex(grdCheques->Model()->index(0, 0));
    grdCheques->View()->setFocus();
}

int TfrmPOS030::RowCount() const { return grdCheques->RecordCount(); }

// Opens the cheque dialog in mode 1 for add, 2 for update or 3 for delete, then reloads. An add
// ignores the current row and sends record 0 with an empty account and name; the other modes send
// the values of the row under the cursor.
void TfrmPOS030::OpenCheque(int mode)
{
    int recID = 0;
    QString account, name;
    if (mode != 1) {
        const int row = grdCheques->CurrentSourceRow();
        if (row >= 0) {
            recID = grdCheques->SourceText(row, "RecID").toInt();
            account = grdCheques->SourceText(row, "Account");
            name = grdCheques->SourceText(row, "Name");
        }
    }
    TDialogRequest r;
    r.Kind = QStringLiteral("POS030A");
    r.Fields = {{"xFunction", QString::number(mode)},
                {"xRecID", QString::number(recID)},
                {"xAccount", account},
                {"xAccName", name}};
    dlg_Show(r);
    // Nothing is read back from the dialog, so the register is reloaded however it ended.
    BuildGrid();
    // The reload put the cursor on the first row, and row numbers may have shifted, so the record
    // is found again by its RecID. If record 57 stood in row 4 and now stands in row 5, row 5
    // becomes current. A deleted record is not found and the first row stays current, as it does
    // after an add, where recID is 0.
    if (recID > 0) {
        for (int i = 0; i < grdCheques->RecordCount(); ++i)
            if (grdCheques->SourceText(i, "RecID").toInt() == recID) {
                grdCheques->SetCurrentSourceRow(i);
                break;
            }
    }
}

void TfrmPOS030::OpenSearch(const QString& label) { pnlSearch->Open(label); }

void TfrmPOS030::btnSearchClick()
{
    const QString text = pnlSearch->Text();
    pnlSearch->hide();
    // The text comes trimmed, so spaces alone count as empty: the panel closes and the rows are
    // not reloaded.
    if (text.isEmpty()) {
        grdCheques->View()->setFocus();
        return;
    }
    BuildGrid(chq_SearchFilter(pnlSearch->Label(), text));
}

void TfrmPOS030::DepositClick()
{
    smdi_OpenForm(QStringLiteral("POS030B"), false, QString());
    // The register shows the deposits once the deposit screen is closed.
    for (TQorScreen* s : smdi_Screens()) {
        // Pressing F7 again while the same deposit screen is open must not connect it twice, or
        // its closing would reload the register twice.
        if (s->ScreenCode() != QLatin1String("POS030B") || s == m_deposit)
            continue;
        // With this screen as the context object, the connection below ends by itself if the
        // register is destroyed first.
        m_deposit = s;
        // Queued: the list is read after the deposit screen is gone, not
        // while it is being destroyed.
        connect(
            s, &QObject::destroyed, this, [this] { sg_Guard(kScreen, "BuildGrid", [this] { BuildGrid(); }); },
            Qt::QueuedConnection);
    }
}

// Works in two stages: with the search panel open the first call only closes the panel, and the
// next one closes the screen.
void TfrmPOS030::ExitClick()
{
    if (pnlSearch->isVisible()) {
        pnlSearch->hide();
        grdCheques->View()->setFocus();
        return;
    }
    close();
}

// Handles the keys that have no shortcut. It is reached by normal key delivery and also directly
// from eventFilter, when the grid has the focus.
void TfrmPOS030::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        sg_Guard(kScreen, "dxExitClick", [this] { ExitClick(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sg_Guard(kScreen, "dxUpdateClick", [this] { OpenCheque(2); });
        return;
    case Qt::Key_Delete:
        sg_Guard(kScreen, "dxDeleteClick", [this] { OpenCheque(3); });
        return;
    default:
        TQorScreen::keyPressEvent(e);
    }
}

// Sees the keys of the search edit and the grid before they do. Returning true ends the handling,
// so a key is not acted on a second time by the widget or its parents.
bool TfrmPOS030::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Left to the edit, Enter could travel up to keyPressEvent and open a cheque instead of
        // searching. Delete is not caught for the edit, so there it still removes characters.
        if (o == pnlSearch->edtSearch && enter) {
            sg_Guard(kScreen, "btnSearchClick", [this] { btnSearchClick(); });
            return true;
        }
        if (o == pnlSearch->edtSearch && k->key() == Qt::Key_Escape) {
            sg_Guard(kScreen, "dxExitClick", [this] { ExitClick(); });
            return true;
        }
        // The grid view may use these keys itself, so they are passed straight to the screen's own
        // handler.
        if (o == grdCheques->View() && (enter || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Escape)) {
            keyPressEvent(k);
            return true;
        }
    }
    return TQorScreen::eventFilter(o, e);
}

void TfrmPOS030::Register()
{
    // The factory makes a new screen on each call.
    scr_Register(kScreen, [] { return new TfrmPOS030; });
}
