// Device arrival and removal on the UI thread: the udev monitor behind a socket notifier, plus
// injected events for the virtual devices.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace brevak {

class UdevMonitor;

// Names carry the ids as "VID_04D9&PID_A11D" (see UdevMonitor.h), whatever their source.
class DeviceNotifier : public QObject {
    Q_OBJECT
public:
    explicit DeviceNotifier(QObject* parent = nullptr);
    ~DeviceNotifier() override;

    // Starts watching hidraw nodes. False when udev is unavailable (no daemon: containers, CI);
    // UnavailableReason() says why and injected events still work.
    bool Start();
    bool IsWatching() const;
    QString UnavailableReason() const { return reason_; }

    // Delivers an event as if udev had sent it. Callable from any thread: the signal is emitted
    // later on this object's thread, in the order the events were injected.
    void InjectArrival(const QString& name);
    void InjectRemoval(const QString& name);

signals:
    void deviceArrived(const QString& name);
    void deviceRemoved(const QString& name);

private:
    void OnReadable();

    std::unique_ptr<UdevMonitor> monitor_;
    QSocketNotifier* notifier_ = nullptr;
    QString reason_;
};

}  // namespace brevak
