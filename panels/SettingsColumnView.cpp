#include "panels/SettingsColumnView.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "panels/CDlgadvance.h"
#include "skin/CSkinScrollWnd.h"
#include "skin/SkinImages.h"

namespace brevak {

SettingsColumnView::SettingsColumnView(const SettingsPanelContext& context, QWidget* parent,
                                       WheelLinesSource wheelLines)
    : QScrollArea(parent),
      column_(new CDlgadvance(context)),
      wheelLines_(wheelLines ? std::move(wheelLines) : DesktopWheelLines())
{
    setObjectName(QStringLiteral("SettingsColumn"));
    setFrameShape(QFrame::NoFrame);
    // Tab goes to the controls in the column, not to the scroll area around them.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    setWidget(column_);
    // A missing sprite leaves the desktop's own bar, which still scrolls.
    skin_ = CSkinScrollWnd::Attach(this, context.skins.BitmapFromImage(u"Skins\\ScrollBar.png"));
    verticalScrollBar()->setSingleStep(kColumnLineStep);
    // The column scrolls up and down only: neither an arrow key nor a control that takes the
    // focus may push it sideways and cut the headers' first letters off.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0)
            horizontalScrollBar()->setValue(0);
    });
}

int SettingsColumnView::Position() const
{
    return verticalScrollBar()->value();
}

void SettingsColumnView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The column keeps the full width: the bar covers its right edge, where no header reaches.
    column_->resize(std::max(width(), kHeaderWidth), column_->height());
    column_->SetPageHeight(viewport()->height());
    verticalScrollBar()->setSingleStep(kColumnLineStep);
}

void SettingsColumnView::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    const int delta = event->angleDelta().y();
    // With nothing to scroll, or a purely sideways turn, the kept part of a notch is dropped and
    // the event is left to the parent.
    if (bar->maximum() <= bar->minimum() || delta == 0) {
        notches_.Reset();
        event->ignore();
        return;
    }
    const int notches = notches_.Add(delta);
    const int pixels = WheelScrollPixels(wheelLines_(), notches, bar->pageStep(), kColumnLineStep);
    // A positive delta moves towards the top, hence the minus; setValue keeps the result within
    // the bar's range.
    bar->setValue(bar->value() - pixels);
    event->accept();
}

}  // namespace brevak
