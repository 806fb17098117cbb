// How a skinned control describes what it paints to assistive technology: each part a user can
// click or set, as a rectangle with a role, a name, states and a value. The accessible layer
// (access/) reads these descriptions only when a client asks, so painting never pays for them.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QRect>
#include <QString>
#include <optional>

namespace brevak {

// A value in the unit the user reads (DPI, Hz, 1..11, ms).
struct AccessibleValue {
    double current = 0;
    double minimum = 0;
    double maximum = 0;
    double step = 1;
};

struct AccessiblePart {
    QRect rect;  // the owner's coordinates; also where its click lands
    QAccessible::Role role = QAccessible::Button;
    QString name;  // the table's text, in the window's language
    std::optional<bool> checked;  // toggles, options and tabs; nullopt: not checkable
    bool enabled = true;
    bool visible = true;
    std::optional<AccessibleValue> value;
    // Options with the same nonzero group are one choice among several: the arrows move among
    // them and pick as they move.
    int group = 0;
    // A second action beside the click (the table's text, e.g. "Choose colour"); empty: none.
    QString extraAction;
};

// Implemented by a widget that paints and hit-tests several controls itself.
class AccessiblePartsSource {
public:
    virtual ~AccessiblePartsSource() = default;

    // The number of parts does not change while the widget lives; a part that is not shown now
    // says so with visible false.
    virtual int AccessiblePartCount() const = 0;
    virtual AccessiblePart DescribePart(int index) const = 0;
    // Does what a click on the part does. False: the accessible layer clicks at the part's
    // centre, through the widget's own hit-testing.
    virtual bool PressPart(int /*index*/) { return false; }
    // Sets a value part (the unit of its AccessibleValue), as the user's own edit would.
    virtual void SetPartValue(int /*index*/, double /*value*/) {}
    // The part that the keyboard is on, -1 for none.
    virtual int FocusedPart() const { return -1; }
    // Whether the keyboard can be put on a part, and putting it there as Tab would.
    virtual bool TakesPartFocus() const { return false; }
    virtual void FocusPart(int /*index*/) {}
    // Does the part's extraAction, with the checks the pointer's way to it has.
    virtual void RunExtraAction(int /*index*/) {}
};

// Implemented by a widget that makes its whole accessible object itself (a list whose items
// carry actions of their own); the factory asks it before anything else.
class AccessibleInterfaceSource {
public:
    virtual ~AccessibleInterfaceSource() = default;
    // A new interface for this widget; Qt owns it.
    virtual QAccessibleInterface* CreateAccessibleInterface() = 0;
};

// The owner's part changed its value, name or state: tells a listening client (a screen
// reader). Costs nothing while no client listens.
void NotifyPartChanged(QObject* owner, int index, QAccessible::Event kind);

}  // namespace brevak
