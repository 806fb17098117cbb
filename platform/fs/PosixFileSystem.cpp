#include "platform/fs/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/fs/LinkTarget.h"
#include "platform/fs/TempFiles.h"

namespace brevak {
namespace {

std::string NextTempName(const std::string& path, unsigned attempt)
{
    static std::atomic<unsigned> counter{0};
    return TempNameFor(path, ::getpid(), counter++, attempt);
}

}  // namespace

PosixFileSystem::PosixFileSystem() : ops_(ownOps_) {}

PosixFileSystem::PosixFileSystem(FileOps& ops) : ops_(ops) {}

IoResult PosixFileSystem::ReadFile(const std::string& path, std::string& bytes,
                                   std::size_t maxBytes)
{
    return ReadWhole(path, bytes, maxBytes).About(path, true);
}

IoResult PosixFileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    return ReplaceFile(path, bytes).About(path, false);
}

IoResult PosixFileSystem::ReadWhole(const std::string& path, std::string& bytes,
                                    std::size_t maxBytes)
{
    bytes.clear();
    // A device is never opened (opening some has effects); a FIFO swapped in after this check
    // is still refused below, and the open cannot hang on it.
    if (const std::string kind = NotRegularFileKind(FollowLinks(path));
        !kind.empty() && kind != "a folder")
        return IoResult::Fail("it is " + kind + ", not a regular file", EINVAL);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return IoResult::FromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return IoResult::FromErrno(err);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return IoResult::FromErrno(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return IoResult::Fail("it is not a regular file", EINVAL);
    }
    if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return IoResult::FromErrno(EFBIG);
    }
    // The size is only a hint: the file may grow while we read, so the cap is checked again.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            bytes.clear();
            return IoResult::FromErrno(err);
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            bytes.clear();
            return IoResult::FromErrno(EFBIG);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return IoResult::Ok();
}

IoResult PosixFileSystem::ReplaceFile(const std::string& linkOrFile, std::string_view bytes)
{
    // A link (dotfile repositories are made of them) stays; the file it points to is replaced,
    // with the temporary file in that file's folder so the rename stays atomic.
    const std::string path = FollowLinks(linkOrFile);
    // Renaming over a device or a FIFO would replace the node itself (as root, a system one).
    if (const std::string kind = NotRegularFileKind(path); !kind.empty()) {
        const std::string what = path == linkOrFile ? "it is " + kind
                                                    : "it leads to " + path + ", " + kind;
        return IoResult::Fail(what + ", not a regular file; nothing was replaced",
                              kind == "a folder" ? EISDIR : EINVAL);
    }
    unsigned mode = 0;
    const int statErr = ops_.Mode(path, mode);
    if (statErr != 0 && statErr != ENOENT)
        return IoResult::FromErrno(statErr);
    const bool existing = statErr == 0;

    std::string temp;
    int fd = -1;
    int err = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = NextTempName(path, attempt);
        // New files get 0666 less the umask, like any file the user creates.
        err = ops_.CreateExclusive(temp, existing ? 0600 : 0666, fd);
    }
    if (err != 0)
        return IoResult::FromErrno(err);

    auto fail = [&](int why, bool open) {
        if (open)
            ops_.Close(fd);
        ops_.Unlink(temp);
        return IoResult::FromErrno(why);
    };
    if ((err = ops_.WriteAll(fd, bytes)) != 0)
        return fail(err, true);
    if (existing && (err = ops_.SetMode(fd, mode)) != 0)
        return fail(err, true);
    if ((err = ops_.Sync(fd)) != 0)
        return fail(err, true);
    if ((err = ops_.Close(fd)) != 0)
        return fail(err, false);
    if ((err = ops_.Rename(temp, path)) != 0)
        return fail(err, false);
    // The new file is in place, but without the folder sync a power loss could still undo it.
    if ((err = ops_.SyncFolder(FolderOf(path))) != 0)
        return IoResult::FromErrno(err);
    return IoResult::Ok();
}

bool PosixFileSystem::Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool PosixFileSystem::IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

IoResult PosixFileSystem::CreateDirectories(const std::string& path)
{
    if (path.empty())
        return IoResult::FromErrno(ENOENT);
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (part.empty() || part == "/")
            continue;
        if (::mkdir(part.c_str(), 0700) != 0) {
            const int err = errno;
            if (err != EEXIST)
                return IoResult::FromErrno(err);
            if (!IsDirectory(part))
                return IoResult::FromErrno(ENOTDIR);
        }
    }
    return IoResult::Ok();
}

bool PosixFileSystem::SameFile(const std::string& a, const std::string& b)
{
    return brevak::SameFile(a, b);
}

IoResult PosixFileSystem::RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? IoResult::Ok()
                                       : IoResult::FromErrno(errno).About(path, false);
}

}  // namespace brevak
