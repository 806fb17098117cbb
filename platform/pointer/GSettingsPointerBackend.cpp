/*
 * Stores pointer speed, acceleration profile and double-click time in GNOME's settings. Create
 * opens a schema only after checking that it exists and holds the needed keys, because GLib aborts
 * the process on an unknown schema or key. The object then owns up to two GSettings references,
 * and the setters that store something pass GLib's answer through Written, which flushes an
 * accepted change.
 */
#include "platform/pointer/GSettingsPointerBackend.h"

#include <gio/gio.h>

#include <algorithm>

#include "platform/Trace.h"

namespace brevak {
namespace {

constexpr const char* kMouseSchema = "org.gnome.desktop.peripherals.mouse";
// Older GNOME releases kept the double-click time with the settings daemon.
constexpr const char* kDaemonMouseSchema = "org.gnome.settings-daemon.peripherals.mouse";

// Settings for `schemaId` when it is installed and has every key in `keys`.
GSettings* OpenIfHasKeys(const char* schemaId, std::initializer_list<const char*> keys)
{
    // The default source belongs to GLib and is not released here; it is null when no schemas are
    // installed at all.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema)
        return nullptr;
    const bool complete = std::all_of(keys.begin(), keys.end(), [&](const char* key) {
        return g_settings_schema_has_key(schema, key);
    });
    GSettings* settings = complete ? g_settings_new_full(schema, nullptr, nullptr) : nullptr;
    // The lookup gave us a reference; a GSettings made from the schema holds its own, so this one
    // is dropped on both outcomes.
    g_settings_schema_unref(schema);
    return settings;
}

bool Written(gboolean accepted, const char* key)
{
    if (!accepted) {
        Trace("GSettings refused %s (not writable)", key);
        return false;
    }
    // Writes are queued, so wait until they are done; a process that exits right after could
    // otherwise lose the change.
    g_settings_sync();
    return true;
}

}  // namespace

std::unique_ptr<GSettingsPointerBackend> GSettingsPointerBackend::Create()
{
    GSettings* mouse = OpenIfHasKeys(kMouseSchema, {"speed", "accel-profile"});
    if (!mouse)
        return nullptr;
    // Looked up apart from speed and accel-profile, so that a schema without this key costs only
    // the double-click time.
    GSettings* doubleClick = OpenIfHasKeys(kMouseSchema, {"double-click"});
    if (!doubleClick)
        doubleClick = OpenIfHasKeys(kDaemonMouseSchema, {"double-click"});
    return std::unique_ptr<GSettingsPointerBackend>(
        new GSettingsPointerBackend(mouse, doubleClick));
}

GSettingsPointerBackend::GSettingsPointerBackend(GSettings* mouse, GSettings* doubleClick)
    : mouse_(mouse), doubleClick_(doubleClick)
{
}

GSettingsPointerBackend::~GSettingsPointerBackend()
{
    g_object_unref(mouse_);
    if (doubleClick_)
        g_object_unref(doubleClick_);
}

double GSettingsPointerBackend::GnomeSpeed(int speed)
{
    // 10.0 forces floating-point division: 15 gives 0.5 and 1 gives -0.9. Speeds outside 0..20 are
    // clamped.
    return std::clamp((speed - 10) / 10.0, -1.0, 1.0);
}

bool GSettingsPointerBackend::Supports(PointerSetting setting) const
{
    switch (setting) {
        case PointerSetting::Speed:
        case PointerSetting::Precision:
            return true;
        case PointerSetting::DoubleClick:
            return doubleClick_ != nullptr;
        case PointerSetting::WheelLines:
        case PointerSetting::OneScreen:
            return false;
    }
    return false;
}

bool GSettingsPointerBackend::SetPointerPrecision(bool enhance)
{
    return Written(g_settings_set_string(mouse_, "accel-profile", enhance ? "adaptive" : "flat"),
                   "accel-profile");
}

bool GSettingsPointerBackend::SetPointerSpeed(int speed)
{
    return Written(g_settings_set_double(mouse_, "speed", GnomeSpeed(speed)), "speed");
}

bool GSettingsPointerBackend::SetWheelScrollLines(int lines)
{
    Trace("GNOME has no wheel scroll lines setting; %d not set", lines);
    return false;
}

bool GSettingsPointerBackend::SetDoubleClickTime(int ms)
{
    if (!doubleClick_) {
        Trace("No GSettings schema holds the double-click time; %d ms not set", ms);
        return false;
    }
    return Written(g_settings_set_int(doubleClick_, "double-click", ms), "double-click");
}

}  // namespace brevak
