// A widget that paints several controls itself, to assistive technology: its painted parts are
// its first children (one object each, from the widget's AccessiblePartsSource), its child
// widgets follow.
#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace brevak {

class AccessiblePartsSource;

class AccessiblePartsWidget : public QAccessibleWidget {
public:
    AccessiblePartsWidget(QWidget* widget, AccessiblePartsSource& source);
    ~AccessiblePartsWidget() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    AccessiblePartsSource& Source() const { return source_; }

private:
    AccessiblePartsSource& source_;
    mutable std::vector<QAccessible::Id> parts_;  // 0: not made yet
};

}  // namespace brevak
