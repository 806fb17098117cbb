// The queue keeps every job on the line it was asked for: a set, an import, a Reset and an Apply
// while other clients' switches wait, and the apps rules as a job of their own.
#include <unistd.h>

#include <QtTest>

#include "QueueClients.h"
#include "e2e/TestShard.h"

using namespace brevak::test;

class QueueBindingProcessTest : public QObject, public QueueClients {
    Q_OBJECT

private slots:
    // A test function a shard: the shards run side by side.
    void init()
    {
        BREVAK_SKIP_OTHER_SHARDS();
        SetUp();
    }
    void cleanup() { TearDown(); }

    // A set while line 2 is current and busy, with another client's switch to 3 waiting.
    void SetLandsOnTheLineCurrentWhenItWasAsked()
    {
        PrepareLines();
        QCOMPARE(Brevakctl({"switch", "2", "--apply"}).code, 0);
        QDBusConnection b = Client();
        QProcess* blocker = Blocker();
        QDBusPendingCall toThree = Async(b, "SwitchProfile", {3u});
        const Run set = Brevakctl({"set", "dpi", "1", "1600", "--json"});
        QVERIFY(QTest::qWaitFor([&] { return Finished(toThree); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);

        QVERIFY2(set.code == 0, qPrintable(set.err));
        const QJsonObject json = QJsonDocument::fromJson(set.out.toUtf8()).object();
        QCOMPARE(json["profile"].toInt(), 2);
        QCOMPARE(json["set"].toString(), QStringLiteral("Stage 1: 1600 DPI"));
        QVERIFY2(!toThree.isError(), qPrintable(toThree.error().message()));
        QCOMPARE(Current(), 3u);
        QCOMPARE(Stage1Dpi(Line(2)), 1600);
        QCOMPARE(Stage1Dpi(Line(3)), 600);
        QCOMPARE(Stage1Dpi(Line(1)), 600);
        QCOMPARE(Line(3)["pollingRateHz"].toInt(), 250);

        // The text output names the line too.
        const Run text = Brevakctl({"set", "dpi", "2", "1800"});
        QCOMPARE(text.out, QStringLiteral("Stage 2: 1800 DPI (profile 3)\n"));
    }

    // Reset and Apply act on the line that was current when they were called.
    void ResetAndApplyActOnTheirBoundLine()
    {
        PrepareLines();
        QDBusConnection a = Client();
        QProcess* blocker = Blocker();  // line 1 is current and stays so while it runs
        QDBusPendingCall toThree = Async(a, "SwitchProfile", {3u});
        const Run reset = Brevakctl({"reset", "--json"});
        QVERIFY(QTest::qWaitFor([&] { return Finished(toThree); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);

        QVERIFY2(reset.code == 0, qPrintable(reset.err));
        QCOMPARE(QJsonDocument::fromJson(reset.out.toUtf8()).object()["profile"].toInt(), 1);
        QCOMPARE(Property("LastApply").toMap()["profile"].toInt(), 1);
        QVERIFY(!toThree.isError());
        // Line 3 keeps its settings; line 1 has the factory rate again and is current.
        QCOMPARE(Line(3)["pollingRateHz"].toInt(), 250);
        QCOMPARE(Line(1)["pollingRateHz"].toInt(), 500);
        QCOMPARE(Current(), 1u);

        // Apply the same way: asked on line 2 with a switch to 3 ahead of it.
        QCOMPARE(Brevakctl({"switch", "2", "--apply"}).code, 0);
        blocker = Blocker();
        toThree = Async(a, "SwitchProfile", {3u});
        QDBusConnection c = Client();
        QDBusPendingCall apply = Async(c, "Apply");
        QVERIFY(QTest::qWaitFor([&] { return Finished(toThree) && Finished(apply); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);
        QVERIFY2(!apply.isError(), qPrintable(apply.error().message()));
        QCOMPARE(Property("LastApply").toMap()["profile"].toInt(), 2);
        QCOMPARE(Current(), 2u);
    }

    // brevakctl's import and apps go through the queue as one job each, bound like set.
    void ImportAndAppsAreJobsOfTheQueue()
    {
        PrepareLines();
        QCOMPARE(Brevakctl({"switch", "3"}).code, 0);
        QCOMPARE(Brevakctl({"export", "third"}).code, 0);
        QCOMPARE(Brevakctl({"switch", "1", "--apply"}).code, 0);
        QDBusConnection a = Client();
        QProcess* blocker = Blocker();
        QDBusPendingCall toTwo = Async(a, "SwitchProfile", {2u});
        const Run import = Brevakctl({"import", "third.bin", "--json"});
        const Run apps = Brevakctl({"apps", "set", "xterm", "3", "--json"});
        QVERIFY(QTest::qWaitFor([&] { return Finished(toTwo); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);

        QVERIFY2(import.code == 0, qPrintable(import.err));
        QCOMPARE(QJsonDocument::fromJson(import.out.toUtf8()).object()["profile"].toInt(), 1);
        QCOMPARE(Line(1)["pollingRateHz"].toInt(), 250);
        QCOMPARE(Line(2)["pollingRateHz"].toInt(), 1000);
        QCOMPARE(Current(), 2u);
        QVERIFY2(apps.code == 0, qPrintable(apps.err));
        const QJsonArray rules =
            QJsonDocument::fromJson(apps.out.toUtf8()).object()["rules"].toArray();
        QCOMPARE(rules.size(), 1);
        QCOMPARE(rules[0].toObject()["app"].toString(), QStringLiteral("xterm"));
        QFile ini(Data() + "/apps.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("xterm"));
    }
};

QTEST_GUILESS_MAIN(QueueBindingProcessTest)
#include "QueueBindingProcessTest.moc"
