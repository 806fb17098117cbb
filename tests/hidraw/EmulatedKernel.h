// An emulated kernel for the hidraw tests (umockdev): the sysfs tree of the two mouse variants,
// the pad and unrelated HID devices, /dev/hidrawN nodes whose ioctls, reads and writes the
// project's firmware models answer, and the uevents of plugging and unplugging.
#pragma once

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/MouseFirmware.h"
#include "sim/PadFirmware.h"
#include "sim/SimDevices.h"

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace brevak::test {

// How a node answers a get-feature on purpose wrongly (Short: 4 bytes of the 9).
enum class AnswerFault { None, Short };

// Runs in the test process, which must itself run under umockdev's preload (the uevents go out
// only then); the programs under test inherit the testbed through UMOCKDEV_DIR. The handlers
// run on umockdev's worker thread; every public function is thread-safe.
class EmulatedKernel {
public:
    EmulatedKernel();  // the testbed with a keyboard and another vendor's mouse plugged
    ~EmulatedKernel();
    EmulatedKernel(const EmulatedKernel&) = delete;
    EmulatedKernel& operator=(const EmulatedKernel&) = delete;

    // Empty when the testbed works; else why not.
    QString Error() const { return error_; }
    QString Root() const;

    // Adds the device's USB device, interfaces, HID devices and hidraw nodes ("add" uevents).
    void Plug(SimDevice device);
    // "remove" uevents leaf first, then the tree goes; open descriptors fail from now on.
    void Unplug(SimDevice device);
    // An unrelated device with one interface and this descriptor (may be malformed).
    void PlugOther(uint16_t vendorId, uint16_t productId, const std::vector<uint8_t>& descriptor);

    // The mouse sends 04 01 00 stage on its listening node.
    void PressDpiButton(SimDevice mouse, int stage);
    // The device vanishes at the first block of a macro-slot write: that write and everything
    // after it fails with ENODEV (reads with EIO) until Unplug and Plug. WaitVanished says when.
    void VanishInMacroBlock(SimDevice mouse);
    bool WaitVanished(int timeoutMs);
    void SetAnswerFault(SimDevice device, AnswerFault fault);
    // Mode of the device's own nodes (0600 keeps out everyone but root; the default is 0666).
    void SetNodeMode(SimDevice device, unsigned mode);

    // Every report the emulated nodes took or gave, as "dev=<name> op=<op> data=<hex>" in the
    // wire log's words, in order.
    QStringList Transcript() const;
    void ClearTranscript();
    MouseMemory Memory(SimDevice mouse) const;
    PadMemory PadState() const;
    // The /dev path of a device's node of this kind ("command", "listening", "pad").
    QString NodePath(SimDevice device, const QString& kind) const;

    struct Node;
    struct Unit;

private:
    Unit& UnitOf(SimDevice device) const;
    std::string AddHidTree(const std::string& usbName, uint16_t vendorId, uint16_t productId,
                           uint16_t version, const std::vector<std::vector<uint8_t>>& interfaces,
                           const std::vector<Node*>& nodes);
    Node* NewNode(Unit* unit, const std::string& kind, std::vector<uint8_t> descriptor);
    void PrepareNode(Node& node);
    void FinishNode(Node& node, const std::string& syspath);
    void RemoveDanglingLinks();
    void OpenToOtherUsers();

    UMockdevTestbed* testbed_ = nullptr;
    QString error_;
    mutable std::mutex mutex_;
    std::condition_variable vanished_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<std::unique_ptr<Unit>> units_;
    QStringList transcript_;
    int nextNode_ = 0;
    int nextHid_ = 1;
    int nextUsb_ = 1;

    friend struct Handlers;
};

}  // namespace brevak::test
