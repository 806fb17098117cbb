#include "launcher/CTarnisDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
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

}  // namespace

CTarnisDlg::CTarnisDlg(QString ownPath, QString channelPath)
    : ownPath_(std::move(ownPath)), channelPath_(std::move(channelPath))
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

void CTarnisDlg::Run()
{
    if (SendShow())
        return;
    const QString program = MainProgramPath(ownPath_);
    if (program.isEmpty()) {
        Trace("Launcher name holds no \"Tarnis\"; not starting anything");
        return;
    }
    // An argument list, never a shell: the path is taken as it is.
    const auto start = [&] {
        if (!QProcess::startDetached(program, {}))
            Trace("Cannot start %s", qPrintable(program));
        QThread::msleep(kWaitAfterStartMs);
    };
    start();
    for (int attempt = 0; attempt < kFurtherAttempts; ++attempt) {
        if (SendShow())
            return;
        // Another start while the first is still coming up is harmless: one instance survives.
        start();
    }
}

}  // namespace brevak
