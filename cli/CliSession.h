// What one run of brevakctl owns: files, profiles, the device link (hidraw or virtual devices),
// the clock, the uploader and the pointer settings, wired as the main program wires them.
#pragma once

#include <memory>
#include <string>

#include "device/DeviceLink.h"
#include "device/PointerSettings.h"
#include "device/Uploader.h"
#include "platform/Clock.h"
#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/DpiRules.h"
#include "profile/LanguageTable.h"
#include "profile/PanelHost.h"
#include "profile/ProfileStore.h"
#include "profile/SettingsStore.h"

namespace brevak {
class VirtualHidBackend;
}

namespace brevak::cli {

struct CliOptions;

// The captions a window would show: set from the profile texts, edited by `set button`, written
// back by Write button labels.
class CaptionHost final : public PanelHost {
public:
    void RefreshPanels() override {}
    void CloseProfileList() override {}
    void ShowMainPanels() override {}
    void SetCaptions(const LabelStrings& labels) override;
    ButtonCaptions Captions() const override { return captions_; }
    void SetCaption(int button, std::string caption) { captions_[button] = std::move(caption); }

private:
    ButtonCaptions captions_;
};

class CliSession {
public:
    explicit CliSession(const CliOptions& options);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // The data folder as resolved; empty when there is none (no HOME, no --data-dir).
    const std::string& DataFolder() const { return folder_; }
    // Creates a missing data folder and its base files, as the main program's first start does.
    IoResult Provision();
    // What the main program does next when it starts: Load current profile, commit the applied
    // copy, read the language and texts, the first-use check. The error is the first-use
    // check's save.
    IoResult StartUp();
    // Whether the current profile's record file was there to be read: a `set` on a working copy
    // that did not come from it would save a record the user never had. `why` names the file.
    bool CurrentRecordReadable(std::string& why);
    // Opens the devices (start-up order); the DPI scale follows what was found.
    void FindDevices();
    DpiScale Scale() const;

    FileSystem& Fs() { return *fs_; }
    PrivateProfile& Ini() { return *ini_; }
    SettingsStore& Settings() { return settings_; }
    SettingsRecord& Working() { return settings_.Working(); }
    ProfileStore& Profiles() { return *profiles_; }
    CaptionHost& Captions() { return host_; }
    const LanguageTable& Language() const { return language_; }
    HidBackend& Hid() { return *hid_; }
    DeviceLink& Link() { return *link_; }
    Uploader& GetUploader() { return *uploader_; }
    Clock& GetClock() { return *clock_; }
    PointerSettingsBackend& Pointer();
    // Re-encodes the twelve macro slots of `record` from the macro file.
    void BuildMacroSlots(SettingsRecord& record);

private:
    std::string folder_;
    std::string locale_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<FileSystem> fs_;
    std::unique_ptr<PrivateProfile> ini_;
    SettingsStore settings_;
    std::unique_ptr<ProfileStore> profiles_;
    CaptionHost host_;
    LanguageTable language_;
    std::unique_ptr<HidBackend> hid_;
    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<Uploader> uploader_;
    std::unique_ptr<PointerSettingsBackend> pointer_;
    bool devicesSearched_ = false;
};

}  // namespace brevak::cli
