// Idle cost of the listeners: both mouse variants and the pad connected (virtual), no reports
// for 10 s; counts the voluntary context switches of every thread of the process from /proc.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "BenchMain.h"
#include "device/DeviceListener.h"
#include "platform/Clock.h"
#include "sim/VirtualHidBackend.h"

namespace {

using namespace brevak;

long VoluntarySwitches()
{
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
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
    long wakeups = 0;
    for (auto _ : state) {
        const long before = VoluntarySwitches();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        // The sleep itself is one switch of this thread.
        wakeups = VoluntarySwitches() - before - 1;
    }
    state.counters["wakeups_10s"] = static_cast<double>(wakeups);
}
BENCHMARK(BM_IdleListeners)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
