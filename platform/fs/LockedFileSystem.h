// A FileSystem whose every write takes the data folder's writer lock for its duration, so that
// the main program's saves never interleave with a command's.
#pragma once

#include <chrono>

#include "platform/fs/DataFolderLock.h"
#include "platform/fs/FileSystem.h"

namespace brevak {

class LockedFileSystem final : public FileSystem {
public:
    // Borrows both. A write that cannot get the lock within `wait` fails and names the holder.
    LockedFileSystem(FileSystem& inner, DataFolderLock& lock,
                     std::chrono::milliseconds wait = std::chrono::seconds(3));

    IoResult ReadFile(const std::string& path, std::string& bytes,
                      std::size_t maxBytes = 64u << 20) override;
    IoResult WriteFileAtomic(const std::string& path, std::string_view bytes) override;
    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    IoResult CreateDirectories(const std::string& path) override;
    IoResult RemoveFile(const std::string& path) override;
    bool SameFile(const std::string& a, const std::string& b) override;

private:
    FileSystem& inner_;
    DataFolderLock& lock_;
    std::chrono::milliseconds wait_;
};

}  // namespace brevak
