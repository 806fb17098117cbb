// Painters for the dialogs: profile list, macro manager, macro assignment, key capture, splash,
// and the program icon.
#pragma once

#include "tools/skingen/SkinTable.h"

namespace skingen {

void PaintProfileList(QPainter& p, QSize size);
void PaintMacroManager(QPainter& p, QSize size);
void PaintMacroAssignment(QPainter& p, QSize size);
void PaintKeyCapture(QPainter& p, QSize size);
void PaintSplash(QPainter& p, QSize size);
void PaintProgramIcon(QPainter& p, QSize size);

}  // namespace skingen
