// The KDE backend against a stand-in KWin on a private session bus, and its edits of kdeglobals.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <QString>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "GLoopQuit.h"
#include "PrivateBusTest.h"
#include "platform/Trace.h"
#include "platform/pointer/KdeGlobals.h"
#include "platform/pointer/KdePointerBackend.h"

namespace brevak {
namespace {

namespace fs = std::filesystem;

// Read in binary so that CRLF and NUL bytes survive the comparison. A missing file gives an empty
// string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the backend reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// ---- kdeglobals text edits ----

TEST(KdeGlobalsTest, SetsKeysAndKeepsEveryOtherLine)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // The rows fix where the key goes. A missing group is appended after a blank line, and a last
    // line without a break gets one first. An existing key is rewritten in place, without the
    // spaces around its equals sign. A new key goes behind the group's last entry, before the
    // blank line and the comment that follow. [KDE][Sub] is a different group from [KDE].
    const Case cases[] = {
        {"empty file", "", "[KDE]\nDoubleClickInterval=400\n"},
        {"group missing", "# comment\n[General]\nColorScheme=Breeze\n",
         "# comment\n[General]\nColorScheme=Breeze\n\n[KDE]\nDoubleClickInterval=400\n"},
        {"last line without a break", "[General]\nA=1",
         "[General]\nA=1\n\n[KDE]\nDoubleClickInterval=400\n"},
        {"key replaced where it stands",
         "[KDE]\nSingleClick=false\nDoubleClickInterval = "
         "900\nWheelScrollLines=3\n[Icons]\nTheme=x\n",
         "[KDE]\nSingleClick=false\nDoubleClickInterval=400\nWheelScrollLines=3\n[Icons]\nTheme="
         "x\n"},
        {"key added after the group's last entry",
         "[KDE]\nSingleClick=false\n\n# later\n[WM]\nactiveFont=Noto\n",
         "[KDE]\nSingleClick=false\nDoubleClickInterval=400\n\n# later\n[WM]\nactiveFont=Noto\n"},
        {"same key in another group untouched", "[KDE][Sub]\nDoubleClickInterval=1\n[KDE]\nx=1\n",
         "[KDE][Sub]\nDoubleClickInterval=1\n[KDE]\nx=1\nDoubleClickInterval=400\n"},
        {"odd lines and CRLF kept",
         "[KDE]\r\n  odd line without equals\r\nLocalized[de]=ä\r\nDoubleClickInterval=1\r\n",
         "[KDE]\r\n  odd line without equals\r\nLocalized[de]=ä\r\nDoubleClickInterval=400\r\n"},
        {"byte order mark kept, group still found", "\xEF\xBB\xBF[KDE]\nDoubleClickInterval=1\n",
         "\xEF\xBB\xBF[KDE]\nDoubleClickInterval=400\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto out = SetKdeGlobalsKeys(c.before, "KDE", {{"DoubleClickInterval", "400"}}, why);
        ASSERT_TRUE(out) << why;
        // The whole text is compared, so a change to a line break, a comment or the byte order
        // mark fails as well.
        EXPECT_EQ(*out, c.after);
    }
}

// Each text must be refused with a reason, without a partly edited result. The [$i] marker is
// KConfig's sign for an immutable key, group or file, so writing there would go against the
// administrator's lock.
TEST(KdeGlobalsTest, RefusesTextItCannotEditSafely)
{
    // 10u << 20 is 10,485,760 characters on one line.
    const std::string longLine = "[KDE]\nx=" + std::string(10u << 20, 'a') + "\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // The length 11 is given because the literal holds a NUL: 8 characters up to the equals sign,
    // then three bytes. Without it the string would end at the NUL and be ordinary text.
    const Case cases[] = {
        {"binary data", std::string("[KDE]\nx=\0\x01\x02", 11)},
        {"not UTF-8", "[KDE]\nx=\xff\xfe\n"},
        {"a 10 MB line", longLine},
        {"group header never closed", "[General\nA=1\n"},
        {"key locked by the administrator", "[KDE]\nDoubleClickInterval[$i]=300\n"},
        {"file locked by the administrator", "[$i]\n[KDE]\nx=1\n"},
        {"file locked, after a byte order mark", "\xEF\xBB\xBF[$i]\n[KDE]\nx=1\n"},
        {"group locked by the administrator", "[KDE][$i]\nx=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(SetKdeGlobalsKeys(c.text, "KDE", {{"DoubleClickInterval", "400"}}, why));
        EXPECT_FALSE(why.empty());
    }
}

// ---- a stand-in KWin and a listener on a private session bus ----

constexpr const char* kIntrospection = R"(<node>
  <interface name="org.kde.KWin.InputDeviceManager">
    <property name="devicesSysNames" type="as" access="read"/>
  </interface>
  <interface name="org.kde.KWin.InputDevice">
    <property name="pointer" type="b" access="read"/>
    <property name="touchpad" type="b" access="read"/>
    <property name="supportsPointerAcceleration" type="b" access="read"/>
    <property name="supportsPointerAccelerationProfileFlat" type="b" access="read"/>
    <property name="supportsPointerAccelerationProfileAdaptive" type="b" access="read"/>
    <property name="pointerAcceleration" type="d" access="readwrite"/>
    <property name="pointerAccelerationProfileFlat" type="b" access="readwrite"/>
    <property name="pointerAccelerationProfileAdaptive" type="b" access="readwrite"/>
  </interface>
</node>)";

// One input device as KWin would describe it. accel, flat and adaptive answer the three
// supports... properties in GetProperty; writes are only logged and do not change them.
struct StandInDevice {
    std::string name;
    bool pointer, touchpad, accel, flat, adaptive;
};

// Owns org.kde.KWin on its own connection and thread; records every property set and every
// notifyChange signal it hears.
class StandInKWin {
public:
    // withManager false leaves out the object that lists the devices. The constructor waits until
    // Run has requested the name, so a backend created next finds the service.
    StandInKWin(const std::string& address, std::vector<StandInDevice> devices, bool withManager)
        : devices_(std::move(devices)), withManager_(withManager)
    {
        std::promise<void> ready;
        // The thread starts after all members are initialized; loop_, mutex_ and log_ are declared
        // after thread_.
        thread_ = std::thread([&] { Run(address, ready); });
        ready.get_future().wait();
    }
    // The loop is asked to quit through its own context, and the join then keeps the members alive
    // until the thread has finished with them.
    ~StandInKWin()
    {
        test::QuitLoopFromAnotherThread(loop_);
        thread_.join();
    }

    // A copy under the lock, since the service thread may be recording meanwhile.
    std::vector<std::string> Log()
    {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // Waits (up to 5 s) until the log holds `entry`.
    bool WaitFor(const std::string& entry)
    {
        // 500 turns of 10 ms make the 5 s. Polling is needed for signals: they have no reply, so
        // the sender may return before this service has heard them.
        for (int i = 0; i < 500; ++i) {
            const auto log = Log();
            if (std::find(log.begin(), log.end(), entry) != log.end())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    // Called on the service thread; the lock is shared with Log() on the test's thread.
    void Record(std::string entry)
    {
        std::lock_guard lock(mutex_);
        log_.push_back(std::move(entry));
    }

    // Finds the device whose full object path matches, such as /org/kde/KWin/InputDevice/event3
    // for event3. The pointer leads into devices_, which does not change after construction. The
    // manager's path has no device name and gives null.
    const StandInDevice* Device(const char* path)
    {
        const std::string prefix = "/org/kde/KWin/InputDevice/";
        for (const auto& d : devices_) {
            if (prefix + d.name == path)
                return &d;
        }
        return nullptr;
    }

    static GVariant* GetProperty(GDBusConnection*, const char*, const char* path, const char*,
                                 const char* property, GError** error, gpointer self)
    {
        auto* me = static_cast<StandInKWin*>(self);
        // Answered before the device lookup, because this property belongs to the manager object,
        // for which Device() gives null.
        if (std::string(property) == "devicesSysNames") {
            GVariantBuilder names;
            g_variant_builder_init(&names, G_VARIANT_TYPE_STRING_ARRAY);
            for (const auto& d : me->devices_) g_variant_builder_add(&names, "s", d.name.c_str());
            return g_variant_builder_end(&names);
        }
        const StandInDevice* d = me->Device(path);
        const std::string p = property;
        if (d && p == "pointer")
            return g_variant_new_boolean(d->pointer);
        if (d && p == "touchpad")
            return g_variant_new_boolean(d->touchpad);
        if (d && p == "supportsPointerAcceleration")
            return g_variant_new_boolean(d->accel);
        if (d && p == "supportsPointerAccelerationProfileFlat")
            return g_variant_new_boolean(d->flat);
        if (d && p == "supportsPointerAccelerationProfileAdaptive")
            return g_variant_new_boolean(d->adaptive);
        // Current values such as pointerAcceleration are not modelled, so reading one ends here
        // with an error. GLib needs error to be set when null is returned.
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "no %s", property);
        return nullptr;
    }

    // Records a write as "event3 pointerAcceleration=..." before GLib answers the caller, so a
    // finished write is already in the log.
    static gboolean SetProperty(GDBusConnection*, const char*, const char* path, const char*,
                                const char* property, GVariant* value, GError**, gpointer self)
    {
        auto* me = static_cast<StandInKWin*>(self);
        gchar* text = g_variant_print(value, FALSE);
        // Only the device interface has writable properties, and it is registered only on the
        // paths built from devices_, so the lookup finds an entry here.
        me->Record(std::string(me->Device(path)->name) + " " + property + "=" + text);
        g_free(text);
        return TRUE;
    }

    // Turns the two integers of the signal into text: notifyChange with 3 and 0 is logged as
    // "notifyChange 3 0", the form WaitFor looks for.
    static void OnSignal(GDBusConnection*, const char*, const char*, const char*,
                         const char* member, GVariant* parameters, gpointer self)
    {
        gint32 type = 0, arg = 0;
        g_variant_get(parameters, "(ii)", &type, &arg);
        static_cast<StandInKWin*>(self)->Record(std::string(member) + " " + std::to_string(type) +
                                                " " + std::to_string(arg));
    }

    // The body of the service thread. Objects and the signal subscription come before the name,
    // and the name before ready, so a client that finds org.kde.KWin finds a complete service.
    void Run(const std::string& address, std::promise<void>& ready)
    {
        GMainContext* context = g_main_context_new();
        // Calls and signals are delivered to the context that is the thread default at
        // registration, so the push has to come before both.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        // No method slot, since the interfaces have properties only.
        static const GDBusInterfaceVTable vtable = {nullptr, &GetProperty, &SetProperty, {}};
        // Without the manager object the devices cannot be listed, which is how the tests play a
        // KWin that does not take pointer settings.
        if (withManager_)
            g_dbus_connection_register_object(bus, "/org/kde/KWin/InputDevice", info->interfaces[0],
                                              &vtable, this, nullptr, nullptr);
        for (const auto& d : devices_) {
            const std::string path = "/org/kde/KWin/InputDevice/" + d.name;
            g_dbus_connection_register_object(bus, path.c_str(), info->interfaces[1], &vtable, this,
                                              nullptr, nullptr);
        }
        // Subscribed with no sender given, so the signal is heard from whichever connection emits
        // it. The match request goes out on this connection before RequestName, so the bus has
        // handled it by the time the name reply arrives.
        g_dbus_connection_signal_subscribe(bus, nullptr, "org.kde.KGlobalSettings", "notifyChange",
                                           "/KGlobalSettings", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                           &OnSignal, this, nullptr);
        GVariant* owned = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.kde.KWin", 0u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (owned)
            g_variant_unref(owned);
        ready.set_value();
        g_main_loop_run(loop_);
        g_dbus_node_info_unref(info);
        g_object_unref(bus);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::vector<StandInDevice> devices_;
    bool withManager_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> log_;
};

class KdePointerBackendTest : public PrivateBusTest {
protected:
    void SetUp() override
    {
        PrivateBusTest::SetUp();
        if (IsSkipped())
            return;
        dir_ = fs::temp_directory_path() /
               ("brevak-kde-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(dir_);
        SetThreadTraceSink([this](const std::string& line) { traces_.push_back(line); });
    }
    void TearDown() override
    {
        SetThreadTraceSink(nullptr);
        fs::remove_all(dir_);
    }

    // Passes no fallback, so settings KWin cannot take are simply unsupported in the tests that
    // use this.
    std::unique_ptr<KdePointerBackend> Backend()
    {
        return KdePointerBackend::Create(dir_.string(), bus_->Address());
    }

    static int counter_;
    fs::path dir_;
    std::vector<std::string> traces_;
};

int KdePointerBackendTest::counter_ = 0;

// Of the four devices only event3 and event6 are pointers without being touchpads, so only they
// may be written to. event6 lacks the adaptive profile: it has flat switched off but gets no
// adaptive write.
TEST_F(KdePointerBackendTest, SpeedAndPrecisionGoToKWinsMiceOnly)
{
    StandInKWin kwin(bus_->Address(),
                     {{"event3", true, false, true, true, true},      // a mouse
                      {"event4", true, true, true, true, true},       // a touchpad: left alone
                      {"event5", false, false, false, false, false},  // a keyboard
                      {"event6", true, false, true, true, false}},    // a mouse without adaptive
                     true);
    const auto backend = Backend();
    EXPECT_TRUE(backend->Supports(PointerSetting::Speed));
    EXPECT_TRUE(backend->Supports(PointerSetting::Precision));
    EXPECT_FALSE(backend->Supports(PointerSetting::OneScreen));
    EXPECT_TRUE(backend->SetPointerSpeed(14));
    EXPECT_TRUE(backend->SetPointerPrecision(true));
    // Speed 14 arrives as 0.4, which GVariant prints with 17 digits. The log is read without
    // waiting, so the setters must return only after KWin has handled their writes.
    EXPECT_EQ(kwin.Log(), (std::vector<std::string>{
                              "event3 pointerAcceleration=0.40000000000000002",
                              "event6 pointerAcceleration=0.40000000000000002",
                              "event3 pointerAccelerationProfileFlat=false",
                              "event3 pointerAccelerationProfileAdaptive=true",
                              "event6 pointerAccelerationProfileFlat=false",
                          }));
}

// Follows both settings that live in the file: the edit, the kept permissions, the released lock
// and the signal that tells running programs.
TEST_F(KdePointerBackendTest, DoubleClickAndWheelLinesGoToKdeglobalsAndAreAnnounced)
{
    StandInKWin kwin(bus_->Address(), {}, true);
    const std::string before =
        "# Written by hand\n[General]\nColorScheme=BreezeDark\n\n[KDE]\nLookAndFeelPackage="
        "org.kde.breezedark.desktop\nWheelScrollLines=3\n\n[Icons]\nTheme=breeze-dark\n";
    WriteAll(dir_ / "kdeglobals", before);
    // Mode 0600: a backend that replaces the file must not leave it open to other users.
    fs::permissions(dir_ / "kdeglobals", fs::perms::owner_read | fs::perms::owner_write);
    const auto backend = Backend();
    EXPECT_TRUE(backend->SetDoubleClickTime(480));
    EXPECT_TRUE(backend->SetWheelScrollLines(7));
    // WheelScrollLines existed and changes in place; DoubleClickInterval is new and lands behind
    // it, before the blank line that ends the group.
    EXPECT_EQ(ReadAll(dir_ / "kdeglobals"),
              "# Written by hand\n[General]\nColorScheme=BreezeDark\n\n[KDE]\nLookAndFeelPackage="
              "org.kde.breezedark.desktop\nWheelScrollLines=7\nDoubleClickInterval=480\n\n[Icons]"
              "\nTheme=breeze-dark\n");
    EXPECT_EQ(fs::status(dir_ / "kdeglobals").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(dir_ / "kdeglobals.lock"));
    // The signal may still be on its way when the setters return, so this waits instead of reading
    // the log once.
    EXPECT_TRUE(kwin.WaitFor("notifyChange 3 0"));

    // One screen per notch has no KDE setting: nothing written.
    const std::string now = ReadAll(dir_ / "kdeglobals");
    // A refused value has to leave the file as it was, so the text saved just before is compared
    // again.
    EXPECT_FALSE(backend->SetWheelScrollLines(PointerSettingsBackend::kScrollOneScreen));
    EXPECT_EQ(ReadAll(dir_ / "kdeglobals"), now);
}

TEST_F(KdePointerBackendTest, DamagedOrLockedKdeglobalsIsLeftUntouched)
{
    // The first text is given with its length because a plain literal would end at the first NUL.
    const std::string damaged[] = {
        std::string("[KDE]\nWheelScrollLines=3\n\0\0binary", 31),
        "[KDE\nWheelScrollLines=3\n",
        "[KDE]\n" + std::string(10u << 20, 'x') + "\n",
    };
    // One backend serves all the texts, so it has to read the file anew for each change.
    const auto backend = Backend();
    for (const std::string& text : damaged) {
        WriteAll(dir_ / "kdeglobals", text);
        // Cleared for each text, so the count of one below belongs to this attempt alone.
        traces_.clear();
        EXPECT_FALSE(backend->SetWheelScrollLines(5));
        // A failing EXPECT_EQ would print both texts, 10 MB each in the last case.
        EXPECT_TRUE(ReadAll(dir_ / "kdeglobals") == text);
        ASSERT_EQ(traces_.size(), 1u);
        EXPECT_NE(traces_[0].find("left untouched"), std::string::npos) << traces_[0];
    }

    // A KDE program holds KConfig's lock: we wait a moment, give up, and say so.
    WriteAll(dir_ / "kdeglobals", "[KDE]\n");
    QLockFile held(QString::fromStdString((dir_ / "kdeglobals.lock").string()));
    // A timeout of 0 tries once. The lock must be held before the backend is called, and held
    // releases it when the test body ends, before TearDown removes the folder.
    ASSERT_TRUE(held.tryLock(0));
    traces_.clear();
    EXPECT_FALSE(backend->SetDoubleClickTime(400));
    EXPECT_EQ(ReadAll(dir_ / "kdeglobals"), "[KDE]\n");
    ASSERT_FALSE(traces_.empty());
    EXPECT_NE(traces_.back().find("lock"), std::string::npos);
}

// Losing the pointer settings must not take the file settings along: double-click and wheel lines
// need only kdeglobals and stay supported.
TEST_F(KdePointerBackendTest, WithoutKWinDevicesSpeedAndPrecisionAreUnavailable)
{
    // KWin on X11 has no input-device manager; no X fallback given here.
    StandInKWin kwin(bus_->Address(), {}, false);
    const auto backend = Backend();
    EXPECT_FALSE(backend->Supports(PointerSetting::Speed));
    EXPECT_FALSE(backend->Supports(PointerSetting::Precision));
    EXPECT_TRUE(backend->Supports(PointerSetting::DoubleClick));
    EXPECT_TRUE(backend->Supports(PointerSetting::WheelLines));
    EXPECT_FALSE(backend->SetPointerSpeed(10));
    // An unsupported speed is refused before any property is written.
    EXPECT_TRUE(kwin.Log().empty());
    // kdeglobals does not exist yet: it is created.
    EXPECT_TRUE(backend->SetDoubleClickTime(550));
    EXPECT_EQ(ReadAll(dir_ / "kdeglobals"), "[KDE]\nDoubleClickInterval=550\n");
}

// The fallback (an X display connection) is made only when KWin cannot take the settings.
TEST_F(KdePointerBackendTest, FallbackIsMadeOnlyWithoutKWinDevices)
{
    // The device list is empty in both turns, so what decides is whether the manager object
    // exists, not how many devices it lists.
    for (const bool kwinDevices : {true, false}) {
        StandInKWin kwin(bus_->Address(), {}, kwinDevices);
        int made = 0;
        // The factory counts its calls and returns null, so the backend also has to be created
        // when the fallback could not be made.
        const auto backend = KdePointerBackend::Create(dir_.string(), bus_->Address(), [&made] {
            ++made;
            return std::unique_ptr<PointerSettingsBackend>();
        });
        // With the manager the count stays 0; without it the factory is called exactly once.
        EXPECT_EQ(made, kwinDevices ? 0 : 1) << "KWin devices: " << kwinDevices;
    }
}

}  // namespace
}  // namespace brevak
