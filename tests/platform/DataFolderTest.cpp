/*
 * Checks which folder the program's data goes to for given values of XDG_CONFIG_HOME and HOME, and
 * how an explicit choice overrides them. The environment belongs to the whole process, so guard
 * objects record both variables and put them back at the end of the inner block. The values taken
 * before that block are then compared with the current ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/fs/DataFolder.h"

namespace brevak {
namespace {

// A null value removes the variable, which is a different case from setting it to an empty text.
void Set(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// Puts the variables back as they were, so that later tests in the program see the real ones.
class SavedEnv {
public:
    explicit SavedEnv(const char* name) : name_(name)
    {
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~SavedEnv() { Set(name_, value_ ? value_->c_str() : nullptr); }
    const std::optional<std::string>& Value() const { return value_; }
    // A copy would restore the variable a second time, at a moment of its own.
    SavedEnv(const SavedEnv&) = delete;
    SavedEnv& operator=(const SavedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> value_;
};

std::optional<std::string> Get(const char* name)
{
    // The text is copied because a later setenv or unsetenv may invalidate what getenv returned.
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(DataFolder, FollowsXdgThenHome)
{
    const auto homeBefore = Get("HOME");
    const auto xdgBefore = Get("XDG_CONFIG_HOME");
    {
        const SavedEnv home("HOME");
        const SavedEnv xdg("XDG_CONFIG_HOME");
        // In this table nullptr means unset and "" means set but empty; both fall back to HOME.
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
        // An empty choice means the default folder, here built from the /x set above.
        EXPECT_EQ(ResolveDataFolder(""), "/x/Brevak-10800dpi/");
    }
    // The rest of the program sees the user's own folders again.
    EXPECT_EQ(Get("HOME"), homeBefore);
    EXPECT_EQ(Get("XDG_CONFIG_HOME"), xdgBefore);
}

}  // namespace
}  // namespace brevak
