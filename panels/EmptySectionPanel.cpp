/*
 * Sets up a placeholder panel that takes on, and reports, the size it was given.
 */
#include "panels/EmptySectionPanel.h"

namespace brevak {

EmptySectionPanel::EmptySectionPanel(int section, QSize size, QWidget* parent)
    : SettingsPanel(parent), section_(section), size_(size)
{
    setObjectName(QStringLiteral("EmptySection%1").arg(section));
    resize(size);
}

}  // namespace brevak
