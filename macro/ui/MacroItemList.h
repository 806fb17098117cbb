// The macro manager's two lists: list widgets whose items carry the window's own commands
// (rename, the context menu, a delay's value) as accessible actions and values, so that a
// screen reader or the keyboard reaches what the pointer reaches.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <optional>

#include "skin/AccessiblePart.h"

namespace brevak {

// What the items of a list can do beyond being selected; the list's window answers.
class ItemActionsSource {
public:
    virtual ~ItemActionsSource() = default;

    // The commands of item `row`, or of the list itself for -1.
    virtual QStringList ItemActions(const QListWidget* list, int row) const = 0;
    // Runs one of them, as the pointer's way to it does; called from the event loop.
    virtual void DoItemAction(QListWidget* list, int row, const QString& action) = 0;
    // The command's name in the window's language.
    virtual QString ItemActionName(const QString& action) const { return action; }
    // The item's value (a delay in ms), if it has one.
    virtual std::optional<AccessibleValue> ItemValue(const QListWidget* list, int row) const = 0;
    // Sets it, as the item's edit would; called from the event loop.
    virtual void SetItemValue(QListWidget* list, int row, double value) = 0;
};

class MacroItemList : public QListWidget, public AccessibleInterfaceSource {
    Q_OBJECT
public:
    // Borrows `actions`, which outlives the list (its window).
    MacroItemList(ItemActionsSource& actions, QWidget* parent);

    QAccessibleInterface* CreateAccessibleInterface() override;

protected:
    // The skin's focus mark on the current item (on the list when it has none) while the
    // keyboard is here: both lists show their selection alike.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ItemActionsSource& actions_;
};

}  // namespace brevak
