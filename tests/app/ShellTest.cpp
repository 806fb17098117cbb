// What a new user meets first: the tray icon, captions that fit in every language, the outcome
// of Apply and reset, refused restores that say why, messages in the user's language, and the
// skinned message boxes.
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"
#include "app/ApplyProgressOverlay.h"
#include "app/CaptionFit.h"
#include "app/DialogSkin.h"
#include "app/TrayIcon.h"
#include "device/DeviceIds.h"
#include "skin/CBitmapBtn.h"
#include "skin/CExMenu.h"

using namespace brevak;
using namespace brevak::test;

namespace {

const char* const kCodes[] = {"EN", "DE", "CHS", "CHT"};

void SetLanguage(WindowFixture& f, const QString& code)
{
    for (int i = -1; i < 6; ++i) {
        const std::string file = i < 0 ? f.services->Profiles().BaseTextPath()
                                       : f.services->Profiles().ProfileTextPath(i);
        QVERIFY(f.services->Ini().WriteString(file, "Skins", "Lan", code.toStdString()));
    }
}

QString Text(const WindowFixture& f, TextId id)
{
    return QString::fromStdString(f.window->Language().Text(id));
}

void Shoot(QWidget* w, const QString& name)
{
    const QString out = qEnvironmentVariable("BREVAK_SCREENSHOT_DIR");
    if (!out.isEmpty())
        w->grab().save(QDir(out).filePath(name + ".png"));
}

// Distinct colours among the pixels that are not transparent.
int Colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                seen.insert(image.pixel(x, y));
    return seen.size();
}

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void TrayIconIsThereAndNotBlank()
    {
        WindowFixture f;
        f.Create(true, false, false);
        const QImage icon = f.window->Tray().Icon().pixmap(22, 22).toImage();
        QVERIFY(!icon.isNull());
        QVERIFY2(Colours(icon) > 4, "the tray icon is a blank square");
        // Without the skin's picture the program still has a face in the tray.
        const QImage drawn =
            TrayIcon::ProgramIcon(QStringLiteral("/nonexistent/icon.png")).pixmap(22, 22).toImage();
        QVERIFY(Colours(drawn) > 4);
    }

    void TrayMenuHoldsItsCaption_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : kCodes) QTest::newRow(code) << code;
    }

    void TrayMenuHoldsItsCaption()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        CExMenu* menu = f.window->Tray().Menu();
        const QString exit = Text(f, TextId::TextExit);
        QCOMPARE(menu->ItemList().TextOf(2), exit);
        const int text = QFontMetrics(menu->font()).horizontalAdvance(exit);
        QVERIFY2(menu->ItemWidth() >= text + 2,
                 qPrintable(QStringLiteral("%1 px for %2 px").arg(menu->ItemWidth()).arg(text)));
        menu->adjustSize();
        QVERIFY(menu->width() >= text + 2);
        Shoot(menu, "shell-tray-menu-" + code);
    }

    void CaptionsFitTheirControls_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : kCodes) QTest::newRow(code) << code;
    }

    void CaptionsFitTheirControls()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, true, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        f.window->RestoreFromTray();
        QRect row;
        for (const char* name :
             {"Reset", "Cancel", "Apply", "Config", "TopView", "SideView", "ButtonAssignmentHeader",
              "MacroManagerHeader", "AxisSensitivityHeader"}) {
            auto* b = f.window->findChild<CBitmapBtn*>(name);
            QVERIFY(b);
            QVERIFY2(!b->Caption().isEmpty(), name);
            QVERIFY2(CaptionFits(*b), qPrintable(QStringLiteral("%1 \"%2\" %3 px in %4 px")
                                                     .arg(name, b->Caption())
                                                     .arg(CaptionWidth(*b, b->CaptionFontHeight()))
                                                     .arg(b->CaptionBox().width())));
            QVERIFY(b->CaptionFontHeight() >= kCaptionFloorPx);
            QVERIFY(f.window->rect().contains(b->geometry()));
        }
        const auto geometry = [&](const char* name) {
            return f.window->findChild<CBitmapBtn*>(name)->geometry();
        };
        QVERIFY(!geometry("Reset").intersects(geometry("Cancel")));
        QVERIFY(!geometry("Cancel").intersects(geometry("Apply")));
        QVERIFY(!geometry("TopView").intersects(geometry("SideView")));
        // The view pair stays centred where it was.
        QCOMPARE(geometry("TopView").right() + geometry("SideView").left(),
                 layout::kTopViewButton.right() + layout::kSideViewButton.left());

        // The note wraps inside its own rectangle, which ends before the buttons.
        const QRect note = f.window->NoteRect();
        QVERIFY(note.right() < geometry("Reset").left());
        QVERIFY(note.left() > geometry("Config").right());
        const QRect used = QFontMetrics(f.window->NoteFont())
                               .boundingRect(note, Qt::TextWordWrap | Qt::AlignLeft,
                                             Text(f, TextId::TextColorNote));
        QVERIFY2(note.contains(used), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(used.x())
                                                     .arg(used.y())
                                                     .arg(used.width())
                                                     .arg(used.height())));
        Shoot(f.window.get(), "shell-main-" + code);
    }

    void OverlayNamesTheWorkAndShowsItsEnd_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("reset");
        for (const char* code : {"EN", "DE"}) {
            QTest::newRow(QByteArray(code) + " apply") << code << false;
            QTest::newRow(QByteArray(code) + " reset") << code << true;
        }
    }

    void OverlayNamesTheWorkAndShowsItsEnd()
    {
        QFETCH(QString, code);
        QFETCH(bool, reset);
        WindowFixture f;
        f.okCancelAnswer = true;
        f.Create(true, false, true, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        f.window->RestoreFromTray();
        auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
        QVERIFY(overlay);
        QSignalSpy done(f.window.get(), &CMouseConfigurationDlg::applyFinished);
        reset ? f.window->OnReset() : f.window->OnApply();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Caption(), Text(f, reset ? TextId::TextReset : TextId::TextApply));
        QVERIFY(overlay->Outcome().isEmpty());
        QVERIFY(done.wait(20000));
        // The end is shown, then the overlay goes away by itself.
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Outcome(),
                 Text(f, reset ? TextId::TextResetDone : TextId::TextApplyDone));
        QVERIFY(!overlay->Failed());
        Shoot(f.window.get(),
              QStringLiteral("shell-overlay-%1-%2").arg(code, reset ? "reset" : "apply"));
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), ApplyProgressOverlay::kDoneShownMs + 3000);
    }

    void FailedTransferNamesDeviceAndStep()
    {
        WindowFixture f;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, "DE"); });
        f.window->RestoreFromTray();
        f.Sim().SetFault(SimDevice::Mouse10800, SimFault::NoAnswer);
        QVERIFY(f.ApplyAndWait([&] { f.window->OnApply(); }));
        auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
        QVERIFY(overlay->isVisible());
        QVERIFY(overlay->Failed());
        QVERIFY2(overlay->Outcome().contains("die 10800-Maus ist bei Schritt"),
                 qPrintable(overlay->Outcome()));
        QVERIFY(overlay->Outcome().contains("Übertragungen"));
        Shoot(f.window.get(), "shell-overlay-DE-failed");
        // A click closes it before its time.
        QTest::mouseClick(overlay, Qt::LeftButton);
        QVERIFY(!overlay->isVisible());
    }

    void RefusedRestoreSaysWhy_data()
    {
        QTest::addColumn<bool>("denied");
        QTest::newRow("no mouse") << false;
        QTest::newRow("no permission") << true;
    }

    void RefusedRestoreSaysWhy()
    {
        QFETCH(bool, denied);
        WindowFixture f;
        QList<QString> shown;
        f.Create(denied, false, true, {}, [&](WindowFixture& fx) {
            SetLanguage(fx, "DE");
            fx.Sim().SetAccessDenied(SimDevice::Mouse10800, denied);
        });
        QVERIFY(!f.services->Link().AnyMouseConnected());
        QSignalSpy balloons(&f.window->Tray(), &TrayIcon::balloonShown);
        const QString why = f.window->RestoreFromTray();
        QVERIFY(!f.window->isVisible());
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons.at(0).at(1).toString(), why);
        if (denied) {
            QVERIFY(why.contains("darf nicht"));
            QVERIFY(why.contains(QLatin1String(kUdevRuleCommand)));
            QVERIFY(!why.contains(Text(f, TextId::TextDeviceMissing)));
        } else {
            QCOMPARE(why, Text(f, TextId::TextDeviceMissing));
        }
        // Each refusal says it again.
        QCOMPARE(f.window->RestoreFromTray(), why);
        QCOMPARE(balloons.size(), 2);
    }

    void UpdaterFailureInTheUsersLanguage()
    {
        WindowFixture f;
        f.updaterStarts = false;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, "CHS"); });
        f.window->OnHelpCommand(1002);
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors.at(0).startsWith("无法启动固件更新程序"), qPrintable(f.errors.at(0)));
    }

    void MessageBoxesWearTheSkin_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : kCodes) QTest::newRow(code) << code;
    }

    void MessageBoxesWearTheSkin()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        DialogSkin skin(qApp);
        f.window->RestoreFromTray();  // the window hands the skin its button texts
        skin.SetButtonTexts({Text(f, TextId::TextOk), Text(f, TextId::TextCancel),
                             Text(f, TextId::TextYes), Text(f, TextId::TextNo)});
        struct Box {
            const char* name;
            QString text;
            QString caption;
            QMessageBox::StandardButtons buttons;
        };
        const Box boxes[] = {
            {"reset", Text(f, TextId::TextResetQuestion), Text(f, TextId::TextAttention),
             QMessageBox::Ok | QMessageBox::Cancel},
            {"updater", Text(f, TextId::TextUpdaterFailed).arg("/opt/brevak/Update/Firmlift"),
             "Brevak-10800dpi", QMessageBox::Ok},
            {"permission",
             Text(f, TextId::TextPermissionDenied).arg(QLatin1String(kUdevRuleCommand)),
             "Brevak-10800dpi", QMessageBox::Ok},
            {"gate", QString::fromUtf8("鼠标固件版本过低"), "Brevak-10800dpi",
             QMessageBox::Yes | QMessageBox::No},
        };
        for (const Box& b : boxes) {
            QMessageBox box(QMessageBox::Warning, b.caption, b.text, b.buttons, f.window.get());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            const QImage shot = box.grab().toImage();
            // Dark like the window, not the desktop's light grey.
            QVERIFY(qGray(shot.pixel(2, 2)) < 80);
            if (b.buttons & QMessageBox::Ok)
                QCOMPARE(box.button(QMessageBox::Ok)->text(), Text(f, TextId::TextOk));
            if (b.buttons & QMessageBox::No)
                QCOMPARE(box.button(QMessageBox::No)->text(), Text(f, TextId::TextNo));
            Shoot(&box, QStringLiteral("shell-box-%1-%2").arg(b.name, code));
            box.hide();
        }
    }
};

QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
