/*
 * Converts between the DPI codes a record stores and the DPI values a user sees, on two scales
 * that each have their own row of stages. StageCode and SetStageCode check the stage number:
 * reading an unknown stage gives 0, writing one does nothing. Typed text goes through
 * LeadingNumber and CodeForDpi, which always yield a code within the scale, before it is stored.
 */
#include "profile/DpiRules.h"

#include <algorithm>
#include <limits>

#include "profile/Conversions.h"

namespace brevak {

namespace {

constexpr bool ValidStage(int stage)
{
    return stage >= 0 && stage < static_cast<int>(kStageCount);
}

}  // namespace

DpiScale ScaleForVariants(bool standardVariantConnected, bool fineVariantConnected)
{
    // The standard scale wins when both variants are present, and is the default with none.
    return fineVariantConnected && !standardVariantConnected ? DpiScale::Fine : DpiScale::Standard;
}

int MaxDpiCode(DpiScale scale)
{
    // These limits match the conversions: fine code 120 is 12000 DPI, standard code 180 is 100 x
    // 180 - 7200 = 10800.
    return scale == DpiScale::Fine ? 120 : 180;
}
int MinDpi(DpiScale scale)
{
    return scale == DpiScale::Fine ? 100 : 50;
}
int MaxDpi(DpiScale scale)
{
    return scale == DpiScale::Fine ? 12000 : 10800;
}

int DpiOfCode(DpiScale scale, uint8_t code)
{
    return scale == DpiScale::Fine ? FineDpi(code) : StandardDpi(code);
}

uint8_t CodeForDpi(DpiScale scale, long long dpi)
{
    if (scale == DpiScale::Fine) {
        // Clamping first keeps the code within 1..120; the division then rounds down, so 1250
        // becomes 12, or 1200 DPI.
        return static_cast<uint8_t>(std::clamp(dpi, 100LL, 12000LL) / 100);
    }
    if (dpi <= 50) {
        return 1;
    }
    if (dpi >= 10800) {
        return 180;
    }
    // Above 7200 the scale steps by 100: 7201..7299 round down to 7200 (code 144).
    return static_cast<uint8_t>(dpi <= 7200 ? dpi / 50 : (dpi + 7200) / 100);
}

long long LeadingNumber(std::string_view text)
{
    // Below this limit, one more step of n * 10 + 9 still fits in a long long. Longer input sticks
    // at the limit, far above either scale's maximum.
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 9;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        n = n >= kLimit ? kLimit : n * 10 + (c - '0');
    }
    return n;
}

uint8_t StageCode(const SettingsRecord& record, DpiScale scale, int stage)
{
    if (!ValidStage(stage)) {
        return 0;
    }
    return scale == DpiScale::Fine ? record.dpiFine[stage] : record.dpiStandard[stage];
}

uint8_t StageBarValue(const SettingsRecord& record, DpiScale scale, int stage)
{
    // The bar starts at 1, so a stored 0 or an unknown stage shows as 1, and a standard code of
    // 200 shows as 180. The record is not changed.
    return static_cast<uint8_t>(
        std::clamp<int>(StageCode(record, scale, stage), 1, MaxDpiCode(scale)));
}

int StageDpi(const SettingsRecord& record, DpiScale scale, int stage)
{
    return DpiOfCode(scale, StageCode(record, scale, stage));
}

void SetStageCode(SettingsRecord& record, DpiScale scale, int stage, uint8_t code)
{
    if (!ValidStage(stage)) {
        return;
    }
    (scale == DpiScale::Fine ? record.dpiFine : record.dpiStandard)[stage] = code;
}

void ReleaseStageBar(SettingsRecord& record, DpiScale scale, int stage, uint8_t code)
{
    if (!ValidStage(stage)) {
        return;
    }
    SetStageCode(record, scale, stage, code);
    // Releasing the bar switches a disabled stage on; a non-zero flag is left as it is.
    if (record.dpiEnabled[stage] == 0) {
        record.dpiEnabled[stage] = 1;
    }
}

void ToggleStage(SettingsRecord& record, int stage)
{
    if (ValidStage(stage)) {
        record.dpiEnabled[stage] = record.dpiEnabled[stage] == 0 ? 1 : 0;
    }
}

bool StageColorEditable(const SettingsRecord& record, int stage)
{
    return ValidStage(stage) && record.dpiEnabled[stage] == 1;
}

std::string DpiValueEdit::Open(const SettingsRecord& record, DpiScale scale, int stage)
{
    if (!ValidStage(stage)) {
        Close();
        return {};
    }
    stage_ = stage;
    openedText_ = std::to_string(StageDpi(record, scale, stage));
    return openedText_;
}

std::optional<uint8_t> DpiValueEdit::Commit(SettingsRecord& record, DpiScale scale,
                                            std::string_view text)
{
    // Copied before Close(), so the rest works from the stage this edit was opened for. A negative
    // stage means no edit is open.
    const int stage = stage_;
    Close();
    // Comparing with the text this edit opened with, not with the last text accepted anywhere:
    // the same value typed into two stages in a row must reach both.
    if (stage < 0 || text == openedText_) {
        return std::nullopt;
    }
    // Text without leading digits reads as 0 and so gives the lowest code, 1; "800 dpi" reads as
    // 800, which is code 16 on the standard scale and 8 on the fine one.
    const uint8_t code = CodeForDpi(scale, LeadingNumber(text));
    SetStageCode(record, scale, stage, code);
    return code;
}

}  // namespace brevak
