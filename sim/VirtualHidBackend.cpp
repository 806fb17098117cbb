/*
 * Plays a set of HID devices in memory. A report sent through an open handle passes the fault
 * checks, then goes to the wire log and the unit's firmware model; input the model produces is
 * copied to the queue of each live handle on the matching collection, where a blocked read wakes
 * and takes it. One mutex guards units, handles and queues. Plug callbacks run after it is
 * released, so code that unplugs under the lock leaves the telling to its caller. Handles refer to
 * the backend and must be destroyed before it.
 */
#include "sim/VirtualHidBackend.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "device/DeviceIds.h"
#include "sim/PadFirmware.h"

namespace brevak {
namespace {

constexpr uint16_t kForeignVendor = 0x1234;  // another vendor's device with the same layout
constexpr const char* kForeignPath = "sim:foreign:command";

struct Layout {
    SimInterface iface;
    const char* name;
    // The last three are report lengths in bytes, passed on unchanged by Enumerate; 0 means the
    // collection has no such report.
    uint16_t usagePage, usage, feature, input, output;
};

// Decoys first, so that discovery has to pass them by their capabilities.
constexpr Layout kMouseLayout[] = {
    {SimInterface::DecoyKeyboard, "keyboard", 0x0001, 0x0006, 0, 9, 2},
    {SimInterface::DecoyMouse, "mouse", 0x0001, 0x0002, 0, 8, 0},
    {SimInterface::Listening, "listening", kListeningUsagePage, kListeningUsage, 0, 8, 0},
    {SimInterface::Command, "command", kCommandUsagePage, kCommandUsage, 9, 65, 65},
};
constexpr Layout kPadLayout[] = {
    {SimInterface::DecoyKeyboard, "keyboard", 0x0001, 0x0006, 0, 9, 2},
    {SimInterface::Pad, "pad", kPadUsagePage, kPadUsage, 9, 0, 0},
};

std::span<const Layout> LayoutOf(SimDevice device)
{
    if (device == SimDevice::Pad)
        return kPadLayout;
    return kMouseLayout;
}

// The mouse table holds every interface except Pad, so falling out of the loop can only mean the
// pad. The keyboard decoy has the same name in both tables.
const char* InterfaceName(SimInterface iface)
{
    for (const Layout& l : kMouseLayout)
        if (l.iface == iface)
            return l.name;
    return "pad";
}

}  // namespace

// One virtual device, plugged or not. Unplugging resets nothing here: firmware memory, version and
// faults are the same after the next plug.
struct VirtualHidBackend::Unit {
    SimDevice id;
    bool plugged = false;
    uint64_t generation = 0;  // grows with every plug; handles of an earlier plug are dead
    uint16_t version = 0x0400;
    bool denied = false;
    SimFault fault = SimFault::None;
    // Transfers a Vanish fault still lets through.
    int faultCountdown = 0;
    uint8_t dropCommand = 0;
    int dropCountdown = 0;    // transfers of dropCommand until the dropped one; 0: none
    uint8_t lastCommand = 0;  // of the last feature report: the command its blocks belong to
    MouseFirmware firmware;
    PadFirmware pad;
    // Not owned: each handle adds itself when built and removes itself when destroyed.
    std::vector<Handle*> handles;
};

// One opened collection of a unit. Each handle has its own input queue, so two handles on the same
// collection both get every report broadcast to it. A handle from before an unplug stays dead
// after a replug, because its generation no longer matches.
class VirtualHidBackend::Handle final : public HidDevice {
public:
    Handle(VirtualHidBackend& backend, Unit& unit, SimInterface iface)
        : backend_(backend), unit_(unit), iface_(iface), generation_(unit.generation)
    {
        // Takes no lock itself: Open already holds the mutex while it builds the handle.
        unit_.handles.push_back(this);
    }
    ~Handle() override
    {
        // Leaves the list under the lock, so that Broadcast cannot reach a handle that is being
        // destroyed.
        std::lock_guard lock(backend_.mutex_);
        std::erase(unit_.handles, this);
    }

    bool SetFeatureReport(const uint8_t* data, std::size_t length) override
    {
        bool vanished = false;
        bool ok = false;
        {
            std::lock_guard lock(backend_.mutex_);
            // The order matters: a dead handle counts nothing, while a live one counts towards the
            // vanish fault even when data is null or the collection takes no feature reports.
            if (!Alive() || !Transfer(vanished) || data == nullptr)
                ok = false;
            else if (length > 1 && Dropped(data[1]))
                ok = false;
            else if (iface_ == SimInterface::Command) {
                backend_.Log(unit_, "set_feature", data, length);
                ok = unit_.firmware.SetFeature(data, length);
                // A report may make the firmware queue input, which has to reach the handles
                // before the lock is released.
                TakeFirmwareInput();
            } else if (iface_ == SimInterface::Pad) {
                backend_.Log(unit_, "set_feature", data, length);
                ok = unit_.pad.SetFeature(data, length);
            }
        }
        // Told outside the locked block, so the callback can call the backend again.
        if (vanished)
            backend_.Notify(unit_.id, false);
        return ok;
    }

    int GetFeatureReport(uint8_t* data, std::size_t length) override
    {
        bool vanished = false;
        int received = -1;
        {
            std::lock_guard lock(backend_.mutex_);
            // Returns the bytes copied, or -1 for every kind of failure. NoAnswer is tested before
            // Dropped, so reads refused by it do not use up the command fault's count. A mouse
            // answer belongs to the last command sent; a pad read names its code in data[1].
            if (Alive() && Transfer(vanished) && data != nullptr && length > 0 &&
                unit_.fault != SimFault::NoAnswer &&
                (iface_ == SimInterface::Command || iface_ == SimInterface::Pad) &&
                !Dropped(iface_ == SimInterface::Command ? unit_.lastCommand
                         : length > 1                    ? data[1]
                                                         : 0)) {
                std::array<uint8_t, 9> answer{};
                if (iface_ == SimInterface::Command) {
                    answer = unit_.firmware.Answer();
                } else {
                    answer = unit_.pad.Answer(length > 1 ? data[1] : 0);
                }
                std::size_t n = std::min(length, answer.size());
                // A caller asking for 9 bytes gets 4 and a return value of 4, not an error.
                if (unit_.fault == SimFault::ShortRead)
                    n = std::min<std::size_t>(n, 4);
                std::copy_n(answer.begin(), n, data);
                backend_.Log(unit_, "get_feature", data, n);
                received = static_cast<int>(n);
            }
        }
        if (vanished)
            backend_.Notify(unit_.id, false);
        return received;
    }

    bool WriteOutputReport(const uint8_t* data, std::size_t length) override
    {
        bool vanished = false;
        bool ok = false;
        {
            std::lock_guard lock(backend_.mutex_);
            // A block carries no command byte to match, so the command fault counts it under the
            // last feature report's command.
            if (Alive() && Transfer(vanished) && data != nullptr &&
                iface_ == SimInterface::Command && !Dropped(unit_.lastCommand)) {
                backend_.Log(unit_, "output", data, length);
                ok = unit_.firmware.Output(data, length);
            }
        }
        if (vanished)
            backend_.Notify(unit_.id, false);
        return ok;
    }

    HidReadResult ReadInputReport(uint8_t* data, std::size_t length, int timeoutMs) override
    {
        std::unique_lock lock(backend_.mutex_);
        // Fixed before the loop: the condition is shared by all handles, and wake-ups meant for
        // others must not extend the wait. A timeout of 0 gives a deadline that has already come,
        // so an empty queue ends the read without a real wait.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            if (cancelled_) {
                // Used up by the read it ends; the next read waits normally.
                cancelled_ = false;
                return {HidReadStatus::Cancelled, 0};
            }
            // Tested before the queue, so reports still queued when the device goes are not
            // delivered.
            if (!Alive())
                return {HidReadStatus::Gone, 0};
            if (!queue_.empty()) {
                std::vector<uint8_t> report = std::move(queue_.front());
                queue_.pop_front();
                // A buffer shorter than the report gets its beginning; the rest is lost, as the
                // report has left the queue.
                const std::size_t n = std::min(length, report.size());
                std::copy_n(report.begin(), n, data);
                backend_.Log(unit_, "input", data, n);
                return {HidReadStatus::Ok, n};
            }
            if (timeoutMs < 0) {
                backend_.inputArrived_.wait(lock);
            } else if (backend_.inputArrived_.wait_until(lock, deadline) ==
                       std::cv_status::timeout) {
                // Running out of time is reported as Error with no bytes; there is no separate
                // status for it here.
                return {HidReadStatus::Error, 0};
            }
        }
    }

    void DropPendingInput() override
    {
        std::lock_guard lock(backend_.mutex_);
        // Empties this handle's queue only. A cancel already requested stays in force.
        queue_.clear();
    }

    // Sticky: a cancel that comes before the read ends that read at once.
    void CancelRead() override
    {
        std::lock_guard lock(backend_.mutex_);
        cancelled_ = true;
        // Wakes every blocked read, since one condition serves them all; the others find nothing
        // changed and wait again.
        backend_.inputArrived_.notify_all();
    }

    SimInterface Interface() const { return iface_; }
    // Call with the backend's mutex held, as with Push.
    bool Alive() const { return unit_.plugged && unit_.generation == generation_; }
    void Push(std::vector<uint8_t> report) { queue_.push_back(std::move(report)); }

private:
    // Counts a transfer for the vanish fault; false when the device is gone by now.
    bool Transfer(bool& vanished)
    {
        if (unit_.fault != SimFault::Vanish)
            return true;
        // With a countdown of 2, two transfers pass and the third unplugs the device. The fault
        // stays set and the count stays below 1, so after a replug the first transfer unplugs it
        // again until SetFault is called.
        if (unit_.faultCountdown-- > 0)
            return true;
        // The caller holds the mutex, so the callback has to wait; `vanished` tells the caller to
        // run it after unlocking.
        backend_.UnplugLocked(unit_);
        vanished = true;
        return false;
    }

    // Counts a transfer that carries `command` (a feature report's command byte, the command a
    // block or an answer belongs to); true for the one the command fault leaves unanswered.
    bool Dropped(uint8_t command)
    {
        // Recorded even when this very report is then dropped, because later blocks and answers
        // are matched against it.
        if (iface_ == SimInterface::Command)
            unit_.lastCommand = command;
        if (unit_.dropCountdown == 0 || command != unit_.dropCommand)
            return false;
        // For the second transfer of a command the count starts at 2: the feature report lowers it
        // to 1 and passes, its first block lowers it to 0 and is dropped. At 0 the fault is off,
        // so it strikes once.
        return --unit_.dropCountdown == 0;
    }

    void TakeFirmwareInput()
    {
        auto& pending = unit_.firmware.PendingInput();
        while (!pending.empty()) {
            std::vector<uint8_t> report = std::move(pending.front());
            pending.pop_front();
            // The report is taken off the firmware's list first, so it cannot turn up later when
            // the fault is cleared.
            if (unit_.fault == SimFault::NoAnswer)
                continue;
            if (unit_.fault == SimFault::ShortRead)
                report.resize(10);
            backend_.Broadcast(unit_, SimInterface::Command, report);
        }
    }

    VirtualHidBackend& backend_;
    Unit& unit_;
    SimInterface iface_;
    uint64_t generation_;
    std::deque<std::vector<uint8_t>> queue_;
    bool cancelled_ = false;
};

VirtualHidBackend::VirtualHidBackend(Clock& clock) : clock_(clock)
{
    for (int i = 0; i < kSimDeviceCount; ++i) {
        units_[i] = std::make_unique<Unit>();
        // The enum value is the index into units_, so the SimDevice values must run from 0 to
        // kSimDeviceCount - 1.
        units_[i]->id = static_cast<SimDevice>(i);
    }
    units_[static_cast<int>(SimDevice::Mouse3360)]->version = 0x0200;
}

// Defaulted here, where Unit is complete, as destroying the owned units requires.
VirtualHidBackend::~VirtualHidBackend() = default;

VirtualHidBackend::Unit& VirtualHidBackend::UnitOf(SimDevice device) const
{
    return *units_[static_cast<int>(device)];
}

// Gives for example "sim:10800:command". The path holds no generation, so it is the same after a
// replug and can be opened again.
std::string VirtualHidBackend::InterfacePath(SimDevice device, SimInterface iface)
{
    return std::string("sim:") + SimDeviceName(device) + ":" + InterfaceName(iface);
}

std::vector<HidInterfaceInfo> VirtualHidBackend::Enumerate()
{
    std::lock_guard lock(mutex_);
    std::vector<HidInterfaceInfo> list;
    HidInterfaceInfo foreign;
    foreign.path = kForeignPath;
    foreign.vendorId = kForeignVendor;
    foreign.productId = kProduct10800;
    foreign.usagePage = kCommandUsagePage;
    foreign.usage = kCommandUsage;
    foreign.featureReportLength = 9;
    foreign.inputReportLength = foreign.outputReportLength = 65;
    // Listed first and even with nothing plugged. Only the vendor id and path tell it from the
    // 10800's command collection, so a search that skips the vendor check would pick it.
    list.push_back(foreign);
    for (const auto& unit : units_) {
        if (!unit->plugged)
            continue;
        auto add = [&](const Layout& l) {
            HidInterfaceInfo info;
            info.path = InterfacePath(unit->id, l.iface);
            info.vendorId = kVendorId;
            info.productId = SimProductId(unit->id);
            info.versionNumber = unit->version;
            info.usagePage = l.usagePage;
            info.usage = l.usage;
            info.featureReportLength = l.feature;
            info.inputReportLength = l.input;
            info.outputReportLength = l.output;
            // A denied device is still listed, with this flag; Open is what refuses it.
            info.permissionDenied = unit->denied;
            list.push_back(info);
        };
        for (const Layout& l : LayoutOf(unit->id)) add(l);
    }
    return list;
}

// The access mode is ignored. On success the handle is bound to the unit's present generation.
std::unique_ptr<HidDevice> VirtualHidBackend::Open(const std::string& path, HidAccess,
                                                   HidOpenStatus& status)
{
    std::lock_guard lock(mutex_);
    for (const auto& unit : units_) {
        for (const Layout& l : LayoutOf(unit->id)) {
            if (InterfacePath(unit->id, l.iface) != path)
                continue;
            if (!unit->plugged) {
                status = HidOpenStatus::NotFound;
                return nullptr;
            }
            if (unit->denied) {
                status = HidOpenStatus::AccessDenied;
                return nullptr;
            }
            status = HidOpenStatus::Ok;
            return std::make_unique<Handle>(*this, *unit, l.iface);
        }
    }
    // The foreign device is listed but cannot be opened, which differs from a path nobody has.
    status = path == kForeignPath ? HidOpenStatus::Failed : HidOpenStatus::NotFound;
    return nullptr;
}

void VirtualHidBackend::Plug(SimDevice device)
{
    {
        std::lock_guard lock(mutex_);
        Unit& unit = UnitOf(device);
        // Plugging twice changes nothing: open handles stay alive and no callback runs.
        if (unit.plugged)
            return;
        unit.plugged = true;
        ++unit.generation;
    }
    Notify(device, true);
}

// Call with the mutex held. Waking the blocked reads lets them see the dead handle and return
// Gone; without it, a read with no timeout would stay blocked.
void VirtualHidBackend::UnplugLocked(Unit& unit)
{
    unit.plugged = false;
    inputArrived_.notify_all();
}

void VirtualHidBackend::Unplug(SimDevice device)
{
    {
        std::lock_guard lock(mutex_);
        Unit& unit = UnitOf(device);
        if (!unit.plugged)
            return;
        UnplugLocked(unit);
    }
    Notify(device, false);
}

bool VirtualHidBackend::IsPlugged(SimDevice device) const
{
    std::lock_guard lock(mutex_);
    return UnitOf(device).plugged;
}

void VirtualHidBackend::Notify(SimDevice device, bool plugged)
{
    PlugFn callback;
    {
        std::lock_guard lock(callbackMutex_);
        // Copied so that no lock is held during the call and the callback may replace itself. A
        // call already under way can therefore still run the old callback after SetPlugCallback
        // returns.
        callback = plugCallback_;
    }
    if (callback)
        callback(device, plugged, SimDeviceChangeName(device));
}

void VirtualHidBackend::SetPlugCallback(PlugFn callback)
{
    std::lock_guard lock(callbackMutex_);
    plugCallback_ = std::move(callback);
}

// Call with the mutex held. A report with no live handle on its collection is lost, not kept for a
// later open.
void VirtualHidBackend::Broadcast(Unit& unit, SimInterface iface,
                                  const std::vector<uint8_t>& report)
{
    for (Handle* h : unit.handles)
        if (h->Interface() == iface && h->Alive())
            h->Push(report);
    inputArrived_.notify_all();
}

void VirtualHidBackend::PressDpiButton(int stage)
{
    std::lock_guard lock(mutex_);
    for (SimDevice d : {SimDevice::Mouse10800, SimDevice::Mouse3360}) {
        Unit& unit = UnitOf(d);
        if (!unit.plugged)
            continue;
        // The firmware's memory changes along with the report, so both show the same stage. Only
        // the low byte of `stage` is kept.
        unit.firmware.Memory().currentStage = static_cast<uint8_t>(stage);
        Broadcast(unit, SimInterface::Listening,
                  {0x04, 0x01, 0x00, static_cast<uint8_t>(stage), 0, 0, 0, 0});
    }
}

void VirtualHidBackend::SetFirmwareVersion(SimDevice device, uint16_t version)
{
    std::lock_guard lock(mutex_);
    UnitOf(device).version = version;
}

void VirtualHidBackend::SetAccessDenied(SimDevice device, bool denied)
{
    std::lock_guard lock(mutex_);
    // Affects later calls to Enumerate and Open; handles already open go on working.
    UnitOf(device).denied = denied;
}

void VirtualHidBackend::SetFault(SimDevice device, SimFault fault, int afterTransfers)
{
    std::lock_guard lock(mutex_);
    Unit& unit = UnitOf(device);
    // Replaces the fault set before. The transfer count matters to Vanish only, and any fault but
    // BadChecksum turns corrupt answers off again.
    unit.fault = fault;
    unit.faultCountdown = afterTransfers;
    unit.firmware.SetCorruptAnswers(fault == SimFault::BadChecksum);
}

void VirtualHidBackend::FailCommand(const SimCommandFault& fault)
{
    std::lock_guard lock(mutex_);
    Unit& unit = UnitOf(fault.device);
    unit.dropCommand = fault.command;
    // Raised to at least 1, since 0 would mean no fault. It is kept apart from SetFault, so both
    // can be active at once.
    unit.dropCountdown = std::max(fault.nth, 1);
}

void VirtualHidBackend::SetWireLog(const std::string& path)
{
    std::lock_guard lock(mutex_);
    // An empty path ends logging.
    wireLog_ = path.empty() ? nullptr : std::make_unique<WireLog>(path, clock_);
}

void VirtualHidBackend::Log(const Unit& unit, const char* op, const uint8_t* data,
                            std::size_t length)
{
    if (wireLog_)
        wireLog_->Record(SimDeviceName(unit.id), op, data, length);
}

void VirtualHidBackend::QueueInput(SimDevice device, SimInterface iface,
                                   const std::vector<uint8_t>& report)
{
    std::lock_guard lock(mutex_);
    // Goes straight to the open handles, past the firmware and the fault checks.
    Broadcast(UnitOf(device), iface, report);
}

MouseMemory VirtualHidBackend::Memory(SimDevice device) const
{
    std::lock_guard lock(mutex_);
    // Returned as a copy, so the caller can read it without the lock while transfers go on.
    return UnitOf(device).firmware.Memory();
}

void VirtualHidBackend::SetMemory(SimDevice device, const MouseMemory& memory)
{
    std::lock_guard lock(mutex_);
    UnitOf(device).firmware.Memory() = memory;
}

PadMemory VirtualHidBackend::PadState() const
{
    std::lock_guard lock(mutex_);
    return UnitOf(SimDevice::Pad).pad.Memory();
}

}  // namespace brevak
