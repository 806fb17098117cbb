// The main program: single instance, the request channel, the services, the window, the loop.
#pragma once

#include <QStringList>
#include <chrono>
#include <memory>

#include "app/StartupOptions.h"
#include "app/WindowHooks.h"
#include "profile/AppRules.h"

namespace brevak {

class ActiveAppFollower;
class AppChannelServer;
class AppServices;
class CMouseConfigurationDlg;
class DeviceNotifier;
class LogindWatch;
class ManagerService;
class SingleInstance;
class SimControlBridge;
class SkinImages;
class TerminationSignals;

class CMouseConfigurationApp {
public:
    static constexpr const char* kMutexName = "Brevak_Mutex";
    // How long a start waits for a lock that brevakctl (not a copy of us) holds.
    static constexpr std::chrono::seconds kLockWait{10};

    // Needs a QApplication. `hooks` default to the desktop's.
    explicit CMouseConfigurationApp(StartupOptions options);
    CMouseConfigurationApp(StartupOptions options, WindowHooks hooks);
    ~CMouseConfigurationApp();

    enum class Init { Run, SecondInstance, Failed };
    // Single instance, channel, data folder, services, window and its start-up sequence.
    // SecondInstance: another copy runs; end silently with 0. Failed: `error` says why.
    Init InitInstance(QString& error);
    // Runs the event loop to the end and shuts the window down; the exit code.
    int Run();
    // Releases the instance lock.
    void ExitInstance();

    CMouseConfigurationDlg* Window() { return window_.get(); }
    AppServices* Services() { return services_.get(); }
    DeviceNotifier* Notifier() { return notifier_.get(); }
    AppChannelServer* Channel() { return channel_.get(); }
    // The session D-Bus service; on no bus when there is none or the name is taken.
    ManagerService* Manager() { return manager_.get(); }
    // Profiles that follow the application in front.
    ActiveAppFollower* Follower() { return follower_.get(); }
    // The rules window (the tray menu's and the profile list's entry); saves on OK.
    void OpenAppRules();

private:
    // The questions and error boxes of start-up are skipped once a signal asked to end.
    void SkipQuestionsOnceQuitting();
    // Starts this desktop's focus backend and switches as the rules in apps.ini say
    // (CMouseConfigurationAppFollow.cpp).
    void StartFollowing();
    // The rules as the follower takes them; an unreadable file is told once as a notice and
    // kept in rulesFailure_ until it can be read again.
    AppRules ReadRulesForFollowing();

    StartupOptions options_;
    WindowHooks hooks_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<AppChannelServer> channel_;
    std::unique_ptr<SkinImages> skins_;
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<DeviceNotifier> notifier_;
    std::unique_ptr<SimControlBridge> simControl_;
    std::unique_ptr<CMouseConfigurationDlg> window_;
    std::unique_ptr<ManagerService> manager_;
    std::unique_ptr<ActiveAppFollower> follower_;
    std::unique_ptr<TerminationSignals> signals_;
    std::unique_ptr<LogindWatch> logind_;
    bool running_ = false;
    bool quitBeforeRun_ = false;
    QString rulesFailure_;  // why apps.ini cannot be read; empty while it can
};

}  // namespace brevak
