// A list widget and its items to assistive technology, with the commands its window gives
// them: each item is a list item with its text, selection and focus, a Toggle that selects it
// as a click does, the window's further commands and, where it has one, a value.
#pragma once

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <optional>
#include <vector>

#include "skin/AccessiblePart.h"

class QListWidget;

namespace brevak {

class ItemActionsSource;

class AccessibleItemList : public QAccessibleWidget {
public:
    AccessibleItemList(QListWidget* list, ItemActionsSource& actions);
    ~AccessibleItemList() override;

    // The items first, then the list's own child widgets (its bars, an open in-place editor).
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;

private:
    QListWidget* List() const;
    int Rows() const;

    ItemActionsSource& actions_;
    mutable std::vector<QAccessible::Id> items_;  // 0: not made yet
};

// One row of the list; what it says is read from the list each time it is asked.
class AccessibleListItem : public QAccessibleInterface,
                           public QAccessibleActionInterface,
                           public QAccessibleValueInterface {
public:
    AccessibleListItem(QListWidget* list, ItemActionsSource& actions, int row);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    std::optional<AccessibleValue> Value() const;

    QPointer<QListWidget> list_;
    ItemActionsSource& actions_;
    int row_;
};

}  // namespace brevak
