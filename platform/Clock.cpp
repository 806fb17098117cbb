/*
 * Provides a real clock that blocks its caller and a virtual one whose time moves when someone
 * sleeps on it.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace brevak {

int64_t SystemClock::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::SleepMs(int waitMs)
{
    if (waitMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
}

int64_t VirtualClock::NowMs()
{
    return nowMs_.load();
}

void VirtualClock::SleepMs(int waitMs)
{
    // A negative wait must not turn time back; it adds nothing but still counts as a sleep.
    if (waitMs < 0)
        waitMs = 0;
    nowMs_ += waitMs;
    sleptMs_ += waitMs;
    ++sleeps_;
}

int64_t VirtualClock::TotalSleptMs() const
{
    return sleptMs_.load();
}
int VirtualClock::SleepCount() const
{
    return sleeps_.load();
}

}  // namespace brevak
