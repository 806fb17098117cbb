#include "skin/CExMenu.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <algorithm>

#include "skin/MenuFrameStyle.h"

namespace brevak {

CExMenu::CExMenu(const QFont* itemFont, QWidget* parent) : QMenu(parent), itemFont_(itemFont)
{
    // The items are drawn by the frame style; without the application-wide one the menu brings
    // its own.
    if (!qobject_cast<MenuFrameStyle*>(QApplication::style())) {
        auto* style = new MenuFrameStyle();
        style->setParent(this);
        setStyle(style);
    }
}

QAction* CExMenu::AppendItem(int id, const QString& text, QMenu* submenu)
{
    QAction* action = nullptr;
    if (id == kSeparatorId) {
        action = addSeparator();
    } else if (submenu) {
        action = addMenu(submenu);
        action->setText(text);
    } else {
        action = addAction(text);
    }
    action->setData(id == kSeparatorId ? 0 : id);
    items_.Append(text, id);
    itemWidth_ = std::max(itemWidth_, 8 * static_cast<int>(text.size()));
    return action;
}

int CExMenu::IdOf(const QAction* action)
{
    return action->isSeparator() ? 0 : action->data().toInt();
}

QSize CExMenu::MeasureItem(int id) const
{
    if (id == 0) {
        return {itemWidth_, 5};
    }
    if (id == kHiddenId) {
        return {itemWidth_, 0};
    }
    return {itemWidth_, itemHeight_ + 2};
}

void CExMenu::DrawItem(QPainter& painter, const QRect& rect, int id, bool selected) const
{
    painter.save();
    if (id == 0) {
        painter.fillRect(rect, normalBackground);
        painter.setPen(QPen(separatorColor, 1));
        const int y = rect.top() + rect.height() / 2;
        painter.drawLine(rect.left(), y, rect.right(), y);
        painter.restore();
        return;
    }
    painter.fillRect(rect, selected ? highlightBackground : normalBackground);
    painter.setPen(selected ? highlightText : normalText);
    painter.setFont(itemFont_ ? *itemFont_ : font());
    painter.drawText(rect.adjusted(2, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, items_.TextOf(id));
    painter.restore();
}

}  // namespace brevak
