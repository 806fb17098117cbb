#include "profile/ProfileStore.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/Trace.h"
#include "profile/LanguageTable.h"
#include "profile/ProfileList.h"
#include "profile/ProfileFileMoves.h"
#include "profile/RecordFile.h"

namespace brevak {
namespace {

constexpr const char* kProfileSection = "Profile";
constexpr const char* kMissingRecord = "Config file is not exist.\n";

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LabelKey(int k)
{
    return "Item" + std::to_string(k);
}

IoResult FirstFailure(const IoResult& a, const IoResult& b)
{
    return !a ? a : b;
}

constexpr int kMaxProfileFiles = 6;

bool ValidIndex(int index)
{
    return index >= 0 && index < kMaxProfileFiles;
}

IoResult NoSuchProfile(int index)
{
    return IoResult::Fail("There is no profile " + std::to_string(index + 1) + ".", EINVAL);
}

}  // namespace

ProfileStore::ProfileStore(std::string dataFolder, FileSystem& fs, SettingsStore& settings)
    : folder_(std::move(dataFolder)), fs_(fs), ini_(fs), settings_(settings)
{
    RebuildPaths();
    recordPath_ = ProfileRecordPath(settings_.CurrentProfile());
}

std::string ProfileStore::ProfileRecordPath(int index) const
{
    return folder_ + "config" + std::to_string(index) + ".bin";
}

std::string ProfileStore::ProfileTextPath(int index) const
{
    return folder_ + "str" + std::to_string(index) + ".ini";
}

void ProfileStore::RebuildPaths()
{
    textPath_ = BaseTextPath();
}

ProfileStore::RecordLoad ProfileStore::ReadRecord(const std::string& path, const char* missingTrace)
{
    recordMissing_ = false;
    if (!fs_.Exists(path)) {
        Trace("%s", missingTrace);
        recordMissing_ = true;
        return RecordLoad::Missing;
    }
    std::string bytes;
    if (IoResult r = fs_.ReadFile(path, bytes); !r) {
        Trace("Config file %s could not be read: %s", path.c_str(), r.error.c_str());
        damagedRecord_ = path;
        damaged_ = {path, -1, r.error};
        return RecordLoad::Damaged;
    }
    uint8_t flag = 0;
    // A short file is not read at all: reading its bytes over the start of the working copy
    // would mix two profiles.
    if (!DecodeRecordFile(bytes, settings_.Working(), flag)) {
        Trace("Config file %s has %zu bytes, %zu needed; not loaded.", path.c_str(), bytes.size(),
              kRecordFileSize);
        damagedRecord_ = path;
        damaged_ = {path, static_cast<long long>(bytes.size()), {}};
        return RecordLoad::Damaged;
    }
    if (damagedRecord_ == path)
        damagedRecord_.clear();
    Trace("Program First Run Flag:%d\nRead Size is: %d", flag, static_cast<int>(kRecordSize));
    return RecordLoad::Loaded;
}

bool ProfileStore::ResolveCurrentProfile()
{
    const std::string list = BaseTextPath();
    listProblem_ = ini_.Check(list);
    if (!listProblem_) {
        Trace("Profile list unreadable: %s", listProblem_.error.c_str());
        return false;
    }
    const std::string current = ini_.GetString(list, kProfileSection, "CurProfileName");
    const int count = ParseLeadingInt(ini_.GetString(list, kProfileSection, "ItemCount"));
    if (count <= 0 || count > 6) {
        Trace("Profile list unusable: ItemCount %d", count);
        listProblem_ = IoResult::Fail(
                           "the profile list is missing or damaged (\"ItemCount\" "
                           "is not 1 to 6)",
                           EINVAL)
                           .About(list, true);
        return false;
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(ini_.GetString(list, kProfileSection, "Item" + std::to_string(i)));
    // The same rule as the list's, so that every command and the window agree on the line.
    if (const int line = FindCurrentLine(names, current); line >= 0)
        settings_.SetCurrentProfile(static_cast<uint8_t>(line));
    return true;
}

bool ProfileStore::LoadCurrentProfile()
{
    RebuildPaths();
    if (settings_.UseBaseFiles()) {
        recordPath_ = BaseRecordPath();
        textPath_ = BaseTextPath();
    } else {
        if (!ResolveCurrentProfile())
            return false;
        recordPath_ = ProfileRecordPath(settings_.CurrentProfile());
        textPath_ = ProfileTextPath(settings_.CurrentProfile());
        // Until the first switch, the profile start-up resolved counts as the active one.
        if (settings_.LastSwitchedProfile() < 0)
            settings_.SetLastSwitchedProfile(settings_.CurrentProfile());
    }
    const bool loaded = ReadRecord(recordPath_, kMissingRecord) == RecordLoad::Loaded;
    // A reset loads the base files: their record replaces a damaged one at the next save.
    if (loaded && settings_.UseBaseFiles())
        damagedRecord_.clear();
    if (macroHook_)
        macroHook_(settings_.Working());
    return loaded;
}

bool ProfileStore::LoadBaseRecord()
{
    RebuildPaths();
    textPath_ = BaseTextPath();
    recordPath_ = BaseRecordPath();
    return ReadRecord(recordPath_, kMissingRecord) == RecordLoad::Loaded;
}

bool ProfileStore::LoadProfileRecord(int index)
{
    RebuildPaths();
    recordPath_ = ProfileRecordPath(index);
    textPath_ = ProfileTextPath(index);
    return ReadRecord(recordPath_, "Config file is not exist.") == RecordLoad::Loaded;
}

IoResult ProfileStore::SaveCurrentProfile()
{
    const int index = settings_.CurrentProfile();
    recordPath_ = ProfileRecordPath(index);
    textPath_ = ProfileTextPath(index);
    IoResult r = fs_.WriteFileAtomic(recordPath_, EncodeRecordFile(settings_.Working()));
    if (!r) {
        Trace("Error Code is: %d \n", r.code);
        Trace("Saving %s failed: %s", recordPath_.c_str(), r.error.c_str());
        return r;
    }
    if (damagedRecord_ == recordPath_)
        damagedRecord_.clear();
    Trace("Data num:%d BYTE -%d BYTE\n Struct size:%d BYTE", 1, 1, static_cast<int>(kRecordSize));
    return r;
}

IoResult ProfileStore::SaveProfileWithLabels()
{
    return SaveProfileWithLabels({});
}

IoResult ProfileStore::SaveProfileWithLabels(
    const std::function<IoResult(PrivateProfile&)>& alongside)
{
    const int index = settings_.CurrentProfile();
    recordPath_ = ProfileRecordPath(index);
    textPath_ = ProfileTextPath(index);
    // One set: a kill between the record and its labels would leave the record under the
    // labels of the profile it replaced.
    StagedFileSystem staged(fs_, folder_);
    PrivateProfile stagedIni(staged);
    staged.WriteFileAtomic(recordPath_, EncodeRecordFile(settings_.Working()));
    const IoResult labels = WriteButtonLabels(stagedIni, textPath_);
    IoResult marked = IoResult::Ok();
    if (stagedIni.GetString(textPath_, kProfileSection, "IsDefault") != "Y")
        marked = stagedIni.WriteString(textPath_, kProfileSection, "IsDefault", "Y");
    if (alongside)
        if (IoResult r = alongside(stagedIni); !r)
            return r;
    if (IoResult r = staged.Commit(); !r) {
        Trace("Saving %s with its labels failed: %s", recordPath_.c_str(), r.error.c_str());
        return r.About(recordPath_, false);
    }
    if (damagedRecord_ == recordPath_)
        damagedRecord_.clear();
    return FirstFailure(labels.About(textPath_, false), marked.About(textPath_, false));
}

IoResult ProfileStore::AutoSave()
{
    // Saves the program makes on its own never replace a record file it could not read.
    if (!damagedRecord_.empty() &&
        damagedRecord_ == ProfileRecordPath(settings_.CurrentProfile())) {
        Trace("Not saving over %s: it could not be loaded.", damagedRecord_.c_str());
        return IoResult::Fail(
            "The profile file " + damagedRecord_ +
                " is damaged and was kept as it is; a reset or an import replaces it.",
            EIO);
    }
    return SaveCurrentProfile();
}

bool ProfileStore::CurrentRecordDamaged() const
{
    return !damagedRecord_.empty() &&
           damagedRecord_ == ProfileRecordPath(settings_.CurrentProfile());
}

bool ProfileStore::TakeRestartedRecord(std::string& path)
{
    path = std::move(restartedRecord_);
    restartedRecord_.clear();
    return !path.empty();
}

IoResult ProfileStore::FirstUseCheck(bool onlyWhenN)
{
    bool stamped = false;
    return FirstUseCheck(onlyWhenN, stamped);
}

IoResult ProfileStore::FirstUseCheck(bool onlyWhenN, bool& stamped)
{
    stamped = false;
    // A text file that cannot be read says nothing about first use.
    if (IoResult r = ini_.Check(textPath_); !r)
        return r;
    const std::string flag = ini_.GetString(textPath_, kProfileSection, "IsDefault");
    // A line's own record is never replaced only because its mark is missing (an import that
    // was applied, a file put there by hand): the mark follows the record. "N" still resets.
    const bool ownRecord =
        recordPath_ == ProfileRecordPath(settings_.CurrentProfile()) && fs_.Exists(recordPath_);
    stamped = flag == "N" || (!onlyWhenN && flag.empty() && !ownRecord);
    // A profile set up before whose record file has gone starts again as at first use, from
    // the base record, rather than carrying another profile's record or zeros.
    const bool restarted = !onlyWhenN && !stamped && recordMissing_ &&
                           recordPath_ == ProfileRecordPath(settings_.CurrentProfile());
    if (restarted) {
        Trace("Config file %s is missing; the profile starts again.", recordPath_.c_str());
        std::string bytes;
        uint8_t baseFlag = 0;
        if (fs_.ReadFile(BaseRecordPath(), bytes))
            DecodeRecordFile(bytes, settings_.Working(), baseFlag);
        restartedRecord_ = recordPath_;
        stamped = true;
    }
    if (stamped) {
        settings_.ApplyFactoryDefaults();
        if (!writable_)
            return IoResult::Ok();
        // The mark only follows a saved record: a kill in between must not leave a profile
        // marked as set up without one.
        if (IoResult saved = AutoSave(); !saved)
            return saved;
        if (restarted) {
            recordMissing_ = false;
            return IoResult::Ok();
        }
        return ini_.WriteString(textPath_, kProfileSection, "IsDefault", "Y");
    }
    if (flag == "Y" || !writable_)
        return IoResult::Ok();
    return ini_.WriteString(textPath_, kProfileSection, "IsDefault", "Y");
}

void ProfileStore::ShowMainPanels()
{
    if (!host_)
        return;
    host_->CloseProfileList();
    host_->ShowMainPanels();
}

void ProfileStore::RefreshWindow()
{
    if (!host_)
        return;
    host_->RefreshPanels();
    host_->SetCaptions(labels_);
}

ButtonCaptions ProfileStore::CurrentCaptions() const
{
    if (host_)
        return host_->Captions();
    ButtonCaptions captions;
    for (int i = 0; i < kButtonCount; ++i) captions[i] = labels_[i];
    return captions;
}

IoResult ProfileStore::SwitchToProfile(int index)
{
    if (index == settings_.LastSwitchedProfile()) {
        ShowMainPanels();
        return IoResult::Ok();
    }
    if (!ValidIndex(index))
        return NoSuchProfile(index);
    settings_.SetLastSwitchedProfile(index);
    settings_.Working().profileIndex = static_cast<uint8_t>(index);
    // The list panel has set this already; a caller that has not must not save into another
    // profile's files.
    settings_.SetCurrentProfile(static_cast<uint8_t>(index));
    LoadProfileRecord(index);
    const IoResult firstUse = FirstUseCheck();
    ReadProfileTexts();
    settings_.SetUseBaseFiles(false);
    RefreshWindow();
    ShowMainPanels();
    const IoResult saved = AutoSave();
    const IoResult labels = WriteButtonLabels();
    return FirstFailure(firstUse, FirstFailure(saved, labels));
}

IoResult ProfileStore::InitialiseProfile(int index)
{
    if (!ValidIndex(index))
        return NoSuchProfile(index);
    settings_.SetLastSwitchedProfile(index);
    settings_.Working().profileIndex = static_cast<uint8_t>(index);
    settings_.SetCurrentProfile(static_cast<uint8_t>(index));
    settings_.SetUseBaseFiles(true);
    LoadBaseRecord();
    settings_.ApplyFactoryDefaults();
    ReadProfileTexts();
    settings_.SetUseBaseFiles(false);
    RefreshWindow();
    ShowMainPanels();
    // Initialising replaces the profile's files by design, damaged or not.
    return SaveProfileWithLabels();
}

std::string ProfileStore::LabelPathFor(const std::string& profilePath)
{
    const auto slash = profilePath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = profilePath.substr(nameStart);
    std::size_t at = std::string::npos;
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".bin") == 0)
        at = name.size() - 4;
    else
        at = name.rfind(".bin");
    if (at == std::string::npos)
        return profilePath + ".ini";
    return profilePath.substr(0, nameStart) + name.substr(0, at) + ".ini" + name.substr(at + 4);
}

bool ProfileStore::IsOwnFile(const std::string& path)
{
    std::vector<std::string> names = {"config.bin", "str.ini", "record.ini", ".brevak.lock"};
    for (int i = 0; i < kMaxProfileFiles; ++i) {
        names.push_back(FileNameOf(ProfileRecordPath(i)));
        names.push_back(FileNameOf(ProfileTextPath(i)));
    }
    const std::string name = FileNameOf(path);
    const std::string folder = path.substr(0, path.size() - name.size());
    // A new file is one of ours by its name in our folder; an existing one by its identity, so
    // that another spelling of the folder or a link does not slip past.
    const bool ourFolder = fs_.SameFile(folder.empty() ? "." : folder, folder_);
    for (const std::string& own : names) {
        if ((ourFolder && name == own) || fs_.SameFile(path, folder_ + own))
            return true;
    }
    return false;
}

ImportResult ProfileStore::Import(const std::string& path)
{
    if (FileNameOf(path).find(".bin") == std::string::npos)
        return {ImportStatus::NotAProfileName, {}};
    if (!fs_.Exists(path)) {
        Trace("%s", kMissingRecord);
        return {ImportStatus::Missing, {}};
    }
    ImportResult result;
    std::string bytes;
    // The cap keeps a huge file from being read just to be refused.
    if (IoResult r = fs_.ReadFile(path, bytes, kRecordFileSize); !r) {
        result = r.code == EFBIG ? ImportResult{ImportStatus::WrongSize, {}}
                                 : ImportResult{ImportStatus::Unreadable, r.error};
    } else if (bytes.size() != kRecordFileSize) {
        result = {ImportStatus::WrongSize, {}};
    } else {
        uint8_t flag = 0;
        DecodeRecordFile(bytes, settings_.Working(), flag);
        Trace("Program First Run Flag:%d\nRead Size is: %d", flag, static_cast<int>(kRecordSize));
        // The imported record replaces a damaged one at the next save.
        damagedRecord_.clear();
    }
    if (result.status == ImportStatus::WrongSize)
        Trace("Profile file %s is not %zu bytes; not loaded.", path.c_str(), kRecordFileSize);
    // A file that is not a profile brings nothing in, not even labels, and no switch is skipped.
    if (result.status != ImportStatus::Imported)
        return result;
    const std::string labels = LabelPathFor(path);
    // Empty captions would be stored at the next Apply: the record's own functions name them.
    // A label file of another language has no section of ours: as good as none.
    if (!fs_.Exists(labels) || !ini_.Check(labels) || !ini_.HasSection(labels, labelSection_)) {
        Trace("Label file %s missing or unreadable; captions from the functions.", labels.c_str());
        result.labelsMissing = true;
        result.labelsPath = labels;
        labels_ = {};
        if (captionHook_) {
            const ButtonCaptions captions = captionHook_(settings_.Working());
            std::copy(captions.begin(), captions.end(), labels_.begin());
        }
    } else {
        ReadProfileTexts(labels);
    }
    RefreshWindow();
    return result;
}

void ProfileStore::TakeImported(const SettingsRecord& record, const LabelStrings& labels)
{
    settings_.Working() = record;
    // The imported record replaces a damaged one at the next save.
    damagedRecord_.clear();
    labels_ = labels;
    RefreshWindow();
}

IoResult ProfileStore::Export(const std::string& path)
{
    std::string target = path;
    if (FileNameOf(target).empty())
        return IoResult::Fail("No file name was given.", EINVAL);
    if (FileNameOf(target).find(".bin") == std::string::npos)
        target += ".bin";
    if (IoResult r = RefuseOwnFiles(target); !r)
        return r;
    // A record that could not be loaded is not in the working copy: exporting would write
    // whatever is there in its place.
    if (CurrentRecordDamaged())
        return IoResult::Fail("The profile file " + damagedRecord_ +
                                  " is damaged; nothing was exported. A reset or an import "
                                  "replaces it.",
                              EIO);
    const IoResult labels = WriteButtonLabels(LabelPathFor(target));
    const IoResult record = fs_.WriteFileAtomic(target, EncodeRecordFile(settings_.Working()));
    if (!record) {
        Trace("Error Code is: %d \n", record.code);
        return record;
    }
    Trace("Data num:%d BYTE -%d BYTE\n Struct size:%d BYTE", 1, 1, static_cast<int>(kRecordSize));
    // The working copy stays as it is: an export keeps the edits it wrote.
    return labels;
}

IoResult ProfileStore::RefuseOwnFiles(const std::string& target)
{
    for (const std::string& file : {target, LabelPathFor(target)}) {
        if (IsOwnFile(file))
            return IoResult::Fail(file + " is one of the program's own files in " + folder_ +
                                      "; nothing was written",
                                  EEXIST);
    }
    return IoResult::Ok();
}

IoResult ProfileStore::ExportSavedProfile(int line, const std::string& path)
{
    if (!ValidIndex(line))
        return NoSuchProfile(line);
    std::string target = path;
    if (FileNameOf(target).empty())
        return IoResult::Fail("No file name was given.", EINVAL);
    if (FileNameOf(target).find(".bin") == std::string::npos)
        target += ".bin";
    if (IoResult r = RefuseOwnFiles(target); !r)
        return r;
    const std::string source = ProfileRecordPath(line);
    std::string bytes;
    if (IoResult r = fs_.ReadFile(source, bytes); !r)
        return IoResult::Fail(source + ": " + r.error, r.code);
    SettingsRecord record{};
    uint8_t flag = 0;
    if (!DecodeRecordFile(bytes, record, flag))
        return IoResult::Fail("The profile file " + source + " is damaged; nothing was exported.",
                              EIO);
    std::vector<std::pair<std::string, std::string>> keys;
    for (int k = 1; k <= kButtonCount; ++k)
        keys.emplace_back(LabelKey(k),
                          ini_.GetString(ProfileTextPath(line), labelSection_, LabelKey(k)));
    const IoResult labels = ini_.WriteStrings(LabelPathFor(target), labelSection_, keys);
    if (IoResult r = fs_.WriteFileAtomic(target, EncodeRecordFile(record)); !r)
        return r;
    return labels;
}

void ProfileStore::ReadProfileTexts()
{
    ReadProfileTexts(textPath_);
}

void ProfileStore::ReadProfileTexts(const std::string& file)
{
    // An unknown language code once made the labels go to a section without a name; they are
    // the fallback language's now.
    const bool nameless = !fellBackFrom_.file.empty() && !labelSection_.empty() &&
                          !ini_.HasSection(file, labelSection_) && ini_.HasSection(file, "");
    const std::string& section = nameless ? std::string() : labelSection_;
    for (int k = 1; k <= kLabelCount; ++k)
        labels_[k - 1] = ini_.GetString(file, section, LabelKey(k));
}

IoResult ProfileStore::WriteButtonLabels()
{
    return WriteButtonLabels(textPath_);
}

IoResult ProfileStore::WriteButtonLabels(const std::string& file)
{
    return WriteButtonLabels(ini_, file);
}

IoResult ProfileStore::WriteButtonLabels(PrivateProfile& ini, const std::string& file)
{
    // A section without a name is no language's: nothing would ever read it back.
    if (labelSection_.empty())
        return IoResult::Fail("the interface language is not known, so the labels have no "
                              "section to go to",
                              EINVAL)
            .About(file, false);
    const ButtonCaptions captions = CurrentCaptions();
    std::vector<std::pair<std::string, std::string>> keys;
    for (int k = 1; k <= kButtonCount; ++k) keys.emplace_back(LabelKey(k), captions[k - 1]);
    return ini.WriteStrings(file, labelSection_, keys);
}

std::string ProfileStore::ReadLanguageCode()
{
    return ini_.GetString(textPath_, "Skins", "Lan");
}

IoResult ProfileStore::StartUp(
    const std::function<std::string(const std::string& code)>& sectionForCode)
{
    // Profile files a kill left half changed are made whole before anything reads them.
    if (writable_) {
        if (IoResult r = FinishFileChanges(fs_, folder_); !r)
            Trace("Unfinished profile changes not completed: %s", r.error.c_str());
    }
    LoadCurrentProfile();
    settings_.CommitAppliedCopy();
    fellBackFrom_ = {};
    std::string code = ReadLanguageCode();
    if (IoResult r = ini_.Check(textPath_); !r)
        fellBackFrom_ = {textPath_, {}, r.error, true};
    else if (!IsKnownLanguageCode(code))
        fellBackFrom_ = {textPath_, code, {}, false};
    if (!fellBackFrom_.file.empty()) {
        Trace("Language code \"%s\" of %s not used (%s); the interface is in %s", code.c_str(),
              textPath_.c_str(), fellBackFrom_.unreadable ? fellBackFrom_.why.c_str() : "unknown",
              fallbackLanguage_.c_str());
        code = fallbackLanguage_;
    }
    if (sectionForCode)
        SetLabelSection(sectionForCode(code));
    ReadProfileTexts();
    // Without a usable list the text path is still "str.ini": no first-use step may run on it.
    if (!settings_.UseBaseFiles() && !listProblem_)
        return listProblem_;
    bool stamped = false;
    const IoResult r = FirstUseCheck(false, stamped);
    // The defaults just stamped are the profile's content now; without this, leaving with
    // cancel would return to the empty record the program started with.
    if (stamped)
        settings_.CommitAppliedCopy();
    return r;
}

void ProfileStore::Reload()
{
    LoadCurrentProfile();
    ReadProfileTexts();
    RefreshWindow();
}

}  // namespace brevak
