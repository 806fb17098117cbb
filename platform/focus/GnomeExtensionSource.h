// The active application on GNOME Shell (Wayland): one of the two extensions shipped with the
// program (GNOME 45 and later, GNOME 43 and 44) reports the focused window's app id to the
// program's session service. This side only tells whether one of them is enabled.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/focus/ActiveWindowSource.h"

namespace brevak {

inline constexpr const char* kGnomeExtensionUuid = "active-app@brevak.github.io";
inline constexpr const char* kGnomeLegacyExtensionUuid = "active-app-legacy@brevak.github.io";

class GnomeExtensionSource final : public ActiveWindowSource {
public:
    // Asks GNOME Shell on the bus at `busAddress` (empty: this session's) about the extensions.
    // Null with `why` only when there is no bus.
    static std::unique_ptr<GnomeExtensionSource> Start(const std::string& busAddress,
                                                       std::string& why);

    FocusBackendKind Kind() const override { return FocusBackendKind::Gnome; }
    // Only once the extension has reported: enabled is not yet loaded and running.
    bool Following() const override { return !enabledUuid_.empty() && reported_; }
    bool Waiting() const override { return !enabledUuid_.empty() && !reported_; }
    // When neither is enabled: how to enable one.
    std::string State() const override;
    void Reported() override { reported_ = true; }
    std::string Detail() const override;

private:
    GnomeExtensionSource(std::string enabledUuid, std::string shellVersion);

    std::string enabledUuid_;
    std::string shellVersion_;
    std::atomic<bool> reported_ = false;
};

}  // namespace brevak
