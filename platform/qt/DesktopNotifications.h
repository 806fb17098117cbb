// Desktop notifications (org.freedesktop.Notifications on the session bus): the announcements'
// way to the user on desktops without a system tray.
#pragma once

#include <QObject>
#include <QString>

namespace brevak {

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifications(QString appName, QObject* parent = nullptr);

    // True when a notification service is registered on the session bus.
    bool IsAvailable() const;
    // Shows one notification, replacing the previous one of this object (as a tray balloon
    // replaces the last). timeoutMs below kShortestTimeoutMs uses the desktop's own default.
    // Asynchronous; a missing service or a failed call is traced, never raised.
    void Notify(const QString& title, const QString& text, int timeoutMs);

    static constexpr int kShortestTimeoutMs = 1000;
    // The expire_timeout a notification carries for a requested timeout (-1: desktop default).
    static int ExpireTimeout(int timeoutMs);

private:
    QString appName_;
    uint lastId_ = 0;
};

}  // namespace brevak
