// A slider marker to assistive technology: a slider whose value is read and set in the unit the
// user sees; setting it reports to the owner as a finished drag does.
#pragma once

#include <QAccessibleWidget>

namespace brevak {

class CDMarkerBase;

class AccessibleMarker : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleMarker(CDMarkerBase* marker);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    CDMarkerBase* Marker() const;
};

}  // namespace brevak
