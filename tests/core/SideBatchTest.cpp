// A routine's own batch beside the caller's pending one.
#include "SysFuncGlobal.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qor;

namespace {

// Checks that a TSideBatch lends the shared batch xSQLMemo1 to a routine for one scope and that
// the caller's statements are back afterwards, whether the routine returns or throws.
TEST(SideBatch, TheCallersStatementsComeBackOnEveryExit)
{
    const struct {
        const char* name;
        TSideBatch::TStart start;
        bool throws;
        bool keep;
        QStringList inside;   // the batch as the routine finds it
        QStringList after;
    } cases[] = {
        {"fresh, thrown", TSideBatch::Fresh, true, false, {}, {"A ;", "B ;"}},
        {"fresh, returned", TSideBatch::Fresh, false, false, {}, {"A ;", "B ;"}},
        {"append, thrown", TSideBatch::Append, true, true, {"A ;", "B ;"}, {"A ;", "B ;"}},
        {"append, kept", TSideBatch::Append, false, true, {"A ;", "B ;"}, {"A ;", "B ;", "OWN ;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "NEW" drops what the previous case left, and sg_AddSQL adds the " ;" seen in the
        // expected lists.
        sg_AddSQL("A", "NEW");
        sg_AddSQL("B", "");
        auto routine = [&] {
            TSideBatch side(c.start);
            EXPECT_EQ(xSQLMemo1.Lines, c.inside);
            sg_AddSQL("OWN", "");
            if (c.throws)
                throw std::runtime_error("the routine failed");
            // A throw skips Keep, so the "append, thrown" row loses OWN although its keep is true.
            if (c.keep)
                side.Keep();
        };
        if (c.throws)
            EXPECT_THROW(routine(), std::runtime_error);
        else
            routine();
        EXPECT_EQ(xSQLMemo1.Lines, c.after);
    }
    // The batch is global and would otherwise reach the next test.
    sg_ClearSQL();
}

} // namespace
