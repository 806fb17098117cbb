// The POSIX steps an atomic save is made of, behind a seam so a test can fail any one of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brevak {

// Every call returns 0 on success or the errno value of the failure.
class FileOps {
public:
    virtual ~FileOps() = default;

    // Permission bits (07777) of an existing file; ENOENT when it is missing.
    virtual int Mode(const std::string& path, unsigned& mode) = 0;
    // Creates a new file that must not exist yet (O_EXCL), opened for writing.
    virtual int CreateExclusive(const std::string& path, unsigned mode, int& fd) = 0;
    // Writes all of `bytes`, retrying short writes.
    virtual int WriteAll(int fd, std::string_view bytes) = 0;
    virtual int SetMode(int fd, unsigned mode) = 0;
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Flushes the folder entry, so a rename in it survives a power loss.
    virtual int SyncFolder(const std::string& folder) = 0;
    virtual int Unlink(const std::string& path) = 0;
};

// The real calls.
class PosixFileOps : public FileOps {
public:
    int Mode(const std::string& path, unsigned& mode) override;
    int CreateExclusive(const std::string& path, unsigned mode, int& fd) override;
    int WriteAll(int fd, std::string_view bytes) override;
    int SetMode(int fd, unsigned mode) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int SyncFolder(const std::string& folder) override;
    int Unlink(const std::string& path) override;
};

}  // namespace brevak
