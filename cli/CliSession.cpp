#include "cli/CliSession.h"

#include "cli/CliOptions.h"
#include "macro/StoredCaptions.h"
#include "platform/desktop/Locale.h"
#include "platform/fs/DataFolder.h"
#include "profile/RecordFile.h"
#include "sim/VirtualHidBackend.h"

namespace brevak::cli {

void CaptionHost::SetCaptions(const LabelStrings& labels)
{
    for (int i = 0; i < kButtonCount; ++i) captions_[i] = labels[i];
}

namespace {

ServicesConfig ConfigFor(const CliOptions& options)
{
    ServicesConfig c;
    c.dataFolder = ResolveDataFolder(options.dataDir.toStdString());
    c.locale = CurrentLocaleName();
    // The virtual devices as the options ask for them.
    c.simulate = options.simulate;
    c.sim10800 = options.sim10800;
    c.sim3360 = options.sim3360;
    c.simPad = options.simPad;
    c.virtualTime = options.noWaits;
    c.wireLog = options.wireLog.toStdString();
    // --sim-fail was checked with the options: a value that does not parse is not here.
    c.setUpSim = [fail = options.simFail.toStdString()](VirtualHidBackend& sim) {
        SimCommandFault fault;
        std::string unused;
        if (ParseSimCommandFault(fail, fault, unused))
            sim.FailCommand(fault);
    };
    // Writes need no lock of their own: Cli holds the writer lock for the whole run.
    c.lockEachWrite = false;
    return c;
}

}  // namespace

CliSession::CliSession(const CliOptions& options) : services_(ConfigFor(options))
{
    Profiles().SetCaptionHook([this](const SettingsRecord& r) {
        return StoredButtonCaptions(r, language_, Ini(), Profiles().MacroFilePath());
    });
}

CliSession::~CliSession() = default;

IoResult CliSession::Provision()
{
    if (DataFolder().empty())
        return IoResult::Fail("No data folder: set XDG_CONFIG_HOME or HOME, or use --data-dir");
    return services_.Provision();
}

IoResult CliSession::StartUp()
{
    const IoResult started = Profiles().StartUp([this](const std::string& code) {
        language_ = LanguageTable(code);
        return language_.Text(TextId::TextIniSection);
    });
    host_.SetCaptions(Profiles().Labels());
    Profiles().SetPanelHost(&host_);
    return started;
}

bool CliSession::CurrentRecordReadable(std::string& why)
{
    const std::string& path = Profiles().RecordPath();
    std::string bytes;
    if (IoResult r = Fs().ReadFile(path, bytes); !r) {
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
    Link().FindAll();
}

DpiScale CliSession::Scale() const
{
    if (scale_)
        return *scale_;
    const DeviceLink& link = services_.Link();
    return ScaleForVariants(link.IsConnected(MouseVariant::Mouse10800),
                            link.IsConnected(MouseVariant::Mouse3360));
}

}  // namespace brevak::cli
