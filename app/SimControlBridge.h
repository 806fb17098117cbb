// Lets the sim control socket drive the running program's virtual devices.
#pragma once

#include <QString>
#include <memory>

namespace brevak {

class DeviceNotifier;
class VirtualHidBackend;

// Virtual plugs and unplugs reach the window the way udev events do: through the notifier.
void ConnectVirtualPlugs(VirtualHidBackend& sim, DeviceNotifier& notifier);

// The virtual devices by number, as both the sim and the control socket count them:
// 0 = 10800 variant, 1 = 3360 variant, 2 = pad.
namespace simops {
bool IsPlugged(VirtualHidBackend& sim, int device);
void Plug(VirtualHidBackend& sim, int device);
void Unplug(VirtualHidBackend& sim, int device);
void PressDpiButton(VirtualHidBackend& sim, int stage);
}  // namespace simops

class SimControlBridge {
public:
    explicit SimControlBridge(VirtualHidBackend& sim);  // borrows sim
    ~SimControlBridge();
    // Listens at the sim control socket; false with the reason when it cannot.
    bool Listen(QString& error);

private:
    class Target;
    std::unique_ptr<Target> target_;
};

}  // namespace brevak
