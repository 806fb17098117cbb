/*
 * Picks the way to follow the active window from the session's environment and starts it. Detect
 * reads the variables, ChooseFocusBackend maps them to one kind, and StartFocusBackend runs that
 * kind. A backend that cannot start is replaced by a ManualFocusSource carrying the reason, so
 * callers get a source object either way. The overload that takes a desktop also tries X11 once
 * when KWin or wlroots did not start.
 */
#include "platform/focus/FocusBackends.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/Trace.h"
#include "platform/focus/GnomeExtensionSource.h"
#include "platform/focus/KWinScriptSource.h"
#include "platform/focus/WlrootsToplevelSource.h"
#include "platform/focus/X11ActiveWindow.h"

namespace brevak {
namespace {

bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool InList(const std::string& colonList, const char* name)
{
    // Colons around both sides make only whole entries match: "ubuntu:GNOME" becomes
    // ":ubuntu:gnome:" and holds ":gnome:", while "gnome-classic" does not. Only the list is
    // lowered, so name must be given in lower case.
    return (":" + Lower(colonList) + ":").find(std::string(":") + name + ":") != std::string::npos;
}

constexpr const char* kManualState =
    "this desktop is not followed automatically; a script may call SetActiveApplication";

}  // namespace

FocusDesktop FocusDesktop::Detect()
{
    FocusDesktop d;
    if (const char* type = std::getenv("XDG_SESSION_TYPE"))
        d.sessionType = type;
    if (const char* current = std::getenv("XDG_CURRENT_DESKTOP"))
        d.currentDesktop = current;
    d.hasDisplay = EnvSet("DISPLAY");
    d.hasWayland = EnvSet("WAYLAND_DISPLAY");
    return d;
}

// The order of the tests decides. KDE wins whatever the session type, and GNOME is kept away from
// wlroots even when a Wayland display is set. A session type such as "tty" ends as Manual even
// with DISPLAY set.
FocusBackendKind ChooseFocusBackend(const FocusDesktop& desktop)
{
    if (InList(desktop.currentDesktop, "kde"))
        return FocusBackendKind::KWin;
    const std::string type = Lower(desktop.sessionType);
    // The declared session type wins; WAYLAND_DISPLAY only decides when the type is empty.
    const bool wayland = type == "wayland" || (type.empty() && desktop.hasWayland);
    const bool gnome = InList(desktop.currentDesktop, "gnome");
    if (wayland && gnome)
        return FocusBackendKind::Gnome;
    // Under sway and river XDG_CURRENT_DESKTOP is often unset: the compositor itself tells
    // whether it lists its toplevels, when the backend starts.
    if (desktop.hasWayland && !gnome)
        return FocusBackendKind::Wlroots;
    if (!wayland && desktop.hasDisplay && (type == "x11" || type.empty()))
        return FocusBackendKind::X11;
    return FocusBackendKind::Manual;
}

const char* FocusBackendName(FocusBackendKind kind)
{
    switch (kind) {
        case FocusBackendKind::X11:
            return "x11";
        case FocusBackendKind::KWin:
            return "kwin";
        case FocusBackendKind::Gnome:
            return "gnome";
        case FocusBackendKind::Wlroots:
            return "wlroots";
        case FocusBackendKind::Manual:
            break;
    }
    return "manual";
}

std::unique_ptr<ActiveWindowSource> StartFocusBackend(FocusBackendKind kind,
                                                      const FocusStartConfig& config,
                                                      ActiveAppCallback report)
{
    std::string why;
    std::unique_ptr<ActiveWindowSource> source;
    switch (kind) {
        case FocusBackendKind::X11:
            source = X11ActiveWindow::Start(config.display, std::move(report), why);
            break;
        case FocusBackendKind::KWin:
            // KWin and GNOME get no callback: their desktop part reports over the session bus
            // instead.
            source = KWinScriptSource::Start(config.busAddress, config.kwinScriptPath, why);
            break;
        case FocusBackendKind::Gnome:
            source = GnomeExtensionSource::Start(config.busAddress, why);
            break;
        case FocusBackendKind::Wlroots:
            source = WlrootsToplevelSource::Start(config.waylandDisplay, std::move(report), why);
            break;
        case FocusBackendKind::Manual:
            return std::make_unique<ManualFocusSource>();
    }
    if (!source) {
        Trace("Active application: %s backend not started: %s", FocusBackendName(kind),
              why.c_str());
        source = std::make_unique<ManualFocusSource>(why);
    }
    return source;
}

std::unique_ptr<ActiveWindowSource> StartFocusBackend(const FocusDesktop& desktop,
                                                      const FocusStartConfig& config,
                                                      ActiveAppCallback report)
{
    const FocusBackendKind kind = ChooseFocusBackend(desktop);
    // Passes a copy of report, because the X11 attempt below may still need it. Failure shows as
    // kind Manual, not as null.
    auto source = StartFocusBackend(kind, config, report);
    if (source->Kind() != FocusBackendKind::Manual)
        return source;
    // Plasma's KWin that will not load the script, or a Wayland display without the
    // foreign-toplevel list, in a session that is X11 after all.
    FocusDesktop plainX = desktop;
    // With both fields cleared, the KDE and wlroots rules cannot match again. A KDE session of
    // type "x11" with DISPLAY set then yields X11, while type "wayland" still yields Manual and
    // keeps the first source with its reason.
    plainX.currentDesktop.clear();
    plainX.hasWayland = false;
    if ((kind == FocusBackendKind::KWin || kind == FocusBackendKind::Wlroots) &&
        ChooseFocusBackend(plainX) == FocusBackendKind::X11)
        source = StartFocusBackend(FocusBackendKind::X11, config, std::move(report));
    return source;
}

ManualFocusSource::ManualFocusSource(std::string failure) : failure_(std::move(failure)) {}

std::string ManualFocusSource::State() const
{
    return failure_.empty() ? kManualState : failure_;
}

}  // namespace brevak
