#include "platform/qt/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/Trace.h"

namespace brevak {

namespace {

bool IsPrivateFolderOfUser(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

QString UserRuntimeDirectory(QString* why, const QString& fallbackParent)
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && xdg.startsWith('/') && IsPrivateFolderOfUser(xdg))
        return QString::fromLocal8Bit(xdg);

    // Without a runtime folder the fallback lives in /tmp, where anyone may have created the
    // name first: only a real folder of ours with no access for others is used.
    const QByteArray own =
        QFile::encodeName(fallbackParent) + "/brevak-" + QByteArray::number(::getuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST) {
        Trace("Cannot create %s: %s", own.constData(), std::strerror(errno));
        return {};
    }
    struct stat st {};
    if (::lstat(own.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        Trace("Refusing %s: not a folder of this user", own.constData());
        if (why)
            *why = QStringLiteral(
                       "%1 is not a folder of this user, so it cannot hold the lock that "
                       "keeps two copies of the program apart. Remove it, or set "
                       "XDG_RUNTIME_DIR to a private folder of yours.")
                       .arg(QString::fromLocal8Bit(own));
        return {};
    }
    if ((st.st_mode & 077) != 0 && ::chmod(own.constData(), 0700) != 0)
        return {};
    return QString::fromLocal8Bit(own);
}

SingleInstance::SingleInstance(const QString& name, const QString& folder)
{
    QString why;
    const QString dir = folder.isEmpty() ? UserRuntimeDirectory(&why) : folder;
    if (dir.isEmpty()) {
        error_ = why.isEmpty() ? QStringLiteral("no private runtime folder") : why;
        return;
    }
    path_ = QDir(dir).filePath(name);
    const QByteArray native = QFile::encodeName(path_);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        Trace("Cannot open the instance lock %s: %s", native.constData(), std::strerror(errno));
        return;
    }
    // flock belongs to the open file description: it is atomic between racing starts and the
    // kernel releases it when the holder dies, however it dies.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            otherRunning_ = true;
        } else {
            error_ = QString::fromLocal8Bit(std::strerror(err));
        }
        return;
    }
    fd_ = fd;
    // Whoever finds the lock taken can tell who holds it.
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()),
                                            0) != static_cast<ssize_t>(pid.size()))
        Trace("Cannot note the pid in %s", native.constData());
}

int SingleInstance::HolderPid() const
{
    if (!otherRunning_)
        return 0;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine(32).trimmed().toInt();
}

SingleInstance::~SingleInstance()
{
    // The file stays: removing it would let a racing start lock a fresh inode beside ours.
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace brevak
