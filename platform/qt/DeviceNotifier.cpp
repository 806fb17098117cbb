/*
 * Turns readable data on the udev monitor's descriptor into deviceArrived and deviceRemoved
 * signals. Start() opens the monitor and hangs a socket notifier on it, and OnReadable() then
 * takes one event per wake-up. Injected events bypass both and go through the event queue, so they
 * need no successful Start().
 */
#include "platform/qt/DeviceNotifier.h"

#include <QSocketNotifier>

#include "platform/Trace.h"
#include "platform/hid/UdevMonitor.h"

namespace brevak {

DeviceNotifier::DeviceNotifier(QObject* parent) : QObject(parent) {}

// Defined here because the unique_ptr needs the complete UdevMonitor to delete it.
DeviceNotifier::~DeviceNotifier() = default;

bool DeviceNotifier::Start()
{
    // A second call must not add a second notifier.
    if (monitor_)
        return true;
    auto monitor = std::make_unique<UdevMonitor>();
    // The monitor stays local until it has started, so a failure leaves IsWatching() false and
    // Start() can be tried again.
    if (!monitor->Start()) {
        reason_ = QString::fromStdString(monitor->UnavailableReason());
        Trace("Device notifications unavailable: %s", monitor->UnavailableReason().c_str());
        return false;
    }
    monitor_ = std::move(monitor);
    reason_.clear();
    notifier_ = new QSocketNotifier(monitor_->Fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DeviceNotifier::OnReadable);
    return true;
}

bool DeviceNotifier::IsWatching() const
{
    return monitor_ != nullptr;
}

void DeviceNotifier::OnReadable()
{
    // The notifier fires again while events are waiting, so one event per wake-up is enough
    // and keeps each handler short.
    if (const auto event = monitor_->Receive()) {
        const QString name = QString::fromStdString(event->name);
        if (event->arrived)
            emit deviceArrived(name);
        else
            emit deviceRemoved(name);
    }
}

void DeviceNotifier::InjectArrival(const QString& name)
{
    // The name is captured by value because the lambda runs after this call has returned.
    QMetaObject::invokeMethod(
        this, [this, name] { emit deviceArrived(name); }, Qt::QueuedConnection);
}

void DeviceNotifier::InjectRemoval(const QString& name)
{
    QMetaObject::invokeMethod(
        this, [this, name] { emit deviceRemoved(name); }, Qt::QueuedConnection);
}

}  // namespace brevak
