/*
 * Drives the macro window from a test, with its files held in memory. Open puts the fixture's own
 * hooks into the dialog, so messages, questions, menus and the clock come back to fixture members.
 * The input helpers then send Qt events straight to the widgets, and the File readers show what
 * reached the ini. Open has to run before the input helpers, because the widgets belong to the
 * dialog it makes.
 */
#include "tests/macroui/MacroManagerSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "macro/ui/MacroKeyCapture.h"

namespace brevak::test {

ManagerFixture::ManagerFixture()
{
    fs.CreateDirectories("/data");
}

ManagerFixture::~ManagerFixture() = default;

void ManagerFixture::SetMacros(const Names& names, const Items& items)
{
    MacroFile file(ini, kPath);
    file.WriteNames(names);
    for (const std::string& name : names) file.WriteMacro({name, false, "1", items});
}

bool ManagerFixture::Open(const char* language)
{
    dialog = std::make_unique<CMacroProgramDialog>(skins, ini, kPath);
    dialog->SetLanguage(LanguageTable(language));
    // Set before the dialog opens, so anything it says while opening is recorded too.
    dialog->SetMessageFn([this](QWidget*, const QString& text, const QString& caption) {
        messages << caption + "|" + text;
    });
    // askAnswer is read at each question, so a test can change it between steps.
    dialog->SetAskFn([this](QWidget*, const QString& text, const QString& caption) {
        questions << caption + "|" + text;
        return askAnswer;
    });
    dialog->runMenu = [this](const QPoint&) {
        ++menusShown;
        return menuChoice;
    };
    dialog->KeyCapture().SetClock([this] { return nowMs; });
    if (!dialog->Open())
        return false;
    dialog->show();
    dialog->activateWindow();
    // Key looks for the focused widget, which needs an active window; a timeout here returns
    // false.
    return QTest::qWaitForWindowActive(dialog.get());
}

Names ManagerFixture::FileNames()
{
    return MacroFile(ini, kPath).ReadNames();
}

Items ManagerFixture::FileItems(const std::string& name)
{
    return MacroFile(ini, kPath).ReadMacro(name).items;
}

std::string ManagerFixture::FileValue(const std::string& section, const std::string& key)
{
    return ini.GetString(kPath, section, key);
}

void ManagerFixture::Key(bool press, int qtKey, quint32 keysym, quint32 scanCode, bool autoRepeat)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
    // sendEvent delivers the event before it returns, so the event can live on the stack.
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier, scanCode,
                    keysym, 0, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

void ManagerFixture::Click(QListWidget* list, int row)
{
    // List views take mouse input on the viewport, and visualItemRect uses its coordinates. The
    // row must exist.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

void ManagerFixture::DoubleClick(QListWidget* list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void ManagerFixture::RightClick(QListWidget* list)
{
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(10, 5));
}

void ManagerFixture::ClickAt(const QRect& drawn)
{
    QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, drawn.center());
}

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace brevak::test
