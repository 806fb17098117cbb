// The same checks at one screen scale per program: the windows draw the skin set that suits the
// device pixel ratio, and clicks land on the same logical points.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "skin/SkinImages.h"

namespace brevak {
class CDlgadvance;
}

namespace brevak::test {

// The main window over a virtual 10800 mouse, shown, with the build's skin set.
struct HiDpiWindow {
    QTemporaryDir dir;
    std::unique_ptr<AppServices> services;
    SkinImages skins;
    std::unique_ptr<CMouseConfigurationDlg> window;

    HiDpiWindow();
    CDlgadvance& Column();
    QImage Render();
};

struct Layer {
    QString name;  // below the skin folder
    QPoint at;     // logical, in the same coordinates as the area
};

// The logical area of a window rendered at ratio shows the layers from the set that suits the
// ratio: the 1x files at 1, the 2x files (not the 1x ones scaled up) above 1.
void CheckDrawnFromSet(const QImage& rendered, qreal ratio, const std::vector<Layer>& layers,
                       const QRect& area);

// Keeps a render for a look by eye when BREVAK_RENDER_DIR is set.
void SaveRender(const QImage& image, const QString& name, qreal ratio);

// Sets QT_SCALE_FACTOR to `factor` (before the application exists, so every screen gets it) and
// runs HiDpiChecks.
int RunHiDpiChecks(int argc, char** argv, const char* factor);

class HiDpiChecks : public QObject {
    Q_OBJECT
public:
    explicit HiDpiChecks(qreal ratio) : ratio_(ratio) {}

private slots:
    void screensHaveTheRatio();
    void mainWindowDrawsTheSetOfItsRatio();
    void settingsColumnDrawsTheSetOfItsRatio();
    void dialogDrawsTheSetOfItsRatio();
    void dialClicksPickTheSameValue();
    void markerClicksPickTheSameValue();

private:
    qreal ratio_;
};

}  // namespace brevak::test
