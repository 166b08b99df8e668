/*
 * Builds a column of grouped tool buttons beside a grid screen and routes their clicks to actions
 * on the grid. AddGridOption looks up an option's caption, name and routine and hands them to
 * AddButton, which puts the button into the group last opened by AddGroup. A click runs the action
 * inside sg_Guard, and a short-cut takes the same path because it clicks the button. Groups stack
 * downwards in the order of the calls, so Finish belongs after the last group.
 */
#include "SysGridSideBar.h"

#include "SysFormParts.h"
#include "SysGrid.h"
#include "SysGridTools.h"
#include "SysGuard.h"

#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

QString sgs_GridOptionCaption(TGridOption option)
{
    switch (option) {
    case TGridOption::Customise:
        return QStringLiteral("Customise Grid");
    case TGridOption::Grouping:
        return QStringLiteral("Column Grouping");
    case TGridOption::SortFilter:
        return QStringLiteral("Sort Grid");
    case TGridOption::Print:
        return QStringLiteral("Print Grid");
    case TGridOption::Excel:
        return QStringLiteral("Export to Excel");
    }
    // Reached only by a value outside the enumeration, which gets an empty caption.
    return QString();
}

void sgs_RunGridOption(TGridOption option, TSysGrid* grid, const QString& screenID, const QString& printTitle)
{
    switch (option) {
    case TGridOption::Customise:
        sgrd_CustomiseGrid(grid, screenID);
        break;
    case TGridOption::Grouping:
        grid->SetGroupByBoxVisible(!grid->GroupByBoxVisible());
        break;
    case TGridOption::SortFilter:
        grid->SetColumnFiltering(!grid->ColumnFiltering());
        break;
    case TGridOption::Print:
        // A given title is written into the grid, so a later print without one finds it there.
        if (!printTitle.isEmpty())
            grid->PrintTitle = printTitle;
        grid->ToolCommand(sgrd::cmdPRINT);
        break;
    case TGridOption::Excel:
        sgrd_ExportToExcel(grid, screenID);
        break;
    }
}

TGridSideBar::TGridSideBar(QWidget* screen, const QString& screenID, Qt::ShortcutContext context, int width)
    : QWidget(screen), ScreenID(screenID), m_screen(screen), m_context(context)
{
    setObjectName("pnlSideBar");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    setFixedWidth(width);
    setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));
}

QWidget* TGridSideBar::AddGroup(const QString& heading)
{
    auto* group = new QWidget(this);
    m_group = new QVBoxLayout(group);
    m_group->setContentsMargins(0, 0, 0, 0);
    m_group->setSpacing(1);
    m_group->addWidget(sg_SideBarHeading(heading, group));
    m_layout->addWidget(group);
    return group;
}

QToolButton* TGridSideBar::AddButton(const QString& text, const QString& name, const QString& keyText,
                                     const char* routine, std::function<void()> action, const QKeySequence& shortcut)
{
    // A button that comes before any AddGroup opens a group with an empty heading.
    if (!m_group)
        AddGroup(QString());
    QWidget* group = m_group->parentWidget();
    QToolButton* b = sg_SideBarButton(text, name, keyText, group);
    m_group->addWidget(b);
    const QString unit = ScreenID;
    const QString r = QString::fromLatin1(routine);
    // The screen is the context, so the connection ends with it. The lambda holds copies and does
    // not refer back to the bar.
    connect(b, &QToolButton::clicked, m_screen, [unit, r, action] { sg_Guard(unit, r, [&] { action(); }); });
    if (!shortcut.isEmpty()) {
        auto* s = new QShortcut(shortcut, m_screen);
        s->setContext(m_context);
        // The check covers the button's parents below the screen too, so hiding a whole group also
        // silences its keys.
        QWidget* screen = m_screen;
        connect(s, &QShortcut::activated, b, [b, screen] {
            // A hidden or disabled button's key does nothing.
            if (b->isVisibleTo(screen) && b->isEnabled())
                b->click();
        });
    }
    return b;
}

QToolButton* TGridSideBar::AddGridOption(TGridOption option, TSysGrid* grid, const QKeySequence& key,
                                         const QString& text, const QString& printTitle)
{
    // Both tables are indexed by the option's number and must keep the order of TGridOption: Print
    // is 3, giving acPrintExecute and btnPrint.
    static const char* const routines[] = {"acCustomiseExecute", "acGroupingExecute", "acSortGridExecute",
                                           "acPrintExecute", "acExcelExecute"};
    static const char* const names[] = {"btnCustomise", "btnGrouping", "btnSortGrid", "btnPrint", "btnExcel"};
    const int i = static_cast<int>(option);
    const QString screen = ScreenID;
    return AddButton(text.isEmpty() ? sgs_GridOptionCaption(option) : text, QString::fromLatin1(names[i]),
                     key.toString(QKeySequence::PortableText), routines[i],
                     [option, grid, screen, printTitle] { sgs_RunGridOption(option, grid, screen, printTitle); },
                     key);
}

// The space goes into the bar's own layout, so a button added next still joins the current group,
// above the space.
void TGridSideBar::AddSpacing(int height) { m_layout->addSpacing(height); }

void TGridSideBar::Finish() { m_layout->addStretch(); }
