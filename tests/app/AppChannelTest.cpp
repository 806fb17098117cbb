// The request channel: what a line may carry, requests kept until start-up is done, no listener.
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

#include "platform/qt/AppChannel.h"

using brevak::AppChannelServer;
using brevak::AppRequest;

class AppChannelTest : public QObject {
    Q_OBJECT

private:
    // The sender blocks, so it runs beside the event loop that serves the channel.
    static bool SendFromThread(const QString& path, const AppRequest& request)
    {
        std::atomic<int> result{-1};
        std::thread sender([&] { result = brevak::SendAppRequest(path, request, 5000) ? 1 : 0; });
        if (!QTest::qWaitFor([&] { return result != -1; }, 10000))
            qWarning("sender hangs");
        sender.join();
        return result == 1;
    }

private slots:
    void ParsesOnlyWellFormedLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("quit");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("show") << QByteArray("show") << true << false << QByteArray();
        QTest::newRow("quit") << QByteArray("quit") << true << true << QByteArray();
        QTest::newRow("token") << QByteArray("show abc_123:x") << true << false
                               << QByteArray("abc_123:x");
        QTest::newRow("empty token") << QByteArray("show ") << false << false << QByteArray();
        QTest::newRow("blank in token") << QByteArray("show a b") << false << false << QByteArray();
        QTest::newRow("control in token")
            << QByteArray("show a\x01") << false << false << QByteArray();
        QTest::newRow("long token")
            << "show " + QByteArray(256, 'a') << false << false << QByteArray();
        QTest::newRow("case") << QByteArray("Show") << false << false << QByteArray();
        QTest::newRow("quit with token") << QByteArray("quit x") << false << false << QByteArray();
    }

    void ParsesOnlyWellFormedLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, ok);
        QFETCH(bool, quit);
        QFETCH(QByteArray, token);
        AppRequest r;
        QCOMPARE(AppRequest::Parse(line, r), ok);
        if (!ok)
            return;
        QCOMPARE(r.kind == AppRequest::Kind::Quit, quit);
        QCOMPARE(r.activationToken, token);
        AppRequest again;
        QVERIFY(AppRequest::Parse(r.ToLine(), again));
        QCOMPARE(again.activationToken, token);
    }

    void RequestsBeforeReadyAreKeptInOrder()
    {
        QTemporaryDir dir;
        const QString path = brevak::AppChannelPath(dir.path());
        AppChannelServer server;
        QVERIFY(server.Listen(path));
        QStringList seen;
        connect(&server, &AppChannelServer::showRequested, this,
                [&](const QByteArray& t) { seen << "show:" + QString::fromLatin1(t); });
        connect(&server, &AppChannelServer::quitRequested, this, [&] { seen << "quit"; });

        QVERIFY(SendFromThread(path, {AppRequest::Kind::Show, "tok"}));
        QVERIFY(SendFromThread(path, {AppRequest::Kind::Quit, {}}));
        QCoreApplication::processEvents();
        QVERIFY(seen.isEmpty());

        server.SetReady(true);
        QCOMPARE(seen, QStringList({"show:tok", "quit"}));
        QVERIFY(SendFromThread(path, {AppRequest::Kind::Show, {}}));
        QTRY_COMPARE(seen.size(), 3);
        QCOMPARE(seen.last(), QStringLiteral("show:"));
    }

    void ListenReplacesLeftoverSocketFile()
    {
        QTemporaryDir dir;
        const QString path = brevak::AppChannelPath(dir.path());
        QFile leftover(path);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        AppChannelServer server;
        QVERIFY(server.Listen(path));
        server.SetReady(true);
        QSignalSpy shows(&server, &AppChannelServer::showRequested);
        QVERIFY(SendFromThread(path, {}));
        QTRY_COMPARE(shows.size(), 1);
    }

    void NoListenerMeansNotDelivered()
    {
        QTemporaryDir dir;
        QVERIFY(!brevak::SendAppRequest(brevak::AppChannelPath(dir.path()), {}, 500));
        QVERIFY(!brevak::SendAppRequest(QString(), {}, 500));
    }
};

QTEST_GUILESS_MAIN(AppChannelTest)
#include "AppChannelTest.moc"
