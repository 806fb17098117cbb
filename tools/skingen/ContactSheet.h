// The review sheet: the main window composed from the images as the program composes it, then
// every image with its name.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace skingen {

struct RenderedImage {
    QString name;
    QImage image;
};

QImage ContactSheet(const std::vector<RenderedImage>& images);

}  // namespace skingen
