// The main window gives back what it built once it is hidden, and looks the same when it comes
// back: ten rounds of showing it, opening every section and dialog, and hiding it again.
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QtTest>

#include "WindowSupport.h"
#include "app/HiddenWindowRelease.h"
#include "macro/ui/CMacroDialog.h"
#include "macro/ui/CMacroProgramDialog.h"
#include "panels/CConfigDialog.h"
#include "panels/CDlgadvance.h"
#include "panels/CSingleDialog.h"
#include "panels/ColumnLayout.h"
#include "panels/SettingsColumnView.h"
#include "skin/CExMenu.h"

using namespace brevak;
using brevak::test::WhenMenuOpens;
using brevak::test::WindowFixture;

namespace {

constexpr int kKeyCommand = 2011;
constexpr int kMacroCommand = 2012;
constexpr int kRounds = 10;

QAction* ActionWithId(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (!a->menu() && CExMenu::IdOf(a) == id)
            return a;
    return nullptr;
}

// Closes the next modal window as its Cancel would, once it runs; `seen` tells that it did.
void CancelNextModal(bool* seen)
{
    QTimer::singleShot(20, [seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return CancelNextModal(seen);
        *seen = true;
        if (auto* manager = qobject_cast<CMacroProgramDialog*>(modal))
            manager->EndAsCancel();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
    });
}

// What a user builds in one visit: every section of both columns open, the key and macro
// dialogs of a button's menu, the profile list and the macro manager, each left with Cancel.
void UseEverything(CMouseConfigurationDlg& window)
{
    window.ToggleButtonSection();
    window.ToggleAxisSection();
    auto* column = window.findChild<SettingsColumnView*>();
    QVERIFY(column);
    for (int s = 1; s <= kColumnSections; ++s) column->Column().ToggleSection(s);
    for (const int command : {kKeyCommand, kMacroCommand}) {
        bool dialogSeen = false;
        WhenMenuOpens([&](QMenu* menu) {
            CancelNextModal(&dialogSeen);
            QAction* action = ActionWithId(menu, command);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        window.OnDropdown(5);
        QVERIFY(dialogSeen);
    }
    window.OnConfig();
    QVERIFY(window.Panels().IsProfileListOpen());
    window.Panels().CloseProfileList();
    bool managerSeen = false;
    CancelNextModal(&managerSeen);
    window.OnMacroManagerHeader();
    QVERIFY(managerSeen);
    window.grab();  // every open part painted once
}

// Where two pictures of the same size differ, for the failure message.
QString DiffText(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("size");
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return QStringLiteral("(%1, %2) %3x%4")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

QImage WithoutColumnBar(QImage picture)
{
    QPainter p(&picture);
    p.fillRect(QRect(982, 32, 13, 561), Qt::black);
    return picture;
}

template <typename T>
int Alive()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) n += qobject_cast<T*>(w) ? 1 : 0;
    return n;
}

}  // namespace

class HiddenWindowReleaseTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        f_ = std::make_unique<WindowFixture>();
        f_->Create(true, false, true);
    }
    void cleanup() { f_.reset(); }

    // Start-up ends in the tray with nothing decoded kept and no native window made; the first
    // show's largest pictures are packed meanwhile, so that show unpacks them too.
    void startsInTheTrayWithNothingKept()
    {
        QVERIFY(!f_->window->isVisible());
        QCOMPARE(f_->skins->DecodedCount(), 0);
        QVERIFY(!f_->window->testAttribute(Qt::WA_WState_Created));
        f_->skins->WaitForPacking();
        QCOMPARE(f_->skins->DecodedCount(), 0);
        QCOMPARE(f_->skins->PackedCount(), f_->window->FirstFramePictures().size());
        QCOMPARE(f_->skins->CachedCount(), f_->skins->PackedCount());
    }

    void tenRoundsLookTheSameAndLeaveNothingBehind()
    {
        CMouseConfigurationDlg& window = *f_->window;
        HiddenWindowRelease& release = window.HiddenRelease();
        QImage first;
        for (int round = 0; round < kRounds; ++round) {
            QVERIFY(window.RestoreFromTray().isEmpty());
            QTRY_VERIFY(release.LastRestoreMs().has_value());
            QVERIFY(f_->skins->DecodedCount() > 0);
            const QImage shown = window.grab().toImage();
            // Offscreen, the column's scroll bar stays shown once the column has scrolled (under
            // X it goes, as the screenshots show): the first picture is compared without it.
            if (round == 0)
                first = WithoutColumnBar(shown);
            if (round == 1) {
                QVERIFY2(WithoutColumnBar(shown) == first, qPrintable(DiffText(shown, first)));
                first = shown;
            }
            // The same picture each time, images read again after every release.
            QVERIFY2(round == 0 || shown == first,
                     qPrintable(QStringLiteral("round %1 differs in %2")
                                    .arg(round)
                                    .arg(DiffText(shown, first))));

            UseEverything(window);
            if (QTest::currentTestFailed())
                return;
            const int releases = release.Releases();
            window.OnClose();
            QTRY_COMPARE(release.Releases(), releases + 1);

            // Only the first frame's pictures stay, packed.
            QCOMPARE(f_->skins->DecodedCount(), 0);
            QVERIFY(f_->skins->PackedCount() > 0);
            QCOMPARE(f_->skins->CachedCount(), f_->skins->PackedCount());
            QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
            QCOMPARE(Alive<CMacroProgramDialog>(), 0);
            QCOMPARE(Alive<CConfigDialog>(), 0);
            QCOMPARE(Alive<CSingleDialog>(), 0);
            QCOMPARE(Alive<CMacroDialog>(), 0);
            QCOMPARE(Alive<QMenu>(), 1);  // the tray's own menu
        }
        QVERIFY(window.RestoreFromTray().isEmpty());
        QVERIFY(window.testAttribute(Qt::WA_WState_Created));
        QCOMPARE(window.grab().toImage(), first);
    }

    // Minimised, the window gives back what it can but keeps its native window (its taskbar
    // entry).
    void minimisedKeepsItsNativeWindow()
    {
        CMouseConfigurationDlg& window = *f_->window;
        QVERIFY(window.RestoreFromTray().isEmpty());
        window.grab();
        QVERIFY(f_->skins->CachedCount() > 0);
        const int releases = window.HiddenRelease().Releases();
        window.OnMinimise();
        QTRY_COMPARE(window.HiddenRelease().Releases(), releases + 1);
        QVERIFY(window.testAttribute(Qt::WA_WState_Created));
    }

private:
    std::unique_ptr<WindowFixture> f_;
};

QTEST_MAIN(HiddenWindowReleaseTest)
#include "HiddenWindowReleaseTest.moc"
