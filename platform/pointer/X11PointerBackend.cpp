/*
 * Sets pointer speed and precision with XChangePointerControl over one display connection, opened
 * in Create and closed in the destructor. The server keeps acceleration and threshold as separate
 * values, and each setter changes just its own. Settings X does not have are traced and return
 * false, as do all setters of NoPointerBackend.
 */
#include "platform/pointer/X11PointerBackend.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/Trace.h"

namespace brevak {
namespace {

constexpr int kSpeedDenominator = 10;   // speed 10 moves the pointer 1:1
constexpr int kPrecisionThreshold = 4;  // the X server's own default
constexpr int kLinearThreshold = 1;     // scale every motion alike

}  // namespace

std::unique_ptr<X11PointerBackend> X11PointerBackend::Create(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    return std::unique_ptr<X11PointerBackend>(new X11PointerBackend(display));
}

X11PointerBackend::X11PointerBackend(Display* display) : display_(display) {}

X11PointerBackend::~X11PointerBackend()
{
    XCloseDisplay(display_);
}

bool X11PointerBackend::SetPointerPrecision(bool enhance)
{
    // The False and True flags select the threshold alone, so the zeros passed for the fraction
    // are ignored and the speed stays.
    XChangePointerControl(display_, False, True, 0, 0,
                          enhance ? kPrecisionThreshold : kLinearThreshold);
    // Xlib buffers requests; XSync sends this one and waits until the server has processed it.
    XSync(display_, False);
    return true;
}

bool X11PointerBackend::SetPointerSpeed(int speed)
{
    // Speed 5 gives 5/10, half the motion, and 20 gives double. Anything below 1 becomes 1, which
    // also keeps out -1, X's code for restoring the default.
    XChangePointerControl(display_, True, False, speed < 1 ? 1 : speed, kSpeedDenominator, 0);
    XSync(display_, False);
    return true;
}

bool X11PointerBackend::SetWheelScrollLines(int lines)
{
    Trace("The X server has no wheel scroll lines setting; %d not set", lines);
    return false;
}

bool X11PointerBackend::SetDoubleClickTime(int ms)
{
    Trace("The X server has no double-click time setting; %d ms not set", ms);
    return false;
}

bool NoPointerBackend::SetPointerPrecision(bool enhance)
{
    Trace("This desktop has no pointer acceleration setting; precision %s not set",
          enhance ? "on" : "off");
    return false;
}

bool NoPointerBackend::SetPointerSpeed(int speed)
{
    Trace("This desktop has no pointer speed setting; %d not set", speed);
    return false;
}

bool NoPointerBackend::SetWheelScrollLines(int lines)
{
    Trace("This desktop has no wheel scroll lines setting; %d not set", lines);
    return false;
}

bool NoPointerBackend::SetDoubleClickTime(int ms)
{
    Trace("This desktop has no double-click time setting; %d ms not set", ms);
    return false;
}

}  // namespace brevak
