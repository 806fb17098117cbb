// First start: a new data folder gets its base files, in the language of the user's locale.
#pragma once

#include <string>

#include "platform/fs/FileSystem.h"

namespace brevak {

// Creates the data folder when missing and every missing one of "config.bin" (the factory
// defaults), "str.ini" (one profile, current, and the base button labels) and "str0.ini" ..
// "str5.ini" (the base button labels and the language code). Existing files are never touched.
// `locale` is the user's locale name ("de_DE.UTF-8"); it picks the language.
IoResult ProvisionDataFolder(FileSystem& fs, const std::string& folder, const std::string& locale);
// True when ProvisionDataFolder would create something.
bool NeedsProvisioning(FileSystem& fs, const std::string& folder);

}  // namespace brevak
