// Runs the device part of Apply (or of a factory reset) on a worker thread, so the window keeps
// painting during the seconds of protocol waits.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "device/DeviceLink.h"
#include "device/Uploader.h"
#include "device/WatchedDevice.h"
#include "profile/SettingsRecord.h"

class QThread;

namespace brevak {

class ApplyWorker : public QObject {
    Q_OBJECT
public:
    explicit ApplyWorker(QObject* parent = nullptr);
    ~ApplyWorker() override;  // waits for a running upload

    // Uploads `snapshot` to `targets` with `uploader` and `memory` (both borrowed until
    // finished; see Uploader::ApplySettings). False when an upload is already running. progress
    // and finished arrive on this object's thread.
    bool Start(Uploader& uploader, const UploadTargets& targets, const SettingsRecord& snapshot,
               DeviceMemory* memory = nullptr);
    bool IsRunning() const { return thread_ != nullptr; }
    // Blocks until the running upload ends (shut-down); finished is still delivered later.
    void Wait();
    // The first transfer that failed in the last finished upload: its device and step.
    const std::optional<UploadFailure>& LastFailure() const { return lastFailure_; }

signals:
    void progress(int step, int total, const QString& name);
    void finished(int transfers, int failedTransfers);

private:
    QThread* thread_ = nullptr;
    std::optional<UploadFailure> lastFailure_;
};

}  // namespace brevak
