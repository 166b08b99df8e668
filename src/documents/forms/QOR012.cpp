/*
 * Runs a modal choice among the linked items of one stock item and hands the chosen row back to
 * the opener. Register's handler copies the request fields into the dialog, calls FormShow to read
 * the rows, and only then enters exec. SelectItem or Exit sets the xReturn fields and ends the
 * dialog. The handler then builds the answer from those fields rather than from the exec result,
 * so xReturnRecID alone decides between OK and CANCEL.
 */
#include "QOR012.h"

#include "DataUQOR.h"
#include "SysDocReads.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysSession.h"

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
// The same id names the screen for the grid, the side bar, the guards, the error box and the
// dialog registration, so these must keep using one value.
const QString kScreen = QStringLiteral("QOR012");
}

// The query gets the Corvane connection only when qData exists; otherwise it starts with a null
// connection. No rows are read here, because the opener's stock code is set after construction.
TfrmQOR012::TfrmQOR012(QWidget* parent)
    : QDialog(parent), m_query(QStringLiteral("qryLinked"), qData ? &qData->Corvane : nullptr)
{
    setObjectName("frmQOR012");
    setWindowTitle(QStringLiteral("STOCK MASTER : Select a LINKED Item"));

    edStockCode = new QLineEdit(this);
    edStockCode->setObjectName("edStockCode");
    edStockCode->setReadOnly(true);
    edDescription1 = new QLineEdit(this);
    edDescription1->setObjectName("edDescription1");
    edDescription1->setReadOnly(true);
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Stock Code"), this), 0, 0);
    header->addWidget(edStockCode, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0);
    header->addWidget(edDescription1, 1, 1, 1, 2);
    // The spare width goes to column 2, which only the description spans, so the stock code edit
    // stays narrow while the description grows with the window.
    header->setColumnStretch(2, 1);

    grdItems = new TSysGrid(this);
    grdItems->setObjectName("grdItems");
    grdItems->ScreenID = kScreen;
    using K = TGridColumnKind;
    grdItems->AddColumn("RecID", QStringLiteral("RecID"), 60, K::Integer, false);
    // SelectItem reads RecID, LinkCode and Units by these names, so a rename here has to be made
    // there too.
    grdItems->AddColumn("LinkCode", QStringLiteral("LinkCode"), 110);
    grdItems->AddColumn("Description1", QStringLiteral("Description1"), 260);
    grdItems->AddColumn("Units", QStringLiteral("Units"), 60, K::Integer);
    grdItems->AddColumn("Barcode", QStringLiteral("BarCode"), 120);
    grdItems->AddColumn("SuppCode", QStringLiteral("SuppCode"), 110);
    grdItems->AddColumn("Variant", QStringLiteral("Variant"), 70);
    grdItems->AddColumn("Singles", QStringLiteral("Singles"), 60, K::Integer);
    grdItems->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->SetGroupByBoxVisible(false);
    grdItems->SetColumnFiltering(false);
    grdItems->SetSourceModel(&m_rows);

    auto* bar = new TGridSideBar(this, kScreen);
    bar->AddGroup(QStringLiteral("Options"));
    btnSelect = bar->AddButton(QStringLiteral("Select Item"), "btnSelect", "Enter", "dxSelectClick",
                               [this] { SelectItem(); });
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { Exit(); });
    bar->Finish();

    auto* right = new QVBoxLayout;
    right->addLayout(header);
    right->addWidget(grdItems, 1);
    auto* body = new QHBoxLayout(this);
    body->addWidget(bar);
    body->addLayout(right, 1);
    resize(820, 420);

    connect(grdItems, &TSysGrid::RowDoubleClicked, this,
            [this](int) { sg_Guard(kScreen, "cxGrid1DblClick", [this] { SelectItem(); }); });
}

TfrmQOR012::~TfrmQOR012() { m_query.Close(); }

void TfrmQOR012::FormShow()
{
    edStockCode->setText(xStockCode);
    edDescription1->setText(xDescription1);
    // The results are reset before the read, so a window closed without a choice, or a read that
    // fails, leaves record id 0, which Register reports as CANCEL.
    xReturnCode.clear();
    xReturnRecID = 0;
    xReturnUnits = 1;
    // An earlier result is closed before the query is prepared for this stock code, so FormShow
    // can be called again on the same dialog.
    m_query.Close();
    doc_PrepareStockUnits(m_query, xStockCode);
    try {
        m_query.Open();
    } catch (const EQorError& e) {
        // The rows are cleared so that no earlier item's list stays in the grid. The error is
        // shown here and then raised again, which keeps Register from reaching exec with an empty
        // window.
        m_rows.Clear();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: STKMaster :-\r" + e.Message, kScreen,
                     QStringLiteral("BuildGrid"));
        throw;
    }
    m_rows.Load(m_query);
    if (grdItems->RecordCount() > 0)
        grdItems->SetCurrentSourceRow(0);
    grdItems->View()->setFocus();
}

// Takes the current row as the answer. With an empty list or no current row it clears the code and
// id and returns without accept, so the dialog stays open. For a row with RecID 512 and Units 12,
// the answer is OK with "512" and "12"; a RecID text that is not a number becomes 0 and so reads
// as CANCEL.
void TfrmQOR012::SelectItem()
{
    const int row = grdItems->CurrentSourceRow();
    if (grdItems->RecordCount() == 0 || row < 0) {
        xReturnCode.clear();
        xReturnRecID = 0;
        return;
    }
    xReturnCode = grdItems->SourceText(row, QStringLiteral("LinkCode"));
    xReturnRecID = grdItems->SourceText(row, QStringLiteral("RecID")).toInt();
    xReturnUnits = grdItems->SourceText(row, QStringLiteral("Units")).toInt();
    accept();
}

// Puts the results back to their no-choice values before reject, since the opener is answered from
// the fields.
void TfrmQOR012::Exit()
{
    xReturnCode.clear();
    xReturnRecID = 0;
    xReturnUnits = 1;
    reject();
}

// Escape is taken here instead of by QDialog, whose own handling would reject without passing
// through Exit. Enter and Return select the current row in place of pressing a default button.
void TfrmQOR012::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        sg_Guard(kScreen, "dxExitClick", [this] { Exit(); });
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        sg_Guard(kScreen, "dxSelectClick", [this] { SelectItem(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmQOR012::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest& r) {
        TfrmQOR012 f(QApplication::activeWindow());
        f.xStockCode = r.field(QStringLiteral("xStockCode"));
        f.xDescription1 = r.field(QStringLiteral("xDescription1"));
        f.FormShow();   // a failed read is passed on to the opener
        // Centring comes after FormShow and before exec, so the window is already placed when it
        // appears.
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturnRecID ? QStringLiteral("OK") : QStringLiteral("CANCEL");
        a.Fields.insert(QStringLiteral("xReturnCode"), f.xReturnCode);
        a.Fields.insert(QStringLiteral("xReturnRecID"), QString::number(f.xReturnRecID));
        a.Fields.insert(QStringLiteral("xReturnUnits"), QString::number(f.xReturnUnits));
        return a;
    });
}
