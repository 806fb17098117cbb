// The main window's edits that are not applied yet: whether there are any, and the question
// before anything would throw them away.
#include <QEventLoop>
#include <QMetaObject>
#include <cstring>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/TrayIcon.h"
#include "panels/CDlgDPISetting.h"
#include "platform/Trace.h"

namespace brevak {

void CMouseConfigurationDlg::OnWorkingCopyChanged()
{
    emit workingCopyChanged();
    // Settled once the step that made the change is over: a load tells of its record and its
    // labels before it marks them applied, and that is no edit in between. One look however
    // many notifications the step made.
    if (unappliedCheckQueued_)
        return;
    unappliedCheckQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            unappliedCheckQueued_ = false;
            CheckUnapplied();
        },
        Qt::QueuedConnection);
}

void CMouseConfigurationDlg::MarkApplied()
{
    savedRecord_ = services_.Settings().Working();
    savedCaptions_ = Captions();
    lineBeforeImport_ = -1;
    importedMacros_.clear();
    // What was loaded or saved is the working copy now.
    services_.Settings().NotifyWorkingChanged();
    CheckUnapplied();
}

void CMouseConfigurationDlg::CommitOpenFields()
{
    // A value typed into a field is the user's edit even before Enter; the field's own rule
    // stores it or refuses it.
    for (CDlgDPISetting* dpi : findChildren<CDlgDPISetting*>()) dpi->CommitOpenEdit();
}

bool CMouseConfigurationDlg::HasUnappliedChanges() const
{
    if (!startupDone_ || shutDown_)
        return false;
    // The profile byte follows the mouse's memory on arrival; it is no edit of the user's.
    SettingsRecord working = services_.Settings().Working();
    working.profileIndex = savedRecord_.profileIndex;
    return std::memcmp(working.Bytes(), savedRecord_.Bytes(), kRecordSize) != 0 ||
           Captions() != savedCaptions_ || lineBeforeImport_ >= 0 ||
           !importedMacros_.empty();
}

void CMouseConfigurationDlg::CheckUnapplied()
{
    const bool unapplied = HasUnappliedChanges();
    if (unapplied == unappliedReported_)
        return;
    unappliedReported_ = unapplied;
    emit UnappliedChangesChanged(unapplied);
}

void CMouseConfigurationDlg::DiscardUnapplied()
{
    // Back to what the window held when it last loaded or saved, on that profile's line.
    SettingsStore& settings = services_.Settings();
    settings.Working() = savedRecord_;
    importedMacros_.clear();
    if (lineBeforeImport_ >= 0) {
        settings.SetCurrentProfile(static_cast<uint8_t>(lineBeforeImport_));
        settings.SetLastSwitchedProfile(lineBeforeImport_);
        lineBeforeImport_ = -1;
    }
    LabelStrings labels{};
    std::copy(savedCaptions_.begin(), savedCaptions_.end(), labels.begin());
    // The saved captions, not the store's: those are an import's until the next load.
    SetCaptions(labels);
    RefreshSliders();
    panels_->RefreshPanels();
    settings.NotifyWorkingChanged();
    CheckUnapplied();
}

bool CMouseConfigurationDlg::ConfirmUnappliedChanges(int switchTo)
{
    CommitOpenFields();
    if (!HasUnappliedChanges())
        return true;
    if (!hooks_.askUnapplied)
        return false;
    const auto text = [this](TextId id) { return QString::fromStdString(language_.Text(id)); };
    // The window is where the edits are: the question comes over it.
    QString question = text(TextId::TextUnappliedQuestion);
    if (switchTo >= 0) {
        // The user may have chosen from the tray, away from the window: say which line waits.
        const QString name = TrayProfileList().names.value(switchTo);
        question = text(TextId::TextUnappliedSwitchQuestion)
                       .arg(name.isEmpty() ? QString::number(switchTo + 1)
                                           : QStringLiteral("%1 (%2)").arg(switchTo + 1).arg(name));
    }
    Trace("Asking about unapplied edits: %s", qPrintable(question));
    const UnappliedAnswer answer =
        hooks_.askUnapplied(isVisible() ? this : nullptr, question,
                            QString::fromLatin1(kTitle), text(TextId::TextUnappliedApply),
                            text(TextId::TextUnappliedDiscard), text(TextId::TextUnappliedKeep));
    switch (answer) {
        case UnappliedAnswer::KeepEditing:
            return false;
        case UnappliedAnswer::Discard:
            DiscardUnapplied();
            return true;
        case UnappliedAnswer::Apply:
            break;
    }
    if (!worker_->IsRunning())
        OnApply();
    if (worker_->IsRunning()) {
        // The caller goes on only once the edits are saved: a switch must not load over them.
        QEventLoop wait;
        connect(this, &CMouseConfigurationDlg::applyFinished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    const bool saved = !HasUnappliedChanges();
    if (!saved)
        Trace("The edits were not applied; the window keeps them.");
    return saved;
}

}  // namespace brevak
