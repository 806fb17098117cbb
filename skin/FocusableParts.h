// An AccessiblePartsSource whose parts the keyboard reaches: the owner widget inherits it
// beside its QWidget base (after it), paints DrawPartFocus last, and nothing more.
#pragma once

#include "skin/AccessiblePart.h"
#include "skin/PartFocus.h"

namespace brevak {

class FocusableParts : public AccessiblePartsSource {
public:
    // `self`: the widget that inherits this, constructed already.
    explicit FocusableParts(QWidget* self) : keys_(*self, *this) {}
    FocusableParts(const FocusableParts&) = delete;
    FocusableParts& operator=(const FocusableParts&) = delete;

    int FocusedPart() const override { return keys_.Focused(); }
    bool TakesPartFocus() const override { return true; }
    // Through the keyboard's way, so that Tab goes on from the part.
    void FocusPart(int index) override { keys_.FocusPart(index); }

protected:
    void DrawPartFocus(QPainter& painter) const { keys_.DrawMark(painter); }

private:
    PartFocus keys_;
};

}  // namespace brevak
