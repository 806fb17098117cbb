// The factory defaults of the settings record.
#pragma once

#include "profile/SettingsRecord.h"

namespace brevak {

// Writes the factory defaults over bytes 1..13, 15..21, 23..29, 31..37, 39..72, 88..105,
// 112..122, 136..153 and 160..322; profileIndex, the gap bytes and the macro area keep their
// values.
void ApplyFactoryDefaults(SettingsRecord& record);

}  // namespace brevak
