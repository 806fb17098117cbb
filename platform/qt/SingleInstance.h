// One running main program per user: an flock'ed lock file in the user's runtime folder.
#pragma once

#include <QString>

namespace brevak {

// The per-user folder for locks and sockets: $XDG_RUNTIME_DIR when it is set, absolute and owned
// by this user; otherwise a private folder /tmp/brevak-<uid> (created 0700, refused when another
// user owns it or it is not a real folder). Returns an empty string when neither is usable, with
// the reason and the way out in `why` when the fallback folder is not the user's.
// fallbackParent replaces /tmp in tests.
QString UserRuntimeDirectory(QString* why = nullptr,
                             const QString& fallbackParent = QStringLiteral("/tmp"));

// Holds the lock named `name` in UserRuntimeDirectory() (or in `folder` when given) for as long
// as the object lives. The kernel drops the lock when the process ends, so a crash never blocks
// the next start; several processes racing for it leave exactly one holder.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name, const QString& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object holds the lock; false when another instance does, or when the lock
    // file could not be opened (then error() says why).
    bool IsPrimary() const { return fd_ >= 0; }
    // True when another process holds the lock (as opposed to a lock file that failed to open).
    bool OtherInstanceRunning() const { return otherRunning_; }
    QString error() const { return error_; }
    // The pid the holder noted in the lock file, when another instance holds it (else 0).
    int HolderPid() const;
    QString path() const { return path_; }

private:
    int fd_ = -1;
    bool otherRunning_ = false;
    QString path_;
    QString error_;
};

}  // namespace brevak
