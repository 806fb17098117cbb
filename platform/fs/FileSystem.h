// The file seam: every file the core reads or writes goes through it, so tests can inject faults.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace brevak {

// Outcome of a file operation; `error` is the system's text ("No such file or directory") and
// `code` its errno value (0 when the failure has none).
struct IoResult {
    bool ok = true;
    std::string error;
    int code = 0;
    std::string path;   // the file that failed, when known
    bool read = false;  // the failure was in reading it (else in writing)

    static IoResult Ok() { return {}; }
    static IoResult Fail(std::string why, int code = 0)
    {
        return {false, std::move(why), code, {}, false};
    }
    // The failure for an errno value, worded by the system.
    static IoResult FromErrno(int code);
    explicit operator bool() const { return ok; }
    // This failure, as one about reading or writing `file`.
    IoResult About(std::string file, bool reading) const
    {
        IoResult r = *this;
        if (!r.ok && r.path.empty()) {
            r.path = std::move(file);
            r.read = reading;
        }
        return r;
    }
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Reads a whole file into `bytes`; fails for a missing file, one larger than maxBytes, and
    // anything but a regular file (a FIFO or a device is refused, never waited on).
    virtual IoResult ReadFile(const std::string& path, std::string& bytes,
                              std::size_t maxBytes = 64u << 20) = 0;
    // Replaces `path` atomically: temporary file in the same folder, flushed, renamed over the
    // old one, folder synced. The permissions of an existing file are kept; a symbolic link is
    // kept and the file it points to replaced. On failure the old file is as it was.
    virtual IoResult WriteFileAtomic(const std::string& path, std::string_view bytes) = 0;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsDirectory(const std::string& path) = 0;
    // Creates the folder and any missing parents (mode 0700 for new folders).
    virtual IoResult CreateDirectories(const std::string& path) = 0;
    virtual IoResult RemoveFile(const std::string& path) = 0;
    // True when both paths exist and name the same file or folder (on disk: the same device
    // and inode, links followed). The default compares the spellings.
    virtual bool SameFile(const std::string& a, const std::string& b);
};

}  // namespace brevak
