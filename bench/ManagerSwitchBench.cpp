// `brevakctl switch N --apply` through the running main program, with the protocol's real waits
// on the virtual devices: the time from starting the command to its exit, beside the upload's
// own time on the wire (first transfer to last, from the wire log). The difference is what going
// through the program costs: the command's start, the bus, the program's switch and saves.
// Needs dbus-run-session and gdbus; the programs are taken from ../bin beside this benchmark.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchMain.h"

// POSIX leaves this declaration to the program. Children are started with this environment, so a
// setenv made here reaches those started after it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Goes up two levels from the running executable and down into bin: /b/bench/x gives /b/bin. The
// result does not depend on the working directory.
std::string BinDir()
{
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

// Starts a child without waiting and returns its pid, or -1 when it could not start. Standard
// output goes to the file `out` or is discarded, standard error is discarded. The caller must wait
// for the pid.
pid_t Spawn(const std::vector<std::string>& args, const char* out = nullptr)
{
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the spawn call; the cast is there
    // because posix_spawnp takes non-const char pointers.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating matters to callers that reuse a file: an answer left from an earlier run must not
    // be read as the new one.
    posix_spawn_file_actions_addopen(&actions, 1, out ? out : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The p variant searches PATH, which bare names such as gdbus need. Failure comes back as the
    // return value, not as -1 with errno.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Gives the child's exit code, or -1 when it could not be started or waited for, or was ended by a
// signal.
int RunToEnd(const std::vector<std::string>& args, const char* out = nullptr)
{
    const pid_t pid = Spawn(args, out);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that does not exist yet reads as empty, which the polling loops in Session count as "not
// ready".
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// From the first to the last transfer in `log`, in the log's milliseconds.
double WireSpanMs(const std::string& log)
{
    std::istringstream in(log);
    std::string line;
    long first = -1;
    long last = -1;
    while (std::getline(in, line)) {
        // Only lines starting with "t=" count as transfers. With times 100, 180 and 350 the span
        // is 250; a single transfer, or none, gives 0.
        if (line.rfind("t=", 0) != 0)
            continue;
        const long t = std::stol(line.substr(2));
        if (first < 0)
            first = t;
        last = t;
    }
    return first < 0 ? 0 : static_cast<double>(last - first);
}

// A private bus and the main program on it, for the whole run.
struct Session {
    std::string dir;
    pid_t bus = -1;
    pid_t program = -1;
    // Stays false on every early return of the constructor, so a benchmark must check it before
    // using the session. The destructor still runs then and cleans up what was started.
    bool ok = false;

    Session()
    {
        char pattern[] = "/tmp/brevak-switchbench-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir = pattern;
        fs::create_directories(dir + "/run");
        // The runtime folder is meant to be accessible to its owner alone, whatever the umask
        // left.
        fs::permissions(dir + "/run", fs::perms::owner_all);
        // dbus-run-session keeps its bus while `sleep` runs; the address comes out first.
        bus = Spawn({"dbus-run-session", "--", "sh", "-c",
                     "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec sleep 100000"},
                    (dir + "/address").c_str());
        std::string address;
        // Waits up to 100 x 50 ms = 5 s for the shell to write the address line.
        for (int i = 0; i < 100 && address.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            address = Read(dir + "/address");
            address = address.substr(0, address.find('\n'));
        }
        if (address.empty())
            return;
        // These must be set before the program starts, since it and the later gdbus and brevakctl
        // runs find the private bus through the inherited environment.
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        program = Spawn({BinDir() + "/Brevak-10800dpi", "--simulate", "--wire-log",
                         dir + "/wire.log", "--data-dir", dir + "/data"});
        // Asks the bus itself whether the program's name is owned yet, up to 400 times with 50 ms
        // between, so at least 20 s pass before giving up.
        for (int i = 0; i < 400 && !ok; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            RunToEnd({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                      "--object-path", "/org/freedesktop/DBus", "--method",
                      "org.freedesktop.DBus.NameHasOwner", "org.brevak.Manager1"},
                     (dir + "/owner").c_str());
            ok = Read(dir + "/owner").find("true") != std::string::npos;
        }
    }
    // The order matters: quit travels over the bus, so the bus must outlive the program, and the
    // folder goes only after both have been waited for.
    ~Session()
    {
        if (program > 0) {
            RunToEnd({BinDir() + "/brevakctl", "quit"});
            waitpid(program, nullptr, 0);
        }
        if (bus > 0) {
            kill(bus, SIGTERM);
            waitpid(bus, nullptr, 0);
        }
        if (!dir.empty())
            fs::remove_all(dir);
    }
};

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
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe and closes the read end, which it does
    // not need.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args = {ctl, "watch", "--json"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t watch = -1;
    posix_spawn(&watch, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or reading would never report end of file
    // after watch exits.
    close(pipeFds[1]);
    std::string pending;
    // The next whole line that contains `what`, or empty after 5 s.
    const auto nextLine = [&](const std::string& what) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                if (line.find(what) != std::string::npos)
                    return line;
            }
            pollfd p{pipeFds[0], POLLIN, 0};
            // The short 100 ms wait returns control to the deadline check even when watch prints
            // nothing.
            if (poll(&p, 1, 100) > 0) {
                char buf[4096];
                const ssize_t n = read(pipeFds[0], buf, sizeof buf);
                // End of file or a read error leaves the outer loop at once, so the empty result
                // can come before the 5 s are over.
                if (n <= 0)
                    break;
                pending.append(buf, static_cast<std::size_t>(n));
            }
        }
        return std::string();
    };
    // Waiting for the first state line keeps watch's own start-up out of the first measurement.
    if (nextLine("\"state\"").empty()) {
        state.SkipWithError("watch printed no state");
        return;
    }
    double simMs = 0;
    int stage = 1;
    for (auto _ : state) {
        // Cycles through 1 to 7, starting at 2 and going from 7 back to 1, so each command asks
        // for a different stage from the last.
        stage = stage % 7 + 1;
        const auto t0 = Clock::now();
        // Started without waiting, because the DPI line may arrive while the command is still
        // running.
        const pid_t sim = Spawn({ctl, "sim", "dpi", std::to_string(stage)});
        const std::string line = nextLine("\"dpi\"");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        int status = 0;
        waitpid(sim, &status, 0);
        // Taken from the same start but after the command has ended, so it is never shorter than
        // the time to the line.
        simMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (line.empty()) {
            state.SkipWithError("no DPI line within 5 s");
            // Leaves the loop instead of returning, so that watch is still stopped and the pipe
            // closed below.
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["sim_command_ms"] = simMs / static_cast<double>(state.iterations());
    // Watch is ended by a signal, and the wait after it reaps the process.
    kill(watch, SIGTERM);
    waitpid(watch, nullptr, 0);
    close(pipeFds[0]);
}
BENCHMARK(BM_WatchDpiLine)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// No application object is needed, as the program under test runs in its own process; BenchMain
// still requires the skin set.
int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
