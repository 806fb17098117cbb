// One settings upload with the protocol's real waits against a virtual 10800 mouse: the wall
// time next to the sum of the waits, so that any time the code adds on top shows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchMain.h"
#include "device/DeviceLink.h"
#include "device/Uploader.h"
#include "platform/Clock.h"
#include "profile/FactoryDefaults.h"
#include "sim/VirtualHidBackend.h"

namespace {

using namespace brevak;

// The real clock, counting what the protocol asked to wait.
class CountingClock final : public Clock {
public:
    int64_t NowMs() override { return real_.NowMs(); }
    void SleepMs(int waitMs) override
    {
        waitedMs_ += waitMs;
        real_.SleepMs(waitMs);
    }
    int64_t WaitedMs() const { return waitedMs_; }

private:
    SystemClock real_;
    int64_t waitedMs_ = 0;
};

void BM_UploadSettings(benchmark::State& state)
{
    CountingClock clock;
    VirtualHidBackend sim(clock);
    sim.Plug(SimDevice::Mouse10800);
    DeviceLink link(sim);
    link.FindAll();
    DeviceImage image{};
    Uploader uploader(clock, image);
    SettingsRecord record{};
    ApplyFactoryDefaults(record);
    double wallMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        uploader.UploadSettings(link.CommandHandle(MouseVariant::Mouse10800).get(),
                                link.CommandLengths(), record, true);
        wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    const double waitsMs = static_cast<double>(clock.WaitedMs()) / state.iterations();
    state.counters["wall_ms"] = wallMs;
    state.counters["waits_ms"] = waitsMs;
    state.counters["over_waits_pct"] = 100.0 * (wallMs - waitsMs) / waitsMs;
}
BENCHMARK(BM_UploadSettings)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
