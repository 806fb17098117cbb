#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "SimFixture.h"
#include "device/DeviceListener.h"
#include "device/StageDpi.h"

namespace brevak::test {
namespace {

using Report = std::pair<MouseVariant, int>;

class ListenerTest : public SimFixture {
protected:
    // Waits for `count` reports in all; the limit only keeps a broken listener from hanging
    // the test run.
    std::vector<Report> WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return reports_.size() >= count; });
        return reports_;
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
    listeners.Resume(k10800);  // blocked in a read; the 3360 one waits for its variant
    listeners.Stop();
    listeners.Stop();
    SUCCEED();  // reaching here means both threads were joined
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
