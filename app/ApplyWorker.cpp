/*
 * Runs one upload at a time on its own thread and reports back through queued calls. thread_ is
 * the running flag: Start sets it, and the finished handler on this object's thread clears it.
 */
#include "app/ApplyWorker.h"

#include <QThread>

namespace brevak {

ApplyWorker::ApplyWorker(QObject* parent) : QObject(parent) {}

ApplyWorker::~ApplyWorker()
{
    // If the finished handler has not run yet, thread_ is still set and is deleted here; otherwise
    // it is null.
    Wait();
    delete thread_;
}

bool ApplyWorker::Start(Uploader& uploader, const UploadTargets& targets,
                        const SettingsRecord& snapshot, DeviceMemory* memory)
{
    if (thread_)
        return false;
    // Shared by the thread and the finished handler, so the results outlive the thread's function.
    auto result = std::make_shared<UploadResult>();
    auto watch = std::make_shared<UploadWatch>();
    // Queued calls to a destroyed receiver are dropped, and the destructor waits for the
    // thread, so `this` outlives every use here.
    thread_ = QThread::create([this, &uploader, targets, snapshot, memory, result, watch] {
        const UploadTargets watched = WatchTargets(targets, *watch);
        const auto onStep = [this, watch](const UploadProgress& p) {
            watch->step = p;
            const QString name = QString::fromStdString(p.name);
            const int step = p.step;
            const int total = p.total;
            QMetaObject::invokeMethod(
                this, [this, step, total, name] { emit progress(step, total, name); },
                Qt::QueuedConnection);
        };
        *result = uploader.ApplySettings(watched, snapshot, onStep, memory);
    });
    connect(thread_, &QThread::finished, this, [this, result, watch] {
        thread_->deleteLater();
        // Cleared before the signal, so a slot connected to finished can call Start again.
        thread_ = nullptr;
        lastFailure_ = watch->firstFailure;
        emit finished(result->transfers, result->failedTransfers);
    });
    thread_->start();
    return true;
}

void ApplyWorker::Wait()
{
    // thread_ stays set after the wait, so IsRunning is true until the event loop delivers the
    // finished handler.
    if (thread_)
        thread_->wait();
}

}  // namespace brevak
