#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "platform/Trace.h"

namespace brevak {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler reaches nothing but globals: the write end of the pipe to the event loop
// and whether a signal came before. Set once before the handlers are installed.
int gWakeFd = -1;
volatile std::sig_atomic_t gSignalled = 0;

void OnSignal(int signal)
{
    if (gSignalled) {
        // The second signal: no more waiting, end as the signal would have.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gSignalled = 1;
    const unsigned char byte = static_cast<unsigned char>(signal);
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(gWakeFd, &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) {
        Trace("No signal handling: socketpair failed (%d)", errno);
        return;
    }
    gWakeFd = fds_[0];
    gSignalled = 0;
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (::read(fds_[1], &byte, 1) == 1)
            emit terminationRequested(byte);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    for (int s : kSignals) std::signal(s, SIG_DFL);
    gWakeFd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

}  // namespace brevak
