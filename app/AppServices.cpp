#include "app/AppServices.h"

#include "macro/MacroSlotButtons.h"
#include "platform/fs/LockedFileSystem.h"
#include "platform/fs/PosixFileSystem.h"
#include "platform/hid/LinuxHidBackend.h"
#include "platform/pointer/PointerBackends.h"
#include "profile/Provisioning.h"
#include "sim/VirtualHidBackend.h"

namespace brevak {

AppServices::AppServices(AppServicesConfig config) : config_(std::move(config))
{
    if (config_.simulate && config_.virtualTime) {
        clock_ = std::make_unique<VirtualClock>();
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    folderLock_ = std::make_unique<DataFolderLock>(config_.dataFolder);
    disk_ = std::make_unique<PosixFileSystem>();
    fs_ = std::make_unique<LockedFileSystem>(*disk_, *folderLock_);
    ini_ = std::make_unique<PrivateProfile>(*fs_);
    profiles_ = std::make_unique<ProfileStore>(config_.dataFolder, *fs_, settings_);
    profiles_->SetMacroHook([this](SettingsRecord& r) { BuildMacroSlots(r); });
    if (config_.simulate) {
        auto sim = std::make_unique<VirtualHidBackend>(*clock_);
        if (!config_.wireLog.empty())
            sim->SetWireLog(config_.wireLog);
        if (config_.sim10800)
            sim->Plug(SimDevice::Mouse10800);
        if (config_.sim3360)
            sim->Plug(SimDevice::Mouse3360);
        if (config_.simPad)
            sim->Plug(SimDevice::Pad);
        sim_ = sim.get();
        hid_ = std::move(sim);
    } else {
        hid_ = std::make_unique<LinuxHidBackend>();
    }
    link_ = std::make_unique<DeviceLink>(*hid_);
    uploader_ = std::make_unique<Uploader>(*clock_, settings_.Image());
    pointer_ = config_.pointer ? std::move(config_.pointer) : CreatePointerSettingsBackend();
}

AppServices::~AppServices()
{
    link_->CloseAll();
}

IoResult AppServices::Provision()
{
    return ProvisionDataFolder(*fs_, config_.dataFolder, config_.locale);
}

void AppServices::BuildMacroSlots(SettingsRecord& record, const ButtonCaptions& captions)
{
    RebuildMacros(*ini_, profiles_->MacroFilePath(), captions, record);
}

IoResult AppServices::HoldRunLock(LockHolder& holder)
{
    return folderLock_->HoldRunLock(holder);
}

void AppServices::BuildMacroSlots(SettingsRecord& record)
{
    BuildMacroSlots(record,
                    ReadStoredCaptions(*ini_, profiles_->TextPath(), profiles_->LabelSection()));
}

}  // namespace brevak
