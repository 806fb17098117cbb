// The real main program for the benchmarks that drive it from outside: a private session bus,
// the program on the virtual devices with the protocol's real waits, brevakctl beside it, and
// the events of `brevakctl watch --json` as they come.
#pragma once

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
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WireLogSpan.h"

extern char** environ;

namespace brevak::bench {

inline std::string BinDir()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin")
        .string();
}

// `ownGroup`: the child leads a process group of its own, so that ending the group ends what
// it started too.
inline pid_t Spawn(const std::vector<std::string>& args, const char* out = nullptr,
                   bool ownGroup = false)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out ? out : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int RunToEnd(const std::vector<std::string>& args, const char* out = nullptr)
{
    const pid_t pid = Spawn(args, out);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A private bus and the main program on it, for the whole run. `prepare` fills the data folder
// before the program starts (brevakctl runs in the session's environment already).
struct Session {
    std::string dir;
    pid_t bus = -1;
    pid_t program = -1;
    bool ok = false;

    // `programArgs` go to the program after the session's own (--no-waits, say).
    explicit Session(const std::function<void(const std::string& dataDir)>& prepare = {},
                     const std::vector<std::string>& programArgs = {})
    {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/brevak-programbench-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir = pattern;
        fs::create_directories(dir + "/run");
        fs::permissions(dir + "/run", fs::perms::owner_all);
        // dbus-run-session keeps its bus while `sleep` runs; the address comes out first.
        bus = Spawn({"dbus-run-session", "--", "sh", "-c",
                     "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec sleep 100000"},
                    (dir + "/address").c_str(), true);
        std::string address;
        for (int i = 0; i < 100 && address.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            address = Read(dir + "/address");
            address = address.substr(0, address.find('\n'));
        }
        if (address.empty())
            return;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        if (prepare)
            prepare(dir + "/data");
        std::vector<std::string> args{BinDir() + "/Brevak-10800dpi",
                                      "--simulate",
                                      "--wire-log",
                                      dir + "/wire.log",
                                      "--data-dir",
                                      dir + "/data"};
        args.insert(args.end(), programArgs.begin(), programArgs.end());
        program = Spawn(args);
        for (int i = 0; i < 400 && !ok; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            RunToEnd({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                      "--object-path", "/org/freedesktop/DBus", "--method",
                      "org.freedesktop.DBus.NameHasOwner", "org.brevak.Manager1"},
                     (dir + "/owner").c_str());
            ok = Read(dir + "/owner").find("true") != std::string::npos;
        }
    }
    ~Session()
    {
        if (program > 0) {
            RunToEnd({BinDir() + "/brevakctl", "quit"});
            waitpid(program, nullptr, 0);
        }
        if (bus > 0) {
            // The group: dbus-run-session does not pass the signal on to its `sleep`.
            kill(-bus, SIGTERM);
            waitpid(bus, nullptr, 0);
        }
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
};

// `brevakctl watch --json` running beside the program, read line by line.
class WatchEvents {
public:
    WatchEvents()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> args = {BinDir() + "/brevakctl", "watch", "--json"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
    }
    ~WatchEvents()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0)
            close(fd_);
    }
    WatchEvents(const WatchEvents&) = delete;
    WatchEvents& operator=(const WatchEvents&) = delete;

    // The next whole line that contains `what`, or empty after `timeout`.
    std::string NextLine(const std::string& what,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            for (std::size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
                std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                if (line.find(what) != std::string::npos)
                    return line;
            }
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[4096];
                const ssize_t n = read(fd_, buf, sizeof buf);
                if (n <= 0)
                    break;
                pending_.append(buf, static_cast<std::size_t>(n));
            }
        }
        return {};
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string pending_;
};

}  // namespace brevak::bench
