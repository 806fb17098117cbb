// Profiles that follow the application in front, for the main program: starts this desktop's
// backend, brings its reports to the UI thread, and lets the switching decision settle them on a
// Qt timer. The window passes in how it switches and uploads, and what holds a switch back.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "platform/focus/FocusBackends.h"
#include "services/ActiveAppSwitcher.h"

namespace brevak {

class ActiveAppFollower : public QObject {
    Q_OBJECT
public:
    // The program's own windows are told by its process id and by its names (the application
    // name, the desktop-file name, the launcher's).
    explicit ActiveAppFollower(AppSwitchHooks hooks, QObject* parent = nullptr);
    ~ActiveAppFollower() override;

    // Starts the backend for this desktop, or the one given; replaces a running one.
    void Start(FocusBackendKind kind, const FocusStartConfig& config);
    void Start();
    // Stops following (and unloads what was loaded into the desktop).
    void Stop();

    void SetRules(AppRules rules);
    const AppRules& Rules() const { return switcher_.Rules(); }
    // The running backend, or null before Start.
    const ActiveWindowSource* Backend() const { return source_.get(); }
    // The names of the application last reported in front (empty for the desktop).
    QStringList FrontNames() const { return front_; }
    // The applications seen in front since the start, the latest first (the program's own left
    // out), for the rules window's Add.
    QStringList SeenApplications() const { return seen_; }
    // What the rules window's Add offers: those seen in front, then the other applications with
    // a window open now where the desktop tells (the program's own left out), each once.
    QStringList OfferedApplications() const;

    // The shipped KWin script: installed beside the skins, or in the build tree.
    static QString KWinScriptPath();

public slots:
    // A desktop script's report, as the session service's SetActiveApplication(s id) passes it.
    void SetActiveApplication(const QString& id);
    // Any upload's start and end (the window's Apply, or a switch of ours).
    void SetUploadRunning(bool running);

signals:
    // Each report that reached the UI thread, before the decision settles it.
    void ActiveApplicationReported(const QStringList& names);

private:
    class QtSwitchTimer final : public SwitchTimer {
    public:
        QtSwitchTimer();
        void Start(std::chrono::milliseconds delay, std::function<void()> fire) override;
        void Stop() override;

    private:
        QTimer timer_;
        std::function<void()> fire_;
    };

    void Report(const ActiveApplication& app);
    // Hands a backend's report to this object on the UI thread.
    ActiveAppCallback Poster();

    QtSwitchTimer timer_;
    ActiveAppSwitcher switcher_;
    std::unique_ptr<ActiveWindowSource> source_;
    QStringList front_;
    QStringList seen_;
};

}  // namespace brevak
