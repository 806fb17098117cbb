// The real programs against the emulated kernel: brevakctl runs, the main program with a private
// session bus, and the simulator's wire log for the same work, to compare with.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStringList>
#include <memory>

#include "EmulatedKernel.h"
#include "app/PrivateSessionBus.h"
#include "cli/CliSupport.h"

namespace brevak::test {

// The session's notification daemon: it takes every Notify and keeps its text.
class NoticeCatcher final : public QDBusVirtualObject {
public:
    // False when the name could not be taken on the bus at `address`.
    bool Listen(const QString& address);
    ~NoticeCatcher() override;
    QStringList Texts() const { return texts_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QString connectionName_;
    QStringList texts_;
};

class HidrawSession {
public:
    HidrawSession();
    ~HidrawSession();  // ends the main program when it runs
    HidrawSession(const HidrawSession&) = delete;
    HidrawSession& operator=(const HidrawSession&) = delete;

    EmulatedKernel& Kernel() { return kernel_; }
    CliSandbox& Sandbox() { return sandbox_; }
    // Empty when usable.
    QString Error() const;

    // brevakctl --data-dir DATA <args> on the real path (no --simulate).
    CliRun Ctl(const QStringList& args, int timeoutMs = 120000) const;
    // The same as another user (uid and gid of "nobody"), with the data folder handed over.
    CliRun CtlAsNobody(const QStringList& args) const;
    // Brevak-10800dpi as that user, without a session bus and with the trace on; its standard
    // error once it holds `text` (or after timeoutMs), after which the program is ended.
    QByteArray ProgramAsNobodyUntil(const QByteArray& text, int timeoutMs) const;
    // The same work on the virtual devices (--simulate=LIST --wire-log), in a data folder of its
    // own that starts as a copy of this one; the wire log's lines without their times.
    QStringList SimulatedWire(const QStringList& args, const QString& simulate) const;

    // The private session bus of the main program (started on the first call); "" when none.
    QString BusAddress();
    // Starts Brevak-10800dpi on the real path with a private session bus; waits until its name
    // is on the bus. False (and Error()) when it did not come.
    bool StartProgram(const QStringList& extra = {});
    void EndProgram();
    QProcess* Program() { return program_.get(); }
    // gdbus call on the program's object; its standard output ("" when it failed).
    QString Bus(const QStringList& methodAndArgs) const;
    QString Property(const QString& name) const;
    QProcessEnvironment Environment() const;
    // Open descriptors of the main program.
    int ProgramFdCount() const;
    QString ProgramFds() const;
    // `command` (a program and its arguments) as "nobody", with the sandbox handed over
    // meanwhile; ended once its standard error holds `until` (when not empty).
    CliRun CommandAsNobody(const QStringList& command, const QProcessEnvironment& env,
                           const QByteArray& until, int timeoutMs) const;

private:
    // `program` --data-dir DATA <args> as "nobody", with the sandbox handed over meanwhile;
    // ended once its standard error holds `until` (when not empty).
    CliRun RunAsNobody(const QString& program, const QStringList& args,
                       const QProcessEnvironment& env, const QByteArray& until,
                       int timeoutMs) const;

    EmulatedKernel kernel_;
    CliSandbox sandbox_;
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<QProcess> program_;
    QString error_;
};

// Lines of a wire log file without their "t=" field.
QStringList WireLinesOf(const QString& path);

}  // namespace brevak::test
