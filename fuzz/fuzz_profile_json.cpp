// Profile documents of any content through the reader and the import into a data folder: no
// crash, a refused document writes nothing, and an accepted one exports and reads back to the
// same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange/ProfileJsonImport.h"
#include "macro/MacroEncoder.h"
#include "platform/fs/MemoryFileSystem.h"

using namespace brevak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = "/data/";
    const std::string macros = folder + "record.ini";
    MemoryFileSystem fs;
    fs.CreateDirectories(folder);
    // Seeds one macro with a press and a release, so every input meets a folder that already has a
    // macro file.
    fs.WriteFileAtomic(macros, "[MacroName]\r\nMacroCount=1\r\n0=Combo\r\n[Combo]\r\n"
                               "MacroLoopTimes=2\r\nItemCount=2\r\nItem0=A   Dn\r\nItem1=A   Up\r\n");
    // Taken before the import runs, to be compared byte for byte if the document is refused.
    std::string before;
    fs.ReadFile(macros, before);
    PrivateProfile ini(fs);
    JsonImportPlan plan;
    DocumentProblem problem;
    // A refusal must leave the macro file as it was and give a message.
    if (!PrepareJsonImport(bytes, ini, macros, 2, nullptr, plan, problem)) {
        std::string after;
        fs.ReadFile(macros, after);
        if (after != before || problem.message.empty())
            std::abort();
        return 0;
    }
    // The record must carry the target index 2 passed above, whatever the document says.
    if (plan.record.profileIndex != 2)
        std::abort();
    ProfileContent content;
    content.record = plan.record;
    content.labels = plan.labels;
    content.macros = ReadMacros(ini, macros);
    // Works on a copy, because BuildMacroSlots overwrites macro slots and plan.record is still
    // needed unchanged for the final comparison.
    SettingsRecord rebuilt = plan.record;
    BuildMacroSlots(ini, macros, rebuilt);
    std::memcpy(content.folderMacroSlots.data(), rebuilt.macroSlot, content.folderMacroSlots.size());
    const QByteArray again = WriteProfileDocument(content);
    JsonImportPlan back;
    // The export must be accepted in turn. Only then are the record, over all kRecordSize bytes,
    // and the labels compared.
    if (!PrepareJsonImport(std::string_view(again.data(), again.size()), ini, macros, 2, nullptr,
                           back, problem) ||
        std::memcmp(back.record.Bytes(), plan.record.Bytes(), kRecordSize) != 0 ||
        back.labels != plan.labels)
        std::abort();
    return 0;
}
