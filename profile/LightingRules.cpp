/*
 * Decides what the lighting panels may show and accept, and applies accepted choices to the
 * settings record. One table of option rows drives the lookups by effect, bar and cliName, and the
 * pad sees a shorter view of it. The setters for bar levels, swatches and colours go by the effect
 * already stored in the record, so SelectEffect has to come before them. Input they refuse leaves
 * the record untouched.
 */
#include "profile/LightingRules.h"

#include <array>

namespace brevak {

namespace {

// Finger tapping must stay last, since the pad's view is the first four rows. In each row
// paramIndex is effect - 1 and barId is 2036 + effect, so Stream with effect 9 uses byte 8 and bar
// 2045.
constexpr std::array<LightingOption, 5> kMouseOptions{{
    {1, TextId::TextStandard, 20, 2037, 0, "standard"},
    {2, TextId::TextRespiration, 49, 2038, 1, "respiration"},
    {3, TextId::TextNeon, 78, 2039, 2, "neon"},
    {9, TextId::TextStream, 107, 2045, 8, "stream"},
    {4, TextId::TextFingerTapping, 136, 2040, 3, "finger"},
}};

// The pad has no "Finger tapping" effect.
constexpr std::span<const LightingOption> kPadOptions{kMouseOptions.data(), 4};

struct LightingFields {
    uint8_t& effect;
    uint8_t* param;
    uint8_t& spare;
    uint8_t (*colors)[3];
    uint8_t& colorIndex;
};

// The result refers into the caller's record: writing through it changes the record, and it must
// not outlive it. Functions that take a const record cannot use it and choose between pad and
// mouse themselves.
LightingFields Fields(SettingsRecord& record, LightingTarget target)
{
    if (target == LightingTarget::Pad) {
        return {record.padEffect, record.padParam, record.padSpare, record.padColor,
                record.padColorIndex};
    }
    return {record.lightEffect, record.lightParam, record.lightSpare, record.lightColor,
            record.lightColorIndex};
}

// Only the target's own rows are searched, so bar 2040 is known on the mouse and unknown on the
// pad.
const LightingOption* FindByBar(LightingTarget target, int barId)
{
    for (const auto& option : LightingOptions(target)) {
        if (option.barId == barId) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const LightingOption> LightingOptions(LightingTarget target)
{
    return target == LightingTarget::Pad ? kPadOptions
                                         : std::span<const LightingOption>(kMouseOptions);
}

const LightingOption* FindLightingOption(LightingTarget target, uint8_t effect)
{
    for (const auto& option : LightingOptions(target)) {
        if (option.effect == effect) {
            return &option;
        }
    }
    return nullptr;
}

std::optional<uint8_t> EffectForCliName(LightingTarget target, std::string_view name)
{
    if (name == "off") {
        return kEffectOff;
    }
    for (const auto& option : LightingOptions(target)) {
        if (option.cliName == name) {
            return option.effect;
        }
    }
    return std::nullopt;
}

uint8_t StoredEffect(const SettingsRecord& record, LightingTarget target)
{
    return target == LightingTarget::Pad ? record.padEffect : record.lightEffect;
}

uint8_t SelectedColor(const SettingsRecord& record, LightingTarget target)
{
    return target == LightingTarget::Pad ? record.padColorIndex : record.lightColorIndex;
}

void SelectEffect(SettingsRecord& record, LightingTarget target, uint8_t effect)
{
    LightingFields fields = Fields(record, target);
    fields.spare = 0;
    fields.effect = effect;
    // The steady effect has no multi-colour mode.
    if (effect == 1 && fields.colorIndex == kMultiColorSwatch) {
        fields.colorIndex = 0;
    }
}

std::optional<int> EnabledBar(LightingTarget target, uint8_t effect)
{
    const LightingOption* option = FindLightingOption(target, effect);
    return option != nullptr ? std::optional<int>(option->barId) : std::nullopt;
}

std::optional<uint8_t> BarValue(const SettingsRecord& record, LightingTarget target, int barId)
{
    const LightingOption* option = FindByBar(target, barId);
    if (option == nullptr) {
        return std::nullopt;
    }
    const uint8_t* param = target == LightingTarget::Pad ? record.padParam : record.lightParam;
    return param[option->paramIndex];
}

bool ReleaseLightBar(SettingsRecord& record, LightingTarget target, int barId, uint8_t level)
{
    const LightingOption* option = FindByBar(target, barId);
    // The null test comes first because option is read further down. An empty EnabledBar never
    // equals a number, so with effect 0 stored each bar is refused. With effect 9 stored, bar 2045
    // at level 4 sets param[8] to 4, while bar 2037 is turned away.
    if (option == nullptr || EnabledBar(target, StoredEffect(record, target)) != barId ||
        level < kMinLightLevel || level > kMaxLightLevel) {
        return false;
    }
    Fields(record, target).param[option->paramIndex] = level;
    return true;
}

std::optional<uint8_t> LitOptionEffect(LightingTarget target, uint8_t effect)
{
    if (FindLightingOption(target, effect) != nullptr) {
        return effect;
    }
    // Effect 8 lights the row of effect 4 but has no row itself, so EnabledBar still gives no bar
    // for it.
    if (target == LightingTarget::Mouse && effect == 8) {
        return uint8_t{4};
    }
    return std::nullopt;
}

int SelectableSwatchCount(uint8_t effect)
{
    switch (effect) {
        case 1:
            return kSwatchCount - 1;
        case 2:
            return kSwatchCount;
        default:
            return 0;
    }
}

bool SelectSwatch(SettingsRecord& record, LightingTarget target, int swatch)
{
    // Under an effect without swatches the count is 0, so the range test alone refuses each index.
    if (swatch < 0 || swatch >= SelectableSwatchCount(StoredEffect(record, target))) {
        return false;
    }
    Fields(record, target).colorIndex = static_cast<uint8_t>(swatch);
    return true;
}

bool SwatchColorEditable(uint8_t effect, int swatch)
{
    return (effect == 1 || effect == 2) && swatch >= 0 && swatch < kMultiColorSwatch;
}

bool SetUserColor(SettingsRecord& record, LightingTarget target, int swatch, uint8_t red,
                  uint8_t green, uint8_t blue)
{
    // The test also keeps swatch within 0..4 before it is used as an index into colors.
    if (!SwatchColorEditable(StoredEffect(record, target), swatch)) {
        return false;
    }
    uint8_t* color = Fields(record, target).colors[swatch];
    color[0] = red;
    color[1] = green;
    color[2] = blue;
    return true;
}

int OutlinedSwatch(const SettingsRecord& record, LightingTarget target)
{
    const uint8_t effect = StoredEffect(record, target);
    return effect == 1 || effect == 2 ? SelectedColor(record, target) : kMultiColorSwatch;
}

}  // namespace brevak
