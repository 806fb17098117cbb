/*
 * Checks the lookup of top-level windows by title against a private X server, for bare windows and
 * for windows inside a frame.
 */
#include <gtest/gtest.h>

#include "desktop/XvfbServer.h"
#include "platform/desktop/TopLevelWindows.h"

namespace brevak {
namespace {

TEST(TopLevelWindowsTest, FindsAWindowByItsExactTitle)
{
    XvfbServer server;
    if (server.DisplayName().empty())
        GTEST_SKIP() << "Xvfb is not available";
    const char* display = server.DisplayName().c_str();
    ASSERT_NE(server.Connection(), nullptr);
    EXPECT_FALSE(TopLevelWindowExists("Programmer V1.0.0", display));

    const unsigned long programmer = server.CreateTitledWindow("Programmer V1.0.0", true);
    server.CreateTitledWindow("Programmer", false);

    EXPECT_TRUE(TopLevelWindowExists("Programmer V1.0.0", display));
    EXPECT_TRUE(TopLevelWindowExists("Programmer", display));
    // A mere prefix of an existing title does not match.
    EXPECT_FALSE(TopLevelWindowExists("Programmer V1.0", display));

    // This is the outer frame's id; X destroys the titled child along with it.
    server.DestroyWindow(programmer);
    EXPECT_FALSE(TopLevelWindowExists("Programmer V1.0.0", display));
}

TEST(TopLevelWindowsTest, NoDisplayMeansNoWindow)
{
    EXPECT_FALSE(TopLevelWindowExists("Programmer V1.0.0", ":987654"));
}

}  // namespace
}  // namespace brevak
