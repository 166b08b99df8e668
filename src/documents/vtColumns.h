#pragma once
// The column table of a record class: one static list per class that names,
// in statement order, every column it writes, the field that fills it, its
// kind and the width its text is cut to. The same list resets the fields in
// Prepare and renders the INSERT, so a column cannot be written in one place
// and forgotten in the other.
//
//   static const TRecordColumn<TPOSVouchers> kColumns[] = {
//       vt_Col("CO", &TPOSVouchers::zCO, 10),
//       vt_Col("Amount", &TPOSVouchers::zAmount),
//       ...
//   };
#include "vtRecord.h"

#include <span>

template <class R>
struct TRecordColumn {
    enum Kind { Text, Amount, Integer, Fixed };
    const char* name;
    Kind kind;
    QString R::*text = nullptr;
    double R::*amount = nullptr;
    int R::*integer = nullptr;
    int cut = 0;                   // texts: first N code units, 0 writes them whole
    const char* reset = "";        // texts: the value Prepare leaves; Fixed: the literal's text

    // The SQL literal of this column's value in a record.
    QString Literal(const R& r) const
    {
        switch (kind) {
        case Text: return vt_Text(r.*text, cut);
        case Amount: return vt_Amount(r.*amount);
        case Integer: return vt_Integer(r.*integer);
        case Fixed: break;
        }
        return vt_Text(QString::fromUtf8(reset));
    }
    void Reset(R& r) const
    {
        switch (kind) {
        case Text: r.*text = QString::fromUtf8(reset); break;
        case Amount: r.*amount = 0; break;
        case Integer: r.*integer = 0; break;
        case Fixed: break;
        }
    }
};

// A text column, cut to Cut code units when Cut > 0; Reset is what Prepare
// leaves in the field.
template <class R>
constexpr TRecordColumn<R> vt_Col(const char* name, QString R::*field, int cut = 0, const char* reset = "")
{
    TRecordColumn<R> c{name, TRecordColumn<R>::Text};
    c.text = field;
    c.cut = cut;
    c.reset = reset;
    return c;
}
template <class R>
constexpr TRecordColumn<R> vt_Col(const char* name, double R::*field)
{
    TRecordColumn<R> c{name, TRecordColumn<R>::Amount};
    c.amount = field;
    return c;
}
template <class R>
constexpr TRecordColumn<R> vt_Col(const char* name, int R::*field)
{
    TRecordColumn<R> c{name, TRecordColumn<R>::Integer};
    c.integer = field;
    return c;
}
// A column that always receives the same text, whatever the record holds.
template <class R>
constexpr TRecordColumn<R> vt_FixedCol(const char* name, const char* text)
{
    TRecordColumn<R> c{name, TRecordColumn<R>::Fixed};
    c.reset = text;
    return c;
}

// Every column's field to what Prepare leaves.
template <class R>
void vt_ResetColumns(std::span<const TRecordColumn<R>> columns, R& r)
{
    for (const auto& c : columns)
        c.Reset(r);
}

// Every amount column of a record must hold a finite number: a NaN or an
// infinity would otherwise reach the table as 'NaN' or 'Infinity'. Refused
// with Code (90 unless the class has its own) and the column's name.
template <class R>
void vt_CheckAmounts(std::span<const TRecordColumn<R>> columns, const R& r, TRecordChecks& checks,
                     const QString& code = QStringLiteral("90"))
{
    for (const auto& c : columns)
        if (c.kind == TRecordColumn<R>::Amount)
            checks.Amount(r.*(c.amount), code,
                          QString::fromLatin1(c.name) + QStringLiteral(" is not a number"));
}

// The INSERT of a record into a table, column by column. Where the value of
// one column must come from elsewhere (a trigger written once per branch),
// Override names that column and Literal holds its rendered value.
template <class R>
QString vt_InsertSQL(const QString& table, std::span<const TRecordColumn<R>> columns, const R& r,
                     const char* overrideColumn = nullptr, const QString& overrideLiteral = QString())
{
    TInsertSQL s(table);
    for (const auto& c : columns) {
        const QString name = QString::fromLatin1(c.name);
        if (overrideColumn && name == QLatin1String(overrideColumn))
            s.Add(name, overrideLiteral);
        else
            s.Add(name, c.Literal(r));
    }
    return s.Text();
}

// The column names of a table, in statement order (for tests and for the
// schema check).
template <class R>
QStringList vt_ColumnNames(std::span<const TRecordColumn<R>> columns)
{
    QStringList out;
    for (const auto& c : columns)
        out << QString::fromLatin1(c.name);
    return out;
}

// The stamp values a record fills in when its caller left them blank: the
// business date, the workstation's time, and the logged-in user and
// workstation name; the fixed texts given stand in for the user and
// workstation when no one is logged in. The business date is read from the
// server (sg_GetDate); a failed read is reported and raised as there.
QString vt_StampDate();
QString vt_StampTime();
QString vt_StampUser(const QString& nobody);
QString vt_StampMacID(const QString& nobody);
