// The active application of an X11 session: the window manager's _NET_ACTIVE_WINDOW property on
// the root window, watched through property events (no polling), and the WM_CLASS and
// _NET_WM_PID of the window it names.
#pragma once

#include <memory>
#include <string>

#include "platform/focus/ActiveWindowSource.h"
#include "platform/focus/WatcherThread.h"

namespace brevak {

class X11ActiveWindow final : public ActiveWindowSource {
public:
    // Connects to `display` (empty: $DISPLAY) and starts watching on a thread of its own, which
    // calls `report` for each change. Null with `why` when the server cannot be reached.
    static std::unique_ptr<X11ActiveWindow> Start(const std::string& display,
                                                  ActiveAppCallback report, std::string& why);
    ~X11ActiveWindow() override;  // wakes and joins the thread

    FocusBackendKind Kind() const override { return FocusBackendKind::X11; }
    bool Following() const override { return true; }
    std::string State() const override;
    std::string Detail() const override;
    // The windows of _NET_CLIENT_LIST, over a connection of its own (the watcher's belongs to
    // its thread).
    std::vector<ActiveApplication> OpenApplications() const override;

    // The application of the window the root's _NET_ACTIVE_WINDOW names now (no names for
    // none, or for a window that has gone).
    ActiveApplication Current();

private:
    struct Connection;
    X11ActiveWindow(std::unique_ptr<Connection> connection, ActiveAppCallback report);
    void Run();

    std::unique_ptr<Connection> c_;
    ActiveAppCallback report_;
    WatcherThread watcher_;  // last: it ends before what its thread uses
};

}  // namespace brevak
