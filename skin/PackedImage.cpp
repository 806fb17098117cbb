#include "skin/PackedImage.h"

#include <memory>

namespace brevak {

PackedImage PackImage(const QImage& image)
{
    PackedImage packed;
    if (image.isNull())
        return packed;
    packed.size = image.size();
    packed.bytesPerLine = image.bytesPerLine();
    packed.format = image.format();
    packed.ratio = image.devicePixelRatio();
    // The fastest level: skins are flat artwork and pack well at it.
    packed.pixels = qCompress(image.constBits(), image.sizeInBytes(), 1);
    return packed;
}

QImage UnpackImage(const PackedImage& packed)
{
    if (packed.isNull())
        return {};
    auto pixels = std::make_unique<QByteArray>(qUncompress(packed.pixels));
    if (pixels->size() != packed.bytesPerLine * packed.size.height())
        return {};
    // The image takes the unpacked bytes over, rather than a copy of them.
    QByteArray* owned = pixels.release();
    QImage image(
        reinterpret_cast<uchar*>(owned->data()), packed.size.width(), packed.size.height(),
        packed.bytesPerLine, packed.format,
        [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, owned);
    if (image.isNull()) {
        delete owned;  // refused before the image took it
        return {};
    }
    image.setDevicePixelRatio(packed.ratio);
    return image;
}

}  // namespace brevak
