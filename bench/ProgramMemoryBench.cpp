// The real program under a private X server with the virtual 10800 mouse and pad, through a day
// in the tray: resident memory and private dirty pages (/proc/PID/smaps_rollup) in each state,
// printed beside the goals; the time from a restore request to its first painted frame after
// the hidden window gave its memory back; and a flood of 100,000 DPI reports from the mouse.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchMain.h"
#include "E2eSupport.h"
#include "app/MainWindowLayout.h"
#include "macro/ui/MacroManagerLayout.h"

namespace {

using brevak::e2e::E2eSession;
namespace layout = brevak::layout;

constexpr int kCycles = 10;
constexpr int kFloodReports = 100000;

struct Memory {
    double rssMb = -1;
    double dirtyMb = -1;
};

Memory Measure(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    Memory m;
    if (!file.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 2)
            continue;
        if (f[0] == "Rss:")
            m.rssMb = f[1].toDouble() / 1024;
        if (f[0] == "Private_Dirty:")
            m.dirtyMb = f[1].toDouble() / 1024;
    }
    return m;
}

// The window that opened after `before` top-levels were there; 0 after a while without one.
unsigned long NewTopLevel(E2eSession& s, qsizetype before)
{
    for (int k = 0; k < 50; ++k) {
        const QList<unsigned long> windows = s.VisibleTopLevels();
        if (windows.size() > before)
            return windows.last();
        E2eSession::Settle(100);
    }
    return 0;
}

void WaitForTopLevels(E2eSession& s, qsizetype count)
{
    for (int k = 0; k < 50 && s.VisibleTopLevels().size() != count; ++k) E2eSession::Settle(100);
}

// Opens one of the dialogs of button 6's function menu (row 12 the key, row 13 the macro) and
// leaves it with Cancel.
void OpenButtonDialog(E2eSession& s, int row, QPoint cancel)
{
    const QRect control = layout::Dropdown(5);
    s.ClickAt(control.center());
    const unsigned long menu = NewTopLevel(s, 1);
    if (!menu)
        return;
    const QRect menuRect = s.WindowRect(menu);
    s.ClickScreen(QPoint(menuRect.left() + 30, menuRect.top() + 3 + row * 20 + 10));
    const unsigned long dialog = NewTopLevel(s, 1);
    if (dialog)
        s.ClickScreen(s.WindowRect(dialog).topLeft() + cancel);
    WaitForTopLevels(s, 1);
}

// Every section of both columns open, the button menu's dialogs, the profile list, and the
// macro manager last, measured while it is open.
Memory UseEverything(E2eSession& s, qint64 pid)
{
    brevak::e2e::OpenEverySection(s);
    OpenButtonDialog(s, 12, QPoint(170 + 27, 118 + 14));
    OpenButtonDialog(s, 13, QPoint(314 + 29, 250 + 12));
    s.ClickAt(layout::kConfigButton.center());
    E2eSession::Settle(300);
    s.ClickAt(QPoint(10 + 248, 16));  // the list's close button
    s.ClickAt(brevak::e2e::ExpandedLeftColumn().macroHeader.center());
    const unsigned long manager = NewTopLevel(s, 1);
    E2eSession::Settle(500);
    const Memory built = Measure(pid);
    if (manager)
        s.ClickScreen(s.WindowRect(manager).topLeft() + brevak::macro_layout::kCancel.center());
    WaitForTopLevels(s, 1);
    return built;
}

// 100,000 presses of the virtual mouse's DPI button through the sim control socket, answered
// line by line.
bool Flood(E2eSession& s)
{
    QLocalSocket socket;
    socket.connectToServer(s.Environment().value(QStringLiteral("XDG_RUNTIME_DIR")) +
                           QStringLiteral("/Brevak-10800dpi-sim.socket"));
    if (!socket.waitForConnected(5000))
        return false;
    constexpr int kChunk = 500;
    for (int sent = 0; sent < kFloodReports; sent += kChunk) {
        QByteArray lines;
        for (int k = 0; k < kChunk; ++k)
            lines += QByteArray("dpi ") + QByteArray::number((sent + k) % 7 + 1) + '\n';
        socket.write(lines);
        int answered = 0;
        QElapsedTimer quiet;
        quiet.start();
        while (answered < kChunk) {
            // The program traces every command: its standard error is drained as it goes, or
            // the full pipe would stop it.
            QCoreApplication::processEvents();
            s.ProgramStderr();
            socket.waitForReadyRead(20);
            while (socket.canReadLine()) {
                socket.readLine();
                ++answered;
                quiet.restart();
            }
            if (quiet.elapsed() > 10000)
                return false;
        }
    }
    return true;
}

// Microseconds to fault in and zero one page of fresh memory.
double FreshPageMicroseconds()
{
    constexpr size_t kBytes = 16 << 20;
    const long page = sysconf(_SC_PAGESIZE);
    void* mapped =
        mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED || page <= 0)
        return -1;
    auto* bytes = static_cast<volatile char*>(mapped);
    QElapsedTimer clock;
    clock.start();
    for (size_t k = 0; k < kBytes; k += static_cast<size_t>(page)) bytes[k] = 1;
    const double us = static_cast<double>(clock.nsecsElapsed()) / 1000.0 /
                      static_cast<double>(kBytes / static_cast<size_t>(page));
    munmap(mapped, kBytes);
    return us;
}

struct Row {
    const char* state;
    Memory memory;
    QString goal;
    bool met;
};

void Print(const std::vector<Row>& rows, const std::vector<qint64>& restoreMs)
{
    std::printf("\n%-44s %9s %14s   %s\n", "state", "RSS MB", "private dirty", "goal");
    for (const Row& r : rows)
        std::printf("%-44s %9.1f %14.1f   %s %s\n", r.state, r.memory.rssMb, r.memory.dirtyMb,
                    qPrintable(r.goal), r.met ? "(met)" : "(MISSED)");
    QStringList times;
    for (qint64 ms : restoreMs) times << QString::number(ms);
    const qint64 worst =
        restoreMs.empty() ? -1 : *std::max_element(restoreMs.begin(), restoreMs.end());
    std::printf("restore to first painted frame, ms: %s   goal <= 50 %s\n",
                qPrintable(times.join(QStringLiteral(", "))),
                worst >= 0 && worst <= 50 ? "(met)" : "(MISSED)");
    // A restore touches again the pages the release gave back: their cost here says how far
    // the times above carry to another machine.
    std::printf(
        "(each restore unpacks its largest pictures, packed ahead at start-up or at the last "
        "hide; a fresh page costs %.1f us here)\n\n",
        FreshPageMicroseconds());
}

void BM_ProgramMemory(benchmark::State& state)
{
    // The program traces its restore times.
    qputenv("BREVAK_TRACE", "1");
    for (auto _ : state) {
        E2eSession s;
        if (!s.Error().isEmpty() || !s.StartProgramHidden()) {
            state.SkipWithError(qPrintable(s.Error()));
            return;
        }
        const qint64 pid = s.Program()->processId();
        const Memory never = Measure(pid);
        Memory shown;
        Memory built;
        std::vector<Memory> hidden;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            if (!s.ShowProgram()) {
                state.SkipWithError("the window did not show");
                return;
            }
            E2eSession::Settle(1000);
            if (cycle == 0)
                shown = Measure(pid);
            const Memory b = UseEverything(s, pid);
            if (b.dirtyMb > built.dirtyMb)
                built = b;
            s.ClickAt(layout::kCloseButton.center());
            E2eSession::Settle(3000);
            hidden.push_back(Measure(pid));
        }
        const Memory beforeFlood = Measure(pid);
        const bool flooded = Flood(s);
        E2eSession::Settle(1000);
        const Memory afterFlood = Measure(pid);

        std::vector<qint64> restoreMs;
        static const QRegularExpression kRestore(
            QStringLiteral("Restore: first frame painted after (\\d+) ms"));
        auto it = kRestore.globalMatch(QString::fromLocal8Bit(s.ProgramStderr()));
        while (it.hasNext()) restoreMs.push_back(it.next().captured(1).toLongLong());
        // The first show follows start-up's release too; every one counts.
        s.QuitProgram();

        const Memory& last = hidden.back();
        std::vector<Row> rows = {
            {"started hidden, window never shown", never, QStringLiteral("dirty <= 7"),
             never.dirtyMb <= 7},
            {"window shown", shown, QString(), true},
            {"every section and dialog built", built, QStringLiteral("dirty <= 16"),
             built.dirtyMb <= 16},
        };
        // The first, the second and the last of the rounds.
        static_assert(kCycles == 10);
        for (const auto& [k, label] : {std::pair{0, "hidden after use, 1st time"},
                                       std::pair{1, "hidden after use, 2nd time"},
                                       std::pair{kCycles - 1, "hidden after use, 10th time"}}) {
            const Memory& h = hidden[static_cast<size_t>(k)];
            rows.push_back({label, h,
                            QStringLiteral("dirty <= %1, RSS <= %2")
                                .arg(never.dirtyMb + 2, 0, 'f', 1)
                                .arg(never.rssMb + 3, 0, 'f', 1),
                            h.dirtyMb <= never.dirtyMb + 2 && h.rssMb <= never.rssMb + 3});
        }
        rows.push_back({"before 100,000 DPI reports", beforeFlood, QString(), true});
        rows.push_back({"after 100,000 DPI reports", afterFlood,
                        flooded ? QStringLiteral("flat: dirty within 1 of before")
                                : QStringLiteral("flood FAILED"),
                        flooded && afterFlood.dirtyMb <= beforeFlood.dirtyMb + 1});
        Print(rows, restoreMs);

        state.counters["never_dirty_mb"] = never.dirtyMb;
        state.counters["never_rss_mb"] = never.rssMb;
        state.counters["built_dirty_mb"] = built.dirtyMb;
        state.counters["hidden_dirty_mb"] = last.dirtyMb;
        state.counters["hidden_rss_mb"] = last.rssMb;
        state.counters["restore_ms_max"] =
            restoreMs.empty()
                ? -1.0
                : static_cast<double>(*std::max_element(restoreMs.begin(), restoreMs.end()));
        state.counters["flood_dirty_delta_mb"] = afterFlood.dirtyMb - beforeFlood.dirtyMb;
    }
}
BENCHMARK(BM_ProgramMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The programs beside the skin set the build made.
    if (!qEnvironmentVariableIsSet("BREVAK_BIN_DIR"))
        qputenv("BREVAK_BIN_DIR", BREVAK_BUILT_BIN_DIR);
    return brevak::bench::BenchMain(argc, argv);
}
