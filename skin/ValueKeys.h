// The keys that step a value among its choices, the same for every skinned control: arrows by
// one, Page Up / Page Down by a tenth (at least one), Home and End to the ends.
#pragma once

#include <optional>

class QKeyEvent;

namespace brevak {

// The choice `event` steps to from `index` of `count` choices (clamped); nullopt when the key
// steps nothing.
std::optional<int> SteppedChoice(const QKeyEvent& event, int index, int count);

}  // namespace brevak
