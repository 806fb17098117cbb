// What the profile operations ask of the main window; tests implement it to record the calls.
#pragma once

#include <array>
#include <string>

namespace brevak {

inline constexpr int kButtonCount = 7;
inline constexpr int kLabelCount = 8;  // "Item1".."Item8"; Item8 is read, never shown or written

using LabelStrings = std::array<std::string, kLabelCount>;
using ButtonCaptions = std::array<std::string, kButtonCount>;

class PanelHost {
public:
    virtual ~PanelHost() = default;
    // Re-reads the working copy into the panels (sensitivity sliders, advanced panel, ...).
    virtual void RefreshPanels() = 0;
    virtual void CloseProfileList() = 0;
    virtual void ShowMainPanels() = 0;
    // Sets the seven button captions from label strings 1..7 and repaints them.
    virtual void SetCaptions(const LabelStrings& labels) = 0;
    // The captions of the seven assignment controls as they are now (what Write button labels
    // stores).
    virtual ButtonCaptions Captions() const = 0;
};

}  // namespace brevak
