/*
 * Picks the locale name from environment variables in order of precedence. The result is a copy,
 * so later changes to the environment do not touch it.
 */
#include "platform/desktop/Locale.h"

#include <cstdlib>

namespace brevak {

std::string LocaleNameFrom(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value)
            return value;
    }
    return "C";
}

std::string CurrentLocaleName()
{
    return LocaleNameFrom(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace brevak
