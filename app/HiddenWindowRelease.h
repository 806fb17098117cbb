// Gives back what only a visible window needs once the main window is out of sight (closed or
// minimised to the tray): the decoded skin images, Qt's pixmap cache and the freed heap. The
// pictures of a restore's first frame are kept packed, so the next restore unpacks rather than
// decodes them; the rest are read again when painted. It also times a restore to its first
// painted frame.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace brevak {

class SkinImages;

class HiddenWindowRelease final : public QObject {
    Q_OBJECT
public:
    // Watches window (borrowed, and the parent); skins is borrowed and outlives it.
    // dropNativeWindow destroys the hidden window's native window and backing store (a
    // window's protected business); the next show makes them again.
    HiddenWindowRelease(QWidget& window, SkinImages& skins, std::function<void()> dropNativeWindow);

    // Releases now (start-up, before the first show; tests).
    void Release();
    // A restore was asked for: the time to its first painted frame is measured and traced.
    // `pictures` are those its first frame draws (see SkinImages::BeginFirstFrame).
    void RestoreRequested(const QStringList& pictures = {});
    // Milliseconds from the last restore request to the end of its first frame.
    std::optional<qint64> LastRestoreMs() const { return lastRestoreMs_; }
    // How many releases ran (tests).
    int Releases() const { return releases_; }

signals:
    void released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OutOfSight() const;
    void ScheduleRelease();

    QWidget& window_;
    SkinImages& skins_;
    std::function<void()> dropNativeWindow_;
    QElapsedTimer restoreClock_;
    bool awaitingFrame_ = false;
    bool releaseQueued_ = false;
    std::optional<qint64> lastRestoreMs_;
    int releases_ = 0;
};

}  // namespace brevak
