// Reads outside JSON text as one object, refusing what Qt's parser lets through silently: a key
// that appears twice in one object (Qt keeps one of them) and a document past the size cap.
#pragma once

#include <QJsonObject>
#include <cstddef>
#include <string>
#include <string_view>

namespace brevak {

inline constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;

// False with `why` in words (what is wrong and where) when `bytes` is not a single JSON object
// of at most kMaxDocumentBytes, or an object holds a key twice. A UTF-8 byte-order mark is
// skipped.
bool ReadStrictJsonObject(std::string_view bytes, QJsonObject& out, std::string& why);

}  // namespace brevak
