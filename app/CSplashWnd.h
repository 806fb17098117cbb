// The start-up picture: shown for three seconds, and nothing the user does closes it earlier.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QImage>

#include "skin/SkinBitmap.h"

namespace brevak {

class CDlgSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 537;
    static constexpr int kHeight = 423;
    static constexpr int kDurationMs = 3000;

    // `picture` is "Skins\splash.png" as loaded (a null image leaves the window blank);
    // `durationMs` is only shortened by tests.
    explicit CDlgSplash(SkinBitmap picture, int durationMs = kDurationMs,
                        QWidget* parent = nullptr);

    // Shows the window centred on the screen and returns when the timer closed it.
    int exec() override;
    void reject() override;
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SkinBitmap picture_;
    int durationMs_;
    QBasicTimer timer_;
    bool timeUp_ = false;
};

}  // namespace brevak
