// The real program that follows the application in front, as the desktop tests see it: its
// current line and backend through brevakctl, its switches in its trace, its uploads in the wire
// log, and the lines and rules they start from.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "E2eSupport.h"

namespace brevak::e2e {

// The current line as brevakctl profiles marks it; 0 when it could not be read.
inline int CurrentLine(E2eSession& s)
{
    QByteArray out;
    if (s.Ctl({"profiles", "--json"}, &out) != 0)
        return 0;
    return QJsonDocument::fromJson(out).object().value("current").toInt();
}

// The switches the program's trace has told of so far.
inline int Switches(E2eSession& s)
{
    return int(s.ProgramStderr().count("switching to profile line"));
}

// The transfers to the 10800 mouse in the wire log so far.
inline int Uploads(const E2eSession& s)
{
    return int(s.WireLines("set_feature", {}, "10800").size());
}

// brevakctl apps --json's backend and its state as "word: state".
inline QString Backend(E2eSession& s)
{
    QByteArray out;
    s.Ctl({"apps", "--json"}, &out);
    const QJsonObject apps = QJsonDocument::fromJson(out).object();
    const QString status = apps.value("backendStatus").toString();
    return apps.value("backend").toString() + (status.isEmpty() ? "" : ": " + status);
}

// Before the program starts: lines 2 and 3 with stage 1 at 800 and 1600 DPI (so that each
// switch has something to send), line 1 current. False when brevakctl refused a step.
inline bool PrepareFollowedLines(E2eSession& s)
{
    for (const char* line : {"2", "3"})
        if (s.Ctl({"switch", line}) != 0 ||
            s.Ctl({"set", "dpi", "1", line == QLatin1String("2") ? "800" : "1600"}) != 0)
            return false;
    return s.Ctl({"switch", "1"}) == 0;
}

// The rules alpha -> 2 and beta -> 3, and line 1 for applications without one, set through the
// running program. False when brevakctl refused one.
inline bool SetAlphaBetaRules(E2eSession& s)
{
    return s.Ctl({"apps", "set", "alpha", "2"}) == 0 && s.Ctl({"apps", "set", "beta", "3"}) == 0 &&
           s.Ctl({"apps", "default", "1"}) == 0;
}

}  // namespace brevak::e2e
