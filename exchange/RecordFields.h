// Every field of the settings record by its name: the decoded form of `show --json` and the
// raw fields of an exported profile.
#pragma once

#include <QJsonObject>
#include <cstddef>
#include <span>

#include "profile/SettingsRecord.h"

namespace brevak {

struct RecordField {
    const char* name;
    std::size_t offset;
    std::size_t rows;  // 1 for a scalar or a flat array
    std::size_t cols;  // 1 for a scalar
};

// In record order; together they cover all 1884 bytes.
std::span<const RecordField> RecordFields();

// {name: value} with a number for a scalar, an array for a flat array and an array of arrays
// for a two-dimensional one.
QJsonObject DecodeRecord(const SettingsRecord& record);

}  // namespace brevak
