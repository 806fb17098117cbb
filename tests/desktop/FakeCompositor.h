// A Wayland server of the test's own (libwayland-server) on a socket in a temporary folder,
// offering zwlr_foreign_toplevel_manager_v1 or not, with toplevels the test opens, activates and
// closes, and that can withdraw the global or go away. It runs on a thread of its own; every
// call waits until the server has done it and flushed it to its clients.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace brevak::test {

class FakeCompositor {
public:
    explicit FakeCompositor(bool offerToplevelManager);
    ~FakeCompositor();

    // The socket's path, for WAYLAND_DISPLAY; empty when it could not be set up.
    std::string Socket() const;
    // Opens a toplevel (sent to every bound manager, and to the ones that bind later); its index.
    int Open(const std::string& appId);
    // Makes `toplevel` the only activated one: the old one loses it in the same batch.
    void Activate(int toplevel);
    void Close(int toplevel);
    void WithdrawGlobal();
    // Disconnects every client and stops serving.
    void GoAway();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace brevak::test
