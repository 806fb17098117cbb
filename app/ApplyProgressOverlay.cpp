/*
 * Draws a veil and a progress box over the parent widget and accepts the mouse and key events that
 * reach it. Begin resets the state and shows it, SetProgress moves the bar, and Finish or
 * FinishUnsent sets the outcome and starts the timer that ends in End. A non-empty outcome_ is
 * what marks the work as finished, for painting and for input alike, so outcome texts must not be
 * empty.
 */
#include "app/ApplyProgressOverlay.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace brevak {

namespace {

// The menu colours of the skin, so the bar belongs to the same design.
const QColor kAccent(143, 32, 32);
const QColor kAccentDark(111, 41, 41);
const QColor kPanel(32, 32, 36);
const QColor kDone(70, 150, 80);

}  // namespace

ApplyProgressOverlay::ApplyProgressOverlay(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    closeTimer_.setSingleShot(true);
    connect(&closeTimer_, &QTimer::timeout, this, &ApplyProgressOverlay::End);
    hide();
}

void ApplyProgressOverlay::Begin(const QString& caption, const QFont& font)
{
    // A countdown left from an earlier outcome would otherwise hide the overlay in the middle of
    // the new work.
    closeTimer_.stop();
    caption_ = caption;
    outcome_.clear();
    failed_ = false;
    unsent_ = false;
    setFont(font);
    setCursor(Qt::WaitCursor);
    step_ = 0;
    total_ = 0;
    setGeometry(parentWidget()->rect());
    raise();
    show();
    // Key events go to the focus widget, so without the focus they would still reach the controls
    // below.
    setFocus();
    update();
}

void ApplyProgressOverlay::SetProgress(int step, int total)
{
    if (step == step_ && total == total_)
        return;
    step_ = step;
    total_ = total;
    update();
}

void ApplyProgressOverlay::FinishUnsent(const QString& text)
{
    // Finish clears unsent_ and fills the step counts, so both are set after it; update() only
    // schedules the painting, which then sees these values.
    Finish(text, false);
    unsent_ = true;
    step_ = total_ = 0;
}

bool ApplyProgressOverlay::ShowsBar() const
{
    if (!outcome_.isEmpty())
        return !failed_ && !unsent_;
    return total_ > 0;
}

void ApplyProgressOverlay::Finish(const QString& outcome, bool failed)
{
    outcome_ = outcome;
    failed_ = failed;
    unsent_ = false;
    // At least one step is counted, so work that ended before any progress report still shows a
    // full bar on success.
    step_ = total_ = std::max(total_, 1);
    unsetCursor();
    // Finish may come without Begin or after End, so it places and shows the overlay itself.
    if (!isVisible()) {
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }
    update();
    closeTimer_.start(failed ? kFailureShownMs : kDoneShownMs);
}

void ApplyProgressOverlay::End()
{
    closeTimer_.stop();
    hide();
}

void ApplyProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 120));

    const bool finished = !outcome_.isEmpty();
    // A failure names a device and a step: the box grows to hold the words.
    const int boxHeight = finished && failed_ ? 120 : 72;
    const bool bar = ShowsBar();
    const QRect box(width() / 2 - 180, height() / 2 - boxHeight / 2, 360, boxHeight);
    QLinearGradient panel(box.topLeft(), box.bottomLeft());
    panel.setColorAt(0, kPanel.lighter(130));
    panel.setColorAt(1, kPanel);
    p.setPen(kAccentDark);
    p.setBrush(panel);
    p.drawRect(box.adjusted(0, 0, -1, -1));

    p.setPen(Qt::white);
    // The current step has only started, so it does not count: step 3 of 8 gives 2 done, shown as
    // 25%.
    const int done = total_ > 0 ? std::clamp(step_ - 1, 0, total_) : 0;
    QString text = caption_;
    if (finished)
        text = outcome_;
    else if (total_ > 0)
        text = QStringLiteral("%1  %2%").arg(caption_).arg(done * 100 / total_);
    // With a bar the text ends 36 pixels below the box's top, just above the track at 42; without
    // one it gets the whole box.
    const QRect textBox = box.adjusted(16, 8, -16, -(boxHeight - 36));
    const QRect wholeBox = box.adjusted(16, 8, -16, -8);
    p.drawText(bar ? textBox : wholeBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    if (!bar)
        return;

    const QRect track = box.adjusted(16, 42, -16, -18);
    p.setPen(kAccentDark);
    p.setBrush(QColor(20, 20, 22));
    p.drawRect(track.adjusted(0, 0, -1, -1));
    QRect fill = track.adjusted(1, 1, -1, -1);
    // A finished bar keeps its full width, as done would stop one step short. At 2 of 8 the
    // 326-pixel fill shrinks to 81.
    if (!finished)
        fill.setWidth(fill.width() * done / total_);
    const QColor colour = finished ? kDone : kAccent;
    QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
    gradient.setColorAt(0, colour.lighter(140));
    gradient.setColorAt(1, colour);
    p.fillRect(fill, gradient);
}

// Nothing below may be edited while the upload reads its snapshot.
void ApplyProgressOverlay::Swallow(QEvent* e)
{
    // An accepted event does not travel on to the parent. The outcome closes on a release, not a
    // press, so that a key's release does not land on the widget that gets the focus next.
    e->accept();
    if (!outcome_.isEmpty() &&
        (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease))
        End();
}

void ApplyProgressOverlay::mousePressEvent(QMouseEvent* e)
{
    Swallow(e);
}
void ApplyProgressOverlay::mouseReleaseEvent(QMouseEvent* e)
{
    Swallow(e);
}
void ApplyProgressOverlay::mouseDoubleClickEvent(QMouseEvent* e)
{
    Swallow(e);
}
void ApplyProgressOverlay::keyPressEvent(QKeyEvent* e)
{
    Swallow(e);
}
void ApplyProgressOverlay::keyReleaseEvent(QKeyEvent* e)
{
    Swallow(e);
}
void ApplyProgressOverlay::wheelEvent(QWheelEvent* e)
{
    Swallow(e);
}

}  // namespace brevak
