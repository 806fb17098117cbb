// Record files of any length and content through load, switch, import and export: no crash, a
// file that is not a whole record never reaches the working copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fs/MemoryFileSystem.h"
#include "profile/ProfileStore.h"
#include "profile/Provisioning.h"
#include "profile/RecordFile.h"

using namespace brevak;

// Stores the input bytes under three names in the data folder and once outside it, then runs
// start-up, a profile switch, an initialisation, an import and an export over them in one memory
// file system. Aborts unless the import succeeds exactly when the size is that of a whole record
// file, and the export must work either way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = "/data/";
    MemoryFileSystem fs;
    if (!ProvisionDataFolder(fs, folder, "en_US"))
        std::abort();
    fs.WriteFileAtomic(folder + "config0.bin", bytes);
    fs.WriteFileAtomic(folder + "config1.bin", bytes);
    fs.WriteFileAtomic(folder + "config.bin", bytes);
    fs.CreateDirectories("/out");
    fs.WriteFileAtomic("/out/p.bin", bytes);

    SettingsStore settings;
    ProfileStore store(folder, fs, settings);
    store.SetLabelSection("Setting-EN");
    store.StartUp({});
    store.SwitchToProfile(1);
    store.InitialiseProfile(2);

    // The earlier steps may have left any content in the working copy. A known fill just before
    // the import shows whether a refused file changed even one byte.
    std::memset(settings.Working().Bytes(), 0x5C, kRecordSize);
    const ImportResult r = store.Import("/out/p.bin");
    // The first byte of a record file is not part of the record, so the comparison below starts at
    // data + 1.
    const bool whole = size == kRecordFileSize;
    if ((r.status == ImportStatus::Imported) != whole)
        std::abort();
    if (!whole) {
        for (std::size_t i = 0; i < kRecordSize; ++i) {
            if (settings.Working().Bytes()[i] != 0x5C)
                std::abort();
        }
    } else if (std::memcmp(settings.Working().Bytes(), data + 1, kRecordSize) != 0) {
        std::abort();
    }
    if (!store.Export("/out/q"))
        std::abort();
    return 0;
}
