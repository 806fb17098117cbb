// The request channel: what a line may carry, requests kept until start-up is done, no listener,
// no other user.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

#include "platform/qt/AppChannel.h"
#include "platformqt/OtherUserPeer.h"

using brevak::AppChannelServer;
using brevak::AppRequest;

// The tests that need a channel each derive its path from a fresh temporary directory, so they
// share no socket and do not depend on their order.
class AppChannelTest : public QObject {
    Q_OBJECT

private:
    // The sender blocks, so it runs beside the event loop that serves the channel.
    static bool SendFromThread(const QString& path, const AppRequest& request)
    {
        // -1 means still running, 1 delivered, 0 failed; atomic because this thread polls it while
        // the sender writes it.
        std::atomic<int> result{-1};
        std::thread sender([&] { result = brevak::SendAppRequest(path, request, 5000) ? 1 : 0; });
        // qWaitFor runs the event loop between checks, which lets a server living in this thread
        // answer; joining at once would stall it.
        if (!QTest::qWaitFor([&] { return result != -1; }, 10000))
            qWarning("sender hangs");
        // Needed even after the warning: the lambda refers to locals of this call, and destroying
        // a joinable std::thread terminates the program.
        sender.join();
        return result == 1;
    }

private slots:
    void ParsesOnlyWellFormedLines_data()
    {
        // Names and types must match the QFETCH lines of the test; the kind -1 in refused rows is
        // never compared.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("token");
        const int show = int(AppRequest::Kind::Show);
        const int quit = int(AppRequest::Kind::Quit);
        const int written = int(AppRequest::Kind::DevicesWritten);
        QTest::newRow("show") << QByteArray("show") << true << show << QByteArray();
        QTest::newRow("quit") << QByteArray("quit") << true << quit << QByteArray();
        QTest::newRow("written") << QByteArray("written") << true << written << QByteArray();
        QTest::newRow("token") << QByteArray("show abc_123:x") << true << show
                               << QByteArray("abc_123:x");
        // The blank announces a token, so none after it is an error, while plain "show" passes.
        QTest::newRow("empty token") << QByteArray("show ") << false << -1 << QByteArray();
        QTest::newRow("blank in token") << QByteArray("show a b") << false << -1 << QByteArray();
        QTest::newRow("control in token")
            << QByteArray("show a\x01") << false << -1 << QByteArray();
        QTest::newRow("long token")
            << "show " + QByteArray(256, 'a') << false << -1 << QByteArray();
        QTest::newRow("case") << QByteArray("Show") << false << -1 << QByteArray();
        QTest::newRow("quit with token") << QByteArray("quit x") << false << -1 << QByteArray();
        QTest::newRow("written with more")
            << QByteArray("written x") << false << -1 << QByteArray();
    }

    void ParsesOnlyWellFormedLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, ok);
        QFETCH(int, kind);
        QFETCH(QByteArray, token);
        AppRequest r;
        QCOMPARE(AppRequest::Parse(line, r), ok);
        if (!ok)
            return;
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.activationToken, token);
        // Round trip: what ToLine writes must parse back to the same kind and token, as with "show
        // abc_123:x".
        AppRequest again;
        QVERIFY(AppRequest::Parse(r.ToLine(), again));
        QCOMPARE(again.activationToken, token);
        QCOMPARE(int(again.kind), kind);
    }

    void RequestsBeforeReadyAreKeptInOrder()
    {
        QTemporaryDir dir;
        const QString path = brevak::AppChannelPath(dir.path());
        AppChannelServer server;
        QVERIFY(server.Listen(path));
        QStringList seen;
        // All three signals append to one list, because separate spies could not show the order
        // between different signals.
        connect(&server, &AppChannelServer::showRequested, this,
                [&](const QByteArray& t) { seen << "show:" + QString::fromLatin1(t); });
        connect(&server, &AppChannelServer::quitRequested, this, [&] { seen << "quit"; });
        connect(&server, &AppChannelServer::devicesWritten, this, [&] { seen << "written"; });

        QVERIFY(SendFromThread(path, {AppRequest::Kind::Show, "tok"}));
        QVERIFY(SendFromThread(path, {AppRequest::Kind::DevicesWritten, {}}));
        QVERIFY(SendFromThread(path, {AppRequest::Kind::Quit, {}}));
        // Lets pending events run, so an empty list means the requests are held back and not just
        // unread.
        QCoreApplication::processEvents();
        QVERIFY(seen.isEmpty());

        server.SetReady(true);
        // No event loop runs between SetReady and this comparison, so the held requests must be
        // emitted inside that call.
        QCOMPARE(seen, QStringList({"show:tok", "written", "quit"}));
        QVERIFY(SendFromThread(path, {AppRequest::Kind::Show, {}}));
        QTRY_COMPARE(seen.size(), 4);
        QCOMPARE(seen.last(), QStringLiteral("show:"));
    }

    void ListenReplacesLeftoverSocketFile()
    {
        QTemporaryDir dir;
        const QString path = brevak::AppChannelPath(dir.path());
        // An ordinary file already at the path would make bind() fail with "address in use", so
        // Listen has to clear it first.
        QFile leftover(path);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        AppChannelServer server;
        QVERIFY(server.Listen(path));
        server.SetReady(true);
        QSignalSpy shows(&server, &AppChannelServer::showRequested);
        // A default-constructed request is a show request, which the spy confirms.
        QVERIFY(SendFromThread(path, {}));
        QTRY_COMPARE(shows.size(), 1);
    }

    // Only this user's programs may ask the main program to show itself or to end.
    void OtherUsersAreRefused()
    {
        if (::getuid() != 0)
            QSKIP("needs root to connect as another user");
        QTemporaryDir dir;
        const QString path = brevak::AppChannelPath(dir.path());
        AppChannelServer server;
        QVERIFY(server.Listen(path));
        server.SetReady(true);
        QSignalSpy quits(&server, &AppChannelServer::quitRequested);
        QSignalSpy writes(&server, &AppChannelServer::devicesWritten);
        // Open the door the socket's mode would close, to see the peer check on its own.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        // QTemporaryDir gives access to its owner only, and reaching the socket needs search
        // permission on the directory too.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);

        QCOMPARE(brevak::test::SendAsOtherUser(path, "quit\nwritten\n"), 0);
        // Without this pass the spies could be empty merely because the server had not run yet.
        QCoreApplication::processEvents();
        QCOMPARE(quits.size(), 0);
        QCOMPARE(writes.size(), 0);
    }

    void NoListenerMeansNotDelivered()
    {
        QTemporaryDir dir;
        QVERIFY(!brevak::SendAppRequest(brevak::AppChannelPath(dir.path()), {}, 500));
        QVERIFY(!brevak::SendAppRequest(QString(), {}, 500));
    }
};

// Needs an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(AppChannelTest)
#include "AppChannelTest.moc"
