/*
 * Manages the child screens inside one shared QMdiArea; until smdi_SetArea has supplied it,
 * opening, listing, closing and toolbar commands do nothing. smdi_OpenForm either reactivates a
 * screen with the same code or creates, sizes, places and records a new one. xFormCount links a
 * screen to its record: the number goes as text into the screen's Hint and as a value into
 * xOpenForms, where smdi_RemoveOpenForm looks it up. For the tool buttons, a mask sets their state
 * through a hook, and a command word becomes a code for the current screen.
 */
#include "SysMDI.h"

#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysScreen.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QThread>

namespace qor {
int xFormCount = 0;
QString xOpenFormTitle;
} // namespace qor
using namespace qor;

namespace {
QMdiArea* g_area = nullptr;
int g_closePause = 500;
// State from the last mask, kept here so that the getters answer even when no hook is installed.
bool g_print = false, g_grid = false, g_excel = false;
void (*g_buttonsHook)(bool, bool, bool) = nullptr;

// Centres the frame horizontally, then shifts it by leftOffset. In an area 1000 wide, a frame of
// 600 with offset 20 goes to 220; a frame wider than the area would get a negative left and is
// held at 0, so its left edge stays reachable.
void place(TQorScreen* s, int top, int leftOffset)
{
    QMdiSubWindow* f = smdi_FrameOf(s);
    if (!f || !g_area)
        return;
    const int left = (g_area->viewport()->width() - f->width()) / 2 + leftOffset;
    f->move(qMax(0, left), top);
}
} // namespace

void smdi_SetArea(QMdiArea* area) { g_area = area; }

// Climbs the parent chain starting with the widget itself, so passing a frame returns that frame
// and passing nullptr returns nullptr.
QMdiSubWindow* smdi_FrameOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* s = qobject_cast<QMdiSubWindow*>(p))
            return s;
    return nullptr;
}

// What a screen cannot show at the size left to it scrolls or wraps inside
// the screen itself.
void smdi_FitToArea(QMdiSubWindow* f, int top, int left)
{
    if (!g_area || !f)
        return;
    // Only ever shrinks. In an area of 1000 by 700 with top 10, the free size is 1000 by 690, so a
    // frame of 800 by 900 becomes 800 by 690. When nothing is free the size is left alone.
    const QSize free = g_area->viewport()->size() - QSize(qMax(0, left), qMax(0, top));
    if (free.isEmpty())
        return;
    f->resize(f->size().boundedTo(free));
}

QString smdi_ReferenceActionText() { return QStringLiteral("Technical Reference"); }

namespace {
// The owner is both parent and connection context, so the action and its handler go away with the
// menu. The code is captured by value because the handler runs long after this call has returned.
QAction* referenceAction(QObject* owner, const QString& code)
{
    auto* a = new QAction(smdi_ReferenceActionText(), owner);
    a->setObjectName("acParamMaintenance");
    QObject::connect(a, &QAction::triggered, owner, [code] {
        sg_Guard(code, QStringLiteral("WMSysCommand"), [&] { sfqor_ShowParamMaintenance(code); });
    });
    return a;
}
} // namespace

void smdi_AddReferenceItem(QMenu* menu, const QString& code)
{
    if (!menu)
        return;
    menu->addSeparator();
    menu->addAction(referenceAction(menu, code));
}

void smdi_AddReferenceAction(QMdiSubWindow* frame, const QString& code)
{
    smdi_AddReferenceItem(frame ? frame->systemMenu() : nullptr, code);
}
QMdiArea* smdi_Area() { return g_area; }

QList<TQorScreen*> smdi_Screens()
{
    QList<TQorScreen*> out;
    if (!g_area)
        return out;
    // Sub-windows whose content is not a TQorScreen are left out.
    for (QMdiSubWindow* w : g_area->subWindowList(QMdiArea::CreationOrder))
        if (auto* s = qobject_cast<TQorScreen*>(w->widget()))
            out << s;
    return out;
}

// Does nothing for a null screen or one outside a frame, since smdi_FrameOf then finds none.
void smdi_BringForward(TQorScreen* screen)
{
    place(screen, 10, 0);
    if (QMdiSubWindow* f = smdi_FrameOf(screen)) {
        f->show();
        g_area->setActiveSubWindow(f);
        screen->Activated();
    }
}

// The answer true means only that an open screen was reactivated. False covers a newly opened
// screen as well as an unknown code, a missing area or a failed creation, so callers cannot read
// it as an error.
bool smdi_OpenForm(const QString& code, bool alwaysNew, const QString& placement)
{
    if (!g_area || !scr_Registered(code))
        return false;
    if (!alwaysNew) {
        for (TQorScreen* s : smdi_Screens()) {
            if (s->ScreenCode() != code)
                continue;
            if (placement == "L")
                smdi_BringForward(s);
            else {
                // A reused screen is placed by its present height: with an area 700 high and a
                // frame 500 high, placement "1" gives top 110. A new screen gets the fixed tops
                // further down.
                QMdiSubWindow* f = smdi_FrameOf(s);
                if (placement.isEmpty())
                    place(s, 5, 0);
                else if (placement == "1")
                    place(s, (g_area->viewport()->height() - f->height()) / 2 + 10, 10);
                else
                    place(s, (g_area->viewport()->height() - f->height()) / 2 + 15, 20);
                f->show();
                g_area->setActiveSubWindow(f);
                s->Activated();
            }
            return true;
        }
    }
    // Counted before creation, so a failed creation still uses up a number.
    ++xFormCount;
    TQorScreen* s = scr_Create(code);
    if (!s)
        return false;
    s->Hint = QString::number(xFormCount);
    // A screen that sets its own size opens at that size, in its frame.
    const QSize designed = s->testAttribute(Qt::WA_Resized) ? s->size() : QSize();
    // The designed size has to be read before this call, because the frame's layout manages the
    // screen's size from here on.
    QMdiSubWindow* f = g_area->addSubWindow(s);
    f->setAttribute(Qt::WA_DeleteOnClose);
    smdi_AddReferenceAction(f, code);
    f->adjustSize();
    // The difference of the two size hints is what the frame adds around the screen. With hints of
    // 416 by 338 and 400 by 300, a designed 800 by 600 opens in a frame of 816 by 638, and never
    // smaller than adjustSize made it.
    if (designed.isValid())
        f->resize((designed + (f->sizeHint() - s->sizeHint())).expandedTo(f->size()));
    const int top = placement == "L" ? 10 : placement.isEmpty() ? 5 : placement == "1" ? 50 : 80;
    // Sizing comes before placing, because place centres by the frame's final width.
    smdi_FitToArea(f, top);
    place(s, top, placement == "L" || placement.isEmpty() ? 0 : 20);
    s->show();
    f->show();
    g_area->setActiveSubWindow(f);
    s->Activated();
    smdi_AddOpenForm(placement == "L" ? code : s->objectName());
    return false;
}

void smdi_AddOpenForm(const QString& formName)
{
    // Takes the title left in xOpenFormTitle, which must be set before the screen opens; clearing
    // it keeps the next screen from inheriting it.
    xOpenForms.append(TOpenForm{xOpenFormTitle, formName, xFormCount});
    xOpenFormTitle.clear();
}

void smdi_RemoveOpenForm(const QString& numberText)
{
    if (numberText.trimmed().isEmpty())
        return;
    // Text that is not a number changes nothing; " 12 " is read as 12.
    bool ok = false;
    const int number = numberText.trimmed().toInt(&ok);
    if (!ok)
        return;
    for (int i = int(xOpenForms.size()) - 1; i >= 0; --i)
        if (xOpenForms[i].FormNumber == number) {
            xOpenForms.removeAt(i);
            return;
        }
}

void smdi_SetClosePause(int ms) { g_closePause = ms; }

void smdi_CloseAllForms()
{
    if (!g_area)
        return;
    // The list is a copy, so closing windows does not disturb the loop. The pause blocks the
    // calling thread, and a value of 0 or less switches it off.
    for (QMdiSubWindow* w : g_area->subWindowList(QMdiArea::CreationOrder)) {
        w->close();
        if (g_closePause > 0)
            QThread::msleep(g_closePause);
    }
}

void smdi_SetButtonsHook(void (*hook)(bool, bool, bool)) { g_buttonsHook = hook; }

namespace {
std::function<void(const QString&)>& outputNoticeHook()
{
    // A function-local static is built on first use, so a hook can be set even during static
    // initialisation elsewhere.
    static std::function<void(const QString&)> hook;
    return hook;
}
} // namespace

void smdi_SetOutputNoticeHook(std::function<void(const QString& text)> hook) { outputNoticeHook() = std::move(hook); }

void smdi_OutputNotice(const QString& text)
{
    if (outputNoticeHook())
        outputNoticeHook()(text);
}

void smdi_SetMainButtons(const QString& mask)
{
    // "YNY" enables print and Excel but not grid. A missing character or a lower-case "y" counts
    // as off.
    g_print = mask.size() > 0 && mask[0] == 'Y';
    g_grid = mask.size() > 1 && mask[1] == 'Y';
    g_excel = mask.size() > 2 && mask[2] == 'Y';
    if (g_buttonsHook)
        g_buttonsHook(g_print, g_grid, g_excel);
}

bool smdi_PrintEnabled() { return g_print; }
bool smdi_GridEnabled() { return g_grid; }
bool smdi_ExcelEnabled() { return g_excel; }

// Words are matched exactly, including case. SendToolbarCommand relies on 0 meaning that there is
// nothing to send.
int smdi_CommandCode(const QString& command)
{
    static const struct {
        const char* word;
        int code;
    } commands[] = {{"PRINT", 124},    {"GRIDCUSTOM", 125}, {"GRIDEXCEL", 126}, {"GRIDRESTORE", 127},
                    {"FIND", 128},     {"FIRST", 129},      {"PREVIOUS", 130},  {"NEXT", 131},
                    {"LAST", 132},     {"GRIDGROUP", 133},  {"GRIDCOLSORT", 134}};
    for (const auto& c : commands)
        if (command == QLatin1String(c.word))
            return c.code;
    return 0;
}

void SendToolbarCommand(const QString& command)
{
    const int code = smdi_CommandCode(command);
    if (!g_area || code == 0)
        return;
    // currentSubWindow still answers when the application is not the active one, where
    // activeSubWindow may give nothing.
    QMdiSubWindow* active = g_area->currentSubWindow();
    if (!active)
        return;
    if (auto* s = qobject_cast<TQorScreen*>(active->widget()); s && s->HasCommands)
        s->CommandKey(code);
}
