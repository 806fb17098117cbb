// Pictures made ready by two workers while the UI thread takes them in its own order: each job
// runs once, whoever gets to it first, and every taker gets that job's picture.
#include <QtTest>
#include <atomic>

#include "skin/PictureJobs.h"

namespace brevak {

class PictureJobsTest : public QObject {
    Q_OBJECT
private slots:
    void eachJobRunsOnceWhoeverTakesIt()
    {
        constexpr int kJobs = 300;
        std::atomic<int> runs{0};
        std::vector<std::shared_ptr<PictureJob>> jobs;
        for (int i = 0; i < kJobs; ++i)
            jobs.push_back(std::make_shared<PictureJob>([&runs, i] {
                ++runs;
                QImage picture(1, 1, QImage::Format_RGB32);
                picture.fill(QColor::fromRgb(static_cast<QRgb>(i)));
                return picture;
            }));
        PictureWorkers workers;
        workers.Run(jobs);
        // The taker starts at the far end, where the workers arrive last.
        for (int i = kJobs - 1; i >= 0; --i) {
            QCOMPARE(jobs[i]->Take().pixel(0, 0) & 0xffffffu, static_cast<QRgb>(i));
            QCOMPARE(jobs[i]->Take().pixel(0, 0) & 0xffffffu, static_cast<QRgb>(i));
        }
        workers.Wait();
        QCOMPARE(runs.load(), kJobs);
    }

    // A batch nobody takes is done by the workers alone; the next batch waits for it.
    void workersFinishABatchNobodyTakes()
    {
        std::atomic<int> runs{0};
        const auto batch = [&runs] {
            std::vector<std::shared_ptr<PictureJob>> jobs;
            for (int i = 0; i < 20; ++i)
                jobs.push_back(std::make_shared<PictureJob>([&runs] {
                    ++runs;
                    return QImage(4, 4, QImage::Format_RGB32);
                }));
            return jobs;
        };
        PictureWorkers workers;
        workers.Run(batch());
        workers.Run(batch());
        workers.Wait();
        QCOMPARE(runs.load(), 40);
    }
};

}  // namespace brevak

QTEST_GUILESS_MAIN(brevak::PictureJobsTest)
#include "PictureJobsTest.moc"
