// Keeps each profile's numbered files with its line of the profile list when lines are deleted
// or copied, and writes a set of data-folder files all or nothing.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/fs/FileSystem.h"

namespace brevak {

// File names in the data folder and their new content; nullopt removes the file.
using FileChanges = std::map<std::string, std::optional<std::string>>;

// The journal a set of changes is written to before any file of it changes.
inline constexpr const char* kFileChangesJournal = ".changes.journal";

// Writes every change or, after a kill or a failure, lets FinishFileChanges complete them: the
// whole set goes to a journal in `folder` (which ends with '/') first, then each file is
// replaced, then the journal goes. A failure before the journal is written changes nothing; one
// after it leaves the journal for the next FinishFileChanges (the result says which: `read`
// stays false, and `code` is the system's).
IoResult WriteFilesTogether(FileSystem& fs, const std::string& folder, const FileChanges& changes);
// Completes the changes a kill or a failure left in the journal; Ok when there were none. A
// journal that cannot be understood is set aside (never applied in part) and reported.
IoResult FinishFileChanges(FileSystem& fs, const std::string& folder);
// True while a journal waits to be completed.
bool FileChangesPending(FileSystem& fs, const std::string& folder);

// Writes made through it are only collected: reads see them, the folder does not until Commit
// writes them all together. Only files directly in the folder can be written.
class StagedFileSystem final : public FileSystem {
public:
    StagedFileSystem(FileSystem& inner, std::string folder);  // borrows inner

    IoResult ReadFile(const std::string& path, std::string& bytes,
                      std::size_t maxBytes = 64u << 20) override;
    IoResult WriteFileAtomic(const std::string& path, std::string_view bytes) override;
    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    IoResult CreateDirectories(const std::string& path) override;
    IoResult RemoveFile(const std::string& path) override;

    const FileChanges& Changes() const { return changes_; }
    // WriteFilesTogether of the collected changes; they are forgotten when it succeeds.
    IoResult Commit();

private:
    // The name in the folder, or "" for a path elsewhere.
    std::string NameOf(const std::string& path) const;

    FileSystem& inner_;
    std::string folder_;
    FileChanges changes_;
};

enum class ProfileFileChange {
    DeleteLine,  // line's files go; the files of every later line move down by one
    CopyLine,    // line's files are duplicated as the files of a new line at the end
};

struct ProfileFileMove {
    ProfileFileChange change = ProfileFileChange::DeleteLine;
    int line = 0;       // the deleted or copied line, 0..5
    int lineCount = 0;  // lines before the change; a copy becomes line lineCount
};

// Moves the profile files ("config<n>.bin" and "str<n>.ini" in `folder`, which ends with '/')
// through `fs`; give it a StagedFileSystem to make the move part of one all-or-nothing set. A
// line whose record is missing leaves its target without one too; a line left without a text
// file (the one a Delete empties, or the target of a line that had none) gets the base labels
// and the language code of "str.ini", as a new data folder has. Stops at the first failure.
IoResult MoveProfileFiles(FileSystem& fs, const std::string& folder, const ProfileFileMove& move);

}  // namespace brevak
