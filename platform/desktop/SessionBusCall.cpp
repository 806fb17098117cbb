/*
 * Opens a session bus connection and makes blocking method calls on it. Both functions return null
 * on failure and then put the reason in why, which success leaves untouched. A returned connection
 * or reply is a reference that the caller must release.
 */
#include "platform/desktop/SessionBusCall.h"

#include <gio/gio.h>

namespace brevak {
namespace {

// A desktop that hangs must not hold the program's start for long.
constexpr int kCallTimeoutMs = 3000;

}  // namespace

GDBusConnection* OpenSessionBus(const std::string& address, std::string& why)
{
    GError* error = nullptr;
    // With no address this is GLib's shared session connection; with one it is a separate
    // connection, and the message bus flag makes it register with the bus.
    GDBusConnection* bus =
        address.empty() ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)
                        : g_dbus_connection_new_for_address_sync(
                              address.c_str(),
                              GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                              nullptr, nullptr, &error);
    if (!bus) {
        why = std::string("no session bus: ") + (error ? error->message : "?");
        g_clear_error(&error);
    }
    return bus;
}

GVariant* CallMethod(GDBusConnection* bus, const char* service, const char* path,
                     const char* interface, const char* method, GVariant* args,
                     const char* replyType, std::string& why)
{
    GError* error = nullptr;
    // Without auto-start, a service that is not running gives an error instead of being launched.
    // A reply that does not match a given replyType is an error too.
    GVariant* reply = g_dbus_connection_call_sync(bus, service, path, interface, method, args,
                                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
                                                  nullptr, &error);
    if (!reply) {
        why = std::string(method) + ": " + (error ? error->message : "?");
        g_clear_error(&error);
    }
    return reply;
}

}  // namespace brevak
