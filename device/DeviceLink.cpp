/*
 * Finds the HID collections of the mice and the pad, keeps at most one open handle for each kind
 * and tells other threads when that changes. Find walks the backend's interfaces and hands a match
 * to Store; without one it calls Close. Both swap the handle under mutex_, then cancel reads on
 * the old one and wake the waiting listeners. Listeners get their handle from WaitForListening,
 * uploads get theirs from Targets. Handles are shared, so a replaced one stays open until its last
 * user lets go.
 */
#include "device/DeviceLink.h"

#include <algorithm>
#include <utility>

#include "platform/Trace.h"

namespace brevak {

// What an interface must match to serve as one Kind of handle.
struct DeviceLink::Search {
    uint16_t productId;
    uint16_t usagePage;
    uint16_t usage;
    // Also decides the access: listening handles are opened read-only, the others for reading and
    // writing.
    bool listening;  // else command or pad collection
    bool pad;
    // Index into the per-mouse arrays, so it must not be used while `pad` is set.
    int variant;  // -1 for the pad
};

namespace {

int Index(MouseVariant v)
{
    return static_cast<int>(v);
}

}  // namespace

DeviceLink::DeviceLink(HidBackend& backend) : backend_(backend) {}

DeviceLink::~DeviceLink()
{
    // Wakes listeners but does not wait for them. Their threads must have left this object before
    // it is destroyed, since they use its mutex and condition variable.
    CloseAll();
}

bool DeviceLink::FindListening10800()
{
    return Find(Kind::Listening10800);
}
bool DeviceLink::FindCommand10800()
{
    return Find(Kind::Command10800);
}
bool DeviceLink::FindListening3360()
{
    return Find(Kind::Listening3360);
}
bool DeviceLink::FindCommand3360()
{
    return Find(Kind::Command3360);
}
bool DeviceLink::FindPad()
{
    return Find(Kind::Pad);
}

bool DeviceLink::FindListening(MouseVariant v)
{
    return v == MouseVariant::Mouse10800 ? FindListening10800() : FindListening3360();
}

bool DeviceLink::FindCommand(MouseVariant v)
{
    return v == MouseVariant::Mouse10800 ? FindCommand10800() : FindCommand3360();
}

bool DeviceLink::Find(Kind kind)
{
    // Indexed by Kind, so the rows must stay in the order of that enum.
    static constexpr Search kSearches[] = {
        {kProduct10800, kListeningUsagePage, kListeningUsage, true, false, 0},
        {kProduct10800, kCommandUsagePage, kCommandUsage, false, false, 0},
        {kProduct3360, kListeningUsagePage, kListeningUsage, true, false, 1},
        {kProduct3360, kCommandUsagePage, kCommandUsage, false, false, 1},
        {kProductPad, kPadUsagePage, kPadUsage, false, true, -1},
    };
    const Search& s = kSearches[static_cast<int>(kind)];
    // A lambda, so that each way out of the search reaches the clean-up and the connection state
    // below.
    const bool found = [&] {
        const std::vector<HidInterfaceInfo> interfaces = backend_.Enumerate();
        for (const HidInterfaceInfo& info : interfaces) {
            {
                // Held just for this assignment: RememberDenied and Store, called further down,
                // lock the same mutex themselves.
                std::lock_guard lock(mutex_);
                lastPath_ = info.path;
            }
            // Query step: an interface that this user may not open is passed over.
            if (info.permissionDenied) {
                // The usage is not compared here, so any denied interface of the wanted product is
                // remembered.
                if (info.vendorId == kVendorId && info.productId == s.productId)
                    RememberDenied(info.path);
                continue;
            }
            Trace("PID:%04x,VID:%04x,VersionNumber:%04x\n", info.productId, info.vendorId,
                  info.versionNumber);
            if (info.vendorId != kVendorId || info.productId != s.productId)
                continue;
            if (s.pad) {
                Trace("Find our pad hid device.Success\n");
            } else {
                Trace("Find our hid device.Success\n");
                std::lock_guard lock(mutex_);
                // Stored before the usage test, so the version is known even if this interface
                // turns out to be another collection of the mouse.
                firmwareVersion_[s.variant] = info.versionNumber;
            }
            Trace(
                "DevicePath:%s,Usage:0x%04x,UsagePage:0x%04x,FeatureReportByteLength:0x%04x,"
                "InputReportByteLength:0x%x,OutputReportByteLength:0x%x\n",
                info.path.c_str(), info.usage, info.usagePage, info.featureReportLength,
                info.inputReportLength, info.outputReportLength);
            // One device offers several collections under the same ids; usage and report length
            // pick the right one. A listening collection needs some input report, a command or pad
            // collection a feature report of exactly 9 bytes.
            const bool passes = info.usagePage == s.usagePage && info.usage == s.usage &&
                                (s.listening ? info.inputReportLength != 0
                                             : info.featureReportLength == kCommandFeatureLength);
            if (!passes)
                continue;
            HidOpenStatus status = HidOpenStatus::Failed;
            std::unique_ptr<HidDevice> device = backend_.Open(
                info.path, s.listening ? HidAccess::ReadOnly : HidAccess::ReadWrite, status);
            if (status == HidOpenStatus::AccessDenied) {
                // Permissions are only known at open time here; treat it as the query step does.
                RememberDenied(info.path);
                continue;
            }
            // Any other open failure ends the search, unlike a denied one, which moves on to the
            // next interface.
            if (!device)
                return false;
            Store(kind, std::move(device), info);
            return true;
        }
        Trace("SetupDiEnumDeviceInterfaces failed.\n");
        return false;
    }();
    if (!found)
        // A handle the same search left open belongs to a device that is no longer usable.
        Close(kind);
    // A listening search leaves the connected flag alone; FindMice combines it with the command
    // search.
    if (s.pad)
        SetPadConnected(found);
    else if (!s.listening)
        SetConnected(static_cast<MouseVariant>(s.variant), found);
    return found;
}

void DeviceLink::Store(Kind kind, std::shared_ptr<HidDevice> device, const HidInterfaceInfo& info)
{
    std::shared_ptr<HidDevice> old;
    {
        std::lock_guard lock(mutex_);
        // The old handle is moved out, so that cancelling and possibly destroying it happen after
        // the lock is released.
        old = std::exchange(handles_[static_cast<int>(kind)], std::move(device));
        const ReportLengths lengths{info.featureReportLength, info.inputReportLength,
                                    info.outputReportLength};
        switch (kind) {
            case Kind::Listening10800:
            case Kind::Listening3360: {
                const int v = kind == Kind::Listening10800 ? 0 : 1;
                // The new number is how WaitForListening tells this handle from one that a
                // listener has already given up.
                ++listeningGeneration_[v];
                listeningInputLength_[v] = info.inputReportLength;
                break;
            }
            case Kind::Command10800:
            case Kind::Command3360:
                // Both mice share one set of lengths, and the one stored last counts. The feature
                // length is 9 for either, as Find demands.
                commandLengths_ = lengths;
                // Goes up even if the mouse was connected before, so a replaced handle can be
                // noticed by comparing this with the count in UploadTargets.
                ++connection_[kind == Kind::Command10800 ? 0 : 1];
                break;
            case Kind::Pad:
                padLengths_ = lengths;
                ++padConnection_;
                break;
        }
    }
    if (old)
        // A listener may be blocked on the old handle: wake it; its own reference keeps the
        // handle open until it lets go.
        old->CancelRead();
    listenerEvent_.notify_all();
}

void DeviceLink::Close(Kind kind)
{
    std::shared_ptr<HidDevice> old;
    {
        std::lock_guard lock(mutex_);
        // Moving leaves an empty handle behind, which is enough to make WaitForListening wait; the
        // generation need not change.
        old = std::move(handles_[static_cast<int>(kind)]);
        if (kind == Kind::Command10800 || kind == Kind::Command3360)
            ++connection_[kind == Kind::Command10800 ? 0 : 1];
        if (kind == Kind::Pad)
            ++padConnection_;
    }
    if (old)
        old->CancelRead();
    listenerEvent_.notify_all();
}

// Keeps each path once. Entries stay after access is granted, so the list tells what searches have
// met, not the present state.
void DeviceLink::RememberDenied(const std::string& path)
{
    std::lock_guard lock(mutex_);
    if (std::find(deniedPaths_.begin(), deniedPaths_.end(), path) == deniedPaths_.end())
        deniedPaths_.push_back(path);
}

void DeviceLink::FindMice()
{
    for (MouseVariant v : {MouseVariant::Mouse10800, MouseVariant::Mouse3360}) {
        // The listening collection first: its listener must be able to run once connected.
        const bool listening = FindListening(v);
        // Without a listening handle the command search is skipped, and so is the Close that it
        // would do on failure. The next step therefore drops a command handle left from before.
        const bool command = listening && FindCommand(v);
        if (!listening)
            Close(v == MouseVariant::Mouse10800 ? Kind::Command10800 : Kind::Command3360);
        // A mouse counts as connected when both collections are open. This also clears the flag if
        // the command search did not run.
        SetConnected(v, listening && command);
    }
}

void DeviceLink::FindAll()
{
    FindMice();
    SetPadConnected(FindPad());
}

bool DeviceLink::IsConnected(MouseVariant v) const
{
    return connected_[Index(v)].load();
}
bool DeviceLink::PadConnected() const
{
    return padConnected_.load();
}
bool DeviceLink::AnyMouseConnected() const
{
    return IsConnected(MouseVariant::Mouse10800) || IsConnected(MouseVariant::Mouse3360);
}

void DeviceLink::SetConnected(MouseVariant v, bool connected)
{
    {
        // Under the lock so that a listener between its check and its wait cannot miss it.
        std::lock_guard lock(mutex_);
        // Counts real changes: setting true over true leaves the number alone.
        if (connected_[Index(v)].exchange(connected) != connected)
            ++connection_[Index(v)];
    }
    listenerEvent_.notify_all();
}

// Wakes nobody, as no waiting listener looks at the pad.
void DeviceLink::SetPadConnected(bool connected)
{
    std::lock_guard lock(mutex_);
    if (padConnected_.exchange(connected) != connected)
        ++padConnection_;
}

// May be empty. The returned reference keeps the device open even if Close drops the link's own
// one meanwhile.
std::shared_ptr<HidDevice> DeviceLink::CommandHandle(MouseVariant v) const
{
    std::lock_guard lock(mutex_);
    return handles_[static_cast<int>(v == MouseVariant::Mouse10800 ? Kind::Command10800
                                                                   : Kind::Command3360)];
}

std::shared_ptr<HidDevice> DeviceLink::PadHandle() const
{
    std::lock_guard lock(mutex_);
    return handles_[static_cast<int>(Kind::Pad)];
}

ReportLengths DeviceLink::CommandLengths() const
{
    std::lock_guard lock(mutex_);
    return commandLengths_;
}

ReportLengths DeviceLink::PadLengths() const
{
    std::lock_guard lock(mutex_);
    return padLengths_;
}

uint16_t DeviceLink::ListeningInputLength(MouseVariant v) const
{
    std::lock_guard lock(mutex_);
    return listeningInputLength_[Index(v)];
}

uint16_t DeviceLink::FirmwareVersion(MouseVariant v) const
{
    std::lock_guard lock(mutex_);
    return firmwareVersion_[Index(v)];
}

std::string DeviceLink::LastPath() const
{
    std::lock_guard lock(mutex_);
    return lastPath_;
}

std::vector<std::string> DeviceLink::PermissionDeniedPaths() const
{
    std::lock_guard lock(mutex_);
    return deniedPaths_;
}

// Asks the backend afresh, so unlike PermissionDeniedPaths it shows the present state, and it
// leaves out the pad.
std::vector<std::string> DeviceLink::DeniedMousePaths() const
{
    std::vector<std::string> paths;
    for (const HidInterfaceInfo& info : backend_.Enumerate())
        if (info.permissionDenied && info.vendorId == kVendorId &&
            (info.productId == kProduct10800 || info.productId == kProduct3360))
            paths.push_back(info.path);
    return paths;
}

UploadTargets DeviceLink::Targets() const
{
    UploadTargets t;
    // One lock for the whole copy, so handles, lengths and connection counts belong to the same
    // moment.
    std::lock_guard lock(mutex_);
    // The handle of a device that is not connected stays empty, which callers read as "do not
    // send".
    if (connected_[0])
        t.command10800 = handles_[static_cast<int>(Kind::Command10800)];
    if (connected_[1])
        t.command3360 = handles_[static_cast<int>(Kind::Command3360)];
    if (padConnected_)
        t.pad = handles_[static_cast<int>(Kind::Pad)];
    t.commandLengths = commandLengths_;
    t.padFeatureLength = padLengths_.feature;
    // True whenever the 10800 mouse is connected, also with both mice present.
    t.use10800Codes = connected_[0];
    t.connection10800 = connection_[0];
    t.connection3360 = connection_[1];
    t.connectionPad = padConnection_;
    return t;
}

void DeviceLink::CloseAll()
{
    // Handles go first, which cancels blocked reads; then the flags are cleared, so Targets offers
    // nothing afterwards.
    for (Kind k : {Kind::Listening10800, Kind::Command10800, Kind::Listening3360, Kind::Command3360,
                   Kind::Pad})
        Close(k);
    SetConnected(MouseVariant::Mouse10800, false);
    SetConnected(MouseVariant::Mouse3360, false);
    SetPadConnected(false);
}

// Blocks until `stop` is set or the mouse is connected with a handle of another generation than
// the one to skip. A listener whose handle of generation 3 failed passes 3 and sleeps until Store
// has made generation 4, instead of getting the dead handle again.
std::optional<ListeningHandle> DeviceLink::WaitForListening(MouseVariant v, uint64_t skipGeneration,
                                                            const std::atomic<bool>& stop)
{
    const int i = Index(v);
    const int slot = static_cast<int>(v == MouseVariant::Mouse10800 ? Kind::Listening10800
                                                                    : Kind::Listening3360);
    std::unique_lock lock(mutex_);
    listenerEvent_.wait(lock, [&] {
        return stop.load() || (connected_[i].load() && handles_[slot] &&
                               listeningGeneration_[i] != skipGeneration);
    });
    // Stopping wins, even if a handle is ready.
    if (stop.load())
        return std::nullopt;
    // Read under the same lock as the test, so handle, generation and length belong together.
    return ListeningHandle{handles_[slot], listeningGeneration_[i], listeningInputLength_[i]};
}

void DeviceLink::WakeListeners()
{
    {
        // The empty locked section is needed: a listener may have seen `stop` unset and not be
        // waiting yet. Taking the lock lets it reach its wait first, so the notification is not
        // lost. The caller must set `stop` before this call.
        std::lock_guard lock(mutex_);
    }
    listenerEvent_.notify_all();
}

}  // namespace brevak
