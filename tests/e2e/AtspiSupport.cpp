/*
 * Talks to a child Python process that reads the accessibility tree, one text command per line on
 * its stdin and one JSON object per line back. The client's requests pass through Run(), which
 * takes the "ok", "result" and "error" fields apart and returns an undefined value on failure.
 * Tree() and its relatives turn results into AtspiNode snapshots, and WaitFor() polls fresh trees
 * until one fits. The client must exist before the program starts, since its constructor changes
 * the environment the session hands to the program; StartWithClient() keeps that order.
 */
#include "e2e/AtspiSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace brevak::e2e {

namespace {

// Goes into the commands as one of their space-separated fields, so it must hold no space.
const char* const kApp = "Brevak-10800dpi";

// A key the object lacks leaves an empty string, an empty list or zero, so partial objects, such
// as those from Watched(), convert too.
AtspiNode NodeFrom(const QJsonObject& o)
{
    AtspiNode n;
    n.path = o.value("path").toString();
    n.role = o.value("role").toString();
    n.name = o.value("name").toString();
    n.description = o.value("description").toString();
    for (const QJsonValue& s : o.value("states").toArray()) n.states << s.toString();
    for (const QJsonValue& a : o.value("actions").toArray()) n.actions << a.toString();
    const QJsonObject value = o.value("value").toObject();
    // Keeps a control whose value is 0 apart from a node that has no value at all.
    n.hasValue = !value.isEmpty();
    n.current = value.value("current").toDouble();
    n.minimum = value.value("minimum").toDouble();
    n.maximum = value.value("maximum").toDouble();
    n.step = value.value("step").toDouble();
    const QJsonArray e = o.value("extents").toArray();
    // Left, top, width and height; with fewer or more numbers the rectangle stays null.
    if (e.size() == 4)
        n.extents = QRect(e[0].toInt(), e[1].toInt(), e[2].toInt(), e[3].toInt());
    return n;
}

}  // namespace

// Role names must match exactly, and both states are needed.
bool AtspiNode::Interactive() const
{
    static const QStringList kRoles = {"push button", "toggle button", "check box",
                                       "radio button", "slider", "spin button", "combo box",
                                       "push button menu", "page tab", "list item", "menu item",
                                       "text", "list", "tree item"};
    return kRoles.contains(role) && Has("showing") && Has("visible");
}

// On the early return the walker is never started and the session's environment stays as it was;
// callers must look at Error() before going on.
AtspiClient::AtspiClient(E2eSession& session) : session_(session)
{
    // The accessibility bus launcher names its socket after the runtime folder and the display:
    // the session's own, so that tests side by side each reach their own.
    bus_ = std::make_unique<brevak::test::PrivateSessionBus>(session_.Environment());
    if (bus_->Address().isEmpty()) {
        error_ = QStringLiteral("no private session bus (dbus-run-session)");
        return;
    }
    // Without this the session gives the program "disabled:" as its bus address, and nothing could
    // be reached over D-Bus.
    session_.SetEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
    // Qt otherwise turns its accessibility bridge on only when the desktop reports an assistive
    // client.
    session_.SetEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    session_.SetEnvironment("NO_AT_BRIDGE", "0");
    QProcessEnvironment env = session_.Environment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
    // Run() appends the walker's stderr to its error text; Python's warnings would only clutter
    // it.
    env.insert("PYTHONWARNINGS", "ignore");
    walker_.setProcessEnvironment(env);
    // Stdout must carry nothing but replies, as Run() parses each line of it as JSON.
    walker_.setProcessChannelMode(QProcess::SeparateChannels);
    const QString script =
        qEnvironmentVariable("BREVAK_SOURCE_DIR") + QStringLiteral("/tests/e2e/atspi_walker.py");
    // The system's interpreter: python3-pyatspi lives there.
    walker_.start(QStringLiteral("/usr/bin/python3"), {script});
    if (!walker_.waitForStarted(10000))
        error_ = QStringLiteral("the AT-SPI client did not start (python3-pyatspi installed?)");
}

AtspiClient::~AtspiClient()
{
    // End-of-file on stdin lets the script end by itself; one still running after five seconds is
    // killed. The bus is a member and goes only after this body, so it outlives the walker.
    walker_.closeWriteChannel();
    if (!walker_.waitForFinished(5000)) {
        walker_.kill();
        walker_.waitForFinished(5000);
    }
}

// Sends one command and blocks until its one reply line is there, at most 60 seconds. Commands and
// replies are paired by order alone, so a command must not contain a newline.
QJsonValue AtspiClient::Run(const QString& command)
{
    walker_.write(command.toUtf8() + '\n');
    walker_.waitForBytesWritten(5000);
    QDeadlineTimer deadline(60000);
    // Data may arrive in pieces, so a single wait is not enough: only a full line ends the loop.
    // The lower bound of 1 covers a deadline that passes between the check and the call.
    while (!walker_.canReadLine() && !deadline.hasExpired())
        walker_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    // After a timeout the line is empty, which parses to an empty object without "ok" and so takes
    // the failure path.
    const QJsonObject reply = QJsonDocument::fromJson(walker_.readLine()).object();
    if (!reply.value("ok").toBool()) {
        error_ = command + QStringLiteral(": ") + reply.value("error").toString() +
                 QString::fromUtf8(walker_.readAllStandardError());
        // Undefined, not null: the callers tell a failure by it.
        return QJsonValue(QJsonValue::Undefined);
    }
    // Even a command with nothing to tell needs a "result" key in its reply, if only null: a
    // missing key reads as undefined, and callers take that for a failure.
    return reply.value("result");
}

QList<AtspiNode> AtspiClient::Tree()
{
    QList<AtspiNode> nodes;
    for (const QJsonValue& v : Run(QStringLiteral("tree %1").arg(kApp)).toArray())
        nodes << NodeFrom(v.toObject());
    return nodes;
}

// Reads the tree at least once, even with a timeout of 0. The limit is checked between rounds
// only, so a slow read can run past it. A failed read counts as an empty tree and is tried again.
std::optional<AtspiNode> AtspiClient::WaitFor(const std::function<bool(const AtspiNode&)>& match,
                                              int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const AtspiNode& n : Tree())
            if (match(n))
                return n;
        E2eSession::Settle(200);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

// The lambda may capture by reference because WaitFor() is done with it before returning.
std::optional<AtspiNode> AtspiClient::WaitForNamed(const QString& role, const QString& name,
                                                   int timeoutMs)
{
    return WaitFor(
        [&](const AtspiNode& n) { return n.role == role && n.name == name && n.Has("showing"); },
        timeoutMs);
}

// The node is a snapshot and its path a chain of child indices: if the tree has changed since, the
// path may lead to another node. Fetch the node shortly before acting on it.
bool AtspiClient::Action(const AtspiNode& node, const QString& action)
{
    return !Run(QStringLiteral("action %1 %2 %3").arg(kApp, node.path, action)).isUndefined();
}

bool AtspiClient::SetValue(const AtspiNode& node, double value)
{
    // The second arg() fills %3 with a decimal point whatever the locale.
    return !Run(QStringLiteral("value %1 %2 %3").arg(kApp, node.path).arg(value)).isUndefined();
}

QList<AtspiNode> AtspiClient::Menu()
{
    QList<AtspiNode> nodes;
    for (const QJsonValue& v : Run(QStringLiteral("menu")).toArray())
        nodes << NodeFrom(v.toObject());
    return nodes;
}

// The path must come from Menu(), whose indices count within the popup; a path from Tree() means
// something else.
bool AtspiClient::MenuAction(const AtspiNode& item, const QString& action)
{
    return !Run(QStringLiteral("menuaction %1 %2").arg(item.path, action)).isUndefined();
}

QStringList AtspiClient::Events()
{
    QStringList events;
    for (const QJsonValue& v : Run(QStringLiteral("events")).toArray()) {
        const QJsonObject o = v.toObject();
        // A field that is absent stays as an empty part, or 0 for detail1, so there are five parts
        // as long as no text holds a '|' itself: "focus|slider|Speed||1".
        events << QStringList{o.value("type").toString(), o.value("role").toString(),
                              o.value("name").toString(), o.value("text").toString(),
                              QString::number(o.value("detail1").toInt())}
                      .join('|');
    }
    return events;
}

bool AtspiClient::Watch()
{
    return !Run(QStringLiteral("watch %1").arg(kApp)).isUndefined();
}

QList<AtspiNode> AtspiClient::Watched()
{
    QList<AtspiNode> nodes;
    for (const QJsonValue& v : Run(QStringLiteral("watched")).toArray())
        nodes << NodeFrom(v.toObject());
    return nodes;
}

// Works from English profiles only: once "Lan=EN" has become "Lan=DE", a second call finds nothing
// to replace. True means that at least one file was rewritten.
bool SetProfileLanguage(E2eSession& session, const QString& language)
{
    QDir data(session.DataDir());
    bool changed = false;
    for (const QString& name : data.entryList({QStringLiteral("str*.ini")}, QDir::Files)) {
        QFile f(data.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // Edited as raw bytes, so the rest of the text keeps its encoding.
        QByteArray text = f.readAll();
        f.close();
        text.replace("Lan=EN", "Lan=" + language.toLatin1());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
            return false;
        changed = true;
    }
    return changed;
}

bool StartWithClient(std::unique_ptr<E2eSession>& session, std::unique_ptr<AtspiClient>& client,
                     const QString& language, QString& error)
{
    session = std::make_unique<E2eSession>();
    client.reset();
    if (!session->Error().isEmpty()) {
        error = session->Error();
        return false;
    }
    client = std::make_unique<AtspiClient>(*session);
    if (!client->Error().isEmpty()) {
        error = client->Error();
        return false;
    }
    // The first start makes the folder; the language is then its profiles'.
    bool started = session->StartProgram();
    // Profiles start out in English, so only another language needs the round of quitting, editing
    // and starting again.
    if (started && language != QStringLiteral("EN")) {
        session->QuitProgram();
        if (!SetProfileLanguage(*session, language)) {
            error = QStringLiteral("the profiles' text files could not be changed");
            return false;
        }
        started = session->StartProgram();
    }
    if (!started)
        error = session->Error();
    return started;
}

bool OpenSection(AtspiClient& client, const QString& header)
{
    const auto node = client.WaitForNamed(QStringLiteral("push button"), header);
    if (!node)
        return false;
    // A header that is already expanded is not pressed. The node found above is a snapshot, so the
    // new state has to be read from a fresh tree below.
    if (!node->Has(QStringLiteral("expanded")) && !client.Action(*node, QStringLiteral("Press")))
        return false;
    return client
        .WaitFor([&](const AtspiNode& n) {
            return n.name == header && n.Has(QStringLiteral("expanded"));
        })
        .has_value();
}

}  // namespace brevak::e2e
