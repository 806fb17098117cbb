#include "launcher/CTarnisDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/Trace.h"
#include "platform/qt/AppChannel.h"

namespace brevak {

namespace {

// A token from the desktop lets the window come to the front (Wayland's xdg-activation, or the
// X11 start-up notification id); the main program gets it with the request or, when the launcher
// starts it, through the inherited environment.
QByteArray ActivationToken()
{
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qgetenv("DESKTOP_STARTUP_ID");
    AppRequest checked;
    return AppRequest::Parse("show " + token, checked) ? token : QByteArray();
}

// The started program has ended: gone, or a zombie nobody reaped (as in a container whose
// first process does not reap).
bool Ended(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

}  // namespace

CTarnisDlg::CTarnisDlg(QString ownPath, QString channelPath, QStringList programArguments)
    : ownPath_(std::move(ownPath)),
      channelPath_(std::move(channelPath)),
      programArguments_(std::move(programArguments))
{
}

QString CTarnisDlg::MainProgramPath(const QString& ownPath)
{
    const QFileInfo own(ownPath);
    QString name = own.fileName();
    if (!name.contains(QLatin1String("Tarnis")))
        return {};
    name.replace(QLatin1String("Tarnis"), QLatin1String("Brevak-10800dpi"));
    return own.dir().filePath(name);
}

bool CTarnisDlg::SendShow()
{
    QString refusal;
    if (!SendShowRequest(channelPath_, AppRequest{AppRequest::Kind::Show, ActivationToken()}, 1000,
                         kOutcomeWaitMs, refusal))
        return false;
    // The program tells the user too, but without a tray and a notification service this line
    // is all there is.
    if (!refusal.isEmpty())
        std::fprintf(stderr, "Tarnis: %s\n", qPrintable(refusal));
    return true;
}

int CTarnisDlg::Run()
{
    if (SendShow())
        return 0;
    const QString program = MainProgramPath(ownPath_);
    const auto fail = [](const QString& why) {
        std::fprintf(stderr, "Tarnis: %s\n", qPrintable(why));
        return 1;
    };
    if (program.isEmpty())
        return fail(QStringLiteral("this launcher's name holds no \"Tarnis\", so it cannot tell "
                                   "which program to start"));
    if (!QFileInfo(program).isExecutable())
        return fail(QStringLiteral("cannot start %1: %2")
                        .arg(program, QFileInfo::exists(program)
                                          ? QStringLiteral("it is not executable")
                                          : QStringLiteral("no such file")));
    // An argument list, never a shell: the path is taken as it is.
    qint64 pid = 0;
    if (!QProcess::startDetached(program, programArguments_, QString(), &pid))
        return fail(QStringLiteral("cannot start %1").arg(program));
    // Started once: the program allows one instance, so a second start would only hide why the
    // first one ended.
    for (int attempt = 0; attempt <= kFurtherAttempts; ++attempt) {
        QThread::msleep(kWaitAfterStartMs);
        if (SendShow())
            return 0;
        if (Ended(pid))
            return fail(QStringLiteral("%1 ended without answering (its own message, if any, is "
                                       "above)")
                            .arg(program));
    }
    return fail(QStringLiteral("%1 was started but did not answer within %2 seconds")
                    .arg(program)
                    .arg((kFurtherAttempts + 1) * kWaitAfterStartMs / 1000.0));
}

}  // namespace brevak
