// The main window's messages about damaged profile files.
#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"

namespace brevak {

// Returns true only for a damaged record. A restarted one is also told to the user but returns
// false, and it is asked for only when nothing is damaged. The result does not depend on showError
// being set.
bool CMouseConfigurationDlg::TellProfileFileState()
{
    ProfileStore& profiles = services_.Profiles();
    const QString profile = QString::number(services_.Settings().CurrentProfile() + 1);
    QString text;
    std::string restarted;
    const bool damaged = profiles.CurrentRecordDamaged();
    if (damaged) {
        const ProfileStore::DamagedRecord& d = profiles.Damaged();
        // A negative size selects the unreadable-file text. Path and error go in through one arg
        // call, so a "%2" inside the path is not replaced.
        text = d.size < 0
                   ? QString::fromStdString(language_.Text(TextId::TextProfileFileUnreadable))
                         .arg(QString::fromStdString(d.path), QString::fromStdString(d.error))
                   : QString::fromStdString(language_.Text(TextId::TextProfileRecordDamaged))
                         .arg(profile)
                         .arg(d.size);
    } else if (profiles.TakeRestartedRecord(restarted)) {
        text =
            QString::fromStdString(language_.Text(TextId::TextProfileRecordMissing)).arg(profile);
    }
    if (!text.isEmpty() && hooks_.showError)
        hooks_.showError(this, text, QString::fromLatin1(kTitle));
    return damaged;
}

}  // namespace brevak
