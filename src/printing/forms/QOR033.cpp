/*
 * Lists print-audit rows from SYSPrintAudit in a modal grid, first for one document and then, if
 * the user asks, for its whole transaction type. Register sets the inputs and runs the dialog, the
 * first showEvent calls BuildGrid for the document, and ShowAll calls it again for the type. Both
 * calls reuse the member query qryAudit and replace the contents of m_rows, the model the grid is
 * bound to. Company and branch are not inputs of the dialog: they come from xCO and xBranch when
 * the query is built.
 */
#include "QOR033.h"

#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysStatusBar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("QOR033");
}

// A missing qData is tolerated here and leaves the query without a connection. BuildGrid sets the
// connection again and does need qData.
TfrmQOR033::TfrmQOR033(QWidget* parent)
    : QDialog(parent), qryAudit(QStringLiteral("qryAudit"), qData ? &qData->Corvane : nullptr)
{
    setObjectName("frmQOR033");
    setWindowTitle(QStringLiteral("View Print Audit"));

    btnShowAll = sg_SideBarButton(QStringLiteral("Show ALL"), "btnShowAll", "F5", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnShowAll);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(150);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    auto* heading = new QLabel(QStringLiteral("P R I N T   A U D I T   E N Q U I R Y"), this);
    heading->setObjectName("lblHeading");
    heading->setAlignment(Qt::AlignCenter);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);

    grdAudit = new TSysGrid(this);
    grdAudit->setObjectName("grdAudit");
    grdAudit->ScreenID = kScreen;
    grdAudit->PrintTitle = windowTitle();
    grdAudit->ExportName = kScreen;
    // The column names refer to the result of BuildGrid: TXTPDESC is the alias of its sub-select,
    // the others come from A.*. Renaming that alias means changing this column too.
    grdAudit->AddColumn("TXTPDESC", QStringLiteral("Transaction Type"), 150);
    grdAudit->AddColumn("DOCNO", QStringLiteral("Document No."), 110);
    grdAudit->AddColumn("COMMENT", QStringLiteral("Details"), 300);
    grdAudit->AddColumn("MODCODE", QStringLiteral("Module"), 60);
    grdAudit->AddColumn("DTOUSER", QStringLiteral("DTO:User"), 80);
    grdAudit->AddColumn("DTODATE", QStringLiteral("DTO:Date"), 85);
    grdAudit->AddColumn("DTOTIME", QStringLiteral("DTO:Time"), 75);
    grdAudit->AddColumn("DTOMACID", QStringLiteral("PC Name"), 120);
    grdAudit->AddColumn("PRTTXTP", QStringLiteral("Sub.Transaction Type"), 120);
    grdAudit->AddColumn("PRTDOCNO", QStringLiteral("Sub-Document No."), 110);
    grdAudit->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Bound once; BuildGrid reloads m_rows in place, so the grid needs no new model after a query.
    grdAudit->SetSourceModel(&m_rows);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 300);
    StatusBar->OnDrawPanel = [](TStatusBar* b, int panel, const QRect& rect) { sg_DrawStatusPanel(b, panel, rect); };

    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addWidget(grdAudit, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(1100, 560);

    const TSlotGuard guard(kScreen);
    connect(btnShowAll, &QToolButton::clicked, this, guard("acF5Execute", [this] { ShowAll(); }));
    connect(btnExit, &QToolButton::clicked, this, guard("acExitExecute", [this] { close(); }));
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, btnShowAll, &QToolButton::click);
}

TfrmQOR033::~TfrmQOR033() = default;

// Qt sends a show event each time the dialog becomes visible, so m_shown limits the first load to
// one run.
void TfrmQOR033::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before the load, so a load that fails is not started again by a later show event.
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { BuildGrid(QString()); });
}

// The argument is just a switch: blank adds the document condition, anything else leaves it out,
// and the type searched for is xTxTp in both cases. The sub-select's LIMIT 1 keeps it to a single
// value when SYSTxTp holds several rows for a type, which would otherwise make the statement fail.
void TfrmQOR033::BuildGrid(const QString& allOfType)
{
    sg_ClearStatusMessage(StatusBar, 1);
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Extracting Data. Please Wait..."), StatusBar, 1);
    sg_SetCursor("BUSY");
    // The type's description comes with each row: one read for the list.
    QString sql = QStringLiteral("SELECT A.*, (SELECT T.TxTpDesc FROM SYSTxTp T WHERE T.TxTp = A.TxTp"
                                 " ORDER BY T.RecID LIMIT 1) AS TxTpDesc FROM SYSPrintAudit A"
                                 " WHERE A.CO = $1 AND A.Branch = $2 AND A.TxTp = $3");
    // The order must follow the placeholders $1 to $3. The document number is appended together
    // with its $4 clause, so the statement has four of each for one document and three of each for
    // the whole type.
    QStringList params{xCO, xBranch, xTxTp};
    if (allOfType.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND A.DocNo = $4");
        params << xDocNo;
    }
    sql += QStringLiteral(" ORDER BY A.RecID DESC");
    // qryAudit may still be open from an earlier call, so it is closed before its statement and
    // parameters are replaced.
    qryAudit.Close();
    qryAudit.Connection = &qData->Corvane;
    qryAudit.SQL = QStringList{sql};
    qryAudit.Params = params;
    try {
        qryAudit.Open();
        m_rows.Load(qryAudit);
    } catch (const EQorError& e) {
        // Clearing the rows keeps the result of an earlier query from standing under the error.
        // The busy cursor and the message go before the error is shown.
        m_rows.Clear();
        sg_SetCursor("RESET");
        sg_ClearStatusMessage(StatusBar, 1);
        sg_ShowError("999999", "SQL Error on Table: SYSPrintAudit :-\r" + e.Message, kScreen, "BuildGrid");
        return;
    }
    sg_SetCursor("RESET");
    sg_ClearStatusMessage(StatusBar, 1);
    grdAudit->View()->setFocus();
}

// Passes xTxTp merely as a non-blank value. Nothing in the dialog switches back to the single
// document; for that it has to be opened again.
void TfrmQOR033::ShowAll()
{
    if (sg_AskYesNo(QStringLiteral("Info"), QStringLiteral("Show All Transactions For This Transaction Type?")))
        BuildGrid(xTxTp);
}

// Escape takes the same route as the Exit button: close() brings on closeEvent, which closes the
// query.
void TfrmQOR033::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "acExitExecute", [this] { close(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmQOR033::closeEvent(QCloseEvent* e)
{
    qryAudit.Close();
    QDialog::closeEvent(e);
}

void TfrmQOR033::Register()
{
    // Both inputs must be set before exec(), because the show event it causes already reads them.
    // The query is closed once more afterwards, whichever way the dialog ended.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR033 f;
        f.xTxTp = r.field("xTxTp");
        f.xDocNo = r.field("xDocNo");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        f.qryAudit.Close();
        return TDialogAnswer{};
    });
}
