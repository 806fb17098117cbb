/*
 * Builds one large picture for looking over the whole skin set. ContactSheet first has Composer
 * assemble mock-ups of the main window: two from the 1x images and one from the 2x images. Below
 * them it lays out every image beside its twin, labelled with name and size, on a checkered ground
 * that shows transparency. The layout runs completely before any painting, because the height of
 * the sheet follows from it. Composer skips names it does not know, so an absent image leaves a
 * gap in a mock-up instead of stopping the run.
 */
#include "tools/skingen/ContactSheet.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "tools/skingen/Art.h"
#include "tools/skingen/SkinTable.h"

namespace skingen {

namespace {

// Wide enough for two 1000 pixel windows side by side with gaps, 12 + 1000 + 12 + 1000 + 12 =
// 2036, and for the 2000 pixel wide dense one.
constexpr int kSheetWidth = 2060;
constexpr int kCellMaxW = 320, kCellMaxH = 260, kLabelH = 16, kGap = 12;

// Holds the images of one scale by name and paints the main window from them. All coordinates are
// logical window pixels at both scales; the device pixel ratio on the images and on the canvas
// does the conversion.
class Composer {
public:
    // scale 2 composes from the 2x set at twice the resolution, as a 200 % screen shows it.
    Composer(const std::vector<RenderedImage>& images, int scale) : scale_(scale)
    {
        for (const RenderedImage& r : images) {
            // A copy, so setting the ratio leaves the caller's image as it was.
            QImage image = scale == 1 ? r.image : r.dense;
            image.setDevicePixelRatio(scale);
            byName_.insert(r.name, image);
        }
    }

    void Draw(QPainter& p, const QString& name, QPointF at) const
    {
        const auto it = byName_.constFind(name);
        if (it != byName_.constEnd()) {
            p.drawImage(at, *it);
        }
    }

    // Draws the part source (in the image's logical pixels) of an image at at.
    void DrawPart(QPainter& p, const QString& name, QPointF at, const QRectF& source) const
    {
        const auto it = byName_.constFind(name);
        if (it != byName_.constEnd()) {
            // The target is in logical units, but the source rectangle counts the image's own
            // pixels: a 7 x 169 part is read as 14 x 338 at scale 2.
            p.drawImage(QRectF(at, source.size()), *it,
                        QRectF(source.topLeft() * scale_, source.size() * scale_));
        }
    }

    // In logical pixels, so the sections stack alike at both scales; an unknown name gives 0.
    qreal Height(const QString& name) const
    {
        const auto it = byName_.constFind(name);
        return it != byName_.constEnd() ? it->deviceIndependentSize().height() : 0;
    }

    // The main window as the program paints it: a view, one selected button and a few sections
    // open.
    QImage MainWindow(bool sideView, int selectedImage) const
    {
        // At scale 2 the canvas has 2000 x 1280 pixels but is still addressed as 1000 x 640.
        QImage out(QSize(1000, 640) * scale_, QImage::Format_ARGB32_Premultiplied);
        out.setDevicePixelRatio(scale_);
        out.fill(Qt::black);
        QPainter p(&out);
        Draw(p, "main.png", {0, 0});
        Draw(p, "Logo.png", {20, 32});
        Draw(p, "BK_MainMid.png", {262, 2});
        const QString view = sideView ? "Side" : "Front";
        const QString letter = sideView ? "S" : "F";
        Draw(p, sideView ? "Mouse/Side/MouseSide.png" : "Mouse/Front/MouseFront.png",
             sideView ? QPointF(290, 226) : QPointF(395, 65));
        static const QPointF front[] = {{350, 102}, {550, 102}, {498, 190}, {350, 247},
                                        {350, 315}, {498, 250}, {498, 285}};
        static const QPointF side[] = {{400, 155}, {335, 155}, {415, 250}, {490, 270},
                                       {545, 265}, {460, 158}, {487, 158}};
        for (int i = 1; i <= 7; ++i) {
            // The first arg call fills %1 and %2 together, the next two fill %3 and %4:
            // Mouse/Front/F-5-over.png for button 5. selectedImage counts from 1, while the
            // position arrays start at 0.
            Draw(p,
                 QStringLiteral("Mouse/%1/%2-%3-%4.png")
                     .arg(view, letter)
                     .arg(i)
                     .arg(i == selectedImage ? "over" : "normal"),
                 sideView ? side[i - 1] : front[i - 1]);
        }
        Draw(p, "BK_MainLeft.png", {20, 107});
        Draw(p, "MLogo.png", {40, 525});
        Draw(p, "ItemBK.png", {20, 107});
        Draw(p, "ButtonAssignment/BK_ButtonAssignment.png", {20, 127});
        p.setPen(Qt::white);
        p.setFont(ArtFont(13, QFont::Normal));
        // The seventh box starts at 154 + 120 = 274 and, being 16 high, ends at 290, the limit
        // that leftColumnFitsWithBothSectionsOpen in the tests uses.
        for (int k = 0; k < 7; ++k) {
            Draw(p,
                 k == 3 ? "ButtonAssignment/DropdownBox-over.png"
                        : "ButtonAssignment/DropdownBox-normal.png",
                 {120, 154.0 + 20 * k});
            p.drawText(QRectF(31, 156 + 20 * k, 84, 14), Qt::AlignVCenter,
                       QStringLiteral("Button %1").arg(k + 1));
        }
        Draw(p, "MacroManagementBK.png", {20, 302});
        Draw(p, "ItemBK.png", {20, 345});
        Draw(p, "XYSensitivity/BK_XYSensSetting.png", {20, 365});
        for (int row = 0; row < 2; ++row) {
            const QPointF at(37, 405 + 60 * row);
            Draw(p, "XYSensitivity/1.png", at);
            // Only the left part of the filled scale is laid over the empty one: 145.6 of 208
            // pixels in the first row, 83.2 in the second.
            DrawPart(p, "XYSensitivity/2.png", at, QRectF(0, 0, 208 * (row ? 0.4 : 0.7), 9));
            for (int k = 0; k < 10; ++k) {
                p.drawText(QRectF(44 + 21 * k, 422 + 60 * row, 20, 20), Qt::AlignVCenter,
                           QString::number(k + 1));
            }
        }
        // The container with the DPI and polling sections open.
        p.save();
        // The clip is set in window coordinates, before the origin moves to the container. Without
        // the restore after the loop, the buttons below would be shifted and cut off.
        p.setClipRect(QRectF(735, 32, 260, 561));
        p.translate(735, 32);
        Draw(p, "BK_MainRight.png", {0, 0});
        qreal y = 2;
        // Top view: DPI and polling rate open; side view: lighting and mouse speed open.
        const std::vector<const char*> panels =
            sideView ? std::vector<const char*>{nullptr,
                                                "Lighting/BK_Lighting.png",
                                                nullptr,
                                                nullptr,
                                                "MouseAttribute/BK_MouseAttribute.png",
                                                nullptr,
                                                nullptr}
                     : std::vector<const char*>{"DPISetting/BK_DPISetting.png", nullptr, nullptr,
                                                "USBReportRate/BK_USBReportRate.png", nullptr};
        for (const char* panel : panels) {
            Draw(p, "ItemBK.png", {0, y});
            y += 20;
            if (panel) {
                Draw(p, panel, {0, y});
                const QString name = QString::fromUtf8(panel);
                if (name.startsWith("DPI")) {
                    for (int i = 0; i < 7; ++i) {
                        Draw(p, "DPISetting/DPIStage/0.png", {25.0 + 30 * i, y + 3});
                        // The bars share their bottom at y + 173 and grow upwards: the first is 40
                        // high and starts at y + 133, the last is 160 high and starts at y + 13.
                        const qreal h = 40 + 20 * i;
                        DrawPart(p, "DPISetting/DPIStage/82.png", QPointF(25 + 30 * i, y + 173 - h),
                                 QRectF(0, 0, 7, h));
                        Draw(p, "DPISetting/BK-DPIValue.png", {20.0 + 30 * i, y + 182});
                        Draw(p, i < 5 ? "Enable.png" : "Disable.png", {25.0 + 30 * i, y + 202});
                        p.fillRect(QRectF(25 + 30 * i, y + 215, 10, 10),
                                   QColor::fromHsv(i * 50, 200, 230));
                    }
                } else if (name.startsWith("Lighting")) {
                    const int rows[] = {20, 49, 78, 107, 136};
                    for (int k = 0; k < 5; ++k) {
                        Draw(p, k == 1 ? "Enable.png" : "Disable.png", {10, y + rows[k]});
                        Draw(p, "StageSlider/1.png", {100, y + rows[k]});
                        // The source starts at x = 1, like the cut noted in the size tests. The
                        // longest part is 125 wide and ends at 126, within the 128 columns the
                        // image must have.
                        DrawPart(p, "StageSlider/10.png", QPointF(100, y + rows[k]),
                                 QRectF(1, 0, 25.0 * (k + 1), 8));
                    }
                    for (int k = 0; k < 5; ++k) {
                        p.fillRect(QRectF(100 + 22 * k, y + 166, 18, 17),
                                   QColor::fromHsv(k * 70, 220, 235));
                    }
                    Draw(p, "MultiColor.png", {210, y + 166.5});
                } else if (name.startsWith("MouseAttribute")) {
                    Draw(p, "MouseAttribute/Speed/7.png", {50, y + 20});
                } else {
                    Draw(p, "USBReportRate/1000HZ.png", {57, y + 5});
                }
                // Moves on only now, because the drawing above uses y as the top of the panel.
                y += Height(name);
            }
            y += 5;
        }
        p.restore();
        Draw(p, "button-help-normal.png", {937, 5});
        Draw(p, "button-min-normal.png", {958, 5});
        Draw(p, "button-close-over.png", {979, 5});
        Draw(p, "button-config-normal.png", {18, 604});
        Draw(p, "button-cancel-normal.png", {798, 604});
        Draw(p, "button-cancel-over.png", {860, 604});
        Draw(p, "button-save-leave.png", {923, 604});
        Draw(p, sideView ? "button-mouse-normal.png" : "button-mouse-leave.png", {435, 527});
        Draw(p, sideView ? "button-mouse-leave.png" : "button-mouse-normal.png", {505, 527});
        const char* captions[] = {"Config", "Reset", "Cancel", "Apply", "Top View", "Side View"};
        const QRectF boxes[] = {{18, 604, 140, 30}, {798, 604, 57, 30}, {860, 604, 57, 30},
                                {923, 604, 57, 30}, {435, 527, 62, 29}, {505, 527, 62, 29}};
        for (int i = 0; i < 6; ++i) {
            p.setPen(i == 3 ? QColor(120, 120, 126) : QColor(253, 253, 253));
            p.drawText(boxes[i], Qt::AlignCenter, QString::fromUtf8(captions[i]));
        }
        return out;
    }

private:
    int scale_;
    QHash<QString, QImage> byName_;
};

// Points at an image owned by the caller's vector, which has to stay alive and unmoved while the
// sheet is built.
struct Shown {
    QString label;
    const QImage* image;
};

void Checker(QPainter& p, const QRectF& r)
{
    p.fillRect(r, QColor(64, 64, 70));
    for (int y = 0; y < r.height(); y += 8) {
        // Odd rows start 8 pixels further right, which makes the pattern. The squares are trimmed
        // at the edges: in an area 20 wide, the one at x = 16 is only 4 wide.
        for (int x = (y / 8) % 2 * 8; x < r.width(); x += 16) {
            p.fillRect(QRectF(r.left() + x, r.top() + y, std::min(8.0, r.width() - x),
                              std::min(8.0, r.height() - y)),
                       QColor(84, 84, 92));
        }
    }
}

}  // namespace

QImage ContactSheet(const std::vector<RenderedImage>& images)
{
    const Composer composer(images, 1);
    const QImage top = composer.MainWindow(false, 5);
    const QImage side = composer.MainWindow(true, 2);
    QImage dense = Composer(images, 2).MainWindow(false, 5);
    // With the ratio back at 1 the dense window is placed with all its 2000 x 1280 pixels instead
    // of at half that size.
    dense.setDevicePixelRatio(1);
    const qreal denseTop = 640 + 2 * kGap;

    // Each image beside its 2x twin.
    std::vector<Shown> shown;
    for (const RenderedImage& r : images) {
        // Comparing addresses tells the two images of a pair apart, so the twin gets its own file
        // name in the label.
        for (const QImage* image : {&r.image, &r.dense}) {
            const QString name = image == &r.image ? r.name : DenseName(r.name);
            shown.push_back(
                {QStringLiteral("%1  %2x%3").arg(name).arg(image->width()).arg(image->height()),
                 image});
        }
    }

    // Shelf layout of the thumbnails under the two compositions.
    struct Cell {
        const Shown* image;
        QRectF box;
        qreal scale;
    };
    // Cells point into shown, so nothing may be added to shown from here on.
    std::vector<Cell> cells;
    qreal x = kGap, y = denseTop + dense.height() + kGap, shelf = 0;
    const QFontMetricsF metrics(ArtFont(11, QFont::Normal));
    for (const Shown& r : shown) {
        // Large images shrink to fit the cell and small ones are never enlarged: 1000 x 640 gives
        // the smallest of 1, 0.32 and about 0.41, so 0.32.
        const qreal scale = std::min(
            {1.0, qreal(kCellMaxW) / r.image->width(), qreal(kCellMaxH) / r.image->height()});
        // A label is often wider than its small image; the wider of the two sets the cell, so
        // labels do not run into each other.
        const qreal w = std::max(r.image->width() * scale, metrics.horizontalAdvance(r.label) + 4);
        const qreal h = r.image->height() * scale + kLabelH;
        // Starts a new shelf below the tallest cell of the current one.
        if (x + w > kSheetWidth - kGap) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        cells.push_back({&r, QRectF(x, y, w, h), scale});
        x += w + kGap;
        shelf = std::max(shelf, h);
    }
    QImage sheet(kSheetWidth, int(y + shelf + kGap), QImage::Format_RGB32);
    sheet.fill(QColor(36, 36, 40));
    QPainter p(&sheet);
    p.drawImage(QPointF(kGap, kGap), top);
    p.drawImage(QPointF(2 * kGap + 1000, kGap), side);
    p.drawImage(QPointF(kGap, denseTop), dense);
    p.setFont(ArtFont(11, QFont::Normal));
    for (const Cell& c : cells) {
        const QSizeF size(c.image->image->width() * c.scale, c.image->image->height() * c.scale);
        const QRectF area(c.box.topLeft(), size);
        Checker(p, area);
        // Smoothing applies only to shrunken images; those at full size show their pixels
        // unchanged.
        p.setRenderHint(QPainter::SmoothPixmapTransform, c.scale < 1);
        p.drawImage(area, *c.image->image);
        p.setPen(QColor(220, 220, 226));
        // The label uses the 16 pixels that the layout added to the cell's height, starting one
        // pixel below the image.
        p.drawText(QRectF(c.box.left(), area.bottom() + 1, c.box.width(), kLabelH - 2),
                   Qt::AlignLeft | Qt::AlignVCenter, c.image->label);
    }
    return sheet;
}

}  // namespace skingen
