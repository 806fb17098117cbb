/*
 * Drives a button-function menu and its dialogs without a user. Pick stores the wanted id, and the
 * runner set in the constructor answers with the matching action. A command that opens a modal
 * dialog blocks Pick, so OnNextDialog has to be armed first; SendKey then feeds keys to that
 * dialog.
 */
#include "ButtonMenuSupport.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "skin/CExMenu.h"

namespace brevak::test {

namespace {

// Depth first, in menu order; an entry that opens a submenu is searched, but its own id is not
// compared.
QAction* FindAction(QMenu& menu, int id)
{
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            if (QAction* inner = FindAction(*action->menu(), id))
                return inner;
        } else if (CExMenu::IdOf(action) == id) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

MenuFixture::MenuFixture(const std::string& languageCode) : language(languageCode)
{
    ApplyFactoryDefaults(record);
    // Callbacks here and below capture this, so the fixture must stay at the address where it was
    // built.
    menu = std::make_unique<ButtonFunctionMenu>(ButtonMenuContext{
        nullptr, language, skins, [] { return QFont(); }, [this] { return macroNames; },
        [this](QWidget*, const QString& text, const QString& caption) {
            messages << caption + "|" + text;
        }});
    menu->SetMenuRunner([this](QMenu& m, QPoint at) {
        shownAt = at;
        return pickId ? FindAction(m, pickId) : nullptr;
    });
    menu->SetMenuClosedHandler([this] { menuEvents << "closed"; });
}

std::string MenuFixture::Pick(int button, int id, std::string caption)
{
    pickId = id;
    menu->RunButtonFunctionMenu(button, QPoint(100, 100), record, caption);
    return caption;
}

void OnNextDialog(std::function<void(QWidget* dialog)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before act runs, since act may spin the event loop and would otherwise be
        // entered again.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

void SendKey(QWidget* target, quint32 keysym, int qtKey, bool release, bool autoRepeat,
             Qt::KeyboardModifiers modifiers)
{
    // The keysym travels as the native virtual key, with scan code and native modifiers left at 0.
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, qtKey, modifiers, 0, keysym, 0,
                    QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

}  // namespace brevak::test
