// Profiles that follow the application in front, through the running main program with the
// protocol's real waits: from a desktop's report of the application in front (the session bus
// call SetActiveApplication, as the KWin script, the GNOME Shell extension and user scripts make
// it) to the end of the upload of the profile its rule names (the ApplyFinished event on
// `brevakctl watch`). The time includes the wait for the focus to settle. Two lines that differ
// in a DPI stage, and in the second run also in the macro on button 4, so that the switch has
// macro slots to send.
// Needs dbus-run-session and gdbus; the programs are taken from ../bin beside this benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "BenchMain.h"
#include "ProgramSession.h"

namespace {

using namespace brevak::bench;
using Clock = std::chrono::steady_clock;

constexpr const char* kMacros =
    "[MacroName]\r\nMacroCount=2\r\n0=Fire\r\n1=Burst\r\n"
    "[Fire]\r\nDelayTimeSelStatus=1\r\nMacroLoopTimes=1\r\nItemCount=3\r\n"
    "Item0=A   Dn\r\nItem1=20 ms\r\nItem2=A   Up\r\n"
    "[Burst]\r\nDelayTimeSelStatus=1\r\nMacroLoopTimes=3\r\nItemCount=6\r\n"
    "Item0=B   Dn\r\nItem1=10 ms\r\nItem2=B   Up\r\nItem3=C   Dn\r\nItem4=10 ms\r\nItem5=C   Up\r\n";

// Lines 2 and 3 set up before the program starts; line 1 current.
bool Prepare(const std::string& data, bool changedMacros)
{
    std::filesystem::create_directories(data);
    std::ofstream(data + "/record.ini", std::ios::binary) << kMacros;
    const std::string ctl = BinDir() + "/brevakctl";
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {ctl, "--data-dir", data});
        return RunToEnd(args) == 0;
    };
    bool ok = true;
    for (const auto& [line, dpi, macro] :
         {std::tuple{"2", "1200", "Fire"}, std::tuple{"3", "2400", changedMacros ? "Burst" : "Fire"}}) {
        ok = ok && run({"switch", line}) && run({"set", "dpi", "2", dpi}) &&
             run({"set", "button", "4", "macro", macro});
    }
    return ok && run({"switch", "1"});
}

void BM_ActivationToUploadEnd(benchmark::State& state)
{
    const bool changedMacros = state.range(0) != 0;
    bool prepared = false;
    // No desktop: only the bus reports the application in front.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_CURRENT_DESKTOP");
    Session s([&](const std::string& data) { prepared = Prepare(data, changedMacros); });
    if (!prepared || !s.ok) {
        state.SkipWithError("the data folder could not be set up, or the program did not come up");
        return;
    }
    const std::string ctl = BinDir() + "/brevakctl";
    const std::string data = s.dir + "/data";
    if (RunToEnd({ctl, "--data-dir", data, "apps", "set", "bench-one", "2"}) != 0 ||
        RunToEnd({ctl, "--data-dir", data, "apps", "set", "bench-two", "3"}) != 0) {
        state.SkipWithError("brevakctl apps set failed");
        return;
    }
    WatchEvents watch;
    if (watch.NextLine("\"state\"").empty()) {
        state.SkipWithError("watch printed no state");
        return;
    }
    const std::string log = s.dir + "/wire.log";
    double reportMs = 0;
    double wireMs = 0;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        const std::size_t from = Read(log).size();
        const auto t0 = Clock::now();
        const int code =
            RunToEnd({"gdbus", "call", "--session", "--dest", "org.brevak.Manager1",
                      "--object-path", "/org/brevak/Manager1", "--method",
                      "org.brevak.Manager1.SetActiveApplication", second ? "bench-one" : "bench-two"});
        reportMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const std::string line = watch.NextLine("\"apply\"", std::chrono::seconds(20));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (code != 0 || line.empty() || line.find("\"ok\":true") == std::string::npos) {
            state.SkipWithError("the report was refused, or no successful upload followed it");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        wireMs += WireSpanMs(Read(log).substr(from));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["upload_wire_ms"] = wireMs / n;
    state.counters["report_call_ms"] = reportMs / n;
}
BENCHMARK(BM_ActivationToUploadEnd)
    ->ArgName("changed_macros")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
