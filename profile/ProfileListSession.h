// The profile list as the list panel edits it: its lines, the selection, the new-entry flags,
// and the rules of New, Copy, Delete and renaming, with the profile files kept beside their names.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/ProfileFileMoves.h"
#include "profile/ProfileList.h"
#include "profile/SettingsStore.h"

namespace brevak {

// One flag per line index: set by New, cleared when the list closes on that line (which then
// asks for the profile to be initialised). They outlive a panel.
using NewEntryFlags = std::array<bool, kMaxProfiles>;

// Why a list cannot be used; the list file is then never written.
struct ProfileListProblem {
    enum class Kind { None, Missing, Unreadable, BadCount } kind = Kind::None;
    std::string detail;  // the system's text (Unreadable) or the ItemCount text (BadCount)
    explicit operator bool() const { return kind != Kind::None; }
};

// Checks the list file of section "Profile": it must exist, be readable and hold an ItemCount of
// 1..6.
ProfileListProblem CheckProfileList(FileSystem& fs, PrivateProfile& ini, const std::string& path);

// The name New adds: after an empty list the word and 1; after a last line with a blank, the word
// and one more than the number after its first blank; otherwise the last line, a blank and the
// number of lines. A name another line has already gets the next free number.
std::string NewEntryName(const std::vector<std::string>& names, std::string_view newProfileWord);
// The Copy word, a blank and the line's name, numbered on when another line has that name.
std::string CopyEntryName(const std::vector<std::string>& names, int line,
                          std::string_view copyWord);
// A name as the list file stores and reads it back: one line, at most 1023 characters.
std::string StoredProfileName(std::string_view name);

enum class ListEdit {
    Done,     // the list changed
    Full,     // six lines already: the limit message
    Nothing,  // no line selected, or the only line
    Failed,   // the files or the list file could not be written (`error` of the last call)
};

// The panel's list over the data folder; one thread (the UI thread). The profile whose files are
// in use (the settings store's current profile) follows its name through every change.
class ProfileListSession {
public:
    // All borrowed; `folder` ends with '/'.
    ProfileListSession(FileSystem& fs, PrivateProfile& ini, std::string folder,
                       SettingsStore& settings, NewEntryFlags& flags);

    std::string ListPath() const { return folder_ + "str.ini"; }

    // Completes changes a kill left unfinished, then reads the list; `activeLine` (the profile last
    // switched to) is selected when the list has it, else the line named current in the file.
    // Returns the problem when it is unusable.
    ProfileListProblem Open(int activeLine);

    const std::vector<std::string>& Names() const { return list_.names; }
    int Selected() const { return list_.selected; }
    void Select(int line);
    // No line selected (a context menu dismissed over a list that had none).
    void ClearSelection() { list_.selected = -1; }
    bool IsNewEntry(int line) const;

    ListEdit New(std::string_view newProfileWord);
    // Adds a copy of the selected line with a copy of its files; writes the list at once.
    ListEdit Copy(std::string_view copyWord);
    // Removes the selected line, moves the later profiles' files down with their names and writes
    // the list at once. `activeRemoved` tells that the profile in use was the one deleted: the
    // selected line is then the current profile, not loaded yet.
    ListEdit Delete(bool& activeRemoved);
    // The editor's new text for a line, in its stored form; false (line unchanged) when it is
    // empty or another line's name.
    bool Rename(int line, std::string_view text);

    struct CloseAction {
        int action = 2;  // 2 switch, 3 initialise
        int line = 0;
    };
    // The close button: writes the list with the selected line as current (line 0 when none),
    // which becomes the current profile, and says what to ask of the window.
    CloseAction Close();
    // Closing any other way: the names are written, the profile in use stays current.
    void WriteNames();

    // The failure of the last write, with the file it concerns.
    const IoResult& LastError() const { return error_; }

private:
    bool Write(int currentLine);
    // Moves the files and writes `after` with `currentLine` current, all or nothing. False when
    // nothing changed; true with `error_` failed when the change is made but not all files
    // could be written yet (the journal completes them).
    bool Commit(const ProfileFileMove& move, const ProfileList& after, int currentLine);

    FileSystem& fs_;
    PrivateProfile& ini_;
    std::string folder_;
    SettingsStore& settings_;
    NewEntryFlags& flags_;
    ProfileList list_;
    IoResult error_;
};

}  // namespace brevak
