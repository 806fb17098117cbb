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

}  // namespace

ApplyProgressOverlay::ApplyProgressOverlay(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::WaitCursor);
    hide();
}

void ApplyProgressOverlay::Begin(const QString& caption, const QFont& font)
{
    caption_ = caption;
    setFont(font);
    step_ = 0;
    total_ = 0;
    setGeometry(parentWidget()->rect());
    raise();
    show();
    setFocus();
}

void ApplyProgressOverlay::SetProgress(int step, int total)
{
    if (step == step_ && total == total_)
        return;
    step_ = step;
    total_ = total;
    update();
}

void ApplyProgressOverlay::End()
{
    hide();
}

void ApplyProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 120));

    const QRect box(width() / 2 - 160, height() / 2 - 36, 320, 72);
    QLinearGradient panel(box.topLeft(), box.bottomLeft());
    panel.setColorAt(0, kPanel.lighter(130));
    panel.setColorAt(1, kPanel);
    p.setPen(kAccentDark);
    p.setBrush(panel);
    p.drawRect(box.adjusted(0, 0, -1, -1));

    p.setPen(Qt::white);
    const QString text =
        total_ > 0 ? QStringLiteral("%1  %2%").arg(caption_).arg(step_ * 100 / total_) : caption_;
    p.drawText(box.adjusted(16, 10, -16, -38), Qt::AlignLeft | Qt::AlignVCenter, text);

    const QRect track = box.adjusted(16, 42, -16, -18);
    p.setPen(kAccentDark);
    p.setBrush(QColor(20, 20, 22));
    p.drawRect(track.adjusted(0, 0, -1, -1));
    if (total_ > 0) {
        QRect fill = track.adjusted(1, 1, -1, -1);
        fill.setWidth(fill.width() * step_ / total_);
        QLinearGradient bar(fill.topLeft(), fill.bottomLeft());
        bar.setColorAt(0, kAccent.lighter(140));
        bar.setColorAt(1, kAccent);
        p.fillRect(fill, bar);
    }
}

// Nothing below may be edited while the upload reads its snapshot.
void ApplyProgressOverlay::mousePressEvent(QMouseEvent* e)
{
    e->accept();
}
void ApplyProgressOverlay::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
}
void ApplyProgressOverlay::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
}
void ApplyProgressOverlay::keyPressEvent(QKeyEvent* e)
{
    e->accept();
}
void ApplyProgressOverlay::keyReleaseEvent(QKeyEvent* e)
{
    e->accept();
}
void ApplyProgressOverlay::wheelEvent(QWheelEvent* e)
{
    e->accept();
}

}  // namespace brevak
