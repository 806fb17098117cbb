// Virtual mouse variants and pad behind the HID seam, driven by tests, the CLI and --simulate.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Hid.h"
#include "sim/MouseFirmware.h"
#include "sim/SimDevices.h"
#include "sim/WireLog.h"

namespace brevak {

// Failures a virtual device can be told to show.
enum class SimFault {
    None,
    NoAnswer,     // get-feature fails and block reads get nothing
    ShortRead,    // get-feature and input reports come back truncated
    Vanish,       // the device unplugs itself after `afterTransfers` more transfers
    BadChecksum,  // answers carry a wrong checksum
};

// All virtual devices of one process. Every public function is thread-safe; open handles may
// be used from other threads (a listener blocks in ReadInputReport until a report, CancelRead,
// or the device's removal). The backend must outlive every handle it opened.
class VirtualHidBackend final : public HidBackend {
public:
    explicit VirtualHidBackend(Clock& clock);  // borrows clock (wire-log times)
    ~VirtualHidBackend() override;

    std::vector<HidInterfaceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path, HidAccess access,
                                    HidOpenStatus& status) override;

    // Plugging a plugged device or unplugging an absent one changes nothing and reports
    // nothing. Unplugging ends every read on the device's handles with Gone.
    void Plug(SimDevice device);
    void Unplug(SimDevice device);
    bool IsPlugged(SimDevice device) const;
    // The mouse changes its current stage to `stage` (0-based) and sends 04 01 00 stage on the
    // listening collection of every plugged mouse variant.
    void PressDpiButton(int stage);

    // Called after every plug or unplug (on the calling thread, outside the backend's lock)
    // with the device-change name that carries the ids.
    using PlugFn = std::function<void(SimDevice device, bool plugged, const std::string& name)>;
    void SetPlugCallback(PlugFn callback);

    void SetFirmwareVersion(SimDevice device, uint16_t version);
    // The device's own collections report permission denied and refuse to open.
    void SetAccessDenied(SimDevice device, bool denied);
    void SetFault(SimDevice device, SimFault fault, int afterTransfers = 0);
    // Leaves one transfer of one command unanswered; the device goes on as before after it.
    void FailCommand(const SimCommandFault& fault);
    // Appends every transfer to `path` (empty: no log).
    void SetWireLog(const std::string& path);
    // Queues an input report (id first) on the open handles of one of the device's
    // collections: a leftover of an interrupted read, or a report of another kind.
    void QueueInput(SimDevice device, SimInterface iface, const std::vector<uint8_t>& report);

    MouseMemory Memory(SimDevice device) const;
    void SetMemory(SimDevice device, const MouseMemory& memory);
    PadMemory PadState() const;

    // Path of a device's interface in Enumerate.
    static std::string InterfacePath(SimDevice device, SimInterface iface);

private:
    class Handle;
    struct Unit;
    struct Node;
    friend class Handle;

    Unit& UnitOf(SimDevice device) const;
    void Notify(SimDevice device, bool plugged);
    void UnplugLocked(Unit& unit);
    void Log(const Unit& unit, const char* op, const uint8_t* data, std::size_t length);
    void Broadcast(Unit& unit, SimInterface iface, const std::vector<uint8_t>& report);

    Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable inputArrived_;
    std::array<std::unique_ptr<Unit>, kSimDeviceCount> units_;
    std::unique_ptr<WireLog> wireLog_;
    std::mutex callbackMutex_;
    PlugFn plugCallback_;
};

}  // namespace brevak
