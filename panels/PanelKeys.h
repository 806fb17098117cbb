// The keys that the settings column and its panels keep from the main window, so that neither
// a dialog default nor a focused header reacts to them.
#pragma once

class QKeyEvent;

namespace brevak {

// Accepts Enter, Return, Escape, Space and F1 and returns true; false for any other key.
bool SwallowPanelKey(QKeyEvent* event);

}  // namespace brevak
