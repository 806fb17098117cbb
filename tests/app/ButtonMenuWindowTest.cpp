// The button drop-downs of the main window: the click guard, where the menu opens, the
// highlight while it is open, and a command reaching the record, the caption and the mouse.
#include <QAction>
#include <QtTest>

#include "WindowSupport.h"
#include "skin/CBitmapBtn.h"
#include "skin/CExMenu.h"

using namespace brevak;
using brevak::test::WhenMenuOpens;
using brevak::test::WindowFixture;

namespace {

QAction* ActionWithId(QMenu* menu, int id)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* inner = ActionWithId(a->menu(), id))
                return inner;
        } else if (CExMenu::IdOf(a) == id) {
            return a;
        }
    }
    return nullptr;
}

}  // namespace

class ButtonMenuWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        f_ = std::make_unique<WindowFixture>();
        f_->Create(true, false, false);
        f_->window->RestoreFromTray();
        f_->window->ToggleButtonSection();
    }
    void cleanup() { f_.reset(); }

    // Button 0 is the only left click: no menu, the warning, the highlight gone.
    void clickGuardSpeaksInsteadOfAMenu()
    {
        bool menuOpened = false;
        WhenMenuOpens([&](QMenu*) { menuOpened = true; });
        f_->window->OnDropdown(0);
        QTest::qWait(30);
        QVERIFY(!menuOpened);
        QCOMPARE(f_->errors, QStringList{QString::fromStdString(
                                 f_->window->Language().Text(TextId::TextClickGuard))});
        QCOMPARE(f_->window->SelectedButton(), std::optional<int>());
        QVERIFY(!f_->window->findChild<CBitmapBtn*>("Dropdown1")->IsToggledOn());
        // With a second left click the guard lets the menu open.
        f_->Working().buttonType[2] = 0;
        f_->window->OnDropdown(0);
        QTest::qWait(30);
        QVERIFY(menuOpened);
        QCOMPARE(f_->errors.size(), 1);
    }

    void menuOpensBesideTheControlAndClearsTheHighlightWhenClosed()
    {
        auto* control = f_->window->findChild<CBitmapBtn*>("Dropdown5");
        QPoint at;
        bool highlighted = false;
        WhenMenuOpens([&](QMenu* menu) {
            at = menu->pos();
            highlighted = control->IsToggledOn() && f_->window->SelectedButton() == 4;
        });
        f_->window->OnDropdown(4);
        QCOMPARE(at, control->mapToGlobal(QPoint(control->width() + 5, 0)));
        QVERIFY(highlighted);
        QVERIFY(!control->IsToggledOn());
        QCOMPARE(f_->window->SelectedButton(), std::optional<int>());
        QCOMPARE(control->Caption().toStdString(),
                 f_->services->Profiles().Labels()[4]);  // nothing chosen, nothing changed
    }

    // A submenu command: record, caption, the label written on Apply, and the mouse's block.
    void commandReachesCaptionLabelAndMouse()
    {
        WhenMenuOpens([](QMenu* menu) {
            QAction* multimedia = menu->actions().at(9);
            menu->setActiveAction(multimedia);
            QTRY_VERIFY(multimedia->menu()->isVisible());
            QMenu* sub = multimedia->menu();
            QAction* volumeUp = ActionWithId(sub, 2056);
            QVERIFY(volumeUp);
            QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(volumeUp).center());
        });
        f_->window->OnDropdown(5);
        QCOMPARE(f_->Working().buttonType[5], 7);
        QCOMPARE(f_->Working().buttonMediaCode[5], 0xE9);
        auto* control = f_->window->findChild<CBitmapBtn*>("Dropdown6");
        QCOMPARE(control->Caption(), QString("Volume Up"));
        QVERIFY(f_->ApplyAndWait([&] { f_->window->OnApply(); }));
        QCOMPARE(f_->services->Settings().Applied().buttonType[5], 7);
        std::string text;
        QVERIFY(f_->services->Fs().ReadFile(f_->services->Profiles().TextPath(), text));
        QVERIFY(QString::fromStdString(text).contains("Item6=Volume Up"));
    }

private:
    std::unique_ptr<WindowFixture> f_;
};

QTEST_MAIN(ButtonMenuWindowTest)
#include "ButtonMenuWindowTest.moc"
