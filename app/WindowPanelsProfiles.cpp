// The profile list group: opens the list panel in the left column, closes it whichever way the
// user leaves it, and hands its requests to the main window.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/TrayIcon.h"
#include "app/WindowPanels.h"
#include "panels/CConfigDialog.h"
#include "platform/Trace.h"
#include "skin/SkinImages.h"

namespace brevak {

namespace {

// Where the panel sits: its title strip on the window's, its buttons just above Config.
constexpr QPoint kPanelPosition(10, 0);

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The window's side of a profile load that must leave the list open: everything but closing.
class KeepListOpenHost final : public PanelHost {
public:
    explicit KeepListOpenHost(PanelHost& window) : window_(window) {}
    void RefreshPanels() override { window_.RefreshPanels(); }
    void CloseProfileList() override {}
    void ShowMainPanels() override {}
    void SetCaptions(const LabelStrings& labels) override { window_.SetCaptions(labels); }
    ButtonCaptions Captions() const override { return window_.Captions(); }

private:
    PanelHost& window_;
};

class ProfileListGroup final : public QObject, public ProfileListCalls {
public:
    explicit ProfileListGroup(const WindowPanelsContext& context)
        : window_(context.window), services_(context.services), skins_(context.skins)
    {
    }
    ~ProfileListGroup() override { Destroy(); }

    bool IsProfileListOpen() const override { return panel_ != nullptr; }
    void OpenProfileList(int lastSwitchedProfile) override;
    void CloseProfileList() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString T(TextId id) const { return Q(window_.Language().Text(id)); }
    void OnPanelAction(int action, int line);
    void OnActiveRemoved(int line);
    void Destroy();
    bool ChoosesAnotherPart(QObject* watched) const;

    CMouseConfigurationDlg& window_;
    AppServices& services_;
    SkinImages& skins_;
    NewEntryFlags newEntries_{};
    CConfigDialog* panel_ = nullptr;
};

void ProfileListGroup::OpenProfileList(int lastSwitchedProfile)
{
    if (panel_)
        return;
    const SkinBitmap background = skins_.BitmapFromImage(u"skins\\/Config/Config.png");
    if (background.isNull()) {
        window_.ShowMessage(QStringLiteral("error"),
                            QStringLiteral("Config Dialog Load background image failed!!!"));
        return;
    }
    ProfileStore& profiles = services_.Profiles();
    auto session = std::make_unique<ProfileListSession>(
        services_.Fs(), services_.Ini(), profiles.DataFolder(), services_.Settings(), newEntries_);
    if (const ProfileListProblem problem = session->Open(lastSwitchedProfile)) {
        QString reason;
        switch (problem.kind) {
            case ProfileListProblem::Kind::Missing:
                reason = T(TextId::TextProfileListMissing);
                break;
            case ProfileListProblem::Kind::BadCount:
                reason = T(TextId::TextProfileListBadCount).arg(Q(problem.detail));
                break;
            default:
                reason = Q(problem.detail);
                break;
        }
        Trace("Profile list %s unusable: %s", session->ListPath().c_str(), qPrintable(reason));
        window_.ShowMessage(
            T(TextId::TextProfileListUnreadable).arg(Q(session->ListPath()), reason),
            T(TextId::TextProfileWarning));
        return;
    }
    panel_ = new CConfigDialog(
        std::move(session), window_.Language(), skins_, background,
        [this](const QString& text, const QString& caption) { window_.ShowMessage(text, caption); },
        &window_);
    panel_->move(kPanelPosition);
    connect(panel_, &CConfigDialog::profileAction, this,
            [this](int action, int line) { OnPanelAction(action, line); });
    panel_->SetConfirmDelete([this](const QString& name) {
        return window_.Ask(T(TextId::TextProfileDeleteQuestion).arg(name),
                           T(TextId::TextProfileWarning));
    });
    // Leaving for another line loads it over the window's edits: they are asked about first.
    panel_->SetMayClose([this](int line) {
        return line == services_.Settings().LastSwitchedProfile() ||
               window_.ConfirmUnappliedChanges(line);
    });
    // Queued: the rules window opens once the context menu has closed.
    panel_->SetExtraCommand(T(TextId::TextAppRulesMenu), [this] {
        QMetaObject::invokeMethod(&window_.Tray(), &TrayIcon::appRulesRequested,
                                  Qt::QueuedConnection);
    });
    connect(panel_, &CConfigDialog::activeProfileRemoved, this,
            [this](int line) { OnActiveRemoved(line); });
    panel_->show();
    panel_->raise();
    qApp->installEventFilter(this);
}

void ProfileListGroup::OnPanelAction(int action, int line)
{
    QString name;
    if (action == 2 || action == 3) {
        // The list is written; the left column is whole again before the profile loads.
        Destroy();
        window_.ShowMainPanels();
    } else {
        // Save writes the clicked line's profile, so the file is named after it.
        const auto& names = panel_->Session().Names();
        if (line >= 0 && line < static_cast<int>(names.size()))
            name = Q(names[line]);
    }
    // Posted, as the documented message is: the window handles requests one at a time.
    QMetaObject::invokeMethod(
        &window_,
        [this, action, line, name] {
            const bool done = window_.OnProfileAction(action, line, name);
            // An imported profile has content; it must not be initialised over on close.
            if (action == 0 && done && line >= 0 && line < kMaxProfiles)
                newEntries_[line] = false;
        },
        Qt::QueuedConnection);
}

void ProfileListGroup::OnActiveRemoved(int line)
{
    // The profile in the working copy is gone: the one now on its line is loaded, with the
    // list kept open.
    ProfileStore& profiles = services_.Profiles();
    KeepListOpenHost host(window_);
    profiles.SetPanelHost(&host);
    IoResult r;
    if (line >= 0 && line < kMaxProfiles && newEntries_[line]) {
        newEntries_[line] = false;
        r = profiles.InitialiseProfile(line);
    } else {
        r = profiles.SwitchToProfile(line);
    }
    profiles.SetPanelHost(&window_);
    window_.MarkApplied();
    if (!r)
        window_.ShowMessage(T(TextId::TextProfileSaveFailed).arg(Q(r.error)),
                            T(TextId::TextProfileWarning));
}

void ProfileListGroup::CloseProfileList()
{
    if (!panel_)
        return;
    ProfileListSession& session = panel_->Session();
    session.WriteNames();
    const IoResult error = session.LastError();
    Destroy();
    window_.ShowMainPanels();
    if (!error)
        window_.ShowMessage(T(TextId::TextProfileFilesFailed).arg(Q(error.error)),
                            T(TextId::TextProfileWarning));
}

void ProfileListGroup::Destroy()
{
    if (!panel_)
        return;
    qApp->removeEventFilter(this);
    panel_->hide();
    panel_->disconnect(this);
    // It may be inside its own signal.
    panel_->deleteLater();
    panel_ = nullptr;
}

bool ProfileListGroup::ChoosesAnotherPart(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == &window_ || widget->window() != &window_)
        return false;
    if (widget == panel_ || panel_->isAncestorOf(widget))
        return false;
    // Config again does nothing; Apply, Minimise and Help leave the column as it is.
    static const QStringList kNeutral = {QStringLiteral("Config"), QStringLiteral("Apply"),
                                         QStringLiteral("Minimise"), QStringLiteral("Help")};
    return !kNeutral.contains(widget->objectName());
}

bool ProfileListGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (!panel_)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && watched == &window_) {
        CloseProfileList();
    } else if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
               ChoosesAnotherPart(watched)) {
        CloseProfileList();
    }
    return false;
}

}  // namespace

std::unique_ptr<ProfileListCalls> MakeProfileList(const WindowPanelsContext& context)
{
    return std::make_unique<ProfileListGroup>(context);
}

}  // namespace brevak
