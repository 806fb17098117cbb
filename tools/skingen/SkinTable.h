// The one table of the skin set: every image file the windows draw, its size and its painter.
#pragma once

#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace skingen {

using Painter = std::function<void(QPainter&, QSize)>;

struct SkinImage {
    QString name;  // relative to the skin folder, spelled as the windows spell it
    QSize size;    // what the window geometry needs (see the comment on each row)
    Painter paint;
    bool opaque = false;  // copied without blending by its users, so it carries no alpha
};

// The file name of an image's 2x twin: "@2x" before the extension, as Qt looks it up.
QString DenseName(const QString& name);

// All images in a fixed order (the order of the contact sheet).
std::vector<SkinImage> SkinTable();

}  // namespace skingen
