// What the sim control socket drives: the virtual devices of a running program.
#pragma once

#include <optional>
#include <string>

#include "platform/SimDevice.h"

namespace brevak {

// Implemented by whoever owns the virtual devices; called on the UI thread. Each call returns
// an empty string on success, else the reason in words ("the 3360 mouse is not plugged in").
class SimControlTarget {
public:
    virtual ~SimControlTarget() = default;
    // The mouse announces a change to DPI stage `stage` (0-based, as its input report carries
    // it), as if its DPI button had been pressed. No mouse given: the target picks the one
    // plugged in.
    virtual std::string SimulateDpiStage(std::optional<SimDevice> mouse, int stage) = 0;
    virtual std::string Plug(SimDevice device) = 0;
    virtual std::string Unplug(SimDevice device) = 0;
};

}  // namespace brevak
