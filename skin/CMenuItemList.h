// The records of an owner-drawn menu's items, in append order: text and command id.
#pragma once

#include <QString>
#include <vector>

namespace brevak {

class CMenuItemList {
public:
    struct Item {
        QString text;
        int id = 0;
    };

    void Append(const QString& text, int id) { items_.push_back({text, id}); }
    void Clear() { items_.clear(); }
    // The text of the first item with this id; empty when there is none.
    QString TextOf(int id) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<Item> items_;
};

}  // namespace brevak
