/*
 * Tests whether a path can be appended to by naming its kind first and then really opening it,
 * without writing anything; a file that did not exist is left behind empty.
 */
#include "platform/fs/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/LinkTarget.h"

namespace brevak {

IoResult CheckAppendTarget(const std::string& path)
{
    const auto refuse = [&](const std::string& kind) {
        return IoResult::Fail("it is " + kind + ", not a regular file", EINVAL).About(path, false);
    };
    if (const std::string kind = NotRegularFileKind(FollowLinks(path)); !kind.empty())
        return refuse(kind);
    // Non-blocking: a FIFO put in place after the check must not hang the open either.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               0666);
    if (fd < 0)
        return IoResult::FromErrno(errno).About(path, false);
    struct stat st {};
    // Asks the open descriptor, not the path again, so the answer holds for what was opened even
    // if the path has changed since the first check.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? IoResult::Ok() : refuse("not a regular file");
}

}  // namespace brevak
