/*
 * Finds hidraw nodes through sysfs and opens a chosen one as a LinuxHidDevice. Enumerate goes from
 * a node's name to its uevent for the ids, to report_descriptor for the collections, and to a
 * trial open for the access rights. A failure in the first two drops the node, while a failed open
 * at most sets a flag. Open takes a node path such as the one Enumerate puts in info.path, and
 * learns once whether the reports are numbered, because the device object keeps that answer for
 * its reads. Both go through the virtual OpenNode.
 */
#include "platform/hid/LinuxHidBackend.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/ReportDescriptor.h"
#include "platform/Trace.h"
#include "platform/hid/LinuxHidDevice.h"

namespace brevak {
namespace {

constexpr uint32_t kBusUsb = 0x03;
// The kernel's limit for a report descriptor.
constexpr std::size_t kMaxDescriptorSize = 4096;

// Asks for one byte more than the limit, so a file of exactly maxBytes passes and a longer one is
// refused instead of being cut short. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the stream's fail bit, which is the normal case here, so
    // the byte count decides and not the stream state.
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > maxBytes)
        return std::nullopt;
    bytes.resize(got);
    return bytes;
}

struct HidIds {
    uint32_t bus = 0;
    uint16_t vendor = 0;
    uint16_t product = 0;
};

// uevent holds "HID_ID=0003:000004D9:0000A11D".
std::optional<HidIds> ParseHidId(const std::string& uevent)
{
    std::istringstream lines(uevent);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("HID_ID=", 0) != 0)
            continue;
        unsigned bus = 0, vendor = 0, product = 0;
        // The 7 skips "HID_ID=". The example line gives bus 3, vendor 0x04D9 and product 0xA11D;
        // the ids are printed with eight digits, but only their low 16 bits are kept.
        if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vendor, &product) != 3)
            return std::nullopt;
        return HidIds{bus, static_cast<uint16_t>(vendor), static_cast<uint16_t>(product)};
    }
    return std::nullopt;
}

std::optional<ParsedReportDescriptor> ParseBytes(const std::string& bytes)
{
    return ParseReportDescriptor(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string ParentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // "/sys/a" gives "/sys"; "/sys" and a name without a slash give "/", so climbing never yields
    // an empty path.
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The firmware version is the USB device's bcdDevice: the HID device's folder sits in the
// interface folder, which sits in the USB device's folder.
uint16_t UsbVersionOf(const std::string& hidDeviceLink)
{
    char resolved[PATH_MAX];
    // The device entry in sysfs is a symbolic link. It must be resolved first, since cutting the
    // link's own text would climb the class folder instead of the USB tree.
    if (!::realpath(hidDeviceLink.c_str(), resolved))
        return 0;
    std::string folder = resolved;
    // The first step up reaches the interface folder and the second the USB device's folder. The
    // first bcdDevice that can be read decides: "0110" gives 0x0110, and text that is not hex
    // gives 0 with no further climbing.
    for (int up = 0; up < 2; ++up) {
        folder = ParentOf(folder);
        const auto text = ReadSmallFile(folder + "/bcdDevice", 16);
        if (!text)
            continue;
        unsigned version = 0;
        if (std::sscanf(text->c_str(), "%x", &version) == 1)
            return static_cast<uint16_t>(version);
        return 0;
    }
    return 0;
}

std::vector<std::string> HidrawNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, "hidraw", 6) == 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // hidraw2 before hidraw10, so that searches run in the kernel's order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Comparing lengths first orders by number without parsing it, because the names share the
        // "hidraw" prefix and the kernel's numbers have no leading zeros.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

}  // namespace

LinuxHidBackend::LinuxHidBackend(HidrawPaths paths) : paths_(std::move(paths)) {}

int LinuxHidBackend::OpenNode(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags);
    return fd >= 0 ? fd : -errno;
}

std::string LinuxHidBackend::SysfsFolderOf(const std::string& devicePath) const
{
    // Only the last path component counts: "/dev/hidraw3" becomes
    // "<sysfsRoot>/class/hidraw/hidraw3", whatever folder the node is in.
    const auto slash = devicePath.find_last_of('/');
    const std::string name = slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
    return paths_.sysfsRoot + "/class/hidraw/" + name;
}

std::vector<HidInterfaceInfo> LinuxHidBackend::Enumerate()
{
    std::vector<HidInterfaceInfo> found;
    const std::string classFolder = paths_.sysfsRoot + "/class/hidraw";
    for (const std::string& name : HidrawNames(classFolder)) {
        const std::string device = classFolder + "/" + name + "/device";
        const auto uevent = ReadSmallFile(device + "/uevent", 64 * 1024);
        const auto ids = uevent ? ParseHidId(*uevent) : std::nullopt;
        if (!ids) {
            Trace("%s: no HID_ID in uevent, skipped", name.c_str());
            continue;
        }
        const auto descriptor = ReadSmallFile(device + "/report_descriptor", kMaxDescriptorSize);
        const auto parsed = descriptor ? ParseBytes(*descriptor) : std::nullopt;
        if (!parsed) {
            Trace("%s: report descriptor unreadable or malformed, skipped", name.c_str());
            continue;
        }

        HidInterfaceInfo info;
        info.path = paths_.devRoot + "/" + name;
        info.vendorId = ids->vendor;
        info.productId = ids->product;
        info.versionNumber = ids->bus == kBusUsb ? UsbVersionOf(device) : 0;
        // A trial open with the flags Open uses for ReadWrite, closed again at once. Errors other
        // than EACCES and EPERM leave permissionDenied false, and the node is still listed.
        const int fd = OpenNode(info.path, O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        info.permissionDenied = fd == -EACCES || fd == -EPERM;

        // One info object serves all the collections: the path, ids, version and permission flag
        // stay, and the five fields below are overwritten before each copy is stored.
        for (const HidCollectionInfo& collection : parsed->collections) {
            info.usagePage = collection.usagePage;
            info.usage = collection.usage;
            info.featureReportLength = collection.featureReportLength;
            info.inputReportLength = collection.inputReportLength;
            info.outputReportLength = collection.outputReportLength;
            found.push_back(info);
        }
    }
    return found;
}

bool LinuxHidBackend::ReadNumbered(const std::string& devicePath, int fd) const
{
    // The node's own descriptor first; sysfs where the ioctl is not available.
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) >= 0 && size > 0) {
        hidraw_report_descriptor descriptor{};
        // HIDIOCGRDESC reads size to know how many bytes to copy, so it must be set before the
        // call. The clamp keeps it within the value array.
        descriptor.size = static_cast<uint32_t>(std::min<int>(size, HID_MAX_DESCRIPTOR_SIZE));
        if (::ioctl(fd, HIDIOCGRDESC, &descriptor) >= 0) {
            if (const auto parsed = ParseReportDescriptor(descriptor.value, descriptor.size))
                return parsed->numberedReports;
        }
    }
    const auto bytes =
        ReadSmallFile(SysfsFolderOf(devicePath) + "/device/report_descriptor", kMaxDescriptorSize);
    const auto parsed = bytes ? ParseBytes(*bytes) : std::nullopt;
    // When neither source gives a usable descriptor the answer is false, and the device then
    // treats reports as unnumbered and puts a 0x00 in front of each.
    return parsed && parsed->numberedReports;
}

std::unique_ptr<HidDevice> LinuxHidBackend::Open(const std::string& path, HidAccess access,
                                                 HidOpenStatus& status)
{
    // O_NONBLOCK is needed by LinuxHidDevice: its read after poll() must come back with EAGAIN
    // when there is no data, or CancelRead could not end the wait.
    const int flags = (access == HidAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    const int fd = OpenNode(path, flags);
    if (fd < 0) {
        const int err = -fd;
        status = err == EACCES || err == EPERM                    ? HidOpenStatus::AccessDenied
                 : err == ENOENT || err == ENODEV || err == ENXIO ? HidOpenStatus::NotFound
                                                                  : HidOpenStatus::Failed;
        Trace("Cannot open %s: %s", path.c_str(), std::strerror(err));
        return nullptr;
    }
    status = HidOpenStatus::Ok;
    // ReadNumbered only borrows fd for its ioctls; the device takes it over and closes it in its
    // destructor.
    return std::make_unique<LinuxHidDevice>(fd, ReadNumbered(path, fd));
}

}  // namespace brevak
