// File calls that kill the process or fail with a full disk at a chosen step, for the tests
// that prove a set of writes is all or nothing.
#pragma once

#include <cerrno>
#include <csignal>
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

}  // namespace brevak::test
