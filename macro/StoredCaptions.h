// The captions a record's stored button functions give their controls, for labels that are
// not at hand (an imported profile without its label file).
#pragma once

#include <string>

#include "platform/ini/PrivateProfile.h"
#include "profile/LanguageTable.h"
#include "profile/PanelHost.h"
#include "profile/SettingsRecord.h"

namespace brevak {

// The caption the window shows after the button's stored function was chosen ("Key-F5",
// "Macro:Copy", a list entry, ...); macro names come from `macroFilePath`. Empty for a function
// no menu produces.
ButtonCaptions StoredButtonCaptions(const SettingsRecord& record, const LanguageTable& table,
                                    PrivateProfile& ini, const std::string& macroFilePath);

}  // namespace brevak
