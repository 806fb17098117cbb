// Where a save through a symbolic link lands, and what kind of file is there.
#pragma once

#include <string>

namespace brevak {

// The folder part of a path ("." for a bare name, "/" for a file in the root).
std::string FolderOf(const std::string& path);
// The name part of a path.
std::string NameOf(const std::string& path);

// The file a chain of symbolic links ends at (the path itself when it is none). A loop gives the
// path back.
std::string FollowLinks(const std::string& path);

// Empty when `path` is missing or a regular file; otherwise what it is, in words ("a FIFO", "a
// character device", "a folder", ...). Links are not followed.
std::string NotRegularFileKind(const std::string& path);

// True when both paths exist and are the same file (device and inode; links followed).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace brevak
