#include "macro/ui/AccessibleItemList.h"

#include <QListWidget>
#include <QMetaObject>
#include <QWindow>
#include <functional>

#include "macro/ui/MacroItemList.h"

namespace brevak {

namespace {

// Actions run from the event loop: one may open a menu or an editor with its own loop, and
// the client must have its answer first.
void Later(QListWidget* list, std::function<void(QListWidget*)> run)
{
    QMetaObject::invokeMethod(
        list,
        [list = QPointer<QListWidget>(list), run = std::move(run)] {
            if (list && list->isVisible() && list->isEnabled())
                run(list);
        },
        Qt::QueuedConnection);
}

}  // namespace

AccessibleItemList::AccessibleItemList(QListWidget* list, ItemActionsSource& actions)
    : QAccessibleWidget(list, QAccessible::List), actions_(actions)
{
}

AccessibleItemList::~AccessibleItemList()
{
    for (QAccessible::Id id : items_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

QListWidget* AccessibleItemList::List() const
{
    return static_cast<QListWidget*>(widget());
}

int AccessibleItemList::Rows() const
{
    return List()->count();
}

int AccessibleItemList::childCount() const
{
    return Rows() + QAccessibleWidget::childCount();
}

QAccessibleInterface* AccessibleItemList::child(int index) const
{
    const int rows = Rows();
    if (index < 0)
        return nullptr;
    if (index >= rows)
        return QAccessibleWidget::child(index - rows);
    if (items_.size() < static_cast<std::size_t>(rows))
        items_.resize(static_cast<std::size_t>(rows), 0);
    QAccessible::Id& id = items_[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new AccessibleListItem(List(), actions_, index));
    return QAccessible::accessibleInterface(id);
}

int AccessibleItemList::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr)
        return -1;
    for (std::size_t i = 0; i < items_.size() && static_cast<int>(i) < Rows(); ++i)
        if (items_[i] != 0 && QAccessible::accessibleInterface(items_[i]) == child)
            return static_cast<int>(i);
    const int inWidgets = QAccessibleWidget::indexOfChild(child);
    return inWidgets < 0 ? -1 : inWidgets + Rows();
}

QAccessibleInterface* AccessibleItemList::childAt(int x, int y) const
{
    QListWidget* list = List();
    const QPoint local = list->viewport()->mapFromGlobal(QPoint(x, y));
    if (QListWidgetItem* item = list->itemAt(local))
        return child(list->row(item));
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface* AccessibleItemList::focusChild() const
{
    QListWidget* list = List();
    if (list->hasFocus() && list->currentRow() >= 0)
        return child(list->currentRow());
    return QAccessibleWidget::focusChild();
}

QStringList AccessibleItemList::actionNames() const
{
    return QAccessibleWidget::actionNames() + actions_.ItemActions(List(), -1);
}

QString AccessibleItemList::localizedActionName(const QString& name) const
{
    return actions_.ItemActions(List(), -1).contains(name) ? actions_.ItemActionName(name)
                                                           : QAccessibleWidget::localizedActionName(name);
}

QString AccessibleItemList::localizedActionDescription(const QString& name) const
{
    return actions_.ItemActions(List(), -1).contains(name)
               ? actions_.ItemActionName(name)
               : QAccessibleWidget::localizedActionDescription(name);
}

void AccessibleItemList::doAction(const QString& name)
{
    if (!actions_.ItemActions(List(), -1).contains(name)) {
        QAccessibleWidget::doAction(name);
        return;
    }
    ItemActionsSource& actions = actions_;
    Later(List(), [&actions, name](QListWidget* list) { actions.DoItemAction(list, -1, name); });
}

AccessibleListItem::AccessibleListItem(QListWidget* list, ItemActionsSource& actions, int row)
    : list_(list), actions_(actions), row_(row)
{
}

bool AccessibleListItem::isValid() const
{
    return list_ && row_ < list_->count();
}

QWindow* AccessibleListItem::window() const
{
    return list_ ? list_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleListItem::parent() const
{
    return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
}

QString AccessibleListItem::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    if (t == QAccessible::Name)
        return list_->item(row_)->text();
    if (t == QAccessible::Value)
        if (const auto value = Value())
            return QString::number(value->current);
    return {};
}

QRect AccessibleListItem::rect() const
{
    if (!isValid())
        return {};
    const QRect r = list_->visualItemRect(list_->item(row_));
    return QRect(list_->viewport()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State AccessibleListItem::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    QListWidgetItem* item = list_->item(row_);
    const QRect shown = list_->visualItemRect(item);
    s.invisible = !list_->isVisible() || !list_->viewport()->rect().intersects(shown);
    s.offscreen = s.invisible;
    s.disabled = !list_->isEnabled();
    s.selectable = true;
    s.selected = item->isSelected();
    s.focusable = list_->focusPolicy() != Qt::NoFocus;
    s.focused = list_->hasFocus() && list_->currentRow() == row_;
    s.active = s.focused;
    return s;
}

void* AccessibleListItem::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    if (t == QAccessible::ValueInterface && Value())
        return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
}

QStringList AccessibleListItem::actionNames() const
{
    if (!isValid())
        return {};
    return QStringList{toggleAction()} + actions_.ItemActions(list_, row_);
}

QString AccessibleListItem::localizedActionName(const QString& name) const
{
    return name == toggleAction() ? QAccessibleActionInterface::localizedActionName(name)
                                  : actions_.ItemActionName(name);
}

QString AccessibleListItem::localizedActionDescription(const QString& name) const
{
    return name == toggleAction() ? QAccessibleActionInterface::localizedActionDescription(name)
                                  : actions_.ItemActionName(name);
}

void AccessibleListItem::doAction(const QString& name)
{
    if (!isValid())
        return;
    const int row = row_;
    if (name == toggleAction()) {
        // Selects as a click does; a click on the selected item keeps it selected.
        Later(list_, [row](QListWidget* list) {
            if (row < list->count())
                list->setCurrentRow(row);
        });
        return;
    }
    if (!actions_.ItemActions(list_, row_).contains(name))
        return;
    ItemActionsSource& actions = actions_;
    Later(list_, [&actions, row, name](QListWidget* list) {
        if (row < list->count())
            actions.DoItemAction(list, row, name);
    });
}

std::optional<AccessibleValue> AccessibleListItem::Value() const
{
    return isValid() ? actions_.ItemValue(list_, row_) : std::nullopt;
}

QVariant AccessibleListItem::currentValue() const
{
    const auto value = Value();
    return value ? QVariant(value->current) : QVariant();
}

void AccessibleListItem::setCurrentValue(const QVariant& value)
{
    if (!isValid())
        return;
    const int row = row_;
    const double v = value.toDouble();
    ItemActionsSource& actions = actions_;
    Later(list_, [&actions, row, v](QListWidget* list) {
        if (row < list->count())
            actions.SetItemValue(list, row, v);
    });
}

QVariant AccessibleListItem::maximumValue() const
{
    const auto value = Value();
    return value ? QVariant(value->maximum) : QVariant();
}

QVariant AccessibleListItem::minimumValue() const
{
    const auto value = Value();
    return value ? QVariant(value->minimum) : QVariant();
}

QVariant AccessibleListItem::minimumStepSize() const
{
    const auto value = Value();
    return value ? QVariant(value->step) : QVariant();
}

}  // namespace brevak
