// The session D-Bus service org.brevak.Manager1 (packaging/dbus/org.brevak.Manager1.xml): the
// running program's state as properties, its events as signals, and methods that drive the
// main window as its own buttons do, for scripts, panel widgets and brevakctl.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <optional>

#include "services/JobQueue.h"

class QDBusServiceWatcher;

namespace brevak {

class AppServices;
class CMouseConfigurationDlg;

class ManagerService : public QDBusVirtualObject {
    Q_OBJECT
public:
    // The uid of a message's sender; nullopt when the bus cannot say.
    using UidLookup = std::function<std::optional<uint>(const QDBusMessage& message,
                                                        const QDBusConnection& bus)>;

    // Borrows both; they outlive the service.
    ManagerService(CMouseConfigurationDlg& window, AppServices& services,
                   QObject* parent = nullptr);
    ~ManagerService() override;

    // Registers the object and takes the name on `bus`. False with `error` when either fails
    // (another program holds the name); the program then runs without the service.
    bool Register(QDBusConnection bus, QString& error);
    // Tests stand in for the bus's answer to GetConnectionUnixUser.
    void SetUidLookup(UidLookup lookup) { uidLookup_ = std::move(lookup); }
    // Every property with its present value.
    QVariantMap Properties() const;
    // Where SetActiveApplication(s id) goes, and the focus backend's one-line state (the
    // FocusBackend property).
    void SetActiveAppHandler(std::function<void(const QString& id)> handler,
                             std::function<QString()> backend);
    // A switch of the application in front: queued like SwitchProfile (it overtakes and is
    // overtaken as a caller's switch is), with no caller to answer. `line` is 1..6.
    void SwitchForApplication(int line);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override;

private:
    using Job = JobQueue::Job;
    // Who waits for a job's reply, and what a change carries.
    struct Caller {
        QDBusMessage call;  // invalid for the program's own jobs
        QDBusConnection bus;
        QStringList words;  // Change: brevakctl's command and arguments
    };

    bool HandleProperties(const QDBusMessage& message, const QDBusConnection& bus);
    bool HandleMethod(const QDBusMessage& message, const QDBusConnection& bus);
    bool HandlePrivate(const QDBusMessage& message, const QDBusConnection& bus);
    // Takes a job into the queue (or refuses it as QueueFull) and answers the switches it
    // overtook.
    void Enqueue(JobQueue::Kind kind, std::optional<int> line, const QDBusMessage& call,
                 const QDBusConnection& bus, QStringList words = {});
    void OnCallerLeft(const QString& name);
    // The error that keeps a change (brevakctl's `words` for a Change) from being made now, or
    // an empty name.
    std::pair<QString, QString> Refusal(const QStringList& words = {}) const;
    void Pump();
    void Run(const Job& job);
    // Makes `line` current (0-based) as the profile list does, for a switch or for an Apply or
    // Reset bound to a line no longer current; on failure (a damaged record too, unless
    // `resetting`) the previous line is current again. Empty on success, else why.
    QString MakeCurrent(int line, bool resetting);
    // Why the current record (of `line`) is neither sent nor saved over; empty when it is sound.
    QString DamagedRecord(int line) const;
    void RunChange(const Job& job);
    void OnUploadFinished();
    // Answers `job`'s caller (a success with `args`, or the error) and forgets it.
    void Finish(const Job& job, const QString& errorKind = {}, const QString& message = {},
                const QVariantList& args = {});
    // The running job is done: the queue moves on.
    void FinishRunning(const QString& errorKind = {}, const QString& message = {},
                       const QVariantList& args = {});
    // Publishes what changed since the last call (PropertiesChanged).
    void PublishChanges();
    void EmitSignal(const char* name, const QVariantList& args);
    void OnDpiStage(int variant, int stage);
    QString ProfileName(int line) const;

    CMouseConfigurationDlg& window_;
    AppServices& services_;
    UidLookup uidLookup_;
    std::function<void(const QString&)> activeApp_;
    std::function<QString()> focusBackend_;
    QDBusConnection bus_;
    bool registered_ = false;
    JobQueue queue_;
    std::map<uint64_t, Caller> callers_;
    QDBusServiceWatcher* leaving_ = nullptr;  // the callers of waiting jobs
    bool switching_ = false;  // a job is making its line current
    bool lineMoved_ = false;  // the running job made another line current
    int dpiStage_ = 0;
    QVariantMap lastApply_;
    QVariantMap published_;
};

}  // namespace brevak
