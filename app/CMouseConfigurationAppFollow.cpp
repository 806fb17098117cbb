// The main program's part in profiles that follow the application in front: the backend is
// started once the window and the session service exist, and a settled switch goes through the
// service's queue like SwitchProfile.
#include <QApplication>

#include "app/ActiveAppFollower.h"
#include "app/AppRulesDialog.h"
#include "app/AppServices.h"
#include "app/AppSwitchTexts.h"
#include "app/CMouseConfigurationApp.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/ManagerService.h"
#include "app/TrayIcon.h"
#include "platform/Trace.h"
#include "profile/AppRules.h"
#include "profile/ProfileList.h"

namespace brevak {
namespace {

constexpr int kSwitchBalloonMs = 4000;

QString BackendText(const ActiveWindowSource* b)
{
    return b ? QStringLiteral("%1: %2").arg(QLatin1String(FocusBackendName(b->Kind())),
                                            QString::fromStdString(b->State()))
             : QString();
}

// The path goes in front only when the result carries one, as in "/x/apps.ini: reason"; otherwise
// the reason stands alone.
QString FailureText(const IoResult& r)
{
    return QString::fromStdString(r.path.empty() ? r.error : r.path + ": " + r.error);
}

QStringList ProfileNames(AppServices& services)
{
    SettingsStore scratch;  // reading the list must not move the current profile
    const ProfileList list =
        ReadProfileList(services.Fs(), services.Ini(), services.Profiles().BaseTextPath(), scratch);
    QStringList names;
    for (const std::string& n : list.names) names << QString::fromStdString(n);
    return names;
}

}  // namespace

// The window, the manager and the services must exist by now, because the lambdas below keep raw
// pointers to them. They must also outlive the follower, which is why the destructor resets the
// follower first.
void CMouseConfigurationApp::StartFollowing()
{
    CMouseConfigurationDlg* window = window_.get();
    ManagerService* manager = manager_.get();
    AppServices* services = services_.get();
    // A hold is always told (once); a switch as the user chose.
    const auto tell = [window, services](const QString& plain, const QString& markup, bool always) {
        // The tray note changes even with notifications off; only the balloon depends on `always`
        // or the notify setting. The note takes the plain text, the balloon the escaped one.
        window->Tray().SetNote(plain);
        // Read again: brevakctl apps notify may have changed it meanwhile.
        if (always || ReadAppRules(services->Ini(), services->DataFolder()).notify)
            window->Tray().ShowBalloon(
                QString::fromStdString(window->Language().Text(TextId::TextTitle)), markup,
                kSwitchBalloonMs);
    };
    AppSwitchHooks hooks;
    hooks.currentLine = [services] {
        return ProfileNames(*services).isEmpty() ? 0 : services->Settings().CurrentProfile() + 1;
    };
    hooks.lineCount = [services] { return static_cast<int>(ProfileNames(*services).size()); };
    hooks.hasUnappliedChanges = [window] { return window->HasUnappliedChanges(); };
    hooks.modalDialogOpen = [window] { return window->DialogOpen(); };
    hooks.switchAndUpload = [window, manager, services, tell](const AppSwitch& s) {
        const QString profile = ProfileNames(*services).value(s.line - 1);
        Trace("Application in front \"%s\": profile %d%s", s.app.c_str(), s.line,
              s.byRule ? "" : " (the default)");
        // Told before the manager is asked to switch, so the message announces the switch and says
        // nothing about how the upload ends.
        tell(AppSwitchText(window->Language(), s, profile, false),
             AppSwitchText(window->Language(), s, profile, true), false);
        manager->SwitchForApplication(s.line);
    };
    hooks.tellHeld = [window, services, tell](AppSwitchHeld held, const AppSwitch& s) {
        const QString profile = ProfileNames(*services).value(s.line - 1);
        Trace("Application in front \"%s\": profile %d held back (%s)", s.app.c_str(), s.line,
              held == AppSwitchHeld::UnappliedChanges ? "unapplied edits" : "a dialog is open");
        const QString plain = AppSwitchHeldText(window->Language(), held, s, profile, false);
        // The user is at the window (editing, or in a dialog of it): say it there too.
        window->ShowNotice(plain);
        // Passing true shows the balloon even when notify is off, since otherwise the profile
        // would stay unchanged without a word.
        tell(plain, AppSwitchHeldText(window->Language(), held, s, profile, true), true);
    };
    // Held for edits that are gone now: the word in the window is stale.
    QObject::connect(window, &CMouseConfigurationDlg::UnappliedChangesChanged, window,
                     [window](bool unapplied) {
                         if (!unapplied)
                             window->ShowNotice({});
                     });
    // The hooks are moved into the follower, so each one has to be set above this line.
    follower_ = std::make_unique<ActiveAppFollower>(std::move(hooks));
    ActiveAppFollower* follower = follower_.get();
    // The rules are read at each report, so brevakctl apps and the rules window take effect at
    // the next activation without telling the program.
    QObject::connect(follower, &ActiveAppFollower::ActiveApplicationReported, follower,
                     [this, follower] { follower->SetRules(ReadRulesForFollowing()); });
    // An upload counts as running from uploadStarted until applyFinished. The follower is the
    // context object of these connections, so Qt drops them when it is destroyed and no lambda
    // runs with a dead pointer.
    QObject::connect(window, &CMouseConfigurationDlg::uploadStarted, follower,
                     [follower] { follower->SetUploadRunning(true); });
    QObject::connect(window, &CMouseConfigurationDlg::applyFinished, follower,
                     [follower] { follower->SetUploadRunning(false); });
    // Gives the follower its rules before it starts, and reports an unreadable apps.ini already at
    // start-up, not at the first report.
    follower->SetRules(ReadRulesForFollowing());
    follower->Start();
    const ActiveWindowSource* backend = follower->Backend();
    Trace("Focus backend: %s (%s)", FocusBackendName(backend->Kind()), backend->State().c_str());
    // The first callback feeds ids that reach the service into the follower. The second builds the
    // state text at each call, so it shows the backend and rulesFailure_ as they are at that
    // moment.
    manager->SetActiveAppHandler(
        [follower](const QString& id) { follower->SetActiveApplication(id); },
        [this, follower] {
            const QString backend = BackendText(follower->Backend());
            return rulesFailure_.isEmpty()
                       ? backend
                       : backend + QStringLiteral("; apps.ini cannot be read (%1): no profile "
                                                  "follows the application in front")
                                       .arg(rulesFailure_);
        });
    QObject::connect(&window->Tray(), &TrayIcon::appRulesRequested, follower,
                     [this] { OpenAppRules(); });
}

AppRules CMouseConfigurationApp::ReadRulesForFollowing()
{
    IoResult read;
    AppRules rules = ReadAppRules(services_->Ini(), services_->DataFolder(), &read);
    const QString failure = read ? QString() : FailureText(read);
    // Nothing changed since the last read: the file is still readable, or the same failure is
    // already known.
    if (failure == rulesFailure_)
        return rules;
    // Has to be taken before rulesFailure_ is overwritten in the next step.
    const bool told = !rulesFailure_.isEmpty();
    rulesFailure_ = failure;
    // Only the step from readable to unreadable is announced. Failure A is told, a change from A
    // to B is just stored, and a good read clears the field silently, so a later A is told again.
    if (failure.isEmpty() || told)
        return rules;
    Trace("apps.ini cannot be read: %s", qPrintable(failure));
    const QString text =
        QString::fromStdString(window_->Language().Text(TextId::TextAppRulesUnreadable)).arg(failure);
    window_->ShowNotice(text);
    window_->Tray().SetNote(text);
    // The balloon gets escaped text because the failure may contain a path or system message with
    // markup characters. It does not depend on the notify setting.
    window_->Tray().ShowBalloon(
        QString::fromStdString(window_->Language().Text(TextId::TextTitle)), text.toHtmlEscaped(),
        kSwitchBalloonMs);
    return rules;
}

void CMouseConfigurationApp::OpenAppRules()
{
    // The profile list may stay open behind it; another modal window may not.
    if (!follower_ || QApplication::activeModalWidget())
        return;
    AppServices& services = *services_;
    const LanguageTable& language = window_->Language();
    AppRulesDialogData data;
    IoResult read;
    // Taken from the file, not from the follower, so the window also shows changes made by another
    // program since the last report.
    data.rules = ReadAppRules(services.Ini(), services.DataFolder(), &read);
    if (!read)
        data.readFailure = FailureText(read);
    data.profiles = ProfileNames(services);
    data.seenApps = follower_->OfferedApplications();
    Trace("Rules window: %lld applications offered: %s",
          static_cast<long long>(data.seenApps.size()),
          data.seenApps.join(QLatin1String(", ")).toUtf8().constData());
    if (const ActiveWindowSource* backend = follower_->Backend()) {
        data.backend = FocusStateText(language, *backend);
        // A backend that is still waiting counts as followed.
        data.followed = backend->Following() || backend->Waiting();
    }
    // A hidden main window is not used as parent, so the dialog stands on its own while the
    // program is in the tray.
    AppRulesDialog dialog(language, std::move(data),
                          window_->isVisible() ? window_.get() : nullptr);
    // MaySave() is checked besides OK because rules from a failed read must not overwrite the
    // entries still in the file.
    if (dialog.exec() != QDialog::Accepted || !dialog.MaySave())
        return;
    const AppRules rules = dialog.Rules();
    if (IoResult r = WriteAppRules(services.Ini(), services.DataFolder(), rules); !r) {
        window_->ShowMessage(
            QString::fromStdString(language.Text(TextId::TextAppRulesSaveFailed)).arg(FailureText(r)),
            QString::fromStdString(language.Text(TextId::TextTitle)));
        return;
    }
    // Reached only after a successful write, so a failed save leaves the follower on its earlier
    // rules. Setting them here spares the wait for the next report.
    follower_->SetRules(rules);
}

}  // namespace brevak
