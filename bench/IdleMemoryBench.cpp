// Resident memory of a started program with a virtual mouse and pad and the window hidden,
// after the window has been shown and painted once. Goal: <= 40 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "BenchMain.h"
#include "BenchWindow.h"

namespace {

double ResidentMb()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20)
                             : -1;
}

}  // namespace

static void BM_IdleResidentMemory(benchmark::State& state)
{
    for (auto _ : state) {
        brevak::bench::BenchWindow w(false);
        w.window->RunStartup();
        w.window->RestoreFromTray();
        w.window->grab();
        w.window->HideToTray();
        QCoreApplication::processEvents();
        state.counters["resident_mb"] = ResidentMb();
    }
}
BENCHMARK(BM_IdleResidentMemory)->Iterations(1);

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv);
}
