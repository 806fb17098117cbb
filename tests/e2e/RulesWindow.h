// The rules window ("Profiles for applications") of the running program, opened as a user
// opens it: from the tray menu, the item above Exit.
#pragma once

#include <QRegularExpression>
#include <QTest>

#include "E2eSupport.h"

namespace brevak::e2e {

struct RulesWindowSeen {
    unsigned long window = 0;  // 0 when it did not open
    QStringList offered;       // the applications its list offers, as the program traced them
    QImage picture;
};

// Opens the rules window through the tray (the program runs with BREVAK_TRACE=1), reads what it
// offers, grabs it and closes it again with Escape.
inline RulesWindowSeen OpenRulesWindow(E2eSession& session, unsigned long trayWindow)
{
    RulesWindowSeen seen;
    const qsizetype traced = session.ProgramStderr().count("Rules window: ");
    ChooseTrayItem(session, trayWindow, 1);
    seen.window = session.WaitForWindow(QStringLiteral("^Profiles for applications$"), 15000);
    if (!seen.window ||
        !QTest::qWaitFor([&] { return session.ProgramStderr().count("Rules window: ") > traced; },
                         5000))
        return seen;
    const QList<QByteArray> lines = session.ProgramStderr().split('\n');
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const qsizetype at = line->indexOf("applications offered: ");
        if (at < 0)
            continue;
        const QString list = QString::fromUtf8(line->mid(at + 22));
        if (!list.isEmpty())
            seen.offered = list.split(QStringLiteral(", "));
        break;
    }
    E2eSession::Settle(300);
    seen.picture = session.GrabWindow(seen.window);
    session.Key(QStringLiteral("Escape"));
    return seen;
}

}  // namespace brevak::e2e
