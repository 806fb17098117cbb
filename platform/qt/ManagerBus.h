// The names of the running main program's session D-Bus service, and the client side that
// brevakctl uses to reach it. No call here starts the program: the name has no activation file
// and every call is made with auto-start off.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace brevak {

inline constexpr const char* kManagerService = "org.brevak.Manager1";
inline constexpr const char* kManagerPath = "/org/brevak/Manager1";
inline constexpr const char* kManagerInterface = "org.brevak.Manager1";
// The errors: kManagerErrorPrefix + "UnappliedChanges", "Busy", "InvalidArgs", "Failed",
// "Superseded", "QueueFull".
inline constexpr const char* kManagerErrorPrefix = "org.brevak.Manager1.Error.";
// brevakctl's own calls, not part of the stable interface: Change(as words) runs a command's
// change as one job, Upload(s method, u line) runs SwitchProfile, Apply or Reset and answers with
// the upload's report (a{sv}, as LastApply), Withdraw() takes back the caller's waiting jobs.
inline constexpr const char* kManagerPrivateInterface = "org.brevak.Manager1.Private";

// Whether this session names a bus: DBUS_SESSION_BUS_ADDRESS, or a socket at
// $XDG_RUNTIME_DIR/bus. Without either, libdbus would start a bus of its own for the X display,
// which no other program of the session would share.
bool SessionBusConfigured();

// The device and inode of a folder, "dev:ino"; empty when it cannot be read. Two paths name the
// same data folder exactly when these match.
QString FolderIdentity(const QString& path);

// Why nothing reached a mouse that is plugged in: this user may not open its interfaces
// (`paths`), and how the udev rule gives access. One sentence, for the program and brevakctl.
QString MouseDeniedWords(const QStringList& paths);

// A connection to the main program's service on this session's bus.
class ManagerClient {
public:
    ManagerClient();

    // True when there is a session bus and a program of this user holds the name on it.
    bool Available() const { return available_; }
    // Why a name that is held is not used (its owner runs as another user); empty otherwise.
    const QString& Refused() const { return refused_; }
    QDBusConnection& Bus() { return bus_; }

    // One property's value; invalid when it could not be read (`error` says why).
    QVariant Property(const QString& name, QString* error = nullptr);
    // Calls `method` and waits up to timeoutMs for its reply (an upload takes seconds).
    QDBusMessage Call(const QString& method, const QVariantList& args = {},
                      int timeoutMs = 120000, const QString& interface = {});
    // The same, running the event loop meanwhile; `tick` is called about once a second with the
    // time waited so far. An empty `interface` is the stable one.
    QDBusMessage CallWaiting(const QString& interface, const QString& method,
                             const QVariantList& args, int timeoutMs,
                             const std::function<void(int elapsedMs)>& tick);
    // Whether a reply is the bus's word that no answer came in time.
    static bool TimedOut(const QDBusMessage& reply);
    // The short error name of a reply ("UnappliedChanges", ...); empty when it is none of ours.
    static QString ErrorKind(const QDBusMessage& reply);

private:
    QDBusConnection bus_;
    bool available_ = false;
    QString refused_;
};

}  // namespace brevak
