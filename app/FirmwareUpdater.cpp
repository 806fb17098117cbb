/*
 * Finds and starts the updater programs under the program folder, one per mouse variant.
 * UpdaterPath builds the path for both Installed, which only looks, and Start, which hands the
 * path to start_ and sorts the outcome into the result.
 */
#include "app/FirmwareUpdater.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/Trace.h"

namespace brevak {

namespace {

bool StartDetached(const QString& path)
{
    // The program folder, never the shell's search path: a bare name would run whatever
    // "Firmlift" comes first in PATH.
    const QFileInfo info(path);
    // A missing file or one without execute permission counts as not started, so Start lists it
    // under failed.
    if (!info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

}  // namespace

// An empty startProgram is replaced by StartDetached, so start_ can be called without a check.
FirmwareUpdater::FirmwareUpdater(QString programFolder, StartFn startProgram)
    : folder_(std::move(programFolder)),
      start_(startProgram ? std::move(startProgram) : StartFn(StartDetached))
{
}

QString FirmwareUpdater::UpdaterPath(const QString& programFolder, bool variant3360)
{
#ifdef _WIN32
    const QString name = QStringLiteral("Firmlift.exe");
#else
    const QString name = QStringLiteral("Firmlift");
#endif
    const QDir dir(programFolder);
    return QDir::cleanPath(
        dir.filePath(variant3360 ? QStringLiteral("Update/3360/") + name : "Update/" + name));
}

bool FirmwareUpdater::Installed(const QString& programFolder)
{
    // One runnable updater is enough; the 3360 folder is looked at only when the 10800 one has
    // none.
    for (const bool variant3360 : {false, true}) {
        const QFileInfo info(UpdaterPath(programFolder, variant3360));
        if (info.isFile() && info.isExecutable())
            return true;
    }
    return false;
}

UpdaterStart FirmwareUpdater::Start(bool connected10800, bool connected3360) const
{
    UpdaterStart result;
    const auto one = [&](bool variant3360) {
        const QString path = UpdaterPath(folder_, variant3360);
        if (start_(path)) {
            result.started << path;
        } else {
            Trace("Cannot start the firmware updater %s", qPrintable(path));
            // Both lists grow together, so failed[i] and failed3360[i] describe the same updater.
            result.failed << path;
            result.failed3360 << variant3360;
        }
    };
    if (connected10800)
        one(false);
    if (connected3360)
        one(true);
    return result;
}

}  // namespace brevak
