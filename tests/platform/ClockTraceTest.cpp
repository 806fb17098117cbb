#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Trace.h"

namespace brevak {
namespace {

TEST(VirtualClock, SleepsAdvanceTimeAndAreCounted)
{
    VirtualClock clock;
    clock.SleepMs(50);
    clock.SleepMs(100);
    clock.SleepMs(-5);  // a negative wait is no wait, but still a call
    EXPECT_EQ(clock.NowMs(), 150);
    EXPECT_EQ(clock.TotalSleptMs(), 150);
    EXPECT_EQ(clock.SleepCount(), 3);
}

TEST(Trace, SinkReceivesFormattedLines)
{
    std::vector<std::string> lines;
    SetThreadTraceSink([&](const std::string& line) { lines.push_back(line); });
    Trace("Error Code is: %d \n", 13);
    Trace("%s", std::string(5000, 'x').c_str());  // longer than any fixed buffer
    SetThreadTraceSink(nullptr);
    Trace("not captured");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Error Code is: 13 \n");
    EXPECT_EQ(lines[1].size(), 5000u);
}

}  // namespace
}  // namespace brevak
