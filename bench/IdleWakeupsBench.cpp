// Idle cost: the listeners alone (both mouse variants and the pad connected, virtual, no
// reports), and the real program hidden in the tray on its private session bus. Counts the
// voluntary context switches of every thread of the process from /proc over an idle span:
// 10 s, or BREVAK_IDLE_SECONDS (scripts/test runs it short so that it cannot rot).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "BenchMain.h"
#include "ProgramSession.h"
#include "ThreadWakeups.h"
#include "device/DeviceListener.h"
#include "platform/Clock.h"
#include "sim/VirtualHidBackend.h"

namespace {

using namespace brevak;
using brevak::e2e::ThreadSwitches;
using brevak::e2e::WakeupsBetween;

std::chrono::seconds IdleSpan()
{
    const char* set = std::getenv("BREVAK_IDLE_SECONDS");
    const int seconds = set ? std::atoi(set) : 10;
    return std::chrono::seconds(seconds > 0 ? seconds : 10);
}

// Wakeups of process `pid` in one idle span, scaled to 10 s; `own` is the switches the caller's
// own sleep adds when it measures itself.
double IdleWakeups10s(const std::string& pid, long own)
{
    const auto span = IdleSpan();
    const auto before = ThreadSwitches(pid);
    std::this_thread::sleep_for(span);
    const long wakeups = WakeupsBetween(before, ThreadSwitches(pid)) - own;
    return static_cast<double>(wakeups) * 10.0 / static_cast<double>(span.count());
}

void BM_IdleListeners(benchmark::State& state)
{
    VirtualClock clock;
    VirtualHidBackend sim(clock);
    sim.Plug(SimDevice::Mouse10800);
    sim.Plug(SimDevice::Mouse3360);
    sim.Plug(SimDevice::Pad);
    DeviceLink link(sim);
    link.FindAll();
    DeviceListeners listeners(link, [](MouseVariant, int) {});
    listeners.Resume(MouseVariant::Mouse10800);
    listeners.Resume(MouseVariant::Mouse3360);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let both block
    double wakeups = 0;
    // The sleep itself is one switch of this thread.
    for (auto _ : state) wakeups = IdleWakeups10s("self", 1);
    state.counters["wakeups_10s"] = wakeups;
}
BENCHMARK(BM_IdleListeners)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_IdleProgramHidden(benchmark::State& state)
{
    brevak::bench::Session session;
    if (!session.ok) {
        state.SkipWithError("the program did not come up on its private bus");
        return;
    }
    // Start-up, the splash and the hidden window's release are over.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    double wakeups = 0;
    for (auto _ : state) wakeups = IdleWakeups10s(std::to_string(session.program), 0);
    state.counters["wakeups_10s"] = wakeups;
    if (wakeups > 5)
        state.SkipWithError("the hidden program woke more than 5 times in 10 idle seconds");
}
BENCHMARK(BM_IdleProgramHidden)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
