#pragma once
// What the list and entry screens build alike: the side bar of a list
// screen, the guarded short-cut keys, a check-box column of a grid, a list
// screen's answer to the main window's tool commands, and the two-decimal
// amount box.
#include <QDoubleSpinBox>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class QStandardItemModel;
class QToolButton;
class QVBoxLayout;
class TQuery;
class TSysGrid;

// Shows "Y" as a ticked check box and anything else as an empty one.
class TTillCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A side bar: groups of buttons under headings, the buttons wired to their
// handlers through the screen's guard.
class TTillSideBar {
public:
    TTillSideBar(QWidget* owner, const QString& screenCode);
    void Heading(const QString& text);
    QToolButton* Button(const QString& text, const QString& name, const QString& key, std::function<void()> run);
    void Space(int pixels = 12);
    QWidget* Widget();

private:
    QWidget* m_owner;
    QString m_code;
    QWidget* m_box;
    QVBoxLayout* m_layout;
};

// A short-cut of the screen (and its children) that runs through the guard.
void til_Key(QWidget* owner, const QString& screenCode, const QKeySequence& key, const char* routine,
             std::function<void()> run);

// Fills a list model from an open query: one column per field (the
// designed columns' fields); map may change a field's shown text.
void til_FillModel(QStandardItemModel* model, const TQuery& q, const QStringList& fields,
                   const std::function<QString(const QString& field, const QString& value)>& map = {});

// A list screen's answer to a tool command: print, customise, Excel,
// navigation, group-by box and column filtering go to the grid; restore runs
// restore (nothing when empty).
void til_GridCommand(TSysGrid* grid, int command, const std::function<void()>& restore = {});

// Moves the grid to the source row whose field holds the value; false when
// none does.
bool til_SeekRow(TSysGrid* grid, const QString& field, const QString& value);

// An amount box: two decimals, a value put in rounded half away from zero,
// shown as the grids show amounts ("1 046.52"); typed blanks are read past.
// Read-only boxes take the colour of boxes the user may not type into.
class TAmountBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TAmountBox(QWidget* parent = nullptr);
    void SetAmount(double value);
    double Amount() const { return value(); }
    void SetTyping(bool on);

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
};
