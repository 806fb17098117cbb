/*
 * Two advisory record locks on a single file in the data folder let separate processes see each
 * other, one for a whole run and one for the length of a write. Both go through the one descriptor
 * that Open creates on first use and that the object keeps until it is destroyed. When a lock is
 * refused, the kernel is asked for the holder's pid and /proc for its name, which gives the text
 * of the error. Taking the writer lock for the first level also sweeps leftover temporary files,
 * in the folder and beside the targets of its links.
 */
#include "platform/fs/DataFolderLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/fs/LinkTarget.h"
#include "platform/fs/TempFiles.h"
#include "platform/Trace.h"

namespace brevak {
namespace {

// Byte ranges of the lock file: POSIX record locks report their holder's pid, flock does not.
constexpr off_t kRunByte = 0;
// A range of its own, so a process holding the run lock for hours does not block another one's
// writes.
constexpr off_t kWriterByte = 1;

// F_SETLK does not wait: a range held by another process comes back at once as EAGAIN or EACCES.
int SetLock(int fd, off_t byte, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : errno;
}

// F_GETLK overwrites `fl` with a conflicting lock, or sets F_UNLCK when there is none. A process
// does not conflict with itself, so its own lock reads as pid 0.
LockHolder HolderOf(int fd, off_t byte)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    if (fd < 0 || ::fcntl(fd, F_GETLK, &fl) != 0 || fl.l_type == F_UNLCK)
        return {};
    return ProcessHolder(fl.l_pid);
}

}  // namespace

LockHolder ProcessHolder(int pid)
{
    LockHolder holder;
    holder.pid = pid;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::getline(comm, holder.program);
    return holder;
}

bool WaitForProcessEnd(int pid, std::chrono::milliseconds timeout)
{
    if (pid <= 0)
        return true;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // ESRCH means the process is already gone; on other errors the answer is false at once,
    // without waiting.
    if (fd < 0)
        return errno == ESRCH;
    pollfd p{fd, POLLIN, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    return n > 0;
}

std::string LockHolder::Describe() const
{
    const std::string id = " (pid " + std::to_string(pid) + ")";
    if (program == "brevakctl")
        return "another brevakctl" + id;
    if (IsMainProgram())
        return "the main program" + id;
    return "another program" + id;
}

bool LockHolder::IsMainProgram() const
{
    // The kernel keeps the first 15 bytes of a program's name.
    return program.rfind("Brevak-10800dp", 0) == 0;
}

DataFolderLock::DataFolderLock(std::string folder) : folder_(std::move(folder)) {}

DataFolderLock::~DataFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

IoResult DataFolderLock::Open()
{
    if (fd_ >= 0)
        return IoResult::Ok();
    const std::string path = folder_ + kDataFolderLockName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return IoResult::FromErrno(errno).About(path, false);
    return IoResult::Ok();
}

IoResult DataFolderLock::HoldRunLock(LockHolder& holder)
{
    if (IoResult r = Open(); !r)
        return r;
    const int err = SetLock(fd_, kRunByte, F_WRLCK);
    if (err == 0)
        return IoResult::Ok();
    // Asked after the refusal, so a lock released in between leaves pid 0 here.
    holder = HolderOf(fd_, kRunByte);
    return IoResult::FromErrno(err).About(folder_ + kDataFolderLockName, false);
}

LockHolder DataFolderLock::RunLockHolder()
{
    if (!Open())
        return {};
    return HolderOf(fd_, kRunByte);
}

IoResult DataFolderLock::LockWriter(std::chrono::milliseconds wait, LockHolder& holder)
{
    // Record locks do not nest in the kernel: one unlock would drop the range for outer callers
    // too, hence the count.
    if (writerDepth_ > 0) {
        ++writerDepth_;
        return IoResult::Ok();
    }
    if (IoResult r = Open(); !r)
        return r;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int err = SetLock(fd_, kWriterByte, F_WRLCK);
        if (err == 0)
            break;
        if (err != EAGAIN && err != EACCES)
            return IoResult::FromErrno(err).About(folder_ + kDataFolderLockName, false);
        // Checked after an attempt, so a zero wait still tries once. With 50 ms, tries fall at
        // about 0, 20, 40 and 60 ms, and the last one fails.
        if (std::chrono::steady_clock::now() >= deadline) {
            holder = HolderOf(fd_, kWriterByte);
            return IoResult::Fail("the data folder is being written by " + holder.Describe(),
                                  EAGAIN);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    writerDepth_ = 1;
    // Each file removed is traced where it goes.
    RemoveStaleTemporaryFiles(folder_);
    return IoResult::Ok();
}

void DataFolderLock::UnlockWriter()
{
    // From 2 to 1 the lock stays; from 1 to 0 it goes. A call at 0 does nothing.
    if (writerDepth_ == 0 || --writerDepth_ > 0)
        return;
    SetLock(fd_, kWriterByte, F_UNLCK);
}

// `holder_` is declared before `result_`, so it is already constructed when LockWriter fills it
// in.
ScopedWriterLock::ScopedWriterLock(DataFolderLock& lock, std::chrono::milliseconds wait)
    : lock_(lock), result_(lock.LockWriter(wait, holder_))
{
}

ScopedWriterLock::~ScopedWriterLock()
{
    if (result_.ok)
        lock_.UnlockWriter();
}

int RemoveStaleTemporaryFiles(const std::string& folder)
{
    int removed = RemoveStaleTempFiles(folder);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return removed;
    std::vector<std::string> links;
    // Some file systems report no entry type; FollowLinks sorts those out below, giving a plain
    // file's own path back.
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            links.emplace_back(entry->d_name);
    ::closedir(dir);
    // A save through a link writes its temporary file beside the link's target: only the ones
    // named after that target are ours to remove there.
    const std::string base = folder.empty() ? std::string("./") : folder;
    for (const std::string& link : links) {
        const std::string target = FollowLinks(base + link);
        if (target == base + link || SameFile(FolderOf(target), base))
            continue;
        // For a link to /dots/a.json, this sweeps /dots for names starting with ".a.json.tmp-".
        removed += RemoveStaleTempFiles(FolderOf(target), "." + NameOf(target) + ".tmp-");
    }
    return removed;
}

}  // namespace brevak
