// Keeps each profile's numbered files with its line of the profile list when lines are deleted
// or copied.
#pragma once

#include <string>

#include "platform/fs/FileSystem.h"

namespace brevak {

enum class ProfileFileChange {
    DeleteLine,  // line's files go; the files of every later line move down by one
    CopyLine,    // line's files are duplicated as the files of a new line at the end
};

struct ProfileFileMove {
    ProfileFileChange change = ProfileFileChange::DeleteLine;
    int line = 0;       // the deleted or copied line, 0..5
    int lineCount = 0;  // lines before the change; a copy becomes line lineCount
};

// The one entry point for moving profile files ("config<n>.bin" and "str<n>.ini" in `folder`,
// which ends with '/'). Each file is replaced atomically, so at every moment each file is one
// profile's whole file; a line whose file is missing leaves its target missing too. Stops at the
// first failure and returns it (the files moved so far stay moved).
IoResult MoveProfileFiles(FileSystem& fs, const std::string& folder, const ProfileFileMove& move);

}  // namespace brevak
