#include "macro/ui/MacroItemList.h"

#include "macro/ui/AccessibleItemList.h"

namespace brevak {

MacroItemList::MacroItemList(ItemActionsSource& actions, QWidget* parent)
    : QListWidget(parent), actions_(actions)
{
}

QAccessibleInterface* MacroItemList::CreateAccessibleInterface()
{
    return new AccessibleItemList(this, actions_);
}

}  // namespace brevak
