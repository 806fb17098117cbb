/*
 * Words errno failures and supplies the spelling-based default for SameFile().
 */
#include <cstring>

#include "platform/fs/FileSystem.h"

namespace brevak {

IoResult IoResult::FromErrno(int code)
{
    return Fail(std::strerror(code), code);
}

bool FileSystem::SameFile(const std::string& a, const std::string& b)
{
    // "/a/" and "/a" compare equal; "/" keeps its slash.
    const auto bare = [](std::string p) {
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        return p;
    };
    return Exists(a) && bare(a) == bare(b);
}

}  // namespace brevak
