#include "access/AccessibleBitmapBtn.h"

#include <QMetaObject>

#include "skin/CBitmapBtn.h"

namespace brevak {

namespace {

using Kind = CBitmapBtn::AccessKind;

QAccessible::Role RoleOf(const CBitmapBtn* button)
{
    switch (button->GetAccessKind()) {
        case Kind::Toggle:
            return QAccessible::CheckBox;
        case Kind::Option:
            return QAccessible::RadioButton;
        case Kind::MenuButton:
            return QAccessible::ButtonMenu;
        case Kind::Header:
        case Kind::Button:
            break;
    }
    return QAccessible::Button;
}

}  // namespace

AccessibleBitmapBtn::AccessibleBitmapBtn(CBitmapBtn* button)
    : QAccessibleWidget(button, RoleOf(button))
{
}

CBitmapBtn* AccessibleBitmapBtn::Button() const
{
    return static_cast<CBitmapBtn*>(widget());
}

QString AccessibleBitmapBtn::text(QAccessible::Text t) const
{
    const CBitmapBtn* b = Button();
    if (t == QAccessible::Name) {
        if (!b->accessibleName().isEmpty())
            return b->accessibleName();
        // A picture button without a caption reads its tooltip, which says what it does.
        return b->Caption().isEmpty() ? b->toolTip() : b->Caption();
    }
    if (t == QAccessible::Description) {
        if (!b->accessibleDescription().isEmpty())
            return b->accessibleDescription();
        return b->Caption().isEmpty() ? QString() : b->toolTip();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleBitmapBtn::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const CBitmapBtn* b = Button();
    switch (b->GetAccessKind()) {
        case Kind::Toggle:
        case Kind::Option:
            s.checkable = true;
            s.checked = b->IsToggledOn();
            break;
        case Kind::MenuButton:
            s.hasPopup = true;
            s.pressed = b->IsToggledOn();
            break;
        case Kind::Header:
            s.expandable = true;
            s.expanded = b->IsExpanded();
            break;
        case Kind::Button:
            s.pressed = b->isDown();
            break;
    }
    return s;
}

QStringList AccessibleBitmapBtn::actionNames() const
{
    QStringList names;
    switch (Button()->GetAccessKind()) {
        case Kind::Toggle:
            names << toggleAction();
            break;
        case Kind::MenuButton:
            names << showMenuAction() << pressAction();
            break;
        case Kind::Option:
        case Kind::Header:
        case Kind::Button:
            names << pressAction();
            break;
    }
    return names + QAccessibleWidget::actionNames();
}

void AccessibleBitmapBtn::doAction(const QString& actionName)
{
    if (actionName == pressAction() || actionName == toggleAction() ||
        actionName == showMenuAction()) {
        // Queued: a click may open a menu or a dialog that runs its own loop, and the client
        // that asked must have its answer first.
        QMetaObject::invokeMethod(
            Button(), [b = Button()] {
                if (b->isVisible() && b->isEnabled())
                    b->click();
            },
            Qt::QueuedConnection);
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

}  // namespace brevak
