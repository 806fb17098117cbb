#include "platform/fs/LockedFileSystem.h"

namespace brevak {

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
    // Exports go outside the data folder: not this lock's business.
    if (path.rfind(lock_.Folder(), 0) != 0)
        return inner_.WriteFileAtomic(path, bytes);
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

IoResult LockedFileSystem::RemoveFile(const std::string& path)
{
    if (path.rfind(lock_.Folder(), 0) != 0)
        return inner_.RemoveFile(path);
    const ScopedWriterLock writer(lock_, wait_);
    if (!writer.Held())
        return writer.Result().About(path, false);
    return inner_.RemoveFile(path);
}

}  // namespace brevak
