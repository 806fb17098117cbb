// Stands in for a section whose panel is not built: the section's size, nothing to edit.
#pragma once

#include "panels/SettingsPanel.h"

namespace brevak {

class EmptySectionPanel final : public SettingsPanel {
public:
    EmptySectionPanel(int section, QSize size, QWidget* parent);
    int Section() const override { return section_; }
    QSize ImageSize() const override { return size_; }
    void RefreshFromRecord() override {}

private:
    int section_;
    QSize size_;
};

}  // namespace brevak
