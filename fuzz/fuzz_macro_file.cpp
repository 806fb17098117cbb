// Macro-file text to the twelve macro slots, through both encoders and the manager's reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "macro/MacroEncoder.h"
#include "macro/MacroManager.h"
#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace brevak;
    const std::string path = "/record.ini";
    MemoryFileSystem fs;
    if (!fs.WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    PrivateProfile ini(fs);

    SettingsRecord record;
    std::memset(&record, 0xA5, sizeof record);
    BuildMacroSlots(ini, path, record);
    // Nothing outside the macro area may change.
    for (std::size_t i = 0; i < offsetof(SettingsRecord, macroSlot); ++i) {
        if (record.Bytes()[i] != 0xA5)
            std::abort();
    }
    if (record.gap1883 != 0xA5)
        std::abort();

    MacroManager manager(ini, path);
    manager.Open();
    manager.Ok();
    manager.Buffers().CopyToRecord(record);
    return 0;
}
