// The keys that the skinned controls and panels keep from their window, so that neither
// a dialog default nor a focused control reacts to them: controls are pressed by pointer or
// through their accessible action, never by a key.
#pragma once

class QKeyEvent;

namespace brevak {

// Accepts Enter, Return, Escape, Space and F1 and returns true; false for any other key.
bool SwallowPanelKey(QKeyEvent* event);

}  // namespace brevak
