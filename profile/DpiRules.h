// DPI stages: code <-> DPI on the scale in force, the typed-value rule, and the enable rules of
// the bars and the value edits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "profile/SettingsRecord.h"

namespace brevak {

// Standard: the 10800 variant's codes 1..180 (dpiStandard). Fine: the 3360 variant's codes
// 1..120 (dpiFine).
enum class DpiScale { Standard, Fine };

// The scale in force: fine only when the 3360 variant is connected and the 10800 one is not.
DpiScale ScaleForVariants(bool standardVariantConnected, bool fineVariantConnected);

int MaxDpiCode(DpiScale scale);  // 180 or 120
int MinDpi(DpiScale scale);      // 50 or 100
int MaxDpi(DpiScale scale);      // 10800 or 12000
// The DPI a code means on the scale (no clamping: the record may hold anything).
int DpiOfCode(DpiScale scale, uint8_t code);
// The typed-value rule: any number maps to a code in range. Standard: <= 50 gives 1, >= 10800
// gives 180, <= 7200 gives n / 50, else (n + 7200) / 100. Fine: clamped to 100..12000, n / 100.
uint8_t CodeForDpi(DpiScale scale, long long dpi);
// The leading decimal digits of typed text as a number, 0 when there are none; saturates
// instead of overflowing.
long long LeadingNumber(std::string_view text);

// The stage's code for the scale (stage 0..6).
uint8_t StageCode(const SettingsRecord& record, DpiScale scale, int stage);
// The value a stage's bar shows: the code clamped into 1..MaxDpiCode.
uint8_t StageBarValue(const SettingsRecord& record, DpiScale scale, int stage);
int StageDpi(const SettingsRecord& record, DpiScale scale, int stage);
// Stores a code in the stage's field for the scale; the enabled flag is left as it is (typing).
void SetStageCode(SettingsRecord& record, DpiScale scale, int stage, uint8_t code);
// A released bar: stores its code and enables the stage.
void ReleaseStageBar(SettingsRecord& record, DpiScale scale, int stage, uint8_t code);
// Flips a stage's enabled flag: 0 becomes 1, anything else 0.
void ToggleStage(SettingsRecord& record, int stage);
// Whether the stage's colour may be edited: only a stage whose enabled flag is exactly 1.
bool StageColorEditable(const SettingsRecord& record, int stage);

// The per-stage numeric edits of the DPI panel: one is open at a time; committing stores the
// typed value with the typed-value rule.
class DpiValueEdit {
public:
    // Opens the edit of a stage (0..6) and returns the text it starts with: the stage's DPI in
    // the record the caller shows (the working copy).
    std::string Open(const SettingsRecord& record, DpiScale scale, int stage);
    // Commits the open edit with the given text. Text left as it was opened stores nothing, so
    // opening an edit and clicking away never changes the record. Returns the stored code.
    std::optional<uint8_t> Commit(SettingsRecord& record, DpiScale scale, std::string_view text);
    void Close() { stage_ = -1; }
    int OpenStage() const { return stage_; }  // -1 when none

private:
    int stage_ = -1;
    std::string openedText_;
};

}  // namespace brevak
