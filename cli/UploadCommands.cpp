// apply and reset: the main window's Apply and factory reset, without a window.
#include <QJsonArray>
#include <cstdio>

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/SessionStart.h"
#include "device/PointerSettings.h"
#include "device/Uploader.h"
#include "device/WatchedDevice.h"

namespace brevak::cli {
namespace {

class ResetSteps final : public FactoryResetSteps {
public:
    explicit ResetSteps(CliSession& s) : s_(s) {}
    void SetUseBaseFiles(bool on) override { s_.Settings().SetUseBaseFiles(on); }
    void LoadCurrentProfile() override { s_.Profiles().LoadCurrentProfile(); }
    void ApplyFactoryDefaults() override { s_.Settings().ApplyFactoryDefaults(); }
    void ReadProfileTexts() override { s_.Profiles().ReadProfileTexts(); }

private:
    CliSession& s_;
};

QString DeviceWords(const std::string& name)
{
    return name == "pad" ? QStringLiteral("the pad") : QStringLiteral("the %1 mouse").arg(Q(name));
}

// The device part and everything Apply does after it: save, labels, commit, pointer settings.
void ApplyRecord(Cli& cli, CliSession& s, const QString& running, const QString& done)
{
    DeviceLink& link = s.Link();
    const SettingsRecord snapshot = s.Working();
    const UploadTargets targets = link.Targets();
    UploadWatch watch;
    const bool progress = cli.ShowProgress();
    const auto onStep = [&](const UploadProgress& p) {
        watch.step = p;
        if (!progress)
            return;
        std::printf("\r\033[K%s: step %d of %d, %s", qPrintable(running), p.step, p.total,
                    p.name.c_str());
        std::fflush(stdout);
    };
    // Always whole (as with --full): this process cannot know what the devices hold.
    const UploadResult result =
        s.GetUploader().ApplySettings(WatchTargets(targets, watch), snapshot, onStep);
    if (targets.command10800 || targets.command3360 || targets.pad)
        cli.TellDevicesWritten();
    if (progress && Uploader::StepCount(targets) > 0) {
        std::printf("\r\033[K");
        std::fflush(stdout);
    }

    QJsonArray reached;
    if (targets.command10800)
        reached.append("10800");
    if (targets.command3360)
        reached.append("3360");
    if (targets.pad)
        reached.append("pad");

    ProfileStore& profiles = s.Profiles();
    bool saved = true;
    if (IoResult r = profiles.SaveCurrentProfile(); !r) {
        cli.Fail(kExitFile, FileFailure(r, profiles.RecordPath()));
        saved = false;
    }
    if (IoResult r = profiles.WriteButtonLabels(); !r) {
        cli.Fail(kExitFile, FileFailure(r, profiles.TextPath()));
        saved = false;
    }
    s.Settings().Applied() = snapshot;
    ApplyPointerSettings(snapshot, s.Pointer());

    if (!link.AnyMouseConnected()) {
        cli.Fail(
            kExitNoMouse,
            QStringLiteral("No mouse is connected: the profile was %1 and the pointer settings "
                           "applied, but nothing reached the mouse. Connect it and run "
                           "brevakctl apply.")
                .arg(saved ? "saved" : "not saved"));
    }
    if (!result.Ok()) {
        QString where;
        if (watch.firstFailure) {
            const UploadFailure& f = *watch.firstFailure;
            where = QStringLiteral("%1 failed at step %2 of %3 (%4)")
                        .arg(DeviceWords(f.device))
                        .arg(f.step.step)
                        .arg(f.step.total)
                        .arg(Q(f.step.name));
        } else {
            where = QStringLiteral("a device gave short answers");
        }
        cli.Fail(kExitTransfer, QStringLiteral("%1 of %2 transfers failed: %3. Check the cable and "
                                               "run the command again.")
                                    .arg(result.failedTransfers)
                                    .arg(result.transfers)
                                    .arg(where));
    }
    QJsonObject& out = cli.Object();
    out.insert("devices", reached);
    out.insert("transfers", result.transfers);
    out.insert("failedTransfers", result.failedTransfers);
    out.insert("profile", s.Settings().CurrentProfile() + 1);
    out.insert("saved", saved);
    out.insert("pointerBackend", Q(s.Pointer().Name()));
    if (!reached.isEmpty() && result.Ok()) {
        QStringList names;
        for (const QJsonValue& d : reached) names << d.toString();
        const int profile = s.Settings().CurrentProfile() + 1;
        const QString stored =
            saved ? QStringLiteral("profile %1 saved").arg(profile)
                  : QStringLiteral("profile %1 could not be saved (see above)").arg(profile);
        cli.Print(QStringLiteral("%1 to %2 (%3 transfers); %4.\n")
                      .arg(done)
                      .arg(names.join(", "))
                      .arg(result.transfers)
                      .arg(stored));
    }
}

}  // namespace

void CmdApply(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl apply [--profile N] [--full]"));
        return;
    }
    if (cli.RefusedWhileRunning())
        return;
    CliSession s(cli.Options());
    s.FindDevices();
    if (!StartSession(cli, s))
        return;
    ProfileStore& profiles = s.Profiles();
    if (const auto wanted = cli.Options().profile;
        wanted && *wanted - 1 != s.Settings().CurrentProfile()) {
        const int line = *wanted - 1;
        if (!profiles.LoadProfileRecord(line)) {
            cli.Fail(kExitFile, QStringLiteral("Profile %1 has no readable record file (%2)")
                                    .arg(*wanted)
                                    .arg(Q(profiles.ProfileRecordPath(line))));
            return;
        }
        s.Settings().SetCurrentProfile(static_cast<uint8_t>(line));
        profiles.ReadProfileTexts();
        s.Captions().SetCaptions(profiles.Labels());
    }
    if (RefusedDamagedRecord(cli, s))
        return;
    s.BuildMacroSlots(s.Working());
    ApplyRecord(cli, s, QStringLiteral("Applying"), QStringLiteral("Applied"));
}

void CmdReset(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl reset"));
        return;
    }
    if (cli.RefusedWhileRunning())
        return;
    CliSession s(cli.Options());
    s.FindDevices();
    if (!StartSession(cli, s))
        return;
    ResetSteps steps(s);
    BeginFactoryReset(s.Working(), steps);
    // The captions follow the base labels just read, as the window shows them after a reset.
    s.Captions().SetCaptions(s.Profiles().Labels());
    ApplyRecord(cli, s, QStringLiteral("Resetting"), QStringLiteral("Factory settings applied"));
    FinishFactoryReset(steps);
}

}  // namespace brevak::cli
