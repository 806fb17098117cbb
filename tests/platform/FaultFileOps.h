// File calls that kill the process or fail with a full disk at a chosen step, for the tests
// that prove a set of writes is all or nothing.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/fs/FileOps.h"

namespace brevak::test {

// Real calls; the step numbered `at` (renames, fsyncs and unlinks, counted from 0) kills the
// process or fails with ENOSPC.
class FaultOps : public PosixFileOps {
public:
    enum class Fault { None, Kill, NoSpace };
    Fault fault = Fault::None;
    int at = -1;
    int steps = 0;

    int Sync(int fd) override { return Step() ? ENOSPC : PosixFileOps::Sync(fd); }
    int Rename(const std::string& a, const std::string& b) override
    {
        return Step() ? ENOSPC : PosixFileOps::Rename(a, b);
    }
    int SyncFolder(const std::string& f) override
    {
        return Step() ? ENOSPC : PosixFileOps::SyncFolder(f);
    }
    int Unlink(const std::string& p) override { return Step() ? ENOSPC : PosixFileOps::Unlink(p); }

private:
    bool Step()
    {
        if (steps++ != at)
            return false;
        if (fault == Fault::Kill)
            ::raise(SIGKILL);
        return fault == Fault::NoSpace;
    }
};

// Runs `run` in a child process whose step `at` kills it; true when the kill landed there.
inline bool KilledAtStep(int at, const std::function<void(FaultOps&)>& run)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        FaultOps ops;
        ops.fault = FaultOps::Fault::Kill;
        ops.at = at;
        run(ops);
        ::_exit(3);  // not reached when the kill landed
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

// A folder of the test's own below the temporary folder ("<prefix><pid>-<test>"), removed at
// the end; `folder` ends with '/'.
struct KillTestFolder {
    explicit KillTestFolder(const std::string& prefix, const std::string& test)
        : dir(std::filesystem::temp_directory_path() /
              (prefix + std::to_string(::getpid()) + "-" + test)),
          folder(dir.string() + "/")
    {
    }
    ~KillTestFolder() { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string folder;
};

}  // namespace brevak::test
