// Desktop notifications (org.freedesktop.Notifications on the session bus): the announcements'
// way to the user on desktops without a system tray.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace brevak {

// One Notify call as it goes to the service.
struct NotificationRequest {
    QString title;
    QString text;
    int timeoutMs = 0;
    uint replacesId = 0;  // the id the service gave the previous notification, 0 for none
};

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    // Sends one request; `done` runs once when the service has answered (ok and the id it gave
    // the notification), from the event loop or at once.
    using Sender = std::function<void(const NotificationRequest& request,
                                      std::function<void(bool ok, uint id)> done)>;

    explicit DesktopNotifications(QString appName, QObject* parent = nullptr);
    // With another way to send (tests).
    DesktopNotifications(QString appName, Sender sender, QObject* parent = nullptr);

    // True when a notification service is registered on the session bus.
    bool IsAvailable() const;
    // Shows one notification, replacing the previous one of this object (as a tray balloon
    // replaces the last). timeoutMs below kShortestTimeoutMs uses the desktop's own default.
    // Asynchronous; a missing service or a failed call is traced, never raised. One call is in
    // flight at a time and only the newest text waits behind it, so a burst shows one
    // notification, replaced by the id the service gave the previous one.
    // When the bus has no service to start (or starting one failed), the bus is asked once:
    // later texts are traced and dropped at once, until the bus says a service appeared.
    void Notify(const QString& title, const QString& text, int timeoutMs);
    // The bus could not show notifications at the last try.
    bool ServiceMissing() const { return serviceMissing_; }
    // The bus says a notification service appeared (the watcher's report; tests call it).
    void OnServiceAppeared();

    // Whether a failed call's error means no service is there to show it (none to start, its
    // start failed, no answer), rather than one that refused this call.
    static bool MeansNoService(const QString& errorName);


    static constexpr int kShortestTimeoutMs = 1000;
    // The expire_timeout a notification carries for a requested timeout (-1: desktop default).
    static int ExpireTimeout(int timeoutMs);

private:
    void Send(const QString& title, const QString& text, int timeoutMs);
    void SendOverDBus(const NotificationRequest& request, std::function<void(bool, uint)> done);
    // No service: nothing more goes to the bus until the watcher sees one come.
    void MarkServiceMissing();
    void WatchForService();

    QString appName_;
    Sender sender_;
    uint lastId_ = 0;
    bool inFlight_ = false;
    std::optional<NotificationRequest> waiting_;
    bool serviceMissing_ = false;
    bool lastFailureMeansNoService_ = false;
    bool watching_ = false;
};

}  // namespace brevak
