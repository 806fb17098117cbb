#include "profile/ProfileFileMoves.h"

#include <array>
#include <cerrno>

#include "platform/Trace.h"
#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/ProfileList.h"

namespace brevak {
namespace {

// Both marks are matched byte for byte, so after a change to either one a journal left by an
// earlier run can no longer be decoded.
constexpr std::string_view kJournalHead = "brevak file changes 1\n";
constexpr std::string_view kJournalEnd = "end\n";

// A name must mean a file directly in the folder. A slash would lead elsewhere, a newline would
// break the journal's line format, and the journal's own name would let a change overwrite the
// journal.
bool GoodName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name != kFileChangesJournal &&
           name.find_first_of("/\n") == std::string_view::npos;
}

// The size goes before the content, so the content may hold newlines or even the end mark. With
// config0.bin set to "AB" and str0.ini removed, the head is followed by the lines config0.bin and
// +2, then AB with no newline after it, then the lines str0.ini, - and end.
std::string EncodeJournal(const FileChanges& changes)
{
    std::string out(kJournalHead);
    for (const auto& [name, bytes] : changes) {
        out += name + "\n";
        if (!bytes) {
            out += "-\n";
            continue;
        }
        out += "+" + std::to_string(bytes->size()) + "\n";
        out += *bytes;
    }
    out += kJournalEnd;
    return out;
}

// The changes of a whole journal; false for anything else (nothing is then applied).
bool DecodeJournal(std::string_view in, FileChanges& changes)
{
    if (in.substr(0, kJournalHead.size()) != kJournalHead)
        return false;
    in.remove_prefix(kJournalHead.size());
    const auto line = [&in](std::string_view& out) {
        const auto end = in.find('\n');
        if (end == std::string_view::npos)
            return false;
        out = in.substr(0, end);
        in.remove_prefix(end + 1);
        return true;
    };
    // The whole remainder must equal the end mark. Missing or extra bytes at the end therefore
    // fail, and a file that is itself called "end" is still read as a name.
    while (in != kJournalEnd) {
        std::string_view name, kind;
        if (!line(name) || !GoodName(name) || !line(kind) || kind.empty())
            return false;
        if (kind == "-") {
            changes[std::string(name)] = std::nullopt;
            continue;
        }
        // At most 11 digits follow the plus sign, so stoull can neither overflow nor throw, and a
        // plus sign alone is refused.
        if (kind[0] != '+' || kind.size() > 12 ||
            kind.find_first_not_of("0123456789", 1) != std::string_view::npos || kind.size() < 2)
            return false;
        const std::size_t size = std::stoull(std::string(kind.substr(1)));
        // remove_prefix must not go past the end of the view, so a size larger than what is left
        // is refused first.
        if (size > in.size())
            return false;
        changes[std::string(name)] = std::string(in.substr(0, size));
        in.remove_prefix(size);
    }
    return true;
}

// A file that is already gone counts as success, which lets a journal be replayed after some of
// its removals were done.
IoResult RemoveIfPresent(FileSystem& fs, const std::string& path)
{
    if (!fs.Exists(path))
        return IoResult::Ok();
    return fs.RemoveFile(path).About(path, false);
}

IoResult ApplyChanges(FileSystem& fs, const std::string& folder, const FileChanges& changes)
{
    // Stops at the first failure and leaves the earlier changes in place. The path is folder and
    // name simply joined, so folder must end with its separator. A missing value means removal,
    // while an empty string means an empty file.
    for (const auto& [name, bytes] : changes) {
        const std::string path = folder + name;
        if (!bytes) {
            if (IoResult r = RemoveIfPresent(fs, path); !r)
                return r;
            continue;
        }
        // Completing a journal again rewrites only what is not there yet.
        if (std::string now; fs.Exists(path) && fs.ReadFile(path, now) && now == *bytes)
            continue;
        if (IoResult r = fs.WriteFileAtomic(path, *bytes); !r)
            return r.About(path, false);
    }
    return IoResult::Ok();
}

std::array<std::string, 2> FilesOf(const std::string& folder, int line)
{
    const std::string n = std::to_string(line);
    return {folder + "config" + n + ".bin", folder + "str" + n + ".ini"};
}

// What a line without a text file of its own gets: the base labels and the language code of
// "str.ini" without its list, as a new data folder gives every line. A line left without one
// would start the program in no known language and show no captions. Empty when "str.ini"
// cannot be read.
std::string FreshTextFile(FileSystem& fs, const std::string& folder)
{
    std::string bytes;
    if (!fs.ReadFile(folder + "str.ini", bytes))
        return {};
    MemoryFileSystem scratch;
    PrivateProfile ini(scratch);
    if (!scratch.WriteFileAtomic("str.ini", bytes) || !ini.DeleteSection("str.ini", "Profile"))
        return {};
    scratch.ReadFile("str.ini", bytes);
    return bytes;
}

// `to` becomes a copy of `from`; when `from` is missing, `to` goes too (a record: the line is
// set up at its first use) or becomes `fresh` (a text file), so no line keeps a stale file that
// a later line left behind.
IoResult ReplaceWith(FileSystem& fs, const std::string& from, const std::string& to,
                     const std::string& fresh)
{
    if (from.empty() || !fs.Exists(from)) {
        if (fresh.empty())
            return RemoveIfPresent(fs, to);
        if (IoResult r = fs.WriteFileAtomic(to, fresh); !r)
            return IoResult::Fail(to + ": " + r.error, r.code).About(to, false);
        return IoResult::Ok();
    }
    std::string bytes;
    if (IoResult r = fs.ReadFile(from, bytes); !r)
        return IoResult::Fail(from + ": " + r.error, r.code).About(from, true);
    if (IoResult r = fs.WriteFileAtomic(to, bytes); !r)
        return IoResult::Fail(to + ": " + r.error, r.code).About(to, false);
    return IoResult::Ok();
}

// Line `to` takes line `from`'s files; `from` of -1 leaves `to` as a line without a profile.
IoResult ReplaceLine(FileSystem& fs, const std::string& folder, int from, int to,
                     const std::string& freshText)
{
    const auto source = from < 0 ? std::array<std::string, 2>{} : FilesOf(folder, from);
    const auto target = FilesOf(folder, to);
    const std::array<std::string, 2> fresh{std::string(), freshText};
    for (std::size_t k = 0; k < source.size(); ++k)
        if (IoResult r = ReplaceWith(fs, source[k], target[k], fresh[k]); !r)
            return r;
    return IoResult::Ok();
}

}  // namespace

bool FileChangesPending(FileSystem& fs, const std::string& folder)
{
    return fs.Exists(folder + kFileChangesJournal);
}

IoResult FinishFileChanges(FileSystem& fs, const std::string& folder)
{
    const std::string journal = folder + kFileChangesJournal;
    if (!fs.Exists(journal))
        return IoResult::Ok();
    std::string bytes;
    if (IoResult r = fs.ReadFile(journal, bytes); !r)
        return r.About(journal, true);
    FileChanges changes;
    // On failure, changes may already hold the entries read before the bad one, so this branch
    // must not apply them.
    if (!DecodeJournal(bytes, changes)) {
        // Written atomically by us, so never torn: whatever else it is, none of it is applied.
        Trace("Journal %s cannot be understood; set aside.", journal.c_str());
        // The copy is written before the journal is removed, so the bytes exist under at least one
        // name throughout. The call still fails, but the next one finds no journal and goes ahead.
        if (IoResult r = fs.WriteFileAtomic(journal + ".bad", bytes); !r)
            return r.About(journal + ".bad", false);
        if (IoResult r = fs.RemoveFile(journal); !r)
            return r.About(journal, false);
        return IoResult::Fail(
            "unfinished file changes could not be read and were kept as " + journal + ".bad",
            EINVAL);
    }
    Trace("Completing %zu file changes left in %s", changes.size(), journal.c_str());
    if (IoResult r = ApplyChanges(fs, folder, changes); !r)
        return r;
    // The journal goes last: if applying fails it stays, and a later call starts over. Repeating
    // is harmless because the entries are whole contents, not steps.
    return fs.RemoveFile(journal).About(journal, false);
}

IoResult WriteFilesTogether(FileSystem& fs, const std::string& folder, const FileChanges& changes)
{
    // An earlier set finishes first: the new one was planned from what it leaves.
    if (IoResult r = FinishFileChanges(fs, folder); !r)
        return r;
    // One bad name would make DecodeJournal reject the whole journal, so names are checked before
    // it is written.
    for (const auto& change : changes)
        if (!GoodName(change.first))
            return IoResult::Fail("not a file of the data folder: " + change.first, EINVAL);
    // One file is replaced atomically on its own.
    if (changes.size() <= 1)
        return ApplyChanges(fs, folder, changes);
    // No target is touched until this write succeeds. From then on a failure leaves the journal
    // behind, and the next call completes the set.
    const std::string journal = folder + kFileChangesJournal;
    if (IoResult r = fs.WriteFileAtomic(journal, EncodeJournal(changes)); !r)
        return r.About(journal, false);
    if (IoResult r = ApplyChanges(fs, folder, changes); !r)
        return r;
    return fs.RemoveFile(journal).About(journal, false);
}

StagedFileSystem::StagedFileSystem(FileSystem& inner, std::string folder)
    : inner_(inner), folder_(std::move(folder))
{
}

// Gives an empty string for the folder itself, paths outside it, files in subfolders and the
// journal. Writes and removals refuse an empty name, so it is never a key in changes_, and lookups
// of such paths fall through to inner_.
std::string StagedFileSystem::NameOf(const std::string& path) const
{
    if (path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0)
        return {};
    const std::string name = path.substr(folder_.size());
    return GoodName(name) ? name : std::string();
}

IoResult StagedFileSystem::ReadFile(const std::string& path, std::string& bytes,
                                    std::size_t maxBytes)
{
    const auto it = changes_.find(NameOf(path));
    if (it == changes_.end())
        return inner_.ReadFile(path, bytes, maxBytes);
    if (!it->second)
        return IoResult::FromErrno(ENOENT);
    if (it->second->size() > maxBytes)
        return IoResult::FromErrno(EFBIG);
    bytes = *it->second;
    return IoResult::Ok();
}

// Only the map changes here; the file itself waits for Commit. A later write replaces an earlier
// one or a staged removal of the same name.
IoResult StagedFileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    const std::string name = NameOf(path);
    if (name.empty())
        return IoResult::Fail("not a file of the data folder: " + path, EINVAL);
    changes_[name] = std::string(bytes);
    return IoResult::Ok();
}

bool StagedFileSystem::Exists(const std::string& path)
{
    const auto it = changes_.find(NameOf(path));
    return it == changes_.end() ? inner_.Exists(path) : it->second.has_value();
}

bool StagedFileSystem::IsDirectory(const std::string& path)
{
    return inner_.IsDirectory(path);
}

IoResult StagedFileSystem::CreateDirectories(const std::string& path)
{
    // Creating a folder cannot be staged, so only one that already exists is accepted.
    return inner_.IsDirectory(path) ? IoResult::Ok() : IoResult::FromErrno(EROFS);
}

IoResult StagedFileSystem::RemoveFile(const std::string& path)
{
    const std::string name = NameOf(path);
    if (name.empty())
        return IoResult::Fail("not a file of the data folder: " + path, EINVAL);
    // Exists sees the staged state, so removing a file twice gives ENOENT the second time.
    if (!Exists(path))
        return IoResult::FromErrno(ENOENT);
    changes_[name] = std::nullopt;
    return IoResult::Ok();
}

IoResult StagedFileSystem::Commit()
{
    IoResult r = WriteFilesTogether(inner_, folder_, changes_);
    // The set is dropped only on success, so after a failure Commit can be called again with the
    // same changes.
    if (r)
        changes_.clear();
    return r;
}

IoResult MoveProfileFiles(FileSystem& fs, const std::string& folder, const ProfileFileMove& move)
{
    const bool lineOk = move.line >= 0 && move.line < move.lineCount;
    if (!lineOk || move.lineCount > kMaxProfiles ||
        (move.change == ProfileFileChange::CopyLine && move.lineCount >= kMaxProfiles))
        return IoResult::Fail("There is no such profile line.", EINVAL);

    const std::string freshText = FreshTextFile(fs, folder);
    if (move.change == ProfileFileChange::CopyLine) {
        Trace("Copying the files of profile %d to profile %d", move.line, move.lineCount);
        return ReplaceLine(fs, folder, move.line, move.lineCount, freshText);
    }
    Trace("Deleting the files of profile %d of %d", move.line, move.lineCount);
    // Upwards from the deleted line, each target is the line just copied away (or the deleted
    // one), so no profile's file is overwritten before it has its new place.
    for (int j = move.line + 1; j < move.lineCount; ++j)
        if (IoResult r = ReplaceLine(fs, folder, j, j - 1, freshText); !r)
            return r;
    return ReplaceLine(fs, folder, -1, move.lineCount - 1, freshText);
}

}  // namespace brevak
