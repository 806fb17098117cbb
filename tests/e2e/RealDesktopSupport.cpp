/*
 * Runs a real KWin or GNOME Shell without a screen, in a temporary folder and on private D-Bus
 * buses, and drives it from outside through `gdbus`. Start() must succeed first: it creates the
 * folder and the session bus, then brings up the compositor and settles `wayland_`. Environment()
 * is built from that state at the moment of each call, so a process started later sees more than
 * one started earlier. Open() and Focus() reach KWin through small generated scripts, whose
 * printed answers come back through the compositor's log. GNOME Shell is asked through the methods
 * of a test extension instead.
 */
#include "RealDesktopSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include "../app/PrivateSessionBus.h"
#include "E2eSupport.h"

namespace brevak::e2e {
namespace {

constexpr int kPatienceMs = 20000;
constexpr const char* kLegacyExtension = "active-app-legacy@brevak.github.io";
constexpr const char* kDriverExtension = "focus-driver@brevak.test";

// Missing() and Open() both take the path from here, so the check and the later start agree on the
// same program.
QString Helper()
{
    return QDir(qEnvironmentVariable("BREVAK_TEST_HELPER_DIR")).filePath("brevak-appid-window");
}

// Copies the plain files of one folder; subfolders are not followed. QFile::copy does not
// overwrite, so a file already present in `to` makes this false, while a `from` with no files
// gives true.
bool CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

// A JavaScript string literal of `text`, for the generated KWin scripts.
QString JsString(const QString& text)
{
    QString out = text;
    // Backslashes go first; the other way round, those added before the quotes would be doubled
    // again. For example, a"b becomes "a\"b".
    out.replace("\\", "\\\\").replace("\"", "\\\"");
    return "\"" + out + "\"";
}

}  // namespace

// Stops at the first thing it does not find, so the answer names one missing item even when
// several are absent.
QString RealDesktop::Missing(Kind kind)
{
    QStringList tools{"dbus-run-session", "dbus-daemon", "gdbus"};
    tools << (kind == Kind::KWin ? "kwin_wayland" : "gnome-shell");
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/deps)").arg(tool);
    // The test windows are Qt Wayland clients.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       "/platforms/libqwayland-generic.so"))
        return QStringLiteral("Qt's Wayland plugin is not installed (qt6-wayland, scripts/deps)");
    if (!QFile::exists(Helper()))
        return QStringLiteral("the test window brevak-appid-window is not built");
    return {};
}

RealDesktop::RealDesktop(Kind kind) : kind_(kind) {}

// The windows stop while their compositor still runs, and the compositor while its buses still
// exist. The temporary folder is a member, so it goes only after this body, when the processes
// have been told to stop.
RealDesktop::~RealDesktop()
{
    for (auto& w : windows_) StopProcess(*w);
    StopProcess(compositor_);
    bus_.reset();
    systemBus_.reset();
}

QString RealDesktop::BusAddress() const
{
    return bus_ ? bus_->Address() : QString();
}

QString RealDesktop::CurrentDesktop() const
{
    return kind_ == Kind::KWin ? QStringLiteral("KDE") : QStringLiteral("GNOME");
}

QProcessEnvironment RealDesktop::Environment() const
{
    // Only what the desktop needs: none of the test's session leaks in.
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("HOME", runtime_ + "/home");
    env.insert("XDG_RUNTIME_DIR", runtime_);
    env.insert("XDG_CONFIG_HOME", runtime_ + "/home/config");
    env.insert("XDG_DATA_HOME", runtime_ + "/home/data");
    env.insert("LANG", "C.UTF-8");
    env.insert("DBUS_SESSION_BUS_ADDRESS", BusAddress());
    env.insert("QT_QPA_PLATFORM", "wayland");
    // The script's print() lines are how KWin lists its windows to the test.
    env.insert("QT_LOGGING_RULES", "kwin_scripting.debug=true");
    // Set only for GNOME Shell, since StartKWin() creates no system bus.
    if (systemBus_)
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", systemBus_->Address());
    // With this backend GSettings reads a plain file below XDG_CONFIG_HOME, which is how the
    // settings written by StartGnomeShell() reach the shell.
    env.insert("GSETTINGS_BACKEND", "keyfile");
    // Left out while the socket is unknown, as when GNOME Shell itself is started; windows opened
    // afterwards get it.
    if (!wayland_.isEmpty())
        env.insert("WAYLAND_DISPLAY", wayland_);
    return env;
}

QByteArray RealDesktop::Log()
{
    // readAll() drains the process, so the output is collected in `log_`. Otherwise a search in
    // Windows() would take lines away from a later failure message.
    log_ += compositor_.readAll();
    return log_;
}

// Returns the printed reply, or nothing on a timeout or a non-zero exit. A method without a result
// still prints "()", so callers can take an empty answer as failure.
QByteArray RealDesktop::Call(const QStringList& gdbusArgs)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start("gdbus", QStringList{"call", "--session"} + gdbusArgs);
    if (!p.waitForFinished(kPatienceMs) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QString RealDesktop::Start()
{
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder");
    runtime_ = dir_.filePath("run");
    QDir().mkpath(runtime_ + "/home/config");
    // XDG_RUNTIME_DIR has to belong to its user alone, hence mode 0700.
    QFile::setPermissions(runtime_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Has to exist before the compositor starts, because Environment() takes the bus address from
    // it.
    bus_ = std::make_unique<brevak::test::PrivateSessionBus>();
    if (bus_->Address().isEmpty())
        return QStringLiteral("no private session bus");
    // Standard error joins the output, so Log() holds both for the failure text below and for the
    // script lines Windows() looks for.
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    const QString failed = kind_ == Kind::KWin ? StartKWin() : StartGnomeShell();
    if (!failed.isEmpty())
        return failed + ": " + QString::fromLocal8Bit(Log()).right(800);
    return {};
}

QString RealDesktop::StartKWin()
{
    // The installed binary carries a file capability the container refuses to execute; a copy
    // has none. KWin's own platform plugin only loads into a program of that name.
    const QString kwin = dir_.filePath("kwin_wayland");
    if (!QFile::copy(QStandardPaths::findExecutable("kwin_wayland"), kwin))
        return QStringLiteral("cannot copy kwin_wayland");
    // The socket's path is chosen here and handed to KWin, so unlike with GNOME Shell it need not
    // be searched for.
    wayland_ = runtime_ + "/wayland-kwin";
    compositor_.setProcessEnvironment(Environment());
    compositor_.setWorkingDirectory(runtime_);
    compositor_.start(kwin, {"--virtual", "--no-lockscreen", "--no-global-shortcuts", "--socket",
                             wayland_, "--width", "1280", "--height", "800"});
    const bool up = WaitUntil(
        [this] {
            // An ended process also stops the wait, so that a crash does not cost the full
            // patience; the check after the wait tells the two apart. The question about a script
            // called "none" is only a probe: even the answer "(false,)" is not empty and shows
            // that scripting is served.
            return compositor_.state() == QProcess::NotRunning ||
                   (QFile::exists(wayland_) &&
                    !Call({"-d", "org.kde.KWin", "-o", "/Scripting", "-m",
                           "org.kde.kwin.Scripting.isScriptLoaded", "none"})
                         .isEmpty());
        },
        kPatienceMs);
    if (!up || compositor_.state() == QProcess::NotRunning)
        return QStringLiteral("KWin did not come up");
    return {};
}

QString RealDesktop::StartGnomeShell()
{
    // A second private bus stands in for the system bus. It must be there before Environment() is
    // called below, which passes its address on.
    systemBus_ = std::make_unique<brevak::test::PrivateSessionBus>();
    if (systemBus_->Address().isEmpty())
        return QStringLiteral("no private system bus");
    const QString extensions = runtime_ + "/home/data/gnome-shell/extensions/";
    const QString source = qEnvironmentVariable("BREVAK_SOURCE_DIR");
    if (!CopyFolder(source + "/packaging/focus/gnome-shell/" + kLegacyExtension,
                    extensions + kLegacyExtension) ||
        !CopyFolder(source + "/tests/e2e/gnome-focus-driver", extensions + kDriverExtension))
        return QStringLiteral("cannot install the extensions");
    // Enabled before the one start: GNOME Shell loads extensions enabled later only on the next.
    QDir().mkpath(runtime_ + "/home/config/glib-2.0/settings");
    QFile keyfile(runtime_ + "/home/config/glib-2.0/settings/keyfile");
    if (!keyfile.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the settings");
    // Each group is a settings path with slashes and each value is GVariant text, so strings need
    // their own single quotes.
    keyfile.write(QStringLiteral("[org/gnome/shell]\nenabled-extensions=['%1', '%2']\n"
                                 "welcome-dialog-last-shown-version='999'\n")
                      .arg(kLegacyExtension, kDriverExtension)
                      .toUtf8());
    keyfile.close();
    compositor_.setProcessEnvironment(Environment());
    compositor_.setWorkingDirectory(runtime_);
    compositor_.start("gnome-shell",
                      {"--headless", "--wayland", "--virtual-monitor", "1280x800", "--no-x11"});
    const bool up = WaitUntil(
        [this] {
            if (compositor_.state() == QProcess::NotRunning)
                return true;
            // GNOME Shell picks its own socket name, so it is looked up until found and then kept.
            // The pattern takes wayland-0 but not wayland-0.lock.
            if (wayland_.isEmpty()) {
                const QStringList sockets = QDir(runtime_)
                                                .entryList({"wayland-*"}, QDir::System)
                                                .filter(QRegularExpression("^wayland-\\d+$"));
                if (!sockets.isEmpty())
                    wayland_ = runtime_ + "/" + sockets.first();
            }
            // The socket alone is not enough: an answer from the driver extension shows that the
            // shell has loaded it and that Windows() and Focus() can work.
            return !wayland_.isEmpty() &&
                   !Call({"-d", "org.brevak.TestFocusDriver", "-o", "/org/brevak/TestFocusDriver",
                          "-m", "org.brevak.TestFocusDriver.Windows"})
                        .isEmpty();
        },
        kPatienceMs);
    if (!up || compositor_.state() == QProcess::NotRunning)
        return QStringLiteral("GNOME Shell did not come up with the extensions");
    return {};
}

bool RealDesktop::RunKWinScript(const QString& script)
{
    // The counter gives each script a name and a file of its own. Windows() relies on it rising by
    // exactly one per call.
    const QString name = QStringLiteral("brevak-test-%1").arg(++scripts_);
    const QString path = dir_.filePath(name + ".js");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(script.toUtf8());
    // Closed before the load, so that KWin reads the whole script from disk.
    f.close();
    const QByteArray id = Call({"-d", "org.kde.KWin", "-o", "/Scripting", "-m",
                                "org.kde.kwin.Scripting.loadScript", path, name});
    // The reply "(3,)" gives the id 3, and the script is then run at the object path /3. A failed
    // call or a negative id does not match.
    const QRegularExpressionMatch m = QRegularExpression("\\(([0-9]+),\\)").match(id);
    if (!m.hasMatch())
        return false;
    const bool ran = !Call({"-d", "org.kde.KWin", "-o", "/" + m.captured(1), "-m",
                            "org.kde.kwin.Script.run"})
                          .isEmpty();
    // Unloaded whether or not it ran, so scripts do not pile up in KWin.
    Call({"-d", "org.kde.KWin", "-o", "/Scripting", "-m", "org.kde.kwin.Scripting.unloadScript",
          name});
    return ran;
}

QStringList RealDesktop::Windows()
{
    if (kind_ == Kind::GnomeShell) {
        // (['alpha', 'beta'],)
        const QString out = QString::fromUtf8(
            Call({"-d", "org.brevak.TestFocusDriver", "-o", "/org/brevak/TestFocusDriver", "-m",
                  "org.brevak.TestFocusDriver.Windows"}));
        QStringList ids;
        for (const auto& m : QRegularExpression("'([^']*)'").globalMatch(out)) ids << m.captured(1);
        return ids;
    }
    // RunKWinScript() raises the counter before use, so `scripts_ + 1` is the number of the script
    // about to run. With `scripts_` at 4 the marker is "windows-5:", which no earlier listing in
    // the log carries.
    const QString marker = QStringLiteral("windows-%1:").arg(scripts_ + 1);
    if (!RunKWinScript("print(" + JsString(marker) +
                       " + workspace.clientList().map(function (c) { return c.resourceClass; })"
                       ".join(','));"))
        return {};
    QByteArray line;
    // The printed line travels through KWin's output and may arrive after the call has returned,
    // or in pieces; it counts only once its line end is there.
    WaitUntil(
        [&] {
            const QByteArray log = Log();
            const qsizetype at = log.lastIndexOf(marker.toUtf8());
            if (at < 0)
                return false;
            line = log.mid(at + marker.size());
            return line.contains('\n');
        },
        5000);
    // For example, "windows-5:alpha,beta" leaves "alpha" and "beta"; quotes that the logging puts
    // around the text are dropped.
    return QString::fromUtf8(line.left(line.indexOf('\n'))).remove('"').trimmed().split(',');
}

bool RealDesktop::Open(const QString& appId)
{
    auto window = std::make_unique<QProcess>();
    window->setProcessEnvironment(Environment());
    window->start(Helper(), {appId});
    // The pointer stays valid after the move, since the vector owns the process itself. It is
    // stored before the waits so that the destructor also stops a window that failed to show.
    QProcess* started = window.get();
    windows_.push_back(std::move(window));
    if (!WaitUntil([&] { return started->readAllStandardOutput().contains("shown") ||
                              started->state() == QProcess::NotRunning; },
                 kPatienceMs) ||
        started->state() == QProcess::NotRunning)
        return false;
    // The helper's "shown" is its own view; this waits until the compositor lists the id too, as
    // Focus() needs. On KWin each try runs a fresh script.
    return WaitUntil([&] { return Windows().contains(appId); }, kPatienceMs);
}

bool RealDesktop::Focus(const QString& appId)
{
    if (kind_ == Kind::GnomeShell)
        return Call({"-d", "org.brevak.TestFocusDriver", "-o", "/org/brevak/TestFocusDriver", "-m",
                     "org.brevak.TestFocusDriver.Activate", appId})
            .contains("true");
    // True here means that the script ran; an app id without a window leaves the focus where it
    // was.
    return RunKWinScript(
        "workspace.clientList().forEach(function (c) {"
        " if (String(c.resourceClass) === " + JsString(appId) + ") workspace.activeClient = c; });");
}

}  // namespace brevak::e2e
