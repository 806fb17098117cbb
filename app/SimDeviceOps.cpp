// The sim side of SimControlBridge, in its own file: the sim and the control socket each name
// their device enumeration SimDevice.
#include "app/SimControlBridge.h"
#include "platform/qt/DeviceNotifier.h"
#include "sim/VirtualHidBackend.h"

namespace brevak {

void ConnectVirtualPlugs(VirtualHidBackend& sim, DeviceNotifier& notifier)
{
    // The notifier outlives the sim's callbacks: the program drops the callback before either.
    DeviceNotifier* n = &notifier;
    sim.SetPlugCallback([n](SimDevice, bool plugged, const std::string& name) {
        if (plugged) {
            n->InjectArrival(QString::fromStdString(name));
        } else {
            n->InjectRemoval(QString::fromStdString(name));
        }
    });
}

namespace simops {

bool IsPlugged(VirtualHidBackend& sim, int device)
{
    return sim.IsPlugged(static_cast<SimDevice>(device));
}

void Plug(VirtualHidBackend& sim, int device)
{
    sim.Plug(static_cast<SimDevice>(device));
}

void Unplug(VirtualHidBackend& sim, int device)
{
    sim.Unplug(static_cast<SimDevice>(device));
}

void PressDpiButton(VirtualHidBackend& sim, int stage)
{
    sim.PressDpiButton(stage);
}

}  // namespace simops
}  // namespace brevak
