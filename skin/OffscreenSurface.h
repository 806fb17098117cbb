// The painting pattern of every skinned window: compose the whole picture in the window's
// off-screen buffer and hand it to the screen in one transfer, with the background erase off.
#pragma once

#include <functional>

class QPainter;
class QWidget;

namespace brevak {

// Owned by the window it paints (as a member). Usage from paintEvent:
//     surface_.Paint([&](QPainter& p) { skins.DrawSkinImage(p, "Skins\\BK.png", 0, 0); ... });
// The buffer is Qt's backing store, which already holds the window's picture off-screen and
// flushes it once per frame: a second full-size copy per window would buy nothing and cost a
// window's worth of memory for as long as the window lives.
class OffscreenSurface {
public:
    // Switches off the window's background erase (Qt paints nothing under it).
    explicit OffscreenSurface(QWidget* window);

    // Composes with compose over the window's area, which starts transparent for a translucent
    // window and in the window colour otherwise. Call from the window's paintEvent only.
    void Paint(const std::function<void(QPainter&)>& compose);

private:
    QWidget* window_;
};

}  // namespace brevak
