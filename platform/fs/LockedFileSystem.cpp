/*
 * Wraps another FileSystem and puts saves and removals inside the data folder under the writer
 * lock. Reads and queries pass straight through; they can do so during a save because the file is
 * replaced by a rename.
 */
#include "platform/fs/LockedFileSystem.h"

#include "platform/fs/LinkTarget.h"

namespace brevak {
namespace {

// By name, or by the folder's identity: "./data/x" and a second mount name the same folder.
bool Inside(const std::string& path, const std::string& folder)
{
    // The folder ends with '/', so "/d/x" matches "/d/" while "/dx" does not. The prefix test
    // comes first and needs no disk access.
    return path.rfind(folder, 0) == 0 || SameFile(FolderOf(path), folder);
}

}  // namespace

LockedFileSystem::LockedFileSystem(FileSystem& inner, DataFolderLock& lock,
                                   std::chrono::milliseconds wait)
    : inner_(inner), lock_(lock), wait_(wait)
{
}

IoResult LockedFileSystem::ReadFile(const std::string& path, std::string& bytes,
                                    std::size_t maxBytes)
{
    return inner_.ReadFile(path, bytes, maxBytes);
}

IoResult LockedFileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    // Exports outside the data folder are not this lock's business.
    if (!Inside(path, lock_.Folder()))
        return inner_.WriteFileAtomic(path, bytes);
    // Held until the inner call has returned. If the caller already holds the writer lock through
    // the same object, this only raises its depth, so several saves can be grouped under one hold.
    const ScopedWriterLock writer(lock_, wait_);
    if (!writer.Held())
        return writer.Result().About(path, false);
    return inner_.WriteFileAtomic(path, bytes);
}

bool LockedFileSystem::Exists(const std::string& path)
{
    return inner_.Exists(path);
}

bool LockedFileSystem::IsDirectory(const std::string& path)
{
    return inner_.IsDirectory(path);
}

IoResult LockedFileSystem::CreateDirectories(const std::string& path)
{
    return inner_.CreateDirectories(path);
}

bool LockedFileSystem::SameFile(const std::string& a, const std::string& b)
{
    // Forwarded because the base class would compare only the spellings.
    return inner_.SameFile(a, b);
}

IoResult LockedFileSystem::RemoveFile(const std::string& path)
{
    if (!Inside(path, lock_.Folder()))
        return inner_.RemoveFile(path);
    const ScopedWriterLock writer(lock_, wait_);
    if (!writer.Held())
        return writer.Result().About(path, false);
    return inner_.RemoveFile(path);
}

}  // namespace brevak
