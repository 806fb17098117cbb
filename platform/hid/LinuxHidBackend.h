// The HID seam over Linux hidraw: enumeration from sysfs, transfers on the /dev/hidrawN node.
#pragma once

#include <string>

#include "platform/Hid.h"

namespace brevak {

// Where the backend looks; tests point both at a temporary tree.
struct HidrawPaths {
    std::string sysfsRoot = "/sys";
    std::string devRoot = "/dev";
};

// Enumerate lists one HidInterfaceInfo per top-level collection of each hidraw node. A node
// whose descriptor holds several top-level collections is listed once per collection, each
// entry with the same path: opening any of them opens the whole node, and a read on it returns
// the input reports of all its collections.
class LinuxHidBackend : public HidBackend {
public:
    explicit LinuxHidBackend(HidrawPaths paths = {});

    // Nodes whose descriptor cannot be read or parsed are skipped with a trace line.
    std::vector<HidInterfaceInfo> Enumerate() override;
    // status: AccessDenied for EACCES/EPERM, NotFound when the node is gone, else Failed.
    std::unique_ptr<HidDevice> Open(const std::string& path, HidAccess access,
                                    HidOpenStatus& status) override;

protected:
    // Opens a node; returns the descriptor or -errno. Tests override it to refuse access.
    virtual int OpenNode(const std::string& path, int flags);

private:
    // The sysfs folder of a /dev/hidrawN path ("<sysfs>/class/hidraw/hidrawN").
    std::string SysfsFolderOf(const std::string& devicePath) const;
    bool ReadNumbered(const std::string& devicePath, int fd) const;

    HidrawPaths paths_;
};

}  // namespace brevak
