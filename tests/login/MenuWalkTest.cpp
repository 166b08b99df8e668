// Every entry of the main window's menus and tool bar that belongs to the
// frame and its administration screens opens its screen: the real screen
// registered for it, shown modally or as a child window. Entries that open
// screens of subsystems not in this program yet are listed with the reason.
#include "SysAdminScreens.h"
#include "SysFuncGlobal.h"
#include "SysLogIn.h"
#include "SysLogInForms.h"
#include "SysMDI.h"
#include "SysMachine.h"
#include "SysScreen.h"
#include "SysStatusBar.h"
#include "SysSwitch.h"
#include "TestEnv.h"
#include "forms/MAIN000.h"
#include "platform/Launcher.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qor;

namespace {

struct NoLaunch : plat::Launcher {
    NoLaunch() { plat::SetLauncher(this); }
    ~NoLaunch() override { plat::SetLauncher(nullptr); }
    bool Start(const QString& p, const QStringList&) override
    {
        calls << p;
        return true;
    }
    QStringList calls;
};

// Runs an action and answers the name of the modal screen it opened (closed
// again at once), "" when none opened.
QString modalOpenedBy(const std::function<void()>& action)
{
    QString opened;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (opened.isEmpty())
                opened = d->objectName();
            d->reject();
        }
    });
    poll.start();
    action();
    poll.stop();
    return opened;
}

TEST(MenuWalk, EveryFrameEntryOpensItsScreen)
{
    TestEnv env{[] { TestEnv::Options o; o.connect = false; return o; }()};
    env.loadDemo();
    env.common->exec("INSERT INTO vcVersions (Suite, PgmName, Version) VALUES ('CORVANE', 'qorPOS', '" +
                     smc_GetEXEVersion() + "')");
    dlg_RegisterStandardScreens();
    sys_RegisterCoreScreens();
    slo_RegisterAdminScreens();
    smdi_SetClosePause(0);
    NoLaunch launcher;
    TfrmMAIN000 main;
    main.Hooks.SilentLogIn = sli_SilentLogIn;
    main.Hooks.SwitchDatabase = sli_SwitchDatabase;
    main.Arguments = QStringList{"DEMO", "DEMO1", "1"};
    ASSERT_TRUE(main.FormShow());
    main.show();
    dlg_SetHost(nullptr);   // the real screens from here on

    // the tool buttons and keys that open a modal screen of their own
    const struct {
        const char* entry;
        const char* screen;
    } modal[] = {
        {"btnSwopDatabase", "frmCMN994"}, {"btnSwopModules", "frmCMN998"}, {"btnSystemInfo", "frmCMN902"},
        {"btnMainForms", "frmCMN009"},    {"btnRelease", "frmCMN100"},    {"acSwopDatabase", "frmCMN994"}, {"acSwopModules", "frmCMN998"},
        {"acSwopCompany", "frmCMN997"},
    };
    for (const auto& m : modal) {
        SCOPED_TRACE(m.entry);
        const QString entry = QString::fromLatin1(m.entry);
        const QString opened = modalOpenedBy([&] {
            if (QToolButton* b = main.Button(entry))
                b->click();
            else
                main.MenuAction(entry)->trigger();
        });
        EXPECT_EQ(opened, m.screen);
    }

    // the outside programs of the tool bar start through the launcher
    main.Button("btnTeamViewer")->click();
    main.Button("btnInsights")->click();
    EXPECT_EQ(launcher.calls, (QStringList{"qorHELP", "qorIBI"}));

    // the day-end panel of the message bar opens the day-end log as a child
    emit main.MessageStatusBar->PanelClick(2);
    ASSERT_EQ(smdi_Screens().size(), 1);
    EXPECT_EQ(smdi_Screens().first()->ScreenCode(), "QOR126");
    // and every child window offers its technical reference
    QMdiSubWindow* frame = main.MdiArea()->subWindowList().first();
    QAction* reference = frame->systemMenu()->findChild<QAction*>("acParamMaintenance");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(modalOpenedBy([&] { reference->trigger(); }), "frmQOR710");

    // The entries below open screens of other subsystems or act on what is
    // open; none of them is a screen of the frame:
    // - every item of the Transactions, Master Files, Till & Cashup and
    //   Utilities menus: the point-of-sale, cash-office, voucher and analysis
    //   screens, registered by their own subsystems;
    // - print, grid, Excel, group, sort and restore: commands to the active
    //   screen; tile and cascade arrange the open screens; Exit closes.
    const QStringList exempt{"btnMainPrint",       "btnMainGridCustom", "btnMainGridExcel",
                             "btnMainGridGroupBox", "btnMainGridColSort", "btnMainGridRestore", "btnMainTile",
                             "btnMainCascade",    "btnMainClose",       "btnTeamViewer",     "btnInsights"};
    for (QToolButton* b : main.findChildren<QToolButton*>()) {
        if (b->objectName().startsWith("btn") && !b->objectName().startsWith("btnViewOTL") &&
            b->parentWidget() && b->parentWidget()->objectName() == "pnlMenuBar") {
            bool listed = exempt.contains(b->objectName());
            for (const auto& m : modal)
                listed = listed || b->objectName() == m.entry;
            EXPECT_TRUE(listed) << b->objectName().toStdString() << " is neither walked nor exempt";
        }
    }
    dlg_SetHost(&env.dialogs);
    smdi_CloseAllForms();
    smdi_SetClosePause(500);
}

} // namespace
