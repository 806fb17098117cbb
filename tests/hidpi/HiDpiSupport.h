// The same checks at one screen scale per program: the windows draw the skin set that suits the
// device pixel ratio, and clicks land on the same logical points.
#pragma once

#include <QObject>

namespace brevak::test {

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
