/*
 * Checks pointer settings on their way into GNOME's settings store, and which backend is chosen
 * for a given desktop. The fixture points GLib at its memory backend, confirms that, and opens a
 * second settings object to read back what the backend under test wrote. The choice tests work on
 * plain data, apart from one that changes DISPLAY for a moment.
 */
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/pointer/GSettingsPointerBackend.h"
#include "platform/pointer/PointerBackends.h"

namespace brevak {
namespace {

// The GSettings tests write only to GLib's in-memory backend, never to this machine's settings.
class GSettingsPointerTest : public ::testing::Test {
protected:
    // Runs before the suite's first test, because GLib picks its default backend once and then
    // keeps it for the whole process.
    static void SetUpTestSuite() { ::setenv("GSETTINGS_BACKEND", "memory", 1); }

    void SetUp() override
    {
        GSettingsBackend* backend = g_settings_backend_get_default();
        const std::string type = G_OBJECT_TYPE_NAME(backend);
        g_object_unref(backend);
        // A fatal failure here ends SetUp and keeps the test body from running, so no setting is
        // written to another backend.
        ASSERT_EQ(type, "GMemorySettingsBackend");
        backend_ = GSettingsPointerBackend::Create();
        // Skipping must come before g_settings_new, which aborts the whole program when the schema
        // is not installed.
        if (!backend_)
            GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
        settings_ = g_settings_new("org.gnome.desktop.peripherals.mouse");
    }
    void TearDown() override
    {
        // Still null when SetUp stopped early, since TearDown runs after a skip or a failed
        // assertion too.
        if (settings_)
            g_object_unref(settings_);
    }

    std::string AccelProfile()
    {
        // GLib hands over a newly allocated string, so it is copied and then freed here.
        gchar* value = g_settings_get_string(settings_, "accel-profile");
        std::string text = value;
        g_free(value);
        return text;
    }

    std::unique_ptr<GSettingsPointerBackend> backend_;
    GSettings* settings_ = nullptr;
};

TEST_F(GSettingsPointerTest, AppliesTheRecordToTheGnomeMouseSchema)
{
    struct Case {
        uint8_t precision, speedCode, doubleClickCode;
        const char* profile;
        double speed;
        int doubleClickMs;
    };
    // Double-click codes count down from 900 ms in steps of 70: code 4 gives 900 - 3 * 70 = 690.
    const Case cases[] = {
        {0xFF, 6, 6, "flat", 0.0, 550},
        {1, 1, 11, "adaptive", -0.9, 200},
        {0, 11, 1, "flat", 1.0, 900},
        {1, 3, 4, "adaptive", -0.6, 690},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed code " << int(c.speedCode));
        SettingsRecord record{};
        record.pointerPrecision = c.precision;
        record.pointerSpeed = c.speedCode;
        record.wheelLines = 3;
        record.doubleClickSpeed = c.doubleClickCode;
        ApplyPointerSettings(record, *backend_);
        EXPECT_EQ(AccelProfile(), c.profile);
        EXPECT_DOUBLE_EQ(g_settings_get_double(settings_, "speed"), c.speed);
        EXPECT_EQ(g_settings_get_int(settings_, "double-click"), c.doubleClickMs);
    }
}

TEST_F(GSettingsPointerTest, WheelLinesAreNotAGnomeSettingAndSaySo)
{
    EXPECT_FALSE(backend_->SetWheelScrollLines(5));
}

TEST(PointerBackendChoiceTest, PicksTheBackendTheDesktopReads)
{
    struct Case {
        const char* name;
        PointerDesktop desktop;
        PointerBackendKind expected;
    };
    // A desktop name counts as a whole entry between colons: "Budgie:GNOME" picks GSettings, while
    // "KDEish" is not KDE. Case does not matter for "kde".
    const Case cases[] = {
        {"GNOME on Wayland", {"ubuntu:GNOME", false, true, true}, PointerBackendKind::GSettings},
        {"Budgie on X", {"Budgie:GNOME", true, false, true}, PointerBackendKind::GSettings},
        {"GNOME without the schema", {"GNOME", true, false, false}, PointerBackendKind::X11},
        {"plain X session", {"", true, false, true}, PointerBackendKind::X11},
        {"KDE on X", {"KDE", true, false, true}, PointerBackendKind::Kde},
        {"KDE on Wayland (XWayland)", {"KDE", true, true, true}, PointerBackendKind::Kde},
        {"KDE without a display", {"kde", false, false, false}, PointerBackendKind::Kde},
        {"a desktop merely named like KDE", {"KDEish", true, false, true}, PointerBackendKind::X11},
        {"no desktop at all", {"", false, false, false}, PointerBackendKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChoosePointerBackend(c.desktop), c.expected);
    }
}

TEST(PointerBackendChoiceTest, ABackendThatCannotStartFallsBackToNone)
{
    const char* display = std::getenv("DISPLAY");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = display ? display : "";
    ::setenv("DISPLAY", ":987654", 1);
    const auto backend = CreatePointerSettingsBackend(PointerBackendKind::X11);
    if (saved.empty())
        ::unsetenv("DISPLAY");
    else
        ::setenv("DISPLAY", saved.c_str(), 1);
    // Assertions wait until DISPLAY is restored, since a failing ASSERT returns from the test
    // immediately.
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Name(), "none");
    EXPECT_FALSE(backend->SetPointerSpeed(10));
}

}  // namespace
}  // namespace brevak
