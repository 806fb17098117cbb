// Notifications under a burst: one call in flight, only the newest text waiting, and each call
// replacing the notification the service named in its answer.
#include <QtTest>
#include <functional>
#include <vector>

#include "platform/qt/DesktopNotifications.h"

using brevak::DesktopNotifications;
using brevak::NotificationRequest;

class DesktopNotificationsTest : public QObject {
    Q_OBJECT

private slots:
    void aBurstShowsOneNotificationReplacedByItsId()
    {
        std::vector<NotificationRequest> sent;
        std::vector<std::function<void(bool, uint)>> answers;
        DesktopNotifications notifications(
            "test", [&](const NotificationRequest& r, std::function<void(bool, uint)> done) {
                sent.push_back(r);
                answers.push_back(std::move(done));
            });

        for (int i = 1; i <= 100000; ++i)
            notifications.Notify("DPI", QStringLiteral("Stage %1").arg(i), 2000);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].replacesId, 0u);

        answers[0](true, 41);  // the service's id for the first one
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[1].replacesId, 41u);
        QVERIFY(sent[1].text.endsWith("100000"));

        answers[1](true, 41);
        QCOMPARE(sent.size(), size_t(2));  // nothing was waiting

        // A failed call keeps the last id the service gave.
        notifications.Notify("DPI", "again", 2000);
        notifications.Notify("DPI", "newest", 2000);
        answers[2](false, 0);
        QCOMPARE(sent.size(), size_t(4));
        QCOMPARE(sent[3].replacesId, 41u);
        QCOMPARE(sent[3].text, QStringLiteral("newest"));
    }
};

QTEST_GUILESS_MAIN(DesktopNotificationsTest)
#include "DesktopNotificationsTest.moc"
