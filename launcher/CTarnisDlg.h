// The launcher's one job: bring the running main program to the front, or start it.
#pragma once

#include <QString>
#include <QStringList>

namespace brevak {

// Named after the launcher's dialog; it shows nothing and only runs the show-or-start sequence.
class CTarnisDlg {
public:
    static constexpr int kWaitAfterStartMs = 500;
    static constexpr int kFurtherAttempts = 6;
    // How long a taken show request may take to be handled: a program just started shows its
    // splash first.
    static constexpr int kOutcomeWaitMs = 8000;

    // `ownPath` is the launcher's own file; `channelPath` the main program's request channel;
    // `programArguments` go to the main program when it is started (--data-dir, --simulate).
    CTarnisDlg(QString ownPath, QString channelPath, QStringList programArguments = {});

    // The main program beside the launcher: its own file name with "Tarnis" replaced by
    // "Brevak-10800dpi"; empty when the name holds no "Tarnis" (it must never start itself).
    static QString MainProgramPath(const QString& ownPath);

    // Sends "show" when the main program runs; otherwise starts it once and asks again every
    // 500 ms, six more times, until it answers or ends. When the program refuses to show its
    // window (no mouse, no access to it), prints its reason on standard error. Returns the exit
    // status: 0 when the program answered, 1 (the reason on standard error) when it could not
    // be started or never answered.
    int Run();

private:
    bool SendShow();

    QString ownPath_;
    QString channelPath_;
    QStringList programArguments_;
};

}  // namespace brevak
