#pragma once
// The string grids of the statistics and budget screens: a table of texts
// with a header and, as its last row, a footer of totals; colours given as
// the system's colour values (blue, green, red bytes from high to low);
// and the grid's print and Excel export, which go through the shared grid
// printer and workbook writer on a copy of the table's texts.
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStandardItemModel>

#include <memory>

class QTableWidget;
class QWidget;
class TSysGrid;

// The colour of a colour value: 15587527 the separator blue, 11579647 the
// light red of negative figures.
QColor ana_Colour(int value);
extern const int ana_SeparatorColour;   // 15587527
extern const int ana_NegativeColour;    // 11579647

// A read-only table with the captions as its header.
QTableWidget* ana_NewTable(QWidget* parent, const QString& name, const QStringList& captions);
// Empties the table to Rows data rows and, with a footer, one footer row
// (texts cleared, colours reset).
void ana_ResetTable(QTableWidget* table, int rows, bool footer);
// Sets a cell's text, made when missing, with its alignment.
void ana_SetText(QTableWidget* table, int row, int column, const QString& text,
                 Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
QString ana_Text(const QTableWidget* table, int row, int column);
void ana_SetBackground(QTableWidget* table, int row, int column, const QColor& colour);
QColor ana_Background(const QTableWidget* table, int row, int column);

// How a budget or statistics row is painted: the separator columns and
// their colour, the first right-aligned column and the centred columns.
struct TAnaRowStyle {
    QList<int> Separators;
    int SeparatorColour = 15587527;
    int RightFrom = 2;
    QList<int> Centred;
};
// Puts a row's texts into the table: separators coloured, the cells of
// Negative light red, a footer row in bold.
void ana_PutRow(QTableWidget* table, int row, const QStringList& cells, const QSet<int>& negative,
                const TAnaRowStyle& style, bool footer = false);

// The table's captions and rows as a grid of text columns, for the shared
// print and export.
class TAnaTableCopy {
public:
    explicit TAnaTableCopy(const QTableWidget* table, const QString& screenID);
    ~TAnaTableCopy();
    TSysGrid* Grid() const { return m_grid.get(); }

private:
    QStandardItemModel m_model;
    std::unique_ptr<TSysGrid> m_grid;
};

// Writes the whole table (header, rows, footer) to a new workbook at Path
// with one sheet; false with the reason in error.
bool ana_WriteTableWorkbook(const QTableWidget* table, const QString& path, const QString& sheet, QString* error);
