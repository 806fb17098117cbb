/*
 * Picks and creates the backend that takes pointer settings in this session. Detect gathers the
 * environment and the installed GSettings schemas into a PointerDesktop, ChoosePointerBackend
 * decides from that struct alone, and CreatePointerSettingsBackend builds the result. A backend
 * that cannot start is replaced by NoPointerBackend, so callers need no null check.
 */
#include "platform/pointer/PointerBackends.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/Trace.h"
#include "platform/pointer/GSettingsPointerBackend.h"
#include "platform/pointer/KdePointerBackend.h"
#include "platform/pointer/X11PointerBackend.h"

namespace brevak {
namespace {

// A variable set to the empty string counts as unset.
bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

PointerDesktop PointerDesktop::Detect()
{
    PointerDesktop desktop;
    if (const char* current = std::getenv("XDG_CURRENT_DESKTOP"))
        desktop.currentDesktop = current;
    desktop.hasDisplay = EnvSet("DISPLAY");
    desktop.hasWayland = EnvSet("WAYLAND_DISPLAY");
    if (GSettingsSchemaSource* source = g_settings_schema_source_get_default()) {
        // The schema is looked up first because GSettings aborts the whole program when asked to
        // open one that is not installed. TRUE extends the search to the parent sources.
        if (GSettingsSchema* schema = g_settings_schema_source_lookup(
                source, "org.gnome.desktop.peripherals.mouse", TRUE)) {
            desktop.hasGnomeMouseSchema = true;
            g_settings_schema_unref(schema);
        }
    }
    return desktop;
}

PointerBackendKind ChoosePointerBackend(const PointerDesktop& desktop)
{
    std::string current = desktop.currentDesktop;
    std::transform(current.begin(), current.end(), current.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The desktops whose settings daemons apply org.gnome.desktop.peripherals to the pointer.
    static constexpr const char* kGnomeFamily[] = {"gnome", "unity", "budgie", "pantheon"};
    // A substring is enough here: "ubuntu:GNOME", lowercased above, contains "gnome".
    const bool gnome =
        std::any_of(std::begin(kGnomeFamily), std::end(kGnomeFamily),
                    [&](const char* name) { return current.find(name) != std::string::npos; });
    // XDG_CURRENT_DESKTOP is a colon-separated list; Plasma names itself "KDE".
    std::string padded = ":" + current + ":";
    // The added colons let one search match whole entries at either end of the list: "KDE" becomes
    // ":kde:", while an entry such as "kdex" does not match.
    if (padded.find(":kde:") != std::string::npos)
        return PointerBackendKind::Kde;
    if (gnome && desktop.hasGnomeMouseSchema)
        return PointerBackendKind::GSettings;
    // A Wayland session often sets DISPLAY too, for Xwayland, whose pointer control does not
    // affect the compositor's pointer; hence both tests.
    if (desktop.hasDisplay && !desktop.hasWayland)
        return PointerBackendKind::X11;
    return PointerBackendKind::None;
}

std::unique_ptr<PointerSettingsBackend> CreatePointerSettingsBackend(PointerBackendKind kind)
{
    std::unique_ptr<PointerSettingsBackend> backend;
    if (kind == PointerBackendKind::GSettings)
        backend = GSettingsPointerBackend::Create();
    else if (kind == PointerBackendKind::Kde)
        backend = KdePointerBackend::Create(
            {}, {}, [] { return std::unique_ptr<PointerSettingsBackend>(X11PointerBackend::Create()); });
    else if (kind == PointerBackendKind::X11)
        backend = X11PointerBackend::Create();
    // Covers the None kind as well as a Create that returned null.
    if (!backend)
        backend = std::make_unique<NoPointerBackend>();
    Trace("Pointer settings go to: %s", backend->Name().c_str());
    return backend;
}

std::unique_ptr<PointerSettingsBackend> CreatePointerSettingsBackend()
{
    return CreatePointerSettingsBackend(ChoosePointerBackend(PointerDesktop::Detect()));
}

}  // namespace brevak
