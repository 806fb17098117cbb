// The main window's edits that are not applied yet: whether there are any, and the question
// before anything would throw them away.
#include <QEventLoop>
#include <QMetaObject>
#include <cstring>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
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
           Captions() != savedCaptions_ || lineBeforeImport_ >= 0;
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
    if (lineBeforeImport_ >= 0) {
        settings.SetCurrentProfile(static_cast<uint8_t>(lineBeforeImport_));
        settings.SetLastSwitchedProfile(lineBeforeImport_);
        lineBeforeImport_ = -1;
    }
    LabelStrings labels{};
    std::copy(savedCaptions_.begin(), savedCaptions_.end(), labels.begin());
    SetCaptions(labels);
    RefreshSliders();
    panels_->RefreshPanels();
    ShowLabels();
    settings.NotifyWorkingChanged();
    CheckUnapplied();
}

bool CMouseConfigurationDlg::ConfirmUnappliedChanges()
{
    CommitOpenFields();
    if (!HasUnappliedChanges())
        return true;
    if (!hooks_.askUnapplied)
        return false;
    const auto text = [this](TextId id) { return QString::fromStdString(language_.Text(id)); };
    // The window is where the edits are: the question comes over it.
    const UnappliedAnswer answer =
        hooks_.askUnapplied(isVisible() ? this : nullptr, text(TextId::TextUnappliedQuestion),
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
