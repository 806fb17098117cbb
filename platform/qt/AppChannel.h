// The per-user channel between our programs: the launcher's "show", the CLI's "quit", and the
// CLI's word that it wrote to the devices.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLocalSocket;

namespace brevak {

class UserSocketServer;

// File name of the channel's socket in UserRuntimeDirectory().
inline constexpr const char* kAppChannelName = "Brevak-10800dpi.socket";

// The full socket path for `folder` (UserRuntimeDirectory() when empty); empty when there is no
// private runtime folder.
QString AppChannelPath(const QString& folder = {});

// A request as it travels: one line, "show", "show <activation-token>", "quit" or "written"
// (another program wrote to the devices: what the main program knows of their memory is stale).
struct AppRequest {
    enum class Kind { Show, Quit, DevicesWritten };
    Kind kind = Kind::Show;
    QByteArray activationToken;  // printable, no blanks, at most 255 bytes; may be empty

    // Parses one line (without its line break); false for anything else.
    static bool Parse(const QByteArray& line, AppRequest& out);
    QByteArray ToLine() const;
};

// Receives requests. Requests that arrive before SetReady(true) are kept and delivered, in order,
// when it is called (start-up runs event loops, for instance under the splash, before the window
// can act on them). Each request is answered "ok" once it is taken, so a sender knows it arrived;
// a "show" is answered a second time when it was handled: "shown", or "refused " and the reason
// (UTF-8, base64) for the sender to pass on to the user. Only this user's programs are heard: a
// connection from another user is closed unanswered.
class AppChannelServer : public QObject {
    Q_OBJECT
public:
    // Handles a show request; returns why the window could not be shown, empty when it was.
    using ShowHandler = std::function<QString(const QByteArray& activationToken)>;

    explicit AppChannelServer(QObject* parent = nullptr);
    ~AppChannelServer() override;

    // Without a handler, show requests go out as showRequested and count as shown.
    void SetShowHandler(ShowHandler handler) { showHandler_ = std::move(handler); }

    // Listens at `path`, replacing a socket left by an earlier run. Call only while holding the
    // single-instance lock, or a running instance's socket would be taken over.
    bool Listen(const QString& path);
    QString errorString() const;
    void SetReady(bool ready);
    bool IsReady() const { return ready_; }

signals:
    void showRequested(const QByteArray& activationToken);
    void quitRequested();
    void devicesWritten();

private:
    void OnAccepted(QLocalSocket* socket);
    void OnReadable(QLocalSocket* socket);
    struct Pending {
        AppRequest request;
        QPointer<QLocalSocket> from;
    };
    void Deliver(const Pending& pending);

    UserSocketServer* server_ = nullptr;
    bool ready_ = false;
    QList<Pending> pending_;
    ShowHandler showHandler_;
};

// Sends one request and waits up to timeoutMs for its answer. True only when the running main
// program answered "ok"; false when none is listening (no socket, refused, no answer).
bool SendAppRequest(const QString& path, const AppRequest& request, int timeoutMs = 2000);

// Sends a show request and, once it is taken, waits up to outcomeTimeoutMs for how it was
// handled. True when it was taken; `refusal` then holds the reason it was not shown, if any.
bool SendShowRequest(const QString& path, const AppRequest& request, int timeoutMs,
                     int outcomeTimeoutMs, QString& refusal);

}  // namespace brevak
