// A real wlroots compositor for the focus tests: headless sway (pixman renderer, no input
// devices) with its own runtime folder, and foot windows of chosen app ids, focused with swaymsg.
// sway refuses to run as root: when the test is root, the compositor and its clients run as the
// unprivileged user "nobody" (setpriv), and the runtime folder belongs to that user.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace brevak::e2e {

class SwayCompositor {
public:
    // Empty when sway, swaymsg, foot (and setpriv for root) are there; else what is missing.
    static QString Missing();

    SwayCompositor();
    ~SwayCompositor();  // ends the clients and the compositor
    SwayCompositor(const SwayCompositor&) = delete;
    SwayCompositor& operator=(const SwayCompositor&) = delete;

    // Starts sway; empty once its Wayland and IPC sockets are there, else why not.
    QString Start();
    // The Wayland socket's path, for WAYLAND_DISPLAY.
    QString WaylandDisplay() const { return wayland_; }
    // Opens a foot window with this app id and waits until sway maps it.
    bool Open(const QString& appId);
    // Focuses the window of this app id; false when sway refused.
    bool Focus(const QString& appId);
    // Runs swaymsg with `args`; its output, empty when it failed.
    QByteArray Swaymsg(const QStringList& args);
    // The compositor goes away (killed); its clients end with it.
    void Kill();

private:
    // `program` with `args` as the compositor's user, in the compositor's environment.
    void StartAsUser(QProcess& process, const QString& program, const QStringList& args);

    QTemporaryDir dir_;
    QString runtime_, wayland_, ipc_;
    QProcess sway_;
    std::vector<std::unique_ptr<QProcess>> clients_;
};

}  // namespace brevak::e2e
