#include "profile/ProfileFileMoves.h"

#include <array>
#include <cerrno>

#include "platform/Trace.h"
#include "profile/ProfileList.h"

namespace brevak {
namespace {

std::array<std::string, 2> FilesOf(const std::string& folder, int line)
{
    const std::string n = std::to_string(line);
    return {folder + "config" + n + ".bin", folder + "str" + n + ".ini"};
}

IoResult RemoveIfPresent(FileSystem& fs, const std::string& path)
{
    if (!fs.Exists(path))
        return IoResult::Ok();
    return fs.RemoveFile(path);
}

// `to` becomes a copy of `from`, or goes when `from` is missing, so no line keeps a stale file
// that a later line left behind.
IoResult ReplaceWith(FileSystem& fs, const std::string& from, const std::string& to)
{
    if (!fs.Exists(from))
        return RemoveIfPresent(fs, to);
    std::string bytes;
    if (IoResult r = fs.ReadFile(from, bytes); !r)
        return IoResult::Fail(from + ": " + r.error, r.code);
    if (IoResult r = fs.WriteFileAtomic(to, bytes); !r)
        return IoResult::Fail(to + ": " + r.error, r.code);
    return IoResult::Ok();
}

IoResult ReplaceLine(FileSystem& fs, const std::string& folder, int from, int to)
{
    const auto source = FilesOf(folder, from);
    const auto target = FilesOf(folder, to);
    for (std::size_t k = 0; k < source.size(); ++k)
        if (IoResult r = ReplaceWith(fs, source[k], target[k]); !r)
            return r;
    return IoResult::Ok();
}

}  // namespace

IoResult MoveProfileFiles(FileSystem& fs, const std::string& folder, const ProfileFileMove& move)
{
    const bool lineOk = move.line >= 0 && move.line < move.lineCount;
    if (!lineOk || move.lineCount > kMaxProfiles ||
        (move.change == ProfileFileChange::CopyLine && move.lineCount >= kMaxProfiles))
        return IoResult::Fail("There is no such profile line.", EINVAL);

    if (move.change == ProfileFileChange::CopyLine) {
        Trace("Copying the files of profile %d to profile %d", move.line, move.lineCount);
        return ReplaceLine(fs, folder, move.line, move.lineCount);
    }
    Trace("Deleting the files of profile %d of %d", move.line, move.lineCount);
    // Upwards from the deleted line, each target is the line just copied away (or the deleted
    // one), so no profile's file is overwritten before it has its new place.
    for (int j = move.line + 1; j < move.lineCount; ++j)
        if (IoResult r = ReplaceLine(fs, folder, j, j - 1); !r)
            return r;
    for (const std::string& path : FilesOf(folder, move.lineCount - 1)) {
        if (IoResult r = RemoveIfPresent(fs, path); !r)
            return IoResult::Fail(path + ": " + r.error, r.code);
    }
    return IoResult::Ok();
}

}  // namespace brevak
