#include "app/ActiveAppFollower.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

namespace brevak {
namespace {

// Read once, when the follower is built, so the application and desktop-file names must be set
// before that.
std::vector<std::string> OwnIds()
{
    std::vector<std::string> ids{"Brevak-10800dpi", "brevak-10800dpi", "Tarnis"};
    for (const QString& name :
         {QCoreApplication::applicationName(), QGuiApplication::desktopFileName()})
        if (!name.isEmpty())
            ids.push_back(name.toStdString());
    return ids;
}

}  // namespace

ActiveAppFollower::QtSwitchTimer::QtSwitchTimer()
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // fire_ is emptied before the call, so a callback that calls Start again keeps its new
        // callback.
        if (auto f = std::move(fire_)) {
            fire_ = nullptr;
            f();
        }
    });
}

void ActiveAppFollower::QtSwitchTimer::Start(std::chrono::milliseconds delay,
                                             std::function<void()> fire)
{
    fire_ = std::move(fire);
    timer_.start(delay);
}

void ActiveAppFollower::QtSwitchTimer::Stop()
{
    timer_.stop();
    fire_ = nullptr;
}

// timer_ is declared before switcher_, so it exists when the switcher receives it and outlives it.
ActiveAppFollower::ActiveAppFollower(AppSwitchHooks hooks, QObject* parent)
    : QObject(parent),
      switcher_(timer_, std::move(hooks), OwnIds(),
                static_cast<int>(QCoreApplication::applicationPid()))
{
}

ActiveAppFollower::~ActiveAppFollower()
{
    Stop();
}

ActiveAppCallback ActiveAppFollower::Poster()
{
    // The X11 backend reports on its own thread; the decision runs on ours.
    QPointer<ActiveAppFollower> self(this);
    // The application object is the call's context, not the follower, which may be gone by then;
    // the QPointer is checked on delivery and drops such late reports.
    return [self](const ActiveApplication& app) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, app] {
                if (self)
                    self->Report(app);
            },
            Qt::QueuedConnection);
    };
}

void ActiveAppFollower::Start(FocusBackendKind kind, const FocusStartConfig& config)
{
    // The old source is destroyed before the new one is made; assignment alone would overlap them.
    Stop();
    source_ = StartFocusBackend(kind, config, Poster());
}

void ActiveAppFollower::Start()
{
    FocusStartConfig config;
    config.kwinScriptPath = KWinScriptPath().toStdString();
    Stop();
    source_ = StartFocusBackend(FocusDesktop::Detect(), config, Poster());
}

void ActiveAppFollower::Stop()
{
    source_.reset();
}

void ActiveAppFollower::SetRules(AppRules rules)
{
    switcher_.SetRules(std::move(rules));
}

QString ActiveAppFollower::KWinScriptPath()
{
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString& path : {bin + QStringLiteral("/../share/brevak/kwin/brevak-active-app.js"),
                                bin + QStringLiteral("/kwin/brevak-active-app.js")}) {
        // The canonical path drops the "/../" and resolves symbolic links; an empty string means
        // neither place has the script.
        if (QFileInfo::exists(path))
            return QFileInfo(path).canonicalFilePath();
    }
    return {};
}

QStringList ActiveAppFollower::OfferedApplications() const
{
    QStringList offered = seen_;
    if (!source_)
        return offered;
    for (const ActiveApplication& app : source_->OpenApplications()) {
        const QString name = QString::fromStdString(app.names.front());
        if (!switcher_.IsOwnWindow(app) && !offered.contains(name, Qt::CaseInsensitive))
            offered << name;
    }
    return offered;
}

void ActiveAppFollower::SetActiveApplication(const QString& id)
{
    if (source_)
        source_->Reported();
    ActiveApplication app;
    const std::string name = CleanReportedName(id.toStdString());
    if (!NormalizedAppId(name).empty())
        app.names.push_back(name);
    Report(app);
}

void ActiveAppFollower::SetUploadRunning(bool running)
{
    switcher_.SetUploadRunning(running);
}

void ActiveAppFollower::Report(const ActiveApplication& app)
{
    front_.clear();
    for (const std::string& n : app.names) front_ << QString::fromStdString(n);
    if (!front_.isEmpty() && !switcher_.IsOwnWindow(app)) {
        constexpr qsizetype kSeenKept = 30;
        // Removing before prepending keeps names unique and the latest first: with [b, a], a
        // report of a gives [a, b]. At most one name is added, so one removal keeps the limit of
        // 30.
        seen_.removeAll(front_.first());
        seen_.prepend(front_.first());
        if (seen_.size() > kSeenKept)
            seen_.removeLast();
    }
    emit ActiveApplicationReported(front_);
    switcher_.OnActiveApplication(app);
}

}  // namespace brevak
