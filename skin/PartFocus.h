// The keyboard among the painted parts of a widget (an AccessiblePartsSource): Tab and Shift+Tab
// visit its parts and its focusable child widgets in reading order before they leave it, the
// arrows move among the options of a group and pick as they move, the focused part carries the
// focus mark, and a listening client (a screen reader) hears of the part that took the focus
// and of each checked state that a click changed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;
class QWidget;

namespace brevak {

class AccessiblePartsSource;

class PartFocus : public QObject {
public:
    // Watches `owner` and its child widgets; both must outlive this object (make it a member
    // of the owner). The owner becomes a Tab stop.
    PartFocus(QWidget& owner, AccessiblePartsSource& source);

    // The focused part, -1 while a child widget or nothing of the owner has the focus.
    int Focused() const;
    // Puts the keyboard on `index` and the focus on the owner.
    void FocusPart(int index);
    // The focus mark around the focused part, while the keyboard brought the focus there.
    void DrawMark(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A Tab stop: a part (index >= 0) or a child widget.
    struct Stop {
        int part = -1;
        QWidget* child = nullptr;
        QRect rect;
    };
    std::vector<Stop> Stops() const;
    int StopIndex(const std::vector<Stop>& stops) const;
    bool Operable(int part) const;
    int PartAt(QPoint p) const;
    void GoTo(const Stop& stop, bool forward);
    bool Leave(bool forward);
    bool OnTab(bool forward);
    bool OnArrow(const QKeyEvent& event);
    void OnFocusIn(QWidget* widget, int reason);
    void SetFocused(int part);
    void AnnounceFocus();
    void WatchCheckedChanges();

    QWidget& owner_;
    AccessiblePartsSource& source_;
    int focused_ = -1;
    bool moving_ = false;    // the focus moves by our own hand: no redirection
    bool internal_ = false;  // the focus that comes in left one of ours
};

// Does what a click on the part does: the source's PressPart, else a left click at the part's
// centre through the owner's own hit-testing, so that every check of the click runs.
void ClickPart(QWidget& owner, AccessiblePartsSource& source, int index);

}  // namespace brevak
