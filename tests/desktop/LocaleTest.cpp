/*
 * Checks which locale name wins among three environment values passed as arguments, so the real
 * environment plays no part: an empty string counts as unset just like null, and "C" comes out
 * when none is set.
 */
#include <gtest/gtest.h>

#include "platform/desktop/Locale.h"

namespace brevak {
namespace {

TEST(LocaleTest, TakesTheFirstSetVariableInPosixOrder)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "zh_TW.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"},
        {"", "zh_TW.UTF-8", "en_US.UTF-8", "zh_TW.UTF-8"},
        {nullptr, nullptr, "zh_CN.UTF-8", "zh_CN.UTF-8"},
        {nullptr, "", "", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(LocaleNameFrom(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

}  // namespace
}  // namespace brevak
