// The active-application backends: the choice by desktop, the KWin script loader against a
// stand-in KWin on a private session bus, the GNOME extension check against a stand-in Shell,
// and the shipped script and extensions themselves.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "GLoopQuit.h"
#include "PrivateBusTest.h"
#include "XvfbServer.h"
#include "platform/focus/FocusBackends.h"
#include "platform/focus/GnomeExtensionSource.h"
#include "platform/focus/KWinScriptSource.h"

namespace brevak {
namespace {

// The shipped script and extensions are read from the source tree, whose path is compiled in.
const std::string kSource = BREVAK_SOURCE_DIR;
const std::string kScript = kSource + "/packaging/focus/kwin/brevak-active-app.js";

TEST(FocusBackendChoiceTest, OneBackendPerDesktop)
{
    struct Case {
        const char* name;
        FocusDesktop desktop;
        FocusBackendKind kind;
    };
    const Case cases[] = {
        {"Plasma on Wayland", {"wayland", "KDE", true, true}, FocusBackendKind::KWin},
        {"Plasma on X11", {"x11", "KDE", true, false}, FocusBackendKind::KWin},
        {"GNOME on Wayland", {"wayland", "ubuntu:GNOME", true, true}, FocusBackendKind::Gnome},
        {"GNOME on X11", {"x11", "GNOME", true, false}, FocusBackendKind::X11},
        {"Xfce", {"x11", "XFCE", true, false}, FocusBackendKind::X11},
        {"bare X without session type", {"", "", true, false}, FocusBackendKind::X11},
        {"sway: the compositor, not its XWayland display",
         {"wayland", "sway", true, true},
         FocusBackendKind::Wlroots},
        {"Hyprland", {"", "Hyprland", true, true}, FocusBackendKind::Wlroots},
        {"river started from a console", {"tty", "", false, true}, FocusBackendKind::Wlroots},
        {"labwc with a stale X11 session type", {"x11", "", true, true}, FocusBackendKind::Wlroots},
        {"GNOME on Wayland never takes wlroots", {"", "GNOME", true, true}, FocusBackendKind::Gnome},
        {"a console", {"tty", "", false, false}, FocusBackendKind::Manual},
        {"kde only as part of a name", {"wayland", "notkde", true, true}, FocusBackendKind::Wlroots},
        {"Wayland session without a display to reach",
         {"wayland", "sway", false, false},
         FocusBackendKind::Manual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseFocusBackend(c.desktop), c.kind);
    }
    EXPECT_STREQ(FocusBackendName(FocusBackendKind::KWin), "kwin");
    EXPECT_STREQ(FocusBackendName(FocusBackendKind::Wlroots), "wlroots");
}

// StartFocusBackend returns an object even on failure: a Manual source whose State() carries the
// reason. The callback can be null here because no source gets as far as following anything.
TEST(FocusBackendChoiceTest, ABackendThatCannotStartBecomesManualAndSaysWhy)
{
    FocusStartConfig config;
    config.display = ":999999";
    auto source = StartFocusBackend(FocusBackendKind::X11, config, nullptr);
    EXPECT_EQ(source->Kind(), FocusBackendKind::Manual);
    EXPECT_FALSE(source->Following());
    EXPECT_NE(source->State().find("cannot connect to the X server"), std::string::npos);

    // The script path is checked here with no bus address set, so the reason has to name the
    // missing file. Asking for Manual outright also gives a text, one that names the call by which
    // an application can be set.
    config.kwinScriptPath = "/nonexistent/script.js";
    source = StartFocusBackend(FocusBackendKind::KWin, config, nullptr);
    EXPECT_NE(source->State().find("missing"), std::string::npos);
    source = StartFocusBackend(FocusBackendKind::Manual, config, nullptr);
    EXPECT_NE(source->State().find("SetActiveApplication"), std::string::npos);
}

// Owns a bus name on its own connection and thread and answers method calls with `handler`;
// logs each call as "path method args".
class StandInService {
public:
    using Handler = std::function<GVariant*(const std::string& path, const std::string& method,
                                            GVariant* args)>;

    using PropertyHandler = std::function<GVariant*(const std::string& property)>;

    // Each entry of objects pairs an object path with the position of its interface in xml. The
    // constructor returns only after Run has asked for the name, so a test can call the service at
    // once. Run gets address and objects as references to these parameters and must not touch them
    // after it has set ready.
    StandInService(const std::string& address, const char* name, const char* xml,
                   std::vector<std::pair<std::string, int>> objects, Handler handler,
                   PropertyHandler property = nullptr)
        : handler_(std::move(handler)), property_(std::move(property))
    {
        std::promise<void> ready;
        // Started in the body, not in the initializer list: loop_, mutex_ and log_ are declared
        // after thread_ and have to be constructed before Run uses them.
        thread_ = std::thread([&] { Run(address, name, xml, objects, ready); });
        ready.get_future().wait();
    }
    // The quit request goes through the loop's context, so it also works when the thread has set
    // ready but not yet entered the loop. After the join the connection is closed and the name is
    // free again.
    ~StandInService()
    {
        test::QuitLoopFromAnotherThread(loop_);
        thread_.join();
    }
    // Returns a copy taken under the lock, because the service thread may append while the test
    // compares.
    std::vector<std::string> Log()
    {
        std::lock_guard lock(mutex_);
        return log_;
    }

private:
    // Runs on the service thread. The call is logged before it is answered, so a client that has
    // its reply finds the call in Log().
    static void OnCall(GDBusConnection*, const char*, const char* path, const char*,
                       const char* method, GVariant* args, GDBusMethodInvocation* invocation,
                       gpointer self)
    {
        auto* me = static_cast<StandInService*>(self);
        // Printed without type annotations, as GVariant text: one string argument gives
        // ('brevak-active-app',) with the comma of a one-element tuple, and no arguments give ().
        // The expected logs below depend on this form.
        gchar* text = g_variant_print(args, FALSE);
        {
            std::lock_guard lock(me->mutex_);
            me->log_.push_back(std::string(path) + " " + method + " " + text);
        }
        g_free(text);
        // Either branch finishes the invocation and gives up its reference, so it must not be used
        // afterwards. A null reply from the handler is sent as a D-Bus error.
        if (GVariant* reply = me->handler_(path, method, args))
            g_dbus_method_invocation_return_value(invocation, reply);
        else
            g_dbus_method_invocation_return_dbus_error(invocation, "org.example.Error", "refused");
    }

    // GLib expects either a value or a null with error set, so a service without a property
    // handler answers with a failure.
    static GVariant* OnGet(GDBusConnection*, const char*, const char*, const char*,
                           const char* property, GError** error, gpointer self)
    {
        auto* me = static_cast<StandInService*>(self);
        if (GVariant* v = me->property_ ? me->property_(property) : nullptr)
            return v;
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "no %s", property);
        return nullptr;
    }

    // The body of the service thread: it creates, uses and releases the GLib objects here. The
    // order is context, connection, objects, name, ready, loop, and the release follows once the
    // loop has been quit.
    void Run(const std::string& address, const char* name, const char* xml,
             const std::vector<std::pair<std::string, int>>& objects, std::promise<void>& ready)
    {
        GMainContext* context = g_main_context_new();
        // GDBus delivers calls to the context that was the thread default when the object was
        // registered. Without this push they would go to the global default context, which this
        // thread does not run.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        // The message bus flag makes GDBus send the Hello that a bus requires before it accepts
        // anything else; without it RequestName would fail.
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        // The slots are method call, get property and set property. The setter is null, as the
        // interfaces used with this class declare no writable property.
        static const GDBusInterfaceVTable vtable = {&OnCall, &OnGet, nullptr, {}};
        std::vector<guint> ids;
        for (const auto& [path, iface] : objects)
            ids.push_back(g_dbus_connection_register_object(
                bus, path.c_str(), info->interfaces[iface], &vtable, this, nullptr, nullptr));
        // The name is requested last, so whoever sees it owned finds the objects already in place.
        // With flags 0 a name that is still taken puts this connection in the queue instead of
        // giving it the name.
        GVariant* owned = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", name, 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, nullptr);
        if (owned)
            g_variant_unref(owned);
        // The loop is not running yet, but a call that arrives now waits in the context until it
        // is.
        ready.set_value();
        g_main_loop_run(loop_);
        for (guint id : ids) g_dbus_connection_unregister_object(bus, id);
        // Released now, so the next test's stand-in can take the name.
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_dbus_node_info_unref(info);
        g_object_unref(bus);
        g_main_loop_unref(loop_);
        // The pop has to happen on the thread that pushed, and before the last reference to the
        // context goes.
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    Handler handler_;
    PropertyHandler property_;
    std::thread thread_;
    // Written by the service thread before ready is set and read by the destructor after the
    // constructor has waited for it, so the promise orders the two accesses without a lock.
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> log_;
};

// The order of the interfaces matters: KWin() below refers to Scripting as 0 and to Script as 1.
constexpr const char* kKWinXml = R"(<node>
  <interface name="org.kde.kwin.Scripting">
    <method name="loadScript"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="i" direction="out"/></method>
    <method name="isScriptLoaded"><arg type="s" direction="in"/><arg type="b" direction="out"/>
    </method>
    <method name="unloadScript"><arg type="s" direction="in"/><arg type="b" direction="out"/>
    </method>
  </interface>
  <interface name="org.kde.kwin.Script">
    <method name="run"/>
  </interface>
</node>)";

class FocusBusTest : public PrivateBusTest {
protected:
    // A KWin whose script objects sit where Plasma 6 (or 5) puts them; `loaded` answers
    // isScriptLoaded, `id` is what loadScript returns.
    std::unique_ptr<StandInService> KWin(bool plasma6, bool loaded, int id)
    {
        // For id 7 this gives /Scripting/Script7 on Plasma 6 and /7 on Plasma 5. The script object
        // is registered at that path only, so a run sent to the other layout's path gets an error.
        const std::string scriptPath =
            plasma6 ? "/Scripting/Script" + std::to_string(id) : "/" + std::to_string(id);
        return std::make_unique<StandInService>(
            bus_->Address(), "org.kde.KWin", kKWinXml,
            std::vector<std::pair<std::string, int>>{{"/Scripting", 0}, {scriptPath, 1}},
            [=](const std::string&, const std::string& method, GVariant*) -> GVariant* {
                // loaded and id are captured by value, because the handler lives on in the service
                // after KWin() has returned.
                if (method == "isScriptLoaded")
                    return g_variant_new("(b)", loaded);
                if (method == "loadScript")
                    return g_variant_new("(i)", id);
                if (method == "unloadScript")
                    return g_variant_new("(b)", TRUE);
                // What remains is run, which has no output arguments.
                return g_variant_new("()");
            });
    }
};

TEST_F(FocusBusTest, KWinScriptIsLoadedRunAndUnloadedOnPlasma6And5)
{
    for (const bool plasma6 : {true, false}) {
        SCOPED_TRACE(plasma6 ? "Plasma 6" : "Plasma 5");
        auto kwin = KWin(plasma6, false, 7);
        std::string why;
        auto source = KWinScriptSource::Start(bus_->Address(), kScript, why);
        ASSERT_TRUE(source) << why;
        // Loaded and run, but followed only once the script has called in.
        EXPECT_FALSE(source->Following());
        EXPECT_TRUE(source->Waiting());
        EXPECT_EQ(source->State(), "a KWin script (id 7) is loaded; waiting for its first report");
        source->Reported();
        EXPECT_TRUE(source->Following());
        EXPECT_FALSE(source->Waiting());
        EXPECT_EQ(source->State(), "following the active window through a KWin script (id 7)");
        EXPECT_EQ(source->Kind(), FocusBackendKind::KWin);
        source.reset();
        const std::string run = plasma6 ? "/Scripting/Script7 run ()" : "/7 run ()";
        EXPECT_EQ(kwin->Log(), (std::vector<std::string>{
                                   "/Scripting isScriptLoaded ('brevak-active-app',)",
                                   "/Scripting loadScript ('" + kScript + "', 'brevak-active-app')",
                                   run,
                                   "/Scripting unloadScript ('brevak-active-app',)",
                               }));
    }
}

// isScriptLoaded answers true here, so Start has to unload the old script before loading: log[1]
// is the unload, log[2] the load and log[3] the run. The source is still alive when the log is
// read, so its own final unload is not in it.
TEST_F(FocusBusTest, AScriptLeftByACrashedRunIsReplaced)
{
    auto kwin = KWin(true, true, 3);
    std::string why;
    auto source = KWinScriptSource::Start(bus_->Address(), kScript, why);
    ASSERT_TRUE(source) << why;
    const auto log = kwin->Log();
    // Stops the test here, as the indexes below would otherwise read past the end.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[1], "/Scripting unloadScript ('brevak-active-app',)");
    // rfind with position 0 looks only at the start, so this is a prefix check.
    EXPECT_EQ(log[2].rfind("/Scripting loadScript", 0), 0u);
    EXPECT_EQ(log[3], "/Scripting/Script3 run ()");
}

TEST_F(FocusBusTest, KWinThatRefusesOrIsMissingLeavesNoScriptBehind)
{
    std::string why;
    EXPECT_FALSE(KWinScriptSource::Start(bus_->Address(), kScript, why));
    EXPECT_NE(why.find("KWin"), std::string::npos) << why;

    // A negative id is how loadScript reports a refusal.
    auto kwin = KWin(true, false, -1);
    why.clear();
    EXPECT_FALSE(KWinScriptSource::Start(bus_->Address(), kScript, why));
    EXPECT_NE(why.find("refused"), std::string::npos) << why;
    // The two calls are isScriptLoaded and loadScript: after a refusal there is nothing to run or
    // unload.
    EXPECT_EQ(kwin->Log().size(), 2u);

    why.clear();
    EXPECT_FALSE(KWinScriptSource::Start(bus_->Address(), "/nonexistent.js", why));
    EXPECT_NE(why.find("missing"), std::string::npos);
    // Still two, so the missing file was noticed before any call was made.
    EXPECT_EQ(kwin->Log().size(), 2u) << "nothing asked of KWin";
}

// Uses a real X server, because the X11 backend has to connect for the fallback to count. Both
// sessions get the same config, with a display that works and a bus without KWin, so only the
// description of the desktop can make the results differ.
TEST_F(FocusBusTest, PlasmaOnX11FallsBackToTheRootWindowWhenKWinRefusesTheScript)
{
    XvfbServer x;
    if (x.DisplayName().empty())
        GTEST_SKIP() << "Xvfb could not start";
    FocusStartConfig config;
    config.display = x.DisplayName();
    config.busAddress = bus_->Address();  // no KWin on it
    config.kwinScriptPath = kScript;
    EXPECT_EQ(StartFocusBackend({"x11", "KDE", true, false}, config, [](const auto&) {})->Kind(),
              FocusBackendKind::X11);
    // Under Wayland the root window would see only XWayland windows.
    EXPECT_EQ(StartFocusBackend({"wayland", "KDE", true, true}, config, [](const auto&) {})->Kind(),
              FocusBackendKind::Manual);
}

// Both interfaces are registered on /org/gnome/Shell, by their positions 0 and 1 here.
constexpr const char* kShellXml = R"(<node>
  <interface name="org.gnome.Shell.Extensions">
    <method name="GetExtensionInfo"><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="out"/></method>
  </interface>
  <interface name="org.gnome.Shell">
    <property name="ShellVersion" type="s" access="read"/>
  </interface>
</node>)";

TEST_F(FocusBusTest, GnomeSourceTellsWhichExtensionToEnable)
{
    struct Case {
        const char* name;
        const char* version;
        const char* enabledUuid;
        bool enabled;
        const char* stateHas;
    };
    const Case cases[] = {
        {"GNOME 46, enabled", "46.2", kGnomeExtensionUuid, true, "waiting for its first report"},
        {"GNOME 44, legacy enabled", "44.1", kGnomeLegacyExtensionUuid, true,
         "waiting for its first report"},
        {"GNOME 47, none enabled", "47.0", "", false,
         "gnome-extensions enable active-app@brevak.github.io"},
        {"GNOME 43, none enabled", "43.9", "", false,
         "gnome-extensions enable active-app-legacy@brevak.github.io"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInService shell(
            bus_->Address(), "org.gnome.Shell", kShellXml,
            {{"/org/gnome/Shell", 0}, {"/org/gnome/Shell", 1}},
            [&](const std::string&, const std::string&, GVariant* args) -> GVariant* {
                const char* uuid = nullptr;
                g_variant_get(args, "(&s)", &uuid);
                GVariantBuilder b;
                g_variant_builder_init(&b, G_VARIANT_TYPE("a{sv}"));
                // 1: enabled; 2: disabled (an installed extension the user has not turned on).
                g_variant_builder_add(
                    &b, "{sv}", "state",
                    g_variant_new_double(std::string(uuid) == c.enabledUuid ? 1 : 2));
                return g_variant_new("(a{sv})", &b);
            },
            [&](const std::string&) { return g_variant_new_string(c.version); });
        std::string why;
        auto source = GnomeExtensionSource::Start(bus_->Address(), why);
        ASSERT_TRUE(source) << why;
        // Enabled is not yet running: only a report says the extension follows.
        EXPECT_FALSE(source->Following());
        EXPECT_EQ(source->Waiting(), c.enabled);
        EXPECT_NE(source->State().find(c.stateHas), std::string::npos) << source->State();
        source->Reported();
        EXPECT_EQ(source->Following(), c.enabled);
        EXPECT_FALSE(source->Waiting());
        if (c.enabled) {
            EXPECT_NE(source->State().find("following the focused window through the GNOME "
                                           "Shell extension " + std::string(c.enabledUuid)),
                      std::string::npos)
                << source->State();
        }
    }
}

// ---- what is shipped ----

QJsonObject Metadata(const std::string& uuid)
{
    QFile f(QString::fromStdString(kSource + "/packaging/focus/gnome-shell/" + uuid +
                                   "/metadata.json"));
    // ASSERT macros return without a value and cannot be used in this function. After a failed
    // open the caller gets an empty object, and its own check for shell versions then stops the
    // case.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << uuid;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

std::string Text(const std::string& relative)
{
    QFile f(QString::fromStdString(kSource + "/" + relative));
    // A file that cannot be opened fails here and gives an empty text, which then fails the
    // searches for required parts as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative;
    return f.readAll().toStdString();
}

// The ranges 43 to 44 and 45 to 99 do not meet, so no Shell version is claimed by both extensions.
// The split is where GNOME Shell moved to ES modules: from 45 on an extension exports a class,
// before that it has an init function and uses imports.
TEST(ShippedFocusPartsTest, GnomeExtensionsCoverTheirShellVersionsWithoutOverlap)
{
    struct Case {
        const char* uuid;
        int lowest, highest;
        const char* mustHave;
        const char* mustNotHave;
    };
    // "import " ends in a space on purpose: the legacy code may contain "imports.gi", where an s
    // follows, and only a module import statement matches.
    const Case cases[] = {
        {kGnomeExtensionUuid, 45, 99, "export default class", "imports.gi"},
        {kGnomeLegacyExtensionUuid, 43, 44, "function init()", "import "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uuid);
        const QJsonObject meta = Metadata(c.uuid);
        EXPECT_EQ(meta.value("uuid").toString().toStdString(), c.uuid);
        EXPECT_FALSE(meta.value("name").toString().isEmpty());
        EXPECT_FALSE(meta.value("description").toString().isEmpty());
        const QJsonArray versions = meta.value("shell-version").toArray();
        ASSERT_FALSE(versions.isEmpty());
        for (const QJsonValue& v : versions) {
            // A value that is not a whole number, such as "3.38", becomes 0 and fails the lower
            // bound.
            const int major = v.toString().toInt();
            EXPECT_GE(major, c.lowest) << v.toString().toStdString();
            EXPECT_LE(major, c.highest) << v.toString().toStdString();
        }
        const std::string js =
            Text(std::string("packaging/focus/gnome-shell/") + c.uuid + "/extension.js");
        EXPECT_NE(js.find(c.mustHave), std::string::npos);
        EXPECT_EQ(js.find(c.mustNotHave), std::string::npos);
        // Both extensions must address the same service and method, pass one string, not start the
        // service by calling it, and disconnect their signals.
        for (const char* part : {"'org.brevak.Manager1', '/org/brevak/Manager1'",
                                 "'org.brevak.Manager1', 'SetActiveApplication'",
                                 "new GLib.Variant('(s)'", "NO_AUTO_START", "disconnect("})
            EXPECT_NE(js.find(part), std::string::npos) << part;
    }
}

// Plasma 6 names the signal windowActivated and Plasma 5 clientActivated, so the script has to
// contain both. This is a search of the text; the script is not run.
TEST(ShippedFocusPartsTest, KWinScriptReportsToTheServiceOnPlasma5And6)
{
    const std::string js = Text("packaging/focus/kwin/brevak-active-app.js");
    for (const char* part :
         {"workspace.windowActivated.connect(report)", "workspace.clientActivated.connect(report)",
          R"("org.brevak.Manager1", "/org/brevak/Manager1", "org.brevak.Manager1",)",
          R"("SetActiveApplication", id)", "resourceClass", "desktopFileName"})
        EXPECT_NE(js.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace brevak
