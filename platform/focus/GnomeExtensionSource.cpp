/*
 * Asks GNOME Shell over the session bus which of two extensions is enabled, and turns the answer
 * into status text. The bus is needed only while Start runs: it queries both facts, drops its
 * reference and builds the object from two strings that stay fixed. An empty enabledUuid_ stands
 * for neither extension enabled, and Detail and State branch on it. What changes later is the
 * reported_ flag, set from outside through Reported.
 */
#include "platform/focus/GnomeExtensionSource.h"

#include <gio/gio.h>

#include <cstdlib>

#include "platform/Trace.h"
#include "platform/desktop/SessionBusCall.h"

namespace brevak {
namespace {

constexpr const char* kShell = "org.gnome.Shell";
constexpr const char* kShellPath = "/org/gnome/Shell";
constexpr const char* kExtensions = "org.gnome.Shell.Extensions";
constexpr double kStateEnabled = 1;  // ENABLED, called ACTIVE from GNOME 45 on

// A failed call is traced and counts as not enabled, so Start goes on to the next uuid instead of
// giving up.
bool Enabled(GDBusConnection* bus, const char* uuid)
{
    std::string why;
    GVariant* reply = CallMethod(bus, kShell, kShellPath, kExtensions, "GetExtensionInfo",
                                 g_variant_new("(s)", uuid), "(a{sv})", why);
    if (!reply) {
        Trace("GNOME Shell: %s", why.c_str());
        return false;
    }
    // The child is a reference of its own, so both it and the reply have to be released.
    GVariant* info = g_variant_get_child_value(reply, 0);
    double state = 0;
    // The lookup asks for a double; a missing entry or one of another type leaves `known` false,
    // which reads as not enabled.
    const bool known = g_variant_lookup(info, "state", "d", &state);
    g_variant_unref(info);
    g_variant_unref(reply);
    return known && state == kStateEnabled;
}

std::string ShellVersion(GDBusConnection* bus)
{
    std::string why;
    GVariant* reply = CallMethod(bus, kShell, kShellPath, "org.freedesktop.DBus.Properties", "Get",
                                 g_variant_new("(ss)", kShell, "ShellVersion"), "(v)", why);
    if (!reply)
        return {};
    GVariant* value = nullptr;
    // Unpacking "(v)" hands over a reference to the inner value. Its text is copied into `out`
    // before the unref, as the string pointer lives no longer than the value.
    g_variant_get(reply, "(v)", &value);
    std::string out = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)
                          ? g_variant_get_string(value, nullptr)
                          : "";
    g_variant_unref(value);
    g_variant_unref(reply);
    return out;
}

}  // namespace

std::unique_ptr<GnomeExtensionSource> GnomeExtensionSource::Start(const std::string& busAddress,
                                                                  std::string& why)
{
    GDBusConnection* bus = OpenSessionBus(busAddress, why);
    if (!bus)
        return nullptr;
    std::string enabled;
    // The first enabled one wins, so with both enabled the legacy uuid is never asked about.
    for (const char* uuid : {kGnomeExtensionUuid, kGnomeLegacyExtensionUuid}) {
        if (Enabled(bus, uuid)) {
            enabled = uuid;
            break;
        }
    }
    // May come back empty; this does not fail the start, it only decides which uuid Detail
    // suggests.
    const std::string version = ShellVersion(bus);
    g_object_unref(bus);
    return std::unique_ptr<GnomeExtensionSource>(new GnomeExtensionSource(enabled, version));
}

GnomeExtensionSource::GnomeExtensionSource(std::string enabledUuid, std::string shellVersion)
    : enabledUuid_(std::move(enabledUuid)), shellVersion_(std::move(shellVersion))
{
}

std::string GnomeExtensionSource::Detail() const
{
    if (!enabledUuid_.empty())
        return enabledUuid_;
    // GNOME 43 and 44 cannot load the ES-module extension, later versions not the other one.
    const int major = std::atoi(shellVersion_.c_str());
    // "44.2" gives 44 and the legacy uuid, "46.1" gives 46 and the other. An empty or unreadable
    // version gives 0, which the first test sends to the newer extension too.
    return major > 0 && major < 45 ? kGnomeLegacyExtensionUuid : kGnomeExtensionUuid;
}

std::string GnomeExtensionSource::State() const
{
    // Tested before the uuid alone, which is set in both cases and would claim following before
    // any report came.
    if (Waiting())
        return "the GNOME Shell extension " + enabledUuid_ +
               " is enabled; waiting for its first report";
    if (!enabledUuid_.empty())
        return "following the focused window through the GNOME Shell extension " + enabledUuid_;
    return "the GNOME Shell extension is not enabled: run \"gnome-extensions enable " + Detail() +
           "\", then log out and in again";
}

}  // namespace brevak
