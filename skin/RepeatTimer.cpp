/*
 * Passes ticks, from a QTimer or a manual call, to whatever onTick holds at that moment; an empty
 * callback is skipped, so it may be set late.
 */
#include "skin/RepeatTimer.h"

namespace brevak {

QtRepeatTimer::QtRepeatTimer()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (onTick) {
            onTick();
        }
    });
}

void QtRepeatTimer::Start(int intervalMs)
{
    timer_.start(intervalMs);
}

void ManualRepeatTimer::Start(int intervalMs)
{
    active_ = true;
    intervalMs_ = intervalMs;
}

bool ManualRepeatTimer::Tick()
{
    if (!active_) {
        return false;
    }
    if (onTick) {
        onTick();
    }
    return true;
}

}  // namespace brevak
