// Link state of the two mouse variants and the pad: discovery, handles, flags, report lengths.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceIds.h"
#include "platform/Hid.h"

namespace brevak {

struct ReportLengths {
    uint16_t feature = 0;
    uint16_t input = 0;
    uint16_t output = 0;
};

// What a settings upload reaches, captured once when it starts so that a worker thread holds
// its own references: a handle replaced by a later search stays valid until the upload ends.
struct UploadTargets {
    std::shared_ptr<HidDevice> command10800;  // null when the variant is not connected
    std::shared_ptr<HidDevice> command3360;
    std::shared_ptr<HidDevice> pad;
    ReportLengths commandLengths;
    uint16_t padFeatureLength = 0;
    bool use10800Codes = false;  // the 10800 variant is connected: its DPI row goes to both
    // Which connection of each device the handles belong to: changes whenever the device's
    // command (or pad) handle is opened, closed or its connected flag changes.
    uint64_t connection10800 = 0;
    uint64_t connection3360 = 0;
    uint64_t connectionPad = 0;
};

// A listening handle as a listener thread takes it.
struct ListeningHandle {
    std::shared_ptr<HidDevice> device;
    uint64_t generation = 0;  // grows with every successful listening search of the variant
    uint16_t inputLength = 0;
};

// Finds and opens the collections, keeps the handles and the connected flags.
// Searches and flag writes run on one thread (the UI thread); the flags are atomics and the
// handles are shared, so listener and upload threads may read them at any time. A replaced or
// closed handle is never destroyed under a reader: the reader's reference keeps it open, and a
// listening handle is woken with CancelRead first.
class DeviceLink {
public:
    explicit DeviceLink(HidBackend& backend);  // borrows backend
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Each returns true when it found and opened its collection. A failed search closes what
    // the same search opened before. The command searches and FindPad set their connected flag
    // to the result; a successful listening search wakes the variant's listener.
    bool FindListening10800();
    bool FindCommand10800();
    bool FindListening3360();
    bool FindCommand3360();
    bool FindPad();
    bool FindListening(MouseVariant variant);
    bool FindCommand(MouseVariant variant);

    // Start-up order: listening then command collection of each variant (10800 first), then
    // the pad. A variant is connected only when both its collections opened.
    void FindAll();
    // Both variants again in the start-up order (device arrival or removal), pad untouched.
    void FindMice();

    bool IsConnected(MouseVariant variant) const;
    bool PadConnected() const;
    bool AnyMouseConnected() const;
    void SetConnected(MouseVariant variant, bool connected);
    void SetPadConnected(bool connected);

    std::shared_ptr<HidDevice> CommandHandle(MouseVariant variant) const;
    std::shared_ptr<HidDevice> PadHandle() const;
    // Shared by both variants: the command collection opened last sets them.
    ReportLengths CommandLengths() const;
    ReportLengths PadLengths() const;
    uint16_t ListeningInputLength(MouseVariant variant) const;
    // Version number of the last interface with the variant's ids that a search examined.
    uint16_t FirmwareVersion(MouseVariant variant) const;
    std::string LastPath() const;
    // Paths of interfaces with our ids that this user may not open (missing udev rule).
    std::vector<std::string> PermissionDeniedPaths() const;
    // Asks the system now: the interfaces of either mouse variant that are present and that
    // this user may not open. The remembered paths above may be stale after a replug.
    std::vector<std::string> DeniedMousePaths() const;
    bool MouseAccessDenied() const { return !DeniedMousePaths().empty(); }

    UploadTargets Targets() const;

    // Closes every handle and clears the flags (window destruction).
    void CloseAll();

    // For listener threads: blocks until the variant is connected and has a listening handle
    // whose generation differs from skipGeneration, or until WakeListeners is called with
    // stop set. Returns nullopt when *stop is true.
    std::optional<ListeningHandle> WaitForListening(MouseVariant variant, uint64_t skipGeneration,
                                                    const std::atomic<bool>& stop);
    // Wakes every WaitForListening so that it rechecks its stop flag.
    void WakeListeners();

private:
    enum class Kind { Listening10800, Command10800, Listening3360, Command3360, Pad };
    struct Search;
    bool Find(Kind kind);
    void Store(Kind kind, std::shared_ptr<HidDevice> device, const HidInterfaceInfo& info);
    void Close(Kind kind);
    void RememberDenied(const std::string& path);

    HidBackend& backend_;
    mutable std::mutex mutex_;
    std::condition_variable listenerEvent_;
    std::shared_ptr<HidDevice> handles_[5];
    uint64_t listeningGeneration_[kVariantCount] = {0, 0};
    uint64_t connection_[kVariantCount] = {0, 0};
    uint64_t padConnection_ = 0;
    uint16_t listeningInputLength_[kVariantCount] = {0, 0};
    ReportLengths commandLengths_;
    ReportLengths padLengths_;
    uint16_t firmwareVersion_[kVariantCount] = {0, 0};
    std::string lastPath_;
    std::vector<std::string> deniedPaths_;
    std::atomic<bool> connected_[kVariantCount] = {false, false};
    std::atomic<bool> padConnected_{false};
};

}  // namespace brevak
