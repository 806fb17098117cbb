/*
 * Turns text lines from local clients into calls on a SimControlTarget and sends back an answer
 * line for each command. An accepted socket is swapped for a raw descriptor held by a connection
 * object, whose notifiers drive reading and sending from the event loop. Lines go through Execute,
 * which parses them and calls the target, and the answers gather in an output buffer. A connection
 * ends once its input is finished and that buffer is empty, or when sending fails.
 */
#include "platform/qt/SimControlServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/Trace.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/UserSocketServer.h"

namespace brevak {
namespace {

// Commands are a few words; anything longer is not a command.
constexpr qint64 kMaxLineBytes = 256;
constexpr int kStageCount = 8;

std::optional<SimDevice> DeviceNamed(const QByteArray& word)
{
    if (word == "10800")
        return SimDevice::Mouse10800;
    if (word == "3360")
        return SimDevice::Mouse3360;
    if (word == "pad")
        return SimDevice::Pad;
    return std::nullopt;
}

// One client on its own descriptor: QLocalSocket closes the whole connection when the client
// stops sending, and answers still waiting to go out would be lost with it. Here every line
// that arrived is answered, in order, before the connection closes.
class SimControlConnection : public QObject {
public:
    // Takes the descriptor; closes it when done and deletes itself.
    SimControlConnection(int fd, SimControlServer& server)
        : QObject(&server),
          fd_(fd),
          server_(server),
          reader_(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
          writer_(new QSocketNotifier(fd, QSocketNotifier::Write, this))
    {
        // A socket with room to send counts as writable, so an enabled notifier would keep firing
        // with nothing to send; Flush enables it only for leftovers.
        writer_->setEnabled(false);
        connect(reader_, &QSocketNotifier::activated, this, [this] { OnReadable(); });
        connect(writer_, &QSocketNotifier::activated, this, [this] { Flush(); });
    }
    ~SimControlConnection() override { ::close(fd_); }

private:
    // Answers held back before reading more, so a client that never reads costs little.
    static constexpr qsizetype kMaxPendingAnswers = 64 * 1024;

    // Reads until the socket has nothing left, which needs a non-blocking descriptor; a duplicate
    // shares that flag with the descriptor it came from. Answer must run before Flush, which
    // closes the connection when input is done and no answers wait.
    void OnReadable()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                in_.append(buffer, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                inputDone_ = true;
            break;
        }
        Answer();
        Flush();
    }

    // Takes complete lines off the front of in_ and leaves an unfinished one for the next read.
    // The limit counts a trailing '\r' but not the '\n': 256 bytes pass, 257 are refused.
    void Answer()
    {
        qsizetype nl = 0;
        while (!tooLong_ && (nl = in_.indexOf('\n')) >= 0) {
            QByteArray line = in_.left(nl);
            in_.remove(0, nl + 1);
            if (line.size() > kMaxLineBytes) {
                Refuse();
                return;
            }
            if (line.endsWith('\r'))
                line.chop(1);
            out_ += server_.Execute(line) + '\n';
        }
        // An unfinished line already over the limit is refused without waiting for its end, which
        // keeps in_ from growing between reads.
        if (in_.size() > kMaxLineBytes) {
            Refuse();
        } else if (inputDone_ && !in_.trimmed().isEmpty()) {
            // The last command may come without its line break.
            out_ += server_.Execute(in_.trimmed()) + '\n';
            in_.clear();
        }
    }

    // Answers to earlier lines stay ahead of the error in out_; setting inputDone_ makes Flush
    // close the connection once they are all sent.
    void Refuse()
    {
        out_ += "error: line too long\n";
        in_.clear();
        tooLong_ = inputDone_ = true;
    }

    void Flush()
    {
        while (!out_.isEmpty()) {
            // MSG_NOSIGNAL turns a vanished client into an error return; otherwise SIGPIPE could
            // end the program.
            const ssize_t n = ::send(fd_, out_.constData(), static_cast<size_t>(out_.size()),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n < 0) {
                deleteLater();  // the client is gone
                return;
            }
            out_.remove(0, n);
        }
        writer_->setEnabled(!out_.isEmpty());
        // Reading pauses at 64 KiB of unsent answers and resumes here once enough of them have
        // gone out.
        reader_->setEnabled(!inputDone_ && out_.size() < kMaxPendingAnswers);
        if (inputDone_ && out_.isEmpty())
            deleteLater();
    }

    int fd_;
    SimControlServer& server_;
    QSocketNotifier* reader_;
    QSocketNotifier* writer_;
    QByteArray in_;
    QByteArray out_;
    bool inputDone_ = false;
    bool tooLong_ = false;
};

}  // namespace

QString SimControlPath(const QString& folder)
{
    const QString dir = folder.isEmpty() ? UserRuntimeDirectory() : folder;
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QString::fromLatin1(kSimControlName));
}

// Writes out only on success, and then sets device for every plug and unplug, which Execute relies
// on when it dereferences it.
bool SimCommand::Parse(const QByteArray& line, SimCommand& out, QString& error)
{
    // Blanks and case are evened out first: " DPI  3 " becomes "dpi 3". A blank line splits into
    // one empty word, which ends as "empty command".
    const QList<QByteArray> words = line.simplified().toLower().split(' ');
    const QByteArray& verb = words.value(0);
    if (verb == "dpi") {
        if (words.size() < 2 || words.size() > 3) {
            error = QStringLiteral("usage: dpi N [10800|3360], N the stage 1..%1").arg(kStageCount);
            return false;
        }
        bool number = false;
        const int stage = words[1].toInt(&number);
        if (!number || stage < 1 || stage > kStageCount) {
            error = QStringLiteral("the stage must be 1..%1").arg(kStageCount);
            return false;
        }
        std::optional<SimDevice> mouse;
        if (words.size() == 3) {
            mouse = DeviceNamed(words[2]);
            if (!mouse || *mouse == SimDevice::Pad) {
                error = QStringLiteral("the DPI button belongs to the 10800 or the 3360 mouse");
                return false;
            }
        }
        // "dpi 3 3360" gives the 3360 mouse and stage 2; without a third word the device stays
        // empty.
        out = SimCommand{Kind::Dpi, mouse, stage - 1};
        return true;
    }
    if (verb == "plug" || verb == "unplug") {
        const auto device = words.size() == 2 ? DeviceNamed(words[1]) : std::nullopt;
        if (!device) {
            error = QStringLiteral("usage: %1 10800|3360|pad").arg(QString::fromLatin1(verb));
            return false;
        }
        out = SimCommand{verb == "plug" ? Kind::Plug : Kind::Unplug, device, 0};
        return true;
    }
    error = verb.isEmpty() ? QStringLiteral("empty command")
                           : QStringLiteral("unknown command \"%1\" (dpi, plug or unplug)")
                                 .arg(QString::fromUtf8(verb.left(32)));
    return false;
}

SimControlServer::SimControlServer(SimControlTarget& target, QObject* parent)
    : QObject(parent), target_(target), server_(new UserSocketServer(this))
{
    connect(server_, &UserSocketServer::accepted, this, [this](QLocalSocket* socket) {
        // The connection moves to a descriptor of its own; the socket object lets go of it.
        const int fd = ::fcntl(static_cast<int>(socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
        // The duplicate is made first because abort() closes the socket's own descriptor; the
        // connection stays open while the duplicate exists. If duplicating failed, the client just
        // sees the connection close.
        socket->abort();
        if (fd >= 0)
            new SimControlConnection(fd, *this);
    });
}

SimControlServer::~SimControlServer() = default;

bool SimControlServer::Listen(const QString& path)
{
    path_ = path.isEmpty() ? SimControlPath() : path;
    if (path_.isEmpty()) {
        error_ = QStringLiteral("no private runtime folder for the sim control socket");
        return false;
    }
    const bool ok = server_->Listen(path_, true);
    error_ = server_->errorString();
    return ok;
}

// A parse error and the target's reason share one string, and an empty one means success. The
// reason must stay on one line, since the client reads only up to the first line break.
QByteArray SimControlServer::Execute(const QByteArray& line)
{
    SimCommand command;
    QString error;
    if (SimCommand::Parse(line, command, error)) {
        std::string reason;
        switch (command.kind) {
            case SimCommand::Kind::Dpi:
                reason = target_.SimulateDpiStage(command.device, command.stage);
                break;
            case SimCommand::Kind::Plug:
                reason = target_.Plug(*command.device);
                break;
            case SimCommand::Kind::Unplug:
                reason = target_.Unplug(*command.device);
                break;
        }
        error = QString::fromStdString(reason);
    }
    Trace("sim control: %s -> %s", line.constData(),
          error.isEmpty() ? "ok" : error.toUtf8().constData());
    return error.isEmpty() ? QByteArray("ok") : "error: " + error.toUtf8();
}

}  // namespace brevak
