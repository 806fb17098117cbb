// `brevakctl switch N --apply` through the running main program, with the protocol's real waits
// on the virtual devices: the time from starting the command to its exit, beside the upload's
// own time on the wire (first transfer to last, from the wire log). The difference is what going
// through the program costs: the command's start, the bus, the program's switch and saves.
// Needs dbus-run-session and gdbus; the programs are taken from ../bin beside this benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchMain.h"
#include "ProgramSession.h"

namespace {

using namespace brevak::bench;
using Clock = std::chrono::steady_clock;

void BM_SwitchApplyThroughProgram(benchmark::State& state)
{
    Session s;
    if (!s.ok) {
        state.SkipWithError("the main program did not come up on a private bus");
        return;
    }
    const std::string ctl = BinDir() + "/brevakctl";
    const std::string log = s.dir + "/wire.log";
    double totalMs = 0;
    double wireMs = 0;
    double startMs = 0;
    int line = 1;
    for (auto _ : state) {
        // Alternates 2, 1, 2, 1, so each iteration asks for a different line from the one before.
        line = line == 1 ? 2 : 1;
        // The log grows over the whole session; remembering its length lets the span below cover
        // only this iteration's transfers.
        const std::size_t from = Read(log).size();
        const auto t0 = Clock::now();
        const int code = RunToEnd({ctl, "--data-dir", s.dir + "/data", "switch",
                                   std::to_string(line), "--apply"});
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (code != 0) {
            state.SkipWithError("brevakctl switch --apply failed");
            return;
        }
        // The library takes seconds here: 1500 ms is passed as 1.5.
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
        wireMs += WireSpanMs(Read(log).substr(from));
        // The command's own start and end, with nothing to do.
        const auto t1 = Clock::now();
        RunToEnd({ctl, "--version"});
        startMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["total_ms"] = totalMs / n;
    state.counters["upload_wire_ms"] = wireMs / n;
    state.counters["overhead_ms"] = (totalMs - wireMs) / n;
    state.counters["ctl_start_ms"] = startMs / n;
}
// The fixed count gives three switches to each line, all within one session.
BENCHMARK(BM_SwitchApplyThroughProgram)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// `brevakctl watch --json` against `brevakctl sim dpi N`: from starting the sim command to the
// DPI line on watch's output, beside the sim command's own run.
void BM_WatchDpiLine(benchmark::State& state)
{
    Session s;
    if (!s.ok) {
        state.SkipWithError("the main program did not come up on a private bus");
        return;
    }
    const std::string ctl = BinDir() + "/brevakctl";
    WatchEvents watch;
    if (watch.NextLine("\"state\"").empty()) {
        state.SkipWithError("watch printed no state");
        return;
    }
    double simMs = 0;
    int stage = 1;
    for (auto _ : state) {
        stage = stage % 7 + 1;
        const auto t0 = Clock::now();
        const pid_t sim = Spawn({ctl, "sim", "dpi", std::to_string(stage)});
        const std::string line = watch.NextLine("\"dpi\"");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        int status = 0;
        waitpid(sim, &status, 0);
        simMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (line.empty()) {
            state.SkipWithError("no DPI line within 5 s");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["sim_command_ms"] = simMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WatchDpiLine)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// No application object is needed, as the program under test runs in its own process; BenchMain
// still requires the skin set.
int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
