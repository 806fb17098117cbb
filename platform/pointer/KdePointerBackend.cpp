/*
 * Sends wheel lines and double-click time into the [KDE] group of kdeglobals, and pointer speed
 * and precision to KWin's devices over D-Bus. Create asks KWin once whether it lists input devices
 * and the answer holds for the object's life: with it, PointerDevices finds the mice and
 * SetDeviceProperty changes them one by one; without it, speed and precision go to the fallback
 * backend, if there is one. WriteKdeGlobal works without a bus, which it needs only to announce a
 * change. The D-Bus calls are synchronous, so they block the calling thread, and failures are
 * traced.
 */
#include "platform/pointer/KdePointerBackend.h"

#include <gio/gio.h>

#include <QLockFile>
#include <QString>
#include <cstdlib>
#include <filesystem>

#include "platform/Trace.h"
#include "platform/desktop/SessionBusCall.h"
#include "platform/fs/PosixFileSystem.h"
#include "platform/pointer/GSettingsPointerBackend.h"
#include "platform/pointer/KdeGlobals.h"

namespace brevak {
namespace {

// The manager object at kDeviceManagerPath lists device names; the devices themselves are objects
// one level below that path.
constexpr const char* kKWinService = "org.kde.KWin";
constexpr const char* kDeviceManagerPath = "/org/kde/KWin/InputDevice";
constexpr const char* kDeviceManagerInterface = "org.kde.KWin.InputDeviceManager";
constexpr const char* kDeviceInterface = "org.kde.KWin.InputDevice";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
// A settings change of the mouse group: KGlobalSettings' SettingsChanged (3), SETTINGS_MOUSE (0).
constexpr int kSettingsChanged = 3;
constexpr int kSettingsMouse = 0;
// Short, so that a hung KWin costs Apply seconds, not the default 25 s per call.
constexpr int kCallTimeoutMs = 2000;
// The wait for the config lock is bounded too; when it runs out the setting is refused, not
// written without the lock.
constexpr int kLockTimeoutMs = 2000;
// kdeglobals is a few kilobytes; a much larger file is left alone rather than read whole.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// A relative XDG_CONFIG_HOME is ignored like an empty one, since it would depend on the current
// directory.
std::string DefaultConfigDir()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

// A null result is not fatal: the backend is still built and keeps its kdeglobals settings.
GDBusConnection* OpenBus(const std::string& address)
{
    std::string why;
    GDBusConnection* bus = OpenSessionBus(address, why);
    if (!bus)
        Trace("KDE pointer settings: %s", why.c_str());
    return bus;
}

// Properties.Get; null (traced) when it fails.
GVariant* GetProperty(GDBusConnection* bus, const char* path, const char* interface,
                      const char* property)
{
    GError* error = nullptr;
    // Asking for the reply type "(v)" makes GLib fail the call on a reply of another shape, so the
    // unpacking below can rely on it. The argument tuple is floating and the call consumes it.
    GVariant* reply = g_dbus_connection_call_sync(bus, kKWinService, path, kPropertiesInterface,
                                                  "Get", g_variant_new("(ss)", interface, property),
                                                  G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
                                                  kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        Trace("KWin: reading %s of %s failed: %s", property, path, error->message);
        g_error_free(error);
        return nullptr;
    }
    // Unpacking "v" yields a reference of its own, so the value outlives the reply; the caller
    // must unref it.
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

// A successful read is the whole test: an empty device list still counts as a device manager, so a
// mouse plugged in later is found. The null check must come first because GetProperty needs a
// connection.
bool HasDeviceManager(GDBusConnection* bus)
{
    if (!bus)
        return false;
    GVariant* names =
        GetProperty(bus, kDeviceManagerPath, kDeviceManagerInterface, "devicesSysNames");
    if (!names)
        return false;
    g_variant_unref(names);
    return true;
}

}  // namespace

std::unique_ptr<KdePointerBackend> KdePointerBackend::Create(
    std::string configDir, const std::string& busAddress,
    const std::function<std::unique_ptr<PointerSettingsBackend>()>& makeFallback)
{
    if (configDir.empty())
        configDir = DefaultConfigDir();
    GDBusConnection* bus = OpenBus(busAddress);
    const bool kwinDevices = HasDeviceManager(bus);
    std::unique_ptr<PointerSettingsBackend> fallback;
    if (!kwinDevices && makeFallback)
        fallback = makeFallback();
    if (!kwinDevices)
        Trace("KWin has no input devices on the bus; speed and precision go to %s",
              fallback ? fallback->Name().c_str() : "nowhere");
    // The new object takes over the bus reference, which its destructor drops.
    return std::unique_ptr<KdePointerBackend>(
        new KdePointerBackend(std::move(configDir), bus, kwinDevices, std::move(fallback)));
}

KdePointerBackend::KdePointerBackend(std::string configDir, GDBusConnection* bus, bool kwinDevices,
                                     std::unique_ptr<PointerSettingsBackend> fallback)
    : configDir_(std::move(configDir)),
      bus_(bus),
      kwinDevices_(kwinDevices),
      fallback_(std::move(fallback))
{
}

KdePointerBackend::~KdePointerBackend()
{
    if (bus_)
        g_object_unref(bus_);
}

// The answer for speed and precision depends on what Create found; the two kdeglobals settings
// count as supported even without a bus.
bool KdePointerBackend::Supports(PointerSetting setting) const
{
    switch (setting) {
        case PointerSetting::Speed:
        case PointerSetting::Precision:
            return kwinDevices_ || (fallback_ && fallback_->Supports(setting));
        case PointerSetting::DoubleClick:
        case PointerSetting::WheelLines:
            return true;
        case PointerSetting::OneScreen:
            return false;
    }
    return false;
}

// False means the list may be incomplete, not that `paths` is empty: callers still set the devices
// found and then report the failure. Needs a non-null bus_, which kwinDevices_ implies.
bool KdePointerBackend::PointerDevices(std::vector<std::string>& paths) const
{
    GVariant* names =
        GetProperty(bus_, kDeviceManagerPath, kDeviceManagerInterface, "devicesSysNames");
    if (!names)
        return false;
    bool ok = true;
    if (g_variant_is_of_type(names, G_VARIANT_TYPE_STRING_ARRAY)) {
        gsize count = 0;
        // Only the array is ours to free; the strings belong to `names`, which therefore stays
        // referenced until the loop is done.
        const gchar** list = g_variant_get_strv(names, &count);
        for (gsize i = 0; i < count; ++i) {
            const std::string path = std::string(kDeviceManagerPath) + "/" + list[i];
            // Object paths allow only letters, digits and underscores between slashes: "event5"
            // passes, "event-5" does not. GLib refuses a call on a bad path without filling in an
            // error, and GetProperty reads that error.
            if (!g_variant_is_object_path(path.c_str())) {
                Trace("KWin: device name %s is not usable in an object path", list[i]);
                ok = false;
                continue;
            }
            if (DeviceFlag(path, "pointer") && !DeviceFlag(path, "touchpad"))
                paths.push_back(path);
        }
        g_free(list);
    } else {
        Trace("KWin: devicesSysNames is not a list of names");
        ok = false;
    }
    g_variant_unref(names);
    return ok;
}

// A failed read and a value that is not boolean both count as false, so a device whose
// "supports..." flag cannot be read is passed over.
bool KdePointerBackend::DeviceFlag(const std::string& path, const char* property) const
{
    GVariant* value = GetProperty(bus_, path.c_str(), kDeviceInterface, property);
    if (!value)
        return false;
    const bool flag =
        g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    return flag;
}

// `value` is a GVariant*, typed void* in the header. Pass a freshly made, floating one: packing it
// into the "(ssv)" tuple takes it over, so the caller must not unref it.
bool KdePointerBackend::SetDeviceProperty(const std::string& path, const char* property,
                                          void* value) const
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kKWinService, path.c_str(), kPropertiesInterface, "Set",
        g_variant_new("(ssv)", kDeviceInterface, property, static_cast<GVariant*>(value)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        Trace("KWin: setting %s of %s failed: %s", property, path.c_str(), error->message);
        g_error_free(error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

// Precision on means the adaptive profile, off means the flat one, so the two flags are written
// with opposite values. A device that supports neither is skipped and does not turn the result
// false.
bool KdePointerBackend::SetPointerPrecision(bool enhance)
{
    if (!kwinDevices_) {
        if (fallback_)
            return fallback_->SetPointerPrecision(enhance);
        Trace("KDE without KWin input devices: precision %s not set", enhance ? "on" : "off");
        return false;
    }
    std::vector<std::string> devices;
    bool ok = PointerDevices(devices);
    for (const std::string& path : devices) {
        // `&=` does not short-circuit, so one failing device or profile does not keep the rest
        // from being set.
        if (DeviceFlag(path, "supportsPointerAccelerationProfileFlat"))
            ok &= SetDeviceProperty(path, "pointerAccelerationProfileFlat",
                                    g_variant_new_boolean(!enhance));
        if (DeviceFlag(path, "supportsPointerAccelerationProfileAdaptive"))
            ok &= SetDeviceProperty(path, "pointerAccelerationProfileAdaptive",
                                    g_variant_new_boolean(enhance));
    }
    return ok;
}

bool KdePointerBackend::SetPointerSpeed(int speed)
{
    if (!kwinDevices_) {
        if (fallback_)
            return fallback_->SetPointerSpeed(speed);
        Trace("KDE without KWin input devices: speed %d not set", speed);
        return false;
    }
    std::vector<std::string> devices;
    bool ok = PointerDevices(devices);
    for (const std::string& path : devices) {
        if (DeviceFlag(path, "supportsPointerAcceleration"))
            ok &=
                SetDeviceProperty(path, "pointerAcceleration",
                                  g_variant_new_double(GSettingsPointerBackend::GnomeSpeed(speed)));
    }
    return ok;
}

bool KdePointerBackend::SetWheelScrollLines(int lines)
{
    // kScrollOneScreen is a marker, not a line count, and must be caught before it is written to
    // the file as a number.
    if (lines == kScrollOneScreen) {
        Trace("KDE has no one-screen wheel setting; not set");
        return false;
    }
    return WriteKdeGlobal("WheelScrollLines", lines);
}

bool KdePointerBackend::SetDoubleClickTime(int ms)
{
    return WriteKdeGlobal("DoubleClickInterval", ms);
}

// The result speaks for the file alone: a failed announcement is traced but still returns true,
// since the value is stored. With lines = 3 the group ends up holding "WheelScrollLines=3".
bool KdePointerBackend::WriteKdeGlobal(const std::string& key, int value)
{
    const std::string linkPath = KdeGlobalsPath();
    // A kdeglobals kept elsewhere and linked here stays a link: the file it points to is edited.
    std::error_code ec;
    // canonical fails when the file does not exist yet; the plain path is then used and the file
    // is created there.
    const std::filesystem::path target = std::filesystem::canonical(linkPath, ec);
    const std::string path = ec ? linkPath : target.string();
    PosixFileSystem files;
    // The folder must exist before the lock is tried, because the lock file is created inside it.
    if (!files.IsDirectory(configDir_)) {
        if (const IoResult made = files.CreateDirectories(configDir_); !made) {
            Trace("kdeglobals: cannot create %s: %s", configDir_.c_str(), made.error.c_str());
            return false;
        }
    }
    // The lock KConfig takes itself, so that a running KDE program does not write between our
    // read and our rename.
    QLockFile lock(QString::fromStdString(linkPath + ".lock"));
    if (!lock.tryLock(kLockTimeoutMs)) {
        Trace("kdeglobals: the lock %s.lock is held; %s not set", linkPath.c_str(), key.c_str());
        return false;
    }
    std::string text;
    // A missing file is edited as empty text, which yields a new [KDE] group with just this key. A
    // file that exists but cannot be read stops here, or its contents would be replaced by that
    // one group.
    if (files.Exists(path)) {
        if (const IoResult read = files.ReadFile(path, text, kMaxFileBytes); !read) {
            Trace("kdeglobals: cannot read %s: %s; %s not set", path.c_str(), read.error.c_str(),
                  key.c_str());
            return false;
        }
    }
    std::string why;
    const std::optional<std::string> edited =
        SetKdeGlobalsKeys(text, "KDE", {{key, std::to_string(value)}}, why);
    if (!edited) {
        Trace("kdeglobals: %s left untouched (%s); %s not set", path.c_str(), why.c_str(),
              key.c_str());
        return false;
    }
    // An unchanged text is not rewritten, though the change is still announced.
    if (*edited != text) {
        if (const IoResult written = files.WriteFileAtomic(path, *edited); !written) {
            Trace("kdeglobals: cannot write %s: %s", path.c_str(), written.error.c_str());
            return false;
        }
    }
    // Released before the announcement, so that a program reacting to it does not run into our
    // lock.
    lock.unlock();
    if (!bus_)
        return true;
    GError* error = nullptr;
    // Emitting only queues the signal; the flush pushes it out even if the process exits right
    // after. The flush runs only when emitting succeeded, so `error` is filled at most once.
    if (!g_dbus_connection_emit_signal(
            bus_, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange",
            g_variant_new("(ii)", kSettingsChanged, kSettingsMouse), &error) ||
        !g_dbus_connection_flush_sync(bus_, nullptr, &error)) {
        Trace("KDE: announcing the %s change failed: %s", key.c_str(), error->message);
        g_error_free(error);
    }
    return true;
}

}  // namespace brevak
