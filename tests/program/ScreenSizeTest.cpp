// What a user sees first on the assembled program: every registered screen
// opens within the main window's free area on a 1280 x 800 screen, and the
// report viewer's bar fits such a screen.
#include "DemoProgramSupport.h"
#include "REP000.h"
#include "SysMDI.h"
#include "SysScreen.h"
#include "Screenshots.h"
#include "forms/MAIN000.h"
#include "../../src/analysis/forms/POS023.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QDir>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Spelling faults once seen in captions.
const char* const kMisspelt[] = {"Mainenance", "Exquiry", "Contriution", "Performace", "Verfication", "Commision"};

// What a screen shows as text: its title, labels, buttons, group and tab
// captions.
QStringList captions(QWidget* screen)
{
    // findChildren looks at every level and does not leave out hidden widgets, so text on tab
    // pages that are not in front is gathered too.
    QStringList out{screen->windowTitle()};
    for (const QLabel* l : screen->findChildren<QLabel*>())
        out << l->text();
    for (const QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        out << b->text() << b->toolTip();
    for (const QGroupBox* g : screen->findChildren<QGroupBox*>())
        out << g->title();
    for (const QTabWidget* t : screen->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    return out;
}

// The base has registered the screens and loaded the demo databases before main is built, and main
// is destroyed before the base takes its environment down.
class FirstLook : public demoprog::TDemoProgramTest {
protected:
    void SetUp() override
    {
        smdi_SetClosePause(0);
        prog_WireMainWindow(main);
        main.resize(1280, 800);
        main.Arguments = {"DEMO", "DEMO1", QString::number(entry)};
        // A failed log-in is fatal here: the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(main.FormShow()) << env.dialogs.described().join("\n").toStdString();
        main.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        smdi_CloseAllForms();
        // processEvents alone does not deliver deferred deletes, so they are sent by hand, for all
        // receivers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        smdi_SetClosePause(500);
    }
    TfrmMAIN000 main;
};

TEST_F(FirstLook, EveryScreenOpensWithinTheMainWindow)
{
    // Sub-window geometry is relative to the viewport, hence the origin at 0,0.
    const QRect free(QPoint(0, 0), main.MdiArea()->viewport()->size());
    ASSERT_GT(free.height(), 400);
    const QStringList codes = scr_RegisteredCodes();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_GT(codes.size(), 30);
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        xOpenFormTitle = code;
        // Cleared so that a failure lists this screen's dialogs and not those of earlier ones.
        env.dialogs.shown.clear();
        smdi_OpenForm(code, true, QStringLiteral("L"));
        QCoreApplication::processEvents();
        // Creation order puts the newest frame last, whatever the stacking order.
        const QList<QMdiSubWindow*> frames = main.MdiArea()->subWindowList(QMdiArea::CreationOrder);
        if (frames.isEmpty()) {
            ADD_FAILURE() << "the screen did not open: " << env.dialogs.described().join("; ").toStdString();
            continue;
        }
        QMdiSubWindow* frame = frames.last();
        // Touching the edge is allowed: in an area 1000 wide, a frame at x 0 passes with width
        // 1000 and fails with 1001.
        EXPECT_TRUE(free.contains(frame->geometry()))
            << "frame " << frame->width() << "x" << frame->height() << " at " << frame->x() << "," << frame->y()
            << " in " << free.width() << "x" << free.height();
        if (QWidget* screen = frame->widget()) {
            // A frame could fit merely by being shrunk, so the screen inside must keep its minimum
            // width.
            EXPECT_GE(screen->width(), screen->minimumSizeHint().width()) << "squeezed below its content";
            for (const QString& text : captions(screen))
                for (const char* fault : kMisspelt)
                    EXPECT_FALSE(text.contains(QLatin1String(fault), Qt::CaseInsensitive)) << text.toStdString();
        }
        // Compared as images, since the pixels matter and not whether both icons are the same
        // object.
        EXPECT_EQ(frame->windowIcon().pixmap(16).toImage(), main_ProgramIcon().pixmap(16).toImage())
            << "the program's own icon";
        if (code == "COF220" || code == "POS023" || code == "POS100" || code == "POS930")
            tst_KeepShot(frame, code);
        smdi_CloseAllForms();
        // A frame still awaiting deletion could be mistaken for the next screen's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Reads the launcher table without opening screens. A fault is found inside longer text and in
// either case, as in "PERFORMACE REPORT".
TEST_F(FirstLook, TheMenuIsSpeltRight)
{
    for (const TLauncherEntry& e : main_LauncherTable())
        for (const char* fault : kMisspelt) {
            EXPECT_FALSE(QString::fromLatin1(e.caption).contains(QLatin1String(fault), Qt::CaseInsensitive)) << e.caption;
            EXPECT_FALSE(QString::fromLatin1(e.title).contains(QLatin1String(fault), Qt::CaseInsensitive)) << e.title;
        }
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(FirstLook, HourlyStatsBringTheFirstHourWithTradeIntoView)
{
    xOpenFormTitle = "Hourly Sales Stats";
    smdi_OpenForm("POS023", true, "L");
    QCoreApplication::processEvents();
    auto* f = main.findChild<TfrmPOS023*>();
    ASSERT_NE(f, nullptr);
    f->edFromDate->setDate(f->edFromDate->date().addDays(-7));
    f->Extract();
    QCoreApplication::processEvents();
    // The row number is the hour. A missing cell, or text that is not a plain whole number, counts
    // as no trade; with no trade at all, first stays -1 and the assertion below stops the test.
    int first = -1;
    for (int h = 0; h < 24 && first < 0; ++h)
        if (f->grdLines->item(h, 1) && f->grdLines->item(h, 1)->text().trimmed().toInt() > 0)
            first = h;
    ASSERT_GE(first, 7) << "the demo trades in the day";
    // rowAt gives the row under a viewport pixel, or -1 when the rows end above it, so a negative
    // bottom means the last row is already in view.
    const int top = f->grdLines->rowAt(0);
    const int bottom = f->grdLines->rowAt(f->grdLines->viewport()->height() - 1);
    EXPECT_LE(top, first) << "the first hour with trade is in view";
    EXPECT_TRUE(bottom < 0 || bottom >= first) << "the first hour with trade is in view";
    // Two outcomes are right: all rows fit and nothing need scroll, or the top has moved down.
    // With 24 rows, top 0 and bottom 23 passes, top 6 and bottom 20 passes, but top 0 and bottom
    // 15 fails.
    const bool everyHourShows = top == 0 && (bottom < 0 || bottom == f->grdLines->rowCount() - 1);
    EXPECT_TRUE(everyHourShows || top > 0) << "the empty night hours are scrolled away";
    tst_KeepShot(f->parentWidget(), "POS023-extracted");
}

TEST_F(FirstLook, TheReportViewerFitsTheScreen)
{
    TfrmREP000 viewer;
    EXPECT_LE(viewer.minimumSizeHint().width(), 1280);
    // A maximised window would not keep the size set next.
    viewer.setWindowState(Qt::WindowNoState);
    viewer.resize(1280, 760);
    tst_KeepShot(&viewer, "REP000");
}

} // namespace
