/*
 * Checks how injected device arrivals and removals reach their receivers, and when watching for
 * real devices can start. The receivers record what they get on the test's own thread once the
 * event loop runs, so no hardware is needed.
 */
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <thread>

#include "platform/qt/DeviceNotifier.h"

using brevak::DeviceNotifier;

class DeviceNotifierTest : public QObject {
    Q_OBJECT
private slots:
    void injectedEventsArriveOnTheOwnThreadInOrder();
    void startWatchesExactlyWhenUdevRuns();
};

void DeviceNotifierTest::injectedEventsArriveOnTheOwnThreadInOrder()
{
    DeviceNotifier notifier;
    QStringList seen;
    // Filled on each delivery, so that the thread can be checked as well as the order.
    QList<QThread*> threads;
    connect(&notifier, &DeviceNotifier::deviceArrived, this, [&](const QString& name) {
        seen << "+" + name;
        threads << QThread::currentThread();
    });
    connect(&notifier, &DeviceNotifier::deviceRemoved, this, [&](const QString& name) {
        seen << "-" + name;
        threads << QThread::currentThread();
    });

    // As the virtual devices do: from a thread of their own.
    std::thread injector([&] {
        notifier.InjectArrival(QStringLiteral("HID\\VID_04D9&PID_A11D"));
        notifier.InjectRemoval(QStringLiteral("HID\\VID_04D9&PID_A11D"));
        notifier.InjectArrival(QStringLiteral("HID\\VID_04D9&PID_A1C9"));
    });
    injector.join();
    QVERIFY(seen.isEmpty());  // delivered through the event loop, never from the injecting thread

    // Runs the event loop until the three queued events are in or the time is up.
    QTRY_COMPARE(seen.size(), 3);
    QCOMPARE(seen, QStringList({"+HID\\VID_04D9&PID_A11D", "-HID\\VID_04D9&PID_A11D",
                                "+HID\\VID_04D9&PID_A1C9"}));
    for (QThread* thread : threads) QCOMPARE(thread, QThread::currentThread());
}

void DeviceNotifierTest::startWatchesExactlyWhenUdevRuns()
{
    // The control socket exists while the udev daemon runs, so the expected result follows the
    // machine the test runs on.
    const bool daemon = ::access("/run/udev/control", F_OK) == 0;
    DeviceNotifier notifier;
    QCOMPARE(notifier.Start(), daemon);
    QCOMPARE(notifier.IsWatching(), daemon);
    // The reason is empty exactly when watching works.
    QCOMPARE(notifier.UnavailableReason().isEmpty(), daemon);

    // Without udev (containers, CI) injected events still flow.
    QSignalSpy removed(&notifier, &DeviceNotifier::deviceRemoved);
    notifier.InjectRemoval(QStringLiteral("HID\\VID_04D9&PID_A1DC"));
    QVERIFY(removed.wait(2000));
    QCOMPARE(removed.at(0).at(0).toString(), QStringLiteral("HID\\VID_04D9&PID_A1DC"));
}

QTEST_GUILESS_MAIN(DeviceNotifierTest)
#include "DeviceNotifierTest.moc"
