// SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) end the program the way the tray's Exit
// does: the signal only wakes the event loop, which then shuts down in order. A second signal
// ends the program at once, for a user who does not want to wait.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace brevak {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object per process.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool IsInstalled() const { return notifier_ != nullptr; }

signals:
    // The first signal, on the event loop's thread.
    void terminationRequested(int signal);

private:
    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace brevak
