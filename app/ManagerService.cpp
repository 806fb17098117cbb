/*
 * Answers the program's D-Bus calls through a virtual object: handleMessage checks the caller's
 * uid and hands each call on by its interface name. Calls that change profiles or the mouse become
 * jobs in queue_, with the call kept in callers_ under the job's id, and Pump starts them one at a
 * time while the window has no upload running. The reply leaves only when the job ends, in Run
 * itself or in OnUploadFinished after an upload. PublishChanges compares the present properties
 * with published_ and signals the differences. Nothing is signalled before Register has succeeded.
 */
#include "app/ManagerService.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QJsonDocument>
#include <QDBusVariant>
#include <QMetaObject>
#include <utility>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/ManagerInterfaceXml.h"
#include "cli/ProgramChange.h"
#include "device/StageDpi.h"
#include "platform/Trace.h"
#include "platform/fs/DataFolderLock.h"
#include "platform/qt/ManagerBus.h"
#include "profile/ProfileList.h"

namespace brevak {

namespace {

constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// `kind` is the short word, such as "Busy" or "Failed", that a client tells cases apart by; the
// sentence for the user travels separately as the error's message.
QString ErrorName(const QString& kind)
{
    return QString::fromLatin1(kManagerErrorPrefix) + kind;
}

// Asks the bus itself who owns the sender's connection, so the answer does not rest on anything
// the message claims. Without a bus interface or a valid answer the result is nullopt, which
// handleMessage treats as a stranger.
std::optional<uint> BusUid(const QDBusMessage& message, const QDBusConnection& bus)
{
    if (!bus.interface())
        return std::nullopt;
    const QDBusReply<uint> uid = bus.interface()->serviceUid(message.service());
    if (!uid.isValid())
        return std::nullopt;
    return uid.value();
}

// The interface elements of the installed file, for the introspection Qt builds around them.
QString InterfaceElements()
{
    const QString xml = QString::fromUtf8(kManagerInterfaceXml);
    // First opening tag to last closing tag, so several interfaces in the file come out together.
    // The 12 is the length of "</interface>", which the slice has to include. If either tag is
    // missing the result is an empty string.
    const qsizetype from = xml.indexOf(QLatin1String("<interface"));
    const qsizetype to = xml.lastIndexOf(QLatin1String("</interface>"));
    return from < 0 || to < from ? QString() : xml.mid(from, to + 12 - from);
}

}  // namespace

// QDBusConnection has no default constructor, so bus_ starts on a connection name that nobody
// opened; Register puts the real one there. The window's signals are connected at once, which is
// harmless before that because the senders check registered_.
ManagerService::ManagerService(CMouseConfigurationDlg& window, AppServices& services,
                               QObject* parent)
    : QDBusVirtualObject(parent),
      window_(window),
      services_(services),
      uidLookup_(BusUid),
      bus_(QStringLiteral("brevak-unregistered"))
{
    connect(&window_, &CMouseConfigurationDlg::applyFinished, this,
            &ManagerService::OnUploadFinished);
    connect(&window_, &CMouseConfigurationDlg::dpiStageReported, this,
            &ManagerService::OnDpiStage);
    connect(&window_, &CMouseConfigurationDlg::profileSwitched, this, [this](int line) {
        // A switch that waits for its upload says so when the upload is done.
        if (!switching_)
            EmitSignal("ProfileSwitched", {uint(line + 1), ProfileName(line)});
        PublishChanges();
    });
    // Both signals sit in one initializer list, so they must keep the same parameter types; one
    // with other parameters needs its own connect, as UnappliedChangesChanged has below.
    for (auto change : {&CMouseConfigurationDlg::uploadStarted,
                        &CMouseConfigurationDlg::devicesChanged})
        connect(&window_, change, this, &ManagerService::PublishChanges);
    connect(&window_, &CMouseConfigurationDlg::UnappliedChangesChanged, this,
            &ManagerService::PublishChanges);
}

// The name is given up before the object, so that nobody finds the service by name with no object
// behind it.
ManagerService::~ManagerService()
{
    if (registered_) {
        bus_.unregisterService(QString::fromLatin1(kManagerService));
        bus_.unregisterObject(QString::fromLatin1(kManagerPath));
    }
}

// The object goes on the bus before the name, so a call that arrives the moment the name is owned
// finds something to answer it. On failure `error` is filled, an object already registered is
// taken back, and bus_ and registered_ stay as they were.
bool ManagerService::Register(QDBusConnection bus, QString& error)
{
    if (!bus.isConnected()) {
        error = QStringLiteral("no session bus");
        return false;
    }
    if (!bus.registerVirtualObject(QString::fromLatin1(kManagerPath), this,
                                   QDBusConnection::SingleNode)) {
        error = bus.lastError().message();
        return false;
    }
    // Not queued behind another owner: a second program on the bus stays without the name.
    if (!bus.registerService(QString::fromLatin1(kManagerService))) {
        error = bus.lastError().message();
        bus.unregisterObject(QString::fromLatin1(kManagerPath));
        return false;
    }
    bus_ = bus;
    registered_ = true;
    // Starts with no name to watch; Enqueue adds each caller and OnCallerLeft or Finish removes
    // it. Until this point leaving_ is null, which those methods test for.
    leaving_ = new QDBusServiceWatcher(QString(), bus_, QDBusServiceWatcher::WatchForUnregistration,
                                       this);
    connect(leaving_, &QDBusServiceWatcher::serviceUnregistered, this,
            &ManagerService::OnCallerLeft);
    // The baseline for later comparisons: a client that connects now reads the values itself, and
    // PropertiesChanged then carries only what differs from here on.
    published_ = Properties();
    return true;
}

QString ManagerService::introspect(const QString&) const
{
    return InterfaceElements();
}

// `line` counts from 0, while the bus counts from 1. The list is read anew on each call, so a name
// changed by another program shows up; a line outside the list gives an empty string.
QString ManagerService::ProfileName(int line) const
{
    SettingsStore scratch;  // reading the list must not move the current profile
    const ProfileList list = ReadProfileList(services_.Fs(), services_.Ini(),
                                             services_.Profiles().BaseTextPath(), scratch);
    return line >= 0 && line < static_cast<int>(list.names.size()) ? Q(list.names[line])
                                                                    : QString();
}

// Builds every value afresh, in the types that go over the wire: a uint leaves as D-Bus type u, an
// int would leave as i. A property added here is served by Get and GetAll and watched by
// PublishChanges without further code.
QVariantMap ManagerService::Properties() const
{
    SettingsStore scratch;
    const ProfileList list = ReadProfileList(services_.Fs(), services_.Ini(),
                                             services_.Profiles().BaseTextPath(), scratch);
    QStringList names;
    for (const std::string& n : list.names) names << Q(n);
    const DeviceLink& link = services_.Link();
    QStringList devices;
    if (link.IsConnected(MouseVariant::Mouse10800))
        devices << QStringLiteral("10800");
    if (link.IsConnected(MouseVariant::Mouse3360))
        devices << QStringLiteral("3360");
    if (link.PadConnected())
        devices << QStringLiteral("pad");
    // Counted from 1, with 0 kept for an empty list: the third line is 2 in the settings and 3
    // here.
    const uint current = names.isEmpty() ? 0u : services_.Settings().CurrentProfile() + 1u;
    // Busy also covers an upload the user started in the window, which has no job in queue_. Jobs
    // that merely wait are not looked at.
    return {
        {QStringLiteral("Profiles"), names},
        {QStringLiteral("CurrentProfile"), current},
        {QStringLiteral("Devices"), devices},
        {QStringLiteral("DpiStage"), uint(dpiStage_)},
        {QStringLiteral("Busy"), window_.UploadRunning() || queue_.Running().has_value()},
        {QStringLiteral("UnappliedChanges"), window_.HasUnappliedChanges()},
        {QStringLiteral("Version"), QString::fromLatin1(kManagerVersion)},
        {QStringLiteral("DataFolder"), Q(services_.DataFolder())},
        {QStringLiteral("LastApply"), lastApply_},
        {QStringLiteral("FocusBackend"), focusBackend_ ? focusBackend_() : QString()},
    };
}

// May be called after any step, however small: it sends nothing when no value differs. That lets
// callers announce generously instead of tracking which property they touched.
void ManagerService::PublishChanges()
{
    if (!registered_)
        return;
    const QVariantMap now = Properties();
    QVariantMap changed;
    // A key that published_ does not have yet yields an invalid QVariant and so counts as changed.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (published_.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    published_ = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kManagerPath),
                                   QString::fromLatin1(kPropertiesInterface),
                                   QStringLiteral("PropertiesChanged"));
    // The standard's three arguments: the interface, the new values, and the names of properties
    // whose value is withheld. The last is empty because the values are sent along.
    signal << QString::fromLatin1(kManagerInterface) << changed << QStringList();
    bus_.send(signal);
}

// The C++ types in `args` become the signal's signature, so {uint, QString} goes out as "us". This
// is why callers write uint(line + 1) and not a plain int.
void ManagerService::EmitSignal(const char* name, const QVariantList& args)
{
    if (!registered_)
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kManagerPath),
                                   QString::fromLatin1(kManagerInterface), QString::fromLatin1(name));
    signal.setArguments(args);
    bus_.send(signal);
}

// `variant` 0 is the 10800 mouse and any other value the 3360; `stage` counts from 0 and is
// published from 1. The DPI comes from the applied settings, not the working copy, so edits still
// open in the window do not alter the figure. A stage text that is no plain number gives 0.
void ManagerService::OnDpiStage(int variant, int stage)
{
    const MouseVariant v = variant == 0 ? MouseVariant::Mouse10800 : MouseVariant::Mouse3360;
    const uint dpi = Q(FormatStageDpi(v, stage, services_.Settings().Applied())).toUInt();
    dpiStage_ = stage + 1;
    EmitSignal("DpiStageChanged", {variant == 0 ? QStringLiteral("10800") : QStringLiteral("3360"),
                                   uint(stage + 1), dpi});
    PublishChanges();
}

// Returning true means the call is answered or will be once its job ends; false leaves it to Qt.
bool ManagerService::handleMessage(const QDBusMessage& message, const QDBusConnection& bus)
{
    // Every call, introspection included: only this user's programs are served.
    const std::optional<uint> uid = uidLookup_(message, bus);
    // A uid that could not be found out is refused just like a foreign one, and appears as -1 in
    // the trace.
    if (!uid || *uid != ::getuid()) {
        Trace("D-Bus: refused %s from %s (uid %d)", qPrintable(message.member()),
              qPrintable(message.service()), uid ? static_cast<int>(*uid) : -1);
        bus.send(message.createErrorReply(
            QDBusError::AccessDenied,
            QStringLiteral("Only the user who runs Brevak-10800dpi may call it.")));
        return true;
    }
    if (message.interface() == QLatin1String(kPropertiesInterface))
        return HandleProperties(message, bus);
    if (message.interface() == QLatin1String(kManagerPrivateInterface))
        return HandlePrivate(message, bus);
    // D-Bus allows a call to leave out the interface; such a call is taken as one to the public
    // interface.
    if (message.interface() == QLatin1String(kManagerInterface) || message.interface().isEmpty())
        return HandleMethod(message, bus);
    return false;  // introspection and the rest: Qt answers
}

// The signature is compared before the arguments are used: "ss" guarantees that args[1] exists.
// For a foreign interface GetAll gives an empty map, while Get gives an error, having no value to
// return.
bool ManagerService::HandleProperties(const QDBusMessage& message, const QDBusConnection& bus)
{
    const QVariantList args = message.arguments();
    const QString member = message.member();
    const bool ours = !args.isEmpty() && args[0].toString() == QLatin1String(kManagerInterface);
    const QVariantMap all = Properties();
    if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        bus.send(message.createReply(QVariant::fromValue(ours ? all : QVariantMap())));
    } else if (member == QLatin1String("Get") && message.signature() == QLatin1String("ss")) {
        const QString name = args[1].toString();
        if (!ours || !all.contains(name)) {
            bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                              QStringLiteral("No property \"%1\"").arg(name)));
            return true;
        }
        // Get is declared to return a variant, so the value is wrapped once more; sent bare, its
        // own type would be the reply's signature and clients would reject it.
        bus.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
    } else if (member == QLatin1String("Set")) {
        bus.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
            QStringLiteral("Every property of %1 is read-only").arg(kManagerInterface)));
    } else {
        return false;
    }
    // A reader sees the present values; a watcher hears of those that changed unannounced.
    PublishChanges();
    return true;
}

// An empty first string means go ahead; otherwise the pair is the error's kind and its sentence.
// It is asked when a call arrives and again in Run, because the user may open a dialog or edit
// something while the job waits. Without words, value(0) is an empty string, so the check for
// unapplied changes applies.
std::pair<QString, QString> ManagerService::Refusal(const QStringList& words) const
{
    if (window_.DialogOpen())
        return {QStringLiteral("Busy"),
                QStringLiteral("A dialog or menu is open in the main window; close it first.")};
    // The rules are no part of what the window edits.
    if (words.value(0) != QLatin1String("apps") && window_.HasUnappliedChanges())
        return {QStringLiteral("UnappliedChanges"),
                QStringLiteral("The main window holds changes that are not applied; apply or "
                               "cancel them there first. Nothing was changed.")};
    return {};
}

// Checks the arguments, then either answers at once or queues a job. SetActiveApplication,
// ShowWindow and Quit return before the Refusal check, so an open dialog or unapplied edits do not
// block them here.
bool ManagerService::HandleMethod(const QDBusMessage& message, const QDBusConnection& bus)
{
    const QString m = message.member();
    const QString signature = message.signature();
    const auto invalid = [&](const QString& why) {
        bus.send(message.createErrorReply(ErrorName(QStringLiteral("InvalidArgs")), why));
        return true;
    };
    using Kind = JobQueue::Kind;
    Kind kind = Kind::Apply;
    std::optional<int> named;
    if (m == QLatin1String("SwitchProfile")) {
        if (signature != QLatin1String("u"))
            return invalid(QStringLiteral("SwitchProfile takes one line number (u)"));
        const uint line = message.arguments().value(0).toUInt();
        if (line < 1 || line > static_cast<uint>(kMaxProfiles))
            return invalid(QStringLiteral("The profile line must be 1..6, not %1").arg(line));
        kind = Kind::Switch;
        named = static_cast<int>(line) - 1;
    } else if (m == QLatin1String("Apply") || m == QLatin1String("Reset") ||
               m == QLatin1String("Reload")) {
        if (!signature.isEmpty())
            return invalid(QStringLiteral("%1 takes no arguments").arg(m));
        kind = m == QLatin1String("Apply")   ? Kind::Apply
               : m == QLatin1String("Reset") ? Kind::Reset
                                             : Kind::Reload;
    } else if (m == QLatin1String("SetActiveApplication")) {
        if (signature != QLatin1String("s"))
            return invalid(QStringLiteral("SetActiveApplication takes one application id (s)"));
        // Answered first, so the script does not wait for whatever the handler sets off. Without a
        // handler the report is dropped but the call still succeeds.
        bus.send(message.createReply());
        // Any desktop script reports; the decision settles it like a window manager's report.
        if (activeApp_)
            activeApp_(message.arguments().value(0).toString());
        return true;
    } else if (m == QLatin1String("ShowWindow") || m == QLatin1String("Quit")) {
        if (!signature.isEmpty())
            return invalid(QStringLiteral("%1 takes no arguments").arg(m));
        if (m == QLatin1String("Quit")) {
            bus.send(message.createReply());
            // After the reply is out; a running upload finishes first.
            QMetaObject::invokeMethod(&window_, &CMouseConfigurationDlg::RequestQuit,
                                      Qt::QueuedConnection);
            return true;
        }
        // The window returns its reason for not appearing, and an empty string when it did appear.
        const QString refused = window_.RestoreFromTray();
        bus.send(refused.isEmpty()
                     ? message.createReply()
                     : message.createErrorReply(ErrorName(QStringLiteral("Failed")), refused));
        return true;
    } else {
        bus.send(message.createErrorReply(QDBusError::UnknownMethod,
                                          QStringLiteral("No method \"%1\" in %2")
                                              .arg(m, QLatin1String(kManagerInterface))));
        return true;
    }
    // Told at once; checked again when its turn comes.
    if (const auto [refusal, why] = Refusal(); !refusal.isEmpty()) {
        bus.send(message.createErrorReply(ErrorName(refusal), why));
        return true;
    }
    // No reply is sent here: Enqueue keeps the message, and Finish answers it when the job is
    // done, overtaken or failed.
    Enqueue(kind, named, message, bus);
    return true;
}

// Here the signature is part of the match, so a known method with the wrong arguments ends in
// UnknownMethod at the bottom, not in InvalidArgs as in HandleMethod.
bool ManagerService::HandlePrivate(const QDBusMessage& message, const QDBusConnection& bus)
{
    const QString m = message.member();
    if (m == QLatin1String("Withdraw") && message.signature().isEmpty()) {
        // brevakctl gave up waiting: true when its job had not started (nothing was changed).
        const std::vector<Job> dropped = queue_.Drop(message.service().toStdString());
        // The withdrawn call gets no reply of its own; only Withdraw is answered.
        for (const Job& job : dropped) callers_.erase(job.id);
        const bool withdrawn = !dropped.empty();
        bus.send(message.createReply(QVariant(withdrawn)));
        PublishChanges();
        return true;
    }
    if (m == QLatin1String("Upload") && message.signature() == QLatin1String("su")) {
        // SwitchProfile, Apply or Reset as one job, answered with its upload's report, so
        // brevakctl reports its own upload and not the one that ended last.
        const QString method = message.arguments().value(0).toString();
        const uint line = message.arguments().value(1).toUInt();
        // The line matters for SwitchProfile alone. Apply and Reset ignore it and are queued
        // without one, so they go by the profile that is current when they are accepted.
        const bool known = method == QLatin1String("SwitchProfile") ||
                           method == QLatin1String("Apply") || method == QLatin1String("Reset");
        if (!known || (method == QLatin1String("SwitchProfile") &&
                       (line < 1 || line > static_cast<uint>(kMaxProfiles)))) {
            bus.send(message.createErrorReply(ErrorName(QStringLiteral("InvalidArgs")),
                                              QStringLiteral("Upload takes SwitchProfile with a "
                                                             "line 1..6, Apply or Reset")));
            return true;
        }
        if (const auto [refusal, why] = Refusal(); !refusal.isEmpty()) {
            bus.send(message.createErrorReply(ErrorName(refusal), why));
            return true;
        }
        // The check above left only three methods, so whatever is neither Apply nor Reset is a
        // switch.
        const JobQueue::Kind kind = method == QLatin1String("Apply")   ? JobQueue::Kind::Apply
                                    : method == QLatin1String("Reset") ? JobQueue::Kind::Reset
                                                                       : JobQueue::Kind::Switch;
        Enqueue(kind,
                kind == JobQueue::Kind::Switch ? std::optional<int>(int(line) - 1) : std::nullopt,
                message, bus);
        return true;
    }
    if (m == QLatin1String("Change") && message.signature() == QLatin1String("as")) {
        const QStringList words = message.arguments().value(0).toStringList();
        if (words.isEmpty()) {
            bus.send(message.createErrorReply(ErrorName(QStringLiteral("InvalidArgs")),
                                              QStringLiteral("Change takes a command")));
            return true;
        }
        // The words go along because a change to the application rules is allowed while the window
        // holds unapplied edits.
        if (const auto [refusal, why] = Refusal(words); !refusal.isEmpty()) {
            bus.send(message.createErrorReply(ErrorName(refusal), why));
            return true;
        }
        Enqueue(JobQueue::Kind::Change, std::nullopt, message, bus, words);
        return true;
    }
    bus.send(message.createErrorReply(
        QDBusError::UnknownMethod,
        QStringLiteral("No method \"%1\" in %2").arg(m, QLatin1String(kManagerPrivateInterface))));
    return true;
}

// Admits a job and starts it if nothing is in the way. A short job can run and be answered before
// this returns, so the caller has to be in callers_ before Pump. A `call` of type InvalidMessage
// stands for the program's own switch, with nobody to reply to.
void ManagerService::Enqueue(JobQueue::Kind kind, std::optional<int> line,
                             const QDBusMessage& call, const QDBusConnection& bus,
                             QStringList words)
{
    const QString caller = call.service();
    // brevakctl's switch without upload makes its line current too: it merges like SwitchProfile.
    const std::optional<int> switched = cli::SwitchedLine(words);
    if (switched)
        line = switched;
    JobQueue::Admitted a = queue_.Accept(kind, services_.Settings().CurrentProfile(),
                                         caller.toStdString(), line, switched.has_value());
    if (a.admission == JobQueue::Admission::QueueFull) {
        const QString why = QStringLiteral("The main program has %1 jobs waiting; try again when "
                                           "they are done. Nothing was changed.")
                                .arg(queue_.Waiting());
        if (call.type() == QDBusMessage::InvalidMessage)
            Trace("Switch for the application in front: %s", qPrintable(why));
        else
            QDBusConnection(bus).send(call.createErrorReply(ErrorName(QStringLiteral("QueueFull")),
                                                           why));
        return;
    }
    // `words` is moved away here and must not be read further down.
    callers_.emplace(a.job.id, Caller{call, bus, std::move(words)});
    // Overtaken switches never run, so they are answered now. With a new line index 3 and an old
    // one of 1, the text says profile 4 overtook the switch to profile 2.
    for (const Job& overtaken : a.superseded)
        Finish(overtaken, QStringLiteral("Superseded"),
               QStringLiteral("A newer switch to profile %1 overtook this switch to profile %2, "
                              "which was not made.")
                   .arg(a.job.line + 1)
                   .arg(overtaken.line + 1));
    if (leaving_ && !caller.isEmpty()) {
        leaving_->addWatchedService(caller);
        // A caller that left before the watch began is never announced.
        if (!QDBusConnection(bus).interface()->isServiceRegistered(caller))
            OnCallerLeft(caller);
    }
    Pump();
}

// Reached from the watcher, and directly from Enqueue for a caller already gone. Dropped jobs get
// no reply, as nobody is left to read it; their callers_ entries go with them so the map does not
// grow.
void ManagerService::OnCallerLeft(const QString& name)
{
    const std::vector<Job> dropped = queue_.Drop(name.toStdString());
    for (const Job& job : dropped) callers_.erase(job.id);
    if (!dropped.empty())
        Trace("D-Bus: %s left the bus; its %zu waiting jobs were dropped", qPrintable(name),
              dropped.size());
    // The name stays watched while the queue still holds a job of this caller.
    if (leaving_ && !queue_.Holds(name.toStdString()))
        leaving_->removeWatchedService(name);
    PublishChanges();
}

// Either function may be empty; each use tests for that. The properties are published because
// FocusBackend may read differently from now on.
void ManagerService::SetActiveAppHandler(std::function<void(const QString&)> handler,
                                         std::function<QString()> backend)
{
    activeApp_ = std::move(handler);
    focusBackend_ = std::move(backend);
    PublishChanges();
}

// `line` counts from 1 and anything outside the list's range is ignored. Refusal is not asked
// here: Run does so, and a refusal then ends up in the trace.
void ManagerService::SwitchForApplication(int line)
{
    if (line < 1 || line > kMaxProfiles)
        return;
    Enqueue(JobQueue::Kind::Switch, line - 1, QDBusMessage(), bus_);
}

void ManagerService::Pump()
{
    // A loop, because a job without an upload, such as Reload, is over when Run returns and the
    // next can start. A job that began an upload stops the loop, and so does an upload from the
    // window; OnUploadFinished queues the next Pump in both cases.
    while (!queue_.Running() && !window_.UploadRunning()) {
        const std::optional<Job> job = queue_.Start();
        if (!job)
            break;
        Run(*job);
    }
    PublishChanges();
}

// An empty result means the record can be used. `line` only goes into the text: the check itself
// is on the current record, so the line has to be made current first.
QString ManagerService::DamagedRecord(int line) const
{
    const ProfileStore& profiles = services_.Profiles();
    if (!profiles.CurrentRecordDamaged())
        return {};
    return QStringLiteral("The record file %1 of profile %2 is damaged; it was neither sent nor "
                          "saved over. Reset the profile or import one.")
        .arg(Q(profiles.Damaged().path))
        .arg(line + 1);
}

// Returns an empty string on success, else the reason, after going back to the line that was
// current. A reset accepts a damaged record, since resetting is one of the ways out of that state;
// a plain switch does not.
QString ManagerService::MakeCurrent(int line, bool resetting)
{
    ProfileStore& profiles = services_.Profiles();
    const int before = services_.Settings().CurrentProfile();
    const auto select = [&](int to) {
        ProfileList list;
        IoResult r = SelectProfileLine(services_.Fs(), services_.Ini(), profiles.BaseTextPath(),
                                       to, profiles.ReadLanguageCode(), services_.Settings(), list);
        // Keeps the profileSwitched handler quiet during the switch and is cleared whether it
        // worked or not. Announced now, a switch that is undone a moment later would already have
        // been reported.
        switching_ = true;
        if (r)
            r = window_.SwitchProfileLine(to);
        switching_ = false;
        return r;
    };
    QString why;
    if (const IoResult r = select(line); !r)
        why = QStringLiteral("Cannot switch to profile %1: %2")
                  .arg(line + 1)
                  .arg(Q(r.path.empty() ? r.error : r.path + ": " + r.error));
    else if (!resetting)
        why = DamagedRecord(line);
    if (why.isEmpty()) {
        // OnUploadFinished reads this to send the ProfileSwitched held back above.
        lineMoved_ = true;
        return why;
    }
    // The list must not name a line the mouse does not hold.
    if (line != before) {
        if (const IoResult back = select(before); !back)
            Trace("Profile %d could not be made current again: %s", before + 1,
                  back.error.c_str());
    }
    return why + QStringLiteral(" Profile %1 stays current.").arg(before + 1);
}

// Each way through has to end in FinishRunning or leave an upload running whose end calls it.
// Otherwise the job stays the running one and Pump never starts another.
void ManagerService::Run(const Job& job)
{
    const auto it = callers_.find(job.id);
    if (const auto [kind, why] = Refusal(it == callers_.end() ? QStringList() : it->second.words);
        !kind.isEmpty()) {
        FinishRunning(kind, why);
        return;
    }
    // Cleared per job, so that a move made by an earlier one is not announced again.
    lineMoved_ = false;
    const int current = services_.Settings().CurrentProfile();
    switch (job.kind) {
        case JobQueue::Kind::Reload: {
            window_.ReloadProfile();
            // The saved profile list may name another line by now, so the reload itself can move
            // the current profile.
            const int after = services_.Settings().CurrentProfile();
            if (after != current)
                EmitSignal("ProfileSwitched", {uint(after + 1), ProfileName(after)});
            FinishRunning();
            return;
        }
        case JobQueue::Kind::Change:
            RunChange(job);
            return;
        case JobQueue::Kind::Switch:
        case JobQueue::Kind::Reset:
        case JobQueue::Kind::Apply:
            break;
    }
    // A Reset or Apply acts on the line it was asked for, even when a switch came first.
    if (job.kind == JobQueue::Kind::Switch || job.line != current) {
        // If Apply was asked for line index 1 and a switch has since made 3 current, this goes
        // back to 1 first. A Switch comes through here even for the line already current.
        if (const QString why = MakeCurrent(job.line, job.kind == JobQueue::Kind::Reset);
            !why.isEmpty()) {
            FinishRunning(QStringLiteral("Failed"), why);
            return;
        }
    } else if (job.kind == JobQueue::Kind::Apply) {
        // The profile as saved: what brevakctl or the profile list wrote last.
        window_.ReloadProfile();
    }
    // A reset skips the check for damage. Apply needs it here because on the current line it has
    // not been through MakeCurrent.
    if (job.kind == JobQueue::Kind::Reset) {
        window_.StartFactoryReset();
    } else {
        // The window would tell its user in a box; the caller is told instead.
        if (const QString why = DamagedRecord(job.line); !why.isEmpty()) {
            FinishRunning(QStringLiteral("Failed"), why);
            return;
        }
        window_.OnApply();
    }
    // With no upload under way no applyFinished would come to end the job, so it fails now.
    // Otherwise the reply waits for OnUploadFinished.
    if (!window_.UploadRunning())
        FinishRunning(QStringLiteral("Failed"), QStringLiteral("The upload could not start."));
}

void ManagerService::RunChange(const Job& job)
{
    // Refers into callers_, whose entry FinishRunning removes, so it must not be used after that
    // call.
    const Caller& caller = callers_.at(job.id);
    const DeviceLink& link = services_.Link();
    cli::ProgramTurn turn;
    turn.line = job.line;
    turn.has10800 = link.IsConnected(MouseVariant::Mouse10800);
    turn.has3360 = link.IsConnected(MouseVariant::Mouse3360);
    turn.focusBackend = focusBackend_ ? focusBackend_() : QString();
    const int before = services_.Settings().CurrentProfile();
    cli::ChangeReport report;
    {
        // Read and written as one: no save of the program's own comes in between.
        std::optional<ScopedWriterLock> writer;
        // Without a folder lock the change runs unguarded by one. With one, it is given five
        // seconds to be free, and the job fails if it is not. The block's end releases it before
        // the window reloads.
        if (DataFolderLock* lock = services_.FolderLock()) {
            writer.emplace(*lock, std::chrono::seconds(5));
            if (!writer->Held()) {
                FinishRunning(QStringLiteral("Failed"),
                              QStringLiteral("Cannot change the profiles: %1")
                                  .arg(Q(writer->Result().error)));
                return;
            }
        }
        report = cli::RunProgramChange(Q(services_.DataFolder()), caller.words, turn);
    }
    // An "apps" command may run over unapplied edits, so reloading after it would load over them.
    // Other commands were refused in that state and may have changed the profile on show.
    if (caller.words.value(0) != QLatin1String("apps")) {
        window_.ReloadProfile();
        const int after = services_.Settings().CurrentProfile();
        if (after != before)
            EmitSignal("ProfileSwitched", {uint(after + 1), ProfileName(after)});
    }
    // The job counts as done even when the command failed: the first of the five values is its
    // exit code, followed by output, errors, warnings and the JSON as compact text.
    FinishRunning({}, {},
                  {static_cast<int>(report.code), report.out, report.errors, report.warnings,
                   QString::fromUtf8(QJsonDocument(report.json).toJson(QJsonDocument::Compact))});
}

// Runs after every upload of the window, whether a job or the user started it; `ours` below tells
// them apart.
void ManagerService::OnUploadFinished()
{
    const CMouseConfigurationDlg::UploadReport& r = window_.LastUpload();
    const bool mouse = r.devices.contains(QLatin1String("10800")) ||
                       r.devices.contains(QLatin1String("3360"));
    // An upload that reached only the pad is no success here, even if each of its transfers went
    // through.
    const bool ok = r.ok && mouse;
    QStringList denied;
    if (!mouse)
        for (const std::string& path : services_.Link().DeniedMousePaths()) denied << Q(path);
    const QString message =
        mouse               ? r.message
        : denied.isEmpty() ? QStringLiteral("No mouse is connected: the profile was saved, but "
                                            "nothing reached the mouse.")
                           : MouseDeniedWords(denied) +
                                 QStringLiteral(". The profile was saved, but nothing reached "
                                                "the mouse.");
    // The serial grows by one each time, a missing one counting as 0, so two uploads with the same
    // outcome still differ and PropertiesChanged goes out. The old map is read while the new one
    // is built, before the assignment.
    lastApply_ = {
        {QStringLiteral("serial"), lastApply_.value(QStringLiteral("serial")).toInt() + 1},
        {QStringLiteral("ok"), ok},
        {QStringLiteral("message"), message},
        {QStringLiteral("devices"), r.devices},
        {QStringLiteral("transfers"), r.transfers},
        {QStringLiteral("failedTransfers"), r.failedTransfers},
        {QStringLiteral("profile"), r.profile},
        {QStringLiteral("saved"), r.saveError.isEmpty()},
        {QStringLiteral("saveError"), r.saveError},
        {QStringLiteral("pointerBackend"), Q(services_.Pointer().Name())},
        {QStringLiteral("denied"), denied},
    };
    // These keys exist only after a failed step, so a reader must test for them. The map was built
    // anew, so none remain from an earlier upload.
    if (r.failure) {
        lastApply_.insert(QStringLiteral("failedDevice"), Q(r.failure->device));
        lastApply_.insert(QStringLiteral("failedStep"), r.failure->step.step);
        lastApply_.insert(QStringLiteral("failedSteps"), r.failure->step.total);
        lastApply_.insert(QStringLiteral("failedStepName"), Q(r.failure->step.name));
    }
    // Read before FinishRunning, which clears both the running job and lineMoved_. The signals
    // therefore go out ahead of the job's reply.
    const bool ours = queue_.Running().has_value();
    if (ours && lineMoved_) {
        const int line = services_.Settings().CurrentProfile();
        EmitSignal("ProfileSwitched", {uint(line + 1), ProfileName(line)});
    }
    EmitSignal("ApplyFinished", {ok, message});
    if (ours)
        FinishRunning(ok ? QString() : QStringLiteral("Failed"),
                      QStringLiteral("Profile %1: %2").arg(r.profile).arg(message),
                      {QVariant::fromValue(lastApply_)});
    // Uploads asked for meanwhile run now, after the window's own work on this one.
    QMetaObject::invokeMethod(this, &ManagerService::Pump, Qt::QueuedConnection);
}

void ManagerService::FinishRunning(const QString& errorKind, const QString& message,
                                   const QVariantList& args)
{
    // Copied first, since the queue forgets its running job in Finish and the id is still needed
    // to find the caller.
    const std::optional<Job> job = queue_.Running();
    queue_.Finish();
    lineMoved_ = false;
    if (job)
        Finish(*job, errorKind, message, args);
}

// Also used for overtaken jobs that never ran, which is why it does not touch the queue's running
// job.
void ManagerService::Finish(const Job& job, const QString& errorKind, const QString& message,
                            const QVariantList& args)
{
    const auto it = callers_.find(job.id);
    if (it == callers_.end()) {
        PublishChanges();  // its caller withdrew or left
        return;
    }
    // Taken out of the map before the reply, so that a job can be answered once at most.
    const Caller caller = std::move(it->second);
    callers_.erase(it);
    // The finished job has left the queue by now, so Holds sees only the caller's other jobs; the
    // watch ends with the last of them.
    if (leaving_ && !job.caller.empty() && !queue_.Holds(job.caller))
        leaving_->removeWatchedService(caller.call.service());
    if (caller.call.type() == QDBusMessage::InvalidMessage) {
        // The program's own switch: no caller waits.
        if (!errorKind.isEmpty())
            Trace("Switch for the application in front: %s", qPrintable(message));
        PublishChanges();
        return;
    }
    // The stable interface's methods return nothing; brevakctl's get the report, also of an
    // upload that failed.
    const bool reports =
        caller.call.interface() == QLatin1String(kManagerPrivateInterface) && !args.isEmpty();
    // A failed upload thus looks different to the two kinds of caller: SwitchProfile gets the
    // error "Failed", while Upload gets a normal reply whose report has ok set to false. A failure
    // without a report, such as a refusal, is an error for both.
    QDBusMessage reply = errorKind.isEmpty() || reports
                             ? caller.call.createReply(reports ? args : QVariantList())
                             : caller.call.createErrorReply(ErrorName(errorKind), message);
    QDBusConnection(caller.bus).send(reply);
    PublishChanges();
}

}  // namespace brevak
