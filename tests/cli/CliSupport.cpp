/*
 * Gives each test a temporary folder with its own data and runtime folders and runs brevakctl
 * inside it. Run adds the data folder and simulated devices, RunRaw the sandbox's environment, and
 * both end in RunIn, which starts the process and collects its result. The data folder itself
 * isn't created here; WriteAll into it works only after some program has made it.
 */
#include "CliSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace brevak::test {

QJsonObject CliRun::Json() const
{
    return QJsonDocument::fromJson(out).object();
}

CliSandbox::CliSandbox() : dir_(std::make_unique<QTemporaryDir>())
{
    if (!dir_->isValid())
        return;
    QDir().mkpath(RuntimeDir());
    // Owner-only access is what the XDG rules ask of a runtime folder.
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString CliSandbox::Program(const QString& name)
{
    return QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath(name);
}

QProcessEnvironment CliSandbox::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", RuntimeDir());
    env.insert("XDG_CONFIG_HOME", Root() + "/config");
    env.insert("GSETTINGS_BACKEND", "memory");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", "en_US.UTF-8");
    // LC_ALL and LC_MESSAGES would override the LANG set above, and a display variable would point
    // at the real desktop.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "LC_ALL",
                             "LC_MESSAGES", "BREVAK_TRACE"})
        env.remove(name);
    return env;
}

CliRun CliSandbox::RunRaw(const QStringList& args, int timeoutMs) const
{
    return RunIn(Environment(), args, timeoutMs);
}

CliRun CliSandbox::RunIn(const QProcessEnvironment& env, const QStringList& args,
                         int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(Root());
    p.start(Program("brevakctl"), args);
    CliRun run;
    // Also reached when the program couldn't be started; exitCode then keeps its -1.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        run.err = "brevakctl did not finish";
        return run;
    }
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    // After a crash exitCode() has no meaning, so -1 is reported.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

CliRun CliSandbox::Run(const QStringList& args, const QString& simulate) const
{
    QStringList all{"--data-dir", DataDir()};
    if (!simulate.isEmpty())
        all << "--simulate=" + simulate << "--no-waits";
    return RunRaw(all + args);
}

QMap<QString, QByteArray> CliSandbox::Snapshot() const
{
    QMap<QString, QByteArray> files;
    // Hidden files count too, so a leftover dot file makes two snapshots differ.
    QDirIterator it(DataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(DataDir()).relativeFilePath(path), ReadAll(path));
    }
    return files;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one both give empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace brevak::test
