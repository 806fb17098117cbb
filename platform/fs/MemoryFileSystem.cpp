/*
 * Keeps files in a map and folders in a set, and answers with the same errno values a disk would
 * give. Injected failures are plain state: the write error is tested before anything else in a
 * save, and unreadable paths are looked up on each read.
 */
#include "platform/fs/MemoryFileSystem.h"

#include <cerrno>

namespace brevak {
namespace {

// A bare name gives "", not ".", to match the "" entry the constructor puts in `folders_`.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() : folders_{"", "/"} {}

IoResult MemoryFileSystem::ReadFile(const std::string& path, std::string& bytes,
                                    std::size_t maxBytes)
{
    bytes.clear();
    // `bytes` is already cleared, so a failed read leaves it empty.
    if (folders_.count(WithoutTrailingSlash(path)))
        return IoResult::FromErrno(EISDIR);
    const auto it = files_.find(path);
    if (it == files_.end())
        return IoResult::FromErrno(ENOENT);
    if (unreadable_.count(path))
        return IoResult::FromErrno(EACCES);
    if (it->second.size() > maxBytes)
        return IoResult::FromErrno(EFBIG);
    bytes = it->second;
    return IoResult::Ok();
}

IoResult MemoryFileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    // An injected failure changes neither the stored files nor the write count.
    if (!writeError_.empty())
        return IoResult::Fail(writeError_, writeErrorCode_);
    if (!folders_.count(FolderOf(path)))
        return IoResult::FromErrno(ENOENT);
    if (folders_.count(WithoutTrailingSlash(path)))
        return IoResult::FromErrno(EISDIR);
    files_[path] = std::string(bytes);
    ++writes_;
    return IoResult::Ok();
}

bool MemoryFileSystem::Exists(const std::string& path)
{
    return files_.count(path) || folders_.count(WithoutTrailingSlash(path));
}

bool MemoryFileSystem::IsDirectory(const std::string& path)
{
    return folders_.count(WithoutTrailingSlash(path)) > 0;
}

IoResult MemoryFileSystem::CreateDirectories(const std::string& path)
{
    const std::string folder = WithoutTrailingSlash(path);
    if (folder.empty())
        return IoResult::FromErrno(ENOENT);
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash: "/a/b" adds "/a", then "/a/b", and the
        // search ends at npos.
        pos = folder.find('/', pos + 1);
        const std::string part = folder.substr(0, pos);
        // A file in the way stops the walk, but parents added before it stay.
        if (files_.count(part))
            return IoResult::FromErrno(ENOTDIR);
        folders_.insert(part);
    }
    return IoResult::Ok();
}

IoResult MemoryFileSystem::RemoveFile(const std::string& path)
{
    // Folders are not in `files_`, so removing one gives ENOENT.
    return files_.erase(path) ? IoResult::Ok() : IoResult::FromErrno(ENOENT);
}

void MemoryFileSystem::FailWrites(std::string error, int code)
{
    writeError_ = std::move(error);
    writeErrorCode_ = code;
}

void MemoryFileSystem::FailReads(const std::string& path)
{
    // The mark is by path and is never cleared, so it outlasts rewriting or removing the file.
    unreadable_.insert(path);
}

}  // namespace brevak
