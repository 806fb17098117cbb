// The lighting rules of the mouse and the pad: effects, their bars, and the colour swatches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "profile/LanguageTable.h"
#include "profile/SettingsRecord.h"

namespace brevak {

enum class LightingTarget { Mouse, Pad };

inline constexpr uint8_t kEffectOff = 0;  // sent as all-zero: lights off
inline constexpr int kSwatchCount = 6;    // 0..4 user colours, 5 the multi-colour choice
inline constexpr int kMultiColorSwatch = 5;
inline constexpr uint8_t kMinLightLevel = 1;
inline constexpr uint8_t kMaxLightLevel = 6;

// One option row of a lighting panel.
struct LightingOption {
    uint8_t effect;
    TextId label;
    int rowY;                // client y of the row
    int barId;               // the row's bar
    std::size_t paramIndex;  // index into lightParam / padParam
    std::string_view cliName;
};

// The rows in panel order: Standard, Respiration, Neon, Stream, and on the mouse Finger tapping.
std::span<const LightingOption> LightingOptions(LightingTarget target);
// The row of an effect number; nullptr for numbers without a row (0, 5..8, 10 and above, 4 on
// the pad).
const LightingOption* FindLightingOption(LightingTarget target, uint8_t effect);
// "off" (effect 0) or a row's CLI name; nullopt for names the target does not offer.
std::optional<uint8_t> EffectForCliName(LightingTarget target, std::string_view name);

uint8_t StoredEffect(const SettingsRecord& record, LightingTarget target);
uint8_t SelectedColor(const SettingsRecord& record, LightingTarget target);

// Picks an effect: clears the spare byte, stores the number, and for effect 1 turns the
// multi-colour selection (5) into colour 0. Any number is accepted, as profiles may hold them.
void SelectEffect(SettingsRecord& record, LightingTarget target, uint8_t effect);
// The one bar that may be dragged under an effect; nullopt when every bar is disabled.
std::optional<int> EnabledBar(LightingTarget target, uint8_t effect);
// A bar's stored value (its effect's lightParam / padParam byte); nullopt for unknown bar ids.
std::optional<uint8_t> BarValue(const SettingsRecord& record, LightingTarget target, int barId);
// A released bar: stores a level 1..6 when the bar is the enabled one of the stored effect;
// false (nothing stored) otherwise.
bool ReleaseLightBar(SettingsRecord& record, LightingTarget target, int barId, uint8_t level);

// The effect whose option is shown lit: its own row, on the mouse effect 8 the "Finger tapping"
// row; nullopt when no row is lit.
std::optional<uint8_t> LitOptionEffect(LightingTarget target, uint8_t effect);

// How many swatches a click may select under the stored effect: 5 for effect 1, all 6 for
// effect 2, none otherwise.
int SelectableSwatchCount(uint8_t effect);
// A click on swatch k: selects it when the stored effect allows; true when it was selected.
bool SelectSwatch(SettingsRecord& record, LightingTarget target, int swatch);
// Whether user colour k (0..4) may be edited under the stored effect (1 or 2 only).
bool SwatchColorEditable(uint8_t effect, int swatch);
// Stores user colour k when editable; true when stored.
bool SetUserColor(SettingsRecord& record, LightingTarget target, int swatch, uint8_t red,
                  uint8_t green, uint8_t blue);
// The swatch outlined on the panel: the selected one under effects 1 and 2, else the
// multi-colour swatch.
int OutlinedSwatch(const SettingsRecord& record, LightingTarget target);

}  // namespace brevak
