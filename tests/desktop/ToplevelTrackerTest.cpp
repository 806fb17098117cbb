// The foreign-toplevel event handler of the wlroots focus backend, fed what a compositor may
// send: ordinary focus changes, and input no compositor should send but one could.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/focus/ToplevelTracker.h"

namespace brevak {
namespace {

constexpr std::uint32_t kMaximized = 0, kActivated = 2, kFullscreen = 3;

class ToplevelTrackerTest : public ::testing::Test {
protected:
    // A toplevel as a compositor announces it: handle, app id, state, done.
    void Open(ToplevelTracker::Id id, const std::string& appId, bool activated = false)
    {
        t_.Added(id);
        t_.AppId(id, appId);
        SetActivated(id, activated);
    }
    void SetActivated(ToplevelTracker::Id id, bool activated)
    {
        std::vector<std::uint32_t> states{kMaximized};
        if (activated)
            states.push_back(kActivated);
        t_.State(id, states.data(), states.size() * sizeof(std::uint32_t));
        t_.Done(id);
    }
    // The change since the last call: "-" for none, "()" for nothing activated.
    std::string Change()
    {
        const auto c = t_.TakeChange();
        if (!c)
            return "-";
        return c->names.empty() ? "()" : c->names.front();
    }

    ToplevelTracker t_;
};

TEST_F(ToplevelTrackerTest, FollowsTheActivatedToplevelAndReportsEachChangeOnce)
{
    Open(1, "alpha", true);
    Open(2, "beta");
    EXPECT_EQ(Change(), "alpha");
    EXPECT_EQ(Change(), "-");
    // The compositor moves the focus in one batch: the old one loses it, the new one gains it.
    SetActivated(1, false);
    SetActivated(2, true);
    EXPECT_EQ(Change(), "beta");
    // Other states (fullscreen) do not move the focus.
    const std::uint32_t fullscreenActive[] = {kFullscreen, kActivated};
    t_.State(2, fullscreenActive, sizeof fullscreenActive);
    t_.Done(2);
    EXPECT_EQ(Change(), "-");
    // A new app id of the activated one counts as another application.
    t_.AppId(2, "beta-2");
    EXPECT_EQ(Change(), "-") << "taken before done";
    t_.Done(2);
    EXPECT_EQ(Change(), "beta-2");
}

TEST_F(ToplevelTrackerTest, NothingActivatedAndToplevelsWithoutAppIdReportNoName)
{
    Open(1, "alpha", true);
    EXPECT_EQ(Change(), "alpha");
    Open(2, "", true);  // no app_id event at all would do the same
    EXPECT_EQ(Change(), "()");
    SetActivated(2, false);
    SetActivated(1, false);
    EXPECT_EQ(Change(), "-") << "still none in front";
    t_.Added(3);
    SetActivated(3, true);
    EXPECT_EQ(Change(), "-") << "a toplevel that never said its app id";
    EXPECT_EQ(t_.OpenApplications().size(), 1u) << "nameless toplevels are not offered";
}

TEST_F(ToplevelTrackerTest, ClosedWhileActivatedLeavesNoneAndTheIdComesBackFresh)
{
    Open(7, "alpha", true);
    EXPECT_EQ(Change(), "alpha");
    t_.Closed(7);
    EXPECT_EQ(Change(), "()");
    EXPECT_EQ(t_.Count(), 0u);
    // Events for a closed or unknown handle are dropped, not turned into toplevels.
    t_.AppId(7, "ghost");
    SetActivated(7, true);
    t_.Closed(99);
    EXPECT_EQ(Change(), "-");
    EXPECT_EQ(t_.Count(), 0u);
    // The compositor reuses the id for a new toplevel: nothing of the old one stays.
    t_.Added(7);
    SetActivated(7, true);
    EXPECT_EQ(Change(), "-") << "the reused id has no app id yet";
    t_.AppId(7, "gamma");
    t_.Done(7);
    EXPECT_EQ(Change(), "gamma");
}

TEST_F(ToplevelTrackerTest, HostileAppIdsAreCutAndMadePlain)
{
    struct Case {
        const char* name;
        std::string appId;
        std::string expected;
    };
    const Case cases[] = {
        {"100 kB", std::string(100 * 1024, 'a'), std::string(255, 'a')},
        {"control characters", "ev\x1b[31mil\n\tapp\x7f", "ev?[31mil??app?"},
        {"cut at a character boundary", std::string(254, 'b') + "\xc3\xa9" + "tail",
         std::string(254, 'b')},
        {"markup stays text", "<b>bold</b>&amp;", "<b>bold</b>&amp;"},
    };
    ToplevelTracker::Id id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(id, c.appId, true);
        const auto change = t_.TakeChange();
        ASSERT_TRUE(change);
        ASSERT_EQ(change->names.size(), 1u);
        EXPECT_EQ(change->names.front(), c.expected);
        t_.Closed(id++);
        t_.TakeChange();
    }
}

TEST_F(ToplevelTrackerTest, MalformedStateArraysAreReadAsFarAsTheyGo)
{
    Open(1, "alpha");
    // Five bytes: one whole value (activated) and a stray byte.
    unsigned char bytes[5] = {};
    const std::uint32_t activated = kActivated;
    std::memcpy(bytes, &activated, sizeof activated);
    bytes[4] = 0xff;
    t_.State(1, bytes, sizeof bytes);
    t_.Done(1);
    EXPECT_EQ(Change(), "alpha");
    // Three bytes hold no whole value: no state, so not activated.
    t_.State(1, bytes, 3);
    t_.Done(1);
    EXPECT_EQ(Change(), "()");
    t_.State(1, nullptr, 64);  // an empty array without data
    t_.Done(1);
    EXPECT_EQ(Change(), "-");
}

TEST_F(ToplevelTrackerTest, AThousandToplevelsAreListedOncePerAppIdAndTheLatestActivatedWins)
{
    constexpr ToplevelTracker::Id kMany = 1000;
    for (ToplevelTracker::Id id = 1; id <= kMany; ++id) Open(id, "app" + std::to_string(id % 10));
    EXPECT_EQ(t_.Count(), kMany);
    const auto open = t_.OpenApplications();
    ASSERT_EQ(open.size(), 10u);
    EXPECT_EQ(open.front().names.front(), "app1") << "in the order they came";
    // A compositor that activates two at once: the one activated last is in front.
    SetActivated(500, true);
    SetActivated(999, true);
    EXPECT_EQ(Change(), "app9");
    SetActivated(999, false);
    EXPECT_EQ(Change(), "app0");
    for (ToplevelTracker::Id id = 1; id <= kMany; ++id) t_.Closed(id);
    EXPECT_EQ(Change(), "()");
    EXPECT_TRUE(t_.OpenApplications().empty());
}

}  // namespace
}  // namespace brevak
