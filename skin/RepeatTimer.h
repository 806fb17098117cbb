// The auto-repeat clock of held scroll-bar parts; tests drive a manual one instead of waiting.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace brevak {

class RepeatTimer {
public:
    virtual ~RepeatTimer() = default;
    // Starts (or restarts) periodic ticks every intervalMs.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual int IntervalMs() const = 0;
    // Called on every tick.
    std::function<void()> onTick;
};

// Ticks from Qt's event loop.
class QtRepeatTimer : public RepeatTimer {
public:
    QtRepeatTimer();
    void Start(int intervalMs) override;
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }
    int IntervalMs() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

// Ticks only when a test calls Tick().
class ManualRepeatTimer : public RepeatTimer {
public:
    void Start(int intervalMs) override;
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }
    int IntervalMs() const override { return intervalMs_; }
    // One tick, when running; false when stopped.
    bool Tick();

private:
    bool active_ = false;
    int intervalMs_ = 0;
};

}  // namespace brevak
