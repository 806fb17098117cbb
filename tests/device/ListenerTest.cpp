#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "SimFixture.h"
#include "device/DeviceListener.h"
#include "device/StageDpi.h"

namespace brevak::test {
namespace {

using Report = std::pair<MouseVariant, int>;

constexpr std::chrono::seconds kBound{20};

class ListenerTest : public SimFixture {
protected:
    // Every test ends with a bounded stop, so that a listener that cannot be joined fails the
    // run at once instead of waiting for the test driver's time-out.
    void TearDown() override { StopWithin(kBound); }

    // Waits for `count` reports in all, failing the test when they do not come in time.
    std::vector<Report> WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, kBound, [&] { return reports_.size() >= count; }))
            ADD_FAILURE() << "only " << reports_.size() << " of " << count << " reports came";
        return reports_;
    }
    // A thread stuck in a join cannot be taken back: a stop that does not end in time ends
    // the program with a failure.
    void StopWithin(std::chrono::seconds limit)
    {
        std::promise<void> stopped;
        std::future<void> done = stopped.get_future();
        std::thread stopper([&] {
            listeners.Stop();
            stopped.set_value();
        });
        if (done.wait_for(limit) != std::future_status::ready) {
            std::fprintf(stderr, "%s: Stop did not join the listeners within %llds\n",
                         ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
        stopper.join();
    }
    void OnReport(MouseVariant v, int stage)
    {
        std::lock_guard lock(mutex_);
        reports_.emplace_back(v, stage);
        arrived_.notify_all();
    }

    DeviceListeners listeners{link, [this](MouseVariant v, int s) { OnReport(v, s); }};

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Report> reports_;
};

constexpr MouseVariant k10800 = MouseVariant::Mouse10800;
constexpr MouseVariant k3360 = MouseVariant::Mouse3360;

TEST_F(ListenerTest, ReportsArriveInOrderAndOthersAreIgnored)
{
    Plug(SimDevice::Mouse10800);
    link.FindAll();
    listeners.Resume(k10800);
    sim.PressDpiButton(1);
    sim.QueueInput(SimDevice::Mouse10800, SimInterface::Listening, {0x04, 0x02, 0x00, 5});
    sim.QueueInput(SimDevice::Mouse10800, SimInterface::Listening, {0x05, 0x01, 0x00, 5});
    sim.QueueInput(SimDevice::Mouse10800, SimInterface::Listening, {0x04, 0x01});  // short
    sim.PressDpiButton(6);
    sim.PressDpiButton(0);
    EXPECT_EQ(WaitFor(3), (std::vector<Report>{{k10800, 1}, {k10800, 6}, {k10800, 0}}));
}

TEST_F(ListenerTest, EachVariantReportsOnItsOwn)
{
    Plug(SimDevice::Mouse10800);
    Plug(SimDevice::Mouse3360);
    link.FindAll();
    listeners.Resume(k3360);
    listeners.Resume(k10800);
    sim.PressDpiButton(4);
    std::vector<Report> got = WaitFor(2);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<Report>{{k10800, 4}, {k3360, 4}}));
}

TEST_F(ListenerTest, SurvivesUnplugAndReplug)
{
    Plug(SimDevice::Mouse10800);
    link.FindAll();
    listeners.Resume(k10800);
    sim.PressDpiButton(2);
    ASSERT_EQ(WaitFor(1).size(), 1u);

    sim.Unplug(SimDevice::Mouse10800);  // the listener's read ends with the node
    link.FindMice();
    EXPECT_FALSE(link.IsConnected(k10800));
    sim.Plug(SimDevice::Mouse10800);
    link.FindMice();
    sim.PressDpiButton(3);
    EXPECT_EQ(WaitFor(2), (std::vector<Report>{{k10800, 2}, {k10800, 3}}));
}

TEST_F(ListenerTest, ARepeatedSearchMovesTheListenerToTheNewHandle)
{
    Plug(SimDevice::Mouse10800);
    link.FindAll();
    listeners.Resume(k10800);
    sim.PressDpiButton(1);
    ASSERT_EQ(WaitFor(1).size(), 1u);
    // The 3360 variant's arrival searches the 10800 variant again while its listener reads.
    Plug(SimDevice::Mouse3360);
    link.FindMice();
    listeners.Resume(k3360);
    sim.PressDpiButton(5);
    std::vector<Report> got = WaitFor(3);
    EXPECT_EQ(std::count(got.begin(), got.end(), Report{k10800, 5}), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), Report{k3360, 5}), 1);
}

TEST_F(ListenerTest, StopEndsBlockedAndWaitingListeners)
{
    Plug(SimDevice::Mouse10800);
    link.FindAll();
    listeners.Resume(k10800);
    // A report proves the 10800 listener reads; it goes back to its read, the 3360 one waits
    // for its variant.
    sim.PressDpiButton(2);
    ASSERT_EQ(WaitFor(1).size(), 1u);
    StopWithin(kBound);
    StopWithin(kBound);  // a second stop is harmless
}

TEST(StageDpiTest, FromTheAppliedCopy)
{
    SettingsRecord applied = FactoryRecord();
    applied.dpiStandard[1] = 32;
    applied.dpiStandard[2] = 144;
    applied.dpiStandard[3] = 145;
    applied.dpiStandard[4] = 181;
    applied.dpiFine[2] = 120;
    const struct {
        MouseVariant variant;
        int stage;
        const char* text;
    } cases[] = {
        {k10800, 1, "1600"},  {k10800, 2, "7200"}, {k10800, 3, "7300"},
        {k10800, 6, "10800"}, {k10800, 4, ""},     {k3360, 2, "12000"},
        {k3360, 0, "500"},    {k10800, 8, ""},     {k3360, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatStageDpi(c.variant, c.stage, applied), c.text)
            << static_cast<int>(c.variant) << " stage " << c.stage;
}

}  // namespace
}  // namespace brevak::test
