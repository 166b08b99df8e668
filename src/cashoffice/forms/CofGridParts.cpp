/*
 * Builds the cells, captions and row colouring that the cash-office grids share. Highlighting
 * works through an item delegate that asks a caller's predicate while rows are being painted, so
 * whatever the predicate captures must outlive the grid.
 */
#include "CofGridParts.h"

#include "SysGrid.h"
#include "SysMoney.h"

#include <QStyledItemDelegate>
#include <QTableWidgetItem>
#include <QToolButton>

namespace {

class THighlightDelegate : public QStyledItemDelegate {
public:
    THighlightDelegate(TSysGrid* grid, std::function<bool(int)> lit)
        : QStyledItemDelegate(grid), m_grid(grid), m_lit(std::move(lit))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model, so the highlight has to come after it or
        // be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        const int source = m_grid->Model()->SourceRow(index.row());
        if (source >= 0 && m_lit(source)) {
            option->backgroundBrush = QBrush(QColor(0xFFFF00)); // yellow, colour value 65535
            option->palette.setColor(QPalette::Text, Qt::black);
        }
    }

private:
    TSysGrid* m_grid;
    std::function<bool(int)> m_lit;
};

} // namespace

void cof_HighlightRows(TSysGrid* grid, std::function<bool(int)> lit)
{
    // The view does not own its delegate; the grid is its parent and deletes it.
    grid->View()->setItemDelegate(new THighlightDelegate(grid, std::move(lit)));
}

QTableWidgetItem* cof_GridCell(const QString& text, bool right)
{
    auto* i = new QTableWidgetItem(text);
    if (right)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

QString cof_GridMoney(double v) { return sg_FormatAmount(v, 2, true); }

QToolButton* cof_KeyButton(const QString& text, const QString& key, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    // The key is only caption text here; the screen must handle the key press itself.
    b->setText(text + "  [" + key + "]");
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
