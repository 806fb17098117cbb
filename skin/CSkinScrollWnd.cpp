#include "skin/CSkinScrollWnd.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QWidget>

#include "skin/CSkinScrollBar.h"

namespace brevak {

namespace {

// The piece between a vertical and a horizontal bar: column 8, row 0 of the sprite.
class ScrollCorner : public QWidget {
public:
    ScrollCorner(const SkinBitmap& sprite, QWidget* parent) : QWidget(parent), sprite_(sprite)
    {
        const int w = sprite.width() / 9;
        setFixedSize(w, w);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int w = sprite_.width() / 9;
        QPainter p(this);
        DrawBitmapPart(p, QRect(0, 0, width(), height()), sprite_, QRect(8 * w, 0, w, w));
    }

private:
    SkinBitmap sprite_;
};

}  // namespace

CSkinScrollWnd* CSkinScrollWnd::Attach(QAbstractScrollArea* target, const SkinBitmap& sprite)
{
    if (!target || sprite.width() < 9 || sprite.height() < 3) {
        return nullptr;
    }
    return new CSkinScrollWnd(target, sprite);
}

CSkinScrollWnd::CSkinScrollWnd(QAbstractScrollArea* target, const SkinBitmap& sprite)
    : QObject(target)
{
    // The area keeps range, page and position when it takes a new bar, and owns it.
    vertical_ = new CSkinScrollBar(Qt::Vertical);
    vertical_->SetSkin(sprite);
    target->setVerticalScrollBar(vertical_);
    horizontal_ = new CSkinScrollBar(Qt::Horizontal);
    horizontal_->SetSkin(sprite);
    target->setHorizontalScrollBar(horizontal_);
    corner_ = new ScrollCorner(sprite, target);
    target->setCornerWidget(corner_);
}

}  // namespace brevak
