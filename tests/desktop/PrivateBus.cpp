/*
 * Runs a session bus in a child process, reads its address from one pipe and keeps it alive by
 * holding the other open.
 */
#include "PrivateBus.h"

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace brevak {

PrivateBus::PrivateBus()
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // Without this the child would hold a write end of its own input, and cat would never see
        // end-of-file when the parent closes its end.
        close(toChild[1]);
        close(fromChild[0]);
        execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c",
               "echo \"$DBUS_SESSION_BUS_ADDRESS\"; cat >/dev/null", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    stdin_ = toChild[1];
    FILE* out = fdopen(fromChild[0], "r");
    char line[1024] = {};
    if (out && fgets(line, sizeof line, out))
        address_ = std::string(line, strcspn(line, "\n"));
    if (out)
        fclose(out);
}

PrivateBus::~PrivateBus()
{
    if (stdin_ >= 0)
        close(stdin_);
    if (pid_ > 0)
        waitpid(pid_, nullptr, 0);
}

}  // namespace brevak
