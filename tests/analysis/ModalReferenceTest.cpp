// The modal editors of stock analysis offer the technical reference of their
// own screen code on their window menu, and it opens on that screen's notes.
#include "SysMessages.h"
#include "TestEnv.h"
#include "forms/QOR710.h"
#include "forms/STK119A.h"
#include "forms/STK124A.h"
#include "forms/STK124B.h"
#include "forms/STK156A.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ModalReference, EveryModalEditorOffersTheReferenceOfItsOwnCode)
{
    TestEnv env;
    env.common->exec("INSERT INTO vcHelpHdr (FormCode, Description, Notes) VALUES "
                     " ('STK119A', 'Alternate supplier editor', 'a'), ('STK124A', 'Debtor item sales', 'b'),"
                     " ('STK124B', 'Debtor item documents', 'c'), ('STK156A', 'Manufacturer item editor', 'd')");
    // The reference window itself, as the seam would show it: what it reads
    // for the code it was asked for.
    QString description;
    env.dialogs.answering.insert("QOR710", [&](const TDialogRequest& r) {
        TfrmQOR710 w;
        w.xFormCode = r.field("xFormCode");
        w.show();
        description = w.edDescription->text();
        w.close();
        return TDialogAnswer{};
    });

    const struct {
        const char* code;
        std::function<TModalScreen*()> make;
        const char* description;
    } screens[] = {
        {"STK119A", [] { return new TfrmSTK119A; }, "Alternate supplier editor"},
        {"STK124A", [] { return new TfrmSTK124A; }, "Debtor item sales"},
        {"STK124B", [] { return new TfrmSTK124B; }, "Debtor item documents"},
        {"STK156A", [] { return new TfrmSTK156A; }, "Manufacturer item editor"},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.code);
        std::unique_ptr<TModalScreen> editor(s.make());
        EXPECT_EQ(editor->ScreenCode(), s.code);
        QMenu* menu = editor->SystemMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_TRUE(menu->actions().first()->isSeparator());
        QAction* reference = menu->findChild<QAction*>("acParamMaintenance");
        ASSERT_EQ(reference, menu->actions().last());
        EXPECT_EQ(reference->text(), "Technical Reference");

        const int before = env.dialogs.count("QOR710");
        description.clear();
        reference->trigger();
        ASSERT_EQ(env.dialogs.count("QOR710"), before + 1);
        EXPECT_EQ(env.dialogs.last().field("xFormCode"), s.code);
        EXPECT_EQ(description, s.description);
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

} // namespace
