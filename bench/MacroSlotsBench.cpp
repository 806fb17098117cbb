// BuildMacroSlots over a full macro file: twelve macros of 62 events with delays.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchMain.h"
#include "macro/MacroEncoder.h"
#include "macro/MacroFile.h"
#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"

namespace {

using namespace brevak;

// Each macro gets 62 key events with a delay between neighbours, so 62 + 61 = 123 items. Both
// benchmarks call this before their timing loop, which keeps the writing out of the figures.
void WriteFullMacroFile(PrivateProfile& ini, const std::string& path)
{
    MacroFile file(ini, path);
    std::vector<std::string> names;
    for (int m = 0; m < 12; ++m) names.push_back("Macro_" + std::to_string(m + 1));
    file.WriteNames(names);
    for (const std::string& name : names) {
        Macro macro{name, true, "5", {}};
        for (int k = 0; k < 62; ++k) {
            // No delay comes before the first event; the others run from 21 ms at k = 1 to 81 ms
            // at k = 61.
            if (k > 0)
                macro.items.push_back(std::to_string(20 + k) + " ms");
            // k / 2 gives a press and its release the same letter: k = 0 and 1 are A down and A
            // up. After Z at k = 50 and 51 the remainder wraps to A.
            const std::string key(1, static_cast<char>('A' + k / 2 % 26));
            macro.items.push_back(key + (k % 2 ? "   Up" : "   Dn"));
        }
        file.WriteMacro(macro);
    }
}

void BM_BuildMacroSlots(benchmark::State& state)
{
    MemoryFileSystem fs;
    PrivateProfile ini(fs);
    const std::string path = "/record.ini";
    WriteFullMacroFile(ini, path);
    SettingsRecord record{};
    for (auto _ : state) {
        BuildMacroSlots(ini, path, record);
        // Using a byte of the twelfth slot keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(record.macroSlot[11][127]);
    }
}
BENCHMARK(BM_BuildMacroSlots)->Unit(benchmark::kMicrosecond);

void BM_ManagerEncode(benchmark::State& state)
{
    MemoryFileSystem fs;
    PrivateProfile ini(fs);
    const std::string path = "/record.ini";
    WriteFullMacroFile(ini, path);
    MacroFile file(ini, path);
    MacroBuffers buffers;
    for (auto _ : state) {
        // The file object and the buffers are made once outside the loop, so only the encoding is
        // timed.
        buffers.Encode(file);
        benchmark::DoNotOptimize(buffers.Slot(11)[127]);
    }
}
BENCHMARK(BM_ManagerEncode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv, brevak::bench::Needs::Nothing);
}
