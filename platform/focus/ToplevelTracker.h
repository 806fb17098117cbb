// The toplevels a compositor lists over the wlroots foreign-toplevel protocol and which one is
// activated: the protocol's handle events in, the application in front out. Free of the wire,
// so that any input a compositor may send can be fed to it in a test. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ActiveApplication.h"

namespace brevak {

class ToplevelTracker {
public:
    using Id = std::uint32_t;  // the handle's object id (reused by the compositor once closed)

    // A new handle; an id still known starts over.
    void Added(Id id);
    // The handle's app_id and state events; both take effect at its next Done.
    void AppId(Id id, std::string_view appId);
    // `states` as the state event carries it: 32-bit values in host order; a trailing partial
    // value is ignored.
    void State(Id id, const void* states, std::size_t bytes);
    void Done(Id id);
    // The toplevel is gone (activated or not); its id may come again with Added.
    void Closed(Id id);

    // The activated toplevel's application when it differs from the one returned last (no names:
    // none activated, or one without an app id); nothing when it is the same.
    std::optional<ActiveApplication> TakeChange();
    // The applications with a toplevel now, each app id once, in the order they came.
    std::vector<ActiveApplication> OpenApplications() const;
    std::size_t Count() const { return toplevels_.size(); }

private:
    struct Toplevel {
        std::uint64_t order = 0;
        std::string appId;  // cleaned
        bool activated = false;
        std::optional<std::string> pendingAppId;
        std::optional<bool> pendingActivated;
        std::uint64_t activatedAt = 0;
    };

    std::map<Id, Toplevel> toplevels_;
    std::uint64_t counter_ = 0;
    std::optional<std::string> reported_;  // the app id returned last; "" for none
};

}  // namespace brevak
