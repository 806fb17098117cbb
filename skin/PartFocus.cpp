#include "skin/PartFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "skin/AccessiblePart.h"
#include "skin/FocusMark.h"
#include "skin/PanelKeys.h"

namespace brevak {

namespace {

// The mark sits just outside the part: inside, it would cover a toggle's few pixels.
constexpr int kMarkMargin = 3;
// Room kept around a part that a Tab scrolls into view.
constexpr int kRevealMargin = 8;

bool TakesTab(const QWidget& w)
{
    return w.isVisible() && w.isEnabled() && (w.focusPolicy() & Qt::TabFocus) != 0 &&
           w.focusProxy() == nullptr && !w.isWindow();
}

// Scroll areas around `w` scroll `rect` (w's coordinates) into view: a Tab that does not go
// through the area's own focus chain would leave the focus out of sight.
void Reveal(QWidget& w, const QRect& rect)
{
    for (QWidget* p = w.parentWidget(); p != nullptr; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        QWidget* content = area ? area->widget() : nullptr;
        if (content == nullptr || !(content == &w || content->isAncestorOf(&w)))
            continue;
        const QPoint centre = w.mapTo(content, rect.center());
        area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + kRevealMargin);
    }
}

Qt::FocusReason Reason(bool forward)
{
    return forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
}

}  // namespace

void ClickPart(QWidget& owner, AccessiblePartsSource& source, int index)
{
    if (source.PressPart(index))
        return;
    const QPoint local = source.DescribePart(index).rect.center();
    const QPointF at(local);
    const QPointF global(owner.mapToGlobal(local));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&owner, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&owner, &release);
}

PartFocus::PartFocus(QWidget& owner, AccessiblePartsSource& source)
    : owner_(owner), source_(source)
{
    owner_.setFocusPolicy(Qt::FocusPolicy(owner_.focusPolicy() | Qt::TabFocus));
    owner_.installEventFilter(this);
    for (QObject* child : owner_.children()) child->installEventFilter(this);
}

int PartFocus::Focused() const
{
    return owner_.hasFocus() ? focused_ : -1;
}

bool PartFocus::Operable(int part) const
{
    if (part < 0 || part >= source_.AccessiblePartCount())
        return false;
    const AccessiblePart p = source_.DescribePart(part);
    // A painted text is read, not operated: it is no Tab stop.
    return p.visible && p.enabled && !p.rect.isEmpty() && p.role != QAccessible::StaticText;
}

int PartFocus::PartAt(QPoint p) const
{
    for (int i = 0; i < source_.AccessiblePartCount(); ++i) {
        const AccessiblePart part = source_.DescribePart(i);
        if (part.visible && part.rect.contains(p))
            return i;
    }
    return -1;
}

std::vector<PartFocus::Stop> PartFocus::Stops() const
{
    std::vector<Stop> stops;
    for (int i = 0; i < source_.AccessiblePartCount(); ++i)
        // The focused part stays a stop while it is hidden, so that Tab goes on from it.
        if (Operable(i) || (i == focused_ && owner_.hasFocus()))
            stops.push_back({i, nullptr, source_.DescribePart(i).rect});
    for (QWidget* child : owner_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (TakesTab(*child))
            stops.push_back({-1, child, child->geometry()});
    // Reading order: lines from the top, left to right within a line; a stop belongs to the
    // line whose first stop its middle lies beside.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.rect.top() < b.rect.top(); });
    for (auto line = stops.begin(); line != stops.end();) {
        const int bottom = line->rect.bottom();
        auto end = std::find_if(line + 1, stops.end(),
                                [&](const Stop& s) { return s.rect.center().y() > bottom; });
        std::stable_sort(line, end,
                         [](const Stop& a, const Stop& b) { return a.rect.left() < b.rect.left(); });
        line = end;
    }
    return stops;
}

int PartFocus::StopIndex(const std::vector<Stop>& stops) const
{
    const QWidget* focus = QApplication::focusWidget();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Stop& s = stops[i];
        if (s.child ? (focus == s.child || s.child->isAncestorOf(focus))
                    : (owner_.hasFocus() && s.part == focused_))
            return static_cast<int>(i);
    }
    return -1;
}

void PartFocus::SetFocused(int part)
{
    if (part == focused_)
        return;
    focused_ = part;
    owner_.update();
}

void PartFocus::AnnounceFocus()
{
    if (owner_.hasFocus() && focused_ >= 0)
        NotifyPartChanged(&owner_, focused_, QAccessible::Focus);
}

void PartFocus::FocusPart(int index)
{
    if (index < 0 || index >= source_.AccessiblePartCount())
        return;
    SetFocused(index);
    if (owner_.hasFocus()) {
        AnnounceFocus();
    } else {
        moving_ = true;
        owner_.setFocus(Qt::OtherFocusReason);
        moving_ = false;
    }
    Reveal(owner_, source_.DescribePart(index).rect);
}

void PartFocus::GoTo(const Stop& stop, bool forward)
{
    owner_.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    moving_ = true;
    if (stop.child) {
        stop.child->setFocus(Reason(forward));
        Reveal(*stop.child, stop.child->rect());
    } else {
        SetFocused(stop.part);
        if (owner_.hasFocus())
            AnnounceFocus();
        else
            owner_.setFocus(Reason(forward));
        Reveal(owner_, stop.rect);
    }
    moving_ = false;
    owner_.update();
}

bool PartFocus::Leave(bool forward)
{
    // The next stop of the window's chain that is not ours, as Qt's own Tab would find it from
    // the last of our stops.
    QWidget* w = forward ? owner_.nextInFocusChain() : owner_.previousInFocusChain();
    for (; w != nullptr && w != &owner_;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (owner_.isAncestorOf(w) || w->window() != owner_.window() || !TakesTab(*w))
            continue;
        owner_.window()->setAttribute(Qt::WA_KeyboardFocusChange);
        w->setFocus(Reason(forward));
        Reveal(*w, w->rect());
        return true;
    }
    return false;
}

bool PartFocus::OnTab(bool forward)
{
    const std::vector<Stop> stops = Stops();
    const int at = StopIndex(stops);
    const int to = at < 0 ? (forward ? 0 : static_cast<int>(stops.size()) - 1)
                          : at + (forward ? 1 : -1);
    if (to >= 0 && to < static_cast<int>(stops.size())) {
        GoTo(stops[static_cast<std::size_t>(to)], forward);
        return true;
    }
    // A window of its own (a dialog) has nothing to leave to: the round begins again.
    if (owner_.isWindow() && !stops.empty()) {
        GoTo(forward ? stops.front() : stops.back(), forward);
        return true;
    }
    return Leave(forward);
}

bool PartFocus::OnArrow(const QKeyEvent& event)
{
    const bool back = event.key() == Qt::Key_Left || event.key() == Qt::Key_Up;
    const bool ahead = event.key() == Qt::Key_Right || event.key() == Qt::Key_Down;
    if ((!back && !ahead) || focused_ < 0 || focused_ >= source_.AccessiblePartCount())
        return false;
    const AccessiblePart part = source_.DescribePart(focused_);
    // A value steps in the owner's own keys.
    if (part.value)
        return false;
    // Elsewhere an arrow does nothing, and above all does not scroll the column around us.
    if (part.group == 0)
        return true;
    const int step = ahead ? 1 : -1;
    for (int i = focused_ + step; i >= 0 && i < source_.AccessiblePartCount(); i += step) {
        if (!Operable(i) || source_.DescribePart(i).group != part.group)
            continue;
        // As the desktop's radio groups do: the option the keyboard moves to is picked.
        owner_.window()->setAttribute(Qt::WA_KeyboardFocusChange);
        SetFocused(i);
        ClickPart(owner_, source_, i);
        focused_ = i;
        AnnounceFocus();
        Reveal(owner_, source_.DescribePart(i).rect);
        break;
    }
    return true;
}

void PartFocus::OnFocusIn(QWidget* widget, int reason)
{
    const bool internal = std::exchange(internal_, false);
    owner_.update();
    if (moving_ || internal || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)) {
        if (widget == &owner_) {
            if (!Operable(focused_) && !moving_) {
                const std::vector<Stop> stops = Stops();
                const auto part = std::find_if(stops.begin(), stops.end(),
                                               [](const Stop& s) { return s.part >= 0; });
                focused_ = part == stops.end() ? -1 : part->part;
            }
            // After the owner's own focus event, which Qt sends once this one is through: the
            // part is what a screen reader must read last.
            QMetaObject::invokeMethod(this, [this] { AnnounceFocus(); }, Qt::QueuedConnection);
        }
        return;
    }
    // The focus came in from outside by Tab: it goes to our first stop, by Shift+Tab to our
    // last, whatever the window's chain found first.
    const bool forward = reason == Qt::TabFocusReason;
    const std::vector<Stop> stops = Stops();
    if (stops.empty())
        return;
    const Stop entry = forward ? stops.front() : stops.back();
    if (entry.child == nullptr && widget == &owner_) {
        SetFocused(entry.part);
        Reveal(owner_, entry.rect);
        QMetaObject::invokeMethod(this, [this] { AnnounceFocus(); }, Qt::QueuedConnection);
        return;
    }
    if (entry.child == widget)
        return;
    // Not from inside this focus change: Qt sends the focus event of the widget it chose after
    // this one, and the stop we choose must come after that.
    QMetaObject::invokeMethod(
        this,
        [this, entry, forward, widget = QPointer<QWidget>(widget)] {
            if (widget && widget->hasFocus())
                GoTo(entry, forward);
        },
        Qt::QueuedConnection);
}

void PartFocus::WatchCheckedChanges()
{
    std::vector<std::optional<bool>> before;
    for (int i = 0; i < source_.AccessiblePartCount(); ++i)
        before.push_back(source_.DescribePart(i).checked);
    // After the click has done its work.
    QMetaObject::invokeMethod(
        this,
        [this, before = std::move(before)] {
            const int count = std::min<int>(source_.AccessiblePartCount(), int(before.size()));
            for (int i = 0; i < count; ++i)
                if (source_.DescribePart(i).checked != before[std::size_t(i)])
                    NotifyPartChanged(&owner_, i, QAccessible::StateChanged);
        },
        Qt::QueuedConnection);
}

void PartFocus::DrawMark(QPainter& painter) const
{
    if (focused_ < 0 || !ShowsFocusMark(owner_) || focused_ >= source_.AccessiblePartCount())
        return;
    const AccessiblePart part = source_.DescribePart(focused_);
    if (part.visible)
        DrawFocusMark(painter, part.rect.adjusted(-kMarkMargin, -kMarkMargin, kMarkMargin,
                                                  kMarkMargin));
}

bool PartFocus::eventFilter(QObject* watched, QEvent* event)
{
    const bool mine = watched == &owner_;
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (mine)
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            return false;
        case QEvent::FocusIn:
            if (watched->isWidgetType())
                OnFocusIn(static_cast<QWidget*>(watched),
                          static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::FocusOut: {
            // Qt has made the new focus widget current already.
            const QWidget* next = QApplication::focusWidget();
            internal_ = next != nullptr && (next == &owner_ || owner_.isAncestorOf(next));
            if (mine)
                owner_.update();
            return false;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && mods == 0) {
                if (OnTab(key->key() == Qt::Key_Tab)) {
                    key->accept();
                    return true;
                }
                return false;
            }
            if (!mine)
                return false;
            if (SwallowPanelKey(key))
                return true;
            if (OnArrow(*key)) {
                key->accept();
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (mine) {
                const int at = PartAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                if (at >= 0)
                    SetFocused(at);
                if (QAccessible::isActive())
                    WatchCheckedChanges();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace brevak
