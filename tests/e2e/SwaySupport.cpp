/*
 * Runs a headless sway in a temporary folder and opens foot terminals in it as windows with chosen
 * app ids. Start() writes the config, launches sway and waits for its two sockets; Open() and
 * Focus() depend on the paths it stores. Both talk to sway through Swaymsg(), which runs `swaymsg`
 * and returns its JSON text. The processes are launched through StartAsUser(), which gives them a
 * small environment and, when the test is root, another user.
 */
#include "SwaySupport.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include "E2eSupport.h"

namespace brevak::e2e {
namespace {

constexpr int kPatienceMs = 15000;

// The unprivileged user the compositor runs as when the test is root.
uid_t Nobody()
{
    const passwd* pw = ::getpwnam("nobody");
    // 65534 is the fallback where the user database has no "nobody" entry.
    return pw ? pw->pw_uid : 65534;
}

gid_t NobodyGroup()
{
    const passwd* pw = ::getpwnam("nobody");
    return pw ? pw->pw_gid : 65534;
}

bool Root()
{
    return ::geteuid() == 0;
}

}  // namespace

QString SwayCompositor::Missing()
{
    QStringList tools{"sway", "swaymsg", "foot"};
    // Only StartAsUser() as root needs it, to change the user.
    if (Root())
        tools << "setpriv";
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/deps)").arg(tool);
    return {};
}

SwayCompositor::SwayCompositor() = default;

// The terminals stop first, while the compositor they are connected to is still there.
SwayCompositor::~SwayCompositor()
{
    for (auto& c : clients_) StopProcess(*c);
    StopProcess(sway_);
}

void SwayCompositor::StartAsUser(QProcess& process, const QString& program, const QStringList& args)
{
    // Only what the compositor and its clients need: none of the test's session leaks in.
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("HOME", runtime_ + "/home");
    env.insert("XDG_RUNTIME_DIR", runtime_);
    env.insert("LANG", "C.UTF-8");
    env.insert("WLR_BACKENDS", "headless");
    env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    env.insert("WLR_RENDERER", "pixman");
    // Empty while sway itself starts, since Start() learns the socket only afterwards; later
    // clients get its full path.
    if (!wayland_.isEmpty())
        env.insert("WAYLAND_DISPLAY", wayland_);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(runtime_);
    if (!Root()) {
        process.start(program, args);
        return;
    }
    // `--clear-groups` drops root's supplementary groups, which a change of user and group ids
    // alone would keep. The "--" ends setpriv's own options, so those in `args` reach `program`:
    // "setpriv --reuid=65534 --regid=65534 --clear-groups -- sway --config ...".
    process.start("setpriv", QStringList{QStringLiteral("--reuid=%1").arg(Nobody()),
                                         QStringLiteral("--regid=%1").arg(NobodyGroup()),
                                         "--clear-groups", "--", program} +
                                 args);
}

QString SwayCompositor::Start()
{
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder");
    runtime_ = dir_.filePath("run");
    QDir().mkpath(runtime_ + "/home");
    const QString config = dir_.filePath("sway.config");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the sway config");
    // One output large enough for a few tiled terminals; no bar, no idle, no key bindings.
    f.write("output HEADLESS-1 resolution 1280x800\n");
    f.close();
    if (Root()) {
        // The compositor's user owns its runtime folder (wlroots insists on 0700) and can
        // read the config; the test, root, reaches both anyway.
        for (const QString& path : {dir_.path(), runtime_, runtime_ + "/home"})
            if (::chown(path.toLocal8Bit().constData(), Nobody(), NobodyGroup()) != 0)
                return QStringLiteral("cannot give %1 to the unprivileged user").arg(path);
        QFile::setPermissions(
            config, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::WriteOwner);
    }
    QFile::setPermissions(runtime_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    sway_.setProcessChannelMode(QProcess::MergedChannels);
    StartAsUser(sway_, "sway", {"--config", config});
    const bool up = WaitUntil(
        [this] {
            const QDir run(runtime_);
            const QStringList sockets = run.entryList({"wayland-*"}, QDir::System)
                                            .filter(QRegularExpression("^wayland-\\d+$"));
            const QStringList ipc = run.entryList({"sway-ipc.*.sock"}, QDir::System);
            // Clients need the Wayland socket and swaymsg the IPC socket, so one without the other
            // means waiting on. If sway has ended, the wait stops at once with both paths still
            // empty.
            if (sockets.isEmpty() || ipc.isEmpty() || sway_.state() == QProcess::NotRunning)
                return sway_.state() == QProcess::NotRunning;
            wayland_ = run.filePath(sockets.first());
            ipc_ = run.filePath(ipc.first());
            return true;
        },
        kPatienceMs);
    // `wayland_` is set only when both sockets were found, so an empty one here means that sway
    // ended early.
    if (!up || wayland_.isEmpty())
        return QStringLiteral("sway did not come up: ") +
               QString::fromLocal8Bit(sway_.readAll()).right(800);
    return {};
}

// Empty on a timeout or a non-zero exit, which callers read as "not there" or "refused".
QByteArray SwayCompositor::Swaymsg(const QStringList& args)
{
    QProcess p;
    StartAsUser(p, "swaymsg", QStringList{"--socket", ipc_} + args);
    if (!p.waitForFinished(kPatienceMs) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

bool SwayCompositor::Open(const QString& appId)
{
    auto client = std::make_unique<QProcess>();
    client->setProcessChannelMode(QProcess::MergedChannels);
    // The terminal lives as long as its command, so `sleep` keeps the window open for up to ten
    // minutes without a shell.
    StartAsUser(*client, "foot", {"--app-id", appId, "--", "sleep", "600"});
    clients_.push_back(std::move(client));
    // The tree names the app id as JSON text: quotes and backslashes escaped, nothing else.
    const QByteArray quoted =
        "\"app_id\": \"" + appId.toUtf8().replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    // The closing quote belongs to the searched text, so "alpha" is not found in a window called
    // "alphabet".
    return WaitUntil([&] { return Swaymsg({"-t", "get_tree"}).contains(quoted); }, kPatienceMs);
}

bool SwayCompositor::Focus(const QString& appId)
{
    // sway takes the criterion as a regular expression. Escaping and the two anchors make it match
    // the whole id literally: org.demo becomes ^org\.demo$.
    const QByteArray out =
        Swaymsg({QStringLiteral("[app_id=\"^%1$\"] focus").arg(QRegularExpression::escape(appId))});
    return out.contains("\"success\": true");
}

// Ends sway at once, with no chance to clean up, and waits up to three seconds for it to be gone.
// The terminals stay in `clients_` for the destructor.
void SwayCompositor::Kill()
{
    sway_.kill();
    sway_.waitForFinished(3000);
}

}  // namespace brevak::e2e
