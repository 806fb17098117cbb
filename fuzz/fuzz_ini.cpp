// INI text of any kind through the reader and the writer: no crash, a written value always
// reads back as written, and bytes that are no text are left alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"

using namespace brevak;

// Lets the first input byte choose a section, key, value and operation, and uses the remaining
// bytes as the content of an in-memory INI file. If the reader rejects the content, all writers
// must refuse it too; otherwise one operation runs and its result is read back. A broken
// expectation aborts, which the fuzzer reports as a crash, and empty input is skipped because it
// has no selector byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* const kSections[] = {"Profile", "PROFILE", "Setting-EN", "", "Skins", "s"};
    static const char* const kKeys[] = {"ItemCount", "Item0", "item1", "", "Lan", "IsDefault"};
    static const char* const kValues[] = {"3", "Scroll ", "\"q\"", "", " x\ty ", "Profil 1"};
    const uint8_t op = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    MemoryFileSystem fs;
    fs.WriteFileAtomic("f.ini", text);
    PrivateProfile ini(fs);
    // Byte 100 picks section 100 % 6 = 4 "Skins", key 16 % 6 = 4 "Lan", value 2 and, from its top
    // two bits, operation 1, a plain write.
    const std::string section = kSections[op % 6];
    const std::string key = kKeys[(op / 6) % 6];
    const std::string value = kValues[(op / 36) % 6];

    // A file that is no text is never written over.
    if (!ini.Check("f.ini")) {
        if (ini.WriteString("f.ini", section, key, value) || ini.DeleteSection("f.ini", section) ||
            ini.ReplaceSection("f.ini", section, {{key, value}}) || fs.Files().at("f.ini") != text)
            std::abort();
        return 0;
    }
    // The results are ignored; these reads only have to survive arbitrary text.
    ini.GetString("f.ini", section, key);
    ini.GetInt("f.ini", section, key, -1);
    ini.GetKeys("f.ini", section);
    ini.HasSection("f.ini", section);

    switch ((op >> 6) & 3) {
        case 0:
        case 1:
            if (!ini.WriteString("f.ini", section, key, value))
                std::abort();
            // The default is none of the listed values, so a missing key cannot pass for a written
            // empty value.
            if (ini.GetString("f.ini", section, key, "<none>") != value)
                std::abort();
            break;
        case 2:
            if (!ini.DeleteSection("f.ini", section) || ini.HasSection("f.ini", section))
                std::abort();
            break;
        case 3:
            if (!ini.ReplaceSection("f.ini", section, {{key, value}, {"Other", "1"}}))
                std::abort();
            // "Other" is not among the listed keys, so exactly two keys must remain and the
            // section's old ones must be gone.
            if (ini.GetString("f.ini", section, key, "<none>") != value ||
                ini.GetKeys("f.ini", section).size() != 2u)
                std::abort();
            break;
    }
    return 0;
}
