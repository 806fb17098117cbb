#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fs/DataFolder.h"

namespace brevak {
namespace {

void Set(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(DataFolder, FollowsXdgThenHome)
{
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/conf", "/home/u", "/x/conf/Brevak-10800dpi/"},
        {"/x/conf/", "/home/u", "/x/conf/Brevak-10800dpi/"},
        {nullptr, "/home/u", "/home/u/.config/Brevak-10800dpi/"},
        {"", "/home/u", "/home/u/.config/Brevak-10800dpi/"},
        {"relative", "/home/u", "/home/u/.config/Brevak-10800dpi/"},  // invalid per XDG
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        Set("XDG_CONFIG_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    Set("XDG_CONFIG_HOME", "/x");
    EXPECT_EQ(ResolveDataFolder("/tmp/data"), "/tmp/data/");
    EXPECT_EQ(ResolveDataFolder("/tmp/data/"), "/tmp/data/");
    EXPECT_EQ(ResolveDataFolder(""), "/x/Brevak-10800dpi/");
}

}  // namespace
}  // namespace brevak
