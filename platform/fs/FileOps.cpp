/*
 * Thin wrappers that turn each system call's -1 and errno into a returned error code, so callers
 * never read errno themselves.
 */
#include "platform/fs/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brevak {

int PosixFileOps::Mode(const std::string& path, unsigned& mode)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    mode = st.st_mode & 07777;
    return 0;
}

int PosixFileOps::CreateExclusive(const std::string& path, unsigned mode, int& fd)
{
    // The umask still reduces `mode` here; exact permissions need SetMode() afterwards.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    return fd < 0 ? errno : 0;
}

int PosixFileOps::WriteAll(int fd, std::string_view bytes)
{
    // A write may take only part of the data: if 4096 of 10000 bytes go out, the next round starts
    // with the remaining 5904. EINTR means nothing was written, so the same bytes are tried again.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int PosixFileOps::SetMode(int fd, unsigned mode)
{
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int PosixFileOps::Sync(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int PosixFileOps::Close(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

int PosixFileOps::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileOps::SyncFolder(const std::string& folder)
{
    // A folder can only be opened for reading, which is enough for fsync.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The error is saved before close() can change errno.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder; the rename itself has happened.
    if (err == EINVAL || err == EROFS)
        err = 0;
    ::close(fd);
    return err;
}

int PosixFileOps::Unlink(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

}  // namespace brevak
