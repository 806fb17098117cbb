/*
 * Drives the control server for simulated devices in two ways: command lines handed straight to
 * Execute, and Unix sockets in a temporary directory, reached by the blocking client, a
 * QLocalSocket, raw system calls or a forked peer. The server works from this thread's event loop,
 * so a client that blocks runs on a second thread while the test thread processes events, and that
 * thread is joined before its results are read. The control servers share one fake target, whose
 * recorded calls show what got through to the devices and whose refusal text turns into an error
 * answer.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <thread>

#include "OtherUserPeer.h"
#include "platform/qt/SimControlClient.h"
#include "platform/qt/SimControlServer.h"

using namespace brevak;

namespace {

// Records every call; answers with `refusal` (empty: success).
class FakeTarget : public SimControlTarget {
public:
    // The stage arrives counted from 0: the line "dpi 3" is recorded as "dpi any 2". An empty
    // optional means that the command named no mouse.
    std::string SimulateDpiStage(std::optional<SimDevice> mouse, int stage) override
    {
        calls << QStringLiteral("dpi %1 %2").arg(Name(mouse)).arg(stage);
        return refusal;
    }
    std::string Plug(SimDevice device) override
    {
        calls << "plug " + Name(device);
        return refusal;
    }
    std::string Unplug(SimDevice device) override
    {
        calls << "unplug " + Name(device);
        return refusal;
    }

    QStringList calls;
    // Stays in force until changed. A refused call is still recorded, so `calls` lists attempts,
    // not successes.
    std::string refusal;

private:
    // Takes an optional so that one helper serves both the DPI call, where the device may be
    // absent, and Plug and Unplug, whose plain device converts implicitly.
    static QString Name(std::optional<SimDevice> device)
    {
        if (!device)
            return QStringLiteral("any");
        switch (*device) {
            case SimDevice::Mouse10800:
                return QStringLiteral("10800");
            case SimDevice::Mouse3360:
                return QStringLiteral("3360");
            case SimDevice::Pad:
                return QStringLiteral("pad");
        }
        // Reached only by a value outside the three enumerators.
        return {};
    }
};

// Runs the blocking client on a thread of its own while this thread serves.
SimControlReply SendWhileServing(const QString& command, const QString& path)
{
    // Written by the client thread through the reference and read here only after join(), so it
    // needs no lock; only the flag polled meanwhile is atomic.
    SimControlReply reply;
    std::atomic<bool> done{false};
    std::thread client([&] {
        reply = SendSimCommand(command, path, 5000);
        done = true;
    });
    // Waiting this way runs the event loop, which lets the server accept and answer. A plain
    // join() here would block the very thread the client is waiting for.
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 10000);
    // Needed after a timeout too: destroying a thread that is still joinable ends the process, and
    // the client writes to locals of this function.
    client.join();
    if (!finished)
        reply.text = QStringLiteral("client did not finish");
    return reply;
}

}  // namespace

// QtTest runs the private slots as tests, except init(), which it calls before each test and each
// data row, and commands_data(), which supplies the rows for commands().
class SimControlTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void commands_data();
    void commands();
    void targetRefusalIsAnsweredInWords();
    void clientRoundTripThroughTheSocket();
    void overlongLineIsRefused();
    void halfClosedClientGetsEveryAnswer();
    void listenKeepsOthersSocketsAndFiles();
    void otherUsersAreRefused();

private:
    // One directory for the whole run, removed with its contents when the test object is
    // destroyed. Tests that use Path() therefore reuse the same socket path one after another.
    QTemporaryDir dir_;
    FakeTarget target_;
    QString Path() const { return dir_.filePath(QStringLiteral("sim.socket")); }
};

void SimControlTest::init()
{
    // Drops the calls and the refusal text of the previous test or row. Doing this at the end of a
    // test would not be enough, because a failed check returns early.
    target_ = FakeTarget();
    QVERIFY(dir_.isValid());
}

// Each row holds a line without its line break, the call in the form FakeTarget records it, and
// the exact answer. Stages are 1..8 in the command and 0..7 in the call, so "dpi 8 10800" must
// become "dpi 10800 7".
void SimControlTest::commands_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("call");  // empty: the target is not called
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("dpi stage, any mouse") << QByteArray("dpi 3") << "dpi any 2" << QByteArray("ok");
    QTest::newRow("dpi on the 3360")
        << QByteArray("dpi 1 3360") << "dpi 3360 0" << QByteArray("ok");
    QTest::newRow("upper case, blanks, CR")
        << QByteArray("  DPI   8  10800 ") << "dpi 10800 7" << QByteArray("ok");
    QTest::newRow("plug pad") << QByteArray("plug pad") << "plug pad" << QByteArray("ok");
    QTest::newRow("unplug 3360") << QByteArray("unplug 3360") << "unplug 3360" << QByteArray("ok");
    // 0 and 9 lie just outside the range on either side; a word in place of the number gets the
    // same answer.
    QTest::newRow("stage 0") << QByteArray("dpi 0") << QString()
                             << QByteArray("error: the stage must be 1..8");
    QTest::newRow("stage 9") << QByteArray("dpi 9") << QString()
                             << QByteArray("error: the stage must be 1..8");
    QTest::newRow("stage not a number")
        << QByteArray("dpi x") << QString() << QByteArray("error: the stage must be 1..8");
    // The pad is a known device, so this is refused with a message of its own and not with a usage
    // line.
    QTest::newRow("dpi on the pad")
        << QByteArray("dpi 2 pad") << QString()
        << QByteArray("error: the DPI button belongs to the 10800 or the 3360 mouse");
    QTest::newRow("plug without device")
        << QByteArray("plug") << QString() << QByteArray("error: usage: plug 10800|3360|pad");
    QTest::newRow("unplug unknown device") << QByteArray("unplug mouse") << QString()
                                           << QByteArray("error: usage: unplug 10800|3360|pad");
    // A surplus word makes the whole command fail; it is not dropped to run "plug pad".
    QTest::newRow("extra word") << QByteArray("plug pad now") << QString()
                                << QByteArray("error: usage: plug 10800|3360|pad");
    QTest::newRow("empty") << QByteArray("") << QString() << QByteArray("error: empty command");
    QTest::newRow("unknown") << QByteArray("reboot") << QString()
                             << QByteArray(
                                    "error: unknown command \"reboot\" (dpi, plug or unplug)");
}

void SimControlTest::commands()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, call);
    QFETCH(QByteArray, answer);
    SimControlServer server(target_);
    QCOMPARE(server.Execute(line), answer);
    // Comparing the whole list also catches a command that is passed on twice. An empty `call`
    // must become an empty list, not a list with one empty string.
    QCOMPARE(target_.calls, call.isEmpty() ? QStringList() : QStringList{call});
}

void SimControlTest::targetRefusalIsAnsweredInWords()
{
    SimControlServer server(target_);
    // Set after the server was built and still effective, since the server works on this same
    // target object. The "error: " in front comes from the server.
    target_.refusal = "the 3360 mouse is not plugged in";
    QCOMPARE(server.Execute("unplug 3360"), QByteArray("error: the 3360 mouse is not plugged in"));
}

void SimControlTest::clientRoundTripThroughTheSocket()
{
    SimControlServer server(target_);
    QVERIFY2(server.Listen(Path()), qPrintable(server.errorString()));
    struct stat st {};
    // The mask drops the file type bits, leaving the permissions: 0600 lets only the owner read or
    // write the socket.
    QCOMPARE(::stat(QFile::encodeName(Path()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);

    SimControlReply reply = SendWhileServing(QStringLiteral("plug 3360"), Path());
    QVERIFY2(reply.ok, qPrintable(reply.text));
    target_.refusal = "the pad is not plugged in";
    reply = SendWhileServing(QStringLiteral("unplug pad"), Path());
    QVERIFY(!reply.ok);
    // The client takes the "error: " prefix off again, so the caller sees the target's own words.
    QCOMPARE(reply.text, QStringLiteral("the pad is not plugged in"));
    QCOMPARE(target_.calls, QStringList({"plug 3360", "unplug pad"}));

    // Nobody listening: the client says so instead of hanging.
    reply = SendSimCommand(QStringLiteral("plug pad"), dir_.filePath("none.socket"), 500);
    QVERIFY(!reply.ok);
    QVERIFY(reply.text.contains(QStringLiteral("no program with virtual devices")));
}

void SimControlTest::overlongLineIsRefused()
{
    SimControlServer server(target_);
    QVERIFY(server.Listen(Path()));
    QLocalSocket socket;
    socket.connectToServer(Path());
    // The kernel completes the connection from the listen backlog, so this succeeds before the
    // server's events have run.
    QVERIFY(socket.waitForConnected(2000));
    // There is no line break in these 300 bytes, so the server has to refuse by length and cannot
    // wait for the end of the line.
    socket.write(QByteArray(300, 'x'));
    QTRY_VERIFY(socket.canReadLine());
    QCOMPARE(socket.readLine(), QByteArray("error: line too long\n"));
    // The server hangs up after the error, so nothing sent later on this connection can pass for a
    // new command.
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QVERIFY(target_.calls.isEmpty());
}

void SimControlTest::halfClosedClientGetsEveryAnswer()
{
    SimControlServer server(target_);
    QVERIFY(server.Listen(Path()));
    // Makes 20000 * 9 + 10 = 180010 bytes of commands and 20001 * 3 = 60003 bytes of "ok" answers.
    // The client reads none of them until it has written everything, so answers pile up on the
    // server's side.
    constexpr int kLines = 20000;
    std::atomic<bool> done{false};
    // Stays -1 when the connection fails, which tells that apart from a connection that brought no
    // answers.
    int answers = -1;
    std::thread client([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(Path()).constData(), sizeof address.sun_path);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            QByteArray lines;
            for (int i = 0; i < kLines; ++i) lines += "plug pad\n";
            lines += "unplug pad";  // the last one without its line break
            for (qsizetype at = 0; at < lines.size();) {
                // A write may take only part of the data, so the loop goes on from the first byte
                // not yet sent.
                const ssize_t n = ::write(fd, lines.constData() + at, lines.size() - at);
                if (n <= 0)
                    break;
                at += n;
            }
            ::shutdown(fd, SHUT_WR);
            // Only the sending direction is shut by now: the server sees the end of the input
            // while its answers can still arrive.
            answers = 0;
            char buffer[4096];
            // Reads until the server closes. One read may hold many answers or end inside one, so
            // line breaks are counted, not reads.
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                answers += static_cast<int>(std::count(buffer, buffer + n, '\n'));
        }
        ::close(fd);
        done = true;
    });
    // The server runs on this thread: it must keep serving until the client is done.
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 60000);
    // Comes before the checks because a failed QVERIFY returns at once, which would destroy a
    // running thread.
    client.join();
    QVERIFY(finished);
    // The extra one is the unterminated last command, which must be carried out when the input
    // ends.
    QCOMPARE(answers, kLines + 1);
    QCOMPARE(target_.calls.size(), kLines + 1);
    QCOMPARE(target_.calls.last(), QStringLiteral("unplug pad"));
}

void SimControlTest::listenKeepsOthersSocketsAndFiles()
{
    // A live server at the path is not taken over.
    QLocalServer other;
    QVERIFY(other.listen(Path()));
    SimControlServer server(target_);
    QVERIFY(!server.Listen(Path()));
    QVERIFY(server.errorString().contains(QStringLiteral("another program")));
    other.close();

    // A socket left by a crashed run is replaced.
    const QString stale = dir_.filePath(QStringLiteral("stale.socket"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(stale).constData(), sizeof address.sun_path);
    // bind() creates the socket file and close() leaves it there. With no process listening behind
    // it, this is what a crash leaves in the directory.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY2(server.Listen(stale), qPrintable(server.errorString()));

    // A file that is not a socket is left alone.
    const QString file = dir_.filePath(QStringLiteral("file"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    SimControlServer third(target_);
    QVERIFY(!third.Listen(file));
    QVERIFY(QFile::exists(file));
}

void SimControlTest::otherUsersAreRefused()
{
    if (::getuid() != 0)
        QSKIP("needs root to connect as another user");
    SimControlServer server(target_);
    QVERIFY(server.Listen(Path()));
    // Open the door the socket's mode would close, to see the credential check on its own.
    QCOMPARE(::chmod(QFile::encodeName(Path()).constData(), 0666), 0);
    // Connecting also needs search permission on the directory, and a temporary directory is open
    // to its owner alone.
    QVERIFY(::chmod(QFile::encodeName(dir_.path()).constData(), 0755) == 0);

    // Exactly 0 is required: a peer that could not connect would also get no answer, yet would say
    // nothing about the credential check.
    QCOMPARE(test::SendAsOtherUser(Path(), "plug pad\n"), 0);
    QVERIFY(target_.calls.isEmpty());
}

// Sets up a QCoreApplication, which gives the tests their event loop without needing a display.
QTEST_GUILESS_MAIN(SimControlTest)
#include "SimControlTest.moc"
