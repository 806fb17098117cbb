// Apply in proportion to the change, with the protocol's real waits against a virtual 10800
// mouse and pad, one run: a whole Apply, then one change at a time, each beside its goal. The
// time of each Apply is the wall clock around the call; the wire time runs from its first
// transfer to its last in the wire log (the last wait is not on the wire).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "BenchMain.h"
#include "WireLogSpan.h"
#include "device/DeviceLink.h"
#include "device/DeviceMemory.h"
#include "device/Uploader.h"
#include "platform/Clock.h"
#include "profile/FactoryDefaults.h"
#include "sim/VirtualHidBackend.h"

namespace {

using namespace brevak;
using bench::WireSpanMs;

std::string ReadFrom(const std::string& path, std::size_t offset)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    return offset < all.size() ? all.substr(offset) : std::string();
}

struct Timed {
    double wallMs = 0;
    double wireMs = 0;
    int transfers = 0;
};

void BM_ApplyInProportionToTheChange(benchmark::State& state)
{
    char pattern[] = "/tmp/brevak-fastapply-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    const std::string logPath = pattern;

    SystemClock clock;
    VirtualHidBackend sim(clock);
    sim.SetWireLog(logPath);
    sim.Plug(SimDevice::Mouse10800);
    sim.Plug(SimDevice::Pad);
    DeviceLink link(sim);
    link.FindAll();
    DeviceImage image{};
    Uploader uploader(clock, image);
    DeviceMemory memory;
    SettingsRecord record{};
    ApplyFactoryDefaults(record);
    for (std::size_t s = 0; s < kMacroSlotCount; ++s) record.macroSlot[s][0] = 0x01;

    const auto timedApply = [&](const SettingsRecord& r) {
        const std::size_t offset = ReadFrom(logPath, 0).size();
        const auto start = std::chrono::steady_clock::now();
        const UploadResult result = uploader.ApplySettings(link.Targets(), r, {}, &memory);
        Timed t;
        t.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        t.wireMs = WireSpanMs(ReadFrom(logPath, offset));
        t.transfers = result.transfers;
        return t;
    };
    // Applies `record`, then the record with `change`; the second Apply's figures.
    const auto change = [&](const std::function<void(SettingsRecord&)>& edit) {
        memory.ForgetAll();
        timedApply(record);
        SettingsRecord changed = record;
        edit(changed);
        return timedApply(changed);
    };

    Timed whole, dpi, rate, lighting, nothing, switched;
    for (auto _ : state) {
        memory.ForgetAll();
        whole = timedApply(record);
        nothing = timedApply(record);
        dpi = change([](SettingsRecord& r) { r.dpiStandard[2] = 100; });
        rate = change([](SettingsRecord& r) { r.reportInterval = 1; });
        // Another effect than the factory one (3).
        lighting = change([](SettingsRecord& r) { r.lightEffect = 5; });
        SettingsRecord other = record;
        other.dpiStandard[1] = 90;
        other.lightEffect = 4;
        other.buttonType[0] = 2;
        memory.ForgetAll();
        timedApply(record);
        timedApply(other);
        switched = timedApply(record);
    }
    const auto report = [&](const char* name, const Timed& t, double goalMs) {
        state.counters[std::string(name) + "_ms"] = t.wallMs;
        state.counters[std::string(name) + "_wire_ms"] = t.wireMs;
        state.counters[std::string(name) + "_goal_ms"] = goalMs;
    };
    report("whole", whole, 5570);
    report("dpi", dpi, 250);
    report("rate", rate, 200);
    report("lighting", lighting, 450);
    report("switch", switched, 800);
    state.counters["nothing_transfers"] = nothing.transfers;
    state.counters["nothing_goal_transfers"] = 0;
    std::remove(logPath.c_str());
}
BENCHMARK(BM_ApplyInProportionToTheChange)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
