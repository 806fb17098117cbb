// Profiles that follow the application in front on a wlroots compositor, through the running
// main program: from swaymsg moving the focus between two foot windows on a headless sway (run
// as an unprivileged user when this is root) to the end of the upload of the profile the
// window's rule names (the ApplyFinished event on `brevakctl watch`). The time includes the wait
// for the focus to settle (300 ms). Once on the virtual devices without the protocol's waits
// (--no-waits), once with them. Median of 10.
// Needs sway, swaymsg, foot, dbus-run-session and gdbus; the programs are taken from ../bin.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "../tests/e2e/SwaySupport.h"
#include "BenchMain.h"
#include "ProgramSession.h"

namespace {

using namespace brevak::bench;
using Clock = std::chrono::steady_clock;

void BM_FocusToUploadEnd(benchmark::State& state)
{
    const bool noWaits = state.range(0) != 0;
    if (const QString missing = brevak::e2e::SwayCompositor::Missing(); !missing.isEmpty()) {
        state.SkipWithError(qPrintable(missing));
        return;
    }
    brevak::e2e::SwayCompositor sway;
    if (const QString failed = sway.Start();
        !failed.isEmpty() || !sway.Open("bench-one") || !sway.Open("bench-two")) {
        state.SkipWithError("sway or its windows did not come up");
        return;
    }
    // The compositor alone tells the desktop: no X display, no desktop name.
    unsetenv("DISPLAY");
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("XDG_SESSION_TYPE");
    setenv("WAYLAND_DISPLAY", sway.WaylandDisplay().toLocal8Bit().constData(), 1);
    bool prepared = false;
    Session s(
        [&](const std::string& data) {
            const std::string ctl = BinDir() + "/brevakctl";
            const auto run = [&](std::vector<std::string> args) {
                args.insert(args.begin(), {ctl, "--data-dir", data});
                return RunToEnd(args) == 0;
            };
            prepared = run({"switch", "2"}) && run({"set", "dpi", "2", "1200"}) &&
                       run({"switch", "3"}) && run({"set", "dpi", "2", "2400"}) &&
                       run({"switch", "1"}) && run({"apps", "set", "bench-one", "2"}) &&
                       run({"apps", "set", "bench-two", "3"});
        },
        noWaits ? std::vector<std::string>{"--no-waits"} : std::vector<std::string>{});
    if (!prepared || !s.ok) {
        state.SkipWithError("the data folder could not be set up, or the program did not come up");
        return;
    }
    WatchEvents watch;
    if (watch.NextLine("\"state\"").empty()) {
        state.SkipWithError("watch printed no state");
        return;
    }
    std::vector<double> times;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        const auto t0 = Clock::now();
        const bool focused = sway.Focus(second ? "bench-one" : "bench-two");
        const std::string line = watch.NextLine("\"apply\"", std::chrono::seconds(20));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!focused || line.empty() || line.find("\"ok\":true") == std::string::npos) {
            state.SkipWithError("sway refused the focus, or no successful upload followed it");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : (times[4] + times[5]) / 2;
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
}
BENCHMARK(BM_FocusToUploadEnd)
    ->ArgName("no_waits")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Widgets);
}
