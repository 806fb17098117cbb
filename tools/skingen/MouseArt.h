// Painters for the mouse pictures (top, side and rear view) and their seven button overlays.
#pragma once

#include <QPoint>
#include <QPointF>
#include <array>

#include "tools/skingen/SkinTable.h"

namespace skingen {

enum class MouseView { Front, Side, Back };

// Where a view image is drawn in the main window; the rear view has no place there, so its
// overlays share its origin.
QPoint ViewOrigin(MouseView view);
QSize ViewSize(MouseView view);

// One button overlay: the image number of the file name, where the main window draws the image
// and the centre of the button's marker, both in main-window pixels.
struct ButtonMarker {
    int image;
    QPoint origin;
    QPointF centre;
};

// The markers of a view: seven for top and side, images 4 and 5 for the rear view.
const std::vector<ButtonMarker>& Markers(MouseView view);

// The overlay image reaches from its origin to just past the marker's glow.
QSize OverlaySize(const ButtonMarker& marker);

Painter MouseViewPainter(MouseView view);
Painter OverlayPainter(MouseView view, const ButtonMarker& marker, bool over);

}  // namespace skingen
