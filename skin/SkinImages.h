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
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "skin/PackedImage.h"
#include "skin/PictureJobs.h"
#include "skin/SkinBitmap.h"

class QFileSystemWatcher;
class QPainter;

namespace brevak {

// Premultiplies every pixel of an image with alpha (c * a / 255, integer division) into
// Format_ARGB32_Premultiplied; an image without alpha becomes Format_RGB32 unchanged.
QImage PremultiplyForDraw(QImage decoded);

// Draws an image prepared by PremultiplyForDraw at (x, y), at its logical size with the picture
// that suits the painter's device: blended by its per-pixel alpha when it has one, copied
// otherwise. False, drawing nothing, for a null image or an inactive painter.
bool DrawLoadedImage(QPainter& painter, const SkinBitmap& image, int x, int y);

// Replaces dest by the region (x0, y0)-(x1, y1) of source, copied 1:1. A null source leaves dest
// unchanged; pixels outside the source come out transparent black.
void CopyBitmapRegion(QImage& dest, const QImage& source, int x0, int y0, int x1, int y1);
// The same for both densities (the region in logical pixels).
void CopyBitmapRegion(SkinBitmap& dest, const SkinBitmap& source, int x0, int y0, int x1, int y1);

// The skin folder of one program run. Names are resolved below the skin folder on a
// case-sensitive file system by matching each folder and file name without regard to case.
// Every image may have a 2x twin beside it ("name@2x.png", exactly twice the size), drawn on
// screens with a device pixel ratio above 1; without one the 1x image is drawn scaled.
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

    // The 1x image ready for drawing (see PremultiplyForDraw); null when the file is missing or
    // cannot be decoded.
    QImage LoadImage(QStringView name);
    // The image with its 2x twin, for windows that keep it (surfaces, region sources). The twin
    // is read only while a screen with a ratio above 1 is attached, so 1x desktops pay nothing.
    SkinBitmap BitmapFromImage(QStringView name);

    // Draws the named image at (x, y) at its logical size, from the twin when the painter's
    // device has a ratio above 1; false, drawing nothing, when it cannot be loaded or the painter
    // is not active.
    bool DrawSkinImage(QPainter& painter, QStringView name, int x, int y);

    // Whether held bitmaps carry their 2x twin: some screen has a ratio above 1, or forced.
    bool WantsDense() const;
    // Forces the twins in (tests; a window that knows it will move to a dense screen).
    void SetAlwaysDense(bool on);

    // Size in pixels without decoding the pixels; invalid when the file is missing or unreadable.
    QSize MeasureImage(QStringView name);

    // With caching off every LoadImage reads the file again (kept for comparison in benchmarks).
    void SetCaching(bool on);
    bool Caching() const { return caching_; }

    // Forgets every decoded image and resolved path; what windows still hold stays theirs.
    void DropCache();
    // Notes the names looked up until EndFirstFrame: the pictures a restored window's first
    // frame needs. The pictures the last first frame drew are unpacked meanwhile on worker
    // threads, while the window does its own work of showing; before any first frame was drawn,
    // the `expected` ones are decoded there instead.
    void BeginFirstFrame(const QStringList& expected = {});
    void EndFirstFrame();
    // Forgets every decoded image, as DropCache, but keeps the last ended first frame's pictures
    // packed (compressed in memory), so the next restore unpacks them instead of decoding files.
    void ReleaseDecoded();
    // Packs the named pictures on a worker thread, as a release would have after a first frame
    // that drew them, so that a first show unpacks them too (a window that never showed).
    void PackAhead(const QStringList& names);
    // Until a PackAhead has handed its packs over (tests).
    void WaitForPacking();
    // Forgets one image (a picture shown once, like the splash).
    void Forget(QStringView name);
    // How many names the cache holds (tests).
    int CachedCount() const { return static_cast<int>(cache_.size()); }
    // How many hold decoded pixels, and how many only packed ones (tests).
    int DecodedCount() const;
    int PackedCount() const;

signals:
    // Something in the skin folder tree changed on disk; the cache has been dropped.
    void SkinsChanged();

private:
    struct Entry {
        QString path;
        QImage image;
        QString densePath;
        QImage dense;
        bool denseRead = false;
        PackedImage packed;
        PackedImage packedDense;
        // Being unpacked or decoded by the workers.
        std::shared_ptr<PictureJob> job;
        std::shared_ptr<PictureJob> jobDense;
    };
    void StartUnpacking(const QStringList& expected);
    // The key and file of each name that resolves and is not cached yet.
    std::vector<std::pair<QString, QString>> UncachedFiles(const QStringList& names) const;
    const Entry& Lookup(QStringView name, bool dense);
    Entry Read(QStringView name) const;
    void ReadDense(Entry& entry) const;
    void WatchTree();
    void OnDiskChange();

    QString skinDir_;
    bool caching_ = true;
    bool alwaysDense_ = false;
    QHash<QString, Entry> cache_;
    // In the order the frame drew them, which is the order they are unpacked in.
    QStringList firstFrame_;
    QStringList noted_;
    PictureWorkers workers_;
    std::future<void> packer_;
    // Counts the cache's drops: packs made from the files before a drop are stale.
    quint64 generation_ = 0;
    bool noting_ = false;
    QFileSystemWatcher* watcher_ = nullptr;
    Entry scratch_;
};

}  // namespace brevak
