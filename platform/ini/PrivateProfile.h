// INI files with the Windows private-profile semantics the stored text files rely on.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/FileSystem.h"

namespace brevak {

// The C library's atoi rule: leading blanks, optional sign, leading decimal digits; 0 when there
// are none. Saturates at INT_MIN/INT_MAX instead of overflowing.
int ParseLeadingInt(std::string_view text);

// Section and key names match without regard to case; a missing file, section or key reads as
// the default; reads return at most 1023 characters; every write replaces the file atomically
// and keeps all other lines. Thread-compatible (one instance per thread, or external locking).
class PrivateProfile {
public:
    explicit PrivateProfile(FileSystem& fs);  // borrows fs

    // Reads see a file that cannot be read or is no text as empty; this tells them apart: Ok
    // for a missing or readable file, else the failure naming the file. Writes refuse such a
    // file, so it stays as it is.
    IoResult Check(const std::string& file);

    std::string GetString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& fallback = "");
    // GetPrivateProfileInt: leading blanks skipped, optional sign, leading decimal digits;
    // no digits gives 0; a missing key gives `fallback`.
    int GetInt(const std::string& file, const std::string& section, const std::string& key,
               int fallback);
    // Key names of a section in file order (first occurrence wins); empty when missing.
    std::vector<std::string> GetKeys(const std::string& file, const std::string& section);
    bool HasSection(const std::string& file, const std::string& section);
    // Every key of a section with its value, in file order (first occurrence of a name wins),
    // from one read of the file; values as GetString returns them. Empty when missing.
    std::vector<std::pair<std::string, std::string>> GetSection(const std::string& file,
                                                                const std::string& section);

    // Creates file and section when missing; replaces the first matching key in place.
    IoResult WriteString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& value);
    // Several WriteString calls on one section in one atomic write.
    IoResult WriteStrings(const std::string& file, const std::string& section,
                          const std::vector<std::pair<std::string, std::string>>& keys);
    IoResult DeleteSection(const std::string& file, const std::string& section);
    // Deletes the section and writes it anew with `keys` in order, in one atomic write.
    IoResult ReplaceSection(const std::string& file, const std::string& section,
                            const std::vector<std::pair<std::string, std::string>>& keys);

private:
    FileSystem& fs_;
};

}  // namespace brevak
