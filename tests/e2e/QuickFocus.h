// Focus changes as fast as the desktop takes them, for the tests that several quick changes
// switch once.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <functional>

namespace brevak::e2e {

// Brings each of `targets` to the front with `focus`, one right after the other; the longest
// time between two of them in ms, or -1 when one was refused.
inline qint64 FocusQuickly(const QStringList& targets,
                           const std::function<bool(const QString&)>& focus)
{
    QElapsedTimer t;
    t.start();
    qint64 longestGap = 0, last = 0;
    for (const QString& target : targets) {
        if (!focus(target))
            return -1;
        longestGap = std::max(longestGap, t.elapsed() - last);
        last = t.elapsed();
    }
    return longestGap;
}

// Each change must come before the one before it has settled (300 ms).
inline constexpr qint64 kQuickGapMs = 250;

}  // namespace brevak::e2e
