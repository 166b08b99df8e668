/*
 * Tests grid rows against a list of conditions, stores those conditions as JSON bytes, words them
 * as text and lets a user edit them in a widget. A row test runs from TGridFilter::Matches, which
 * fetches the field values through a callback, to TGridCondition, where a value becomes text
 * before it is compared. The control holds no TGridFilter: its combo boxes and rows are the state,
 * SetFilter rebuilds them and Filter reads them back. The operator codes from gflt::Operators tie
 * the parts together, filling the combo boxes and deciding which stored conditions are accepted.
 */
#include "SysGridFilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace gflt {

QStringList Operators()
{
    // The order counts: the first entry is what a new condition row starts with and what SetFilter
    // falls back to. FromBytes refuses a code that is not in this list, so a new operator must be
    // added here as well as to the captions.
    return {Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains, NotContains, BeginsWith, EndsWith,
            Blank, NotBlank};
}

QString OperatorCaption(const QString& op)
{
    static const QHash<QString, QString> captions = {
        {Equal, QStringLiteral("equals")},
        {NotEqual, QStringLiteral("does not equal")},
        {Less, QStringLiteral("is less than")},
        {LessEqual, QStringLiteral("is less than or equal to")},
        {Greater, QStringLiteral("is greater than")},
        {GreaterEqual, QStringLiteral("is greater than or equal to")},
        {Contains, QStringLiteral("contains")},
        {NotContains, QStringLiteral("does not contain")},
        {BeginsWith, QStringLiteral("begins with")},
        {EndsWith, QStringLiteral("ends with")},
        {Blank, QStringLiteral("is blank")},
        {NotBlank, QStringLiteral("is not blank")},
    };
    // A code without a caption is shown as the code itself.
    return captions.value(op, op);
}

bool TakesValue(const QString& op) { return op != Blank && op != NotBlank; }

} // namespace gflt

bool sgrd_HoldsNumber(const QVariant& v)
{
    // The type decides, not the content: an int 12 passes, the text "12" does not. A variant that
    // has a number type but is null fails too.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return !v.isNull();
    default:
        return false;
    }
}

// Leaves *out untouched when it answers false, so callers must check the result or set a start
// value.
bool sgrd_VariantNumber(const QVariant& v, double* out)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (sgrd_HoldsNumber(v)) {
        *out = v.toDouble();
        return true;
    }
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

namespace {


// -1, 0, 1: numbers as numbers, else texts trimmed and without regard to case.
int compareValues(const QVariant& a, const QString& b)
{
    double x = 0, y = 0;
    // Both sides must read as numbers. "10" against "9" gives 1 here, while as texts it would give
    // -1; "10" against "9a" does fall back to text and gives -1.
    if (sgrd_VariantNumber(a, &x) && sgrd_VariantNumber(QVariant(b), &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    const int c = a.toString().trimmed().compare(b.trimmed(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool TGridCondition::Matches(const QVariant& cell) const
{
    // Cells are tested by their text, so a NULL cell behaves like an empty one in each operator.
    return MatchesText(cell.isNull() ? QString() : cell.toString());
}

bool TGridCondition::MatchesText(const QString& text) const
{
    using namespace gflt;
    if (Operator == Blank)
        return text.trimmed().isEmpty();
    if (Operator == NotBlank)
        return !text.trimmed().isEmpty();
    // Only the value is trimmed here, as blanks inside or around the cell text cannot hide a
    // match. An empty value is contained in any text, so CONTAINS then holds for all cells and
    // NOTCONTAINS for none.
    if (Operator == Contains)
        return text.contains(Value.trimmed(), Qt::CaseInsensitive);
    if (Operator == NotContains)
        return !text.contains(Value.trimmed(), Qt::CaseInsensitive);
    if (Operator == BeginsWith)
        return text.trimmed().startsWith(Value.trimmed(), Qt::CaseInsensitive);
    if (Operator == EndsWith)
        return text.trimmed().endsWith(Value.trimmed(), Qt::CaseInsensitive);
    // The equality tests come before the check for an empty cell. So an empty cell equals an empty
    // value, and it meets <> '5'.
    const int c = compareValues(QVariant(text), Value);
    if (Operator == Equal)
        return c == 0;
    if (Operator == NotEqual)
        return c != 0;
    // An empty cell is below nothing and above nothing.
    if (text.trimmed().isEmpty())
        return false;
    if (Operator == Less)
        return c < 0;
    if (Operator == LessEqual)
        return c <= 0;
    if (Operator == Greater)
        return c > 0;
    if (Operator == GreaterEqual)
        return c >= 0;
    // An operator code that is not known meets no cell.
    return false;
}

bool TGridFilter::Matches(const std::function<QVariant(const QString&)>& valueOf) const
{
    // Anything but OR, in either case, counts as AND.
    const bool any = Match.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0;
    bool counted = false;
    for (const TGridCondition& c : Conditions) {
        const QVariant v = valueOf(c.Field);
        if (!v.isValid())
            continue;   // a column the grid does not have
        counted = true;
        const bool m = c.Matches(v);
        if (any && m)
            return true;
        if (!any && !m)
            return false;
    }
    // With OR the loop gets here only when no condition was met. The row then fails if at least
    // one condition was tested, but passes if there were none or all were on fields the grid
    // lacks. With AND, getting here means that nothing failed.
    return any ? !counted : true;
}

QByteArray TGridFilter::ToBytes() const
{
    QJsonArray list;
    for (const TGridCondition& c : Conditions)
        list.append(QJsonObject{{"Field", c.Field}, {"Operator", c.Operator}, {"Value", c.Value}});
    // The GridFilter entry with value 1 marks the bytes as criteria; FromBytes refuses them
    // without it.
    const QJsonObject root{{"GridFilter", 1}, {"Match", Match}, {"Conditions", list}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool TGridFilter::FromBytes(const QByteArray& bytes)
{
    // Clearing first means that each early return below leaves an empty AND filter behind.
    Clear();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    if (root.value("GridFilter").toInt() != 1)
        return false;
    // Upper case makes a stored "or" equal to the "OR" that operator== and the control work with.
    const QString match = root.value("Match").toString().toUpper();
    if (match != "AND" && match != "OR")
        return false;
    const QStringList ops = gflt::Operators();
    // Conditions are gathered aside and taken over at the end, so one bad entry rejects the whole
    // list and no half-read filter remains.
    QList<TGridCondition> conditions;
    // A missing Conditions entry reads as an empty array and gives a valid filter without
    // conditions. An element that is no object yields an empty field name and is refused below.
    for (const QJsonValue& v : root.value("Conditions").toArray()) {
        const QJsonObject o = v.toObject();
        TGridCondition c{o.value("Field").toString(), o.value("Operator").toString(), o.value("Value").toString()};
        if (c.Field.isEmpty() || !ops.contains(c.Operator))
            return false;
        conditions << c;
    }
    Match = match;
    Conditions = conditions;
    return true;
}

QString TGridFilter::ToText(const std::function<QString(const QString&)>& caption) const
{
    QStringList parts;
    for (const TGridCondition& c : Conditions) {
        const QString name = caption ? caption(c.Field) : QString();
        QString part = "[" + (name.isEmpty() ? c.Field : name) + "] ";
        // Comparisons show their sign, the others their words: "[Qty] >= '5'" but "[Name] is
        // blank", the latter without a value.
        if (c.Operator == gflt::Equal || c.Operator == gflt::NotEqual || c.Operator == gflt::Less ||
            c.Operator == gflt::LessEqual || c.Operator == gflt::Greater || c.Operator == gflt::GreaterEqual)
            part += c.Operator;
        else
            part += gflt::OperatorCaption(c.Operator);
        if (gflt::TakesValue(c.Operator))
            part += " '" + c.Value + "'";
        parts << part;
    }
    return parts.join(Match.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" OR ")
                                                                                    : QStringLiteral(" AND "));
}

// ------------------------------------------------------------------ control

TGridFilterControl::TGridFilterControl(QWidget* parent) : QWidget(parent)
{
    setObjectName("grdFilter");
    cbMatch = new QComboBox(this);
    cbMatch->setObjectName("cbMatch");
    // SetFilter and Clear choose by position, so AND must stay at index 0 and OR at index 1.
    cbMatch->addItem(QStringLiteral("All of the conditions"), QStringLiteral("AND"));
    cbMatch->addItem(QStringLiteral("Any of the conditions"), QStringLiteral("OR"));
    auto* btnAdd = new QPushButton(QStringLiteral("Add Condition"), this);
    btnAdd->setObjectName("btnAddCondition");
    // In a dialog, a push button is auto-default, and Enter in a value box could then add a row.
    btnAdd->setAutoDefault(false);
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddCondition(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Show rows that meet"), this));
    top->addWidget(cbMatch);
    top->addStretch();
    top->addWidget(btnAdd);

    auto* inner = new QWidget;
    m_list = new QVBoxLayout(inner);
    m_list->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last item and keeps the rows at the top; AddCondition inserts in front
    // of it.
    m_list->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(top);
    v->addWidget(scroll, 1);
}

void TGridFilterControl::SetColumns(const QList<QPair<QString, QString>>& columns)
{
    // The column boxes are filled when a row is built, so new columns need new rows. The
    // conditions are read out first and put back, and SetFilter keeps those on fields no longer
    // offered.
    const TGridFilter keep = Filter();
    m_columns = columns;
    SetFilter(keep);
}

int TGridFilterControl::AddCondition()
{
    Row r;
    r.Box = new QWidget;
    auto* h = new QHBoxLayout(r.Box);
    h->setContentsMargins(0, 0, 0, 0);
    r.Field = new QComboBox(r.Box);
    for (const auto& c : m_columns)
        r.Field->addItem(c.second.isEmpty() ? c.first : c.second, c.first);
    r.Operator = new QComboBox(r.Box);
    for (const QString& op : gflt::Operators())
        r.Operator->addItem(gflt::OperatorCaption(op), op);
    r.Value = new QLineEdit(r.Box);
    auto* remove = new QToolButton(r.Box);
    remove->setText(QStringLiteral("X"));
    remove->setToolTip(QStringLiteral("Remove this condition"));
    // The button holds on to the row's widget, not its number, because numbers shift: once row 0
    // is removed, row 1 becomes row 0.
    QWidget* box = r.Box;
    connect(remove, &QToolButton::clicked, this, [this, box] { removeRow(box); });
    QLineEdit* value = r.Value;
    QComboBox* op = r.Operator;
    // Only the enabled state changes, so the typed value is back when the user returns to an
    // operator that takes one. A new row starts on "equals", which matches the box being enabled
    // at first.
    connect(r.Operator, &QComboBox::currentIndexChanged, this,
            [value, op] { value->setEnabled(gflt::TakesValue(op->currentData().toString())); });
    h->addWidget(r.Field, 2);
    h->addWidget(r.Operator, 2);
    h->addWidget(r.Value, 3);
    h->addWidget(remove);
    // The layout gives the box its parent, and with it an owner.
    m_list->insertWidget(m_list->count() - 1, r.Box);
    m_rows << r;
    return int(m_rows.size()) - 1;
}

void TGridFilterControl::removeRow(QWidget* box)
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Box == box) {
            m_rows.removeAt(i);
            // The click that leads here comes from a button inside this box, so the box may only
            // be deleted once the signal has been handled. Hiding it takes it off the screen at
            // once.
            box->deleteLater();
            box->hide();
            return;
        }
}

void TGridFilterControl::Clear()
{
    for (const Row& r : m_rows) {
        r.Box->hide();
        r.Box->deleteLater();
    }
    m_rows.clear();
    cbMatch->setCurrentIndex(0);
}

void TGridFilterControl::SetFilter(const TGridFilter& filter)
{
    Clear();
    cbMatch->setCurrentIndex(filter.Match.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    for (const TGridCondition& c : filter.Conditions) {
        // The reference holds only until the next AddCondition, which may move the rows in memory.
        const Row& r = m_rows[AddCondition()];
        int f = r.Field->findData(c.Field);
        if (f < 0) {
            // a column this grid does not offer stays in the criteria
            r.Field->addItem(c.Field, c.Field);
            f = r.Field->count() - 1;
        }
        r.Field->setCurrentIndex(f);
        // An unknown operator gives -1 from findData and is shown as the first entry, "equals".
        r.Operator->setCurrentIndex(qMax(0, r.Operator->findData(c.Operator)));
        r.Value->setText(c.Value);
    }
}

TGridFilter TGridFilterControl::Filter() const
{
    TGridFilter f;
    f.Match = cbMatch->currentData().toString();
    for (const Row& r : m_rows) {
        const QString field = r.Field->currentData().toString();
        // Without columns the box has no current data, so the row yields no condition.
        if (field.isEmpty())
            continue;
        const QString op = r.Operator->currentData().toString();
        // Text left in a disabled value box is not passed on, so it cannot make two equal filters
        // differ.
        f.Conditions << TGridCondition{field, op, gflt::TakesValue(op) ? r.Value->text() : QString()};
    }
    return f;
}
