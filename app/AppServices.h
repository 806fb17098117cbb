// The objects a run of the main program owns below its window: files, profiles, the device
// link with its HID backend (real or virtual), the clock, the pointer settings and the skins.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/DeviceLink.h"
#include "device/MacroSendMemory.h"
#include "device/PointerSettings.h"
#include "device/Uploader.h"
#include "platform/Clock.h"
#include "platform/fs/DataFolderLock.h"
#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/ProfileStore.h"
#include "profile/SettingsStore.h"

namespace brevak {

class VirtualHidBackend;

struct AppServicesConfig {
    std::string dataFolder;  // ends with '/'
    std::string locale;      // picks the language of a new data folder
    bool simulate = false;   // virtual devices instead of hidraw
    bool sim10800 = false;
    bool sim3360 = false;
    bool simPad = false;
    bool virtualTime = false;  // virtual devices only: waits pass without sleeping
    std::string wireLog;
    // Null: the desktop's own backend is chosen at run time.
    std::unique_ptr<PointerSettingsBackend> pointer;
};

class AppServices {
public:
    explicit AppServices(AppServicesConfig config);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // Creates the data folder and its base files when missing (first start).
    IoResult Provision();
    // Holds the data folder's run lock for the life of the services, so commands started from
    // any environment see the program; fails with `holder` when another program holds it.
    IoResult HoldRunLock(LockHolder& holder);
    // The data folder's locks; every write through Fs() takes its writer lock.
    DataFolderLock& FolderLock() { return *folderLock_; }

    Clock& GetClock() { return *clock_; }
    FileSystem& Fs() { return *fs_; }
    PrivateProfile& Ini() { return *ini_; }
    SettingsStore& Settings() { return settings_; }
    ProfileStore& Profiles() { return *profiles_; }
    HidBackend& Hid() { return *hid_; }
    DeviceLink& Link() { return *link_; }
    Uploader& GetUploader() { return *uploader_; }
    // What each mouse variant took with the macro command during its present connection.
    MacroSendMemory& MacroMemory() { return macroMemory_; }
    PointerSettingsBackend& Pointer() { return *pointer_; }
    // The virtual devices, or null on real hardware.
    VirtualHidBackend* Sim() { return sim_; }
    const AppServicesConfig& Config() const { return config_; }
    // Re-encodes the twelve macro slots of `record` from the macro file and points its macro
    // buttons at the macros their captions name (Apply passes the window's captions).
    void BuildMacroSlots(SettingsRecord& record, const ButtonCaptions& captions);
    // The same after a profile load, with the captions stored in the profile's label file.
    void BuildMacroSlots(SettingsRecord& record);

private:
    AppServicesConfig config_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<DataFolderLock> folderLock_;
    std::unique_ptr<FileSystem> disk_;
    std::unique_ptr<FileSystem> fs_;
    std::unique_ptr<PrivateProfile> ini_;
    SettingsStore settings_;
    std::unique_ptr<ProfileStore> profiles_;
    std::unique_ptr<HidBackend> hid_;
    VirtualHidBackend* sim_ = nullptr;
    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<Uploader> uploader_;
    MacroSendMemory macroMemory_;
    std::unique_ptr<PointerSettingsBackend> pointer_;
};

}  // namespace brevak
