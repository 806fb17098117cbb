#include "panels/CDlgAngleSnap.h"

#include <QMouseEvent>
#include <QPainter>

#include "profile/SettingsStore.h"
#include "skin/SkinImages.h"

namespace brevak {
namespace {

const QRect kOnCaption{QPoint(40, 27), QPoint(134, 43)};
const QRect kOffCaption{QPoint(155, 27), QPoint(236, 43)};

}  // namespace

CDlgAngleSnap::CDlgAngleSnap(const SettingsPanelContext& context, QWidget* parent)
    : SkinnedPanel(context, QStringLiteral("Skins\\AngleSnap\\BK_AngleSnap.png"), parent),
      FocusableParts(this)
{
}

QRect CDlgAngleSnap::OnOptionRect()
{
    // Both corners are included, so this is 10 by 10 pixels, starting where PaintContent draws the
    // mark.
    return QRect(QPoint(25, 30), QPoint(34, 39));
}

QRect CDlgAngleSnap::OffOptionRect()
{
    return QRect(QPoint(140, 30), QPoint(149, 39));
}

AccessiblePart CDlgAngleSnap::DescribePart(int index) const
{
    const bool on = context_.settings.Working().angleSnapOn == 1;
    AccessiblePart part;
    part.role = QAccessible::RadioButton;
    part.rect = index == 0 ? OnOptionRect().united(kOnCaption) : OffOptionRect().united(kOffCaption);
    part.name = Text(index == 0 ? TextId::TextOn : TextId::TextOff);
    part.checked = (index == 0) == on;
    part.group = 1;
    return part;
}

void CDlgAngleSnap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    uint8_t& on = context_.settings.Working().angleSnapOn;
    if (OnOptionRect().contains(p) || kOnCaption.contains(p))
        on = 1;
    else if (OffOptionRect().contains(p) || kOffCaption.contains(p))
        on = 0;
    else
        return;
    context_.settings.NotifyWorkingChanged();
    update();
}

void CDlgAngleSnap::PaintContent(QPainter& p)
{
    const bool on = context_.settings.Working().angleSnapOn == 1;
    context_.skins.DrawSkinImage(p, on ? u"Skins/Enable.png" : u"Skins/Disable.png", 25, 30);
    context_.skins.DrawSkinImage(p, on ? u"Skins/Disable.png" : u"Skins/Enable.png", 140, 30);
    DrawText(p, kOnCaption, Qt::AlignLeft | Qt::AlignVCenter, Text(TextId::TextOn), 11);
    DrawText(p, kOffCaption, Qt::AlignLeft | Qt::AlignVCenter, Text(TextId::TextOff), 11);
    DrawPartFocus(p);
}

}  // namespace brevak
