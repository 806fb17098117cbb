// The review sheet: the main window composed from the images as the program composes it, from the
// 1x set and from the 2x set, then every image of both sets with its name.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace skingen {

struct RenderedImage {
    QString name;
    QImage image;
    QImage dense;  // the same drawing at twice the resolution
};

QImage ContactSheet(const std::vector<RenderedImage>& images);

}  // namespace skingen
