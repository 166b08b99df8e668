#pragma once
// Filter criteria of the grids: a list of conditions on columns, joined by
// AND or OR, kept as bytes in the saved grid filters (SysGridFilter), and the
// filter control in which users build them.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QComboBox;
class QVBoxLayout;

// Whether a cell value holds a number type (not a text that reads as one).
bool sgrd_HoldsNumber(const QVariant& v);
// A cell value as a number: a number type, or a text that reads as one.
// False for an empty value and for a text that is no number.
bool sgrd_VariantNumber(const QVariant& v, double* out);

// Operators of a condition, by their stored code.
namespace gflt {
inline const QString Equal = QStringLiteral("=");
inline const QString NotEqual = QStringLiteral("<>");
inline const QString Less = QStringLiteral("<");
inline const QString LessEqual = QStringLiteral("<=");
inline const QString Greater = QStringLiteral(">");
inline const QString GreaterEqual = QStringLiteral(">=");
inline const QString Contains = QStringLiteral("CONTAINS");
inline const QString NotContains = QStringLiteral("NOTCONTAINS");
inline const QString BeginsWith = QStringLiteral("BEGINS");
inline const QString EndsWith = QStringLiteral("ENDS");
inline const QString Blank = QStringLiteral("BLANK");
inline const QString NotBlank = QStringLiteral("NOTBLANK");

// Every operator code in the order the filter control offers them, and the
// words that show it.
QStringList Operators();
QString OperatorCaption(const QString& op);
// Whether an operator takes a value (all but the blank tests).
bool TakesValue(const QString& op);
} // namespace gflt

struct TGridCondition {
    QString Field;      // the grid column's field name
    QString Operator;   // one of gflt's codes
    QString Value;

    // Whether a cell value meets the condition. Two values that both read
    // as numbers compare as numbers; texts compare trimmed and without
    // regard to case.
    bool Matches(const QVariant& cellValue) const;
    // The same for a cell's text (empty for NULL).
    bool MatchesText(const QString& text) const;
    bool operator==(const TGridCondition& o) const
    {
        return Field == o.Field && Operator == o.Operator && Value == o.Value;
    }
};

struct TGridFilter {
    QString Match = QStringLiteral("AND");   // "AND": every condition, "OR": any
    QList<TGridCondition> Conditions;

    bool IsEmpty() const { return Conditions.isEmpty(); }
    void Clear() { Conditions.clear(); Match = QStringLiteral("AND"); }

    // Whether a row passes. valueOf answers a field's value in the row, or
    // an invalid QVariant for a field the grid does not have: a condition
    // on such a field is left out.
    bool Matches(const std::function<QVariant(const QString& field)>& valueOf) const;

    // The criteria as stored in SysGridFilter.FilterText.
    QByteArray ToBytes() const;
    // Reads stored criteria; false (and the filter left empty) for bytes
    // that are not criteria this program wrote.
    bool FromBytes(const QByteArray& bytes);

    // A readable form: "[Till No] = '3' AND [Name] contains 'x'"; caption
    // maps a field to the caption shown (the field itself when empty).
    QString ToText(const std::function<QString(const QString& field)>& caption = {}) const;

    bool operator==(const TGridFilter& o) const { return Match == o.Match && Conditions == o.Conditions; }
};

// The filter control: a list of conditions, each a column, an operator and
// a value, and the choice between all and any of them.
class TGridFilterControl : public QWidget {
    Q_OBJECT
public:
    explicit TGridFilterControl(QWidget* parent = nullptr);

    // The columns offered: field name and caption.
    void SetColumns(const QList<QPair<QString, QString>>& columns);
    const QList<QPair<QString, QString>>& Columns() const { return m_columns; }

    void SetFilter(const TGridFilter& filter);
    // The conditions as shown; a condition without a column is left out.
    TGridFilter Filter() const;
    void Clear();

    // Adds an empty condition row and answers its number.
    int AddCondition();
    int ConditionCount() const { return int(m_rows.size()); }

    QComboBox* cbMatch;

private:
    struct Row {
        QWidget* Box;
        QComboBox* Field;
        QComboBox* Operator;
        class QLineEdit* Value;
    };
    void removeRow(QWidget* box);
    QList<QPair<QString, QString>> m_columns;
    QList<Row> m_rows;
    QVBoxLayout* m_list;
};
