// apply and reset: the main window's Apply and factory reset, without a window.
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QJsonArray>
#include <cstdio>
#include <functional>
#include <optional>

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/SessionStart.h"
#include "cli/UploadSteps.h"
#include "device/PointerSettings.h"
#include "device/Uploader.h"
#include "device/WatchedDevice.h"
#include "platform/qt/ManagerBus.h"

namespace brevak::cli {
namespace {

// Lets BeginFactoryReset and FinishFactoryReset work on this session's settings and profile store.
// It holds a reference, so the session must outlive it.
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
    // Any name but "pad" is worded as a mouse: "3360" gives "the 3360 mouse".
    return name == "pad" ? QStringLiteral("the pad") : QStringLiteral("the %1 mouse").arg(Q(name));
}

// What an upload did, from this process or from the running main program.
struct UploadSummary {
    QStringList devices;  // "10800", "3360", "pad": the devices it was sent to
    int transfers = 0;
    int failedTransfers = 0;
    // Can be empty although failedTransfers is above 0; ReportUpload then speaks of short answers
    // instead of naming a step.
    std::optional<UploadFailure> firstFailure;
    // Counted from 1, as the user types it.
    int profile = 0;
    // False as soon as the record, or in a local upload the button labels, could not be written.
    bool saved = true;
    QString pointerBackend;
    QStringList denied;  // nodes of a plugged-in mouse that this user may not open
};

// Exit codes, messages and the JSON fields of an upload: one wording for both ways.
void ReportUpload(Cli& cli, const UploadSummary& u, const QString& done)
{
    // The pad does not count as a mouse: an upload that reached the pad alone still ends with
    // kExitNoMouse.
    const bool mouse =
        u.devices.contains(QLatin1String("10800")) || u.devices.contains(QLatin1String("3360"));
    // A plugged-in mouse that may not be opened needs other advice than a missing one, so it is
    // tested first.
    if (!mouse && !u.denied.isEmpty()) {
        cli.Fail(kExitNoMouse,
                 QStringLiteral("%1, then run brevakctl apply. The profile was %2 and the "
                                "pointer settings applied, but nothing reached the mouse.")
                     .arg(MouseDeniedWords(u.denied), u.saved ? "saved" : "not saved"));
    } else if (!mouse) {
        cli.Fail(
            kExitNoMouse,
            QStringLiteral("No mouse is connected: the profile was %1 and the pointer settings "
                           "applied, but nothing reached the mouse. Connect it and run "
                           "brevakctl apply.")
                .arg(u.saved ? "saved" : "not saved"));
    }
    // Not an else branch: without a mouse the pad's transfers can fail too, and then both messages
    // are given.
    if (u.failedTransfers > 0) {
        QString where;
        if (u.firstFailure) {
            const UploadFailure& f = *u.firstFailure;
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
                                    .arg(u.failedTransfers)
                                    .arg(u.transfers)
                                    .arg(where));
    }
    // The JSON fields are filled in after failures as well, so a script can see how far the upload
    // got.
    QJsonObject& out = cli.Object();
    out.insert("devices", QJsonArray::fromStringList(u.devices));
    out.insert("transfers", u.transfers);
    out.insert("failedTransfers", u.failedTransfers);
    out.insert("profile", u.profile);
    out.insert("saved", u.saved);
    out.insert("pointerBackend", u.pointerBackend);
    if (!mouse)
        out.insert("denied", QJsonArray::fromStringList(u.denied));
    // Needs at least one device and no failed transfer. An unsaved profile does not suppress the
    // line, because the devices did take the settings; the wording changes instead. With the pad
    // alone this line is printed in addition to the no-mouse failure.
    if (!u.devices.isEmpty() && u.failedTransfers == 0) {
        const QString stored =
            u.saved ? QStringLiteral("profile %1 saved").arg(u.profile)
                    : QStringLiteral("profile %1 could not be saved (see above)").arg(u.profile);
        cli.Print(QStringLiteral("%1 to %2 (%3 transfers); %4.\n")
                      .arg(done)
                      .arg(u.devices.join(", "))
                      .arg(u.transfers)
                      .arg(stored));
    }
}

// The device part and everything Apply does after it: save, labels, commit, pointer settings.
void ApplyRecord(Cli& cli, CliSession& s, const QString& running, const QString& done)
{
    DeviceLink& link = s.Link();
    // A copy: the upload, the Applied record and the pointer settings below all get these same
    // values.
    const SettingsRecord snapshot = s.Working();
    // Taken once, so the upload, the device list and the check for denied nodes agree on what was
    // connected, even if a device goes away meanwhile.
    const UploadTargets targets = link.Targets();
    UploadWatch watch;
    const bool progress = cli.ShowProgress();
    const auto onStep = [&](const UploadProgress& p) {
        // Noted before the progress test, so the watch knows the current step when nothing is
        // shown as well.
        watch.step = p;
        if (!progress)
            return;
        // The carriage return and the erase sequence redraw one line in place; without the erase,
        // a shorter step name would leave the end of a longer one behind.
        std::printf("\r\033[K%s: step %d of %d, %s", qPrintable(running), p.step, p.total,
                    p.name.c_str());
        // There is no newline to push the text out, so it is flushed by hand.
        std::fflush(stdout);
    };
    // Always whole (as with --full): this process cannot know what the devices hold.
    const UploadResult result =
        s.GetUploader().ApplySettings(WatchTargets(targets, watch), snapshot, onStep);
    // Depends on what was addressed, not on success: a failed transfer may have changed a device
    // too.
    if (targets.command10800 || targets.command3360 || targets.pad)
        cli.TellDevicesWritten();
    // Erases the progress line, so that the messages after it start on a clean one. With no steps
    // there was no line to erase.
    if (progress && Uploader::StepCount(targets) > 0) {
        std::printf("\r\033[K");
        std::fflush(stdout);
    }

    // Lists the devices addressed, including those whose transfers failed; ReportUpload tells the
    // failures separately.
    UploadSummary u;
    if (targets.command10800)
        u.devices << QStringLiteral("10800");
    if (targets.command3360)
        u.devices << QStringLiteral("3360");
    if (targets.pad)
        u.devices << QStringLiteral("pad");

    // Saving follows the upload whatever its result, and the labels are tried even if the record
    // could not be written. Each failure is reported with its own path, and either one clears
    // `saved`.
    ProfileStore& profiles = s.Profiles();
    if (IoResult r = profiles.SaveCurrentProfile(); !r) {
        cli.Fail(kExitFile, FileFailure(r, profiles.RecordPath()));
        u.saved = false;
    }
    if (IoResult r = profiles.WriteButtonLabels(); !r) {
        cli.Fail(kExitFile, FileFailure(r, profiles.TextPath()));
        u.saved = false;
    }
    s.Settings().Applied() = snapshot;
    ApplyPointerSettings(snapshot, s.Pointer());

    u.transfers = result.transfers;
    u.failedTransfers = result.failedTransfers;
    u.firstFailure = watch.firstFailure;
    // The settings count profiles from 0, the report from 1: index 2 is reported as profile 3.
    u.profile = s.Settings().CurrentProfile() + 1;
    u.pointerBackend = Q(s.Pointer().Name());
    // The denied nodes matter when no mouse was reached, so the devices are enumerated again in
    // that case alone.
    if (!targets.command10800 && !targets.command3360)
        for (const std::string& path : link.DeniedMousePaths()) u.denied << Q(path);
    ReportUpload(cli, u, done);
}

// An upload the running main program did for `method` (SwitchProfile with `line`, Apply,
// Reset): its report, worded as ours. `taken` runs first when the program did the work (it may
// still have failed).
void UploadThroughProgram(Cli& cli, const QString& method, uint line, const QString& done,
                          const std::function<void()>& taken = {})
{
    const QDBusMessage reply = cli.CallProgram(QStringLiteral("Upload"), {method, line},
                                               QString::fromLatin1(kManagerPrivateInterface));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Failed before anything was sent is the profile files; the rest was told already.
        if (ManagerClient::ErrorKind(reply) == QLatin1String("Failed"))
            cli.Fail(kExitFile, reply.errorMessage());
        // With an error reply there is no report to word, and `taken` does not run: nothing may be
        // told as done.
        return;
    }
    const QVariant report = reply.arguments().value(0);
    // A map in a D-Bus reply usually arrives as a QDBusArgument that has to be unpacked first; a
    // plain map variant is converted directly.
    const QVariantMap last = report.canConvert<QDBusArgument>()
                                 ? qdbus_cast<QVariantMap>(report.value<QDBusArgument>())
                                 : report.toMap();
    // Before ReportUpload, so the line on the new current profile comes ahead of the line on the
    // upload.
    if (taken)
        taken();
    UploadSummary u;
    u.devices = last.value("devices").toStringList();
    u.transfers = last.value("transfers").toInt();
    u.failedTransfers = last.value("failedTransfers").toInt();
    // The program sends its first failure as separate flat fields. An empty device name means that
    // it named none, and firstFailure stays empty.
    if (const QString device = last.value("failedDevice").toString(); !device.isEmpty()) {
        UploadFailure f;
        f.device = device.toStdString();
        f.step.step = last.value("failedStep").toInt();
        f.step.total = last.value("failedSteps").toInt();
        f.step.name = last.value("failedStepName").toString().toStdString();
        u.firstFailure = f;
    }
    u.profile = last.value("profile").toInt();
    u.saved = last.value("saved").toBool();
    // The file failure is told here because the summary carries no error text, just the flag that
    // ReportUpload words.
    if (!u.saved)
        cli.Fail(kExitFile,
                 QStringLiteral("Cannot write %1").arg(last.value("saveError").toString()));
    u.pointerBackend = last.value("pointerBackend").toString();
    u.denied = last.value("denied").toStringList();
    ReportUpload(cli, u, done);
}

}  // namespace

void ApplySwitched(Cli& cli, CliSession& s)
{
    // Checked before anything is sent, since ApplyRecord would both upload the record and save it.
    if (RefusedDamagedRecord(cli, s))
        return;
    // The macro slots have to match the working record before ApplyRecord copies and sends it.
    s.BuildMacroSlots(s.Working());
    ApplyRecord(cli, s, QStringLiteral("Applying"), QStringLiteral("Applied"));
}

void SwitchThroughProgram(Cli& cli, int line)
{
    // The callback may capture `cli` by reference, as it runs before UploadThroughProgram returns,
    // if it runs at all.
    UploadThroughProgram(cli, QStringLiteral("SwitchProfile"), uint(line),
                         QStringLiteral("Applied"), [&cli, line] {
                             const QString name = cli.ProgramProperty(QStringLiteral("Profiles"))
                                                      .toStringList()
                                                      .value(line - 1);
                             cli.Object().insert("current", line);
                             cli.Object().insert("name", name);
                             cli.Print(QStringLiteral("Profile %1 (%2) is current.\n")
                                           .arg(line)
                                           .arg(name));
                         });
}

void CmdApply(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl apply [--profile N] [--full]"));
        return;
    }
    if (cli.RefusedWhileRunning())
        return;
    if (cli.ThroughProgram()) {
        const auto wanted = cli.Options().profile;
        // Both numbers count from 1. Asking for the line that is already current is accepted:
        // --profile 3 passes while the program reports 3.
        if (wanted && static_cast<uint>(*wanted) !=
                          cli.ProgramProperty(QStringLiteral("CurrentProfile")).toUInt()) {
            cli.Fail(kExitRunning,
                     QStringLiteral("The main program is running: it applies its current profile "
                                    "only. Make line %1 current with brevakctl switch %1 --apply.")
                         .arg(*wanted));
            return;
        }
        // The interface's Apply sends what changed: --full first makes the program forget.
        if (cli.Options().full && !cli.ForgetDevicesInProgram()) {
            cli.Fail(kExitRunning, QStringLiteral("The main program could not be asked to send "
                                                  "everything; nothing was applied."));
            return;
        }
        UploadThroughProgram(cli, QStringLiteral("Apply"), 0, QStringLiteral("Applied"));
        return;
    }
    CliSession s(cli.Options());
    s.FindDevices();
    if (!StartSession(cli, s))
        return;
    ProfileStore& profiles = s.Profiles();
    // The option counts from 1 and the settings from 0, so --profile 3 is compared as 2. If that
    // line is current already, nothing is loaded again.
    if (const auto wanted = cli.Options().profile;
        wanted && *wanted - 1 != s.Settings().CurrentProfile()) {
        const int line = *wanted - 1;
        if (!profiles.LoadProfileRecord(line)) {
            cli.Fail(kExitFile, QStringLiteral("Profile %1 has no readable record file (%2)")
                                    .arg(*wanted)
                                    .arg(Q(profiles.ProfileRecordPath(line))));
            return;
        }
        // Set after the record has loaded, so a failed load leaves the current line as it was. The
        // texts and captions follow, or the save in ApplyRecord would work with the labels of the
        // former line.
        s.Settings().SetCurrentProfile(static_cast<uint8_t>(line));
        profiles.ReadProfileTexts();
        s.Captions().SetCaptions(profiles.Labels());
    }
    // Comes after a possible change of profile, so the check sees the record that will be sent.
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
    if (cli.ThroughProgram()) {
        UploadThroughProgram(cli, QStringLiteral("Reset"), 0,
                             QStringLiteral("Factory settings applied"));
        return;
    }
    CliSession s(cli.Options());
    s.FindDevices();
    if (!StartSession(cli, s))
        return;
    // Shared by both halves of the reset, which enclose the upload and the save.
    ResetSteps steps(s);
    BeginFactoryReset(s.Working(), steps);
    // The captions follow the base labels just read, as the window shows them after a reset.
    s.Captions().SetCaptions(s.Profiles().Labels());
    ApplyRecord(cli, s, QStringLiteral("Resetting"), QStringLiteral("Factory settings applied"));
    // Must come after ApplyRecord, which still saves and uploads in the state that
    // BeginFactoryReset set up.
    FinishFactoryReset(steps);
}

}  // namespace brevak::cli
