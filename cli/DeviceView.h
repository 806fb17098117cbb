// How brevakctl names the devices it found: variant words, ids, and the interface it talks to.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/Hid.h"

namespace brevak::cli {

QString Hex4(uint16_t v);
// "10800", "3360", "pad"; "" for other products.
const char* VariantName(uint16_t productId);
// The enumerated interface of a connected device: its command collection, or the pad's.
const HidInterfaceInfo* InterfaceOf(const std::vector<HidInterfaceInfo>& all, uint16_t productId);

}  // namespace brevak::cli
