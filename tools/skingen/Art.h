// Colours and drawing helpers shared by every painter of the skin set, so the images read as one
// design.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace skingen {

namespace colour {
inline const QColor kDeep{13, 13, 15};
inline const QColor kBase{21, 21, 24};
inline const QColor kPanel{29, 29, 33};
inline const QColor kPanelHi{40, 40, 46};
inline const QColor kBorder{50, 50, 58};
inline const QColor kEdgeLight{70, 70, 80};
inline const QColor kMenu{111, 41, 41};     // the menu background of the owner-drawn menus
inline const QColor kMenuHot{143, 32, 32};  // the highlighted menu item
inline const QColor kRed{196, 38, 44};
inline const QColor kRedBright{240, 64, 64};
inline const QColor kGlow{255, 90, 80};
inline const QColor kText{255, 255, 255};
inline const QColor kTextDim{150, 150, 160};
inline const QColor kGreyOff{78, 78, 86};
}  // namespace colour

// The four looks of a push button.
enum class ButtonState { Normal, Hover, Pressed, Disabled };

// Fills a panel: vertical charcoal gradient, a one-pixel border and a faint top highlight.
void DrawPanel(QPainter& p, const QRectF& r, qreal radius, bool raised = false);

// A recessed box (edit fields, list frames, value boxes).
void DrawInset(QPainter& p, const QRectF& r, qreal radius);

// A button plate in one of the four states; the caption is drawn by the button itself.
void DrawButtonPlate(QPainter& p, const QRectF& r, ButtonState state, qreal radius = 3);

// A soft radial glow centred on c.
void DrawGlow(QPainter& p, QPointF c, qreal radius, QColor colour, int alpha = 160);

// A thin dark-red accent line with a bright centre fading to both ends.
void DrawAccentLine(QPainter& p, QPointF from, QPointF to, qreal width = 1.0);

// Faint diagonal hatching for large backgrounds.
void DrawHatch(QPainter& p, const QRectF& r, int step, int alpha);

// The program's emblem (an angular talon in a ring) fitted into r.
void DrawEmblem(QPainter& p, const QRectF& r, bool withRing = true);

// A digit badge (button numbers on the mouse views).
void DrawBadge(QPainter& p, QPointF c, qreal radius, const QString& text, bool lit);

// The font used for the few texts that images carry (numbers, the splash name).
QFont ArtFont(qreal pixelSize, int weight = QFont::Bold);

}  // namespace skingen
