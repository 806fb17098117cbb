// An in-memory FileSystem for tests and fuzzers, with injectable write failures.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/fs/FileSystem.h"

namespace brevak {

// Paths are taken literally; a file can only be written into a folder that exists (folders are
// created with CreateDirectories; "" and "/" always exist). Not thread-safe.
class MemoryFileSystem final : public FileSystem {
public:
    MemoryFileSystem();

    IoResult ReadFile(const std::string& path, std::string& bytes,
                      std::size_t maxBytes = 64u << 20) override;
    IoResult WriteFileAtomic(const std::string& path, std::string_view bytes) override;
    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    IoResult CreateDirectories(const std::string& path) override;
    IoResult RemoveFile(const std::string& path) override;

    // Every following write fails with `error` (errno `code`) until called with an empty error.
    void FailWrites(std::string error, int code = 28 /* ENOSPC */);
    // Makes reads of `path` fail as if the file were unreadable (it still exists).
    void FailReads(const std::string& path);
    int WriteCount() const { return writes_; }
    const std::map<std::string, std::string>& Files() const { return files_; }

private:
    std::map<std::string, std::string> files_;
    std::set<std::string> folders_;
    std::set<std::string> unreadable_;
    std::string writeError_;
    int writeErrorCode_ = 0;
    int writes_ = 0;
};

}  // namespace brevak
