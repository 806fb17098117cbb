#include "app/ApplyWorker.h"

#include <QThread>

namespace brevak {

ApplyWorker::ApplyWorker(QObject* parent) : QObject(parent) {}

ApplyWorker::~ApplyWorker()
{
    Wait();
    delete thread_;
}

bool ApplyWorker::Start(Uploader& uploader, const UploadTargets& targets,
                        const SettingsRecord& snapshot)
{
    if (thread_)
        return false;
    auto result = std::make_shared<UploadResult>();
    // Queued calls to a destroyed receiver are dropped, and the destructor waits for the
    // thread, so `this` outlives every use here.
    thread_ = QThread::create([this, &uploader, targets, snapshot, result] {
        *result = uploader.ApplySettings(targets, snapshot, [this](const UploadProgress& p) {
            const QString name = QString::fromStdString(p.name);
            const int step = p.step;
            const int total = p.total;
            QMetaObject::invokeMethod(
                this, [this, step, total, name] { emit progress(step, total, name); },
                Qt::QueuedConnection);
        });
    });
    connect(thread_, &QThread::finished, this, [this, result] {
        thread_->deleteLater();
        thread_ = nullptr;
        emit finished(result->transfers, result->failedTransfers);
    });
    thread_->start();
    return true;
}

void ApplyWorker::Wait()
{
    if (thread_)
        thread_->wait();
}

}  // namespace brevak
