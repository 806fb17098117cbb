// The profile list's Load and Save dialogs in the real program: opened from the selected line's
// context menu, answered by typing a path.
#pragma once

#include <QFile>
#include <QTest>

#include "E2eSupport.h"
#include "ProfileListPoints.h"

namespace brevak::e2e {

// Below the lines of the list, where a right press opens the selected line's context menu.
inline constexpr QPoint kProfileListMiddle = kProfileListAt + QPoint(130, 300);

// The entries of that menu, counted as presses of Down from its top.
enum class ProfileListEntry { Delete = 1, Edit, Copy, Load, Save };

// Picks `entry` from the selected line's context menu and waits for the dialog it opens; 0 when
// none came.
inline unsigned long OpenProfileFileDialog(E2eSession& session, ProfileListEntry entry)
{
    session.ClickAt(kProfileListMiddle, 3);
    E2eSession::Settle(300);
    const QList<unsigned long> before = session.VisibleTopLevels();
    for (int i = 0; i < static_cast<int>(entry); ++i) session.Key(QStringLiteral("Down"));
    session.Key(QStringLiteral("Return"));
    unsigned long dialog = 0;
    const bool came = QTest::qWaitFor(
        [&] {
            for (unsigned long w : session.VisibleTopLevels())
                if (!before.contains(w))
                    dialog = w;
            return dialog != 0;
        },
        10000);
    E2eSession::Settle(500);
    return came ? dialog : 0;
}

// Types `path` over the dialog's file name and takes it; whether the dialog went.
inline bool AnswerFileDialog(E2eSession& session, unsigned long dialog, const QString& path)
{
    session.Key(QStringLiteral("ctrl+a"));
    session.Type(path);
    session.Key(QStringLiteral("Return"));
    return QTest::qWaitFor([&] { return !session.VisibleTopLevels().contains(dialog); }, 10000);
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace brevak::e2e
