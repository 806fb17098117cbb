/*
 * Packs a settings record into file bytes and back: one flag byte, then the raw record.
 */
#include "profile/RecordFile.h"

#include <cstring>

namespace brevak {

std::string EncodeRecordFile(const SettingsRecord& record)
{
    std::string bytes(kRecordFileSize, '\0');
    bytes[0] = 1;
    std::memcpy(bytes.data() + 1, record.Bytes(), kRecordSize);
    return bytes;
}

bool DecodeRecordFile(std::string_view bytes, SettingsRecord& record, uint8_t& flag)
{
    // Short input leaves both outputs untouched; bytes past the expected size are ignored.
    if (bytes.size() < kRecordFileSize)
        return false;
    flag = static_cast<uint8_t>(bytes[0]);
    std::memcpy(record.Bytes(), bytes.data() + 1, kRecordSize);
    return true;
}

}  // namespace brevak
