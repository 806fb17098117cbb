// Painters for the settings panels of the container: DPI, lighting, polling rate, pointer panels.
#pragma once

#include "tools/skingen/SkinTable.h"

namespace skingen {

void PaintDpiPanel(QPainter& p, QSize size);
void PaintDpiValueBox(QPainter& p, QSize size);
// Opaque vertical bar bitmaps of the DPI stage markers.
Painter VerticalBar(bool fill);
// The small option lamps: lit or dark.
Painter Lamp(bool lit);
// Panel with effect rows at the given tops and the colour swatch row at swatchTop.
Painter LightingPanel(std::vector<int> rowTops, int swatchTop);
void PaintPollingPanel(QPainter& p, QSize size);
// The polling dial with the quadrant of rateHz lit.
Painter PollingDial(int rateHz);
void PaintSpeedPanel(QPainter& p, QSize size);
// The speed half-ring with segments 1..code lit.
Painter SpeedDial(int code);
void PaintScrollPanel(QPainter& p, QSize size);
Painter RadioOption(bool selected);
void PaintScrollLines(QPainter& p, QSize size);
void PaintAngleSnapPanel(QPainter& p, QSize size);

// Start angle (degrees from the right end, counter-clockwise) of speed segment code 1..11, and
// its end: the segments follow the dial's click zones.
double SpeedSegmentStart(int code);
double SpeedSegmentEnd(int code);

}  // namespace skingen
