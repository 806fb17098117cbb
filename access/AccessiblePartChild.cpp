#include "access/AccessiblePartChild.h"

#include <QMetaObject>
#include <QWindow>

#include "skin/PartFocus.h"

namespace brevak {


AccessiblePartChild::AccessiblePartChild(QWidget* widget, AccessiblePartsSource& source,
                                         int index)
    : widget_(widget), source_(source), index_(index)
{
}

bool AccessiblePartChild::isValid() const
{
    return widget_ && index_ < source_.AccessiblePartCount();
}

AccessiblePart AccessiblePartChild::Part() const
{
    return isValid() ? source_.DescribePart(index_) : AccessiblePart{};
}

QWindow* AccessiblePartChild::window() const
{
    return widget_ ? widget_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessiblePartChild::parent() const
{
    return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
}

QString AccessiblePartChild::text(QAccessible::Text t) const
{
    const AccessiblePart part = Part();
    if (t == QAccessible::Name)
        return part.name;
    if (t == QAccessible::Value && part.value)
        return QString::number(part.value->current);
    return {};
}

QRect AccessiblePartChild::rect() const
{
    if (!widget_)
        return {};
    const QRect r = Part().rect;
    return QRect(widget_->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role AccessiblePartChild::role() const
{
    return Part().role;
}

QAccessible::State AccessiblePartChild::state() const
{
    QAccessible::State s;
    if (!widget_) {
        s.invalid = true;
        return s;
    }
    const AccessiblePart part = Part();
    s.invisible = !part.visible || !widget_->isVisible();
    s.offscreen = s.invisible;
    s.disabled = !part.enabled || !widget_->isEnabled();
    s.focusable = widget_->focusPolicy() != Qt::NoFocus;
    s.focused = widget_->hasFocus() && source_.FocusedPart() == index_;
    if (part.checked) {
        s.checkable = true;
        s.checked = *part.checked;
    }
    return s;
}

void* AccessiblePartChild::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    if (t == QAccessible::ValueInterface && Part().value)
        return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
}

QStringList AccessiblePartChild::actionNames() const
{
    const AccessiblePart part = Part();
    if (part.role == QAccessible::StaticText)
        return {};
    QStringList names;
    if (part.value)
        names = {increaseAction(), decreaseAction()};
    else if (part.checked && part.role == QAccessible::CheckBox)
        names = {toggleAction()};
    else
        names = {pressAction()};
    if (!part.extraAction.isEmpty())
        names << part.extraAction;
    if (source_.TakesPartFocus() && part.visible && part.enabled)
        names << setFocusAction();
    return names;
}

void AccessiblePartChild::doAction(const QString& actionName)
{
    if (!isValid())
        return;
    const AccessiblePart part = Part();
    if (actionName == setFocusAction()) {
        source_.FocusPart(index_);
        return;
    }
    if (!part.extraAction.isEmpty() && actionName == part.extraAction) {
        // Queued as a click is: it opens a dialog with its own loop.
        QMetaObject::invokeMethod(
            widget_.data(),
            [widget = widget_, &source = source_, index = index_] {
                if (widget && widget->isVisible())
                    source.RunExtraAction(index);
            },
            Qt::QueuedConnection);
        return;
    }
    if (part.value) {
        const double step = actionName == increaseAction()   ? part.value->step
                            : actionName == decreaseAction() ? -part.value->step
                                                             : 0;
        if (step != 0)
            setCurrentValue(part.value->current + step);
        return;
    }
    if (actionName != pressAction() && actionName != toggleAction())
        return;
    // Queued: a click may open a dialog with its own loop, and the client must have its
    // answer first.
    QMetaObject::invokeMethod(
        widget_.data(),
        [widget = widget_, &source = source_, index = index_] {
            if (widget && widget->isVisible())
                ClickPart(*widget, source, index);
        },
        Qt::QueuedConnection);
}

QVariant AccessiblePartChild::currentValue() const
{
    const AccessiblePart part = Part();
    return part.value ? QVariant(part.value->current) : QVariant();
}

void AccessiblePartChild::setCurrentValue(const QVariant& value)
{
    if (!isValid())
        return;
    const double v = value.toDouble();
    QMetaObject::invokeMethod(
        widget_.data(),
        [widget = widget_, &source = source_, index = index_, v] {
            if (widget)
                source.SetPartValue(index, v);
        },
        Qt::QueuedConnection);
}

QVariant AccessiblePartChild::maximumValue() const
{
    const AccessiblePart part = Part();
    return part.value ? QVariant(part.value->maximum) : QVariant();
}

QVariant AccessiblePartChild::minimumValue() const
{
    const AccessiblePart part = Part();
    return part.value ? QVariant(part.value->minimum) : QVariant();
}

QVariant AccessiblePartChild::minimumStepSize() const
{
    const AccessiblePart part = Part();
    return part.value ? QVariant(part.value->step) : QVariant();
}

}  // namespace brevak
