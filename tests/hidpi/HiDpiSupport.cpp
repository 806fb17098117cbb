#include "HiDpiSupport.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/VirtualServices.h"
#include "panels/CDlgDPISetting.h"
#include "panels/CDlgUSBReportRate.h"
#include "panels/CDlgadvance.h"
#include "panels/CSingleDialog.h"
#include "profile/PollingRate.h"
#include "skin/CDMarker.h"
#include "skin/SkinImages.h"

namespace brevak::test {

namespace {

QString SkinFile(const QString& name)
{
    return QDir(qEnvironmentVariable("BREVAK_SKIN_DIR")).filePath(name);
}

QString DenseName(QString name)
{
    return name.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

// The logical area of the layers as a 200 % screen shows them: from the 2x files, or from the 1x
// files doubled pixel by pixel. scale 1: the 1x files at 1x.
QImage Reference(const std::vector<Layer>& layers, const QRect& area, int scale, bool dense)
{
    QImage out(area.size() * scale, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter p(&out);
    if (!dense) {
        p.scale(scale, scale);
    }
    for (const Layer& layer : layers) {
        QImage image(SkinFile(dense ? DenseName(layer.name) : layer.name));
        if (image.isNull()) {
            qWarning("missing skin file %s", qPrintable(layer.name));
            return {};
        }
        image.setDevicePixelRatio(1);  // the reader takes "@2x" in a name as a ratio
        const QPoint at = layer.at - area.topLeft();
        p.drawImage(dense ? at * 2 : at, image);
    }
    return out;
}

double MeanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull()) {
        return 1e9;
    }
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 total = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    }
    return double(total) / (3.0 * x.width() * x.height());
}

// Aligned 2 x 2 blocks whose pixels are not all alike: none in a picture doubled pixel by pixel,
// many along the edges of one drawn at twice the resolution.
int SharpBlocks(const QImage& image)
{
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    int sharp = 0;
    for (int row = 0; row + 1 < x.height(); row += 2) {
        for (int col = 0; col + 1 < x.width(); col += 2) {
            const QRgb p = x.pixel(col, row);
            if (x.pixel(col + 1, row) != p || x.pixel(col, row + 1) != p ||
                x.pixel(col + 1, row + 1) != p) {
                ++sharp;
            }
        }
    }
    return sharp;
}

}  // namespace

void SaveRender(const QImage& image, const QString& name, qreal ratio)
{
    const QString dir = qEnvironmentVariable("BREVAK_RENDER_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir)) {
        image.save(QStringLiteral("%1/%2-%3.png").arg(dir, name).arg(qRound(ratio * 100)));
    }
}

HiDpiWindow::HiDpiWindow()
{
    services = std::make_unique<AppServices>(VirtualServicesConfig(dir.path(), true, false, false));
    (void)services->Provision();
    WindowHooks hooks;
    hooks.showSplash = false;
    hooks.trayAvailable = false;
    window = std::make_unique<CMouseConfigurationDlg>(*services, skins, hooks);
    window->RunStartup();
    window->show();
}

CDlgadvance& HiDpiWindow::Column()
{
    return *window->findChild<CDlgadvance*>();
}

QImage HiDpiWindow::Render()
{
    return window->grab().toImage();
}

// The logical area of a window rendered at ratio shows the layers from the set that suits the
// ratio: the 1x files at 1, the 2x files (not the 1x ones scaled up) above 1.
void CheckDrawnFromSet(const QImage& rendered, qreal ratio, const std::vector<Layer>& layers,
                       const QRect& area)
{
    QCOMPARE(rendered.devicePixelRatio(), ratio);
    const QRect device(QPointF(area.topLeft() * ratio).toPoint(),
                       QSizeF(QSizeF(area.size()) * ratio).toSize());
    QImage shown = rendered.copy(device);
    shown.setDevicePixelRatio(1);
    if (ratio == 1) {
        const double difference = MeanDifference(shown, Reference(layers, area, 1, false));
        QVERIFY2(difference < 1.0, qPrintable(QString::number(difference)));
        return;
    }
    const QImage dense = Reference(layers, area, 2, true);
    const QImage doubled = Reference(layers, area, 2, false);
    if (ratio == 2) {
        const double fromDense = MeanDifference(shown, dense);
        const double fromDoubled = MeanDifference(shown, doubled);
        QVERIFY2(fromDense < 1.0 && fromDoubled > 2 * fromDense,
                 qPrintable(QStringLiteral("%1 vs %2").arg(fromDense).arg(fromDoubled)));
        // Edge sharpness: as many crisp edges as the 2x picture itself has.
        const int sharp = SharpBlocks(shown);
        QVERIFY(SharpBlocks(doubled) == 0);
        QVERIFY2(sharp > 0 && sharp >= SharpBlocks(dense) * 9 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(sharp).arg(SharpBlocks(dense))));
        return;
    }
    // Between the two: the 2x picture brought down to the ratio, not the 1x one brought up.
    const double fromDense = MeanDifference(
        shown, dense.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const double fromBase = MeanDifference(
        shown, Reference(layers, area, 1, false)
                   .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QVERIFY2(fromDense < fromBase,
             qPrintable(QStringLiteral("%1 vs %2").arg(fromDense).arg(fromBase)));
}

int RunHiDpiChecks(int argc, char** argv, const char* factor)
{
    qputenv("QT_SCALE_FACTOR", factor);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HiDpiChecks checks(QByteArray(factor).toDouble());
    return QTest::qExec(&checks, argc, argv);
}

void HiDpiChecks::screensHaveTheRatio()
{
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), ratio_);
}

void HiDpiChecks::mainWindowDrawsTheSetOfItsRatio()
{
    HiDpiWindow w;
    w.Column().ToggleSection(1);
    const QImage rendered = w.Render();
    SaveRender(rendered, QStringLiteral("main-window"), ratio_);
    QCOMPARE(rendered.size(), (QSizeF(w.window->size()) * ratio_).toSize());
    // The logo over the window background.
    CheckDrawnFromSet(rendered, ratio_, {{"main.png", {0, 0}}, {"Logo.png", {20, 32}}},
                      QRect(20, 32, 242, 68));
}

void HiDpiChecks::settingsColumnDrawsTheSetOfItsRatio()
{
    HiDpiWindow w;
    w.Column().ToggleSection(1);
    CDMarkerV* bar = w.Column().DpiPanel()->Bar(0);
    bar->SetValue(bar->Maximum());
    const QPoint at = bar->mapTo(w.window.get(), QPoint(0, 0));
    // The full bar of the first stage shows its fill picture.
    CheckDrawnFromSet(w.Render(), ratio_, {{"DPISetting/DPIStage/82.png", at}},
                      QRect(at, bar->size()));
}

void HiDpiChecks::dialogDrawsTheSetOfItsRatio()
{
    SkinImages skins;
    CSingleDialog dialog(skins, "EN");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The close button over the dialog's background.
    const QImage rendered = dialog.grab().toImage();
    SaveRender(rendered, QStringLiteral("key-capture"), ratio_);
    CheckDrawnFromSet(rendered, ratio_,
                      {{"single-key.png", {0, 0}}, {"button-close-normal.png", {296, 8}}},
                      QRect(296, 8, 14, 14));
}

void HiDpiChecks::dialClicksPickTheSameValue()
{
    HiDpiWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    CDlgUSBReportRate* dial = nullptr;
    for (int section = 1; section <= 8 && !dial; ++section) {
        if ((dial = qobject_cast<CDlgUSBReportRate*>(w.Column().Panel(section)))) {
            w.Column().ToggleSection(section);
        }
    }
    QVERIFY(dial && dial->isVisible());
    uint8_t& rate = w.services->Settings().Working().reportInterval;
    // A point in each quadrant of the ring, off the pixel grid of every ratio tried.
    const struct {
        int dx, dy;
        uint8_t code;
    } clicks[] = {{45, -31, 1}, {47, 29, 2}, {-43, 33, 4}, {-45, -29, 8}};
    for (const auto& c : clicks) {
        rate = c.code == 1 ? 8 : 1;
        QTest::mouseClick(dial, Qt::LeftButton, {},
                          QPoint(kDialCentreX + c.dx, kDialCentreY + c.dy));
        QCOMPARE(int(rate), int(c.code));
    }
}

void HiDpiChecks::markerClicksPickTheSameValue()
{
    HiDpiWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    w.Column().ToggleSection(1);
    CDMarkerV* bar = w.Column().DpiPanel()->Bar(2);
    QVERIFY(bar->isVisible());
    // Odd points, so a ratio of 1.5 puts them between device pixels.
    int last = -1;
    for (const int y : {3, bar->height() / 3 + 1, bar->height() - 7}) {
        const QPoint local(bar->width() / 2, y);
        QTest::mouseClick(bar, Qt::LeftButton, {}, local);
        QCOMPARE(bar->Value(), bar->ValueAt(bar->mapToParent(local)));
        QVERIFY(bar->Value() != last);
        last = bar->Value();
    }
}

}  // namespace brevak::test
