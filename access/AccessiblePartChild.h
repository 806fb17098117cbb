// One painted part of a widget as an accessible object: what it says comes from the widget's
// description each time it is asked; its actions click the part or set its value.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

#include "skin/AccessiblePart.h"

namespace brevak {

class AccessiblePartChild : public QAccessibleInterface,
                            public QAccessibleActionInterface,
                            public QAccessibleValueInterface {
public:
    AccessiblePartChild(QWidget* widget, AccessiblePartsSource& source, int index);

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
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    AccessiblePart Part() const;

    QPointer<QWidget> widget_;
    AccessiblePartsSource& source_;
    int index_;
};

}  // namespace brevak
