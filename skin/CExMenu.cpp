#include "skin/CExMenu.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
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
    // An item pressed through assistive technology is only triggered; the menu must then end as
    // a click on it would, so that exec() returns it. Return on the item does exactly that.
    connect(this, &QMenu::triggered, this, [this](QAction* action) {
        if (!isVisible() || !actions().contains(action) || action->menu())
            return;
        setActiveAction(action);
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    });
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
    // The action of a separator holds 0, the id MeasureItem and DrawItem treat as a separator,
    // while its record keeps kSeparatorId.
    action->setData(id == kSeparatorId ? 0 : id);
    items_.Append(text, id);
    // Only ever grows here: captions of 4 and 10 characters give 32, then 80.
    itemWidth_ = std::max(itemWidth_, 8 * static_cast<int>(text.size()));
    return action;
}

void CExMenu::Clear()
{
    // Deletes the actions the menu owns, so pointers to them from AppendItem must not be used
    // afterwards.
    clear();
    items_.Clear();
    itemWidth_ = 0;
}

int CExMenu::TextLeft() const
{
    const QList<QAction*> all = actions();
    const bool marks =
        std::any_of(all.begin(), all.end(), [](const QAction* a) { return a->isCheckable(); });
    // One checkable entry moves every text from 2 to 16 pixels, so captions stay aligned.
    return kTextInset + (marks ? kCheckColumn : 0);
}

int CExMenu::IdOf(const QAction* action)
{
    return action->isSeparator() ? 0 : action->data().toInt();
}

QFont CExMenu::ItemFont() const
{
    // Read anew on each call, so the borrowed font must outlive the menu.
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
    // A widest caption of 100 pixels in a menu with marks needs 100 + 16 + 8 = 124; with no
    // caption to measure the result is 0 and itemWidth_ decides.
    return widest == 0 ? 0 : widest + TextLeft() + kTextEnd;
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

void CExMenu::DrawItem(QPainter& painter, const QRect& rect, int id, bool selected, bool checked,
                       bool enabled) const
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
    painter.fillRect(rect, selected && enabled ? highlightBackground : normalBackground);
    // Disabled is tested first, so a selected disabled item keeps the grey text as well as the
    // normal background.
    const QColor text = !enabled ? disabledText : selected ? highlightText : normalText;
    painter.setPen(text);
    if (checked) {
        // A tick in the mark column.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(text, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The tick is centred 8 pixels from the left edge (2 + 14 / 2 - 1), inside the column
        // TextLeft reserves.
        const QPointF c(rect.left() + kTextInset + kCheckColumn / 2.0 - 1, rect.center().y() + 0.5);
        painter.drawPolyline(
            QPolygonF({c + QPointF(-3.5, 0), c + QPointF(-1, 2.5), c + QPointF(3.5, -3)}));
        painter.setPen(text);
    }
    painter.setFont(ItemFont());
    painter.drawText(rect.adjusted(TextLeft(), 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, items_.TextOf(id));
    painter.restore();
}

}  // namespace brevak
