/*
 * Puts a settings record into its factory state by overwriting its fields in place. Arrays with a
 * matching list of values go through Set, colour rows and the tables shared by mouse and pad
 * through memcpy, and single bytes by assignment. The button area is the one part where order
 * matters: it is zeroed as a block first and then partly refilled. The function does not touch
 * profileIndex or the macro area, so a record built from nothing needs those filled by its caller.
 */
#include "profile/FactoryDefaults.h"

#include <algorithm>
#include <cstring>

namespace brevak {
namespace {

// N is deduced from the field and from the braced list, and the two must agree, so a list with a
// value too many or too few does not compile. A constant above 255 is rejected too, as a narrowing
// conversion.
template <std::size_t N>
void Set(uint8_t (&field)[N], const uint8_t (&values)[N])
{
    std::memcpy(field, values, N);
}

}  // namespace

void ApplyFactoryDefaults(SettingsRecord& r)
{
    Set(r.reserved1, {1, 1, 1, 1});
    r.reportInterval = 2;
    r.reserved2 = 2;
    // By the typed-value rule of DpiRules.h, codes up to 144 count in steps of 50 and those above
    // give code * 100 - 7200: 12 is 600 DPI, 144 is 7200 and 180 is 10800. The fine codes below
    // count in hundreds, so 5 is 500 and 120 is 12000.
    Set(r.dpiStandard, {12, 24, 48, 72, 108, 144, 180});
    Set(r.dpiFine, {5, 10, 20, 40, 60, 80, 120});
    std::fill(std::begin(r.dpiEnabled), std::end(r.dpiEnabled), 1);
    std::fill(std::begin(r.dpiEnabledSpare), std::end(r.dpiEnabledSpare), 1);
    const uint8_t stageColors[kStageCount][3] = {{255, 0, 0},   {0, 0, 255},   {0, 255, 0},
                                                 {255, 255, 0}, {0, 255, 255}, {255, 128, 0},
                                                 {255, 0, 255}};
    std::memcpy(r.dpiColor, stageColors, sizeof stageColors);
    Set(r.dpiColorSpare, {0, 0, 0});

    // One table serves both the mouse light and the pad light, as does colors below; changing a
    // value here changes the defaults of both.
    const uint8_t params[9] = {3, 4, 4, 4, 4, 4, 4, 4, 4};
    const uint8_t colors[6][3] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                  {0, 255, 255}, {255, 0, 255}, {0, 255, 255}};
    r.lightEffect = 3;
    std::memcpy(r.lightParam, params, sizeof params);
    std::memcpy(r.lightColor, colors, sizeof colors);
    r.lightColorIndex = 1;
    r.padEffect = 3;
    std::memcpy(r.padParam, params, sizeof params);
    std::memcpy(r.padColor, colors, sizeof colors);
    r.padColorIndex = 1;

    r.pointerPrecision = 255;  // off: only 1 means on
    r.scrollOneScreen = 0;
    r.pointerSpeed = 6;
    r.wheelLines = 3;
    r.doubleClickSpeed = 6;
    r.angleSnapLevel = 0;
    r.angleSnapOn = 0;
    r.reserved3 = 6;
    r.sensitivityX = 5;
    r.sensitivityY = 5;

    // The whole button area 171..322, reserved rows included; column 7 is never read but is
    // part of the stored defaults.
    std::memset(r.buttonType, 0,
                offsetof(SettingsRecord, macroSlot) - offsetof(SettingsRecord, buttonType));
    // These rows must follow the memset, which would otherwise wipe them. The columns belong
    // together: column 5 gets type 6 with DPI action 1, and column 6 gets type 6 with action 2.
    Set(r.buttonType, {0, 1, 2, 17, 18, 6, 6, 13});
    Set(r.buttonDpiAction, {13, 13, 13, 13, 13, 1, 2, 0});
    Set(r.buttonSpare, {0, 2, 1, 0, 0, 0, 0, 0});
}

}  // namespace brevak
