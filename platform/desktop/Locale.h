// The user's locale name, as used to choose the language of a new data folder.
#pragma once

#include <string>

namespace brevak {

// The first non-empty of LC_ALL, LC_MESSAGES and LANG, as POSIX orders them ("de_DE.UTF-8");
// "C" when none is set.
std::string LocaleNameFrom(const char* lcAll, const char* lcMessages, const char* lang);
std::string CurrentLocaleName();

}  // namespace brevak
