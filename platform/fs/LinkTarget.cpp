/*
 * Splits paths and resolves symbolic links one hop at a time, so that a save can replace the file
 * behind a link and put its temporary file in the same folder.
 */
#include "platform/fs/LinkTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace brevak {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    // The hop limit ends loops; the original path is then returned, still a link.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return current;
        // readlink() adds no terminating zero, so the length must come from `n`.
        const std::string next(target, static_cast<std::size_t>(n));
        const auto slash = current.find_last_of('/');
        // A relative target counts from the link's own folder: "/a/l" pointing to "b/c" becomes
        // "/a/b/c".
        current = next.front() == '/' || slash == std::string::npos
                      ? next
                      : current.substr(0, slash + 1) + next;
    }
    return path;
}

std::string NotRegularFileKind(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISFIFO(st.st_mode))
        return "a FIFO";
    if (S_ISCHR(st.st_mode))
        return "a character device";
    if (S_ISBLK(st.st_mode))
        return "a block device";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    if (S_ISDIR(st.st_mode))
        return "a folder";
    // Callers that run FollowLinks() first see a link here only when it could not be resolved.
    if (S_ISLNK(st.st_mode))
        return "a symbolic link that leads nowhere (a loop)";
    return "not a regular file";
}

// Inode numbers repeat across devices, so both fields must match.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace brevak
