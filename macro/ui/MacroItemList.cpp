/*
 * Adds a focus mark on top of the stock list's painting and repaints when focus comes or goes, so
 * that the mark follows it.
 */
#include "macro/ui/MacroItemList.h"

#include <QPainter>

#include "macro/ui/AccessibleItemList.h"
#include "skin/FocusMark.h"

namespace brevak {

MacroItemList::MacroItemList(ItemActionsSource& actions, QWidget* parent)
    : QListWidget(parent), actions_(actions)
{
}

QAccessibleInterface* MacroItemList::CreateAccessibleInterface()
{
    return new AccessibleItemList(this, actions_);
}

void MacroItemList::paintEvent(QPaintEvent* event)
{
    // The rows go first; painted later, they would cover the mark.
    QListWidget::paintEvent(event);
    if (!ShowsFocusMark(*this))
        return;
    // visualItemRect answers in viewport coordinates, so the painter opens on the viewport, not
    // the list.
    QPainter painter(viewport());
    const QListWidgetItem* item = currentItem();
    DrawFocusMark(painter, item ? visualItemRect(item) : viewport()->rect());
}

void MacroItemList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void MacroItemList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

}  // namespace brevak
