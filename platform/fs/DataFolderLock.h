// Locks on the data folder itself, so that programs started with different runtime folders
// (cron, ssh, sudo -u) still see each other: the main program's run lock, and the writer lock
// every write takes for its duration.
#pragma once

#include <chrono>
#include <string>

#include "platform/fs/FileSystem.h"

namespace brevak {

// Name of the lock file in the data folder; it stays empty.
inline constexpr const char* kDataFolderLockName = ".brevak.lock";

// A process holding a lock: its pid and program name (empty when it could not be told).
struct LockHolder {
    int pid = 0;
    std::string program;

    // "the main program (pid 12)", "another brevakctl (pid 12)" or "another program (pid 12)".
    std::string Describe() const;
    bool IsMainProgram() const;
};

// The holder description of a running process (program name from the kernel).
LockHolder ProcessHolder(int pid);
// Sleeps until process `pid` has ended or `timeout` has passed; true when it has ended (or
// there is no such process). Woken by the kernel (a pidfd), not by polling.
bool WaitForProcessEnd(int pid, std::chrono::milliseconds timeout);

// Who holds a lock, and since the kernel keeps the locks, a holder that dies releases them.
// One object per folder and process (the locks belong to the process: a second object on the
// same folder would release the first one's locks when it closes). Not thread-safe.
class DataFolderLock {
public:
    explicit DataFolderLock(std::string folder);  // folder ends with '/'
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& Folder() const { return folder_; }

    // The main program's lock for its whole run. Fails (with `holder` set) when another
    // process holds it.
    IoResult HoldRunLock(LockHolder& holder);
    // The process holding the run lock, or pid 0 when none does.
    LockHolder RunLockHolder();

    // The writer lock, waiting up to `wait` for another writer to finish. Nested calls only
    // count. On the outermost acquisition, temporary files that killed saves of our programs
    // left in the folder are removed. Fails with `holder` set when the wait runs out.
    IoResult LockWriter(std::chrono::milliseconds wait, LockHolder& holder);
    void UnlockWriter();
    bool HoldsWriter() const { return writerDepth_ > 0; }

private:
    IoResult Open();

    std::string folder_;
    int fd_ = -1;
    int writerDepth_ = 0;
};

// The writer lock for the life of the object.
class ScopedWriterLock {
public:
    ScopedWriterLock(DataFolderLock& lock, std::chrono::milliseconds wait);
    ~ScopedWriterLock();
    ScopedWriterLock(const ScopedWriterLock&) = delete;
    ScopedWriterLock& operator=(const ScopedWriterLock&) = delete;

    bool Held() const { return result_.ok; }
    const IoResult& Result() const { return result_; }
    const LockHolder& Holder() const { return holder_; }

private:
    DataFolderLock& lock_;
    LockHolder holder_;
    IoResult result_;
};

// Removes `.NAME.tmp-PID-...` files of atomic saves whose process no longer runs. Returns how
// many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

}  // namespace brevak
