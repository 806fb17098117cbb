// Runs build/bin/brevakctl against a data folder and a runtime folder of the test's own.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace brevak::test {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // stdout parsed as one JSON object (empty when it is not one).
    QJsonObject Json() const;
};

class CliSandbox {
public:
    CliSandbox();
    bool IsValid() const { return dir_ && dir_->isValid(); }

    QString Root() const { return dir_->path(); }
    QString DataDir() const { return Root() + "/data"; }
    QString RuntimeDir() const { return Root() + "/run"; }
    QString File(const QString& name) const { return DataDir() + "/" + name; }
    // The environment every program of the test gets: its own runtime folder, the desktop's
    // settings in memory, no display, an English locale.
    QProcessEnvironment Environment() const;

    // brevakctl with the arguments as given.
    CliRun RunRaw(const QStringList& args, int timeoutMs = 60000) const;
    // The same in `env` instead of Environment().
    CliRun RunIn(const QProcessEnvironment& env, const QStringList& args, int timeoutMs) const;
    // brevakctl --data-dir DATA <simulate> --no-waits <args>; simulate "" means no devices.
    CliRun Run(const QStringList& args, const QString& simulate = "10800,pad") const;

    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> Snapshot() const;
    static QString Program(const QString& name);

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

}  // namespace brevak::test
