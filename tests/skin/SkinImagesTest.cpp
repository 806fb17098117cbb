// Name resolution, drawing with alpha, and the cache's reaction to changes on disk.
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "skin/OffscreenSurface.h"
#include "skin/SkinFixtureSupport.h"
#include "skin/SkinImages.h"

using brevak::test::Solid;
using brevak::test::TempSkins;

namespace brevak {

namespace {

// A window that paints one skin image on a blue ground, the way the panels do.
class ProbeWindow : public QWidget {
public:
    // skins is held by reference and used at each paint, so it has to outlive the window; the
    // tests declare it first, which destroys it last.
    ProbeWindow(SkinImages& skins, QString name)
        : skins_(skins), name_(std::move(name)), surface_(this)
    {
        resize(8, 8);
    }
    bool drawn = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        surface_.Paint([&](QPainter& p) {
            // The ground is painted first and over the whole window, because the surface switches
            // off Qt's own erase. Where the skin image is missing, blue is what remains, and the
            // tests look for it at (2, 2).
            p.fillRect(rect(), QColor(0, 0, 255));
            drawn = skins_.DrawSkinImage(p, name_, 2, 2);
        });
    }

private:
    SkinImages& skins_;
    QString name_;
    OffscreenSurface surface_;
};

}  // namespace

class SkinImagesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new folder for each test function and data row; replacing the pointer destroys the
        // previous TempSkins and, with it, its temporary directory.
        skins_ = std::make_unique<TempSkins>();
        // On disk in the case the generator writes, plus a folder and a file in other cases.
        skins_->Write("DPISetting/BK_DPISetting.png", Solid(3, 2, Qt::red));
        skins_->Write("DPISetting/DPIStage/82.png", Solid(1, 1, Qt::red));
        skins_->Write("USBReportRate/1000HZ.png", Solid(1, 1, Qt::red));
        skins_->Write("MacroManagement/Record-normal.png", Solid(1, 1, Qt::red));
        skins_->Write("main.png", Solid(1, 1, Qt::red));
        skins_->Write("config/config.png", Solid(1, 1, Qt::red));
        skins_->Write("Mouse/Front/F-1-normal.png", Solid(1, 1, Qt::red));
    }

    void resolvesEveryNameForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslashes") << "Skins\\DPISetting\\BK_DPISetting.png"
                                     << "DPISetting/BK_DPISetting.png";
        QTest::newRow("leading backslash, lower-case folder")
            << "\\skins\\DPISetting\\DPIStage\\82.png"
            << "DPISetting/DPIStage/82.png";
        QTest::newRow("mixed separators") << "\\skins/MacroManagement/Record-normal.png"
                                          << "MacroManagement/Record-normal.png";
        QTest::newRow("slashes") << "/skins/main.png"
                                 << "main.png";
        QTest::newRow("composed with a doubled separator")
            << QString("Skins\\") + "/USBReportRate/1000HZ.png"
            << "USBReportRate/1000HZ.png";
        QTest::newRow("name case differs from disk") << QString("skins\\") + "/Config/Config.png"
                                                     << "config/config.png";
        QTest::newRow("upper-case folder, for the measuring names")
            << "SKINS/dpisetting/bk_dpisetting.PNG"
            << "DPISetting/BK_DPISetting.png";
        QTest::newRow("suffix without the skin folder") << "/Mouse/Front/F-1-normal.png"
                                                        << "Mouse/Front/F-1-normal.png";
        QTest::newRow("missing file") << "Skins\\Logo.png"
                                      << "";
        QTest::newRow("folder, not a file") << "Skins\\DPISetting"
                                            << "";
        // The part after Skins climbs out of the folder. Collapsing the dots before the prefix is
        // removed would leave DPISetting/BK_DPISetting.png, which exists, so this row also catches
        // a resolver that tidies the path too early.
        QTest::newRow("escaping the folder") << "Skins\\..\\DPISetting\\BK_DPISetting.png"
                                             << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void resolvesEveryNameForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        SkinImages images(skins_->Dir());
        const QString path = images.ResolvePath(name);
        QCOMPARE(path, expected.isEmpty() ? QString() : skins_->Dir() + "/" + expected);
        QCOMPARE(images.LoadImage(name).isNull(), expected.isEmpty());
    }

    // The names as the windows form them, against the folder the build generates.
    void resolvesTheGeneratedSkins_data()
    {
        QTest::addColumn<QString>("name");
        const char* names[] = {
            "Skins\\DPISetting\\BK_DPISetting.png",
            "\\skins\\DPISetting\\DPIStage\\82.png",
            "Skins\\/USBReportRate/125HZ.png",
            "\\skins\\StageSlider\\10.png",
            "Skins/Enable.png",
            "Skins\\/MouseAttribute/Speed/11.png",
            "skins\\/Config/Config.png",
            "Skins\\splash.png",
            "/skins/BK_MainRight.png",
            "skins/MouseAttribute/BK_ScrollSpeed.png",
            "/Skins/BK_MainLeft.png",
            "/skins/XYSensitivity/BK_XYSensSetting.png",
            "\\skins\\button-config-leave.png",
            "Skins\\Mouse\\Side\\MouseSide.png",
            "Skins\\/Mouse/Back/B-5-over.png",
            "Skins\\/MouseSlider8-over.png",
            "\\skins/MacroManagement/Record-over.png",
            "Skins\\/MacroManagement/PaneMakingTick.png",
        };
        for (const char* name : names) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void resolvesTheGeneratedSkins()
    {
        QFETCH(QString, name);
        // Read for each row; without a generated folder the rows are skipped, not failed, so a
        // plain test run needs no generated skins.
        const QString dir = qEnvironmentVariable("BREVAK_SKIN_DIR");
        if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
            QSKIP("no generated skin folder");
        }
        SkinImages images(dir);
        QVERIFY2(!images.LoadImage(name).isNull(), qPrintable(name));
    }

    void exactCaseWinsOverOtherCases()
    {
        // The sizes tell the two files apart, 1 x 1 against 2 x 2. Both can exist only on a file
        // system that distinguishes case.
        skins_->Write("Enable.png", Solid(1, 1, Qt::red));
        skins_->Write("enable.png", Solid(2, 2, Qt::red));
        SkinImages images(skins_->Dir());
        QCOMPARE(images.MeasureImage(u"Skins/enable.png"), QSize(2, 2));
        QCOMPARE(images.MeasureImage(u"Skins/Enable.png"), QSize(1, 1));
    }

    void environmentNamesTheDefaultFolder()
    {
        const QByteArray before = qgetenv("BREVAK_SKIN_DIR");
        qputenv("BREVAK_SKIN_DIR", skins_->Dir().toUtf8());
        QCOMPARE(SkinImages::DefaultSkinDir(), skins_->Dir());
        SkinImages images;
        QVERIFY(!images.LoadImage(u"/skins/main.png").isNull());
        qunsetenv("BREVAK_SKIN_DIR");
        // With the variable gone the answer changes at once, so DefaultSkinDir has to read the
        // environment at each call and hold no earlier result; the fallback is Skins beside the
        // executable.
        QCOMPARE(SkinImages::DefaultSkinDir(), QCoreApplication::applicationDirPath() + "/Skins");
        if (!before.isEmpty()) {
            qputenv("BREVAK_SKIN_DIR", before);
        }
    }

    void premultipliesWithTruncation()
    {
        QImage source(3, 1, QImage::Format_ARGB32);
        source.setPixel(0, 0, qRgba(255, 0, 0, 128));
        source.setPixel(1, 0, qRgba(200, 200, 200, 200));  // 156.86: rounding would give 157
        source.setPixel(2, 0, qRgba(90, 40, 255, 0));
        // Each channel becomes value * alpha / 255 with the fraction cut off: 255 at alpha 128
        // gives 128, 200 at alpha 200 gives 156, and alpha 0 gives 0 whatever the colour was.
        const QImage ready = PremultiplyForDraw(source);
        QCOMPARE(ready.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(ready.pixel(0, 0), qRgba(128, 0, 0, 128));
        QCOMPARE(ready.pixel(1, 0), qRgba(156, 156, 156, 200));
        QCOMPARE(ready.pixel(2, 0), qRgba(0, 0, 0, 0));
        QCOMPARE(PremultiplyForDraw(Solid(1, 1, Qt::green, QImage::Format_RGB888)).format(),
                 QImage::Format_RGB32);
        QCOMPARE(source.pixel(1, 0), qRgba(200, 200, 200, 200));  // the caller's stays as it was

        // Every value at every alpha: red c, green 255 - c, blue c / 2 at alpha a.
        QImage all(256, 256, QImage::Format_ARGB32);
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c) all.setPixel(c, a, qRgba(c, 255 - c, c / 2, a));
        const QImage premultiplied = PremultiplyForDraw(all);
        for (int a = 0; a < 256; ++a) {
            for (int c = 0; c < 256; ++c) {
                // Worked left to right in integers: c = 201 at a = 200 gives red 40200 / 255 =
                // 157, and blue 100 * 200 / 255 = 78, as c / 2 is cut to 100 first.
                const QRgb want = qRgba(c * a / 255, (255 - c) * a / 255, c / 2 * a / 255, a);
                // pixel() returns the stored premultiplied value, where pixelColor() would divide
                // the alpha back out. Only a mismatch reports, and the first one ends the test.
                if (premultiplied.pixel(c, a) != want)
                    QFAIL(qPrintable(QStringLiteral("value %1 at alpha %2").arg(c).arg(a)));
            }
        }
    }

    void blendsOverTheBackground()
    {
        QImage sprite(2, 1, QImage::Format_ARGB32);
        // Drawn as if already premultiplied, this white would be added to the ground and show;
        // with its colour brought to 0 the blue below stays 255.
        sprite.setPixel(0, 0, qRgba(255, 255, 255, 0));  // fully transparent, bright colour
        sprite.setPixel(1, 0, qRgba(255, 0, 0, 128));
        skins_->Write("alpha.png", sprite);
        SkinImages images(skins_->Dir());
        QImage target = Solid(4, 1, QColor(0, 0, 255), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&target);
        QVERIFY(images.DrawSkinImage(p, u"Skins\\alpha.png", 1, 0));
        p.end();
        QCOMPARE(target.pixel(1, 0), qRgb(0, 0, 255));
        const QRgb mixed = target.pixel(2, 0);
        // Source over: red is 255 * 128 / 255 = 128 and blue is 255 * (255 - 128) / 255 = 127.
        // Blue may be off by one, because the rounding of the blend is left to the paint engine.
        QCOMPARE(qRed(mixed), 128);
        QCOMPARE(qGreen(mixed), 0);
        QVERIFY2(qAbs(qBlue(mixed) - 127) <= 1, qPrintable(QString::number(qBlue(mixed))));
        QCOMPARE(target.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(target.pixel(3, 0), qRgb(0, 0, 255));
    }

    void opaqueImageIsCopied()
    {
        skins_->Write("opaque.png", Solid(2, 2, QColor(10, 20, 30), QImage::Format_RGB32));
        SkinImages images(skins_->Dir());
        QImage target = Solid(3, 3, Qt::white, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&target);
        QVERIFY(images.DrawSkinImage(p, u"Skins/opaque.png", 1, 1));
        p.end();
        QCOMPARE(target.pixel(2, 2), qRgb(10, 20, 30));
        QCOMPARE(target.pixel(0, 0), qRgb(255, 255, 255));
    }

    void failuresDrawNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("painterActive");
        QTest::newRow("missing file") << "Skins\\nothing.png" << true;
        QTest::newRow("not an image") << "Skins\\broken.png" << true;
        // The file exists and decodes here, so the false result comes from the painter that was
        // never begun.
        QTest::newRow("no target") << "/skins/main.png" << false;
    }
    void failuresDrawNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, painterActive);
        skins_->WriteGarbage("broken.png");
        SkinImages images(skins_->Dir());
        QImage target = Solid(2, 2, Qt::white, QImage::Format_ARGB32_Premultiplied);
        QPainter p;
        if (painterActive) {
            p.begin(&target);
        }
        QVERIFY(!images.DrawSkinImage(p, name, 0, 0));
        if (painterActive) {
            p.end();
        }
        QCOMPARE(target, Solid(2, 2, Qt::white, QImage::Format_ARGB32_Premultiplied));
    }

    void measuresWithoutDrawing()
    {
        SkinImages images(skins_->Dir());
        QCOMPARE(images.MeasureImage(u"skins/DPISetting/BK_DPISetting.png"), QSize(3, 2));
        QVERIFY(!images.MeasureImage(u"skins/none.png").isValid());
    }

    void keepsDecodedImagesUntilTheFolderChanges()
    {
        SkinImages images(skins_->Dir());
        // cacheKey stays the same as long as the same image data is shared, so equal keys show
        // that nothing was decoded again. The second spelling differs in slashes and case: entries
        // belong to the file, not to the name asked for.
        const qint64 first = images.LoadImage(u"/skins/main.png").cacheKey();
        QCOMPARE(images.LoadImage(u"\\SKINS\\MAIN.png").cacheKey(), first);
        // With caching off even a file already held is decoded anew, hence a different key.
        images.SetCaching(false);
        QVERIFY(images.LoadImage(u"/skins/main.png").cacheKey() != first);
    }

    void removedImageDisappearsFromTheWindow()
    {
        SkinImages images(skins_->Dir());
        ProbeWindow window(images, "\\skins\\DPISetting\\DPIStage\\82.png");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage shot = window.grab().toImage();
        QVERIFY(window.drawn);
        QCOMPARE(shot.pixel(2, 2), QColor(Qt::red).rgb());

        // The spy is set up before the file goes, so the signal cannot be missed; wait() runs the
        // event loop, without which the notice of the change could not arrive.
        QSignalSpy changed(&images, &SkinImages::SkinsChanged);
        QVERIFY(QFile::remove(skins_->Dir() + "/DPISetting/DPIStage/82.png"));
        QVERIFY(changed.wait(5000));
        shot = window.grab().toImage();
        QVERIFY(!window.drawn);
        QCOMPARE(shot.pixel(2, 2), qRgb(0, 0, 255));
    }

    void seesFilesRewrittenAndFoldersAdded()
    {
        SkinImages images(skins_->Dir());
        QCOMPARE(images.LoadImage(u"Skins\\main.png").pixel(0, 0), QColor(Qt::red).rgb());
        // Asked for before the folder exists: the failed lookup must not be remembered once the
        // file is there.
        QVERIFY(images.LoadImage(u"Skins\\Later\\new.png").isNull());

        QSignalSpy changed(&images, &SkinImages::SkinsChanged);
        skins_->Write("main.png", Solid(1, 1, Qt::green));
        QVERIFY(changed.wait(5000));
        QCOMPARE(images.LoadImage(u"Skins\\main.png").pixel(0, 0), QColor(Qt::green).rgb());

        skins_->Write("Later/new.png", Solid(1, 1, Qt::green));
        // Polled instead of waiting for one signal, since the new folder and the file inside it
        // may be noticed separately.
        QTRY_VERIFY_WITH_TIMEOUT(!images.LoadImage(u"Skins\\Later\\new.png").isNull(), 5000);
        // The new folder is watched too.
        changed.clear();
        QVERIFY(QFile::remove(skins_->Dir() + "/Later/new.png"));
        QVERIFY(changed.wait(5000));
        QVERIFY(images.LoadImage(u"Skins\\Later\\new.png").isNull());
    }

    // A release keeps the first frame's pictures packed, pixel for pixel and both densities,
    // drops the others, and a file rewritten afterwards still shows.
    void firstFramePicturesStayPacked()
    {
        // Colour and alpha vary from pixel to pixel so that a loss in packing shows; the alpha
        // wraps, for example 39 * 29 = 1131 gives 107.
        QImage art(40, 30, QImage::Format_ARGB32);
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                art.setPixel(x, y, qRgba(x * 6, y * 8, 90, x * y % 256));
        skins_->Write("art.png", art);
        skins_->Write("art@2x.png", art.scaled(80, 60));
        SkinImages images(skins_->Dir());
        // Without it a screen at ratio 1 reads no twin, and Dense() would be null.
        images.SetAlwaysDense(true);
        QVERIFY(!images.LoadImage(u"Skins\\main.png").isNull());  // before the frame
        images.BeginFirstFrame();
        // What is asked for between BeginFirstFrame and EndFirstFrame counts as the first frame's;
        // main.png and config.png are loaded outside that span to be dropped.
        const SkinBitmap shown = images.BitmapFromImage(u"Skins\\art.png");
        images.EndFirstFrame();
        QVERIFY(!images.LoadImage(u"Skins\\config\\config.png").isNull());  // after it
        // QImage shares its data and keeps it alive, so these two remain for comparison after the
        // cache lets go.
        const QImage image = shown.Base();
        const QImage dense = shown.Dense();
        QVERIFY(!image.isNull() && !dense.isNull());

        // After the release the one entry left is art.png, packed, with no decoded pixels.
        // MeasureImage must still know 40 x 30 in that state.
        images.ReleaseDecoded();
        QCOMPARE(images.CachedCount(), 1);
        QCOMPARE(images.PackedCount(), 1);
        QCOMPARE(images.DecodedCount(), 0);
        QCOMPARE(images.MeasureImage(u"Skins\\art.png"), QSize(40, 30));
        const SkinBitmap unpacked = images.BitmapFromImage(u"Skins\\art.png");
        QCOMPARE(unpacked.Base().format(), image.format());
        QCOMPARE(unpacked.Base(), image);
        QCOMPARE(unpacked.Dense(), dense);
        QCOMPARE(unpacked.Dense().devicePixelRatio(), 2.0);
        QCOMPARE(images.DecodedCount(), 1);
        // Released again, the same pack serves, here unpacked by the worker as a restore begins.
        images.ReleaseDecoded();
        images.BeginFirstFrame();
        const SkinBitmap again = images.BitmapFromImage(u"Skins\\art.png");
        images.EndFirstFrame();
        QCOMPARE(again.Base(), image);
        QCOMPARE(again.Dense(), dense);
        // A release while the worker may still run drops its pictures.
        images.ReleaseDecoded();
        images.BeginFirstFrame();
        // Called before EndFirstFrame: results a worker delivers late must not bring the count
        // back up, and the next LoadImage still gets the right pixels.
        images.ReleaseDecoded();
        QCOMPARE(images.DecodedCount(), 0);
        QCOMPARE(images.LoadImage(u"Skins\\art.png"), image);

        images.ReleaseDecoded();
        QSignalSpy changed(&images, &SkinImages::SkinsChanged);
        // Only the packed copy is held at this point, so old pixels would show here if the change
        // dropped decoded images alone.
        skins_->Write("art.png", Solid(40, 30, Qt::green));
        QVERIFY(changed.wait(5000));
        QCOMPARE(images.LoadImage(u"Skins\\art.png").pixel(3, 3), QColor(Qt::green).rgb());
    }

    // Before any first frame was drawn, the pictures a first show expects are decoded by the
    // workers as it begins, or were packed ahead while the window was never shown; both give
    // the file's pixels. Packs made from files that changed meanwhile are dropped.
    void firstShowGetsItsPicturesReady()
    {
        QImage art(40, 30, QImage::Format_ARGB32);
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                art.setPixel(x, y, qRgba(x * 6, y * 8, 90, (x + y) * 5 % 256));
        skins_->Write("art.png", art);
        // Loaded the plain way by a separate instance, as the reference for the pixels that come
        // from the workers and the packs.
        const QImage expected = SkinImages(skins_->Dir()).LoadImage(u"Skins\\art.png");
        QVERIFY(!expected.isNull());
        // The second name has no file; it must do no harm in either path, load as null and add
        // nothing to the packed count.
        const QStringList expect{"Skins\\art.png", "Skins\\missing.png"};

        SkinImages images(skins_->Dir());
        images.BeginFirstFrame(expect);
        // Asked right after the start, while the workers may still be busy, so both calls must
        // give full results whichever side gets there first.
        QCOMPARE(images.MeasureImage(u"Skins\\art.png"), QSize(40, 30));
        QCOMPARE(images.LoadImage(u"Skins\\art.png"), expected);
        QVERIFY(images.LoadImage(u"Skins\\missing.png").isNull());
        images.EndFirstFrame();
        images.ReleaseDecoded();
        QCOMPARE(images.PackedCount(), 1);

        SkinImages ahead(skins_->Dir());
        ahead.PackAhead(expect + QStringList{"Skins\\main.png"});
        ahead.WaitForPacking();
        // Three names went in, and only art.png and main.png exist. Packing leaves no decoded
        // image behind.
        QCOMPARE(ahead.PackedCount(), 2);
        QCOMPARE(ahead.DecodedCount(), 0);
        ahead.BeginFirstFrame(expect);
        QCOMPARE(ahead.LoadImage(u"Skins\\art.png"), expected);
        ahead.EndFirstFrame();

        SkinImages stale(skins_->Dir());
        stale.PackAhead(expect);
        stale.DropCache();  // as a change on disk does
        // Waiting first makes the check count: a pack finished after DropCache would have been
        // stored by now if it were still accepted.
        stale.WaitForPacking();
        QCOMPARE(stale.CachedCount(), 0);
    }

    void copiesRegions()
    {
        QImage source = Solid(4, 4, Qt::black);
        source.setPixel(2, 1, qRgb(1, 2, 3));
        QImage dest = Solid(1, 1, Qt::white);
        // The four numbers are left, top, right and bottom, with right and bottom excluded: 4 - 1
        // = 3 wide and 3 - 1 = 2 high. Source pixel (2, 1) lands at (1, 0).
        CopyBitmapRegion(dest, source, 1, 1, 4, 3);
        QCOMPARE(dest.size(), QSize(3, 2));
        QCOMPARE(dest.pixel(1, 0), qRgb(1, 2, 3));
        CopyBitmapRegion(dest, QImage(), 0, 0, 1, 1);
        QCOMPARE(dest.size(), QSize(3, 2));
    }

    void surfaceSwitchesOffTheErase()
    {
        SkinImages images(skins_->Dir());
        ProbeWindow window(images, "/skins/main.png");
        // The OffscreenSurface member sets both while ProbeWindow is constructed, before any show.
        // With them Qt does not clear the window first, so a paint handler has to cover every
        // pixel.
        QVERIFY(window.testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(window.testAttribute(Qt::WA_NoSystemBackground));
    }

private:
    std::unique_ptr<TempSkins> skins_;
};

}  // namespace brevak

QTEST_MAIN(brevak::SkinImagesTest)
#include "SkinImagesTest.moc"
