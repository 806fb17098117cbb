/*
 * Accepts a fixed set of keys, so that PartFocus's event filter stops them before the owner widget
 * sees them.
 */
#include "skin/PanelKeys.h"

#include <QKeyEvent>

namespace brevak {

bool SwallowPanelKey(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case Qt::Key_F1:
            event->accept();
            return true;
        default:
            return false;
    }
}

}  // namespace brevak
