/*
 * Emulates the mice, the pad and unrelated HID devices on umockdev, so that programs under its
 * preload find them in sysfs and talk to them through hidraw nodes. Plug() builds the device tree
 * and gives each node an ioctl handler; the callbacks in Handlers then turn reads, writes and
 * feature transfers into calls on the unit's firmware model and log them. Input from the firmware
 * is queued per client, and a byte on the node's pty wakes a client that sleeps in poll(). The
 * callbacks run on umockdev's thread and the test on its own, so mutex_ guards the state they
 * share.
 */
#include "EmulatedKernel.h"

// glib's headers use "signals" as a name, which Qt defines away.
#pragma push_macro("signals")
#undef signals
#include <umockdev.h>
#pragma pop_macro("signals")

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>

#include "device/DeviceIds.h"
#include "hid/DescriptorVectors.h"
#include "sim/WireLog.h"

namespace brevak::test {

// One emulated device of ours. It outlives an unplug, so the firmware's memory is still there
// after the next Plug(). The node pointers are not owned: nodes_ of the kernel owns them, and a
// re-plug puts new ones here.
struct EmulatedKernel::Unit {
    SimDevice id;
    bool plugged = false;
    bool vanished = false;      // unplugged under the host's feet: every call fails
    // Armed by VanishInMacroBlock() and cleared by the write that it makes fail, so it fires once.
    bool vanishInMacro = false;
    // Byte 1 of the latest feature report sent to the command node; byte 0 is the report id.
    uint8_t lastCommand = 0;
    AnswerFault answerFault = AnswerFault::None;
    unsigned mode = 0666;
    uint16_t version = 0x0400;
    std::string usbSyspath;
    MouseFirmware firmware;
    PadFirmware pad;
    std::vector<Node*> nodes;
};

// One hidraw node. Its address is the user data of the handler's signals, so a node must neither
// move nor be freed while its handler is attached.
struct EmulatedKernel::Node {
    EmulatedKernel* kernel = nullptr;
    Unit* unit = nullptr;  // nullptr: an unrelated device, which answers no transfer
    std::string kind;      // "command", "listening", "pad", "other"
    std::string devnode;   // "/dev/hidrawN"
    std::string syspath;
    std::vector<uint8_t> descriptor;
    // Decides whether Read() hands the report id over or cuts it off.
    bool numbered = false;
    bool alive = false;
    // Raised by each PrepareNode(); a client stamped with another value counts as gone.
    uint64_t generation = 0;
    UMockdevIoctlBase* handler = nullptr;
    // The master side of the node's pty: -1 until FinishNode() has looked it up, and again after
    // Unplug().
    int masterFd = -1;
    bool readable = false;  // a byte waits on the pty so that poll() wakes the reader
    // One queue for each client that has the node open. Reports lie here with their id in front,
    // on unnumbered nodes too.
    std::map<UMockdevIoctlClient*, std::deque<std::vector<uint8_t>>> queues;
    std::map<UMockdevIoctlClient*, uint64_t> clientGeneration;
};

namespace {

const char* DeviceName(const EmulatedKernel::Unit* unit)
{
    return unit ? SimDeviceName(unit->id) : "other";
}

// Upper case, padded with zeros: Hex(0x46D, 4) gives "046D". The digits are a minimum width, so a
// larger value is not cut.
std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string Lower(std::string text)
{
    // tolower() is undefined for negative values, which a plain char may have, hence the cast to
    // unsigned first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The handlers umockdev calls on its worker thread; `node` is the user data of each signal.
struct Handlers {
    using Node = EmulatedKernel::Node;
    using Unit = EmulatedKernel::Unit;

    // Appends to the shared transcript, so the caller holds the mutex.
    static void Record(Node& node, const char* op, const uint8_t* data, std::size_t length)
    {
        std::string line = WireLog::FormatLine(0, DeviceName(node.unit), op, data, length);
        // If the line had no space, npos + 1 would wrap to 0 and nothing would be erased.
        line.erase(0, line.find(' ') + 1);  // the time says nothing here
        while (!line.empty() && line.back() == '\n') line.pop_back();
        node.kernel->transcript_.append(QString::fromStdString(line));
    }

    // Keeps one byte on the pty exactly while some client of the node has input queued:
    // umockdev does not emulate poll(), which the reader sleeps in.
    static void UpdateReadable(Node& node)
    {
        bool pending = false;
        for (const auto& [client, queue] : node.queues) pending = pending || !queue.empty();
        if (!node.alive)
            pending = true;  // wakes readers so that they see the device gone
        // Acts only on a change, so one byte stands for any number of reports: three queued
        // reports put one byte on the pty, and it is flushed once the last of them has been read.
        if (node.masterFd < 0 || pending == node.readable)
            return;
        if (pending) {
            const char byte = 'x';
            [[maybe_unused]] const ssize_t n = ::write(node.masterFd, &byte, 1);
        } else {
            ::tcflush(node.masterFd, TCOFLUSH);
        }
        node.readable = pending;
    }

    // Gives every connected client its own copy, as hidraw does for each open file. A report that
    // comes while no client is connected is dropped, and a client that connects later does not see
    // it. The caller holds the mutex.
    static void Queue(Node& node, const std::vector<uint8_t>& report)
    {
        for (auto& [client, queue] : node.queues) queue.push_back(report);
        UpdateReadable(node);
    }

    static bool Gone(Node& node, UMockdevIoctlClient* client)
    {
        // The lookup gives an unknown client generation 0, while a prepared node is at 1 or more,
        // so a client that never went through Connected() counts as gone too.
        return !node.alive || (node.unit && node.unit->vanished) ||
               node.clientGeneration[client] != node.generation;
    }

    static void Connected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user)
    {
        Node& node = *static_cast<Node*>(user);
        std::lock_guard lock(node.kernel->mutex_);
        // The bare lookup creates an empty queue; from here on Queue() delivers to this client.
        node.queues[client];
        node.clientGeneration[client] = node.generation;
    }

    // Called when a client goes away, not when a device does. Its queue may have been the last one
    // with input in it, so the wake-up byte has to be worked out again.
    static void Vanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user)
    {
        Node& node = *static_cast<Node*>(user);
        std::lock_guard lock(node.kernel->mutex_);
        node.queues.erase(client);
        node.clientGeneration.erase(client);
        UpdateReadable(node);
    }

    // Completes each request exactly once and returns TRUE to say that it was handled. The check
    // for a gone device comes first, so after an unplug even an unknown request gets ENODEV.
    static gboolean Ioctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user)
    {
        Node& node = *static_cast<Node*>(user);
        std::lock_guard lock(node.kernel->mutex_);
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        if (Gone(node, client)) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        if (_IOC_TYPE(request) != 'H') {
            umockdev_ioctl_client_complete(client, -1, ENOTTY);
            return TRUE;
        }
        // The feature requests carry their buffer length inside the request code, so they have no
        // single value to compare with: the number tells which request it is, and the size how
        // long the report is, 9 for a report of 9 bytes.
        const unsigned nr = _IOC_NR(request);
        const std::size_t size = _IOC_SIZE(request);
        if (request == HIDIOCGRDESCSIZE) {
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, sizeof(int), nullptr);
            const int length = static_cast<int>(node.descriptor.size());
            std::memcpy(data->data, &length, sizeof length);
            umockdev_ioctl_client_complete(client, 0, 0);
        } else if (request == HIDIOCGRDESC) {
            UMockdevIoctlData* data =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_report_descriptor), nullptr);
            auto* d = reinterpret_cast<hidraw_report_descriptor*>(data->data);
            // The caller states in d->size how many bytes it wants; the copy stops there or at the
            // descriptor's end, whichever comes first.
            const std::size_t n = std::min<std::size_t>(d->size, node.descriptor.size());
            std::memcpy(d->value, node.descriptor.data(), n);
            umockdev_ioctl_client_complete(client, 0, 0);
        } else if (nr == 0x06 && size > 0) {  // HIDIOCSFEATURE(size)
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, size, nullptr);
            const bool ok = SetFeature(node, data->data, size);
            // Success returns the full length, as hidraw does. A refusal gives EPIPE, the error of
            // a stalled USB control transfer.
            umockdev_ioctl_client_complete(client, ok ? static_cast<long>(size) : -1,
                                           ok ? 0 : EPIPE);
        } else if (nr == 0x07 && size > 0) {  // HIDIOCGFEATURE(size)
            UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, size, nullptr);
            const int n = GetFeature(node, data->data, size);
            umockdev_ioctl_client_complete(client, n, n < 0 ? EPIPE : 0);
        } else {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
        }
        return TRUE;
    }

    // Runs with the mutex held by Ioctl(). False makes the transfer fail for the client.
    static bool SetFeature(Node& node, uint8_t* data, std::size_t size)
    {
        if (!node.unit)
            return false;
        // Logged before the kind is checked, so a feature report sent to the wrong node of our
        // device shows in the transcript although it is refused. Unrelated devices have returned
        // by now and leave no line.
        Record(node, "set_feature", data, size);
        Unit& unit = *node.unit;
        if (node.kind == "pad")
            return unit.pad.SetFeature(data, size);
        if (node.kind != "command")
            return false;
        // Write() looks at this to tell whether output belongs to command 0x05.
        if (size > 1)
            unit.lastCommand = data[1];
        const bool ok = unit.firmware.SetFeature(data, size);
        auto& pending = unit.firmware.PendingInput();
        // Input the firmware made in answer goes to this node's clients before the ioctl
        // completes, so a client that reads right after its transfer returns finds it. This
        // happens for a refused report as well.
        while (!pending.empty()) {
            Queue(node, pending.front());
            pending.pop_front();
        }
        return ok;
    }

    // Returns the number of bytes put into data, or -1 for a node that has no feature reports. The
    // pad picks its answer by the command in byte 1 of the caller's buffer; the mouse firmware is
    // asked without one.
    static int GetFeature(Node& node, uint8_t* data, std::size_t size)
    {
        if (!node.unit || (node.kind != "command" && node.kind != "pad"))
            return -1;
        Unit& unit = *node.unit;
        const std::array<uint8_t, 9> answer =
            node.kind == "pad" ? unit.pad.Answer(size > 1 ? data[1] : 0) : unit.firmware.Answer();
        std::size_t n = std::min(size, answer.size());
        // A short answer is still a success, only with a smaller count: a request for 9 bytes
        // returns 4, and the rest of the caller's buffer keeps what it held.
        if (unit.answerFault == AnswerFault::Short)
            n = std::min<std::size_t>(n, 4);
        std::memcpy(data, answer.data(), n);
        Record(node, "get_feature", data, n);
        return static_cast<int>(n);
    }

    // Takes output reports, on the command node alone; the other nodes answer EINVAL.
    static gboolean Write(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user)
    {
        Node& node = *static_cast<Node*>(user);
        std::lock_guard lock(node.kernel->mutex_);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        if (Gone(node, client)) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        Unit* unit = node.unit;
        if (!unit || node.kind != "command") {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return TRUE;
        }
        // The device disappears in the middle of a transfer: the first output report after command
        // 0x05 fails with ENODEV, reaches neither the firmware nor the transcript, and every later
        // call on this unit's nodes fails too, until it is unplugged and plugged again.
        if (unit->vanishInMacro && unit->lastCommand == 0x05) {
            unit->vanished = true;
            unit->vanishInMacro = false;
            node.kernel->vanished_.notify_all();
            // All nodes of the unit are woken, since a reader may sleep on a sibling.
            // UpdateReadable() would not do it here: the nodes still count as alive, and with
            // empty queues it finds nothing pending.
            for (Node* n : unit->nodes) UpdateReadableGone(*n);
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        const std::size_t length = static_cast<std::size_t>(arg->data_len);
        Record(node, "output", arg->data, length);
        const bool ok = unit->firmware.Output(arg->data, length);
        umockdev_ioctl_client_complete(client, ok ? static_cast<long>(length) : -1,
                                       ok ? 0 : EPIPE);
        return TRUE;
    }

    // Puts the wake-up byte on the pty whatever the queues hold. A node that is already readable
    // gets no second byte.
    static void UpdateReadableGone(Node& node)
    {
        if (node.masterFd >= 0 && !node.readable) {
            const char byte = 'x';
            [[maybe_unused]] const ssize_t n = ::write(node.masterFd, &byte, 1);
            node.readable = true;
        }
    }

    // Never waits: an empty queue gives EAGAIN at once, and the waiting is left to poll() on the
    // pty.
    static gboolean Read(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user)
    {
        Node& node = *static_cast<Node*>(user);
        std::lock_guard lock(node.kernel->mutex_);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        if (Gone(node, client)) {
            umockdev_ioctl_client_complete(client, -1, EIO);  // hidraw's answer once unplugged
            return TRUE;
        }
        auto& queue = node.queues[client];
        if (queue.empty()) {
            umockdev_ioctl_client_complete(client, -1, EAGAIN);
            return TRUE;
        }
        std::vector<uint8_t> report = std::move(queue.front());
        queue.pop_front();
        // Has to follow the pop, so that taking the last report also takes the byte away and the
        // next poll() sleeps again.
        UpdateReadable(node);
        // The host sees the report id first in the log, as every backend logs it; the kernel
        // hands unnumbered reports over without it.
        Record(node, "input", report.data(), report.size());
        const std::size_t skip = node.numbered ? 0 : 1;
        // On an unnumbered node a queued report of 9 bytes gives 8. Each queued report needs at
        // least its id byte, or the subtraction would wrap. What does not fit the caller's buffer
        // is lost, because the report has already left the queue.
        const std::size_t n =
            std::min(static_cast<std::size_t>(arg->data_len), report.size() - skip);
        std::memcpy(arg->data, report.data() + skip, n);
        umockdev_ioctl_client_complete(client, static_cast<long>(n), 0);
        return TRUE;
    }
};

EmulatedKernel::EmulatedKernel()
{
    // The preload library is what redirects /sys and /dev to the testbed. Without it the
    // constructor stops with error_ set and no units, and Plug(), PlugOther() and Unplug() do
    // nothing.
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload || !std::strstr(preload, "umockdev")) {
        error_ = QStringLiteral("the test does not run under umockdev's preload");
        return;
    }
    testbed_ = umockdev_testbed_new();
    // Programs run as another user reach the tree too.
    ::chmod(Root().toLocal8Bit().constData(), 0755);
    // The units are stored in the order of the enum, because UnitOf() uses the enum value as the
    // index.
    for (int i = 0; i < kSimDeviceCount; ++i) {
        units_.push_back(std::make_unique<Unit>());
        units_.back()->id = static_cast<SimDevice>(i);
    }
    // Set before any Plug() of this mouse, which copies the version into the USB device's
    // bcdDevice.
    UnitOf(SimDevice::Mouse3360).version = 0x0200;
    PlugOther(0x046D, 0xC31C, kKeyboard);
    // Another vendor's mouse with the very collections of ours.
    PlugOther(0x1234, kProduct10800, kVendorCommand);
}

EmulatedKernel::~EmulatedKernel()
{
    if (!testbed_)
        return;
    // The handlers are detached before the nodes are freed, since their signals carry pointers to
    // them. The testbed goes last because detaching still needs it.
    for (auto& node : nodes_) {
        if (node->handler) {
            umockdev_testbed_detach_ioctl(testbed_, node->devnode.c_str(), nullptr);
            g_object_unref(node->handler);
        }
    }
    g_object_unref(testbed_);
}

QString EmulatedKernel::Root() const
{
    if (!testbed_)
        return {};
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    const QString path = QString::fromLocal8Bit(root);
    g_free(root);
    return path;
}

// There is no range check, and units_ stays empty without a testbed, so callers need a constructor
// that succeeded.
EmulatedKernel::Unit& EmulatedKernel::UnitOf(SimDevice device) const
{
    return *units_[static_cast<int>(device)];
}

EmulatedKernel::Node* EmulatedKernel::NewNode(Unit* unit, const std::string& kind,
                                              std::vector<uint8_t> descriptor)
{
    auto node = std::make_unique<Node>();
    node->kernel = this;
    node->unit = unit;
    node->kind = kind;
    // The number only goes up, so a name is not used twice within one kernel.
    node->devnode = "/dev/hidraw" + std::to_string(nextNode_++);
    node->numbered = kind == "listening";
    node->descriptor = std::move(descriptor);
    nodes_.push_back(std::move(node));
    // The pointer stays valid while nodes_ grows: the vector moves the owning pointers, not the
    // nodes.
    return nodes_.back().get();
}

void EmulatedKernel::PrepareNode(Node& node)
{
    // The handler is there before the node: the node's "add" goes out as it is created, and a
    // program that opens it at once must reach the handler.
    if (!node.handler) {
        node.handler = umockdev_ioctl_base_new();
        g_signal_connect(node.handler, "client-connected", G_CALLBACK(Handlers::Connected), &node);
        g_signal_connect(node.handler, "client-vanished", G_CALLBACK(Handlers::Vanished), &node);
        g_signal_connect(node.handler, "handle-ioctl", G_CALLBACK(Handlers::Ioctl), &node);
        g_signal_connect(node.handler, "handle-read", G_CALLBACK(Handlers::Read), &node);
        g_signal_connect(node.handler, "handle-write", G_CALLBACK(Handlers::Write), &node);
        GError* error = nullptr;
        if (!umockdev_testbed_attach_ioctl(testbed_, node.devnode.c_str(), node.handler, &error)) {
            error_ = QStringLiteral("cannot attach the ioctl handler: ") +
                     QString::fromUtf8(error ? error->message : "?");
            g_clear_error(&error);
        }
    }
    // The node is alive before it appears in the tree; otherwise a program that opened it on its
    // "add" event would be told ENODEV. The new pty holds no byte yet, so readable starts false.
    std::lock_guard lock(mutex_);
    node.alive = true;
    node.readable = false;
    ++node.generation;
}

void EmulatedKernel::FinishNode(Node& node, const std::string& syspath)
{
    const int masterFd = umockdev_testbed_get_dev_fd(testbed_, node.devnode.c_str());
    if (masterFd >= 0) {
        termios raw{};
        // A pty starts in line mode, where a lone 'x' without a newline would not make the other
        // side readable. Raw mode lets the single wake-up byte through.
        if (::tcgetattr(masterFd, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(masterFd, TCSANOW, &raw);
        }
    }
    // The pty behind the node: who may open it is decided there.
    char target[PATH_MAX] = {};
    const std::string link = Root().toStdString() + node.devnode;
    // readlink() writes no terminator; the zeroed buffer and the size less one keep the path
    // terminated.
    if (::readlink(link.c_str(), target, sizeof target - 1) > 0)
        ::chmod(target, node.unit ? node.unit->mode : 0666);
    else
        ::chmod(link.c_str(), node.unit ? node.unit->mode : 0666);
    OpenToOtherUsers();
    std::lock_guard lock(mutex_);
    node.syspath = syspath;
    node.masterFd = masterFd;
    // Input queued before the master was known still wakes the reader.
    node.readable = false;
    Handlers::UpdateReadable(node);
}

void EmulatedKernel::OpenToOtherUsers()
{
    // A client run as another user reaches the handler's sockets and the tree; the node's own
    // mode alone decides whether it may open the node.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(Root().toStdString(), error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Looks at the entry itself and not at what a link points to, so the many links in sysfs
        // are left alone.
        const auto type = it->symlink_status(error).type();
        if (type == std::filesystem::file_type::directory)
            ::chmod(it->path().c_str(), 0755);
        else if (type == std::filesystem::file_type::socket)
            ::chmod(it->path().c_str(), 0777);
    }
}

// Builds one USB device and, for each interface, the chain of USB interface, HID device and hidraw
// node. interfaces[i] is the descriptor for nodes[i], so both lists need the same length. Returns
// the USB device's sysfs path, which Unplug() needs.
std::string EmulatedKernel::AddHidTree(const std::string& usbName, uint16_t vendorId,
                                       uint16_t productId, uint16_t version,
                                       const std::vector<std::vector<uint8_t>>& interfaces,
                                       const std::vector<Node*>& nodes)
{
    // sysfs shows USB ids in lower case, while the names of HID devices below use upper case: 046d
    // here, 046D there.
    const std::string vid = Lower(Hex(vendorId, 4));
    const std::string pid = Lower(Hex(productId, 4));
    // The call takes two lists, attributes and then properties, and each ends with its own
    // nullptr. Without the first one the properties would be read as attributes.
    gchar* usb = umockdev_testbed_add_device(
        testbed_, "usb", usbName.c_str(), nullptr, "idVendor", vid.c_str(), "idProduct",
        pid.c_str(), "bcdDevice", Hex(version, 4).c_str(), nullptr, "DEVTYPE", "usb_device",
        nullptr);
    const std::string usbPath = usb;
    g_free(usb);
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const std::string ifName = usbName + ":1." + std::to_string(i);
        gchar* iface = umockdev_testbed_add_device(testbed_, "usb", ifName.c_str(),
                                                   usbPath.c_str(), "bInterfaceClass", "03",
                                                   nullptr, "DEVTYPE", "usb_interface", nullptr);
        const std::string hidName =
            "0003:" + Hex(vendorId, 4) + ":" + Hex(productId, 4) + "." + Hex(nextHid_++, 4);
        // Here the ids are padded to eight digits, so vendor 046D and product C31C give
        // "0003:0000046D:0000C31C", unlike the four digits in the device's name.
        const std::string hidId = "0003:0000" + Hex(vendorId, 4) + ":0000" + Hex(productId, 4);
        gchar* hid = umockdev_testbed_add_device(testbed_, "hid", hidName.c_str(), iface, nullptr,
                                                 "HID_ID", hidId.c_str(), nullptr);
        umockdev_testbed_set_attribute(testbed_, hid, "uevent",
                                       ("HID_ID=" + hidId + "\nHID_NAME=device\n").c_str());
        // A descriptor may contain zero bytes, which would end a text attribute early, so it is
        // passed with its length.
        umockdev_testbed_set_attribute_binary(testbed_, hid, "report_descriptor",
                                              const_cast<guint8*>(interfaces[i].data()), interfaces[i].size());
        Node& node = *nodes[i];
        // "/dev/hidraw3" becomes "hidraw3". The path built next drops the leading "/sys" from the
        // HID device, as the record wants paths that start at /devices.
        const std::string nodeName = node.devnode.substr(5);
        // A node without contents is a pty, the one kind of node that poll() works on. The
        // kernel puts it into a "hidraw" folder and links it to its HID device.
        const std::string raw = std::string(hid).substr(4) + "/hidraw/" + nodeName;
        // The digits after "hidraw": "hidraw3" gives minor 3.
        const std::string minor = nodeName.substr(6);
        // The link to the HID device comes with the node, before its "add" goes out.
        const std::string record = "P: " + raw + "\nN: " + nodeName +
                                   "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=" + node.devnode +
                                   "\nA: dev=244:" + minor + "\nL: device=../..\n";
        // The order is fixed: PrepareNode() before the record is added, FinishNode() after it,
        // because the pty and its master exist only once the record has created them.
        PrepareNode(node);
        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(testbed_, record.c_str(), &error)) {
            error_ = QStringLiteral("cannot add %1: %2")
                         .arg(QString::fromStdString(nodeName), QString::fromUtf8(error->message));
            g_clear_error(&error);
        }
        FinishNode(node, "/sys" + raw);
        g_free(hid);
        g_free(iface);
    }
    return usbPath;
}

void EmulatedKernel::PlugOther(uint16_t vendorId, uint16_t productId,
                               const std::vector<uint8_t>& descriptor)
{
    if (!testbed_)
        return;
    Node* node = NewNode(nullptr, "other", descriptor);
    // Bus 3 keeps these names apart from our own devices, which sit on bus 1. With no unit behind
    // it, the node still hands out its descriptor but refuses feature and output reports.
    AddHidTree("3-" + std::to_string(nextUsb_++), vendorId, productId, 0x0100, {descriptor},
               {node});
}

void EmulatedKernel::Plug(SimDevice device)
{
    if (!testbed_)
        return;
    Unit& unit = UnitOf(device);
    if (unit.plugged)
        return;
    std::vector<std::vector<uint8_t>> interfaces;
    if (unit.nodes.empty()) {
        // The mouse's boot mouse and keyboard interfaces come first, as on the real device, so
        // that discovery has to pass them by their collections.
        const bool pad = device == SimDevice::Pad;
        const std::vector<std::pair<std::string, std::vector<uint8_t>>> layout =
            pad ? std::vector<std::pair<std::string, std::vector<uint8_t>>>{{"other", kKeyboard},
                                                                            {"pad", kVendorPad}}
                : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
                      {"other", kMouse},
                      {"other", kKeyboard},
                      {"listening", kVendorListening},
                      {"command", kVendorCommand}};
        for (const auto& [kind, bytes] : layout) unit.nodes.push_back(NewNode(&unit, kind, bytes));
    } else {
        // A re-plug gets new node names: umockdev keeps a removed node's pty under its name.
        std::vector<Node*> fresh;
        for (const Node* old : unit.nodes) fresh.push_back(NewNode(&unit, old->kind, old->descriptor));
        // The callbacks walk unit.nodes, so the list is swapped under the lock. The old nodes stay
        // in nodes_, no longer alive, and a client that still holds one open goes on getting
        // errors.
        std::lock_guard lock(mutex_);
        unit.nodes = fresh;
    }
    for (Node* node : unit.nodes) interfaces.push_back(node->descriptor);
    {
        std::lock_guard lock(mutex_);
        // Cleared before the nodes appear, or the first program to open one would find the device
        // already gone.
        unit.vanished = false;
    }
    // The first device gets "1-1", the next "1-2", and each keeps its port over a re-plug.
    const int number = static_cast<int>(device) + 1;
    unit.usbSyspath = AddHidTree("1-" + std::to_string(number), kVendorId, SimProductId(device),
                                 unit.version, interfaces, unit.nodes);
    unit.plugged = true;
}

void EmulatedKernel::Unplug(SimDevice device)
{
    if (!testbed_)
        return;
    Unit& unit = UnitOf(device);
    if (!unit.plugged)
        return;
    {
        // First the nodes die and sleeping readers wake. The lock is released before the events go
        // out, since the callbacks need it to answer programs that react to them.
        std::lock_guard lock(mutex_);
        for (Node* node : unit.nodes) {
            node->alive = false;
            Handlers::UpdateReadableGone(*node);
        }
    }
    // The kernel reports the leaves first: the hidraw nodes, then their parents. Each node
    // leaves sysfs right after its event, the vendor interfaces first, so that a program that
    // searches again on the last event no longer finds the mouse. (The /dev node stays: a
    // failed open of a node with an ioctl handler leaks a socket in umockdev's preload.)
    for (auto it = unit.nodes.rbegin(); it != unit.nodes.rend(); ++it) {
        umockdev_testbed_uevent(testbed_, (*it)->syspath.c_str(), "remove");
        umockdev_testbed_remove_device(testbed_, (*it)->syspath.c_str());
    }
    for (Node* node : unit.nodes) {
        // Cuts the node's path back to the HID device at "/hidraw/"; one more step up, at the last
        // slash, is the USB interface.
        const std::string hid = node->syspath.substr(0, node->syspath.rfind("/hidraw/"));
        umockdev_testbed_uevent(testbed_, hid.c_str(), "remove");
        umockdev_testbed_uevent(testbed_, hid.substr(0, hid.rfind('/')).c_str(), "remove");
    }
    umockdev_testbed_uevent(testbed_, unit.usbSyspath.c_str(), "remove");
    // The HID devices and interfaces are not removed one by one: they lie below the USB device and
    // go with it.
    umockdev_testbed_remove_device(testbed_, unit.usbSyspath.c_str());
    RemoveDanglingLinks();
    std::lock_guard lock(mutex_);
    // A client may close its node long after this; with no master left, UpdateReadable() then
    // writes nothing.
    for (Node* node : unit.nodes) node->masterFd = -1;
    unit.plugged = false;
}

void EmulatedKernel::RemoveDanglingLinks()
{
    // umockdev leaves the class and bus links of the children behind.
    for (const char* top : {"/sys/class", "/sys/bus", "/sys/dev"}) {
        // Qt lists broken links only when QDir::System is given.
        QDirIterator it(Root() + top, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            // exists() follows the link, so a link whose target is gone is one that is a link and
            // yet does not exist.
            if (info.isSymLink() && !info.exists())
                QFile::remove(path);
        }
    }
}

// The stage is stored even while the mouse is unplugged; the report needs a live listening node.
// Stage 2 arrives as 04 01 00 02 and four zeros, with the id included because that node is
// numbered.
void EmulatedKernel::PressDpiButton(SimDevice mouse, int stage)
{
    std::lock_guard lock(mutex_);
    Unit& unit = UnitOf(mouse);
    unit.firmware.Memory().currentStage = static_cast<uint8_t>(stage);
    for (Node* node : unit.nodes)
        if (node->kind == "listening" && node->alive)
            Handlers::Queue(*node, {0x04, 0x01, 0x00, static_cast<uint8_t>(stage), 0, 0, 0, 0});
}

// Only arms the fault. If the last command was already 0x05, the very next output report sets it
// off.
void EmulatedKernel::VanishInMacroBlock(SimDevice mouse)
{
    std::lock_guard lock(mutex_);
    UnitOf(mouse).vanishInMacro = true;
}

bool EmulatedKernel::WaitVanished(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    // The wait releases the mutex, so that Write() can set the flag. The condition is checked
    // first, so a unit that vanished before the call returns true at once. An ordinary Unplug()
    // does not count.
    return vanished_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        for (const auto& unit : units_)
            if (unit->vanished)
                return true;
        return false;
    });
}

// Stays in force over transfers and re-plugs until it is set again.
void EmulatedKernel::SetAnswerFault(SimDevice device, AnswerFault fault)
{
    std::lock_guard lock(mutex_);
    UnitOf(device).answerFault = fault;
}

void EmulatedKernel::SetNodeMode(SimDevice device, unsigned mode)
{
    // The mode is kept in the unit, so nodes of a later Plug() get it too. Permissions are checked
    // on opening, so clients that already have the node open are not affected.
    Unit& unit = UnitOf(device);
    unit.mode = mode;
    for (Node* node : unit.nodes) {
        char target[PATH_MAX] = {};
        const std::string link = Root().toStdString() + node->devnode;
        if (::readlink(link.c_str(), target, sizeof target - 1) > 0)
            ::chmod(target, mode);
    }
}

QStringList EmulatedKernel::Transcript() const
{
    // Returned as a copy, because the callbacks may append as soon as the lock is gone.
    std::lock_guard lock(mutex_);
    return transcript_;
}

void EmulatedKernel::ClearTranscript()
{
    std::lock_guard lock(mutex_);
    transcript_.clear();
}

MouseMemory EmulatedKernel::Memory(SimDevice mouse) const
{
    std::lock_guard lock(mutex_);
    return UnitOf(mouse).firmware.Memory();
}

PadMemory EmulatedKernel::PadState() const
{
    std::lock_guard lock(mutex_);
    return UnitOf(SimDevice::Pad).pad.Memory();
}

QString EmulatedKernel::NodePath(SimDevice device, const QString& kind) const
{
    // The first match wins: a mouse has two "other" nodes, and the boot mouse comes before the
    // keyboard. The result is empty before the first Plug(), and after an unplug it is still the
    // old path.
    for (const Node* node : UnitOf(device).nodes)
        if (QString::fromStdString(node->kind) == kind)
            return QString::fromStdString(node->devnode);
    return {};
}

}  // namespace brevak::test
