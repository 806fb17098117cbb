// The words the tray and the window use for a profile taken or held back because of the
// application in front.
#pragma once

#include <QString>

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

}  // namespace brevak
