// Gives a scroll area skinned bars: its own bars are replaced by CSkinScrollBar instances drawn
// from the sprite, with the sprite's corner piece between them.
#pragma once

#include <QImage>
#include <QObject>

#include "skin/SkinBitmap.h"

class QAbstractScrollArea;

namespace brevak {

class CSkinScrollBar;

class CSkinScrollWnd : public QObject {
    Q_OBJECT
public:
    // Skins target's bars; the wrapper lives as the target's child until the target goes. Null
    // (target untouched) when target is null or the sprite is too small for 9 x 3 cells.
    static CSkinScrollWnd* Attach(QAbstractScrollArea* target, const SkinBitmap& sprite);

    CSkinScrollBar* VerticalBar() const { return vertical_; }
    CSkinScrollBar* HorizontalBar() const { return horizontal_; }
    QWidget* Corner() const { return corner_; }

private:
    CSkinScrollWnd(QAbstractScrollArea* target, const SkinBitmap& sprite);

    CSkinScrollBar* vertical_ = nullptr;
    CSkinScrollBar* horizontal_ = nullptr;
    QWidget* corner_ = nullptr;
};

}  // namespace brevak
