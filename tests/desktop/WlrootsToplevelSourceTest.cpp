// The wlroots focus backend over a real Wayland connection, against a compositor of the test's
// own: the protocol offered or not, focus changes reported once each, the open applications,
// and a compositor that withdraws the protocol or goes away while the program runs.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "FakeCompositor.h"
#include "XvfbServer.h"
#include "platform/focus/FocusBackends.h"
#include "platform/focus/WlrootsToplevelSource.h"

namespace brevak {
namespace {

using namespace std::chrono_literals;
using test::FakeCompositor;

// The backend's reports, from its thread.
class Reports {
public:
    ActiveAppCallback Callback()
    {
        return [this](const ActiveApplication& app) {
            std::lock_guard lock(mutex_);
            names_.push_back(app.names.empty() ? "()" : app.names.front());
            changed_.notify_all();
        };
    }
    // The reports once there are `count` (or what came within two seconds).
    std::vector<std::string> WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 2s, [&] { return names_.size() >= count; });
        return names_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> names_;
};

bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
}

TEST(WlrootsToplevelSourceTest, ACompositorWithoutTheProtocolIsNamedAndLeftToScripts)
{
    FakeCompositor compositor(false);
    ASSERT_FALSE(compositor.Socket().empty());
    FocusStartConfig config;
    config.waylandDisplay = compositor.Socket();
    const auto source = StartFocusBackend(FocusBackendKind::Wlroots, config, nullptr);
    EXPECT_EQ(source->Kind(), FocusBackendKind::Manual);
    EXPECT_EQ(source->State(), kNoForeignToplevel);

    config.waylandDisplay = compositor.Socket() + "-none";
    EXPECT_NE(StartFocusBackend(FocusBackendKind::Wlroots, config, nullptr)
                  ->State()
                  .find("cannot connect to the Wayland compositor"),
              std::string::npos);
}

// The choice at start: the compositor itself tells whether it lists its toplevels.
TEST(WlrootsToplevelSourceTest, TheCompositorDecidesAtStartAndAnX11SessionKeepsItsBackend)
{
    XvfbServer x;
    if (x.DisplayName().empty())
        GTEST_SKIP() << "Xvfb could not start";
    FakeCompositor with(true), without(false);
    FocusStartConfig config;
    config.display = x.DisplayName();
    const auto kind = [&](const FakeCompositor& c, FocusDesktop desktop) {
        config.waylandDisplay = c.Socket();
        return StartFocusBackend(desktop, config, [](const auto&) {})->Kind();
    };
    // No desktop name, as sway and river often leave it.
    EXPECT_EQ(kind(with, {"wayland", "", true, true}), FocusBackendKind::Wlroots);
    EXPECT_EQ(kind(with, {"", "", false, true}), FocusBackendKind::Wlroots);
    EXPECT_EQ(kind(without, {"wayland", "", true, true}), FocusBackendKind::Manual);
    config.waylandDisplay = without.Socket();
    EXPECT_EQ(StartFocusBackend({"wayland", "", true, true}, config, nullptr)->State(),
              kNoForeignToplevel);
    // A stale WAYLAND_DISPLAY in an X11 session: the root window is still followed.
    EXPECT_EQ(kind(without, {"x11", "", true, true}), FocusBackendKind::X11);
}

TEST(WlrootsToplevelSourceTest, ReportsEachActivationOnceAndListsTheOpenApplications)
{
    FakeCompositor compositor(true);
    const int alpha = compositor.Open("alpha");
    compositor.Activate(alpha);
    Reports reports;
    std::string why;
    const auto source = WlrootsToplevelSource::Start(compositor.Socket(), reports.Callback(), why);
    ASSERT_TRUE(source) << why;
    EXPECT_TRUE(source->Following());
    // This test is the compositor: the peer's name is the test program's.
    EXPECT_EQ(source->State(), "following test_desktop");

    const int beta = compositor.Open("beta");
    compositor.Open("beta");  // a second window of the same application
    compositor.Activate(beta);
    // What was in front at the start is no change; the deactivation of one and the activation
    // of the next come as one batch: no "nothing in front" in between.
    EXPECT_EQ(reports.WaitFor(1), std::vector<std::string>{"beta"});
    compositor.Activate(alpha);
    EXPECT_EQ(reports.WaitFor(2), (std::vector<std::string>{"beta", "alpha"}));
    ASSERT_TRUE(WaitUntil([&] { return source->OpenApplications().size() == 2; }));
    EXPECT_EQ(source->OpenApplications().back().names, std::vector<std::string>{"beta"});

    compositor.Close(alpha);  // closed while activated
    EXPECT_EQ(reports.WaitFor(3).back(), "()");
    EXPECT_TRUE(WaitUntil([&] { return source->OpenApplications().size() == 1; }));
}

TEST(WlrootsToplevelSourceTest, StopsAndSaysSoWhenTheCompositorWithdrawsOrGoesAway)
{
    struct Case {
        const char* name;
        void (FakeCompositor::*end)();
        const char* says;
    };
    const Case cases[] = {
        {"global withdrawn", &FakeCompositor::WithdrawGlobal, "withdrew the foreign-toplevel"},
        {"compositor gone", &FakeCompositor::GoAway, "the compositor went away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCompositor compositor(true);
        compositor.Activate(compositor.Open("alpha"));
        std::string why;
        const auto source = WlrootsToplevelSource::Start(compositor.Socket(), nullptr, why);
        ASSERT_TRUE(source) << why;
        (compositor.*c.end)();
        ASSERT_TRUE(WaitUntil([&] { return !source->Following(); })) << source->State();
        EXPECT_NE(source->State().find(c.says), std::string::npos) << source->State();
        EXPECT_NE(source->Detail().find(c.says), std::string::npos) << "the window's words";
    }
}

}  // namespace
}  // namespace brevak
