/*
 * Takes the counted amount for each tender line of one till and shows the resulting difference at
 * once. BuildGrid reads the sheet with tcn_Read into m_sheet and fills the table; an edited count
 * cell triggers RecalcCountDifferences, which parses the texts back into m_sheet; SaveCounts sends
 * those lines to tcn_Save. Table row r belongs to line r of the sheet throughout. m_filling
 * separates the form's own writes to the table from the user's, so code that writes count cells
 * has to raise it first.
 */
#include "POS100A.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysMoney.h"
#include "SysStatusBar.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kCode = QStringLiteral("POS100A");

QLineEdit* readOnly(QWidget* parent, const QString& name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    return e;
}

TAmountBox* amountBox(QWidget* parent, const QString& name)
{
    auto* b = new TAmountBox(parent);
    b->setObjectName(name);
    b->SetTyping(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The count cell's editor: digits, a sign and the decimal point.
class TCountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each part of the pattern is optional, so besides -12.5 it also lets through an empty
        // text, a lone sign or a lone point. Whether the text is a number is decided later by
        // tcn_ParseCount.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*")), e));
        return e;
    }
};

QTableWidgetItem* cell(const QString& text, bool right, bool editable)
{
    auto* i = new QTableWidgetItem(text);
    i->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The flags are set outright because a new table item is editable by default. This confines
    // typing to the Count column, as the table itself opens an editor on all triggers.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        f |= Qt::ItemIsEditable;
    i->setFlags(f);
    return i;
}

} // namespace

TfrmPOS100A::TfrmPOS100A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS100A");
    setWindowTitle(QStringLiteral("Point of Sale Utilities : Count Details"));
    edTillNo = readOnly(this, "edTillNo", 70);
    edName = readOnly(this, "edName", 240);
    edOpenFloat = amountBox(this, "edOpenFloat");
    edCloseFloat = amountBox(this, "edCloseFloat");
    edDefaultFloat = amountBox(this, "edDefaultFloat");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Till Number"), edTillNo);
    form->addRow(QStringLiteral("Cashiers Name"), edName);
    form->addRow(QStringLiteral("Opening Float"), edOpenFloat);
    form->addRow(QStringLiteral("Closing Float"), edCloseFloat);
    form->addRow(QStringLiteral("Default Float"), edDefaultFloat);

    grdCount = new QTableWidget(0, 5, this);
    grdCount->setObjectName("grdCount");
    grdCount->setHorizontalHeaderLabels(
        {QStringLiteral("Description"), QStringLiteral("Till Value"), QStringLiteral("Pickups"),
         QStringLiteral("Count"), QStringLiteral("Difference")});
    grdCount->verticalHeader()->setVisible(false);
    grdCount->setColumnWidth(colDescription, 150);
    for (int c = colTillValue; c <= colDifference; ++c)
        grdCount->setColumnWidth(c, 92);
    grdCount->horizontalHeader()->setStretchLastSection(true);
    grdCount->setItemDelegateForColumn(colCount, new TCountDelegate(grdCount));
    grdCount->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdCount->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* btnSave = new QPushButton(QStringLiteral("Save [F10]"), this);
    btnSave->setObjectName("btnSave");
    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("btnExit");
    for (QPushButton* b : {btnSave, btnExit}) {
        b->setAutoDefault(false);
        // A click on Save leaves the focus in the grid and so does not by itself end an open cell
        // editor; SaveCounts has to move the current cell to commit it.
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 330);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(grdCount, 1);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(640, 480);

    connect(btnSave, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "acSaveExecute", [this] { SaveCounts(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    connect(grdCount, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged comes for cells set by code as well as for typing. Without m_filling the
        // handler would run on a half-filled table in BuildGrid, and would set itself off again
        // through the texts that RecalcCountDifferences writes.
        if (m_filling || item->column() != colCount)
            return;
        sg_Guard(kCode, "grdCountEdited", [this] { RecalcCountDifferences(); });
    });
}

void TfrmPOS100A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] { BuildGrid(); });
}

void TfrmPOS100A::BuildGrid()
{
    m_filling = true;
    grdCount->setRowCount(0);
    m_sheet = tcn_Read(xTillNo);
    if (!m_sheet.found) {
        // Lowered before leaving, or later changes would go unnoticed. With found false the table
        // stays empty and SaveCounts declines to save.
        m_filling = false;
        sg_ShowError(m_sheet.errorNo, m_sheet.error, kCode, "BuildGrid");
        return;
    }
    // An error on a sheet that was found does not end the load: the message appears and the sheet
    // is still shown.
    if (!m_sheet.error.isEmpty())
        sg_ShowError(m_sheet.errorNo, m_sheet.error, kCode, "GetPickups");
    edTillNo->setText(m_sheet.tillNo);
    edName->setText(m_sheet.name);
    edOpenFloat->SetAmount(m_sheet.openFloat);
    edCloseFloat->SetAmount(m_sheet.closeFloat);
    edDefaultFloat->SetAmount(m_sheet.defaultFloat);
    grdCount->setRowCount(m_sheet.lines.size());
    for (int r = 0; r < m_sheet.lines.size(); ++r) {
        const TCountLine& l = m_sheet.lines.at(r);
        grdCount->setItem(r, colDescription, cell(l.tender.label, false, false));
        grdCount->setItem(r, colTillValue, cell(sg_FormatAmount(l.tillValue), true, false));
        grdCount->setItem(r, colPickups, cell(sg_FormatAmount(l.pickups), true, false));
        grdCount->setItem(r, colCount, cell(sg_FormatAmount(l.count), true, true));
        // Left blank here and worked out after the loop, because RecalcCountDifferences needs an
        // item in the Count and Difference cells of each row it visits.
        grdCount->setItem(r, colDifference, cell(QString(), true, false));
    }
    m_filling = false;
    RecalcCountDifferences();
    if (grdCount->rowCount() > 0) {
        grdCount->setCurrentCell(0, colCount);
        grdCount->setFocus();
    }
}

// Parses the Count column into m_sheet and refreshes the differences; true means that each count
// was a number. A line that fails keeps its earlier count in m_sheet, shows a blank difference and
// makes the result false, which stops SaveCounts.
bool TfrmPOS100A::RecalcCountDifferences()
{
    sg_ClearStatusMessage(StatusBar, 1);
    m_filling = true;
    bool ok = true;
    for (int r = 0; r < m_sheet.lines.size() && r < grdCount->rowCount(); ++r) {
        TCountLine& l = m_sheet.lines[r];
        QTableWidgetItem* count = grdCount->item(r, colCount);
        double value = 0;
        if (!tcn_ParseCount(count->text(), value)) {
            // The first bad line gets the message and the cursor. If rows 1 and 3 fail, row 1 is
            // named and row 3 just loses its difference.
            if (ok) {
                sg_StatusMessage(QStringLiteral("Error"),
                                 "Count of " + l.tender.label + " is not a number : " + count->text().trimmed(),
                                 StatusBar, 1);
                grdCount->setCurrentCell(r, colCount);
            }
            ok = false;
            grdCount->item(r, colDifference)->setText(QString());
            continue;
        }
        l.count = value;
        count->setText(sg_FormatAmount(l.count));
        grdCount->item(r, colDifference)->setText(sg_FormatAmount(l.difference()));
    }
    m_filling = false;
    return ok;
}

bool TfrmPOS100A::SaveCounts()
{
    if (!m_sheet.found)
        return false;
    // Moving off the cell commits a count still being typed.
    if (const int row = grdCount->currentRow(); row >= 0)
        grdCount->setCurrentCell(row, colDescription);
    // Committing the cell may already have recalculated, but that result is not kept. The check
    // runs again here so that a bad count left from earlier also blocks the save.
    if (!RecalcCountDifferences())
        return false;
    if (!sg_AskYesNo(QStringLiteral("TILL Count Details"), QStringLiteral("Save Data ?")))
        return false;
    QString error;
    if (!tcn_Save(m_sheet.recID, m_sheet.lines, error)) {
        if (!error.isEmpty())
            sg_StatusMessage(QStringLiteral("Error"), error, StatusBar, 1);
        return false;   // a failed statement was reported by the data module
    }
    // Raised after a successful save; leaving by Exit or a failed save does not touch it.
    xDataChanged = true;
    accept();
    return true;
}

void TfrmPOS100A::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        sg_Guard(kCode, "acSaveExecute", [this] { SaveCounts(); });
        return;
    }
    // While a cell editor is open, the delegate uses Escape to drop the edit, so the key arrives
    // here when no editor is open. The dialog then closes without asking, and unsaved counts are
    // lost.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmPOS100A::Register()
{
    dlg_RegisterScreen(kCode, [](const TDialogRequest& r) {
        TfrmPOS100A f(QApplication::activeWindow());
        // Set before exec, as the first show event reads the sheet for this till. The answer
        // returned below is empty whether or not a count was saved, so the caller cannot tell from
        // it.
        f.xTillNo = r.field("xTillNo");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
