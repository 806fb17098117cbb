#include "device/StageDpi.h"

#include "profile/Conversions.h"

namespace brevak {

std::string FormatStageDpi(MouseVariant variant, int stage, const SettingsRecord& applied)
{
    if (stage < 0 || stage > 7)
        return {};
    // A report of stage 7 reads the unused byte after the seven-stage row.
    if (variant == MouseVariant::Mouse10800) {
        const uint8_t code = applied.Bytes()[offsetof(SettingsRecord, dpiStandard) + stage];
        return code > 180 ? std::string() : std::to_string(StandardDpi(code));
    }
    const uint8_t code = applied.Bytes()[offsetof(SettingsRecord, dpiFine) + stage];
    return std::to_string(FineDpi(code));
}

}  // namespace brevak
