/*
 * Overrides four hooks of the Qt style so that every menu gets the three-pixel frame, while
 * measuring and painting the items of a CExMenu is handed to that menu. A hook tests the metric,
 * element or contents type first and, for item work, whether the widget is a CExMenu; whatever it
 * does not take goes on to QProxyStyle and so to the wrapped style. Items reach the menu as ids,
 * with 0 for a separator and -1 when no action is found. InstallMenuHook puts the style in place
 * for the whole application.
 */
#include "skin/MenuFrameStyle.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "skin/CExMenu.h"

namespace brevak {

namespace {

// Null for a null widget and for a plain QMenu, which sends the caller on to the base style.
const CExMenu* OwnerDrawn(const QWidget* widget)
{
    return qobject_cast<const CExMenu*>(widget);
}

// The action a menu item option stands for: QMenu lays out its visible actions in order, so the
// option's rectangle finds it.
const QAction* ActionAt(const CExMenu* menu, const QStyleOption* option)
{
    return menu->actionAt(option->rect.center());
}

}  // namespace

MenuFrameStyle::MenuFrameStyle(QStyle* base) : QProxyStyle(base) {}

void MenuFrameStyle::DrawFrame(QPainter& painter, const QRect& windowRect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Just the size of windowRect counts: the frame starts at the painter's origin. At a width of
    // 100 the outlines span x 0 to 99, 1 to 98 and 2 to 97. drawRect with a one-pixel pen covers
    // one pixel more than the rectangle's width and height, hence the -1.
    QRect r(0, 0, windowRect.width(), windowRect.height());
    const QColor colors[kFrameWidth] = {kOuterColor, kInnerColor, kInnerColor};
    for (const QColor& color : colors) {
        painter.setPen(QPen(color, 1));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    painter.restore();
}

int MenuFrameStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const
{
    switch (metric) {
        case PM_MenuPanelWidth:
            return kFrameWidth;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            // A plain QMenu keeps the margins of the base style, though its panel width is 3 as
            // well.
            if (OwnerDrawn(widget)) {
                return 0;
            }
            break;
        default:
            break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize MenuFrameStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const
{
    if (type == CT_MenuItem) {
        if (const CExMenu* menu = OwnerDrawn(widget)) {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            if (item && item->menuItemType == QStyleOptionMenuItem::Separator) {
                return menu->MeasureItem(0);
            }
            // QMenu measures before it places, so the rectangle cannot name the action; the text
            // can, and owner-drawn items keep the text they were appended with.
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator() && item && action->text() == item->text) {
                    return menu->MeasureItem(CExMenu::IdOf(action));
                }
            }
            // Without an item option or a matching text the size still comes from the menu, not
            // from the base style.
            return menu->MeasureItem(-1);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void MenuFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    if (element == CE_MenuItem) {
        if (const CExMenu* menu = OwnerDrawn(widget)) {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            if (item && item->menuItemType == QStyleOptionMenuItem::Separator) {
                menu->DrawItem(*painter, option->rect, 0, false);
                return;
            }
            if (item && item->menuItemType == QStyleOptionMenuItem::EmptyArea) {
                painter->fillRect(option->rect, menu->normalBackground);
                return;
            }
            // Separators have returned by now, as their id is fixed. While painting, the rectangle
            // is already placed and can name the action, which it cannot in sizeFromContents.
            const QAction* action = ActionAt(menu, option);
            const int id = action ? CExMenu::IdOf(action) : -1;
            const bool checked =
                item && item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
            menu->DrawItem(*painter, option->rect, id, option->state & State_Selected, checked,
                           option->state & State_Enabled);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void MenuFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameMenu) {
        DrawFrame(*painter, option->rect);
        return;
    }
    if (element == PE_PanelMenu) {
        if (const CExMenu* menu = OwnerDrawn(widget)) {
            painter->fillRect(option->rect, menu->normalBackground);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void InstallMenuHook()
{
    // The application owns the style given to setStyle and deletes the one before, so a repeated
    // call must not build another.
    if (qobject_cast<MenuFrameStyle*>(QApplication::style())) {
        return;
    }
    QApplication::setStyle(new MenuFrameStyle());
}

}  // namespace brevak
