// The FileSystem seam over the real file system.
#pragma once

#include "platform/fs/FileOps.h"
#include "platform/fs/FileSystem.h"

namespace brevak {

// Saves follow the atomic-replace steps of FileOps; errors carry strerror's text and errno.
class PosixFileSystem final : public FileSystem {
public:
    PosixFileSystem();                       // uses the real calls
    explicit PosixFileSystem(FileOps& ops);  // borrows ops (tests inject faults through it)

    IoResult ReadFile(const std::string& path, std::string& bytes,
                      std::size_t maxBytes = 64u << 20) override;
    IoResult WriteFileAtomic(const std::string& path, std::string_view bytes) override;
    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    IoResult CreateDirectories(const std::string& path) override;
    IoResult RemoveFile(const std::string& path) override;
    bool SameFile(const std::string& a, const std::string& b) override;

private:
    IoResult ReadWhole(const std::string& path, std::string& bytes, std::size_t maxBytes);
    IoResult ReplaceFile(const std::string& linkOrFile, std::string_view bytes);

    PosixFileOps ownOps_;
    FileOps& ops_;
};

}  // namespace brevak
