#include "access/AccessibleMarker.h"

#include <QMetaObject>
#include <cmath>

#include "skin/CDMarker.h"

namespace brevak {

AccessibleMarker::AccessibleMarker(CDMarkerBase* marker)
    : QAccessibleWidget(marker, QAccessible::Slider)
{
}

CDMarkerBase* AccessibleMarker::Marker() const
{
    return static_cast<CDMarkerBase*>(widget());
}

void* AccessibleMarker::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString AccessibleMarker::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(Marker()->Shown(Marker()->Value()));
    return QAccessibleWidget::text(t);
}

QStringList AccessibleMarker::actionNames() const
{
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
}

void AccessibleMarker::doAction(const QString& actionName)
{
    const int step = actionName == increaseAction() ? 1 : actionName == decreaseAction() ? -1 : 0;
    if (step == 0) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    CDMarkerBase* m = Marker();
    QMetaObject::invokeMethod(m, [m, step] { m->ChooseValue(m->Value() + step); },
                              Qt::QueuedConnection);
}

QVariant AccessibleMarker::currentValue() const
{
    return Marker()->Shown(Marker()->Value());
}

void AccessibleMarker::setCurrentValue(const QVariant& value)
{
    CDMarkerBase* m = Marker();
    const int v = m->ValueForShown(value.toDouble());
    QMetaObject::invokeMethod(m, [m, v] { m->ChooseValue(v); }, Qt::QueuedConnection);
}

QVariant AccessibleMarker::maximumValue() const
{
    return Marker()->Shown(Marker()->Maximum());
}

QVariant AccessibleMarker::minimumValue() const
{
    return Marker()->Shown(Marker()->Minimum());
}

QVariant AccessibleMarker::minimumStepSize() const
{
    const CDMarkerBase* m = Marker();
    if (m->Maximum() <= m->Minimum())
        return 0.0;
    return std::abs(m->Shown(m->Minimum() + 1) - m->Shown(m->Minimum()));
}

}  // namespace brevak
