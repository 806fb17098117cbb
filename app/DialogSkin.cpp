#include "app/DialogSkin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>

namespace brevak {

namespace {

constexpr const char* kSkinnedProperty = "brevakDialogSkin";

bool TakesSkin(const QObject* o)
{
    return qobject_cast<const QMessageBox*>(o) || qobject_cast<const QColorDialog*>(o) ||
           qobject_cast<const QInputDialog*>(o);
}

void Rename(QMessageBox* box, QMessageBox::StandardButton which, const QString& text)
{
    if (QAbstractButton* b = box->button(which); b && !text.isEmpty())
        b->setText(text);
}

}  // namespace

DialogSkin::DialogSkin(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DialogSkin"));
    qApp->installEventFilter(this);
}

// Qt drops a destroyed filter by itself; qApp may already be going when this goes.
DialogSkin::~DialogSkin() = default;

DialogSkin* DialogSkin::Installed()
{
    return qApp ? qApp->findChild<DialogSkin*>(QStringLiteral("DialogSkin"),
                                               Qt::FindDirectChildrenOnly)
                : nullptr;
}

QString DialogSkin::StyleSheet()
{
    // The menu's colours: panel RGB(32,32,36), accent RGB(143,32,32), frame RGB(111,41,41).
    return QStringLiteral(
        "QMessageBox, QColorDialog, QInputDialog { background: rgb(32,32,36); color: white; }"
        "QMessageBox QLabel, QColorDialog QLabel, QInputDialog QLabel { color: white; }"
        "QPushButton { background: rgb(58,58,64); color: white; border: 1px solid rgb(111,41,41);"
        " padding: 4px 14px; min-width: 64px; min-height: 20px; }"
        "QPushButton:hover { background: rgb(143,32,32); }"
        "QPushButton:pressed { background: rgb(111,41,41); }"
        "QPushButton:default { border: 1px solid rgb(200,70,70); }"
        "QPushButton:focus { border: 2px solid rgb(220,90,90); }"
        "QLineEdit, QSpinBox { background: rgb(20,20,22); color: white;"
        " border: 1px solid rgb(111,41,41); selection-background-color: rgb(143,32,32); }");
}

void DialogSkin::Apply(QWidget* dialog) const
{
    if (!dialog || dialog->property(kSkinnedProperty).toBool())
        return;
    dialog->setProperty(kSkinnedProperty, true);
    dialog->setStyleSheet(StyleSheet());
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // A message may carry a command or a path the user has to copy.
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Rename(box, QMessageBox::Ok, texts_.ok);
        Rename(box, QMessageBox::Cancel, texts_.cancel);
        Rename(box, QMessageBox::Yes, texts_.yes);
        Rename(box, QMessageBox::No, texts_.no);
    }
}

bool DialogSkin::eventFilter(QObject* watched, QEvent* event)
{
    // Before the first show, so the box is sized with its new texts.
    if (event->type() == QEvent::Show && watched->isWidgetType() && TakesSkin(watched))
        Apply(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

}  // namespace brevak
