// Starting the firmware updater programs that sit beside the main program.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace brevak {

struct UpdaterStart {
    QStringList started;     // paths that started
    QStringList failed;      // paths that could not be started
    QList<bool> failed3360;  // for each failed path: the 3360 variant's updater
};

// Starts "Update/Firmlift" for the 10800 variant and "Update/3360/Firmlift" for the 3360 variant
// (in that order, each only when its variant is connected) from `programFolder`, with an argument
// list and never through a shell. `startProgram` starts one path detached and says whether it
// started; tests replace it.
class FirmwareUpdater {
public:
    using StartFn = std::function<bool(const QString& path)>;

    explicit FirmwareUpdater(QString programFolder, StartFn startProgram = {});

    static QString UpdaterPath(const QString& programFolder, bool variant3360);
    // An updater of either variant is there and may be run.
    static bool Installed(const QString& programFolder);
    UpdaterStart Start(bool connected10800, bool connected3360) const;

private:
    QString folder_;
    StartFn start_;
};

}  // namespace brevak
