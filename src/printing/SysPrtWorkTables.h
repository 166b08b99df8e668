#pragma once
// The print work tables: the session tables into which a document is copied,
// every value looked up and made ready, when it prints through a report form.
// Report templates are written against these column names, so each table's
// layout is kept once, as data: the same list gives the table's CREATE (through
// SysTempTables) and the column list of the INSERT that fills it.
//
// Rows go in one at a time through a parameterised INSERT (TWorkRow), run at
// once on the company connection, outside the shared SQL batch.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

// One column: its name, its type code ("C", "X", "F", "I", "P") and, for
// "C", its width.
struct TWorkColumn {
    const char* name;
    char type;
    int width = 0;
};

// The layouts, in creation order (RecID comes first, added by SysTempTables).
std::span<const TWorkColumn> prt_InvHdrColumns();      // PRTINVHDR, 114 columns
std::span<const TWorkColumn> prt_InvDetColumns();      // PRTINVDET, 76 columns
std::span<const TWorkColumn> prt_InvSerColumns();      // PRTINVSER as the document reports read it
std::span<const TWorkColumn> prt_SerialSheetColumns(); // PRTINVSER as the serial sheet reads it (SerialNo text)
std::span<const TWorkColumn> prt_InvKitColumns();      // PRTINVKIT, 11 columns
std::span<const TWorkColumn> prt_VoucherColumns();     // PRTVOUCHERS, 18 columns
std::span<const TWorkColumn> prt_CageLineColumns();    // PRTCAGELINES, 21 columns

// Creates (after dropping) the work table Name with a layout; false when
// the creation failed (reported by the company data module).
bool prt_CreateWorkTable(const QString& name, std::span<const TWorkColumn> columns);
// The width of a "C" column of a layout; 0 for any other or unknown column.
int prt_WorkColumnWidth(std::span<const TWorkColumn> columns, const QString& column);

// One row for a work table: values by column name; a column given no value
// is left out of the statement (its default applies). Texts are cut to their
// column's width, so a long value cannot fail the row.
class TWorkRow {
public:
    TWorkRow(const QString& table, std::span<const TWorkColumn> columns) : m_table(table), m_columns(columns) {}
    void Text(const QString& column, const QString& value);
    void Float(const QString& column, double value);
    void Integer(const QString& column, int value);
    // A picture; a null array writes NULL, an empty one an empty value.
    void Bytes(const QString& column, const QByteArray& value);
    void Null(const QString& column);
    bool Has(const QString& column) const;
    QVariant Value(const QString& column) const;

    // The statement: columns in layout order, each value bound as $n (or
    // NULL); Params receives the bound texts.
    QString Statement(QStringList& params) const;
    // Runs the INSERT at once on the company connection; raises on failure.
    void Insert() const;

private:
    struct TCell {
        QString column;
        QVariant value;   // QString, double, int, QByteArray; invalid: NULL
    };
    void set(const QString& column, const QVariant& value);
    QString m_table;
    std::span<const TWorkColumn> m_columns;
    QList<TCell> m_cells;
};
