#include "cli/CliSession.h"

#include "cli/CliOptions.h"
#include "macro/MacroSlotButtons.h"
#include "macro/StoredCaptions.h"
#include "platform/desktop/Locale.h"
#include "platform/fs/DataFolder.h"
#include "platform/fs/PosixFileSystem.h"
#include "platform/hid/LinuxHidBackend.h"
#include "platform/pointer/PointerBackends.h"
#include "profile/Provisioning.h"
#include "profile/RecordFile.h"
#include "sim/VirtualHidBackend.h"

namespace brevak::cli {

void CaptionHost::SetCaptions(const LabelStrings& labels)
{
    for (int i = 0; i < kButtonCount; ++i) captions_[i] = labels[i];
}

CliSession::CliSession(const CliOptions& options)
    : folder_(ResolveDataFolder(options.dataDir.toStdString())), locale_(CurrentLocaleName())
{
    if (options.simulate && options.noWaits) {
        clock_ = std::make_unique<VirtualClock>();
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    fs_ = std::make_unique<PosixFileSystem>();
    ini_ = std::make_unique<PrivateProfile>(*fs_);
    profiles_ = std::make_unique<ProfileStore>(folder_, *fs_, settings_);
    profiles_->SetMacroHook([this](SettingsRecord& r) { BuildMacroSlots(r); });
    profiles_->SetCaptionHook([this](const SettingsRecord& r) {
        return StoredButtonCaptions(r, language_, *ini_, profiles_->MacroFilePath());
    });
    if (options.simulate) {
        auto sim = std::make_unique<VirtualHidBackend>(*clock_);
        if (!options.wireLog.isEmpty())
            sim->SetWireLog(options.wireLog.toStdString());
        SimCommandFault fault;
        std::string unused;
        if (ParseSimCommandFault(options.simFail.toStdString(), fault, unused))
            sim->FailCommand(fault);
        if (options.sim10800)
            sim->Plug(SimDevice::Mouse10800);
        if (options.sim3360)
            sim->Plug(SimDevice::Mouse3360);
        if (options.simPad)
            sim->Plug(SimDevice::Pad);
        hid_ = std::move(sim);
    } else {
        hid_ = std::make_unique<LinuxHidBackend>();
    }
    link_ = std::make_unique<DeviceLink>(*hid_);
    uploader_ = std::make_unique<Uploader>(*clock_, settings_.Image());
}

CliSession::~CliSession()
{
    link_->CloseAll();
}

IoResult CliSession::Provision()
{
    if (folder_.empty())
        return IoResult::Fail("No data folder: set XDG_CONFIG_HOME or HOME, or use --data-dir");
    return ProvisionDataFolder(*fs_, folder_, locale_);
}

IoResult CliSession::StartUp()
{
    const IoResult started = profiles_->StartUp([this](const std::string& code) {
        language_ = LanguageTable(code);
        return language_.Text(TextId::TextIniSection);
    });
    host_.SetCaptions(profiles_->Labels());
    profiles_->SetPanelHost(&host_);
    return started;
}

bool CliSession::CurrentRecordReadable(std::string& why)
{
    const std::string& path = profiles_->RecordPath();
    std::string bytes;
    if (IoResult r = fs_->ReadFile(path, bytes); !r) {
        why = "Cannot read " + path + ": " + r.error;
        return false;
    }
    SettingsRecord scratch{};
    uint8_t flag = 0;
    if (!DecodeRecordFile(bytes, scratch, flag)) {
        why = path + " is damaged (" + std::to_string(bytes.size()) + " bytes, " +
              std::to_string(kRecordFileSize) + " expected)";
        return false;
    }
    return true;
}

void CliSession::FindDevices()
{
    if (devicesSearched_)
        return;
    devicesSearched_ = true;
    // The device image of a new store is already clear, as start-up leaves it after a search.
    link_->FindAll();
}

DpiScale CliSession::Scale() const
{
    return ScaleForVariants(link_->IsConnected(MouseVariant::Mouse10800),
                            link_->IsConnected(MouseVariant::Mouse3360));
}

PointerSettingsBackend& CliSession::Pointer()
{
    // Chosen on first use: most commands never touch the desktop's settings.
    if (!pointer_)
        pointer_ = CreatePointerSettingsBackend();
    return *pointer_;
}

void CliSession::BuildMacroSlots(SettingsRecord& record)
{
    RebuildMacros(*ini_, profiles_->MacroFilePath(),
                  ReadStoredCaptions(*ini_, profiles_->TextPath(), profiles_->LabelSection()),
                  record);
}

}  // namespace brevak::cli
