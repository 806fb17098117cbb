// The kills of a test that kills a program at each file event of one piece of work, one run a
// kill, shared among the shards that run side by side: which are this shard's, what each left,
// and whether together they did their work.
#pragma once

#include <QString>
#include <QStringList>

#include "FolderStates.h"
#include "TestShard.h"

namespace brevak::e2e {

class KillTally {
public:
    // `before` and `after`: the folder before the work and after it ran whole, in `events`.
    KillTally(const FolderState& before, const FolderState& after, int events)
        : before_(before), after_(after), events_(events), shard_(CurrentShard())
    {
    }

    // Whether the kill at event `n` (1..events) is this shard's.
    bool Takes(int n) const { return shard_.Takes(n - 1); }

    // Notes what the kill at event `n` left in `folder` (before anything else starts on it); the
    // words that name this kill in a failure.
    QString Killed(int n, const QString& folder)
    {
        const QStringList left = WritesInProgress(folder);
        interrupted_ += left.isEmpty() ? 0 : 1;
        return QStringLiteral("kill at event %1 of %2, leaving [%3]")
            .arg(n)
            .arg(events_)
            .arg(left.join(' '));
    }

    // Counts the folder as the next start left it; "" when it is the one before or the one
    // after, otherwise what differs from each.
    QString Settled(const FolderState& now)
    {
        old_ += now == before_ ? 1 : 0;
        complete_ += now == after_ ? 1 : 0;
        if (now == before_ || now == after_)
            return {};
        return QStringLiteral("differs from before in [%1], from after in [%2]")
            .arg(FolderDifference(before_, now).join(' '), FolderDifference(after_, now).join(' '));
    }

    // "" when the kills did their work: some inside a write, the old folder back after the first
    // event (nothing is decided before it), the new one after the last.
    QString Missing() const
    {
        if (interrupted_ == 0)
            return QStringLiteral("no kill landed inside a write");
        if (shard_.Takes(0) && old_ == 0)
            return QStringLiteral("no kill gave the old folder");
        if (shard_.Takes(events_ - 1) && complete_ == 0)
            return QStringLiteral("no kill gave the new folder");
        return {};
    }
    QString Summary() const
    {
        return QStringLiteral(
                   "%1 file events; this shard's kills: %2 inside a write, %3 gave the "
                   "old folder, %4 the new")
            .arg(events_)
            .arg(interrupted_)
            .arg(old_)
            .arg(complete_);
    }

private:
    FolderState before_, after_;
    int events_ = 0;
    TestShard shard_;
    int interrupted_ = 0, old_ = 0, complete_ = 0;
};

}  // namespace brevak::e2e
