/*
 * Finds skin pictures by name, decodes them into the format they are drawn in, and keeps them in a
 * cache that a change on disk empties. Loading and drawing go through Lookup, which takes a
 * picture from the cache, a background job, a compressed pack or its file, in that order. A show
 * runs BeginFirstFrame, the painting, EndFirstFrame and later ReleaseDecoded, which keeps just the
 * first frame's pictures, packed, for the workers to unpack at the next show. The cache belongs to
 * the object's own thread; the workers get copies.
 */
#include "skin/SkinImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/HeapTrim.h"
#include "platform/Trace.h"
#include "skin/SkinName.h"

namespace brevak {

namespace {

// The entry of dir whose name equals part: exactly when it exists, else without regard to case
// (the first in name order, so the choice is stable).
QString FindEntry(const QString& dir, const QString& part)
{
    // The exact name is tried first, which spares listing the folder for names spelled as on disk.
    const QString exact = dir + QLatin1Char('/') + part;
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    const QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name.compare(part, Qt::CaseInsensitive) == 0) {
            return dir + QLatin1Char('/') + name;
        }
    }
    return {};
}

// The file's picture ready for drawing; null, with the reason in error, when it cannot be read.
// Any thread.
QImage DecodeForDraw(const QString& path, QString* error = nullptr)
{
    QImageReader reader(path);
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        if (error) {
            *error = reader.errorString();
        }
        return {};
    }
    return PremultiplyForDraw(std::move(decoded));
}

}  // namespace

// The alpha channel decides the format here, and DrawLoadedImage later chooses its composition
// mode by it.
QImage PremultiplyForDraw(QImage decoded)
{
    if (decoded.isNull()) {
        return {};
    }
    if (!decoded.hasAlphaChannel()) {
        return std::move(decoded).convertToFormat(QImage::Format_RGB32);
    }
    // Qt's own premultiplication rounds; the skins are drawn with truncating division. Moved
    // in, the decoded pixels are converted in place rather than copied.
    QImage image = std::move(decoded).convertToFormat(QImage::Format_ARGB32);
    // v / 255 for every v up to 255 * 255, without a division.
    const auto by255 = [](quint32 v) { return (v * 32897u) >> 23; };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const quint32 a = p >> 24;
            if (a == 255) {
                continue;  // most of a skin: unchanged
            }
            // Truncates where rounding would go up: alpha 128 and channel 201 give 25728, which is
            // 100.89 times 255 and becomes 100, not 101. The largest product, 65025 * 32897, still
            // fits 32 bits.
            line[x] = (a << 24) | (by255(((p >> 16) & 0xff) * a) << 16) |
                      (by255(((p >> 8) & 0xff) * a) << 8) | by255((p & 0xff) * a);
        }
    }
    // Only the label changes, since the pixels are premultiplied already; a convertToFormat here
    // would multiply by alpha a second time.
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

bool DrawLoadedImage(QPainter& painter, const SkinBitmap& image, int x, int y)
{
    if (image.isNull() || !painter.isActive()) {
        return false;
    }
    const QPainter::CompositionMode before = painter.compositionMode();
    // An opaque picture replaces what lies under it, with no blending. The caller's mode is put
    // back below, so its later painting is unaffected.
    painter.setCompositionMode(image.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                       : QPainter::CompositionMode_Source);
    DrawBitmapAt(painter, QPointF(x, y), image);
    painter.setCompositionMode(before);
    return true;
}

void CopyBitmapRegion(QImage& dest, const QImage& source, int x0, int y0, int x1, int y1)
{
    // A picture that failed to load leaves dest as it was.
    if (source.isNull()) {
        return;
    }
    // The right and bottom edges are exclusive: x0 = 10 and x1 = 30 copy 20 columns, 10 to 29.
    dest = source.copy(x0, y0, x1 - x0, y1 - y0);
}

void CopyBitmapRegion(SkinBitmap& dest, const SkinBitmap& source, int x0, int y0, int x1, int y1)
{
    if (source.isNull()) {
        return;
    }
    dest = source.Copy(QRect(x0, y0, x1 - x0, y1 - y0));
}

SkinImages::SkinImages(const QString& skinDir, QObject* parent)
    : QObject(parent),
      skinDir_(skinDir.isEmpty() ? DefaultSkinDir() : skinDir),
      watcher_(new QFileSystemWatcher(this))
{
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SkinImages::OnDiskChange);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &SkinImages::OnDiskChange);
    WatchTree();
}

SkinImages::~SkinImages()
{
    // The packer hands its packs to this object.
    if (packer_.valid()) {
        // A handover still queued after this wait is discarded by QObject's destructor, so it
        // cannot run on a dead object.
        packer_.wait();
    }
}

QString SkinImages::DefaultSkinDir()
{
    const QStringList dirs = SearchedSkinDirs();
    for (const QString& dir : dirs) {
        if (QFileInfo(dir).isDir()) {
            return dir;
        }
    }
    // With no folder found the first candidate is still named, so that WatchTree can watch its
    // parent until it appears. The list has at least one entry on each path.
    return dirs.first();
}

QStringList SkinImages::SearchedSkinDirs()
{
    const QString fromEnv = qEnvironmentVariable("BREVAK_SKIN_DIR");
    // A folder set in the environment is the only candidate: when it is missing, nothing falls
    // back to the program's folder.
    if (!fromEnv.isEmpty()) {
        return {fromEnv};
    }
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString beside = FindEntry(programDir, QStringLiteral("Skins"));
    QStringList dirs{beside.isEmpty() ? programDir + QStringLiteral("/Skins") : beside};
#ifdef BREVAK_SKINS_FROM_BIN
    dirs.append(QDir::cleanPath(programDir + QStringLiteral("/" BREVAK_SKINS_FROM_BIN)));
#endif
    return dirs;
}

void SkinImages::SetSkinDir(const QString& skinDir)
{
    if (skinDir == skinDir_) {
        return;
    }
    skinDir_ = skinDir;
    // Pictures of the old folder go before the new tree is watched; the new generation also turns
    // away packs still being made from the old one.
    DropCache();
    WatchTree();
}

QString SkinImages::ResolvePath(QStringView name) const
{
    const QStringList parts = SplitSkinName(name);
    if (parts.isEmpty()) {
        return {};
    }
    QString path = skinDir_;
    for (const QString& part : parts) {
        // Each part is looked up in the folder found for the part before it, so a difference in
        // case is tolerated at any depth below skinDir_.
        path = FindEntry(path, part);
        if (path.isEmpty()) {
            return {};
        }
    }
    // A folder can match the last part too; only a file counts as a picture.
    return QFileInfo(path).isFile() ? path : QString();
}

SkinImages::Entry SkinImages::Read(QStringView name) const
{
    Entry entry;
    entry.path = ResolvePath(name);
    // The entry comes back without a path or picture, and Lookup caches it all the same: a missing
    // file is searched for and traced once, not at every paint.
    if (entry.path.isEmpty()) {
        Trace("Skin image not found: %s", name.toString().toLocal8Bit().constData());
        return entry;
    }
    QString error;
    entry.image = DecodeForDraw(entry.path, &error);
    if (entry.image.isNull()) {
        Trace("Skin image unreadable: %s (%s)", entry.path.toLocal8Bit().constData(),
              error.toLocal8Bit().constData());
    }
    return entry;
}

void SkinImages::ReadDense(Entry& entry) const
{
    // Set before anything can fail, so that a missing or rejected twin is not searched for again
    // at each dense lookup.
    entry.denseRead = true;
    if (entry.image.isNull()) {
        return;
    }
    const QFileInfo base(entry.path);
    const QString suffix = base.suffix();
    const QString twinName = suffix.isEmpty()
                                 ? base.fileName() + QStringLiteral("@2x")
                                 : base.completeBaseName() + QStringLiteral("@2x.") + suffix;
    const QString twin = FindEntry(base.absolutePath(), twinName);
    if (twin.isEmpty() || !QFileInfo(twin).isFile()) {
        return;
    }
    QImageReader reader(twin);
    QImage decoded = reader.read();
    // A 100 x 50 picture needs a twin of 200 x 100 pixels. A twin that cannot be decoded has size
    // 0 x 0 and ends here too.
    if (decoded.size() != entry.image.size() * 2) {
        // A twin of another size is another picture: the 1x one is drawn scaled instead.
        Trace("Skin image ignored, not twice the size of its 1x image: %s",
              twin.toLocal8Bit().constData());
        return;
    }
    entry.densePath = twin;
    entry.dense = PremultiplyForDraw(std::move(decoded));
    // At ratio 2 the twin has the same logical size as the 1x picture.
    entry.dense.setDevicePixelRatio(2);
}

// Use the returned entry before the next call: without caching, each lookup overwrites the one
// scratch entry.
const SkinImages::Entry& SkinImages::Lookup(QStringView name, bool dense)
{
    if (!caching_) {
        scratch_ = Read(name);
        if (dense) {
            ReadDense(scratch_);
        }
        return scratch_;
    }
    const QString key = SkinNameKey(SplitSkinName(name));
    // While a first frame is being drawn, each key is noted once, in the order of first use. That
    // order later becomes the order of the workers' jobs.
    if (noting_ && !noted_.contains(key)) {
        noted_.append(key);
    }
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.insert(key, Read(name));
        // Directory watches miss a file rewritten in place; watch the file itself too.
        if (!it->path.isEmpty()) {
            watcher_->addPath(it->path);
        }
    } else if (it->image.isNull() && it->job) {
        // The job is asked before the pack, since an entry being unpacked has both. Take does the
        // work here if no worker has begun it, so the wait is never behind other pictures.
        it->image = it->job->Take();
        it->job.reset();
        if (it->image.isNull() && it->packed.isNull()) {
            // Decoding failed: read again, saying why.
            it->image = Read(name).image;
        }
    } else if (it->image.isNull() && !it->packed.isNull()) {
        it->image = UnpackImage(it->packed);
    }
    // The twin comes after the 1x picture because ReadDense compares their sizes and gives up
    // while the 1x one is null.
    if (dense && !it->denseRead) {
        ReadDense(*it);
        if (!it->densePath.isEmpty()) {
            watcher_->addPath(it->densePath);
        }
    } else if (dense && it->dense.isNull() && it->jobDense) {
        it->dense = it->jobDense->Take();
        it->jobDense.reset();
    } else if (dense && it->dense.isNull() && !it->packedDense.isNull()) {
        it->dense = UnpackImage(it->packedDense);
    }
    return *it;
}

QImage SkinImages::LoadImage(QStringView name)
{
    return Lookup(name, false).image;
}

SkinBitmap SkinImages::BitmapFromImage(QStringView name)
{
    // It is not known yet where the caller will draw the bitmap, so one dense screen is enough to
    // load the twin. DrawSkinImage knows its painter and asks that instead.
    const Entry& entry = Lookup(name, WantsDense());
    // QImage shares its pixels, so the bitmap stays usable after the cache lets the entry go, and
    // keeps that memory in use as long as it lives.
    return SkinBitmap(entry.image, entry.dense);
}

bool SkinImages::DrawSkinImage(QPainter& painter, QStringView name, int x, int y)
{
    if (!painter.isActive()) {
        return false;
    }
    const Entry& entry = Lookup(name, PainterRatio(painter) > 1);
    return DrawLoadedImage(painter, SkinBitmap(entry.image, entry.dense), x, y);
}

bool SkinImages::WantsDense() const
{
    if (alwaysDense_) {
        return true;
    }
    // Without a GUI application there are no screens to ask.
    if (qGuiApp == nullptr) {
        return false;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [](const QScreen* s) { return s->devicePixelRatio() > 1; });
}

void SkinImages::SetAlwaysDense(bool on)
{
    alwaysDense_ = on;
}

QSize SkinImages::MeasureImage(QStringView name)
{
    // A size is taken from the decoded picture or its pack when there is one. Otherwise the file
    // is asked, and the cache is neither filled nor the name noted as drawn.
    if (caching_) {
        const QString key = SkinNameKey(SplitSkinName(name));
        const auto it = cache_.constFind(key);
        if (it != cache_.constEnd() && !it->image.isNull()) {
            return it->image.size();
        }
        if (it != cache_.constEnd() && !it->packed.isNull()) {
            return it->packed.size;
        }
    }
    const QString path = ResolvePath(name);
    if (path.isEmpty()) {
        return {};
    }
    return QImageReader(path).size();
}

void SkinImages::SetCaching(bool on)
{
    caching_ = on;
    // Dropped in both directions: switching caching off frees the pictures, and switching it on
    // starts from the files.
    DropCache();
}

void SkinImages::DropCache()
{
    // A packing run remembers the generation it started with; raising it makes the handover refuse
    // packs of files that may have changed.
    ++generation_;
    cache_.clear();
    // The folders stay watched; the files are watched again as they are read again.
    const QStringList files = watcher_->files();
    // Qt prints a warning when it is given an empty list of paths.
    if (!files.isEmpty()) {
        watcher_->removePaths(files);
    }
}

void SkinImages::BeginFirstFrame(const QStringList& expected)
{
    // Unpacking goes by the list of the previous show, so it comes before noting starts for this
    // one. Clearing the notes also drops those of a frame that never ended.
    StartUnpacking(expected);
    noted_.clear();
    noting_ = true;
}

std::vector<std::pair<QString, QString>> SkinImages::UncachedFiles(const QStringList& names) const
{
    std::vector<std::pair<QString, QString>> files;
    for (const QString& name : names) {
        const QString key = SkinNameKey(SplitSkinName(name));
        // An empty key, a name cached already and a file that does not exist all give an empty
        // path and are left out.
        const QString path = key.isEmpty() || cache_.contains(key) ? QString() : ResolvePath(name);
        if (!path.isEmpty()) {
            files.emplace_back(key, path);
        }
    }
    return files;
}

void SkinImages::StartUnpacking(const QStringList& expected)
{
    // The last batch has to end before its entries are looked at and given new jobs.
    workers_.Wait();
    // Packs being made now are this show's: taken, rather than the same files decoded again.
    WaitForPacking();
    std::vector<std::shared_ptr<PictureJob>> jobs;
    // The entry and the batch share one job, so Lookup and a worker meet at the same object and
    // the work is done once.
    const auto add = [&jobs](std::shared_ptr<PictureJob>& slot, std::function<QImage()> work) {
        slot = std::make_shared<PictureJob>(std::move(work));
        jobs.push_back(slot);
    };
    const bool dense = WantsDense();
    for (const QString& key : std::as_const(firstFrame_)) {
        const auto it = cache_.find(key);
        // A first-frame picture dropped from the cache since then gets no job; Lookup reads its
        // file when it is drawn.
        if (it == cache_.end()) {
            continue;
        }
        // The workers take their own copies of the packs.
        if (it->image.isNull() && !it->packed.isNull() && !it->job) {
            add(it->job, [packed = it->packed] { return UnpackImage(packed); });
        }
        if (dense && it->dense.isNull() && !it->packedDense.isNull() && !it->jobDense) {
            add(it->jobDense, [packed = it->packedDense] { return UnpackImage(packed); });
        }
    }
    // Nothing was packed yet (the first show): the files are decoded instead.
    if (firstFrame_.isEmpty() && caching_) {
        for (const auto& [key, path] : UncachedFiles(expected)) {
            Entry entry;
            entry.path = path;
            watcher_->addPath(path);
            // The job holds its own copy of the path, as the entry moves into the cache on the
            // next line. Jobs touch only what they captured, so the workers need no lock on
            // cache_.
            add(entry.job, [path = entry.path] { return DecodeForDraw(path); });
            cache_.insert(key, std::move(entry));
        }
    }
    workers_.Run(std::move(jobs));
}

void SkinImages::EndFirstFrame()
{
    // A frame that drew no picture leaves the last list; one never ended (the window hid
    // first) is dropped by the release.
    if (noting_ && !noted_.isEmpty()) {
        // The new list replaces the old one whole, including names that PackAhead had put there as
        // a guess.
        firstFrame_ = noted_;
    }
    noting_ = false;
}

void SkinImages::ReleaseDecoded()
{
    noting_ = false;
    // Pictures still being made would outlive the release.
    workers_.Wait();
    QStringList unwatched;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // Pictures drawn only after the first frame are forgotten, with their file watches, and
        // read from disk when next needed.
        if (!firstFrame_.contains(it.key())) {
            for (const QString& path : {it->path, it->densePath}) {
                if (!path.isEmpty()) {
                    unwatched.append(path);
                }
            }
            it = cache_.erase(it);
            continue;
        }
        // Packed once, when first released; the pack stays valid until the files change.
        if (it->packed.isNull()) {
            // PackImage gives a null pack for a null picture, so an entry without a twin simply
            // stays without one.
            it->packed = PackImage(it->image);
        }
        if (it->packedDense.isNull()) {
            it->packedDense = PackImage(it->dense);
        }
        // Only after packing may the pixels go; from here Lookup restores them from the pack.
        it->image = QImage();
        it->dense = QImage();
        it->job.reset();
        it->jobDense.reset();
        ++it;
    }
    // A file a kept name resolves to stays watched, whatever other name also read it.
    for (const Entry& kept : std::as_const(cache_)) {
        unwatched.removeAll(kept.path);
        unwatched.removeAll(kept.densePath);
    }
    if (!unwatched.isEmpty()) {
        watcher_->removePaths(unwatched);
    }
}

void SkinImages::PackAhead(const QStringList& names)
{
    // Once a show has recorded its pictures, ReleaseDecoded keeps their packs and guessing ahead
    // has no use.
    if (!caching_ || !firstFrame_.isEmpty()) {
        return;
    }
    // Packs of an earlier run are handed over first, so that UncachedFiles leaves out the names
    // they brought.
    WaitForPacking();
    std::vector<std::pair<QString, QString>> files = UncachedFiles(names);
    if (files.empty()) {
        return;
    }
    packer_ =
        std::async(std::launch::async, [this, files = std::move(files), generation = generation_] {
            auto packs = std::make_shared<std::vector<std::pair<QString, Entry>>>();
            for (const auto& [key, path] : files) {
                Entry entry;
                entry.path = path;
                // The decoded picture dies at the end of this statement, so the worker holds one
                // at a time and only the packs add up.
                entry.packed = PackImage(DecodeForDraw(path));
                // A file that failed gets no entry; Lookup then reads it itself and traces the
                // reason.
                if (!entry.packed.isNull()) {
                    packs->emplace_back(key, std::move(entry));
                }
            }
            // Handed over on the UI thread, which owns the cache.
            QMetaObject::invokeMethod(
                this,
                [this, packs, generation] {
                    // The files changed meanwhile, or a show came first and drew its own.
                    if (generation != generation_ || !firstFrame_.isEmpty()) {
                        return;
                    }
                    for (auto& [key, entry] : *packs) {
                        // A name read meanwhile, or given twice, keeps the entry it has.
                        if (!cache_.contains(key)) {
                            watcher_->addPath(entry.path);
                            // Listed as first-frame pictures, the packs are unpacked by the next
                            // StartUnpacking and survive ReleaseDecoded until a real first frame
                            // replaces the list.
                            firstFrame_.append(key);
                            cache_.insert(key, std::move(entry));
                        }
                    }
                    packs->clear();
                    // What decoding took on the worker's heap goes back, as after a release.
                    ReturnFreeHeapToSystem();
                },
                Qt::QueuedConnection);
        });
}

void SkinImages::WaitForPacking()
{
    if (packer_.valid()) {
        packer_.wait();
    }
    // The worker only queued its handover, which would otherwise wait for the event loop.
    // Delivering it now puts the packs in the cache before the caller goes on; Qt allows this only
    // on the object's own thread.
    if (QThread::currentThread() == thread()) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

int SkinImages::DecodedCount() const
{
    // Counts entries, not pictures: a 1x picture and its twin together make one.
    return static_cast<int>(std::count_if(cache_.begin(), cache_.end(), [](const Entry& e) {
        return !e.image.isNull() || !e.dense.isNull();
    }));
}

int SkinImages::PackedCount() const
{
    return static_cast<int>(std::count_if(cache_.begin(), cache_.end(), [](const Entry& e) {
        return !e.packed.isNull() || !e.packedDense.isNull();
    }));
}

void SkinImages::Forget(QStringView name)
{
    // Only the cache entry and its watches go. Bitmaps handed out keep their pixels, and the next
    // lookup reads the file anew.
    const auto it = cache_.constFind(SkinNameKey(SplitSkinName(name)));
    if (it == cache_.constEnd()) {
        return;
    }
    for (const QString& path : {it->path, it->densePath}) {
        if (!path.isEmpty()) {
            watcher_->removePath(path);
        }
    }
    cache_.erase(it);
}

// Builds the watches from nothing, file watches included, so a cache with entries must be dropped
// first: Lookup watches a picture's file only when it takes the entry in.
void SkinImages::WatchTree()
{
    const QStringList old = watcher_->directories() + watcher_->files();
    if (!old.isEmpty()) {
        watcher_->removePaths(old);
    }
    QStringList dirs;
    if (QFileInfo(skinDir_).isDir()) {
        // The iterator gives the folders below skinDir_ but not skinDir_ itself. Each must be
        // listed, since a watch on a folder does not reach into its subfolders.
        dirs.append(skinDir_);
        QDirIterator it(skinDir_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            dirs.append(it.next());
        }
    } else {
        // Notice the skin folder when it appears.
        const QString parent = QFileInfo(skinDir_).absolutePath();
        if (QFileInfo(parent).isDir()) {
            dirs.append(parent);
        }
    }
    if (!dirs.isEmpty()) {
        watcher_->addPaths(dirs);
    }
}

void SkinImages::OnDiskChange()
{
    // Any change empties the whole cache, and the tree is walked again to pick up new folders. The
    // signal comes last, so listeners that redraw at once get the new files.
    DropCache();
    WatchTree();
    emit SkinsChanged();
}

}  // namespace brevak
