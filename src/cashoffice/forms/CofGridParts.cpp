#include "CofGridParts.h"

#include "SysMoney.h"

#include <QTableWidgetItem>
#include <QToolButton>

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
    b->setText(text + "  [" + key + "]");
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
