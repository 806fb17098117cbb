/*
 * Holds the list in memory while the panel edits it and decides when names and numbered files
 * reach the folder. New and Rename change only memory; their result is written by the next Copy,
 * Delete, Close or WriteNames. Copy and Delete build the changed list aside, stage it together
 * with the file moves in Commit, and take it over only when Commit reports the change as made.
 * Open must come first, and a list it could not read stays empty, which keeps later writes off the
 * file.
 */
#include "profile/ProfileListSession.h"

#include <algorithm>
#include <cstdint>

#include "platform/Trace.h"
#include "profile/ProfileFileMoves.h"

namespace brevak {
namespace {

constexpr const char* kSection = "Profile";
constexpr std::size_t kMaxNameChars = 1023;  // what a read returns

// `except` lets Rename leave out the line being renamed, so a name never clashes with itself.
bool Taken(const std::vector<std::string>& names, const std::string& name, int except = -1)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (static_cast<int>(i) != except && SameProfileName(names[i], name))
            return true;
    return false;
}

// At most `chars` characters, never cutting a UTF-8 sequence.
std::string CutToChars(std::string text, std::size_t chars)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Only the first byte of each character is counted, so the cut falls where the first
        // surplus character starts. "aéb" cut to 2 characters stops at the "b" and keeps 3 bytes.
        if (seen++ == chars) {
            text.resize(i);
            break;
        }
    }
    return text;
}

// `base` itself when free, else `base` with " 2", " 3", ... (the base shortened to make room).
std::string Unique(const std::vector<std::string>& names, const std::string& base)
{
    std::string name = StoredProfileName(base);
    for (int n = 2; Taken(names, name); ++n) {
        const std::string suffix = " " + std::to_string(n);
        // Built from `base` each time, so suffixes do not pile up. For " 2" the base is cut to
        // 1021 characters, which keeps the number within the stored length.
        name = CutToChars(StoredProfileName(base), kMaxNameChars - suffix.size()) + suffix;
    }
    return name;
}

}  // namespace

ProfileListProblem CheckProfileList(FileSystem& fs, PrivateProfile& ini, const std::string& path)
{
    using Kind = ProfileListProblem::Kind;
    if (!fs.Exists(path))
        return {Kind::Missing, {}};
    // The bytes are not used; the read is made for its error, because GetString returns only a
    // string and cannot report one.
    std::string bytes;
    if (IoResult r = fs.ReadFile(path, bytes); !r)
        return {Kind::Unreadable, r.error};
    const std::string count = ini.GetString(path, kSection, "ItemCount");
    const int n = ParseLeadingInt(count);
    if (n < 1 || n > kMaxProfiles)
        return {Kind::BadCount, count};
    return {};
}

std::string StoredProfileName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '\0')
            continue;
        // Each line break character becomes a blank, so "\r\n" gives two.
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return CutToChars(std::move(out), kMaxNameChars);
}

std::string NewEntryName(const std::vector<std::string>& names, std::string_view newProfileWord)
{
    const std::string word(newProfileWord);
    if (names.empty())
        return Unique(names, word + " 1");
    const std::string& last = names.back();
    const auto blank = last.find(' ');
    // Counting on from a huge number must not overflow.
    int64_t number = blank == std::string::npos
                         ? static_cast<int64_t>(names.size())
                         : static_cast<int64_t>(ParseLeadingInt(last.substr(blank + 1))) + 1;
    // With the word "Profile", a last line "Gaming 4" gives "Profile 5": the old word is dropped.
    // A last line "Gaming" as the third of three gives "Gaming 3".
    const std::string base = blank == std::string::npos ? last : word;
    std::string name = StoredProfileName(base + " " + std::to_string(number));
    while (Taken(names, name)) name = StoredProfileName(base + " " + std::to_string(++number));
    return name;
}

std::string CopyEntryName(const std::vector<std::string>& names, int line,
                          std::string_view copyWord)
{
    const std::string source =
        line >= 0 && line < static_cast<int>(names.size()) ? names[line] : std::string();
    return Unique(names, std::string(copyWord) + " " + source);
}

ProfileListSession::ProfileListSession(FileSystem& fs, PrivateProfile& ini, std::string folder,
                                       SettingsStore& settings, NewEntryFlags& flags)
    : fs_(fs), ini_(ini), folder_(std::move(folder)), settings_(settings), flags_(flags)
{
}

ProfileListProblem ProfileListSession::Open(int activeLine)
{
    // Emptied first, so that a problem found below leaves no lines of an earlier Open that Write
    // could put in the file.
    list_ = {};
    // Must run before the list is read, since the journal may hold a newer list file. A failure is
    // only traced, and the list is then read as it stands.
    if (IoResult r = FinishFileChanges(fs_, folder_); !r)
        Trace("Unfinished profile changes not completed: %s", r.error.c_str());
    if (ProfileListProblem problem = CheckProfileList(fs_, ini_, ListPath()))
        return problem;
    // Reading must not move the profile in use: only closing the list does that.
    const uint8_t current = settings_.CurrentProfile();
    list_ = ReadProfileList(fs_, ini_, ListPath(), settings_);
    settings_.SetCurrentProfile(current);
    if (activeLine >= 0 && activeLine < static_cast<int>(list_.names.size()))
        list_.selected = activeLine;
    return {};
}

void ProfileListSession::Select(int line)
{
    if (line >= 0 && line < static_cast<int>(list_.names.size()))
        list_.selected = line;
}

bool ProfileListSession::IsNewEntry(int line) const
{
    return line >= 0 && line < kMaxProfiles && flags_[line];
}

ListEdit ProfileListSession::New(std::string_view newProfileWord)
{
    if (list_.names.size() >= static_cast<std::size_t>(kMaxProfiles))
        return ListEdit::Full;
    list_.names.push_back(NewEntryName(list_.names, newProfileWord));
    list_.selected = static_cast<int>(list_.names.size()) - 1;
    // Stays set until Close lands on this line, even if other lines are deleted; Delete moves it
    // along with the line.
    flags_[list_.selected] = true;
    return ListEdit::Done;
}

ListEdit ProfileListSession::Copy(std::string_view copyWord)
{
    const int count = static_cast<int>(list_.names.size());
    if (list_.selected < 0 || list_.selected >= count)
        return ListEdit::Nothing;
    if (count >= kMaxProfiles)
        return ListEdit::Full;
    ProfileList after = list_;
    after.names.push_back(CopyEntryName(list_.names, list_.selected, copyWord));
    // The copy goes to the end, so no existing line changes its number, and both the selection and
    // the profile in use stay where they are.
    if (!Commit({ProfileFileChange::CopyLine, list_.selected, count}, after,
                settings_.CurrentProfile()))
        return ListEdit::Failed;
    list_ = std::move(after);
    flags_[count] = false;
    // `error_` can hold a failure here although the change is made, with the journal still to be
    // completed. `list_` has to follow the change even then, while the caller still learns of the
    // failure.
    return error_ ? ListEdit::Done : ListEdit::Failed;
}

ListEdit ProfileListSession::Delete(bool& activeRemoved)
{
    activeRemoved = false;
    const int count = static_cast<int>(list_.names.size());
    const int line = list_.selected;
    if (count <= 1 || line < 0 || line >= count)
        return ListEdit::Nothing;

    ProfileList after = list_;
    after.names.erase(after.names.begin() + line);
    after.selected = std::min(line, count - 2);
    int current = settings_.CurrentProfile();
    const bool removed = current == line;
    current = removed ? after.selected : current > line ? current - 1 : current;
    current = std::clamp(current, 0, count - 2);
    if (!Commit({ProfileFileChange::DeleteLine, line, count}, after, current))
        return ListEdit::Failed;

    list_ = std::move(after);
    std::copy(flags_.begin() + line + 1, flags_.begin() + count, flags_.begin() + line);
    flags_[count - 1] = false;
    activeRemoved = removed;
    int last = settings_.LastSwitchedProfile();
    // When the deleted line was the last one switched to, -1 makes the next SwitchToProfile load
    // the files. With the old number it would take the line now in that place for already active
    // and skip the load.
    last = last == line ? -1 : last > line ? last - 1 : last;
    settings_.SetCurrentProfile(static_cast<uint8_t>(current));
    settings_.SetLastSwitchedProfile(last);
    return error_ ? ListEdit::Done : ListEdit::Failed;
}

bool ProfileListSession::Commit(const ProfileFileMove& move, const ProfileList& after,
                                int currentLine)
{
    // Files are moved only while the list that names them can be rewritten to match.
    if (ProfileListProblem problem = CheckProfileList(fs_, ini_, ListPath())) {
        error_ = IoResult::Fail(ListPath() + ": " + problem.detail);
        return false;
    }
    // The moved files and the list are planned beside the folder and written as one set: a
    // kill or a full disk leaves either all of them or none.
    StagedFileSystem staged(fs_, folder_);
    // The list has to be rewritten through `staged` to be collected with the moved files.
    PrivateProfile stagedIni(staged);
    error_ = MoveProfileFiles(staged, folder_, move);
    if (!error_)
        return false;
    // WriteProfileList changes the store although nothing is on disk yet. The old value is put
    // back, and Delete sets the new one only after Commit has succeeded.
    const uint8_t current = settings_.CurrentProfile();
    ProfileList written = after;
    // The file must name the profile in use, which need not be the line selected in the panel.
    written.selected = currentLine;
    error_ = WriteProfileList(staged, stagedIni, ListPath(), written, settings_);
    settings_.SetCurrentProfile(current);
    if (!error_) {
        error_ = IoResult::Fail(ListPath() + ": " + error_.error, error_.code);
        return false;
    }
    error_ = staged.Commit();
    if (error_)
        return true;
    Trace("Profile files not changed together: %s", error_.error.c_str());
    error_ = IoResult::Fail((error_.path.empty() ? ListPath() : error_.path) + ": " + error_.error,
                            error_.code);
    // Once the journal is written the change is made; what is left completes later.
    return FileChangesPending(fs_, folder_);
}

bool ProfileListSession::Rename(int line, std::string_view text)
{
    if (line < 0 || line >= static_cast<int>(list_.names.size()))
        return false;
    // Checked in its stored form, because two different texts can become the same name once line
    // breaks are replaced and the end is cut.
    const std::string name = StoredProfileName(text);
    if (name.empty() || Taken(list_.names, name, line))
        return false;
    list_.names[line] = name;
    return true;
}

ProfileListSession::CloseAction ProfileListSession::Close()
{
    const int count = static_cast<int>(list_.names.size());
    const int line = list_.selected >= 0 && list_.selected < count ? list_.selected : 0;
    // The action is returned even when this write fails; the failure is left in LastError.
    Write(line);
    CloseAction action;
    action.line = line;
    if (IsNewEntry(line)) {
        // Cleared so that the initialisation is asked for only once.
        flags_[line] = false;
        action.action = 3;
    }
    return action;
}

void ProfileListSession::WriteNames()
{
    Write(settings_.CurrentProfile());
}

bool ProfileListSession::Write(int currentLine)
{
    error_ = IoResult::Ok();
    if (list_.names.empty())
        return true;
    if (ProfileListProblem problem = CheckProfileList(fs_, ini_, ListPath())) {
        Trace("Profile list %s not written: it cannot be read", ListPath().c_str());
        error_ = IoResult::Fail(ListPath() + ": " + problem.detail);
        return false;
    }
    ProfileList written = list_;
    const int count = static_cast<int>(written.names.size());
    written.selected = currentLine >= 0 && currentLine < count ? currentLine : 0;
    // A name an earlier line has too (edited by hand) would make the next start take that line.
    written = WithDistinctCurrentName(std::move(written));
    // Takes back a name that was changed to be distinct, so the panel shows what the file gets;
    // the panel's own selection stays.
    list_.names = written.names;
    // This also makes the written line the current profile in the store, which is how Close moves
    // it.
    if (IoResult r = WriteProfileList(fs_, ini_, ListPath(), written, settings_); !r) {
        error_ = IoResult::Fail(ListPath() + ": " + r.error, r.code);
        return false;
    }
    return true;
}

}  // namespace brevak
