// The record file format: one flag byte (written as 1) and the 1884-byte settings record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/SettingsRecord.h"

namespace brevak {

inline constexpr std::size_t kRecordFileSize = 1 + kRecordSize;  // 1885

// The 1885 bytes of a record file holding `record`.
std::string EncodeRecordFile(const SettingsRecord& record);

// Reads a record file's bytes into `record` when there are at least 1885 of them (bytes after
// 1885 are ignored); a shorter file leaves `record` unchanged and returns false. `flag` gets
// the first byte.
bool DecodeRecordFile(std::string_view bytes, SettingsRecord& record, uint8_t& flag);

}  // namespace brevak
