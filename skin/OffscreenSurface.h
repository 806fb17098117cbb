// The painting pattern of every skinned window: compose the picture on an off-screen image and
// copy it to the window in one transfer, with the background erase switched off.
#pragma once

#include <QImage>
#include <functional>

class QPainter;
class QWidget;

namespace brevak {

// Owned by the window it paints (as a member). Usage from paintEvent:
//     surface_.Paint([&](QPainter& p) { skins.DrawSkinImage(p, "Skins\\BK.png", 0, 0); ... });
class OffscreenSurface {
public:
    // Switches off the window's background erase (Qt paints nothing under it).
    explicit OffscreenSurface(QWidget* window);

    // Composes with compose on an image of the window's size (device pixels), which starts
    // transparent for a translucent window and in the window colour otherwise, then copies it
    // to the window at (0, 0). Call from the window's paintEvent only.
    void Paint(const std::function<void(QPainter&)>& compose);

    // The last composed picture (for tests and screenshots).
    const QImage& Picture() const { return image_; }

private:
    QWidget* window_;
    QImage image_;
};

}  // namespace brevak
