/*
 * Starts Xvfb, learns its display number through a pipe and keeps one client connection for making
 * windows and reading pointer state.
 */
#include "desktop/XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace brevak {

XvfbServer::XvfbServer()
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return;
    // -displayfd makes the server pick a free display and write its number when it is ready.
    const std::string fdText = std::to_string(pipeFds[1]);
    const char* argv[] = {"Xvfb",    "-displayfd", fdText.c_str(), "-nolisten", "tcp",
                          "-screen", "0",          "320x240x24",   nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child needs just the write end, whose number it gets as an argument.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        // The pid is unspecified after a failed spawn, and the destructor must not signal it.
        pid_ = -1;
        ::close(pipeFds[0]);
        return;
    }
    // Reading stops at the newline, at end-of-file when the server dies, or after 10 seconds
    // without a byte. Display number 99 becomes ":99".
    std::string number;
    pollfd fd{pipeFds[0], POLLIN, 0};
    char c;
    while (::poll(&fd, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (!number.empty())
        display_ = ":" + number;
}

XvfbServer::~XvfbServer()
{
    // Closed while the server still runs, because Xlib ends the process when it finds a connection
    // broken.
    if (connection_)
        XCloseDisplay(connection_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

Display* XvfbServer::Connection()
{
    if (!connection_ && !display_.empty())
        connection_ = XOpenDisplay(display_.c_str());
    return connection_;
}

unsigned long XvfbServer::CreateTitledWindow(const std::string& title, bool framed)
{
    // Needs a running server, as Xlib does not accept a null display.
    Display* display = Connection();
    const Window root = DefaultRootWindow(display);
    const Window outer = XCreateSimpleWindow(display, root, 0, 0, 100, 100, 0, 0, 0);
    const Window client =
        framed ? XCreateSimpleWindow(display, outer, 0, 0, 100, 100, 0, 0, 0) : outer;
    XStoreName(display, client, title.c_str());
    // Waits until the server has handled the requests, so that other connections see the titled
    // window on return.
    XSync(display, False);
    return outer;
}

void XvfbServer::DestroyWindow(unsigned long window)
{
    XDestroyWindow(Connection(), window);
    XSync(Connection(), False);
}

void XvfbServer::PointerControl(int& numerator, int& denominator, int& threshold)
{
    XGetPointerControl(Connection(), &numerator, &denominator, &threshold);
}

}  // namespace brevak
