#pragma once
// The side bar of a grid screen: groups of buttons under headings, each
// button with its key in the tool tip and, where the key is the button's
// own, a short-cut that clicks it while it is shown and enabled; every click
// runs through the exception guard under the screen's code. The grid
// options (customise, group, sort and filter, print, Excel) work on the
// screen's TSysGrid.
//
//   auto* bar = new TGridSideBar(this, "QOR800");
//   bar->AddGroup("Updates");
//   btnResend = bar->AddButton("Resend [0]", "btnResend", {}, "acResendExecute", [this] { Resend(); });
//   bar->AddGroup("Grid Options");
//   btnCustomise = bar->AddGridOption(TGridOption::Customise, grid, QKeySequence("Ctrl+1"));
//   ...
//   bar->Finish();
#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;
class TSysGrid;

enum class TGridOption {
    Customise,    // "Customise Grid": the column chooser, saved layout
    Grouping,     // "Column Grouping": shows or hides the group-by box
    SortFilter,   // "Sort Grid": the header filter buttons on or off
    Print,        // "Print Grid": prints the grid as it is shown
    Excel,        // "Export to Excel"
};

// The option's standard caption.
QString sgs_GridOptionCaption(TGridOption option);
// Runs a grid option on the grid; screenID names the saved layout (and the
// Excel file), printTitle the printed page's title (the grid's own when
// empty).
void sgs_RunGridOption(TGridOption option, TSysGrid* grid, const QString& screenID,
                       const QString& printTitle = QString());

class TGridSideBar : public QWidget {
public:
    // screen: the screen that owns the short-cuts; context: where they work
    // (the screen and its children, or the screen's window).
    TGridSideBar(QWidget* screen, const QString& screenID, Qt::ShortcutContext context = Qt::WindowShortcut,
                 int width = 150);

    const QString ScreenID;

    // Starts a group under a heading; the buttons added next belong to it.
    // The group (heading and buttons) can be hidden as one.
    QWidget* AddGroup(const QString& heading);
    // A button of the current group. keyText is shown in the tool tip;
    // shortcut, when given, clicks the button.
    QToolButton* AddButton(const QString& text, const QString& name, const QString& keyText, const char* routine,
                           std::function<void()> action, const QKeySequence& shortcut = QKeySequence());
    // A grid option of the current group, with its standard caption unless
    // text is given, on key (also its short-cut).
    QToolButton* AddGridOption(TGridOption option, TSysGrid* grid, const QKeySequence& key,
                               const QString& text = QString(), const QString& printTitle = QString());
    // Empty space below the current group.
    void AddSpacing(int height);
    // Closes the bar: the rest of its height stays empty.
    void Finish();

private:
    QWidget* m_screen;
    Qt::ShortcutContext m_context;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_group = nullptr;
};
