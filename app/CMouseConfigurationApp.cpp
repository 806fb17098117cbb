#include "app/CMouseConfigurationApp.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/ActiveAppFollower.h"
#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/DialogSkin.h"
#include "app/ManagerService.h"
#include "app/SimControlBridge.h"
#include "app/TerminationSignals.h"
#include "platform/Trace.h"
#include "platform/desktop/Locale.h"
#include "platform/fs/DataFolder.h"
#include "platform/fs/DataFolderLock.h"
#include "platform/fs/TempFiles.h"
#include "platform/qt/AppChannel.h"
#include "platform/qt/DeviceNotifier.h"
#include "platform/qt/LogindWatch.h"
#include "platform/qt/ManagerBus.h"
#include "platform/qt/SingleInstance.h"
#include "sim/VirtualHidBackend.h"
#include "skin/MenuFrameStyle.h"
#include "skin/SkinImages.h"

namespace brevak {

CMouseConfigurationApp::CMouseConfigurationApp(StartupOptions options)
    : CMouseConfigurationApp(std::move(options), WindowHooks::Desktop())
{
}

CMouseConfigurationApp::CMouseConfigurationApp(StartupOptions options, WindowHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks))
{
}

CMouseConfigurationApp::~CMouseConfigurationApp()
{
    follower_.reset();
    manager_.reset();
    if (window_)
        window_->Shutdown();
    window_.reset();
    signals_.reset();
    simControl_.reset();
    if (services_ && services_->Sim())
        services_->Sim()->SetPlugCallback({});
    notifier_.reset();
    services_.reset();
    channel_.reset();
    ExitInstance();
}

CMouseConfigurationApp::Init CMouseConfigurationApp::InitInstance(QString& error)
{
    instance_ = std::make_unique<SingleInstance>(QString::fromLatin1(kMutexName));
    // brevakctl holds the lock too, while it changes the folder without us or looks for us: a
    // start that meets it waits for it, instead of ending silently as if a copy of us ran.
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    LockHolder lockHolder;
    while (!instance_->IsPrimary() && instance_->OtherInstanceRunning() &&
           !(lockHolder = ProcessHolder(instance_->HolderPid())).IsMainProgram() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        instance_ = std::make_unique<SingleInstance>(QString::fromLatin1(kMutexName));
    }
    if (!instance_->IsPrimary()) {
        if (instance_->OtherInstanceRunning() && lockHolder.IsMainProgram())
            return Init::SecondInstance;
        if (instance_->OtherInstanceRunning()) {
            error = QStringLiteral("The single-instance lock %1 is held by %2.")
                        .arg(instance_->path(), QString::fromStdString(lockHolder.Describe()));
            return Init::Failed;
        }
        error = instance_->path().isEmpty()
                    ? instance_->error()
                    : QStringLiteral("Cannot take the single-instance lock %1: %2")
                          .arg(instance_->path(), instance_->error());
        return Init::Failed;
    }
    // From here a signal is the tray's Exit; one during start-up ends the program once start-up
    // is done, as it has nothing half-written then.
    signals_ = std::make_unique<TerminationSignals>();
    QObject::connect(signals_.get(), &TerminationSignals::terminationRequested, [this](int signal) {
        Trace("Signal %d: shutting down", signal);
        if (running_ && window_) {
            window_->RequestQuit();
            return;
        }
        quitBeforeRun_ = true;
        // A start-up message box would wait for its OK: it goes, and no further one comes.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w);
                dialog && dialog != window_.get() && dialog->isVisible())
                dialog->reject();
    });
    SkipQuestionsOnceQuitting();
    // Listening before the splash: a launcher's request during start-up waits in the channel.
    channel_ = std::make_unique<AppChannelServer>();
    if (!channel_->Listen(AppChannelPath()))
        Trace("The request channel is unavailable: %s", qPrintable(channel_->errorString()));

    InstallMenuHook();
    new DialogSkin(qApp);

    const std::string folder = ResolveDataFolder(options_.dataDir.toStdString());
    if (folder.empty()) {
        error = QStringLiteral("No data folder: set XDG_CONFIG_HOME or HOME, or use --data-dir");
        return Init::Failed;
    }
    AppServicesConfig config;
    config.dataFolder = folder;
    config.locale = CurrentLocaleName();
    config.simulate = options_.simulate;
    config.sim10800 = options_.simulate10800;
    config.sim3360 = options_.simulate3360;
    config.simPad = options_.simulatePad;
    config.virtualTime = options_.noWaits;
    config.wireLog = options_.wireLog.toStdString();
    services_ = std::make_unique<AppServices>(std::move(config));
    if (IoResult r = services_->Provision(); !r) {
        error = QStringLiteral("Cannot prepare the data folder %1: %2")
                    .arg(QString::fromStdString(folder), QString::fromStdString(r.error));
        return Init::Failed;
    }
    // A copy started with another runtime folder (another session, sudo -u) uses the same data.
    LockHolder holder;
    if (IoResult r = services_->HoldRunLock(holder); !r) {
        if (holder.pid > 0) {
            error =
                QStringLiteral("The data folder %1 is in use by %2.")
                    .arg(QString::fromStdString(folder), QString::fromStdString(holder.Describe()));
            return Init::Failed;
        }
        // A read-only folder can still be shown; its saves report their own failures.
        Trace("Cannot lock the data folder: %s", r.error.c_str());
    }
    // A save that was killed left its temporary file; nothing will ever rename it.
    RemoveStaleTempFiles(folder);

    skins_ = std::make_unique<SkinImages>();
    // Not a trace: without the images the window is bare, and the user must learn why.
    if (!QFileInfo(skins_->SkinDir()).isDir())
        std::fprintf(stderr,
                     "Brevak-10800dpi: no skin images in %s; the window is drawn without them\n",
                     qPrintable(SkinImages::SearchedSkinDirs().join(QStringLiteral(" or "))));
    notifier_ = std::make_unique<DeviceNotifier>();
    if (VirtualHidBackend* sim = services_->Sim()) {
        ConnectVirtualPlugs(*sim, *notifier_);
        simControl_ = std::make_unique<SimControlBridge>(*sim);
        QString why;
        if (!simControl_->Listen(why))
            Trace("Sim control unavailable: %s", qPrintable(why));
    }

    window_ =
        std::make_unique<CMouseConfigurationDlg>(*services_, *skins_, hooks_, notifier_.get());
    // The window made the icon for its tray; the other windows share it.
    QApplication::setWindowIcon(window_->windowIcon());
    CMouseConfigurationDlg* window = window_.get();
    // Remembered as well: a quit that arrives before exec() runs (a request kept during
    // start-up, handled by Run's first processEvents) would be lost by quit() alone.
    QObject::connect(
        window, &CMouseConfigurationDlg::quitRequested, qApp,
        [this] {
            quitBeforeRun_ = true;
            // Not quit(): that asks every window to close, and one that ignores its close
            // event (the main window hides instead) would cancel the end.
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    channel_->SetShowHandler([window](const QByteArray& token) {
        // The desktop lets a window come to the front with the launcher's token.
        if (!token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token);
        return window->RestoreFromTray();
    });
    QObject::connect(channel_.get(), &AppChannelServer::quitRequested, window,
                     &CMouseConfigurationDlg::RequestQuit);
    // A forced brevakctl wrote to the devices: the next Apply sends every step.
    QObject::connect(channel_.get(), &AppChannelServer::devicesWritten, window,
                     [this] { services_->Memory().ForgetAll(); });
    // A resume or a user switch may have left the devices holding something else.
    logind_ = std::make_unique<LogindWatch>(QDBusConnection::systemBus());
    QObject::connect(logind_.get(), &LogindWatch::devicesMayHaveChanged, window,
                     [this](const QString& why) {
                         Trace("Devices forgotten: %s", qPrintable(why));
                         services_->Memory().ForgetAll();
                     });

    window_->RunStartup();
    // Scripts and brevakctl reach the program on the session bus; without one it runs as before.
    // Unregistered it still queues the switches of the application in front.
    manager_ = std::make_unique<ManagerService>(*window_, *services_);
    if (!SessionBusConfigured()) {
        Trace("The session service is unavailable: no session bus");
    } else if (QString why; !manager_->Register(QDBusConnection::sessionBus(), why)) {
        Trace("The session service is unavailable: %s", qPrintable(why));
    }
    StartFollowing();
    channel_->SetReady(true);
    if (options_.show)
        window_->RestoreFromTray();
    return Init::Run;
}

void CMouseConfigurationApp::SkipQuestionsOnceQuitting()
{
    const auto unlessQuitting = [this](auto& hook) {
        if (!hook)
            return;
        hook = [this, inner = hook](QWidget* owner, const QString& text, const QString& caption) {
            using Result = decltype(inner(owner, text, caption));
            if (quitBeforeRun_ && !running_)
                return Result();
            return inner(owner, text, caption);
        };
    };
    unlessQuitting(hooks_.askOkCancel);
    unlessQuitting(hooks_.askYesNo);
    unlessQuitting(hooks_.showError);
}

int CMouseConfigurationApp::Run()
{
    // Signals that came during start-up were waiting in the event queue.
    QCoreApplication::processEvents();
    running_ = true;
    const int code = quitBeforeRun_ ? 0 : QApplication::exec();
    if (window_)
        window_->Shutdown();
    return code;
}

void CMouseConfigurationApp::ExitInstance()
{
    instance_.reset();
}

}  // namespace brevak
