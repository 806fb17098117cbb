// The session D-Bus service org.brevak.Manager1 (packaging/dbus/org.brevak.Manager1.xml): the
// running program's state as properties, its events as signals, and methods that drive the
// main window as its own buttons do, for scripts, panel widgets and brevakctl.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <optional>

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
    // A switch of the application in front: queued behind any upload like SwitchProfile, with no
    // caller to answer. `line` is 1..6.
    void SwitchForApplication(int line);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override;

private:
    // A request that waits for its turn: uploads run one at a time.
    struct Job {
        enum class Kind { Switch, Apply, Reset, Reload };
        Kind kind = Kind::Apply;
        int line = 0;  // 0-based, Switch only
        QDBusMessage call;
        QDBusConnection bus;
    };

    bool HandleProperties(const QDBusMessage& message, const QDBusConnection& bus);
    bool HandleMethod(const QDBusMessage& message, const QDBusConnection& bus);
    // The error that keeps a change from being made now, or an empty name.
    std::pair<QString, QString> Refusal() const;
    void Pump();
    void Run(Job job);
    void OnUploadFinished();
    void Finish(const Job& job, const QString& errorKind = {}, const QString& message = {});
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
    std::deque<Job> waiting_;
    std::optional<Job> running_;  // waits for its upload to finish
    bool switching_ = false;  // a switch job is loading its profile
    int dpiStage_ = 0;
    QVariantMap lastApply_;
    QVariantMap published_;
};

}  // namespace brevak
