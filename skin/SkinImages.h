// Loads the PNG skin images by the names the windows use, caches them decoded, and draws them
// with their transparency.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

class QFileSystemWatcher;
class QPainter;

namespace brevak {

// Premultiplies every pixel of an image with alpha (c * a / 255, integer division) into
// Format_ARGB32_Premultiplied; an image without alpha becomes Format_RGB32 unchanged.
QImage PremultiplyForDraw(const QImage& decoded);

// Draws an image prepared by PremultiplyForDraw at (x, y), natural size: blended by its per-pixel
// alpha when it has one, copied otherwise. False, drawing nothing, for a null image or an
// inactive painter.
bool DrawLoadedImage(QPainter& painter, const QImage& image, int x, int y);

// Replaces dest by the region (x0, y0)-(x1, y1) of source, copied 1:1. A null source leaves dest
// unchanged; pixels outside the source come out transparent black.
void CopyBitmapRegion(QImage& dest, const QImage& source, int x0, int y0, int x1, int y1);

// The skin folder of one program run. Names are resolved below the skin folder on a
// case-sensitive file system by matching each folder and file name without regard to case.
// Decoded images are kept until anything in the skin folder tree changes on disk, so a removed or
// replaced file shows at the next paint. UI thread only.
class SkinImages : public QObject {
    Q_OBJECT
public:
    // An empty skinDir means DefaultSkinDir().
    explicit SkinImages(const QString& skinDir = {}, QObject* parent = nullptr);
    ~SkinImages() override;

    // The first of SearchedSkinDirs() that exists; the first of them when none does.
    static QString DefaultSkinDir();
    // Where the skins are looked for: BREVAK_SKIN_DIR alone when set; else the "Skins" folder
    // (any case) beside the program (a build folder), then the installed set relative to the
    // program's folder, so an unpacked package finds its own.
    static QStringList SearchedSkinDirs();

    QString SkinDir() const { return skinDir_; }
    void SetSkinDir(const QString& skinDir);

    // Absolute path of the existing file a name refers to; empty when there is none.
    QString ResolvePath(QStringView name) const;

    // The image ready for drawing (see PremultiplyForDraw); null when the file is missing or
    // cannot be decoded. Also the source for CopyBitmapRegion.
    QImage LoadImage(QStringView name);
    // The same image, named as the windows' surfaces and region sources call it.
    QImage BitmapFromImage(QStringView name) { return LoadImage(name); }

    // Draws the named image at (x, y); false, drawing nothing, when it cannot be loaded or the
    // painter is not active.
    bool DrawSkinImage(QPainter& painter, QStringView name, int x, int y);

    // Size in pixels without decoding the pixels; invalid when the file is missing or unreadable.
    QSize MeasureImage(QStringView name);

    // With caching off every LoadImage reads the file again (kept for comparison in benchmarks).
    void SetCaching(bool on);
    bool Caching() const { return caching_; }

    // Forgets every decoded image and resolved path.
    void DropCache();

signals:
    // Something in the skin folder tree changed on disk; the cache has been dropped.
    void SkinsChanged();

private:
    struct Entry {
        QString path;
        QImage image;
    };
    const Entry& Lookup(QStringView name);
    Entry Read(QStringView name) const;
    void WatchTree();
    void OnDiskChange();

    QString skinDir_;
    bool caching_ = true;
    QHash<QString, Entry> cache_;
    QFileSystemWatcher* watcher_ = nullptr;
    Entry scratch_;
};

}  // namespace brevak
