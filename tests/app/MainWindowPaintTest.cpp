// What the main window paints: the highlighted button picture in each view, and the section
// captions only while their section is open. Uses a small skin folder of solid-colour images, so
// each picture can be recognised by its colour.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "WindowSupport.h"
#include "app/AppSwitchTexts.h"

using namespace brevak;
using brevak::test::WindowFixture;

namespace {

// Distinct colours: normal pictures blue-ish by number, over pictures red-ish by number.
QColor NormalColor(int n)
{
    return QColor(0, 0, 100 + 10 * n);
}
QColor OverColor(int n)
{
    return QColor(100 + 10 * n, 0, 0);
}

void WriteImage(const QString& dir, const QString& name, QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = QDir(dir).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(image.save(path));
}

QImage Render(CMouseConfigurationDlg& window)
{
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    window.Compose(p);
    return image;
}

bool HasWhite(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                return true;
    return false;
}

}  // namespace

class MainWindowPaintTest : public QObject {
    Q_OBJECT

    QTemporaryDir skins_;

private slots:
    void initTestCase()
    {
        // The captions' faces resolve through fontconfig to the fonts scripts/deps installs;
        // without them the screenshot cases would fail one glyph at a time.
        const struct {
            const char* face;
            QChar sample;
            const char* package;
        } faces[] = {{"Arial", QChar('A'), "fonts-liberation"},
                     {"\xe9\xbb\x91\xe4\xbd\x93", QChar(0x7CFB), "fonts-wqy-microhei"}};
        for (const auto& f : faces) {
            const QFontMetrics metrics{QFont(QString::fromUtf8(f.face))};
            if (!metrics.inFontUcs4(f.sample.unicode()))
                QFAIL(qPrintable(QStringLiteral("no font for %1: install %2 (scripts/deps)")
                                     .arg(QString::fromUtf8(f.face), f.package)));
        }
        const QString d = skins_.path();
        WriteImage(d, "main.png", QSize(1000, 640), QColor(20, 20, 20));
        WriteImage(d, "ButtonAssignment/BK_ButtonAssignment.png", QSize(242, 180),
                   QColor(30, 30, 30));
        WriteImage(d, "XYSensitivity/BK_XYSensSetting.png", QSize(242, 150), QColor(30, 30, 30));
        for (int n = 1; n <= 7; ++n) {
            for (const char* view : {"Front/F", "Side/S"}) {
                WriteImage(d, QStringLiteral("Mouse/%1-%2-normal.png").arg(view).arg(n),
                           QSize(8, 8), NormalColor(n));
                WriteImage(d, QStringLiteral("Mouse/%1-%2-over.png").arg(view).arg(n), QSize(8, 8),
                           OverColor(n));
            }
        }
    }

    void SelectedButtonShowsItsOverPicture_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("image");
        QTest::newRow("first") << 0 << 1;
        QTest::newRow("fourth swaps to image 5") << 3 << 5;
        QTest::newRow("fifth swaps to image 4") << 4 << 4;
        QTest::newRow("seventh") << 6 << 7;
    }

    void SelectedButtonShowsItsOverPicture()
    {
        QFETCH(int, button);
        QFETCH(int, image);
        WindowFixture f;
        f.Create(true, false, false, skins_.path());
        f.window->ToggleButtonSection();
        f.Working().buttonType[1] = 0;  // a second left click: button 0's menu opens too

        for (layout::View view : {layout::View::Top, layout::View::Side}) {
            f.window->SelectView(view);
            const auto& places =
                view == layout::View::Top ? layout::kTopImages : layout::kSideImages;
            QImage none = Render(*f.window);
            for (int n = 1; n <= 7; ++n)
                QCOMPARE(QColor(none.pixel(places[n - 1] + QPoint(7, 7))), NormalColor(n));

            // The picture is highlighted while the button's menu is open.
            QImage picture;
            brevak::test::WhenMenuOpens([&](QMenu*) { picture = Render(*f.window); });
            f.window->OnDropdown(button);
            QVERIFY(!picture.isNull());
            for (int n = 1; n <= 7; ++n) {
                // The bottom-right pixel: later pictures may overlap an image's top-left.
                const QColor want = n == image ? OverColor(n) : NormalColor(n);
                QCOMPARE(QColor(picture.pixel(places[n - 1] + QPoint(7, 7))), want);
            }
        }
    }

    void CaptionsOnlyInOpenSections()
    {
        WindowFixture f;
        f.Create(true, false, false, skins_.path());
        const QRect buttonCaptions(31, 127 + 29, 84, 7 * 20);
        const auto axisCaptions = [&] {
            const QRect header = f.window->findChild<QWidget*>("AxisSensitivityHeader")->geometry();
            return QRect(header.left() + 17, header.bottom() + 1 + 20, 200, 117);
        };
        QImage closed = Render(*f.window);
        QVERIFY(!HasWhite(closed, buttonCaptions));
        QVERIFY(!HasWhite(closed, axisCaptions()));

        f.window->ToggleButtonSection();
        f.window->ToggleAxisSection();
        QImage open = Render(*f.window);
        QVERIFY(HasWhite(open, buttonCaptions));
        QVERIFY(HasWhite(open, axisCaptions()));
    }

    // With the generated skins in each language: the picture a user sees (written out for a look
    // when BREVAK_SCREENSHOT_DIR is set), and the captions really drawn (no missing font).
    void RealSkinsScreenshot_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) QTest::newRow(code) << code;
    }

    void RealSkinsScreenshot()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, true, {}, [&](WindowFixture& fx) {
            for (int i = -1; i < 6; ++i) {
                const std::string file = i < 0 ? fx.services->Profiles().BaseTextPath()
                                               : fx.services->Profiles().ProfileTextPath(i);
                QVERIFY(fx.services->Ini().WriteString(file, "Skins", "Lan", code.toStdString()));
            }
        });
        QCOMPARE(QString::fromStdString(f.window->Language().LanguageCode()), code);
        f.window->RestoreFromTray();
        f.window->ToggleButtonSection();
        f.window->ToggleAxisSection();
        QImage shot;
        brevak::test::WhenMenuOpens([&](QMenu*) { shot = f.window->grab().toImage(); });
        f.window->OnDropdown(3);
        QCOMPARE(shot.size(), f.window->size());
        // Every caption of the language has glyphs in the font the window draws with.
        const QFontMetrics metrics(f.window->CaptionFont());
        for (TextId id :
             {TextId::TextButton1, TextId::TextXAxis, TextId::TextApply, TextId::TextColorNote}) {
            const QString text = QString::fromStdString(f.window->Language().Text(id));
            for (const QChar c : text) QVERIFY2(metrics.inFontUcs4(c.unicode()), qPrintable(text));
        }
        // A held switch's notice in the note line, in the same font.
        const QString notice = AppSwitchHeldText(f.window->Language(), AppSwitchHeld::UnappliedChanges,
                                                 {2, "steam", true}, "Games", false);
        for (const QChar c : notice) QVERIFY2(metrics.inFontUcs4(c.unicode()), qPrintable(notice));
        f.window->ShowNotice(notice);
        QCOMPARE(f.window->Notice(), notice);
        const QImage noticeShot = f.window->grab().toImage();
        const QString out = qEnvironmentVariable("BREVAK_SCREENSHOT_DIR");
        if (!out.isEmpty()) {
            QVERIFY(shot.save(QDir(out).filePath("main-window-" + code + ".png")));
            QVERIFY(noticeShot.copy(f.window->NoteRect().adjusted(-4, -4, 4, 4))
                        .save(QDir(out).filePath("main-window-notice-" + code + ".png")));
        }
    }
};

QTEST_MAIN(MainWindowPaintTest)
#include "MainWindowPaintTest.moc"
