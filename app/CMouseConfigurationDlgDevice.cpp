// The main window's start-up sequence and its side of the device link: device changes, the
// listeners' reports, balloons and the firmware gate.
#include <QCoreApplication>
#include <QMetaObject>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/CSplashWnd.h"
#include "app/HiddenWindowRelease.h"
#include "app/TrayIcon.h"
#include "device/DeviceChange.h"
#include "device/DeviceListener.h"
#include "device/FirmwareGate.h"
#include "device/PointerSettings.h"
#include "device/StageDpi.h"
#include "platform/Trace.h"
#include "platform/qt/DeviceNotifier.h"
#include "platform/qt/UdevRuleLocation.h"
#include "skin/CDMarker.h"
#include "skin/SkinImages.h"

namespace brevak {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

constexpr int kStageBalloonMs = 5000;
constexpr int kDeviceBalloonMs = 100;
// The permission message carries a command to type: it stays until it is read.
constexpr int kPermissionBalloonMs = 20000;

}  // namespace

bool CMouseConfigurationDlg::RunStartup()
{
    DeviceLink& link = services_.Link();

    if (hooks_.showSplash) {
        CDlgSplash splash(skins_.BitmapFromImage(u"Skins\\splash.png"), hooks_.splashDurationMs);
        // Start-up comes before the profile's language: the name is the one every language has.
        splash.setAccessibleName(QString::fromLatin1(kTitle));
        splash.exec();
    }
    // Shown once: the picture is not kept for the rest of the run.
    skins_.Forget(u"Skins\\splash.png");
    setWindowTitle(QString::fromLatin1(kTitle));

    link.FindAll();
    for (MouseVariant v : {MouseVariant::Mouse10800, MouseVariant::Mouse3360})
        if (link.IsConnected(v))
            services_.Settings().ClearDeviceImage();

    // Threads that cannot be created end the start-up here, as the listener events did.
    try {
        listeners_ = std::make_unique<DeviceListeners>(
            link, [this](MouseVariant v, int stage) { OnStageReport(v, stage); });
    } catch (const std::exception& e) {
        Trace("CreateEvent failed.");
        Trace("%s", e.what());
        return false;
    }
    for (MouseVariant v : {MouseVariant::Mouse10800, MouseVariant::Mouse3360})
        if (link.IsConnected(v))
            listeners_->Resume(v);

    // Without a udev daemon only arrival and removal go unannounced; the devices present now
    // work, so that is no reason to stop.
    if (notifier_) {
        connect(notifier_, &DeviceNotifier::deviceArrived, this,
                [this](const QString& name) { HandleDeviceChange(kDeviceArrival, name); });
        connect(notifier_, &DeviceNotifier::deviceRemoved, this,
                [this](const QString& name) { HandleDeviceChange(kDeviceRemoveComplete, name); });
        if (!notifier_->Start())
            Trace("Device notifications unavailable: %s",
                  qPrintable(notifier_->UnavailableReason()));
    }

    ProfileStore& profiles = services_.Profiles();
    const IoResult started = profiles.StartUp([this](const std::string& code) {
        language_ = LanguageTable(code);
        return language_.Text(TextId::TextIniSection);
    });
    if (!started)
        Trace("Start-up: %s: %s", started.path.c_str(), started.error.c_str());
    if (!started && started.read && hooks_.showError)
        hooks_.showError(this,
                         Q(language_.Text(TextId::TextProfileFileUnreadable))
                             .arg(Q(started.path), Q(started.error)),
                         QString::fromLatin1(kTitle));
    else if (const auto& fell = profiles.FellBackFrom(); !fell.file.empty() && hooks_.showError)
        hooks_.showError(this,
                         fell.unreadable
                             ? Q(language_.Text(TextId::TextProfileFileUnreadable))
                                   .arg(Q(fell.file), Q(fell.why))
                             : Q(language_.Text(TextId::TextLanguageUnknown))
                                   .arg(Q(fell.file), Q(fell.code)),
                         QString::fromLatin1(kTitle));
    else
        TellProfileFileState();
    if (const IoResult& macros = services_.MacroFileProblem(); !macros && hooks_.showError)
        hooks_.showError(this,
                         Q(language_.Text(TextId::TextMacroFileUnreadable))
                             .arg(Q(macros.path), Q(macros.error)),
                         QString::fromLatin1(kTitle));

    ApplyLanguage();
    // The column starts with the pad header; it shows only with a pad.
    panels_->SetPadPresent(link.PadConnected());
    panels_->PlaceHeaders();
    panels_->RefreshPanels();
    buttonsExpanded_ = false;
    axisExpanded_ = false;
    ApplyLeftColumn();
    SelectView(layout::View::Top);

    tray_->Add();
    if (link.AnyMouseConnected()) {
        ShowLabels();
        RefreshSliders();
        if (link.IsConnected(MouseVariant::Mouse3360))
            panels_->SetFineScale(true);
        if (link.IsConnected(MouseVariant::Mouse10800))
            panels_->SetFineScale(false);
    } else {
        // The icon stays, greyed, so that the program can be ended without a terminal.
        tray_->SetMouseConnected(false);
        // A mouse this user may not open is no "not detected": say so once at start.
        if (link.MouseAccessDenied())
            AnnounceNoMouse();
    }

    RunFirmwareGate();
    panels_->CopyDpiCaptions();
    ApplyPointerSettings(services_.Settings().Working(), services_.Pointer());
    startupDone_ = true;
    MarkApplied();
    // The window starts in the tray: what building it read is not needed until it shows.
    release_->Release();
    // Made ready meanwhile, so that the first show unpacks its largest pictures too.
    skins_.PackAhead(FirstFramePictures());
    return true;
}

void CMouseConfigurationDlg::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    worker_->Wait();
    panels_->CloseMacroManager();
    // The listeners hold their own references; stopping them first wakes their reads.
    if (listeners_)
        listeners_->Stop();
    services_.Link().CloseAll();
    tray_->Remove();
}

void CMouseConfigurationDlg::HandleDeviceChange(uint32_t event, const QString& deviceName)
{
    // No search may replace a handle the upload is writing to.
    if (worker_->IsRunning()) {
        deferredChanges_.emplace_back(event, deviceName);
        return;
    }
    if (shutDown_)
        return;
    OnDeviceChange(services_.Link(), *this, event, kDeviceTypeInterface, deviceName.toStdString());
    if (event == kDeviceArrival && !AnyMouseConnected() && services_.Link().MouseAccessDenied())
        AnnounceNoMouse();
    emit devicesChanged();
}

QString CMouseConfigurationDlg::AnnounceNoMouse()
{
    const QString warning = QStringLiteral("Warning");
    if (services_.Link().MouseAccessDenied()) {
        const QString text = Q(language_.Text(TextId::TextPermissionDenied))
                                 .arg(UdevRuleCommand());
        tray_->ShowBalloon(warning, text, kPermissionBalloonMs);
        return text;
    }
    const QString text = Q(language_.Text(TextId::TextDeviceMissing));
    tray_->ShowBalloon(warning, text, kDeviceBalloonMs);
    return text;
}

QString CMouseConfigurationDlg::UploadOutcome(int transfers, int failedTransfers) const
{
    const auto text = [this](TextId id) { return Q(language_.Text(id)); };
    if (failedTransfers == 0)
        return text(uploadKind_ == UploadKind::Reset ? TextId::TextResetDone
                                                     : TextId::TextApplyDone);
    QString where = text(TextId::TextShortAnswers);
    if (const std::optional<UploadFailure>& f = worker_->LastFailure()) {
        const TextId device = f->device == "pad"    ? TextId::TextDevicePad
                              : f->device == "3360" ? TextId::TextDevice3360
                                                    : TextId::TextDevice10800;
        where = text(TextId::TextStepFailed)
                    .arg(text(device))
                    .arg(f->step.step)
                    .arg(f->step.total)
                    .arg(Q(f->step.name));
    }
    return text(TextId::TextTransfersFailed).arg(failedTransfers).arg(transfers).arg(where);
}

void CMouseConfigurationDlg::OnStageReport(MouseVariant variant, int stage)
{
    // Listener thread: the window handles reports one at a time, in the order they came.
    const int code = variant == MouseVariant::Mouse10800 ? 0 : 1;
    QMetaObject::invokeMethod(
        this, [this, code, stage] { OnDeviceEvent(code, stage); }, Qt::QueuedConnection);
}

void CMouseConfigurationDlg::OnDeviceEvent(int code, int stage)
{
    const QString info = QStringLiteral("Info");
    switch (code) {
        case 0:
        case 1:
            if (stage >= 0 && stage <= 7) {
                const MouseVariant v =
                    code == 0 ? MouseVariant::Mouse10800 : MouseVariant::Mouse3360;
                const QString text = Q(language_.Text(DpiStageText(stage + 1))) + "(" +
                                     Q(FormatStageDpi(v, stage, services_.Settings().Applied())) +
                                     ")";
                tray_->ShowBalloon(info, text, kStageBalloonMs);
                Announce(text);
                emit dpiStageReported(code, stage);
            } else {
                tray_->ShowBalloonAgain(info, kStageBalloonMs);
            }
            break;
        case kDeviceEventFound:
            tray_->ShowBalloon(info, Q(language_.Text(TextId::TextDeviceFound)), kDeviceBalloonMs);
            break;
        case kDeviceEventMissing:
            tray_->ShowBalloon(QStringLiteral("Warning"),
                               Q(language_.Text(TextId::TextDeviceMissing)), kDeviceBalloonMs);
            break;
        default:
            break;
    }
}

void CMouseConfigurationDlg::RunFirmwareGate()
{
    const auto programmer = [this] {
        return hooks_.windowExists &&
               hooks_.windowExists(QString::fromLatin1(kProgrammerWindowTitle));
    };
    if (CheckFirmware(services_.Link(), programmer) != FirmwareVerdict::TooOld)
        return;
    const bool yes = !hooks_.askYesNo || hooks_.askYesNo(this, QString::fromUtf8(kFirmwareGateText),
                                                         QString::fromUtf8(kFirmwareGateCaption));
    if (yes) {
        StartFirmwareUpdaters(true);
    } else {
        RequestQuit();
    }
}

// --- DeviceWindow ---

void CMouseConfigurationDlg::PostDeviceEvent(int code)
{
    QMetaObject::invokeMethod(
        this, [this, code] { OnDeviceEvent(code, 0); }, Qt::QueuedConnection);
}

void CMouseConfigurationDlg::HideWindow()
{
    HideToTray();
}

void CMouseConfigurationDlg::CloseMacroEditor()
{
    panels_->CloseMacroManager();
}

void CMouseConfigurationDlg::AddTrayIcon()
{
    tray_->Add();
    tray_->SetMouseConnected(true);
}

void CMouseConfigurationDlg::RemoveTrayIcon()
{
    // Greyed rather than removed: its menu still ends the program.
    tray_->SetMouseConnected(false);
}

void CMouseConfigurationDlg::SetFineScale(bool fine)
{
    panels_->SetFineScale(fine);
}

void CMouseConfigurationDlg::ClearDeviceImage()
{
    services_.Settings().ClearDeviceImage();
}

void CMouseConfigurationDlg::LoadProfileAndTexts()
{
    // A mouse plugged back in finds the edits the window kept.
    if (HasUnappliedChanges())
        return;
    services_.Profiles().Reload();
    MarkApplied();
}

void CMouseConfigurationDlg::ResumeListener(MouseVariant variant)
{
    if (listeners_)
        listeners_->Resume(variant);
}

void CMouseConfigurationDlg::CollapseAll()
{
    panels_->CollapseAll();
}

void CMouseConfigurationDlg::SetPadPresent(bool present)
{
    panels_->SetPadPresent(present);
}

void CMouseConfigurationDlg::PlaceHeaders()
{
    panels_->PlaceHeaders();
}

}  // namespace brevak
