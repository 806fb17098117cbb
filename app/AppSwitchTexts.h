// The words the tray and the window use for a profile taken or held back because of the
// application in front.
#pragma once

#include <QString>

#include "platform/focus/ActiveWindowSource.h"
#include "profile/LanguageTable.h"
#include "services/ActiveAppSwitcher.h"

namespace brevak {

// "Profile "Games" taken: Steam is in front." The application id is any program's choice: with
// `markup` (a notification body that takes markup) it and the name are escaped.
QString AppSwitchText(const LanguageTable& language, const AppSwitch& s, const QString& profile,
                      bool markup);
// Why the switch to `profile` for the application was held back.
QString AppSwitchHeldText(const LanguageTable& language, AppSwitchHeld held, const AppSwitch& s,
                          const QString& profile, bool markup);

// How the application in front is followed, for the rules window: one line in the user's
// language (a reason from the system stays as the system gave it).
QString FocusStateText(const LanguageTable& language, const ActiveWindowSource& source);

}  // namespace brevak
