// The real KDE and GNOME compositors for the focus tests: KWin (`kwin_wayland --virtual`) or
// GNOME Shell (`--headless --wayland --virtual-monitor`, the shipped extension for GNOME 43 and 44
// enabled before it starts), each on a private session bus of its own, with windows of chosen
// app ids (brevak-appid-window; foot crashes on KWin's virtual output). The compositor runs as
// the test's user: the program takes SetActiveApplication only from its own uid. Focus is moved
// by a script loaded into KWin, or by a test-only GNOME Shell extension (headless mutter focuses
// nothing by itself).
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace brevak::test {
class PrivateSessionBus;
}

namespace brevak::e2e {

class RealDesktop {
public:
    enum class Kind { KWin, GnomeShell };

    // Empty when the compositor and what it needs are installed; else what is missing.
    static QString Missing(Kind kind);

    explicit RealDesktop(Kind kind);
    ~RealDesktop();  // ends the windows, the compositor and its buses
    RealDesktop(const RealDesktop&) = delete;
    RealDesktop& operator=(const RealDesktop&) = delete;

    // Starts the compositor; empty once it serves Wayland and its D-Bus interface, else why not.
    QString Start();
    QString WaylandDisplay() const { return wayland_; }
    QString BusAddress() const;
    // What XDG_CURRENT_DESKTOP says on this desktop.
    QString CurrentDesktop() const;
    // Opens a window of this app id; true once the compositor lists it.
    bool Open(const QString& appId);
    // Brings the window of this app id to the front; false when the compositor refused.
    bool Focus(const QString& appId);
    // The compositor's output so far, for failure messages.
    QByteArray Log();

private:
    QString StartKWin();
    QString StartGnomeShell();
    QProcessEnvironment Environment() const;
    // The app ids of the windows the compositor lists.
    QStringList Windows();
    // Runs `script` once in KWin; its print() output is not needed.
    bool RunKWinScript(const QString& script);
    QByteArray Call(const QStringList& gdbusArgs);

    Kind kind_;
    QTemporaryDir dir_;
    QString runtime_, wayland_;
    std::unique_ptr<brevak::test::PrivateSessionBus> bus_, systemBus_;
    QProcess compositor_;
    QByteArray log_;
    int scripts_ = 0;
    std::vector<std::unique_ptr<QProcess>> windows_;
};

}  // namespace brevak::e2e
