// The application-wide style that gives every popup menu the three-pixel frame of the scheme and
// lets CExMenu measure and paint its own items.
#pragma once

#include <QColor>
#include <QProxyStyle>

namespace brevak {

class MenuFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kFrameWidth = 3;
    static inline const QColor kOuterColor{143, 32, 32};
    static inline const QColor kInnerColor{111, 41, 41};

    // Wraps base (owned), or the application's default style when null.
    explicit MenuFrameStyle(QStyle* base = nullptr);

    // Draws the frame: one rectangle outline in the outer colour, two inside it in the inner one.
    static void DrawFrame(QPainter& painter, const QRect& windowRect);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

// Installs MenuFrameStyle over the application's style once; later calls do nothing.
void InstallMenuHook();

}  // namespace brevak
