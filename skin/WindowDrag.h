// Moving a caption-less window by dragging its background. The move starts only once the left
// button, pressed on the background, has moved past the drag distance with the button still
// held; it ends with the release or with anything that takes the pointer away (a message box,
// the window losing activation or hiding). A press and release with no move between them, as
// touchpad taps and xdotool send them, never moves the window.
#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

namespace brevak {

class WindowDrag : public QObject {
    Q_OBJECT
public:
    // Watches `window` (a top-level widget) and belongs to it.
    explicit WindowDrag(QWidget* window);

    // A left press on the window's background; the window calls it from its press handler
    // after whatever the press did, so a press that opened a modal box arms nothing.
    void Press(const QMouseEvent& event);
    // Ends an armed or running drag.
    void Cancel();

    bool Armed() const { return armed_; }
    bool Moving() const { return moving_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnMove(const QMouseEvent& event);

    QWidget* window_;
    QPoint pressGlobal_;
    QPoint startTopLeft_;
    bool armed_ = false;
    bool moving_ = false;
};

}  // namespace brevak
