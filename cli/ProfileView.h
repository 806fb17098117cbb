// A profile as a person reads it: the "view" of `show --json` and the text `show` prints.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <string>
#include <vector>

#include "exchange/ProfileWords.h"
#include "profile/DpiRules.h"
#include "profile/LanguageTable.h"
#include "profile/PanelHost.h"
#include "profile/SettingsRecord.h"

namespace brevak {
class PointerSettingsBackend;
class PrivateProfile;
}  // namespace brevak

namespace brevak::cli {

QString MacrosText(const std::vector<MacroEntry>& macros);

struct ViewContext {
    DpiScale scale = DpiScale::Standard;
    int profileLine = 1;  // 1-based
    std::string profileName;
    ButtonCaptions captions;
    std::vector<MacroEntry> macros;
    // When set, the view says which backend takes the pointer settings and what it cannot take.
    const PointerSettingsBackend* pointer = nullptr;
};

QJsonObject ProfileViewJson(const SettingsRecord& record, const ViewContext& context);
// Short aligned lines built from the view.
QString ProfileViewText(const QJsonObject& view);

}  // namespace brevak::cli
