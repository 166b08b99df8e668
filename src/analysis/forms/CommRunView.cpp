/*
 * Shows one commission run read-only, with header fields above a grid of its detail rows, both
 * laid out from a shape. The first showing takes the run number from xRetInt[1], calls
 * GetHeaderData and ExtractData, and then masks the header figures the user may not see.
 * ExtractData does the same for the grid by hiding columns, and it runs again when the grid is
 * restored. The user's rights come from the session values xAllowViewCost and xAllowViewProfit,
 * where only "Y" grants the view.
 */
#include "CommRunView.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridPrint.h"
#include "SysGridTools.h"
#include "SysGuard.h"
#include "SysSalesStats.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

TfrmCommRunView::TfrmCommRunView(const TCommRunViewShape& shape, QWidget* parent)
    : TQorScreen(shape.code, parent), m_shape(shape)
{
    const QString& code = m_shape.code;
    setObjectName("frm" + code);
    setWindowTitle(m_shape.title);
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    // The edits are made and registered by name first, and laid out in a second pass that looks
    // them up again. A name therefore has to be unique across the header's forms. Text and suffix
    // are tested by their first character, so a shape gives "" for none, not a null pointer.
    for (const auto& form : m_shape.header) {
        for (const auto& f : form) {
            auto* e = new QLineEdit(this);
            e->setObjectName(f.name);
            e->setReadOnly(true);
            e->setFixedWidth(f.width);
            if (f.right)
                e->setAlignment(Qt::AlignRight);
            if (*f.text)
                e->setText(QString::fromUtf8(f.text));
            m_fields.insert(QString::fromUtf8(f.name), e);
        }
    }
    // The first showing writes the run number into this edit, so a shape's header has to include a
    // field named "edComNo".
    edComNo = Field(QStringLiteral("edComNo"));
    auto* header = new QHBoxLayout;
    for (qsizetype i = 0; i < m_shape.header.size(); ++i) {
        if (i > 0)
            header->addSpacing(24);
        auto* form = new QFormLayout;
        for (const auto& f : m_shape.header[i]) {
            QLineEdit* e = Field(QString::fromUtf8(f.name));
            // The edit and its suffix share one form row; the stretch takes up the spare width and
            // keeps the suffix beside the edit.
            if (*f.suffix) {
                auto* h = new QHBoxLayout;
                h->addWidget(e);
                h->addWidget(new QLabel(QString::fromUtf8(f.suffix), this));
                h->addStretch();
                form->addRow(QString::fromUtf8(f.caption), h);
            } else {
                form->addRow(QString::fromUtf8(f.caption), e);
            }
        }
        header->addLayout(form);
    }
    header->addStretch();

    if (m_shape.prints)
        btnPrint = sg_SideBarButton(QStringLiteral("Print"), "btnPrint", "Ctrl+P", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    if (btnPrint)
        bar->addWidget(btnPrint);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(110);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    grdRows = new TSysGrid(this);
    grdRows->setObjectName(m_shape.gridName);
    grdRows->ScreenID = code;
    grdRows->PrintTitle = m_shape.printTitle;
    grdRows->ExportName = code;
    grdRows->Printer()->Orientation = QPageLayout::Landscape;
    for (const auto& c : m_shape.columns)
        grdRows->AddColumn(c.field, QString::fromUtf8(c.caption), c.width, c.kind, c.visible);
    grdRows->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRows->View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRows->SetGroupByBoxVisible(false);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(code, 70);
    StatusBar->AddPanel(m_shape.status, 300);

    auto* main = new QVBoxLayout;
    main->addLayout(header);
    main->addWidget(grdRows, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(main, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(m_shape.width, m_shape.height);

    const TSlotGuard guard(code);
    // The context confines a key to this window and its children. Several run views can be open at
    // once, and Esc should close only the one that has the focus.
    const auto key = [this, guard](const QKeySequence& seq, const char* routine, std::function<void()> run) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, guard(routine, run));
    };
    // Print and its shortcut are wired together, so a shape that does not print leaves Ctrl+P
    // unbound as well.
    if (btnPrint) {
        connect(btnPrint, &QToolButton::clicked, this, guard("dxPrintClick", [this] { PrintReport(); }));
        key(QKeySequence(Qt::CTRL | Qt::Key_P), "dxPrintClick", [this] { PrintReport(); });
    }
    connect(btnExit, &QToolButton::clicked, this, guard("dxExitClick", [this] { close(); }));
    key(QKeySequence(Qt::Key_Escape), "dxExitClick", [this] { close(); });
}

// Later show events stop at the flag. That matters here because the slot has been cleared by then,
// and a second pass would replace the run number with 0.
void TfrmCommRunView::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(m_shape.code, "FormShow", [this] {
        // The number is moved out of the shared slot at once and kept in m_comNo, which later
        // reads use. Clearing the slot stops this run's number from lingering for another screen.
        m_comNo = xRetInt[1];
        xRetInt[1] = 0;
        edComNo->setText(QString::number(m_comNo));
        GetHeaderData();
        if (ExtractData())
            grdRows->View()->setFocus();
        // The masks go on last, over whatever the steps before have put in the fields. Filling the
        // header again after this point would need the masks applied again.
        if (xAllowViewCost != QLatin1String("Y"))
            for (const QString& f : m_shape.costFields)
                Field(f)->setText(sst_HiddenFigure);
        if (xAllowViewProfit != QLatin1String("Y"))
            for (const QString& f : m_shape.profitFields)
                Field(f)->setText(sst_HiddenFigure);
    });
}

// Reads the rows of m_comNo, so that must be set first. On failure it reports, answers false and
// leaves the grid's rows and columns untouched; the first showing then does not move the focus to
// the grid.
bool TfrmCommRunView::ExtractData()
{
    TQuery q(QStringLiteral("qryCommDet"), &qData->Corvane);
    m_shape.prepareRows(q, m_comNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: " + m_shape.detailTable + " :-\r" + e.Message, m_shape.code,
                     "ExtractData");
        return false;
    }
    grdRows->SetQuery(q);
    q.Close();
    if (grdRows->RecordCount() > 0)
        grdRows->SetCurrentSourceRow(0);
    // Visibility is set after each successful read, so a restore cannot leave a forbidden column
    // showing. It works both ways: with "Y" a listed column is shown even if the shape added it
    // hidden, and with "N" or a blank it is hidden.
    const bool cost = xAllowViewCost == QLatin1String("Y");
    const bool profit = xAllowViewProfit == QLatin1String("Y");
    for (const QString& c : m_shape.costColumns)
        grdRows->SetColumnVisible(grdRows->ColumnIndex(c), cost);
    for (const QString& c : m_shape.profitColumns)
        grdRows->SetColumnVisible(grdRows->ColumnIndex(c), profit);
    // The first showing focuses the grid anyway; this flag extends that to the reads made by a
    // restore.
    if (m_shape.focusOnEveryRead)
        grdRows->View()->setFocus();
    return true;
}

void TfrmCommRunView::CommandKey(int character)
{
    sg_Guard(m_shape.code, "CommandKey", [this, character] {
        switch (character) {
        case sgrd::cmdGRIDRESTORE:
            // Only the rows are read again; the header keeps its text and masks from the first
            // showing. The answer is not needed, as a failure has already been reported.
            ExtractData();
            break;
        case sgrd::cmdGRIDCUSTOM:
            sgrd_CustomiseGrid(grdRows, m_shape.code);
            break;
        default:
            grdRows->ToolCommand(character);
            break;
        }
    });
}
