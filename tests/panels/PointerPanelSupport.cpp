/*
 * Puts another pointer backend into a fixture's context, grabs a panel's picture and counts
 * note-coloured pixels in it, so that a test can tell from the paint alone whether the note shows.
 */
#include "PointerPanelSupport.h"

#include <QWidget>

namespace brevak::test {

SettingsPanelContext ContextWith(PanelFixture& fixture, PointerSettingsBackend& pointer)
{
    return SettingsPanelContext{fixture.settings, fixture.language, fixture.skins, pointer,
                                [&fixture] { ++fixture.selectionClears; }};
}

QImage Render(QWidget& panel)
{
    return panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int UnavailablePixels(const QImage& picture, const QRect& box)
{
    int count = 0;
    // bottom() and right() are the last row and column inside the box, hence <=.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Anti-aliased text on the dark skin: the note is the only warm, bright colour.
            if (c.red() > 150 && c.red() - c.blue() > 60 && c.green() > 100)
                ++count;
        }
    }
    return count;
}

}  // namespace brevak::test
