// The main window's side of the tray menu: Open, the profiles with the current one checked, Exit.
#include <cstdlib>
#include <string>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/TrayIcon.h"
#include "platform/Trace.h"
#include "profile/ProfileList.h"

namespace brevak {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

void CMouseConfigurationDlg::WireTray()
{
    connect(tray_, &TrayIcon::openRequested, this, &CMouseConfigurationDlg::RestoreFromTray);
    // After the menu has closed: the switch rebuilds the menu whose item was chosen.
    connect(tray_, &TrayIcon::profileChosen, this, &CMouseConfigurationDlg::OnTrayProfileChosen,
            Qt::QueuedConnection);
    connect(this, &CMouseConfigurationDlg::applyFinished, tray_, &TrayIcon::RefreshMenu);
    connect(this, &CMouseConfigurationDlg::profileSwitched, tray_, &TrayIcon::RefreshMenu);
    tray_->SetProfileSource([this] { return TrayProfileList(); });
}

TrayProfiles CMouseConfigurationDlg::TrayProfileList() const
{
    // Read as the list panel shows it, without making any line current.
    PrivateProfile& ini = services_.Ini();
    const std::string path = services_.Profiles().BaseTextPath();
    const int count = std::atoi(ini.GetString(path, "Profile", "ItemCount").c_str());
    TrayProfiles profiles;
    if (count < 1 || count > kMaxProfiles)
        return profiles;
    for (int line = 0; line < count; ++line)
        profiles.names << Q(ini.GetString(path, "Profile", "Item" + std::to_string(line)));
    profiles.current = services_.Settings().CurrentProfile();
    return profiles;
}

void CMouseConfigurationDlg::OnTrayProfileChosen(int line)
{
    if (worker_->IsRunning() || line < 0 || line >= kMaxProfiles)
        return;
    // A switch loads over the window's edits: the user says what becomes of them first.
    if (!ConfirmUnappliedChanges(line))
        return;
    Trace("Tray: switching to profile %d", line + 1);
    // As the session service's SwitchProfile: the line becomes the list's current one, the
    // window switches to it, and Apply sends it.
    ProfileStore& profiles = services_.Profiles();
    ProfileList list;
    IoResult r = SelectProfileLine(services_.Fs(), services_.Ini(), profiles.BaseTextPath(), line,
                                   profiles.ReadLanguageCode(), services_.Settings(), list);
    if (r)
        r = SwitchProfileLine(line);
    if (!r) {
        ShowMessage(Q(language_.Text(TextId::TextProfileSaveFailed)).arg(Q(r.error)),
                    Q(language_.Text(TextId::TextProfileWarning)));
        return;
    }
    OnApply();
}

}  // namespace brevak
