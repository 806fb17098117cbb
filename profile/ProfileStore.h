// The profile files: loading, saving, switching, initialising, importing and exporting profiles.
#pragma once

#include <functional>
#include <string>

#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/PanelHost.h"
#include "profile/SettingsStore.h"

namespace brevak {

enum class ImportStatus {
    Imported,         // record and labels read
    NotAProfileName,  // the file name holds no ".bin": nothing read
    Missing,          // the file does not exist: nothing read
    WrongSize,        // not 1885 bytes: nothing read
    Unreadable,       // exists but cannot be read (`error` says why): nothing read
};

struct ImportResult {
    ImportResult(ImportStatus s = ImportStatus::Imported, std::string e = {})
        : status(s), error(std::move(e))
    {
    }

    ImportStatus status = ImportStatus::Imported;
    std::string error;  // the system's text for Unreadable
    // Imported, but the label file (`labelsPath`) was missing or unreadable: the labels were
    // made from the record's button functions (see SetCaptionHook). The user should be told.
    bool labelsMissing = false;
    std::string labelsPath;
};

// Owns the data-folder paths and runs every profile-file operation on the settings store; the
// window is reached through PanelHost. Writes are atomic; a failed save returns the system's
// error text and leaves the old file as it was. One thread (the UI thread) only.
class ProfileStore {
public:
    using MacroHook = std::function<void(SettingsRecord&)>;

    // `dataFolder` ends with '/' (see ResolveDataFolder); fs and settings are borrowed.
    ProfileStore(std::string dataFolder, FileSystem& fs, SettingsStore& settings);

    // The window, or nullptr (no window: the calls are skipped). Borrowed.
    void SetPanelHost(PanelHost* host) { host_ = host; }
    // Rebuilds the macro area of a record from the macro file (Load current profile, step 5).
    void SetMacroHook(MacroHook hook) { macroHook_ = std::move(hook); }
    // The captions the record's stored button functions give their controls, in the interface
    // language; labels of an import without its label file. Without it they stay empty.
    using CaptionHook = std::function<ButtonCaptions(const SettingsRecord&)>;
    void SetCaptionHook(CaptionHook hook) { captionHook_ = std::move(hook); }
    // The label section of the interface language ("Setting-EN", or "" for an unknown code).
    void SetLabelSection(std::string section) { labelSection_ = std::move(section); }
    const std::string& LabelSection() const { return labelSection_; }
    // The language of the interface when the text file's code is unknown or the file cannot be
    // read ("EN", or the locale's); see StartUp.
    void SetFallbackLanguage(std::string code) { fallbackLanguage_ = std::move(code); }
    // Why start-up did not take the text file's language code: the file and the reason in
    // words; both empty when it took it.
    struct LanguageFallback {
        std::string file;
        std::string code;  // the code found ("" when none could be read)
        std::string why;   // e.g. the system's reason the file could not be read
        bool unreadable = false;
    };
    const LanguageFallback& FellBackFrom() const { return fellBackFrom_; }
    // Off for commands that only read: the first-use step then changes the working copy but
    // writes nothing. On by default.
    void SetWritable(bool writable) { writable_ = writable; }
    bool Writable() const { return writable_; }

    const std::string& DataFolder() const { return folder_; }
    std::string MacroFilePath() const { return folder_ + "record.ini"; }
    std::string BaseTextPath() const { return folder_ + "str.ini"; }
    std::string BaseRecordPath() const { return folder_ + "config.bin"; }
    std::string ProfileRecordPath(int index) const;  // folder + "config<n>.bin"
    std::string ProfileTextPath(int index) const;    // folder + "str<n>.ini"
    // The files the current operations read and write.
    const std::string& RecordPath() const { return recordPath_; }
    const std::string& TextPath() const { return textPath_; }

    // Label strings "Item1".."Item8" as last read.
    const LabelStrings& Labels() const { return labels_; }

    // Start-up: Load current profile, Commit applied copy, read the language code (the fallback
    // language instead when the text file cannot be read or the code is none of the four; see
    // FellBackFrom) and set the label section to sectionForCode(code), Read profile texts, First-use check (when that
    // stamps the defaults, they are committed as the applied copy too). A profile list or text
    // file that cannot be read is returned (`read` set) and no first-use step runs.
    IoResult StartUp(const std::function<std::string(const std::string& code)>& sectionForCode);
    // Mouse arrival, restore from the tray, the launcher: Load current profile, Read profile
    // texts, then refresh the panels and captions. The applied copy is not changed.
    void Reload();

    // Resolves the current profile from "str.ini" and reads its record file into the working
    // copy, then rebuilds the macro area. False when the profile list is unusable (nothing is
    // read) or the record file could not be loaded (working copy as it was, macros rebuilt).
    bool LoadCurrentProfile();
    // Reads "config.bin" into the working copy; the text path becomes "str.ini".
    bool LoadBaseRecord();
    // Reads "config<n>.bin"; the paths move to profile n.
    bool LoadProfileRecord(int index);
    // Writes the working copy to "config<n>.bin" of the current profile; the text path moves
    // to "str<n>.ini".
    IoResult SaveCurrentProfile();
    // The record, the captions as labels, and the set-up mark of the current profile, all or
    // nothing: Apply's save (so a line whose first content came from an import is never set up
    // again over it), a line's first set-up, and a command's change of a button.
    IoResult SaveProfileWithLabels();
    // The same, with `alongside` writing further files of the data folder (an import's macros)
    // through the same all-or-nothing save; its failure stops the save.
    IoResult SaveProfileWithLabels(const std::function<IoResult(PrivateProfile&)>& alongside);
    // "IsDefault" of the current text file: "N" or empty (only "N" when onlyWhenN) applies the
    // factory defaults and saves the record, then writes the mark; "Y" is written unless it is
    // there already. A profile marked "Y" whose record file is missing starts again from the
    // base record with the factory defaults (see TakeRestartedRecord).
    IoResult FirstUseCheck(bool onlyWhenN = false);
    // Sets the current profile index from "CurProfileName" and the "Item<i>" names of "str.ini"
    // (FindCurrentLine; no match keeps it); false when "ItemCount" is not 1..6.
    bool ResolveCurrentProfile();
    // True while the current profile's record file exists but could not be loaded (empty,
    // short or unreadable) and neither a reset nor an import has replaced the working copy:
    // such a record is neither shown nor sent nor saved over.
    bool CurrentRecordDamaged() const;
    // The damaged record file as last found: its path, its size (-1 when it could not be read)
    // and the system's reason when it could not be read.
    struct DamagedRecord {
        std::string path;
        long long size = -1;
        std::string error;
    };
    const DamagedRecord& Damaged() const { return damaged_; }
    // A record file found missing of a profile that was set up before starts again from the
    // base record; true (once) with its path when that happened, so the user can be told.
    bool TakeRestartedRecord(std::string& path);
    // Why the last resolution found the list unusable (names "str.ini"); Ok when it was usable.
    const IoResult& ListProblem() const { return listProblem_; }

    // Switch request of the profile list (index 0..5): only closes the list for the profile
    // last switched to (an import into a line makes it that one); otherwise loads profile n
    // (first-use check included), refreshes the window, saves the record and writes the labels. The
    // files of a record that exists but could not be loaded are not saved over. Returns the first
    // failure.
    IoResult SwitchToProfile(int index);
    // Initialise request (index 0..5): the base record with the factory defaults and the base
    // labels become profile n, saved with "IsDefault" = "Y". Returns the first failure.
    IoResult InitialiseProfile(int index);
    // Reads a ".bin" profile and its ".ini" labels into the working copy and the labels;
    // nothing is saved.
    ImportResult Import(const std::string& path);
    // Takes a record and labels read from another kind of profile file (a profile document)
    // into the working copy and the labels as Import does; nothing is saved.
    void TakeImported(const SettingsRecord& record, const LabelStrings& labels);
    // Writes the working copy and the captions to `path` (".bin" appended when the name holds
    // none) and its ".ini" label file; the working copy is kept. Refused while the current
    // record is damaged (it is not in the working copy).
    IoResult Export(const std::string& path);

    // Writes profile `line`'s saved record and labels (not the working copy) to `path` as
    // Export does. Refused when its record file is missing or not a whole record.
    IoResult ExportSavedProfile(int line, const std::string& path);

    // Reads "Item1".."Item8" of the label section into the label strings. After a language
    // fallback, a file without that section gives the labels an earlier build wrote under a
    // section without a name.
    void ReadProfileTexts();
    void ReadProfileTexts(const std::string& file);
    // Writes the host's captions as "Item1".."Item7" of the label section.
    IoResult WriteButtonLabels();
    IoResult WriteButtonLabels(const std::string& file);
    // "Lan" of section "Skins" of the current text file.
    std::string ReadLanguageCode();

    // True when `path` is, or would be created as, one of the data folder's own files (record
    // and text files, the macro file, the lock): an export must never write over them.
    bool IsOwnFile(const std::string& path);
    // Fails naming the file when `target` or its label file is one of them.
    IoResult RefuseOwnFiles(const std::string& target);

    // The label file of an exported profile: the file name's ".bin" becomes ".ini" (folders are
    // never changed).
    static std::string LabelPathFor(const std::string& profilePath);

private:
    enum class RecordLoad { Loaded, Missing, Damaged };
    RecordLoad ReadRecord(const std::string& path, const char* missingTrace);
    IoResult AutoSave();
    IoResult WriteButtonLabels(PrivateProfile& ini, const std::string& file);
    IoResult FirstUseCheck(bool onlyWhenN, bool& stamped);
    void RebuildPaths();
    void ShowMainPanels();
    void RefreshWindow();
    ButtonCaptions CurrentCaptions() const;

    std::string folder_;
    FileSystem& fs_;
    PrivateProfile ini_;
    SettingsStore& settings_;
    PanelHost* host_ = nullptr;
    MacroHook macroHook_;
    CaptionHook captionHook_;
    std::string labelSection_;
    std::string fallbackLanguage_ = "EN";
    LanguageFallback fellBackFrom_;
    std::string recordPath_;
    std::string textPath_;
    LabelStrings labels_;
    std::string damagedRecord_;  // a record file that exists but could not be loaded
    IoResult listProblem_;
    DamagedRecord damaged_;
    bool recordMissing_ = false;  // the last record read found no file
    bool writable_ = true;
    std::string restartedRecord_;  // see TakeRestartedRecord
};

}  // namespace brevak
