// A private X server for the tests that need one: started on a free display, killed at the end.
#pragma once

#include <sys/types.h>

#include <string>

typedef struct _XDisplay Display;

namespace brevak {

class XvfbServer {
public:
    XvfbServer();  // starts Xvfb; DisplayName() is empty when it could not start
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& DisplayName() const { return display_; }
    // A client connection of the test's own, opened on first use.
    Display* Connection();

    // A window titled `title` (WM_NAME); framed puts it into an untitled parent, as a window
    // manager does. Returns the outermost window.
    unsigned long CreateTitledWindow(const std::string& title, bool framed);
    void DestroyWindow(unsigned long window);
    // The server's core pointer acceleration (numerator / denominator) and threshold.
    void PointerControl(int& numerator, int& denominator, int& threshold);

private:
    pid_t pid_ = -1;
    std::string display_;
    Display* connection_ = nullptr;
};

}  // namespace brevak
