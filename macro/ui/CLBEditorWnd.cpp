#include "macro/ui/CLBEditorWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <string>
#include <vector>

namespace brevak {

CLBEditorWnd::CLBEditorWnd(QListWidget* ownerList, ListEditKind kind)
    : QLineEdit(ownerList ? ownerList->viewport() : nullptr), list_(ownerList), kind_(kind)
{
    setObjectName(QStringLiteral("CLBEditorWnd"));
    // Its own menu would take the focus, and so end the edit it was opened for.
    setContextMenuPolicy(Qt::NoContextMenu);
    hide();
}

CLBEditorWnd::~CLBEditorWnd()
{
    qApp->removeEventFilter(this);
}

bool CLBEditorWnd::BeginEdit(int index, bool digitsOnly)
{
    if (!list_ || index < 0 || index >= list_->count()) {
        ended_ = true;
        deleteLater();
        return false;
    }
    itemIndex_ = index;
    QListWidgetItem* item = list_->item(index);
    list_->scrollToItem(item);
    setGeometry(list_->visualItemRect(item).adjusted(-1, -1, 1, 1));
    if (digitsOnly)
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setFont(list_->font());
    // The lists are drawn on the window's picture with a clear background; the editor must
    // cover its item, or the new text is drawn over the old one.
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Window, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
        colours.setColor(group, QPalette::Highlight, QColor(143, 32, 32));
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(colours);
    setAutoFillBackground(true);
    setText(item->text());
    // A reader names the field after the list it edits, then reads the text in it.
    setAccessibleName(list_->accessibleName());
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    // Every press of the program comes here first while the edit runs, as if the editor held
    // the mouse; a grab of the pointer itself is not needed and not every platform has one.
    qApp->installEventFilter(this);
    selectAll();
    return true;
}

ListEditResult CLBEditorWnd::ApplyRule(const QString& text)
{
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(list_->count()));
    for (int i = 0; i < list_->count(); ++i) items.push_back(list_->item(i)->text().toStdString());
    const std::string typed = text.toStdString();
    const ListEditResult result = EndListEdit(kind_, items, itemIndex_, typed, true);
    if (result.outcome == ListEditOutcome::Replaced)
        list_->item(itemIndex_)
            ->setText(QString::fromStdString(items[static_cast<std::size_t>(itemIndex_)]));
    if (result.selected >= 0)
        list_->setCurrentRow(result.selected);
    return result;
}

void CLBEditorWnd::EndEdit(bool commit)
{
    if (ended_)
        return;
    ended_ = true;
    const QString typed = text();
    ListEditResult result;
    if (commit && list_ && itemIndex_ >= 0 && itemIndex_ < list_->count())
        result = ApplyRule(typed);
    hide();
    // Announced from the event loop, so that the handler never runs inside the key, click or
    // focus change that ended the edit.
    const int index = itemIndex_;
    QMetaObject::invokeMethod(
        this,
        [this, index, result, typed, commit] {
            qApp->removeEventFilter(this);
            emit EditEnded(index, result, typed, commit);
            deleteLater();
        },
        Qt::QueuedConnection);
}

bool CLBEditorWnd::event(QEvent* event)
{
    // Tab ends the edit instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            EndEdit(true);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CLBEditorWnd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EndEdit(true);
            return;
        case Qt::Key_Escape:
            EndEdit(false);
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

void CLBEditorWnd::mousePressEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        EndEdit(true);
        return;
    }
    QLineEdit::mousePressEvent(event);
}

bool CLBEditorWnd::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    if (watched == this || !watched->isWidgetType())
        return false;
    // A press anywhere else commits, and goes no further: a click on another item of the list
    // must not also select it. The press moves the focus before any filter sees it, so the
    // edit may have ended already by that focus change; the press is still this edit's.
    EndEdit(true);
    return true;
}

void CLBEditorWnd::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (isVisible())
        EndEdit(true);
}

}  // namespace brevak
