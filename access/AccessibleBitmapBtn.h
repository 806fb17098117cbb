// The skinned push button to assistive technology: its caption (or tooltip) as its name, the
// role its owner gave it, and actions that click it, so every check of the click still runs.
#pragma once

#include <QAccessibleWidget>

namespace brevak {

class CBitmapBtn;

class AccessibleBitmapBtn : public QAccessibleWidget {
public:
    explicit AccessibleBitmapBtn(CBitmapBtn* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    CBitmapBtn* Button() const;
};

}  // namespace brevak
