// Where the profile list's controls are in the main window, from the panel's own geometry.
#pragma once

#include <QPoint>

#include "panels/CConfigDialog.h"

namespace brevak::e2e {

// The panel opens at this point of the main window.
inline constexpr QPoint kProfileListAt(10, 0);
inline constexpr QPoint kProfileListNew = kProfileListAt + CConfigDialog::kNewRect.center();
inline constexpr QPoint kProfileListDelete = kProfileListAt + CConfigDialog::kDeleteRect.center();
inline constexpr QPoint kProfileListClose = kProfileListAt + CConfigDialog::kCloseRect.center();

}  // namespace brevak::e2e
