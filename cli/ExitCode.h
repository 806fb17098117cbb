// The exit codes of brevakctl and the order in which they win when several apply.
#pragma once

#include <initializer_list>

namespace brevak::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 2,     // bad usage or a refused value: nothing written
    kExitNoMouse = 3,   // a command that needs a mouse found none
    kExitFile = 4,      // a file could not be read or written
    kExitRunning = 5,   // the main program is running
    kExitTransfer = 6,  // a transfer to a device failed
};

// Collects the outcomes of one command; Code() returns the one that wins (2, 5, 4, 3, 6).
class ExitStatus {
public:
    void Add(ExitCode code)
    {
        if (code != kExitOk)
            seen_ |= 1u << code;
    }
    ExitCode Code() const
    {
        for (ExitCode c : {kExitUsage, kExitRunning, kExitFile, kExitNoMouse, kExitTransfer})
            if (seen_ & (1u << c))
                return c;
        return kExitOk;
    }

private:
    unsigned seen_ = 0;
};

}  // namespace brevak::cli
