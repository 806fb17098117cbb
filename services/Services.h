// What one run of the main program or of brevakctl owns below its windows or commands: the
// data files and profiles, the device link with its HID backend (hidraw or the virtual
// devices), the clock, the uploader, the desktop's pointer settings and the memory of what
// each device took. Both programs build it here, the same way.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/DeviceLink.h"
#include "device/DeviceMemory.h"
#include "device/PointerSettings.h"
#include "device/Uploader.h"
#include "platform/Clock.h"
#include "platform/fs/DataFolderLock.h"
#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/PanelHost.h"
#include "profile/ProfileStore.h"
#include "profile/SettingsStore.h"

namespace brevak {

class VirtualHidBackend;

struct ServicesConfig {
    std::string dataFolder;  // ends with '/'
    std::string locale;      // picks the language of a new data folder
    bool simulate = false;   // virtual devices instead of hidraw
    bool sim10800 = false;
    bool sim3360 = false;
    bool simPad = false;
    bool virtualTime = false;  // virtual devices only: waits pass without sleeping
    std::string wireLog;
    // Runs once on the virtual devices, before the ones asked for are plugged.
    std::function<void(VirtualHidBackend&)> setUpSim;
    // Every write takes the data folder's writer lock for its own length: the main program,
    // which runs for hours beside commands. Without, the caller holds that lock itself for as
    // long as it writes (brevakctl, for its whole run).
    bool lockEachWrite = false;
    // Null: the desktop's own backend, chosen on first use.
    std::unique_ptr<PointerSettingsBackend> pointer;
};

class Services {
public:
    explicit Services(ServicesConfig config);
    ~Services();  // closes every device handle
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Creates the data folder and its base files when missing (first start).
    IoResult Provision();
    // The data folder's locks; null unless every write takes them (lockEachWrite).
    DataFolderLock* FolderLock() { return folderLock_.get(); }

    const std::string& DataFolder() const { return config_.dataFolder; }
    Clock& GetClock() { return *clock_; }
    FileSystem& Fs() { return *fs_; }
    PrivateProfile& Ini() { return *ini_; }
    SettingsStore& Settings() { return settings_; }
    ProfileStore& Profiles() { return *profiles_; }
    HidBackend& Hid() { return *hid_; }
    DeviceLink& Link() { return *link_; }
    const DeviceLink& Link() const { return *link_; }
    Uploader& GetUploader() { return *uploader_; }
    // What each device took, step by step, during its present connection.
    DeviceMemory& Memory() { return memory_; }
    PointerSettingsBackend& Pointer();
    // The virtual devices, or null on real hardware.
    VirtualHidBackend* Sim() { return sim_; }
    // Re-encodes the twelve macro slots of `record` from the macro file and points its macro
    // buttons at the macros their captions name (Apply passes the window's captions).
    void BuildMacroSlots(SettingsRecord& record, const ButtonCaptions& captions);
    // The same after a profile load, with the captions stored in the profile's label file.
    void BuildMacroSlots(SettingsRecord& record);
    // Why the last BuildMacroSlots kept the record's macro slots: the macro file exists but
    // cannot be read or holds no text (names the file). Ok otherwise.
    const IoResult& MacroFileProblem() const { return macroFileProblem_; }

private:
    ServicesConfig config_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<DataFolderLock> folderLock_;
    std::unique_ptr<FileSystem> disk_;
    std::unique_ptr<FileSystem> lockedFs_;
    FileSystem* fs_ = nullptr;  // disk_ or lockedFs_
    std::unique_ptr<PrivateProfile> ini_;
    SettingsStore settings_;
    std::unique_ptr<ProfileStore> profiles_;
    std::unique_ptr<HidBackend> hid_;
    VirtualHidBackend* sim_ = nullptr;
    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<Uploader> uploader_;
    DeviceMemory memory_;
    std::unique_ptr<PointerSettingsBackend> pointer_;
    IoResult macroFileProblem_;
};

}  // namespace brevak
