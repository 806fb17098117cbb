/*
 * Walks the X11 window tree from the root and compares each window's title with the one asked for.
 * Every call opens a display connection of its own and closes it again. X errors are ignored
 * during the walk, so a window that vanishes midway counts as no match and the search goes on.
 */
#include "platform/desktop/TopLevelWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace brevak {
namespace {

// A window can vanish while we look at it; Xlib's default handler would end the process.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool HasTitle(Display* display, Window window, const std::string& title, Atom netWmName, Atom utf8)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool same = title == name;
        XFree(name);
        if (same)
            return true;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length 1024 counts 32-bit units, so at most 4096 bytes are read. A window without the
    // property still returns Success, but with null data.
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        // With format 8, count is in bytes; the string is built from it, so the comparison covers
        // the full length.
        const bool same = type == utf8 && format == 8 &&
                          std::string(reinterpret_cast<char*>(data), count) == title;
        XFree(data);
        return same;
    }
    return false;
}

// Window managers put each top-level window into a frame of their own, so the client window
// is a grandchild of the root: look two levels down.
bool Search(Display* display, Window parent, int levels, const std::string& title, Atom netWmName,
            Atom utf8)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = HasTitle(display, children[i], title, netWmName, utf8) ||
                (levels > 1 && Search(display, children[i], levels - 1, title, netWmName, utf8));
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

bool TopLevelWindowExists(const std::string& title, const char* displayName)
{
    if (!displayName) {
        const char* env = std::getenv("DISPLAY");
        if (!env || !*env)
            return false;
    }
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return false;
    // The handler is process-wide, not per display, so the previous one has to be put back before
    // returning.
    const auto previous = XSetErrorHandler(IgnoreXError);
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const bool found = Search(display, DefaultRootWindow(display), 2, title, netWmName, utf8);
    // Waits until the server has answered everything, so that late errors still meet IgnoreXError
    // and not the restored handler.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

}  // namespace brevak
