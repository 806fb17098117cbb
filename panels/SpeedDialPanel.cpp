/*
 * Edits one byte of the working record through a half-ring dial. Mouse, keyboard and accessibility
 * input each work out a code and hand it to SetCode, the one place that writes the byte and
 * announces the change. Painting and describing read the byte again each time and clamp it, so the
 * panel keeps no copy that could fall behind the record.
 */
#include "panels/SpeedDialPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "profile/SettingsStore.h"
#include "skin/PanelKeys.h"
#include "skin/SkinImages.h"
#include "skin/ValueKeys.h"

namespace brevak {
namespace {

constexpr QPoint kDialAt{50, 20};
// The picture's corner plus the outer radius: 50 + 71 = 121 and 20 + 71 = 91. Move it together
// with kDialAt and kDialBox, or clicks stop matching the picture.
constexpr QPoint kCentre{121, 91};
constexpr double kInnerRadius = 43;
constexpr double kOuterRadius = 71;
constexpr double kDegreesPerRadian = 57.29578;
constexpr int kMinCode = 1;
constexpr int kMaxCode = 11;
const QRect kDialBox(QPoint(50, 20), QPoint(192, 92));

}  // namespace

std::optional<int> SpeedDialCodeAt(QPoint p)
{
    const int dy = p.y() - kCentre.y();
    const int dx = p.x() - kCentre.x();
    if (dy > 0)
        return std::nullopt;
    const double r = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (r < kInnerRadius || r > kOuterRadius)
        return std::nullopt;
    // Degrees counted from the right end; 90 stands when dx is 0, straight above the centre. The
    // centre itself fell to the inner radius check, so 0 / 0 never reaches atan.
    double theta = 90;
    if (dx > 0) {
        theta = std::atan(std::abs(dy) / double(std::abs(dx))) * kDegreesPerRadian;
    } else if (dx < 0) {
        // dy may be 0 here: the quotient is then infinite and atan gives 90 degrees.
        theta = 90 + std::atan(std::abs(dx) / double(std::abs(dy))) * kDegreesPerRadian;
        // 180 degrees would give 12 - 10 = 2, so the left end is pushed to 185: 12 - 10.28 = 1.72,
        // cut to 1. Code 1 is reached no other way.
        if (theta >= 175)
            theta = 185;
    }
    // Each code spans 18 degrees: 45 gives 9.5, cut to 9, and 90 gives 7. Exactly 0 gives 12,
    // which the clamp brings down to 11.
    return std::clamp(static_cast<int>(12 - theta / 18), kMinCode, kMaxCode);
}

std::optional<int> SpeedDialClick(QPoint p, int current)
{
    if (p.y() > kCentre.y())
        return std::nullopt;
    // Off the ring the code stays as it was, clamped into the dial's range.
    return SpeedDialCodeAt(p).value_or(std::clamp(current, kMinCode, kMaxCode));
}

SpeedDialPanel::SpeedDialPanel(const SettingsPanelContext& context, uint8_t SettingsRecord::*field,
                               PointerSetting setting, QWidget* parent)
    : SkinnedPanel(context, QStringLiteral("Skins\\MouseAttribute\\BK_MouseAttribute.png"), parent),
      FocusableParts(this),
      field_(field),
      setting_(setting)
{
    setFocusPolicy(Qt::StrongFocus);
}

AccessiblePart SpeedDialPanel::DescribePart(int) const
{
    AccessiblePart part;
    part.rect = kDialBox;
    part.role = QAccessible::Slider;
    part.name = Text(setting_ == PointerSetting::DoubleClick ? TextId::TextDoubleClickSpeed
                                                             : TextId::TextMouseSpeed);
    const int code = std::clamp<int>(context_.settings.Working().*field_, kMinCode, kMaxCode);
    part.value = AccessibleValue{double(code), kMinCode, kMaxCode, 1};
    return part;
}

void SpeedDialPanel::SetPartValue(int, double code)
{
    SetCode(std::clamp(static_cast<int>(std::lround(code)), kMinCode, kMaxCode));
}

void SpeedDialPanel::SetCode(int code)
{
    uint8_t& stored = context_.settings.Working().*field_;
    // Compares the raw byte, not the clamped one: a stored 200 shows as 11, and picking 11 still
    // replaces it. An equal code sends no notification.
    if (stored == code)
        return;
    stored = static_cast<uint8_t>(code);
    context_.settings.NotifyWorkingChanged();
    update();
    NotifyPartChanged(this, 0, QAccessible::ValueChanged);
}

void SpeedDialPanel::keyPressEvent(QKeyEvent* event)
{
    if (SwallowPanelKey(event))
        return;
    // Clamped first, so that a step starts from the code on show. SteppedChoice works on indexes
    // from 0: code 7 goes in as 6 of 11.
    const int code = std::clamp<int>(context_.settings.Working().*field_, kMinCode, kMaxCode);
    if (const auto to = SteppedChoice(*event, code - kMinCode, kMaxCode - kMinCode + 1)) {
        SetCode(kMinCode + *to);
        return;
    }
    SkinnedPanel::keyPressEvent(event);
}

void SpeedDialPanel::PaintContent(QPainter& p)
{
    // A damaged profile may hold any byte; the dial shows it clamped and leaves it stored.
    const int code = std::clamp<int>(context_.settings.Working().*field_, kMinCode, kMaxCode);
    context_.skins.DrawSkinImage(p, QStringLiteral("/MouseAttribute/Speed/%1.png").arg(code),
                                 kDialAt.x(), kDialAt.y());
    DrawText(p, QRect(QPoint(5, 73), QPoint(49, 102)), Qt::AlignRight | Qt::AlignVCenter,
             Text(TextId::TextSlow), 13);
    DrawText(p, QRect(QPoint(192, 73), QPoint(236, 102)), Qt::AlignLeft | Qt::AlignVCenter,
             Text(TextId::TextFast), 13);
    if (!context_.pointer.Supports(setting_))
        DrawUnavailableMark(p, QRect(0, 3, width(), 15));
    DrawPartFocus(p);
}

void SpeedDialPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<int> code =
        SpeedDialClick(event->position().toPoint(), context_.settings.Working().*field_);
    if (!code)
        return;
    SetCode(*code);
    update();
}

}  // namespace brevak
