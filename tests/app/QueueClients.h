// The running main program on the virtual devices with the protocol's real waits, on a private
// session bus, and its clients: D-Bus connections of the test's own that can leave the bus,
// gdbus and brevakctl processes started side by side, and what the files and properties say.
#pragma once

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PrivateSessionBus.h"

namespace brevak::test {

inline const QString kService = QStringLiteral("org.brevak.Manager1");
inline const QString kPath = QStringLiteral("/org/brevak/Manager1");
inline const QString kError = QStringLiteral("org.brevak.Manager1.Error.");

inline QString Bin(const QString& name)
{
    return QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath(name);
}

// A program run to its end, or one still running in the background.
struct Run {
    int code = -1;
    QString out, err;
};

class QueueClients {
protected:
    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<PrivateSessionBus> bus_;
    QString address_;
    std::unique_ptr<QProcess> program_;
    std::vector<std::unique_ptr<QProcess>> clients_;
    int connections_ = 0;
    // Given to every start of the main program, after the fixture's own.
    QStringList programArgs_;

    QString Data() const { return tmp_->filePath("data"); }
    QString WireLog() const { return tmp_->filePath("wire.log"); }
    QProcessEnvironment Env() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", tmp_->filePath("run"));
        env.insert("XDG_CONFIG_HOME", tmp_->filePath("config"));
        env.insert("LANG", "en_US.UTF-8");
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        env.remove("BREVAK_TRACE");
        return env;
    }
    QProcess* Spawn(const QString& program, const QStringList& args, const QStringList& prefix = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(Env());
        // Not the program's folder: names of files given relative to it must reach it whole.
        p->setWorkingDirectory(tmp_->path());
        if (prefix.isEmpty())
            p->start(program, args);
        else
            p->start(prefix[0], prefix.mid(1) + QStringList{program} + args);
        p->waitForStarted(10000);
        clients_.push_back(std::move(p));
        return clients_.back().get();
    }
    static Run Collect(QProcess* p, int timeoutMs = 90000)
    {
        // The program under test lives in another process: this loop only waits.
        if (!QTest::qWaitFor([p] { return p->state() == QProcess::NotRunning; }, timeoutMs)) {
            p->kill();
            p->waitForFinished();
        }
        return {p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                QString::fromUtf8(p->readAllStandardOutput()),
                QString::fromUtf8(p->readAllStandardError())};
    }
    QStringList Ctl(const QStringList& args) const
    {
        return QStringList{"--data-dir", Data()} + args;
    }
    Run Brevakctl(const QStringList& args) { return Collect(Spawn(Bin("brevakctl"), Ctl(args))); }
    // brevakctl on a terminal of its own (script(1)); what it wrote there is `out`.
    Run OnTerminal(const QStringList& args)
    {
        QStringList words;
        for (const QString& a : QStringList{Bin("brevakctl")} + Ctl(args)) words << ShellQuoted(a);
        return Collect(Spawn("script", {"-qec", words.join(' '), "/dev/null"}));
    }
    static QString ShellQuoted(QString word)
    {
        return '\'' + word.replace('\'', QLatin1String("'\\''")) + '\'';
    }
    QProcess* Gdbus(const QString& method, const QStringList& args, int timeoutS = 0)
    {
        QStringList call = {"call", "--session", "--dest", kService, "--object-path", kPath};
        if (timeoutS > 0)
            call << "--timeout" << QString::number(timeoutS);
        return Spawn("gdbus",
                     call + QStringList{"--method", "org.brevak.Manager1." + method} + args);
    }
    // A client of this process: its own connection, so it can leave the bus on its own.
    QDBusConnection Client()
    {
        return QDBusConnection::connectToBus(address_,
                                             QStringLiteral("client%1").arg(++connections_));
    }
    QDBusPendingCall Async(QDBusConnection& c, const QString& method, const QVariantList& args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.brevak.Manager1"), method);
        m.setArguments(args);
        return c.asyncCall(m, 120000);
    }
    QVariant Property(const QString& name)
    {
        QDBusConnection c = QDBusConnection::connectToBus(address_, QStringLiteral("reader"));
        QDBusMessage m = QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), "Get");
        m << QStringLiteral("org.brevak.Manager1") << name;
        const QDBusMessage r = c.call(m, QDBus::Block, 10000);
        if (r.arguments().isEmpty())
            return {};
        const QVariant v = r.arguments()[0].value<QDBusVariant>().variant();
        if (v.canConvert<QDBusArgument>())
            return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
        return v;
    }
    uint Current() { return Property("CurrentProfile").toUInt(); }
    int Uploads() { return Property("LastApply").toMap().value("serial").toInt(); }
    static bool Finished(const QDBusPendingCall& c) { return c.isFinished(); }
    QJsonObject Line(int line)
    {
        const Run r = Brevakctl({"show", "--profile", QString::number(line), "--json"});
        return QJsonDocument::fromJson(r.out.toUtf8()).object()["view"].toObject();
    }
    static int Stage1Dpi(const QJsonObject& view)
    {
        return view["dpi"].toArray()[0].toObject()["dpi"].toInt();
    }
    qint64 WireSize() const { return QFileInfo(WireLog()).size(); }
    QString ListFile() const
    {
        QFile f(Data() + "/str.ini");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // An upload that keeps the program busy for seconds (it sends every step), started by
    // brevakctl; returns once it runs.
    QProcess* Blocker()
    {
        QProcess* p = Spawn(Bin("brevakctl"), Ctl({"apply", "--full"}));
        if (!QTest::qWaitFor([this] { return Property("Busy").toBool(); }, 20000))
            qWarning("the blocking upload did not start");
        return p;
    }
    // Polling rates that tell the lines apart, line 1 current, applied.
    void PrepareLines()
    {
        const char* rates[] = {"125", "1000", "250"};  // the factory rate is 500
        for (int line = 3; line >= 1; --line) {
            QCOMPARE(Brevakctl({"switch", QString::number(line)}).code, 0);
            const Run r = Brevakctl({"set", "rate", rates[line - 1]});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        const Run r = Brevakctl({"apply"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(Current(), 1u);
    }
    bool StartProgram(const QString& home, const QStringList& prefix = {})
    {
        program_ = std::make_unique<QProcess>();
        QProcessEnvironment env = Env();
        if (!home.isEmpty()) {
            env.insert("XDG_RUNTIME_DIR", home + "/run");
            env.insert("XDG_CONFIG_HOME", home + "/config");
            env.insert("BREVAK_TRACE", "1");
        }
        program_->setProcessEnvironment(env);
        QStringList args = {"--simulate", "--wire-log",
                                  home.isEmpty() ? WireLog() : home + "/wire.log", "--data-dir",
                                  home.isEmpty() ? Data() : home + "/data"};
        args << programArgs_;
        if (prefix.isEmpty())
            program_->start(Bin("Brevak-10800dpi"), args);
        else
            program_->start(prefix[0], prefix.mid(1) + QStringList{Bin("Brevak-10800dpi")} + args);
        if (!program_->waitForStarted(10000))
            return false;
        QDBusConnection c = QDBusConnection::connectToBus(address_, QStringLiteral("reader"));
        return QTest::qWaitFor(
            [&c] { return c.interface()->isServiceRegistered(kService).value(); }, 30000);
    }

    // A fresh data folder, bus and program (init); everything ended (cleanup).
    void SetUp()
    {
        if (QStandardPaths::findExecutable("gdbus").isEmpty())
            QSKIP("gdbus (libglib2.0-bin) is not installed");
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(tmp_->filePath("run")));
        QFile::setPermissions(tmp_->filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        bus_ = std::make_unique<PrivateSessionBus>();
        address_ = bus_->Address();
        QVERIFY(!address_.isEmpty());
        QVERIFY(StartProgram({}));
    }
    void TearDown()
    {
        for (auto& c : clients_) Collect(c.get());
        clients_.clear();
        if (program_ && program_->state() != QProcess::NotRunning) {
            program_->terminate();
            if (!program_->waitForFinished(20000))
                program_->kill();
            program_->waitForFinished();
        }
        program_.reset();
        for (int i = 1; i <= connections_; ++i)
            QDBusConnection::disconnectFromBus(QStringLiteral("client%1").arg(i));
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        bus_.reset();
        tmp_.reset();
    }
};

}  // namespace brevak::test
