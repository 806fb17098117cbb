#include "access/AccessibleFactory.h"

#include <QAccessible>
#include <QWidget>

#include "access/AccessibleBitmapBtn.h"
#include "access/AccessibleMarker.h"
#include "access/AccessiblePartsWidget.h"
#include "skin/AccessiblePart.h"
#include "skin/CBitmapBtn.h"
#include "skin/CDMarker.h"

namespace brevak {

namespace {

QAccessibleInterface* MakeInterface(const QString& /*key*/, QObject* object)
{
    // Qt asks once per class of the object's ancestry, most derived first: the first answer
    // wins, so the checks go by the object itself rather than by the key.
    if (auto* own = dynamic_cast<AccessibleInterfaceSource*>(object))
        return own->CreateAccessibleInterface();
    if (auto* button = qobject_cast<CBitmapBtn*>(object))
        return new AccessibleBitmapBtn(button);
    if (auto* marker = qobject_cast<CDMarkerBase*>(object))
        return new AccessibleMarker(marker);
    if (auto* widget = qobject_cast<QWidget*>(object))
        if (auto* source = dynamic_cast<AccessiblePartsSource*>(widget))
            return new AccessiblePartsWidget(widget, *source);
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory()
{
    QAccessible::installFactory(MakeInterface);
}

}  // namespace brevak
