/*
 * Works out the folder for the program's data from an override or the environment, as text ending
 * in a slash; nothing is created or checked on disk.
 */
#include "platform/fs/DataFolder.h"

#include <cstdlib>

namespace brevak {
namespace {

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

// XDG: a relative value is invalid and must be ignored.
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

std::string DefaultDataFolder()
{
    std::string base = AbsoluteEnv("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = AbsoluteEnv("HOME");
        if (home.empty())
            return {};
        // HOME=/home/user gives /home/user/.config, and the result is
        // /home/user/.config/Brevak-10800dpi/. Without an absolute HOME the result is empty, which
        // callers must handle.
        base = WithSlash(home) + ".config";
    }
    return WithSlash(base) + "Brevak-10800dpi/";
}

std::string ResolveDataFolder(const std::string& overrideDir)
{
    return overrideDir.empty() ? DefaultDataFolder() : WithSlash(overrideDir);
}

}  // namespace brevak
