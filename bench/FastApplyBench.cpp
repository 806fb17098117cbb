// Apply with the protocol's real waits against a virtual 10800 mouse and pad: a whole Apply (the
// first of a connection) next to one whose macros the mouse already holds, in one run, with the
// mouse's time on the wire (first transfer to last, from the wire log) for each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchMain.h"
#include "device/DeviceLink.h"
#include "device/MacroSendMemory.h"
#include "device/Uploader.h"
#include "platform/Clock.h"
#include "profile/FactoryDefaults.h"
#include "sim/VirtualHidBackend.h"

namespace {

using namespace brevak;

// From the first to the last line of `dev` in the log text, in the log's milliseconds.
double WireSpanMs(const std::string& log, const std::string& dev)
{
    std::istringstream in(log);
    std::string line;
    long first = -1;
    long last = -1;
    while (std::getline(in, line)) {
        if (line.find(" dev=" + dev + " ") == std::string::npos)
            continue;
        const long t = std::stol(line.substr(2));
        if (first < 0)
            first = t;
        last = t;
    }
    return first < 0 ? 0 : static_cast<double>(last - first);
}

std::string ReadFrom(const std::string& path, std::size_t offset)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    return offset < all.size() ? all.substr(offset) : std::string();
}

void BM_ApplyUnchangedMacrosAgainstWhole(benchmark::State& state)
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
    MacroSendMemory memory;
    SettingsRecord record{};
    ApplyFactoryDefaults(record);
    for (std::size_t s = 0; s < kMacroSlotCount; ++s) record.macroSlot[s][0] = 0x01;

    // Times one Apply; the mouse's span on the wire from that Apply's log lines.
    const auto timedApply = [&](double& wallMs, double& wireMs) {
        const std::size_t offset = ReadFrom(logPath, 0).size();
        const auto start = std::chrono::steady_clock::now();
        uploader.ApplySettings(link.Targets(), record, {}, &memory);
        wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        wireMs = WireSpanMs(ReadFrom(logPath, offset), "10800");
    };

    double wholeMs = 0, wholeWireMs = 0, partMs = 0, partWireMs = 0;
    for (auto _ : state) {
        memory.ForgetAll();
        timedApply(wholeMs, wholeWireMs);
        record.dpiStandard[0] = static_cast<uint8_t>(record.dpiStandard[0] ^ 1);
        timedApply(partMs, partWireMs);
    }
    state.counters["whole_ms"] = wholeMs;
    state.counters["unchanged_macros_ms"] = partMs;
    state.counters["ratio"] = partMs / wholeMs;
    state.counters["whole_mouse_wire_ms"] = wholeWireMs;
    state.counters["unchanged_mouse_wire_ms"] = partWireMs;
    std::remove(logPath.c_str());
}
BENCHMARK(BM_ApplyUnchangedMacrosAgainstWhole)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
