/*
 * Builds temporary names that carry the writer's pid, reads that pid back, and sweeps a folder for
 * files whose writer is gone. The builder and the parser share the marker and the three numbers
 * after it, so both must change together or leftovers are no longer recognised.
 */
#include "platform/fs/TempFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/Trace.h"

namespace brevak {
namespace {

constexpr const char* kMarker = ".tmp-";

// Digits only, at least one; -1 otherwise.
long long Number(const std::string& text)
{
    long long n = -1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, n);
    // from_chars accepts a minus sign itself, hence the check on the first character; "12x" fails
    // on at != end, and an overflowing number on error.
    return text.empty() || text[0] == '-' || text[0] == '+' || error != std::errc() || at != end
               ? -1
               : n;
}

}  // namespace

std::string TempNameFor(const std::string& path, int pid, unsigned counter, unsigned attempt)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "/a/x.ini" with 812, 3, 0 becomes "/a/.x.ini.tmp-812-3-0"; staying in the same folder lets a
    // rename replace the target.
    return folder + "." + name + kMarker + std::to_string(pid) + "-" + std::to_string(counter) +
           "-" + std::to_string(attempt);
}

int TempNameWriter(const std::string& fileName)
{
    // The last marker counts, so a target whose own name contains ".tmp-" still parses.
    const auto marker = fileName.rfind(kMarker);
    // A hidden name with something between the dot and the marker.
    if (fileName.size() < 2 || fileName[0] != '.' || marker == std::string::npos || marker < 2)
        return 0;
    std::vector<std::string> parts(1);
    // 5 is the length of kMarker.
    for (std::size_t i = marker + 5; i < fileName.size(); ++i) {
        if (fileName[i] == '-')
            parts.emplace_back();
        else
            parts.back() += fileName[i];
    }
    if (parts.size() != 3)
        return 0;
    for (const std::string& p : parts)
        if (Number(p) < 0)
            return 0;
    const long long pid = Number(parts[0]);
    // Pid 0 must not get through: kill(0, 0) would address the caller's own process group.
    return pid > 0 && pid <= 0x3fffffff ? static_cast<int>(pid) : 0;
}

int RemoveStaleTempFiles(const std::string& folder, const std::string& prefix)
{
    const int dirFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    // On success the stream owns dirFd and closedir closes it; on failure it is still ours to
    // close.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind(prefix, 0) != 0)
            continue;
        // Signal 0 only tests whether the process exists. A leftover whose pid has been reused
        // stays until that process ends.
        const int pid = TempNameWriter(name);
        // EPERM: a process of another user has that pid; only a missing one is gone.
        if (pid == 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        // A symbolic link is judged itself, not its target, so it stays.
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlinkat(dirFd, e->d_name, 0) == 0) {
            ++removed;
            Trace("Removed %s%s, left by a write that did not finish", folder.c_str(), e->d_name);
        }
    }
    ::closedir(dir);
    return removed;
}

}  // namespace brevak
