/*
 * Builds, fills and exports the plain text tables of the statistics screens. A screen makes a
 * table with ana_NewTable, sizes it with ana_ResetTable and fills it row by row with ana_PutRow;
 * the cell helpers make missing items on demand, so a fresh or emptied table needs no preparation.
 * Export goes through TAnaTableCopy, which takes a snapshot of the texts into a grid with its own
 * model.
 */
#include "SysAnaTable.h"

#include "SysGrid.h"
#include "SysGridTools.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableWidget>

const int ana_SeparatorColour = 15587527;
const int ana_NegativeColour = 11579647;

QColor ana_Colour(int value)
{
    // Red is the lowest byte and blue the highest: 15587527 gives red 199, green 216, blue 237,
    // and 11579647 gives 255, 176, 176.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QTableWidget* ana_NewTable(QWidget* parent, const QString& name, const QStringList& captions)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setColumnCount(int(captions.size()));
    t->setHorizontalHeaderLabels(captions);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(20);
    return t;
}

void ana_ResetTable(QTableWidget* table, int rows, bool footer)
{
    // Deletes the items, and with them their colours and fonts, but keeps the header. With 12 rows
    // and a footer the table gets 13 rows, the footer at index 12.
    table->clearContents();
    table->setRowCount(rows + (footer ? 1 : 0));
}

void ana_SetText(QTableWidget* table, int row, int column, const QString& text, Qt::Alignment align)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // The table owns the item from here on and deletes it.
        table->setItem(row, column, item);
    }
    item->setText(text);
    item->setTextAlignment(align);
}

QString ana_Text(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

void ana_SetBackground(QTableWidget* table, int row, int column, const QColor& colour)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setBackground(colour);
}

QColor ana_Background(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    // An invalid colour means the cell is missing or was never painted, which callers can test
    // with isValid.
    return item && item->background().style() != Qt::NoBrush ? item->background().color() : QColor();
}

void ana_PutRow(QTableWidget* table, int row, const QStringList& cells, const QSet<int>& negative,
                const TAnaRowStyle& style, bool footer)
{
    // The font is set on each cell for plain rows as well, so a row that held a footer before
    // loses its bold.
    QFont font = table->font();
    font.setBold(footer);
    for (int c = 0; c < table->columnCount(); ++c) {
        // A centred column wins over the right-aligned range.
        const Qt::Alignment align = style.Centred.contains(c) ? Qt::Alignment(Qt::AlignCenter)
                                    : c >= style.RightFrom   ? Qt::AlignRight | Qt::AlignVCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter;
        // value() gives an empty text past the end, so a list shorter than the table blanks the
        // remaining cells.
        ana_SetText(table, row, c, cells.value(c), align);
        QTableWidgetItem* item = table->item(row, c);
        item->setFont(font);
        // A separator keeps its colour even when its index is also in negative. The empty brush in
        // the last branch clears a colour left by earlier contents.
        if (style.Separators.contains(c))
            item->setBackground(ana_Colour(style.SeparatorColour));
        else if (negative.contains(c))
            item->setBackground(ana_Colour(ana_NegativeColour));
        else
            item->setBackground(QBrush());
    }
}

TAnaTableCopy::TAnaTableCopy(const QTableWidget* table, const QString& screenID) : m_grid(new TSysGrid)
{
    m_grid->ScreenID = screenID;
    m_grid->ExportName = screenID;
    const int columns = table->columnCount();
    QStringList fields;
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem* h = table->horizontalHeaderItem(c);
        // Columns get made-up field names c0, c1 and so on, because captions may be blank or
        // repeated; the model's header carries the same names and the caption goes to the grid
        // column.
        fields << QStringLiteral("c%1").arg(c);
        m_grid->AddColumn(fields.last(), h ? h->text() : QString(), table->columnWidth(c), TGridColumnKind::Text);
    }
    m_model.setColumnCount(columns);
    m_model.setHorizontalHeaderLabels(fields);
    for (int r = 0; r < table->rowCount(); ++r) {
        QList<QStandardItem*> row;
        for (int c = 0; c < columns; ++c)
            row << new QStandardItem(ana_Text(table, r, c));
        m_model.appendRow(row);
    }
    m_grid->SetSourceModel(&m_model);
}

// Defined here, where TSysGrid is a complete type, as the unique_ptr needs for its delete. The
// grid is declared after the model and so is destroyed before the model it reads.
TAnaTableCopy::~TAnaTableCopy() = default;

bool ana_WriteTableWorkbook(const QTableWidget* table, const QString& path, const QString& sheet, QString* error)
{
    TAnaTableCopy copy(table, QString());
    return sgrd_WriteWorkbook(copy.Grid(), path, sheet, error);
}
