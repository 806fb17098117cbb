/*
 * Finds a menu text by id, searching records in append order.
 */
#include "skin/CMenuItemList.h"

namespace brevak {

QString CMenuItemList::TextOf(int id) const
{
    for (const Item& item : items_) {
        if (item.id == id) {
            return item.text;
        }
    }
    return {};
}

}  // namespace brevak
