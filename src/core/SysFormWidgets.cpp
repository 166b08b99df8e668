/*
 * Draws, wires and fills the parts that list and entry screens share. Side-bar clicks and
 * short-cuts run their handlers through sg_Guard under a screen code and a routine name. A list
 * screen fills its model from a query, passes tool commands to its grid and can find a row again
 * by a field's value. The amount box shows thousands blanks, so both its validation and its
 * reading strip them before the base class sees the text.
 */
#include "SysFormWidgets.h"

#include "DataQuery.h"
#include "SysFormParts.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMoney.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

void TTillCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base(option);
    initStyleOption(&base, index);
    // The cell is drawn first without text, which keeps its background and selection but no letter
    // under the box.
    base.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter);
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled |
                (index.data().toString() == QLatin1String("Y") ? QStyle::State_On : QStyle::State_Off);
    const QSize size = QApplication::style()->sizeFromContents(QStyle::CT_CheckBox, &box, QSize());
    // The indicator is a square with sides 4 less than the style's height: a 16 by 16 box becomes
    // 12 by 12, starting 6 left of and above the centre.
    box.rect = QRect(option.rect.center() - QPoint(size.width() / 2 - 2, size.height() / 2 - 2),
                     QSize(size.height() - 4, size.height() - 4));
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
}

// The box is a child of the owner, which deletes it; this object holds plain pointers and frees
// nothing.
TTillSideBar::TTillSideBar(QWidget* owner, const QString& screenCode)
    : m_owner(owner), m_code(screenCode), m_box(new QWidget(owner)), m_layout(new QVBoxLayout)
{
    m_layout->setSpacing(1);
    m_box->setLayout(m_layout);
    m_box->setFixedWidth(140);
    m_box->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));
}

void TTillSideBar::Heading(const QString& text) { m_layout->addWidget(sg_SideBarHeading(text, m_box)); }

QToolButton* TTillSideBar::Button(const QString& text, const QString& name, const QString& key,
                                  std::function<void()> run)
{
    QToolButton* b = sg_SideBarButton(text, name, key, m_box);
    m_layout->addWidget(b);
    // The handler captures copies and not this object, so the buttons still work after the side
    // bar object is gone.
    const QString code = m_code;
    const QString routine = name + "Click";
    // With the owner as context, the connection ends when the screen is destroyed. A button named
    // "btnNew" is guarded as "btnNewClick".
    QObject::connect(b, &QToolButton::clicked, m_owner, [code, routine, run] { sg_Guard(code, routine, run); });
    return b;
}

void TTillSideBar::Space(int pixels) { m_layout->addSpacing(pixels); }

QWidget* TTillSideBar::Widget()
{
    // The stretch holds the buttons at the top, so call this once, after the last of them: a
    // button added later would stand below it.
    m_layout->addStretch();
    return m_box;
}

void til_Key(QWidget* owner, const QString& screenCode, const QKeySequence& key, const char* routine,
             std::function<void()> run)
{
    auto* s = new QShortcut(key, owner);
    // The key answers only while the focus is in the owner or one of its children, so two screens
    // can use the same key.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    const QString r = QString::fromLatin1(routine);
    QObject::connect(s, &QShortcut::activated, owner, [screenCode, r, run] { sg_Guard(screenCode, r, run); });
}

void til_FillModel(QStandardItemModel* model, const TQuery& q, const QStringList& fields,
                   const std::function<QString(const QString&, const QString&)>& map)
{
    // clear() drops the headings too, so they are set again after it.
    model->clear();
    model->setHorizontalHeaderLabels(fields);
    // Positions are looked up once, not for each cell. A field the query lacks has a negative
    // position and gives a column of empty text, which map still gets to see.
    QList<int> index;
    for (const QString& f : fields)
        index << q.FieldIndex(f);
    for (int r = 0; r < q.RecordCount(); ++r) {
        QList<QStandardItem*> row;
        for (int c = 0; c < fields.size(); ++c) {
            QString value = index[c] < 0 ? QString() : q.text(r, index[c]);
            if (map)
                value = map(fields[c], value);
            row << new QStandardItem(value);
        }
        // The model takes ownership of the items.
        model->appendRow(row);
    }
}

void til_GridCommand(TSysGrid* grid, int command, const std::function<void()>& restore)
{
    // Restoring is the screen's own work, so the command ends here even when no handler was given.
    // The find command does not reach the grid either.
    if (command == sgrd::cmdGRIDRESTORE) {
        if (restore)
            restore();
        return;
    }
    if (command == sgrd::cmdFIND)
        return;
    grid->ToolCommand(command);
}

// Compares exactly, case included, and stops at the first match in source order. The result for a
// match is what SetCurrentSourceRow returns.
bool til_SeekRow(TSysGrid* grid, const QString& field, const QString& value)
{
    const int rows = grid->Model()->SourceRowCount();
    for (int r = 0; r < rows; ++r)
        if (grid->SourceText(r, field) == value)
            return grid->SetCurrentSourceRow(r);
    return false;
}

TAmountBox::TAmountBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(2);
    setRange(-1e12, 1e12);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    setGroupSeparatorShown(false);
    // The C locale makes the point the decimal sign of typed text, whatever the system's locale.
    setLocale(QLocale::c());
    setFixedWidth(100);
}

QString TAmountBox::textFromValue(double value) const { return sg_FormatAmount(value, decimals(), true); }

namespace {
// The typed text without the thousands blanks, and the cursor moved with it.
QString withoutBlanks(const QString& text, int* pos)
{
    QString bare;
    bare.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(' ')) {
            if (pos && i < *pos)
                --*pos;
            continue;
        }
        bare += text.at(i);
    }
    return bare;
}
} // namespace

double TAmountBox::valueFromText(const QString& text) const
{
    // "1 046.52" reaches the base class as "1046.52".
    return QDoubleSpinBox::valueFromText(withoutBlanks(text, nullptr));
}

QValidator::State TAmountBox::validate(QString& input, int& pos) const
{
    // The base class judges copies, so "1 046.5" is checked as "1046.5" while the user's text
    // stays as typed.
    int barePos = pos;
    QString bare = withoutBlanks(input, &barePos);
    const QValidator::State state = QDoubleSpinBox::validate(bare, barePos);
    // A fix-up by the base (a stripped group separator, say) is taken as it
    // stands; otherwise the text keeps the blanks the user sees.
    if (bare != withoutBlanks(input, nullptr)) {
        input = bare;
        pos = barePos;
    }
    return state;
}

// What sg_IsAmount refuses goes in as 0. Rounding comes before setValue, so that the box's own
// rounding has nothing left to decide: 0.125 becomes 0.13 and -0.125 becomes -0.13.
void TAmountBox::SetAmount(double value) { setValue(sg_RoundAway(2, sg_IsAmount(value) ? value : 0)); }

void TAmountBox::SetTyping(bool on)
{
    setReadOnly(!on);
    // An empty style sheet brings the ordinary colours back. Being read-only stops the user only;
    // SetAmount still works.
    setStyleSheet(on ? QString() : QStringLiteral("QDoubleSpinBox { background: rgb(255, 250, 230); }"));
}
