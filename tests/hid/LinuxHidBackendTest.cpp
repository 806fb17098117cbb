/*
 * Runs LinuxHidBackend against a temporary directory tree shaped like sysfs and /dev, so neither
 * real devices nor root rights are needed. Each test that needs nodes adds them with AddNode,
 * hands Paths() to a backend and compares what Enumerate or Open returns. Nodes are regular files,
 * so opening and reading them goes through real system calls; only a permission failure has to be
 * simulated, by overriding OpenNode. The nodes must exist before Enumerate is called, and the
 * FakeHidraw must outlive the backend's use of its paths.
 */
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "hid/DescriptorVectors.h"
#include "platform/hid/LinuxHidBackend.h"

namespace brevak {
namespace {

namespace fs = std::filesystem;

// Opening the stream truncates, so a second call for the same path replaces the file; the test for
// skipped nodes relies on this to rewrite a uevent.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A sysfs and /dev laid out as the kernel does: /sys/class/hidraw/hidrawN links into the HID
// device's folder, which sits in a USB interface folder inside the USB device's folder.
class FakeHidraw {
public:
    FakeHidraw()
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/brevak-hidraw-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "sys/class/hidraw");
        fs::create_directories(root_ / "dev");
    }
    // remove_all deletes symlinks without following them, so the "device" links that point back up
    // the tree cause no endless descent.
    ~FakeHidraw() { fs::remove_all(root_); }

    HidrawPaths Paths() const { return {(root_ / "sys").string(), (root_ / "dev").string()}; }
    std::string Dev(int n) const
    {
        return (root_ / "dev" / ("hidraw" + std::to_string(n))).string();
    }

    // bcdDevice empty: the parent has none (not a USB device).
    void AddNode(int n, const std::string& hidId, const Bytes& descriptor,
                 const std::string& bcdDevice = "0302\n", const std::string& input = {})
    {
        const std::string node = "hidraw" + std::to_string(n);
        const fs::path usb = root_ / "sys/devices/pci0000:00/usb1" / ("1-" + std::to_string(n));
        if (!bcdDevice.empty())
            WriteFile(usb / "bcdDevice", bcdDevice);
        // For n = 1 and k10800 this gives 1-1/1-1:1.0/0003:04D9:A11D.0001 under usb1. One test
        // spells that path out by hand, so a change to the layout must be made there too.
        const fs::path hid = usb / ("1-" + std::to_string(n) + ":1.0") / FolderName(hidId, n);
        WriteFile(hid / "uevent", "DRIVER=hid-generic\nHID_ID=" + hidId + "\nHID_NAME=x\n");
        WriteFile(hid / "report_descriptor", AsText(descriptor));
        fs::create_directories(hid / "hidraw" / node);
        // Leads from the node's folder back to the HID folder, so
        // class/hidraw/hidrawN/device/report_descriptor resolves as it does in real sysfs.
        fs::create_directory_symlink(hid, hid / "hidraw" / node / "device");
        fs::create_directory_symlink(hid / "hidraw" / node, root_ / "sys/class/hidraw" / node);
        WriteFile(Dev(n), input);
    }

    const fs::path& Root() const { return root_; }

private:
    // "0003:000004D9:0000A11D" -> "0003:04D9:A11D.000n"
    static std::string FolderName(const std::string& hidId, int n)
    {
        // The ids are padded to eight digits, so the last four of each start at offsets 9 and 18.
        // The remainder keeps the suffix at four digits: node 10 ends in .0000 like node 0, but
        // sits in a different USB folder.
        return hidId.substr(0, 4) + ":" + hidId.substr(9, 4) + ":" + hidId.substr(18, 4) + ".000" +
               std::to_string(n % 10);
    }

    fs::path root_;
};

// Refuses the paths it is given, as a node without the udev rule would.
class DenyingBackend : public LinuxHidBackend {
public:
    DenyingBackend(HidrawPaths paths, std::set<std::string> denied)
        : LinuxHidBackend(std::move(paths)), denied_(std::move(denied))
    {
    }

protected:
    int OpenNode(const std::string& path, int flags) override
    {
        // Failure is a negative errno value, the form the caller expects from OpenNode. Paths not
        // in the set take the real open, so a missing file still fails with its own error.
        return denied_.count(path) ? -EACCES : LinuxHidBackend::OpenNode(path, flags);
    }

private:
    std::set<std::string> denied_;
};

constexpr const char* k10800 = "0003:000004D9:0000A11D";

TEST(LinuxHidBackendTest, ListsEveryTopLevelCollectionWithIdsVersionAndLengths)
{
    FakeHidraw sys;
    sys.AddNode(0, k10800, kVendorCommand, "0302\n");
    sys.AddNode(1, k10800, kVendorListening, "0302\n");
    sys.AddNode(2, k10800, kKeyboard, "0302\n");
    sys.AddNode(10, "0003:000004D9:0000A1C9", kNumberedMulti, "0100\n");
    sys.AddNode(3, "0005:0000046D:0000B012", kMouse, "");  // Bluetooth: no USB parent

    LinuxHidBackend backend(sys.Paths());
    const auto list = backend.Enumerate();
    // Four nodes with one collection each, plus three collections from node 10.
    ASSERT_EQ(list.size(), 7u);

    struct Expected {
        std::string path;
        uint16_t product, version, page, usage, feature, input, output;
    };
    // Sorted by node number, not by text or by order of creation: hidraw10 was added before
    // hidraw3 but comes last, where a text sort would put it right after hidraw1. Lengths include
    // the report ID byte even for unnumbered reports, so 64 data bytes give 65, and 0 means the
    // collection has no report of that kind. The version is bcdDevice read as hex, or 0 without a
    // USB parent.
    const Expected expected[] = {
        {sys.Dev(0), 0xA11D, 0x0302, 0xFF01, 0x0001, 9, 65, 65},
        {sys.Dev(1), 0xA11D, 0x0302, 0xFF02, 0x0001, 0, 8, 0},
        {sys.Dev(2), 0xA11D, 0x0302, 0x0001, 0x0006, 0, 9, 2},
        {sys.Dev(3), 0xB012, 0, 0x0001, 0x0002, 0, 4, 0},
        // One node, three collections: one entry each, all with the node's path.
        {sys.Dev(10), 0xA1C9, 0x0100, 0x000C, 0x0001, 0, 3, 0},
        {sys.Dev(10), 0xA1C9, 0x0100, 0xFF02, 0x0001, 4, 17, 0},
        {sys.Dev(10), 0xA1C9, 0x0100, 0xFF00, 0xFF00, 9, 0, 0},
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const HidInterfaceInfo& got = list[i];
        const Expected& want = expected[i];
        EXPECT_EQ(got.path, want.path);
        // Entry 3 is the Bluetooth mouse, the one node with another vendor id.
        EXPECT_EQ(got.vendorId, i == 3 ? 0x046D : 0x04D9);
        EXPECT_EQ(got.productId, want.product);
        EXPECT_EQ(got.versionNumber, want.version);
        EXPECT_EQ(got.usagePage, want.page);
        EXPECT_EQ(got.usage, want.usage);
        EXPECT_EQ(got.featureReportLength, want.feature);
        EXPECT_EQ(got.inputReportLength, want.input);
        EXPECT_EQ(got.outputReportLength, want.output);
        EXPECT_FALSE(got.permissionDenied);
    }
}

TEST(LinuxHidBackendTest, SkipsNodesWithoutIdsOrWithABrokenDescriptor)
{
    FakeHidraw sys;
    sys.AddNode(0, k10800, {0xA1, 0x01, 0x81});  // cut short
    sys.AddNode(1, k10800, kVendorCommand);
    // Replaces the uevent of node 1 with one that lacks HID_ID; its descriptor stays valid, so the
    // missing ids alone must cause the skip.
    WriteFile(sys.Root() / "sys/devices/pci0000:00/usb1/1-1/1-1:1.0/0003:04D9:A11D.0001/uevent",
              "DRIVER=hid-generic\n");
    sys.AddNode(2, k10800, kVendorListening);

    LinuxHidBackend backend(sys.Paths());
    const auto list = backend.Enumerate();
    // Node 2 comes after both bad nodes, so its presence shows that a skipped node does not end
    // the enumeration.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, sys.Dev(2));
}

TEST(LinuxHidBackendTest, MissingSysfsGivesAnEmptyList)
{
    LinuxHidBackend backend({"/nonexistent-sysfs", "/nonexistent-dev"});
    EXPECT_TRUE(backend.Enumerate().empty());
}

TEST(LinuxHidBackendTest, NodeWithoutPermissionIsMarkedAndRefusesToOpen)
{
    FakeHidraw sys;
    sys.AddNode(0, k10800, kVendorCommand);
    sys.AddNode(1, k10800, kVendorListening);
    DenyingBackend backend(sys.Paths(), {sys.Dev(0)});

    const auto list = backend.Enumerate();
    ASSERT_EQ(list.size(), 2u);
    // A node that can't be opened stays in the list, since its ids and descriptor come from sysfs
    // and not from the node.
    EXPECT_TRUE(list[0].permissionDenied);
    EXPECT_FALSE(list[1].permissionDenied);

    // Starts as Ok so that the check below passes only if Open writes the status.
    HidOpenStatus status = HidOpenStatus::Ok;
    EXPECT_EQ(backend.Open(sys.Dev(0), HidAccess::ReadWrite, status), nullptr);
    EXPECT_EQ(status, HidOpenStatus::AccessDenied);
    // Node 7 was never added and is not in the denied set, so the real open fails for want of a
    // file, which must be told apart from a refusal.
    EXPECT_EQ(backend.Open(sys.Dev(7), HidAccess::ReadOnly, status), nullptr);
    EXPECT_EQ(status, HidOpenStatus::NotFound);
}

TEST(LinuxHidBackendTest, OpenedNodeReadsWithTheReportIdFirst)
{
    // A regular file stands in for the node: it is always readable and reads back its bytes,
    // which shows whether the backend recognised the node's reports as numbered.
    FakeHidraw sys;
    sys.AddNode(0, k10800, kVendorCommand, "0302\n", "\xAA\xBB");
    // The explicit length keeps the zero byte: built from the bare literal, the string would end
    // after 04 01.
    sys.AddNode(1, k10800, kVendorListening, "0302\n", std::string("\x04\x01\x00\x03", 4));
    LinuxHidBackend backend(sys.Paths());

    struct Case {
        int node;
        Bytes expected;
    };
    const Case cases[] = {{0, {0x00, 0xAA, 0xBB}}, {1, {0x04, 0x01, 0x00, 0x03}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        HidOpenStatus status = HidOpenStatus::Failed;
        auto device = backend.Open(sys.Dev(c.node), HidAccess::ReadOnly, status);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(status, HidOpenStatus::Ok);
        // The first byte is preset to 0xEE, so the leading 0x00 expected for node 0 must have been
        // written by the read.
        uint8_t buffer[80] = {0xEE};
        const HidReadResult read = device->ReadInputReport(buffer, sizeof buffer, 1000);
        ASSERT_EQ(read.status, HidReadStatus::Ok);
        EXPECT_EQ(Bytes(buffer, buffer + read.length), c.expected);
    }
}

}  // namespace
}  // namespace brevak
