/*
 * Answers requests from the control socket by acting on the virtual devices. The server hands each
 * request to Target, which passes it on to simops with the device as a plain number, so the sim's
 * own device type is not needed here. An empty answer means the request was carried out; any other
 * text says why it was not.
 */
#include "app/SimControlBridge.h"

#include "platform/qt/SimControlServer.h"
#include "platform/qt/SimControlTarget.h"

namespace brevak {

namespace {

const char* Name(int device)
{
    return device == 0 ? "the 10800 mouse" : device == 1 ? "the 3360 mouse" : "the mouse pad";
}

}  // namespace

class SimControlBridge::Target final : public SimControlTarget {
public:
    explicit Target(VirtualHidBackend& sim) : sim_(sim), server_(*this) {}

    std::string SimulateDpiStage(std::optional<SimDevice> mouse, int stage) override
    {
        // A named mouse must itself be plugged in. With no name either mouse will do, so a missing
        // 10800 with a present 3360 passes.
        if (mouse) {
            const int d = static_cast<int>(*mouse);
            if (d == 2)
                return "the mouse pad has no DPI button";
            if (!simops::IsPlugged(sim_, d))
                return std::string(Name(d)) + " is not plugged in";
        } else if (!simops::IsPlugged(sim_, 0) && !simops::IsPlugged(sim_, 1)) {
            return "no virtual mouse is plugged in";
        }
        // The virtual mice share one button: every plugged variant announces the stage.
        simops::PressDpiButton(sim_, stage);
        return {};
    }

    std::string Plug(SimDevice device) override
    {
        simops::Plug(sim_, static_cast<int>(device));
        return {};
    }

    std::string Unplug(SimDevice device) override
    {
        simops::Unplug(sim_, static_cast<int>(device));
        return {};
    }

    VirtualHidBackend& sim_;
    // Declared after sim_, so sim_ is already set when the server receives this object.
    SimControlServer server_;
};

SimControlBridge::SimControlBridge(VirtualHidBackend& sim) : target_(std::make_unique<Target>(sim))
{
}

SimControlBridge::~SimControlBridge() = default;

bool SimControlBridge::Listen(QString& error)
{
    if (target_->server_.Listen())
        return true;
    error = target_->server_.errorString();
    return false;
}

}  // namespace brevak
