#include "PanelSupport.h"

#include <QWidget>

namespace brevak::test {

PanelFixture::PanelFixture(const char* languageCode) : language(languageCode)
{
    settings.ApplyFactoryDefaults();
}

SettingsPanelContext PanelFixture::Context()
{
    return SettingsPanelContext{settings, language, skins, *pointer, [this] { ++selectionClears; }};
}

QImage Render(QWidget& panel)
{
    return panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int UnavailablePixels(const QImage& picture, const QRect& box)
{
    int count = 0;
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
