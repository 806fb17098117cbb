#include "access/AccessiblePartsWidget.h"

#include "access/AccessiblePartChild.h"
#include "skin/AccessiblePart.h"

namespace brevak {

AccessiblePartsWidget::AccessiblePartsWidget(QWidget* widget, AccessiblePartsSource& source)
    : QAccessibleWidget(widget, QAccessible::Grouping), source_(source)
{
}

AccessiblePartsWidget::~AccessiblePartsWidget()
{
    for (QAccessible::Id id : parts_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

int AccessiblePartsWidget::childCount() const
{
    return source_.AccessiblePartCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* AccessiblePartsWidget::child(int index) const
{
    const int parts = source_.AccessiblePartCount();
    if (index < 0)
        return nullptr;
    if (index >= parts)
        return QAccessibleWidget::child(index - parts);
    if (parts_.size() < static_cast<std::size_t>(parts))
        parts_.resize(static_cast<std::size_t>(parts), 0);
    QAccessible::Id& id = parts_[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new AccessiblePartChild(widget(), source_, index));
    return QAccessible::accessibleInterface(id);
}

int AccessiblePartsWidget::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr)
        return -1;
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i] != 0 && QAccessible::accessibleInterface(parts_[i]) == child)
            return static_cast<int>(i);
    const int inWidgets = QAccessibleWidget::indexOfChild(child);
    return inWidgets < 0 ? -1 : inWidgets + source_.AccessiblePartCount();
}

QAccessibleInterface* AccessiblePartsWidget::childAt(int x, int y) const
{
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < source_.AccessiblePartCount(); ++i) {
        const AccessiblePart part = source_.DescribePart(i);
        if (part.visible && part.rect.contains(local))
            return child(i);
    }
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface* AccessiblePartsWidget::focusChild() const
{
    const int focused = source_.FocusedPart();
    if (focused >= 0 && widget()->hasFocus())
        return child(focused);
    return QAccessibleWidget::focusChild();
}

void NotifyPartChanged(QObject* owner, int index, QAccessible::Event kind)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(owner);
    if (parent == nullptr || index < 0 || index >= parent->childCount())
        return;
    QAccessibleInterface* part = parent->child(index);
    if (kind == QAccessible::ValueChanged) {
        QAccessibleValueInterface* value = part ? part->valueInterface() : nullptr;
        QAccessibleValueChangeEvent event(part, value ? value->currentValue() : QVariant());
        QAccessible::updateAccessibility(&event);
        return;
    }
    if (kind == QAccessible::StateChanged) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(part, changed);
        QAccessible::updateAccessibility(&event);
        return;
    }
    QAccessibleEvent event(part, kind);
    QAccessible::updateAccessibility(&event);
}

}  // namespace brevak
