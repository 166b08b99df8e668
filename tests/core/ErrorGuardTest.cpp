// The exception guard: an error raised in a screen's handler reaches the
// error screen and the program goes on.
#include "DataQuery.h"
#include "DialogAnswerer.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "forms/CMN003.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A screen whose Save button fails on its first two clicks.
class TfrmTST001 : public QWidget {
public:
    TfrmTST001()
    {
        btnSave = new QPushButton("Save", this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(btnSave);
        connect(btnSave, &QPushButton::clicked, this, [this] {
            sg_Guard("TST001", "btnSaveClick", [&] {
                ++attempts;
                if (attempts == 1)
                    throw EDatabaseError("SQL Error\rdeadlock detected");
                if (attempts == 2)
                    throw std::runtime_error("bad value");
                ++saved;
            });
        });
    }
    QPushButton* btnSave;
    int attempts = 0;
    int saved = 0;
};

// A widget whose own event handler raises: only the last guard catches it.
class ThrowingWidget : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override { throw EQorError("press failed"); }
};

} // namespace

TEST(ErrorGuard, ErrorInAButtonHandlerReachesTheErrorScreenAndTheProgramGoesOn)
{
    TDialogAnswerer answerer;
    TfrmTST001 screen;
    screen.show();

    QTest::mouseClick(screen.btnSave, Qt::LeftButton);
    ASSERT_EQ(answerer.count("ERROR"), 1);
    EXPECT_EQ(answerer.last().field("xErrorNo"), "999999");
    EXPECT_EQ(answerer.last().field("xMessage"), "\rSQL Error\rdeadlock detected");
    EXPECT_EQ(answerer.last().field("xPrgName"), "TST001");
    EXPECT_EQ(answerer.last().field("xRoutine"), "btnSaveClick");

    QTest::mouseClick(screen.btnSave, Qt::LeftButton);
    ASSERT_EQ(answerer.count("ERROR"), 2);
    EXPECT_EQ(answerer.last().field("xMessage"), "\rbad value");

    // The screen still works.
    QTest::mouseClick(screen.btnSave, Qt::LeftButton);
    EXPECT_EQ(screen.saved, 1);
    EXPECT_EQ(answerer.count("ERROR"), 2);
    EXPECT_TRUE(screen.isVisible());
}

TEST(ErrorGuard, GuardAnswersWhetherTheBodyRanToItsEnd)
{
    TDialogAnswerer answerer;
    EXPECT_TRUE(sg_Guard("TST", "ok", [] {}));
    EXPECT_FALSE(sg_Guard("TST", "int", [] { throw 42; }));
    ASSERT_EQ(answerer.count("ERROR"), 1);
    EXPECT_EQ(answerer.last().field("xMessage"), "\rUnknown error");
}

TEST(ErrorGuard, LastGuardCatchesWhatAnEventHandlerRaises)
{
    TDialogAnswerer answerer;
    ThrowingWidget screen;
    screen.resize(100, 100);
    screen.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), screen.mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    const bool delivered =
        sg_GuardNotify(&screen, &press, [&] { return QApplication::instance()->notify(&screen, &press); });
    EXPECT_FALSE(delivered);
    ASSERT_EQ(answerer.count("ERROR"), 1);
    EXPECT_EQ(answerer.last().field("xMessage"), "\rpress failed");
    EXPECT_EQ(answerer.last().field("xRoutine"), "Event MouseButtonPress");

    // A screen's error names the screen by its code.
    TfrmCMN003 box;
    QPushButton* inside = box.btnClose;
    sg_GuardNotify(inside, &press, []() -> bool { throw std::runtime_error("close failed"); });
    ASSERT_EQ(answerer.count("ERROR"), 2);
    EXPECT_EQ(answerer.last().field("xPrgName"), "CMN003");

    // Events that raise nothing pass through untouched.
    QEvent other(QEvent::User);
    EXPECT_TRUE(sg_GuardNotify(&screen, &other, [] { return true; }));
    EXPECT_EQ(answerer.count("ERROR"), 2);
}

TEST(ErrorGuard, AnErrorWhileShowingTheErrorScreenDoesNotLoop)
{
    // A host whose error screen itself raises an error through the guard.
    class FailingHost : public TDialogHost {
    public:
        TDialogAnswer Show(const TDialogRequest&) override
        {
            ++shown;
            sg_Guard("CMN001", "FormShow", [] { throw EQorError("paint failed"); });
            return TDialogAnswer();
        }
        int shown = 0;
    } host;
    TDialogHost* previous = dlg_Host();
    dlg_SetHost(&host);
    EXPECT_FALSE(sg_Guard("TST", "run", [] { throw EQorError("first"); }));
    dlg_SetHost(previous);
    EXPECT_EQ(host.shown, 2);   // the first error, and the failing screen's own once
}
