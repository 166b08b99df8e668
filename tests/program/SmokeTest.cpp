// The whole program, walked: the real main window, logged in on a copy of
// the demo databases, opens every menu item; on every screen it runs every
// button, tool-bar and menu action, tab and grid row that opens another
// screen, reads, prints or previews, and does the same on the screens those
// open. A crash or sanitizer report ends the run; an error screen, a screen
// that does not open or will not close fails the test, named by its menu
// path and action.
#include "DemoProgramSupport.h"
#include "REP000.h"
#include "REP000A.h"
#include "SysFuncCorvane.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "SysReportDevice.h"
#include "SysScreen.h"
#include "SysStatusBar.h"
#include "forms/MAIN000.h"
#include "platform/Launcher.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Screens opened from a menu item are depth 0. Actions run on screens down
// to kDeepestWalked; the screens those open are opened and closed.
constexpr int kDeepestWalked = 1;
// A bound on the actions of one screen, so a screen that keeps making new
// buttons cannot hold the walk.
constexpr int kMaxActionsPerScreen = 80;

// Error screens that the demo data rightly brings up: the program's own
// refusals for a peer the demo does not configure. The action's caption
// and a part of the message.
const struct {
    const char* action;
    const char* message;
} kExpectedErrors[] = {
    {"Check for New Files", "The FTP host address or port is not valid"},
};

// Dialog kinds that would leave the session or the program: answered
// "CANCEL" without showing anything.
const char* const kRefusedKinds[] = {"CMN012", "CMN994", "CMN997", "CMN998", "CMN999", "CMN999A", "CMN999B",
                                     "CMN999C", "CMN999D", "CMN999E"};

// Captions of buttons that close their screen, leave the program or the
// session: the walk closes screens itself.
bool isLeaving(const QString& caption, const QString& name)
{
    static const QStringList words = {"exit", "close", "cancel", "quit", "log out", "logout", "log off",
                                      "switch", "modules", "abort"};
    static const QStringList names = {"btnexit", "btnclose", "btncancel", "btnquit", "btnlogout", "btnabort"};
    const QString c = caption.toLower();
    for (const QString& w : words)
        if (c == w || c.startsWith(w + ' '))
            return true;
    return names.contains(name.toLower());
}

// Captions that end a modal screen by accepting it: run last.
bool isAccepting(const QString& caption)
{
    static const QStringList words = {"ok", "save", "accept", "select", "done", "apply", "yes", "continue",
                                      "update", "process", "post"};
    const QString c = caption.toLower();
    for (const QString& w : words)
        if (c == w || c.startsWith(w + ' '))
            return true;
    return false;
}

QString clean(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove('&');
    caption.replace('\x01', '&');
    return caption.simplified();
}

struct NoLaunch : plat::Launcher {
    NoLaunch() { plat::SetLauncher(this); }
    ~NoLaunch() override { plat::SetLauncher(nullptr); }
    bool Start(const QString& p, const QStringList& a) override
    {
        calls << p + ' ' + a.join(' ');
        return true;
    }
    bool Open(const QString& path) override
    {
        calls << "open " + path;
        return true;
    }
    bool StartWithEnvironment(const QString& p, const QStringList& a, const QMap<QString, QString>&) override
    {
        return Start(p, a);
    }
    QStringList calls;
};

// One thing the walk can do on a screen.
struct TCandidate {
    QString key;     // identity across re-collections
    QString label;   // as the failure names it
    QPointer<QObject> target;
    std::function<void()> fire;
    int order = 0;   // 0 first; 1 accepting a modal screen
};

class SmokeWalk : public QObject, public TDialogHost {
public:
    SmokeWalk(TfrmMAIN000& main) : m_main(main)
    {
        m_previous = dlg_Host();
        dlg_SetHost(nullptr);
        m_real = dlg_Host();
        dlg_SetHost(this);
        qApp->installEventFilter(this);
    }
    ~SmokeWalk() override
    {
        qApp->removeEventFilter(this);
        dlg_SetHost(m_previous);
    }

    struct TFault {
        QString where, what;
    };
    QList<TFault> faults;
    QStringList notes;   // messages, warnings and outside dialogs met on the way
    int screens = 0, actions = 0, questions = 0;
    QSet<QString> screenKinds;

    // Opens every item of a menu and its sub-menus.
    void WalkMenu(QMenu* menu, const QStringList& path)
    {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QStringList here = path + QStringList{clean(a->text())};
            if (a->menu())
                WalkMenu(a->menu(), here);
            else
                openMenuItem(a, here);
        }
    }

    // Runs one command of the main window itself and walks what it opens.
    void WalkMainCommand(const QString& caption, const std::function<void()>& fire)
    {
        m_path = {QStringLiteral("Main window")};
        TCandidate c;
        c.key = c.label = caption;
        c.fire = fire;
        runAction(c, -1);
        m_path.clear();
    }

    TDialogAnswer Show(const TDialogRequest& r) override
    {
        TDialogAnswer a;
        const QString text = (r.field("xMessage") + r.field("xWarning") + r.field("xQuestion")).simplified();
        // A text that names a system or SQL error, or the general number that
        // the guard, a failed statement and an unforeseen state show, is a
        // fault whatever the dialog; a numbered message of the program's own
        // is a refusal.
        const bool faulty = TDialogAnswerer::reportsFault(r);
        if (faulty) {
            bool expected = false;
            for (const auto& e : kExpectedErrors)
                expected = expected || (m_current.contains(" > " + QLatin1String(e.action)) && text.contains(QLatin1String(e.message)));
            if (expected)
                note(TDialogAnswerer::describe(r));
            else
                fault(TDialogAnswerer::describe(r));
        }
        if (r.Kind == "ERROR") {
            if (!faulty)
                note(TDialogAnswerer::describe(r));
            return a;
        }
        if (r.Kind == "INPUTBOX") {
            a.Result = r.field("xDefault");
            return a;
        }
        if (r.Kind == "YESNO" || r.Kind == "PRINT") {
            ++questions;
            a.Result = m_answer;
            return a;
        }
        if (r.Kind == "INFORMATION" || r.Kind == "MESSAGE" || r.Kind == "WARNING" || r.Kind == "MESSAGEBOX" ||
            r.Kind == "SECURITY") {
            if (!faulty)
                note(r.Kind + ": " + text);
            return a;
        }
        for (const char* refused : kRefusedKinds)
            if (r.Kind == QLatin1String(refused)) {
                a.Result = QStringLiteral("CANCEL");
                return a;
            }
        // A modal screen: the real one, walked when it shows, unless it would
        // be deeper than the walk goes or no screen exists for the kind.
        dlg_SetHost(nullptr);
        const bool exists = dlg_CanShow(r.Kind);
        dlg_SetHost(this);
        if (!exists || m_depth + 1 > kDeepestWalked + 1) {
            a.Result = QStringLiteral("CANCEL");
            return a;
        }
        screenKinds.insert(r.Kind);
        return m_real->Show(r);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const bool modal = w->isWindow() && w->windowModality() != Qt::NonModal;
            if ((modal || qobject_cast<QMenu*>(w)) && !qobject_cast<QProgressDialog*>(w)) {
                // Runs inside the modal loop the window is about to enter;
                // a screen that lets events through while it shows is
                // looked at again once that loop runs.
                scheduleModal(w, QThread::currentThread()->loopLevel(), 0);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fault(const QString& what)
    {
        faults << TFault{m_current, what};
        std::fprintf(stderr, "smoke: FAULT at %s: %s\n", qPrintable(m_current), qPrintable(what));
    }
    void note(const QString& what)
    {
        const QString line = m_current + ": " + what;
        if (!notes.contains(line))
            notes << line;
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    static QList<QPointer<TQorScreen>> openScreens()
    {
        QList<QPointer<TQorScreen>> l;
        for (TQorScreen* s : smdi_Screens())
            l << s;
        return l;
    }

    void openMenuItem(QAction* item, const QStringList& path)
    {
        m_path = path;
        m_current = path.join(" > ");
        std::fprintf(stderr, "smoke: %s\n", qPrintable(m_current));
        if (!item->isEnabled()) {
            fault("the menu item is disabled for the demo user");
            return;
        }
        const auto before = openScreens();
        const int modalsBefore = m_modalsShown;
        item->trigger();
        settle();
        const int opened = walkNewScreens(before, -1);
        if (opened == 0 && m_modalsShown == modalsBefore) {
            m_current = path.join(" > ");
            fault("the screen did not open");
        }
        m_path.clear();
    }

    // Walks and closes the screens that were not open before; answers how
    // many there were.
    int walkNewScreens(const QList<QPointer<TQorScreen>>& before, int fromDepth)
    {
        int n = 0;
        for (TQorScreen* s : smdi_Screens()) {
            if (before.contains(s))
                continue;
            ++n;
            QPointer<TQorScreen> p(s);
            walk(s, s->ScreenCode(), fromDepth + 1);
            if (!p)
                continue;
            const QString where = m_current;
            m_current = (m_path + QStringList{s->ScreenCode()}).join(" > ");
            p->close();
            settle();
            if (p && p->isVisible())
                fault("the screen does not close");
            m_current = where;
        }
        return n;
    }

    void scheduleModal(QPointer<QWidget> w, int showLevel, int tries)
    {
        QTimer::singleShot(0, w, [this, w, showLevel, tries] {
            if (w && QThread::currentThread()->loopLevel() <= showLevel && tries < 1000)
                scheduleModal(w, showLevel, tries + 1);
            else
                handleModal(w);
        });
    }

    // A modal window entered its loop: walk it when it is one of ours and
    // not too deep, then end it.
    void handleModal(QPointer<QWidget> w)
    {
        if (!w || !w->isVisible() || m_inModal.contains(w.data()))
            return;
        ++m_modalsShown;
        if (auto* menu = qobject_cast<QMenu*>(w.data())) {
            menu->close();
            return;
        }
        m_inModal.insert(w.data());
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        if (!cls.startsWith(QLatin1String("Tfrm")))
            note("a dialog outside the dialog seam: " + cls + " \"" + w->windowTitle() + "\"");
        else
            walk(w, cls.mid(4), m_depth + 1);
        m_inModal.remove(w.data());
        if (!w || !w->isVisible())
            return;
        if (auto* d = qobject_cast<QDialog*>(w.data()))
            d->reject();
        settle();
        if (w && w->isVisible())
            w->hide();
    }

    // The screen or modal window that holds a widget.
    static QWidget* ownerOf(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<TQorScreen*>(p) || p->isWindow())
                return p;
        return nullptr;
    }
    // Whether a button is part of a compound Qt widget (spin boxes, tab bar
    // arrows, calendars, combo boxes) rather than a command of the screen.
    static bool isInternal(QWidget* w, QWidget* owner)
    {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return true;
        for (QWidget* p = w->parentWidget(); p && p != owner; p = p->parentWidget())
            if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QTabBar*>(p) || qobject_cast<QCalendarWidget*>(p) ||
                qobject_cast<QComboBox*>(p) || qobject_cast<QLineEdit*>(p) || qobject_cast<QScrollBar*>(p) ||
                qobject_cast<QAbstractItemView*>(p) || qobject_cast<QMdiSubWindow*>(p))
                return true;
        return false;
    }

    QList<TCandidate> collect(QWidget* screen, bool modal)
    {
        QList<TCandidate> list;
        auto addAction = [&](QAction* a, const QString& prefix) {
            if (a->isSeparator() || !a->isEnabled() || !a->isVisible() || a->menu())
                return;
            const QString caption = clean(a->text());
            if (isLeaving(caption, a->objectName()))
                return;
            QPointer<QAction> p(a);
            list << TCandidate{"action|" + prefix + caption + "|" + a->objectName(), prefix + caption, a,
                               [p] {
                                   if (p)
                                       p->trigger();
                               },
                               0};
        };
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
            if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b))
                continue;
            if (ownerOf(b) != screen || isInternal(b, screen) || !b->isVisible() || !b->isEnabled())
                continue;
            auto* tool = qobject_cast<QToolButton*>(b);
            if (tool && tool->defaultAction()) {
                addAction(tool->defaultAction(), QString());
                continue;
            }
            QMenu* menu = tool ? tool->menu() : static_cast<QPushButton*>(b)->menu();
            QString caption = clean(b->text());
            if (caption.isEmpty())
                caption = b->toolTip().simplified();
            if (caption.isEmpty())
                caption = b->objectName();
            // A "..." button is named by its hint.
            if (!caption.contains(QRegularExpression(QStringLiteral("\\w"))) && !b->toolTip().isEmpty())
                caption += " [" + b->toolTip().simplified() + "]";
            if (menu) {
                for (QAction* a : menu->actions())
                    addAction(a, caption + " > ");
                continue;
            }
            if (isLeaving(caption, b->objectName()))
                continue;
            QPointer<QAbstractButton> p(b);
            list << TCandidate{"button|" + caption + "|" + b->objectName(), caption, b,
                               [p] {
                                   if (p)
                                       p->click();
                               },
                               modal && isAccepting(caption) ? 1 : 0};
        }
        for (QMenuBar* bar : screen->findChildren<QMenuBar*>()) {
            if (ownerOf(bar) != screen)
                continue;
            std::function<void(QMenu*, QString)> walkMenu = [&](QMenu* m, const QString& prefix) {
                for (QAction* a : m->actions()) {
                    if (a->menu())
                        walkMenu(a->menu(), prefix + clean(a->text()) + " > ");
                    else
                        addAction(a, prefix);
                }
            };
            for (QAction* a : bar->actions())
                if (a->menu())
                    walkMenu(a->menu(), clean(a->text()) + " > ");
        }
        for (QTabWidget* tabs : screen->findChildren<QTabWidget*>()) {
            if (ownerOf(tabs) != screen || !tabs->isVisible())
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i))
                    continue;
                const QString caption = "tab " + clean(tabs->tabText(i));
                QPointer<QTabWidget> p(tabs);
                list << TCandidate{"tab|" + tabs->objectName() + "|" + caption, caption, tabs, [p, i] {
                                       if (p)
                                           p->setCurrentIndex(i);
                                   }};
            }
        }
        for (QAbstractItemView* view : screen->findChildren<QAbstractItemView*>()) {
            if (ownerOf(view) != screen || !view->isVisible() || !view->model() || view->model()->rowCount() == 0 ||
                qobject_cast<QComboBox*>(view->parentWidget()))
                continue;
            QString name = view->objectName();
            if (name.isEmpty() && view->parentWidget())
                name = view->parentWidget()->objectName();
            const QString caption = "double-click row 1 of " + (name.isEmpty() ? QStringLiteral("the grid") : name);
            QPointer<QAbstractItemView> p(view);
            list << TCandidate{"grid|" + caption, caption, view, [p] {
                                   if (!p)
                                       return;
                                   const QModelIndex i = firstCell(p);
                                   if (!i.isValid())
                                       return;
                                   p->scrollTo(i);
                                   QTest::mouseDClick(p->viewport(), Qt::LeftButton, {}, p->visualRect(i).center());
                               }};
        }
        // The main window's tool buttons act on the active child screen.
        if (auto* s = qobject_cast<TQorScreen*>(screen)) {
            for (const char* name : {"btnMainPrint", "btnMainGridExcel", "btnMainGridCustom", "btnMainGridGroupBox",
                                     "btnMainGridColSort", "btnMainGridRestore"}) {
                QToolButton* b = m_main.Button(QString::fromLatin1(name));
                if (!b || !b->isEnabled())
                    continue;
                QPointer<QToolButton> p(b);
                QPointer<TQorScreen> ps(s);
                const QString caption = "tool bar " + b->text();
                list << TCandidate{"main|" + caption, caption, b, [p, ps] {
                                       if (!p || !ps)
                                           return;
                                       if (auto* f = qobject_cast<QMdiSubWindow*>(ps->parentWidget()))
                                           f->mdiArea()->setActiveSubWindow(f);
                                       p->click();
                                   }};
            }
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const TCandidate& a, const TCandidate& b) { return a.order < b.order; });
        return list;
    }

    static QModelIndex firstCell(QAbstractItemView* view)
    {
        QAbstractItemModel* m = view->model();
        if (!m || m->rowCount() == 0)
            return {};
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(0, c);
            if (!view->visualRect(i).isEmpty() || c == m->columnCount() - 1)
                return i;
        }
        return m->index(0, 0);
    }

    // Every grid of the screen with rows gets its first row current, so
    // actions on "the selected row" have one.
    static void selectFirstRows(QWidget* screen)
    {
        for (QAbstractItemView* view : screen->findChildren<QAbstractItemView*>()) {
            if (ownerOf(view) != screen || !view->isVisible() || !view->model() ||
                qobject_cast<QComboBox*>(view->parentWidget()) || view->currentIndex().isValid())
                continue;
            const QModelIndex i = firstCell(view);
            if (i.isValid())
                view->setCurrentIndex(i);
        }
    }

    // Runs the actions of one screen (or modal window).
    void walk(QWidget* screen, const QString& name, int depth)
    {
        ++screens;
        QPointer<QWidget> w(screen);
        const QStringList outerPath = m_path;
        const QString outerCurrent = m_current;
        const int outerDepth = m_depth;
        m_path << name;
        m_depth = depth;
        m_current = m_path.join(" > ");
        std::fprintf(stderr, "smoke: %s (depth %d)\n", qPrintable(m_current), depth);
        const bool modal = screen->isWindow();
        QSet<QString> tried;
        for (int n = 0; depth <= kDeepestWalked && n < kMaxActionsPerScreen && w && w->isVisible(); ++n) {
            selectFirstRows(w);
            const QList<TCandidate> list = collect(w, modal);
            const TCandidate* next = nullptr;
            for (const TCandidate& c : list)
                if (!tried.contains(c.key)) {
                    next = &c;
                    break;
                }
            if (!next)
                break;
            const TCandidate c = *next;
            tried.insert(c.key);
            runAction(c, depth);
        }
        m_path = outerPath;
        m_current = outerCurrent;
        m_depth = outerDepth;
    }

    void runAction(const TCandidate& c, int depth)
    {
        const QString where = m_path.join(" > ") + " > " + c.label;
        for (const char* answer : {"YES", "NO"}) {
            m_answer = QString::fromLatin1(answer);
            m_current = where + (m_answer == "NO" ? " (answered No)" : "");
            std::fprintf(stderr, "smoke: %s\n", qPrintable(m_current));
            ++actions;
            const int asked = questions;
            const auto before = openScreens();
            c.fire();
            settle();
            walkNewScreens(before, depth);
            // A question asked: the same action once more, answered No.
            if (questions == asked || !c.target)
                break;
            if (auto* wt = qobject_cast<QWidget*>(c.target.data()); wt && (!wt->isVisible() || !wt->isEnabled()))
                break;
            if (auto* a = qobject_cast<QAction*>(c.target.data()); a && !a->isEnabled())
                break;
        }
        m_answer = QStringLiteral("YES");
        m_current = m_path.join(" > ");
    }

    TfrmMAIN000& m_main;
    TDialogHost* m_previous;
    TDialogHost* m_real;
    QString m_answer = QStringLiteral("YES");
    QStringList m_path;
    QString m_current;
    int m_depth = -1;
    int m_modalsShown = 0;
    QSet<QWidget*> m_inModal;
};

// The program as qorPOS starts it, logged in silently with the demo user on
// a fresh copy of the demo databases.
class SmokeProgram : public demoprog::TDemoProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_printDir.isValid());
        slips = printToFile();
        ASSERT_FALSE(slips.isEmpty());
        smdi_SetClosePause(0);
        xOpenForms.clear();
        // Files the program names without a folder (a batch export with no
        // export folder set) land in the temporary folder.
        m_cwd = QDir::currentPath();
        QDir::setCurrent(m_printDir.path());

        rep_ViewerHook = [this](TfrmREP000&) { ++previews; };
        rep_PrintDevice = [this](const TRepDocument& doc, const QString&, QString* error) {
            ++reportsPrinted;
            return rep_WritePdf(doc, m_printDir.filePath(QStringLiteral("report-%1.pdf").arg(reportsPrinted)), error);
        };
        rep_OpenFile = [](const QString&) {};
        rep_CloudDownload = [](const QString&, const QString&) { return false; };
        rep_MailScreenHook = [](TfrmREP000A&) {};

        prog_WireMainWindow(main);
        main.Arguments = {"DEMO", "DEMO1", QString::number(entry)};
        ASSERT_TRUE(main.FormShow()) << env.dialogs.described().join("\n").toStdString();
        main.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        rep_ViewerHook = nullptr;
        rep_MailScreenHook = nullptr;
        smdi_SetClosePause(500);
        if (!m_cwd.isEmpty())
            QDir::setCurrent(m_cwd);
    }

    QTemporaryDir m_printDir;
    QString m_cwd;
    NoLaunch launcher;
    TfrmMAIN000 main;
    QString slips;
    int previews = 0, reportsPrinted = 0;

    // What the walk reached and met; each fault fails the test.
    void report(const SmokeWalk& walk, const char* name)
    {
        EXPECT_TRUE(smdi_Screens().isEmpty()) << "a screen was left open";
        std::printf("[ smoke    ] %s: %d screens (%d modal kinds), %d actions, %d questions, %d previews, "
                    "%d reports printed, slips %s\n",
                    name, walk.screens, int(walk.screenKinds.size()), walk.actions, walk.questions, previews,
                    reportsPrinted, QFile::exists(slips) ? "printed" : "none");
        for (const QString& n : walk.notes)
            std::printf("[ met      ] %s\n", qPrintable(n));
        for (const QString& c : launcher.calls)
            std::printf("[ launched ] %s\n", qPrintable(c));
        for (const auto& f : walk.faults)
            ADD_FAILURE() << f.where.toStdString() << ": " << f.what.toStdString();
        // The walk leaves the session usable.
        EXPECT_FALSE(main.Closing());
    }
};

class Smoke : public SmokeProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(Smoke, EveryScreenOfTheMenu)
{
    auto* menu = main.menuBar()->findChild<QMenu*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(menu, nullptr) << GetParam();
    SmokeWalk walk(main);
    walk.WalkMenu(menu, {clean(menu->title())});
    report(walk, GetParam());
}

// The main window's own commands that open a screen: system information,
// release notes, the open-screens list, tile and cascade over two open
// screens, the day-end logs and the trigger alerts. The module, database
// and company switches, the outside programs and Exit stay out.
TEST_F(SmokeProgram, MainWindowCommands)
{
    SmokeWalk walk(main);
    for (const char* name : {"btnSystemInfo", "btnRelease"})
        walk.WalkMainCommand(main.Button(name)->toolTip(), [this, name] { main.Button(name)->click(); });
    main.OpenChildForm(QStringLiteral("POS010"), QStringLiteral("Till Master Maintenance"));
    main.OpenChildForm(QStringLiteral("POS070"), QStringLiteral("Cashier Master Maintenance"));
    for (const char* name : {"btnMainForms", "btnMainTile", "btnMainCascade"})
        walk.WalkMainCommand(main.Button(name)->toolTip(), [this, name] { main.Button(name)->click(); });
    smdi_CloseAllForms();
    walk.WalkMainCommand(QStringLiteral("View Day-End Logs"), [this] { emit main.MessageStatusBar->PanelClick(2); });
    walk.WalkMainCommand(QStringLiteral("View Alerts"), [this] {
        main.findChild<QPushButton*>(QStringLiteral("btnViewOTLTrigs"))->click();
    });
    report(walk, "main window");
}

const char* const kTopMenus[] = {"MNU000_Transactions1", "MNU100_MasterFiles1", "MNU200_TillsCashup1",
                                 "MNU300_Utilities1"};

INSTANTIATE_TEST_SUITE_P(Program, Smoke, ::testing::ValuesIn(kTopMenus),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(7, std::string(info.param).size() - 8);
                         });

// Every menu of the menu bar but Exit is walked by one of the cases above.
TEST(SmokeMenus, EveryTopMenuIsWalked)
{
    TfrmMAIN000 main;
    QStringList walked, present;
    for (const char* m : kTopMenus)
        walked << QString::fromLatin1(m);
    for (QAction* a : main.menuBar()->actions())
        if (a->menu() && a->menu()->objectName() != "MNU900_Exit1")
            present << a->menu()->objectName();
    EXPECT_EQ(present, walked);
}

} // namespace
