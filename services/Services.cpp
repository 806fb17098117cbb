/*
 * Builds the objects of one run in dependency order: clock, file system, ini access and profile
 * store, HID backend, then the link and uploader that work on them. The profile store gets a hook
 * that leads back into BuildMacroSlots, which reads captions and the macro file through the same
 * ini object. The pointer backend alone may be created later, on first use.
 */
#include "services/Services.h"

#include "macro/MacroSlotButtons.h"
#include "platform/Trace.h"
#include "platform/fs/LockedFileSystem.h"
#include "platform/fs/PosixFileSystem.h"
#include "platform/hid/LinuxHidBackend.h"
#include "platform/pointer/PointerBackends.h"
#include "profile/Provisioning.h"
#include "profile/ProvisioningTexts.h"
#include "sim/VirtualHidBackend.h"

namespace brevak {

Services::Services(ServicesConfig config) : config_(std::move(config))
{
    // Both options are needed: virtualTime without simulate still gets the system clock, as real
    // devices need real waits.
    if (config_.simulate && config_.virtualTime) {
        clock_ = std::make_unique<VirtualClock>();
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    disk_ = std::make_unique<PosixFileSystem>();
    fs_ = disk_.get();
    // fs_ must be redirected before ini_ and profiles_ are built below, since they are handed *fs_
    // at construction and would otherwise go straight to the disk without the lock.
    if (config_.lockEachWrite) {
        folderLock_ = std::make_unique<DataFolderLock>(config_.dataFolder);
        lockedFs_ = std::make_unique<LockedFileSystem>(*disk_, *folderLock_);
        fs_ = lockedFs_.get();
    }
    ini_ = std::make_unique<PrivateProfile>(*fs_);
    profiles_ = std::make_unique<ProfileStore>(config_.dataFolder, *fs_, settings_);
    profiles_->SetMacroHook([this](SettingsRecord& r) { BuildMacroSlots(r); });
    profiles_->SetFallbackLanguage(LanguageCodeForLocale(config_.locale));

    // The virtual devices as the options ask for them.
    if (config_.simulate) {
        auto sim = std::make_unique<VirtualHidBackend>(*clock_);
        if (!config_.wireLog.empty())
            sim->SetWireLog(config_.wireLog);
        if (config_.setUpSim)
            config_.setUpSim(*sim);
        if (config_.sim10800)
            sim->Plug(SimDevice::Mouse10800);
        if (config_.sim3360)
            sim->Plug(SimDevice::Mouse3360);
        if (config_.simPad)
            sim->Plug(SimDevice::Pad);
        // The raw pointer is taken before the move, which leaves sim null. hid_ owns the backend;
        // sim_ only gives access to its simulator functions.
        sim_ = sim.get();
        hid_ = std::move(sim);
    } else {
        hid_ = std::make_unique<LinuxHidBackend>();
    }
    link_ = std::make_unique<DeviceLink>(*hid_);
    uploader_ = std::make_unique<Uploader>(*clock_, settings_.Image());
    pointer_ = std::move(config_.pointer);
}

Services::~Services()
{
    // The destructor body runs before any member is destroyed, so the link and the HID backend
    // behind it still exist here.
    link_->CloseAll();
}

IoResult Services::Provision()
{
    return ProvisionDataFolder(Fs(), config_.dataFolder, config_.locale);
}

PointerSettingsBackend& Services::Pointer()
{
    // Chosen on first use: most commands never touch the desktop's settings.
    if (!pointer_)
        pointer_ = CreatePointerSettingsBackend();
    return *pointer_;
}

void Services::BuildMacroSlots(SettingsRecord& record, const ButtonCaptions& captions)
{
    const std::string path = profiles_->MacroFilePath();
    // A macro file that cannot be read is no empty one: the slots the record holds stay.
    macroFileProblem_ = ini_->Check(path);
    if (!macroFileProblem_) {
        Trace("Macro file %s unreadable (%s); macro slots kept", path.c_str(),
              macroFileProblem_.error.c_str());
        return;
    }
    RebuildMacros(*ini_, path, captions, record);
}

void Services::BuildMacroSlots(SettingsRecord& record)
{
    BuildMacroSlots(record,
                    ReadStoredCaptions(*ini_, profiles_->TextPath(), profiles_->LabelSection()));
}

}  // namespace brevak
