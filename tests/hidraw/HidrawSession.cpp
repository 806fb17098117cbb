/*
 * Starts the real programs as child processes whose environment comes from the sandbox, and hands
 * tests their output, exit codes and bus replies. Environment() is the common point: it adds the
 * private bus's address once that bus exists, so a bus started by BusAddress() or StartProgram()
 * is seen by all later runs that use it. Runs as "nobody" lend the sandbox folder to that user and
 * take it back once the child has ended. The main program is watched from outside, through gdbus
 * for its properties and /proc for its descriptors. A file that will not open, or a bus call that
 * fails, comes back as an empty result.
 */
#include "HidrawSession.h"

#include <pwd.h>
#include <sys/prctl.h>

#include <csignal>
#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace brevak::test {

QStringList WireLinesOf(const QString& path)
{
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // The time is all that stands before the first space: "t=5 op=output" becomes "op=output".
        // A line without a space stays whole, since indexOf gives -1 and mid starts at 0.
        const qsizetype space = line.indexOf(' ');
        lines.append(QString::fromLatin1(line.mid(space + 1)));
    }
    return lines;
}

bool NoticeCatcher::Listen(const QString& address)
{
    // The object's address makes the name unique among living catchers, so each has its own
    // connection in Qt's table.
    connectionName_ = QStringLiteral("notices-%1").arg(reinterpret_cast<quintptr>(this));
    QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName_);
    // The object is registered before the name is taken, so whoever sees the name on the bus
    // already finds something to answer.
    return bus.isConnected() &&
           bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), this) &&
           bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

NoticeCatcher::~NoticeCatcher()
{
    // The connection stays in Qt's table until it is taken out by name. An empty name means
    // Listen() was never called.
    if (!connectionName_.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName_);
}

QString NoticeCatcher::introspect(const QString&) const
{
    return {};
}

bool NoticeCatcher::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Argument 4 of Notify is the body, after the application name, the replaced id, the icon and
    // the summary. False tells Qt that the message was not handled here.
    if (message.member() != QLatin1String("Notify") || message.arguments().size() < 5)
        return false;
    texts_ << message.arguments().at(4).toString();
    // The text is stored first, so the ids run 1, 2, 3 and are never 0, which the notification
    // standard does not allow as an id.
    connection.send(message.createReply(QVariantList{uint(texts_.size())}));
    return true;
}

HidrawSession::HidrawSession()
{
    if (!kernel_.Error().isEmpty())
        error_ = kernel_.Error();
    else if (!sandbox_.IsValid())
        error_ = QStringLiteral("no temporary folder");
}

HidrawSession::~HidrawSession()
{
    // The quit request needs the bus and the sandbox, so it must go out before the members are
    // destroyed.
    EndProgram();
}

QString HidrawSession::Error() const
{
    // An error of this session wins; otherwise the kernel is asked anew, so a failure after
    // construction shows too.
    return error_.isEmpty() ? kernel_.Error() : error_;
}

QProcessEnvironment HidrawSession::Environment() const
{
    QProcessEnvironment env = sandbox_.Environment();
    // Without a private bus the variable is removed, so a child cannot reach the session bus of
    // whoever runs the tests.
    if (bus_)
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->Address());
    else
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

CliRun HidrawSession::Ctl(const QStringList& args, int timeoutMs) const
{
    return sandbox_.RunIn(Environment(),
                          QStringList{QStringLiteral("--data-dir"), sandbox_.DataDir()} + args,
                          timeoutMs);
}

namespace {

// The sandbox's data and runtime folders change hands.
void HandOver(const QString& root, uid_t uid, gid_t gid)
{
    // The iterator does not yield the root itself, hence the separate chown. lchown changes a link
    // and not the file it points to, which may lie outside the sandbox.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    [[maybe_unused]] int r = ::chown(root.toLocal8Bit().constData(), uid, gid);
    while (it.hasNext()) r = ::lchown(it.next().toLocal8Bit().constData(), uid, gid);
}

}  // namespace

CliRun HidrawSession::RunAsNobody(const QString& program, const QStringList& args,
                                  const QProcessEnvironment& env, const QByteArray& until,
                                  int timeoutMs) const
{
    return CommandAsNobody(QStringList{CliSandbox::Program(program), QStringLiteral("--data-dir"),
                                       sandbox_.DataDir()} +
                               args,
                           env, until, timeoutMs);
}

CliRun HidrawSession::CommandAsNobody(const QStringList& command, const QProcessEnvironment& env,
                                      const QByteArray& until, int timeoutMs) const
{
    const passwd* nobody = ::getpwnam("nobody");
    // Leaves before the folders change hands, so there is nothing to give back.
    if (!nobody || command.isEmpty())
        return {};
    const QString program = QFileInfo(command.first()).fileName();
    HandOver(sandbox_.Root(), nobody->pw_uid, nobody->pw_gid);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(sandbox_.Root());
    // setpriv replaces itself with the command, so the signals sent below reach the command
    // directly. Clearing the groups matters because the caller's supplementary groups could still
    // open the node.
    p.start(QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                        QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                        QStringLiteral("--clear-groups")} +
                command);
    CliRun run;
    const bool done = QTest::qWaitFor(
        [&] {
            // Each read empties the channel, so the pieces are gathered and the whole is searched;
            // a text split over two reads is still found.
            run.err += p.readAllStandardError();
            return p.state() == QProcess::NotRunning || (!until.isEmpty() && run.err.contains(until));
        },
        timeoutMs);
    // Still running here means that the text was seen or the time ran out. The process gets ten
    // seconds to end by itself before it is killed.
    if (p.state() != QProcess::NotRunning) {
        p.terminate();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
        }
    }
    run.out = p.readAllStandardOutput();
    run.err += p.readAllStandardError();
    // The exit code is set only for a command that ended by itself with no `until` given, and is
    // -1 after a crash. With `until` the program is normally stopped from here, so its code would
    // say nothing.
    if (!done)
        run.err += QByteArray(program.toUtf8()) + " did not finish";
    else if (until.isEmpty())
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Given back to root only after the child has ended. The tests must themselves run as root for
    // either change of owner to work.
    HandOver(sandbox_.Root(), 0, 0);
    return run;
}

CliRun HidrawSession::CtlAsNobody(const QStringList& args) const
{
    QProcessEnvironment env = Environment();
    // The sandbox root belongs to "nobody" during the run, so the program has a home it can write
    // to.
    env.insert(QStringLiteral("HOME"), sandbox_.Root());
    return RunAsNobody(QStringLiteral("brevakctl"), args, env, {}, 120000);
}

QByteArray HidrawSession::ProgramAsNobodyUntil(const QByteArray& text, int timeoutMs) const
{
    // No session bus: the notices go to the trace, which is what the test reads.
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("HOME"), sandbox_.Root());
    env.insert(QStringLiteral("BREVAK_TRACE"), QStringLiteral("1"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return RunAsNobody(QStringLiteral("Brevak-10800dpi"), {}, env, text, timeoutMs).err;
}

QStringList HidrawSession::SimulatedWire(const QStringList& args, const QString& simulate) const
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    // Without the Subdirectories flag only the files directly in the data folder are copied. The
    // copy keeps the simulated run from changing the data of the real one.
    QDirIterator it(sandbox_.DataDir(), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile::copy(path, data + "/" + QFileInfo(path).fileName());
    }
    const QString wire = dir.filePath(QStringLiteral("wire.log"));
    QProcess p;
    QProcessEnvironment env = Environment();
    // The virtual devices need no kernel.
    env.remove(QStringLiteral("LD_PRELOAD"));
    env.remove(QStringLiteral("UMOCKDEV_DIR"));
    p.setProcessEnvironment(env);
    p.start(CliSandbox::Program(QStringLiteral("brevakctl")),
            QStringList{QStringLiteral("--data-dir"), data, QStringLiteral("--simulate=") + simulate,
                        QStringLiteral("--no-waits"), QStringLiteral("--wire-log"), wire} +
                args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // The lines are read before the temporary folder goes away with `dir` at the return.
    return WireLinesOf(wire);
}

QString HidrawSession::BusAddress()
{
    if (!bus_)
        bus_ = std::make_unique<PrivateSessionBus>();
    return bus_->Address();
}

bool HidrawSession::StartProgram(const QStringList& extra)
{
    // The bus has to exist before Environment() is called below, or the program would start
    // without its address.
    if (BusAddress().isEmpty()) {
        error_ = QStringLiteral("no private session bus");
        return false;
    }
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(Environment());
    program_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that aborts must not leave the program holding the test's output open.
    program_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    program_->start(CliSandbox::Program(QStringLiteral("Brevak-10800dpi")),
                    QStringList{QStringLiteral("--data-dir"), sandbox_.DataDir()} + extra);
    if (!program_->waitForStarted(10000)) {
        error_ = QStringLiteral("the main program did not start");
        return false;
    }
    // Any non-empty reply shows that the name is taken and the object answers. The state check
    // keeps a reply from counting when this process has already ended.
    const bool up = QTest::qWaitFor(
        [this] {
            return program_->state() == QProcess::Running &&
                   !Property(QStringLiteral("CurrentProfile")).isEmpty();
        },
        30000);
    if (!up)
        error_ = QStringLiteral("the main program did not take its name on the bus");
    return up;
}

void HidrawSession::EndProgram()
{
    // A second call does nothing, so a test may end the program itself and the destructor may
    // follow. The process object is kept, and its exit status can still be read.
    if (!program_ || program_->state() == QProcess::NotRunning)
        return;
    Ctl({QStringLiteral("quit")}, 20000);
    if (!program_->waitForFinished(20000)) {
        program_->kill();
        program_->waitForFinished();
    }
}

QString HidrawSession::Bus(const QStringList& methodAndArgs) const
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral("gdbus"),
            QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                        QStringLiteral("--dest"), QStringLiteral("org.brevak.Manager1"),
                        QStringLiteral("--object-path"), QStringLiteral("/org/brevak/Manager1"),
                        QStringLiteral("--method")} +
                methodAndArgs);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // The reply stays in gdbus's text form, such as (<uint32 4>,), and tests compare it literally.
    // The empty string is left to mean failure.
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
}

QString HidrawSession::Property(const QString& name) const
{
    return Bus({QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                QStringLiteral("org.brevak.Manager1"), name});
}

namespace {

// The socket inodes a process holds.
QSet<QString> SocketsOf(qint64 pid)
{
    QSet<QString> inodes;
    const QString dir = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& n :
         QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // Qt returns an absolute path, with the folder put before "socket:[4711]", so the mark is
        // searched for and not expected at the start. Skipping its 8 characters and the closing
        // bracket leaves 4711.
        const QString target = QFile::symLinkTarget(dir + "/" + n);
        const qsizetype at = target.indexOf(QLatin1String("socket:["));
        if (at >= 0)
            inodes.insert(target.mid(at + 8).chopped(1));
    }
    return inodes;
}

}  // namespace

int HidrawSession::ProgramFdCount() const
{
    if (!program_)
        return -1;
    const QString dir = QStringLiteral("/proc/%1/fd").arg(program_->processId());
    // QDir::System is needed because sockets, pipes and devices are not listed without it.
    int count = static_cast<int>(
        QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
    // umockdev's preload connects a socket to the node's ioctl handler on every open of an
    // emulated node, and leaks it when the open itself fails (a node removed between the
    // program's listing and its open). Those sockets are the preload's, not the program's:
    // their peers live in this process.
    const QSet<QString> ours = SocketsOf(QCoreApplication::applicationPid());
    // Both sets are needed: a socket is left out of the count only when the program holds one end
    // and this process the other.
    const QSet<QString> program = SocketsOf(program_->processId());
    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-xH")});
    ss.waitForFinished(10000);
    for (const QByteArray& line : ss.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // Fields are taken from the end, where ss prints local inode, peer address and peer inode:
        // in "u_str ESTAB 0 0 * 12 * 34" they are 12 and 34. The pair's other line has them
        // swapped and does not match, so each connection is subtracted once.
        if (f.size() >= 6 && program.contains(QString::fromLatin1(f[f.size() - 3])) &&
            ours.contains(QString::fromLatin1(f.last())))
            --count;
    }
    return count;
}

QString HidrawSession::ProgramFds() const
{
    // One line per descriptor, its number and its target, to compare in a failure message.
    // StartProgram() must have been called before, as the process is used without a check.
    QStringList out;
    const QString dir = QStringLiteral("/proc/%1/fd").arg(program_->processId());
    for (const QString& n : QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        out << n + " " + QFileInfo(dir + "/" + n).symLinkTarget();
    return out.join('\n');
}

}  // namespace brevak::test
