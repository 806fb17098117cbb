#include "skin/CExMenu.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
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

QFont CExMenu::ItemFont() const
{
    return itemFont_ ? *itemFont_ : font();
}

int CExMenu::WidestCaption() const
{
    const QFontMetrics metrics(ItemFont());
    int widest = 0;
    for (const CMenuItemList::Item& item : items_.Items()) {
        if (item.id != kSeparatorId && item.id != kHiddenId) {
            widest = std::max(widest, metrics.horizontalAdvance(item.text));
        }
    }
    return widest == 0 ? 0 : widest + kTextInset + kTextEnd;
}

QSize CExMenu::MeasureItem(int id) const
{
    // Fixed widths are set for English; a translation that does not fit would be cut off.
    const int width = std::max(itemWidth_, WidestCaption());
    if (id == 0) {
        return {width, 5};
    }
    if (id == kHiddenId) {
        return {width, 0};
    }
    return {width, itemHeight_ + 2};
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
    painter.setFont(ItemFont());
    painter.drawText(rect.adjusted(kTextInset, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, items_.TextOf(id));
    painter.restore();
}

}  // namespace brevak
