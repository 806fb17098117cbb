#include "platform/focus/KWinScriptSource.h"

#include <gio/gio.h>
#include <unistd.h>

#include "platform/Trace.h"
#include "platform/desktop/SessionBusCall.h"

namespace brevak {
namespace {

constexpr const char* kKWin = "org.kde.KWin";
constexpr const char* kScriptingPath = "/Scripting";
constexpr const char* kScripting = "org.kde.kwin.Scripting";
constexpr const char* kScript = "org.kde.kwin.Script";

// True means that KWin answered the call; the boolean inside the reply is not read. The script is
// addressed by name, so no id is needed.
bool Unload(GDBusConnection* bus, std::string& why)
{
    GVariant* r = CallMethod(bus, kKWin, kScriptingPath, kScripting, "unloadScript",
                             g_variant_new("(s)", kKWinScriptName), "(b)", why);
    if (r)
        g_variant_unref(r);
    return r != nullptr;
}

}  // namespace

std::unique_ptr<KWinScriptSource> KWinScriptSource::Start(const std::string& busAddress,
                                                          const std::string& scriptPath,
                                                          std::string& why)
{
    // Checked before the bus is opened, so a missing file is reported as such and not as a KWin
    // error.
    if (scriptPath.empty() || ::access(scriptPath.c_str(), R_OK) != 0) {
        why = "the KWin script " + scriptPath + " is missing";
        return nullptr;
    }
    GDBusConnection* bus = OpenSessionBus(busAddress, why);
    if (!bus)
        return nullptr;
    // Ends Start after the bus is open: sets the reason and gives back the connection. Failures
    // from here on must go through it, or the reference leaks. Passing why itself is fine, as the
    // new text is built before it is assigned.
    const auto fail = [&](const std::string& text) {
        why = "KWin: " + text;
        g_object_unref(bus);
        return nullptr;
    };
    std::string ignored;
    GVariant* loaded = CallMethod(bus, kKWin, kScriptingPath, kScripting, "isScriptLoaded",
                                  g_variant_new("(s)", kKWinScriptName), "(b)", why);
    if (!loaded)
        return fail(why);
    gboolean already = FALSE;
    g_variant_get(loaded, "(b)", &already);
    g_variant_unref(loaded);
    if (already)
        Unload(bus, ignored);  // a run that crashed left it loaded

    GVariant* id =
        CallMethod(bus, kKWin, kScriptingPath, kScripting, "loadScript",
                   g_variant_new("(ss)", scriptPath.c_str(), kKWinScriptName), "(i)", why);
    if (!id)
        return fail(why);
    // Starts at -1; a negative id is taken as a refusal even though the call itself succeeded.
    gint32 scriptId = -1;
    g_variant_get(id, "(i)", &scriptId);
    g_variant_unref(id);
    if (scriptId < 0)
        return fail("loadScript refused " + scriptPath);

    // Plasma 6 puts the script object under /Scripting, Plasma 5 at the root.
    const std::string paths[] = {"/Scripting/Script" + std::to_string(scriptId),
                                 "/" + std::to_string(scriptId)};
    bool running = false;
    // Tries both places and stops at the first that answers: id 7 is run at /Scripting/Script7,
    // then at /7. The error of a wrong path is expected and does not end Start.
    for (const std::string& path : paths) {
        if (GVariant* r =
                CallMethod(bus, kKWin, path.c_str(), kScript, "run", nullptr, nullptr, ignored)) {
            g_variant_unref(r);
            running = true;
            break;
        }
    }
    // The script is loaded by now, so it is unloaded before giving up; otherwise it would stay in
    // KWin under this name.
    if (!running) {
        Unload(bus, ignored);
        return fail("the loaded script could not be run (" + ignored + ")");
    }
    Trace("KWin script %s loaded as %d", scriptPath.c_str(), scriptId);
    // The object takes over the bus reference, which its destructor releases.
    return std::unique_ptr<KWinScriptSource>(new KWinScriptSource(bus, scriptId));
}

KWinScriptSource::KWinScriptSource(GDBusConnection* bus, int scriptId)
    : bus_(bus), scriptId_(scriptId)
{
}

KWinScriptSource::~KWinScriptSource()
{
    std::string why;
    // Must come before the connection is released. A failure is only traced, as a destructor has
    // nobody to return it to.
    if (!Unload(bus_, why))
        Trace("KWin script not unloaded: %s", why.c_str());
    g_object_unref(bus_);
}

std::string KWinScriptSource::State() const
{
    const std::string script = "a KWin script (id " + std::to_string(scriptId_) + ")";
    if (Waiting())
        return script + " is loaded; waiting for its first report";
    return "following the active window through " + script;
}

}  // namespace brevak
