// The skin set holds every image the windows name, at the sizes their geometry needs.
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <cstdlib>

#include "SkinSupport.h"

using skintest::LoadSkin;

namespace {

// Image names exactly as the windows form them (prefix and separators vary by window).
QStringList NamesTheWindowsForm()
{
    // Several entries mean the same file: both Skins\Enable.png and Skins/Enable.png come out of
    // BelowSkinFolder as Enable.png. Names without a skins prefix, such as /Pane.png, are taken
    // relative to the skin folder.
    QStringList names = {"Skins\\DPISetting\\BK_DPISetting.png",
                         "Skins\\DPISetting\\BK-DPIValue.png",
                         "\\skins\\DPISetting\\DPIStage\\0.png",
                         "\\skins\\DPISetting\\DPIStage\\82.png",
                         "Skins\\Enable.png",
                         "Skins\\Disable.png",
                         "Skins\\USBReportRate\\BK_USBReportRate.png",
                         "Skins\\Lighting\\BK_Lighting.png",
                         "Skins\\Lighting\\BK_PADLighting.png",
                         "\\skins\\StageSlider\\1.png",
                         "\\skins\\StageSlider\\10.png",
                         "Skins/Enable.png",
                         "Skins/Disable.png",
                         "Skins\\MouseAttribute\\BK_MouseAttribute.png",
                         "Skins\\MouseAttribute\\BK_ScrollSpeed.png",
                         "Skins\\MouseAttribute\\ScrollSpeed\\Enable.png",
                         "Skins\\MouseAttribute\\ScrollSpeed\\Disable.png",
                         "Skins\\MouseAttribute\\ScrollSpeed\\ScrollLines.png",
                         "Skins\\AngleSnap\\BK_AngleSnap.png",
                         "skins\\/Config/Config.png",
                         "Skins\\/Config/New-Config.png",
                         "Skins\\/Config/Del-Config.png",
                         "Skins\\/button-close-normal.png",
                         "Skins\\splash.png",
                         "/skins/BK_MainRight.png",
                         "Skins\\BK_MainRight.png",
                         "\\skins\\ItemBK.png",
                         "skins/DPISetting/BK_DPISetting.png",
                         "skins/Lighting/BK_Lighting.png",
                         "skins/Lighting/BK_PADLighting.png",
                         "skins/USBReportRate/BK_USBReportRate.png",
                         "skins/MouseAttribute/BK_MouseAttribute.png",
                         "skins/MouseAttribute/BK_ScrollSpeed.png",
                         "skins/AngleSnap/BK_AngleSnap.png",
                         "/skins/main.png",
                         "/Skins/BK_MainLeft.png",
                         "Skins\\BK_MainMid.png",
                         "Skins\\Logo.png",
                         "Skins\\MLogo.png",
                         "\\skins\\MacroManagementBK.png",
                         "Skins\\Mouse\\Front\\MouseFront.png",
                         "Skins\\Mouse\\Side\\MouseSide.png",
                         "Skins\\Mouse\\Back\\MouseBack.png",
                         "/Skins/XYSensitivity/BK_XYSensSetting.png",
                         "/skins/XYSensitivity/BK_XYSensSetting.png",
                         "\\skins\\XYSensitivity\\1.png",
                         "\\skins\\XYSensitivity\\2.png",
                         "/Skins/ButtonAssignment/BK_ButtonAssignment.png",
                         "/skins/ButtonAssignment/BK_ButtonAssignment.png",
                         "\\skins\\ButtonAssignment\\DropdownBox-normal.png",
                         "\\skins\\ButtonAssignment\\DropdownBox-over.png",
                         "\\skins\\button-close-normal.png",
                         "\\skins\\button-close-over.png",
                         "\\skins\\button-min-normal.png",
                         "\\skins\\button-min-over.png",
                         "\\skins\\button-help-normal.png",
                         "\\skins\\button-help-over.png",
                         "\\skins\\button-config-normal.png",
                         "\\skins\\button-config-over.png",
                         "\\skins\\button-config-leave.png",
                         "\\skins\\button-mouse-normal.png",
                         "\\skins\\button-mouse-over.png",
                         "\\skins\\button-mouse-leave.png",
                         "\\skins\\button-cancel-normal.png",
                         "\\skins\\button-cancel-over.png",
                         "\\skins\\button-cancel-leave.png",
                         "\\skins\\button-save-leave.png",
                         "/single-key.png",
                         "skins/single-key.png",
                         "Skins\\button-close-normal.png",
                         "/button-close-over.png",
                         "Skins\\MacroManagement\\button-cancel-normal.png",
                         "/MacroManagement/button-cancel-over.png",
                         "/MacroManagement/MacroManagement.png",
                         "/MacroManagement/Pane.png",
                         "/MacroManagement/PaneMakingTick.png",
                         "/MacroManagement/button-new-normal.png",
                         "/MacroManagement/button-new-over.png",
                         "/MacroManagement/button-cancel-normal.png",
                         "\\skins/MacroManagement/Record-normal.png",
                         "\\skins/MacroManagement/Record-over.png",
                         "/Pane.png",
                         "/PaneMakingTick.png",
                         "/macro-key.png",
                         "/macro-button-close-normal.png",
                         "/macro-button-close-over.png",
                         "/button-close-normal.png"};
    // Gives Skins\/USBReportRate/1000HZ.png and so on. The mixed separator \/ turns into a double
    // slash in BelowSkinFolder, which then collapses it.
    for (int hz : {1000, 500, 250, 125}) {
        names << QStringLiteral("Skins\\/USBReportRate/%1HZ.png").arg(hz);
    }
    for (int code = 1; code <= 11; ++code) {
        names << QStringLiteral("Skins\\/MouseAttribute/Speed/%1.png").arg(code);
    }
    // Front and side views have buttons 1 to 7, the back view only 4 and 5, and the sliders run
    // from 1 to 8. That is 14 + 2 + 8 = 24 names per state, 48 in all.
    for (const char* state : {"normal", "over"}) {
        for (int k = 1; k <= 7; ++k) {
            names << QStringLiteral("Skins\\/Mouse/Front/F-%1-%2.png").arg(k).arg(state)
                  << QStringLiteral("Skins\\/Mouse/Side/S-%1-%2.png").arg(k).arg(state);
        }
        for (int k = 4; k <= 5; ++k) {
            names << QStringLiteral("Skins\\/Mouse/Back/B-%1-%2.png").arg(k).arg(state);
        }
        for (int k = 1; k <= 8; ++k) {
            names << QStringLiteral("Skins\\/MouseSlider%1-%2.png").arg(k).arg(state);
        }
    }
    // The comparison is exact and case-sensitive, so spellings that differ in prefix, case or
    // separator stay and get test rows of their own, even when they lead to one file.
    names.removeDuplicates();
    return names;
}

// The part of a name below the skin folder, with the window's prefix and separators removed.
QString BelowSkinFolder(QString name)
{
    // The steps build on each other. Skins\/Config/New-Config.png becomes
    // Skins//Config/New-Config.png, then Skins/Config/New-Config.png, and at last
    // Config/New-Config.png.
    name.replace('\\', '/');
    // One pass of replace does not look at its own output again: three slashes become two, so the
    // loop runs until no pair is left.
    while (name.contains("//")) {
        name.replace("//", "/");
    }
    // This has to come before the prefix check: /skins/main.png must lose its slash to start with
    // skins/. After the loop above there is at most one leading slash.
    if (name.startsWith('/')) {
        name.remove(0, 1);
    }
    // The windows write both Skins and skins. The 6 is the length of the prefix with its slash; a
    // name without the prefix, such as macro-key.png, passes unchanged.
    if (name.startsWith("skins/", Qt::CaseInsensitive)) {
        name.remove(0, 6);
    }
    return name;
}

// A missing or unreadable image gives 0 x 0, so callers need a lower bound above zero to notice
// it.
QSize SizeOf(const QString& name)
{
    return LoadSkin(name).size();
}

}  // namespace

// Qt Test runs each private slot as a test; where a slot with the suffix _data exists, it fills a
// table first and the test runs once for each row. The tests share no members. They read the
// finished skin folder and the generator's table through skintest, so the images must have been
// written and the environment variables used there must be set before the run.
class SkinSetTest : public QObject {
    Q_OBJECT

private slots:
    void generatorListsItsTable()
    {
        const auto rows = skintest::GeneratorTable();
        // GeneratorTable returns an empty table when the generator cannot run or fails, so that
        // case shows up here.
        QVERIFY(!rows.empty());
        // The windows resolve names without regard to case: no two files may differ by case only.
        QSet<QString> seen;
        for (const auto& row : rows) {
            // The lower-case form is the key, so a second row with the very same name fails as
            // well as one that differs in case.
            QVERIFY2(!seen.contains(row.name.toLower()), qPrintable(row.name));
            seen.insert(row.name.toLower());
        }
    }

    // The rows come from the generator itself, not from a list kept here, so a new table entry is
    // tested without a change to this class. The image name is the row's tag.
    void everyTableImageIsWrittenAtItsSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const auto& row : skintest::GeneratorTable()) {
            QTest::newRow(qPrintable(row.name)) << row.name << row.size;
        }
    }

    // Checks the 1x file against the table, then the 2x twin against the 1x file: size, alpha
    // channel and finally the picture itself. A failed check leaves the function, so the pixel
    // loop runs only on loaded images of the expected size, where every x and y is in range.
    void everyTableImageIsWrittenAtItsSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage image = LoadSkin(name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), size);

        // The 2x twin is the same drawing at twice the resolution: brought down to 1x it matches.
        const QImage dense = LoadSkin(skintest::DenseName(name));
        QVERIFY2(!dense.isNull(), qPrintable(skintest::DenseName(name)));
        // An image listed as 130 x 16 needs a twin of 260 x 32.
        QCOMPARE(dense.size(), size * 2);
        QCOMPARE(dense.hasAlphaChannel(), image.hasAlphaChannel());
        // Smooth scaling blends neighbouring pixels of the twin into one. Both images are compared
        // in premultiplied form, where a fully transparent pixel has zero in its colour channels,
        // so invisible colour differences do not count.
        const QImage down = dense.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage base = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A pixel adds up to 4 x 255 = 1020, so a 32-bit sum could overflow from about 2.1 million
        // pixels on.
        qint64 total = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = base.pixel(x, y), b = down.pixel(x, y);
                total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        }
        // Dividing by four channels per pixel gives a mean between 0 and 255. For a 10 x 9 image
        // that is 360 values, so a total below 2880 passes the limit of 8. The limit is a mean: a
        // small local difference in a large image can stay under it.
        const double meanPerChannel = double(total) / (4.0 * size.width() * size.height());
        QVERIFY2(meanPerChannel < 8,
                 qPrintable(QStringLiteral("%1: %2").arg(name).arg(meanPerChannel)));
    }

    // The tag is the name as the window forms it, before BelowSkinFolder changes it, so a failing
    // row points at the window's own spelling.
    void everyNameTheWindowsFormIsAFile_data()
    {
        QTest::addColumn<QString>("formed");
        for (const QString& name : NamesTheWindowsForm()) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    // Written with the exact spelling of the windows, so even a case-sensitive lookup finds it.
    void everyNameTheWindowsFormIsAFile()
    {
        QFETCH(QString, formed);
        const QString path = QDir(skintest::SkinDir()).filePath(BelowSkinFolder(formed));
        // Checked before loading, so a missing file and a file that cannot be decoded fail on
        // different lines.
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }

    // Each row holds an inclusive lower and upper bound. Images that are painted whole mostly have
    // both bounds equal, while backgrounds and images that are cut have a lower bound or an open
    // height, so they may be larger than the part in use.
    void sizesMeetTheWindowGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("atLeast");
        QTest::addColumn<QSize>("atMost");
        // Stands for no upper limit; it only has to be larger than the images.
        const QSize any(100000, 100000);
        auto exact = [](const char* name, QSize s) { QTest::newRow(name) << name << s << s; };
        auto atLeast = [any](const char* name, QSize s) {
            QTest::newRow(name) << name << s << any;
        };
        // Main window: close button to x = 994, container to 995, bottom buttons to y = 634.
        atLeast("main.png", {995, 634});
        exact("BK_MainMid.png", {472, 498});  // the mouse area (262, 2)-(734, 500)
        // The width is fixed and only the height may grow: 242 x 420 and 242 x 600 pass, 243 x 420
        // does not.
        QTest::newRow("BK_MainLeft.png")
            << "BK_MainLeft.png" << QSize(242, 420) << QSize(242, 10000);
        exact("ItemBK.png", {242, 20});
        exact("MacroManagementBK.png", {242, 38});
        exact("ButtonAssignment/DropdownBox-normal.png", {130, 16});
        exact("button-close-normal.png", {15, 15});
        exact("button-min-over.png", {15, 15});
        exact("button-help-normal.png", {15, 15});
        exact("button-cancel-normal.png", {57, 30});
        exact("button-save-leave.png", {57, 30});
        exact("button-config-leave.png", {140, 30});
        exact("button-mouse-over.png", {62, 29});
        atLeast("XYSensitivity/2.png", {208, 9});
        // DPI panel: bars cut (0, 0)-(7, 169); value boxes 25 x 11; toggles 10 x 9.
        atLeast("DPISetting/DPIStage/0.png", {7, 169});
        atLeast("DPISetting/DPIStage/82.png", {7, 169});
        exact("DPISetting/BK-DPIValue.png", {25, 11});
        exact("Enable.png", {10, 9});
        // Here the width has a range of its own, 225 to 247, while the height only has to reach
        // 226.
        QTest::newRow("BK_DPISetting")
            << "DPISetting/BK_DPISetting.png" << QSize(225, 226) << QSize(247, 10000);
        atLeast("Lighting/BK_Lighting.png", {228, 184});
        atLeast("Lighting/BK_PADLighting.png", {228, 155});
        // The far corner of the cut sets the bound, not its extent: the cut is 127 columns wide
        // but ends at x = 128, so the image needs 128.
        atLeast("StageSlider/1.png", {128, 11});  // cut (1, 0)-(128, 11)
        // One rate stands for its family here; the other three have no row in this table.
        exact("USBReportRate/500HZ.png", {128, 123});
        atLeast("USBReportRate/BK_USBReportRate.png", {185, 128});
        exact("MouseAttribute/Speed/7.png", {142, 83});
        atLeast("MouseAttribute/BK_MouseAttribute.png", {237, 103});
        atLeast("MouseAttribute/ScrollSpeed/ScrollLines.png", {50, 14});  // edit and arrows
        atLeast("MouseAttribute/BK_ScrollSpeed.png", {200, 62});
        atLeast("AngleSnap/BK_AngleSnap.png", {160, 40});
        QTest::newRow("Config.png") << "Config/Config.png" << QSize(263, 598) << QSize(263, 10000);
        exact("splash.png", {537, 423});
        atLeast("MacroManagement/MacroManagement.png", {478, 422});
        atLeast("MacroManagement/Record-normal.png", {122, 24});
        exact("MacroManagement/button-new-over.png", {58, 25});
        exact("MacroManagement/button-cancel-normal.png", {54, 28});
        exact("macro-button-close-over.png", {51, 24});
        exact("MacroManagement/Pane.png", {14, 14});
        exact("PaneMakingTick.png", {16, 16});
        atLeast("macro-key.png", {390, 286});  // mode texts to x = 390, the list to y = 286
        // This image and MultiColor.png are not in NamesTheWindowsForm, so their rows here and in
        // opaqueBitmapsCarryNoAlpha are the places in this class that name them.
        exact("ScrollBar.png", {117, 48});
        exact("MultiColor.png", {18, 16});
    }

    // A missing image has the size 0 x 0 and fails the first check, because every row asks for a
    // positive minimum. The message shows the size found; the row's tag tells the image.
    void sizesMeetTheWindowGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QSize, atLeast);
        QFETCH(QSize, atMost);
        const QSize size = SizeOf(name);
        QVERIFY2(size.width() >= atLeast.width() && size.height() >= atLeast.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        QVERIFY2(size.width() <= atMost.width() && size.height() <= atMost.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }

    // With every section open the container scrolls over its background: it must reach the end.
    void containerBackgroundCoversEverySectionOpen()
    {
        // BK_MouseAttribute.png is listed twice, so its height counts twice in the sum.
        const char* panels[] = {
            "DPISetting/BK_DPISetting.png",         "Lighting/BK_Lighting.png",
            "Lighting/BK_PADLighting.png",          "USBReportRate/BK_USBReportRate.png",
            "MouseAttribute/BK_MouseAttribute.png", "MouseAttribute/BK_MouseAttribute.png",
            "MouseAttribute/BK_ScrollSpeed.png",    "AngleSnap/BK_AngleSnap.png"};
        // Follows the stacking that MainWindow in ContactSheet.cpp uses: start at 2, then for each
        // section a 20 pixel header, the panel and a 5 pixel gap. A first panel 226 high would end
        // its section at 2 + 20 + 226 + 5 = 253.
        int bottom = 2;
        for (const char* panel : panels) {
            const int h = SizeOf(panel).height();
            // Without this check a missing panel would add only 25 and make the background's test
            // easier to pass.
            QVERIFY2(h > 0, panel);
            bottom += 20 + h + 5;
        }
        const QSize background = SizeOf("BK_MainRight.png");
        QCOMPARE(background.width(), 260);
        QVERIFY2(background.height() >= bottom, qPrintable(QString::number(bottom)));
    }

    // Both left sections open: the drop-downs and the sliders' scale stay on their panels, and
    // the axis panel ends above the left column's repaint limit (527).
    void leftColumnFitsWithBothSectionsOpen()
    {
        // The panel starts at y = 127, so the first check asks for 290 - 127 = 163 pixels. 195 +
        // assignment is the top of the axis panel, which leaves 332 pixels for both panels
        // together; at their minimums of 163 and 137 they take 300. The two lower bounds also
        // catch a missing image, whose height of 0 would otherwise pass the sum.
        const int assignment = SizeOf("ButtonAssignment/BK_ButtonAssignment.png").height();
        const int axis = SizeOf("XYSensitivity/BK_XYSensSetting.png").height();
        QVERIFY(assignment >= 170 + 20 * 6 - 127);  // last drop-down ends at 290
        QVERIFY(axis >= 137);                       // the Y scale labels end at top + 137
        QVERIFY(195 + assignment + axis <= 527);
    }

    // Markers, the splash and the scroll-bar bitmap are copied without blending.
    void opaqueBitmapsCarryNoAlpha_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"DPISetting/DPIStage/0.png", "DPISetting/DPIStage/82.png", "StageSlider/1.png",
              "StageSlider/10.png", "XYSensitivity/1.png", "XYSensitivity/2.png", "splash.png",
              "ScrollBar.png", "MultiColor.png"}) {
            QTest::newRow(name) << name;
        }
    }

    // The check looks at the image's format, not at its pixels: a PNG stored with an alpha channel
    // fails even if every pixel in it is opaque.
    void opaqueBitmapsCarryNoAlpha()
    {
        QFETCH(QString, name);
        const QImage image = LoadSkin(name);
        // A null image reports no alpha channel, so without this line a missing file would pass.
        QVERIFY(!image.isNull());
        QVERIFY(!image.hasAlphaChannel());
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(SkinSetTest)
#include "SkinSetTest.moc"
