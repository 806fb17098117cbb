// The uploads kept as reviewed wire logs in tests/device/golden: which devices, which record,
// and the mouse memory they start from.
#pragma once

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "SimFixture.h"

namespace brevak::test {

// From the source folder the build names; __FILE__ may be relative to the build folder.
inline std::filesystem::path GoldenDir()
{
    return std::filesystem::path(BREVAK_SOURCE_DIR) / "tests/device/golden";
}

// A polling group, a current stage and a lighting block that differ from zeros, so echoes show.
inline void PrepareMemory(VirtualHidBackend& sim)
{
    MouseMemory m;
    m.pollingGroup = {8, 0x00, 0x31, 0x42};
    m.currentStage = 2;
    std::iota(m.lightingBlock.begin(), m.lightingBlock.end(), uint8_t{0x40});
    sim.SetMemory(SimDevice::Mouse10800, m);
    sim.SetMemory(SimDevice::Mouse3360, m);
}

// Not the factory record anywhere it matters: macros in every slot, a key and a macro button,
// user colours selected for the mouse and the pad, Respiration, another polling rate and scale.
inline SettingsRecord CustomRecord()
{
    SettingsRecord r = FactoryRecord();
    for (std::size_t s = 0; s < kMacroSlotCount; ++s)
        for (std::size_t i = 0; i < kMacroSlotSize; ++i)
            r.macroSlot[s][i] = static_cast<uint8_t>(0x11 * s + i);
    r.reportInterval = 1;
    r.sensitivityX = 3;
    r.sensitivityY = 11;
    r.dpiEnabled[2] = 0;
    r.dpiColor[6][0] = 0x12;
    r.buttonType[2] = 10;  // a keyboard key: "a"
    r.buttonKey[2] = 0x04;
    r.buttonType[5] = 11;  // macro 4, run once
    r.buttonMacroIndex[5] = 3;
    r.buttonMacroMode[5] = 1;
    r.lightEffect = 2;
    r.lightParam[1] = 2;
    r.lightColorIndex = 5;
    r.lightColor[5][0] = 0x12;
    r.lightColor[5][1] = 0x34;
    r.lightColor[5][2] = 0x56;
    r.padEffect = 2;
    r.padParam[1] = 7;
    r.padColorIndex = 5;
    r.padColor[5][0] = 0xAB;
    r.padColor[5][1] = 0xCD;
    r.padColor[5][2] = 0xEF;
    return r;
}

struct GoldenCase {
    std::string file;
    std::vector<SimDevice> devices;
    SettingsRecord record;
    bool standardScale;  // the 10800 variant is among the devices
};

inline std::vector<GoldenCase> GoldenCases()
{
    return {
        {"factory_upload_10800.log", {SimDevice::Mouse10800}, FactoryRecord(), true},
        {"factory_upload_3360.log", {SimDevice::Mouse3360}, FactoryRecord(), false},
        {"factory_upload_pad.log", {SimDevice::Pad}, FactoryRecord(), true},
        {"custom_upload_10800_pad.log",
         {SimDevice::Mouse10800, SimDevice::Pad},
         CustomRecord(),
         true},
    };
}

}  // namespace brevak::test
