// The active application on KDE Plasma: a KWin script, shipped read-only with the program and
// loaded over KWin's scripting interface at start, reports each activated window to the
// program's session service (SetActiveApplication). Unloaded again at the end.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/focus/ActiveWindowSource.h"

typedef struct _GDBusConnection GDBusConnection;

namespace brevak {

// The name the script is loaded under; a copy left by a crashed run is replaced.
inline constexpr const char* kKWinScriptName = "brevak-active-app";

class KWinScriptSource final : public ActiveWindowSource {
public:
    // Loads and runs the script at `scriptPath` in the KWin on the bus at `busAddress` (empty:
    // this session's). Null with `why` when the script is missing or KWin refuses it.
    static std::unique_ptr<KWinScriptSource> Start(const std::string& busAddress,
                                                   const std::string& scriptPath, std::string& why);
    ~KWinScriptSource() override;  // unloads the script

    FocusBackendKind Kind() const override { return FocusBackendKind::KWin; }
    // Loaded is not yet running in KWin: following once the script has reported.
    bool Following() const override { return reported_; }
    bool Waiting() const override { return !reported_; }
    std::string State() const override;
    void Reported() override { reported_ = true; }

private:
    KWinScriptSource(GDBusConnection* bus, int scriptId);

    GDBusConnection* bus_;
    int scriptId_;
    std::atomic<bool> reported_ = false;
};

}  // namespace brevak
