// A real AT-SPI client (tests/e2e/atspi_walker.py over pyatspi) beside the program of an
// E2eSession: the accessibility bus comes from at-spi-bus-launcher on the test's own session
// bus, and the program exposes its windows with QT_LINUX_ACCESSIBILITY_ALWAYS_ON.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <functional>
#include <memory>

#include "../app/PrivateSessionBus.h"
#include "e2e/E2eSupport.h"

namespace brevak::e2e {

// One node of the tree as the client sees it.
struct AtspiNode {
    QString path;  // "0/3/1": indices from the application
    QString role;  // "push button", "slider", ...
    QString name;
    QString description;
    QStringList states;
    QStringList actions;
    bool hasValue = false;
    double current = 0, minimum = 0, maximum = 0, step = 0;
    QRect extents;  // on the screen

    bool Has(const QString& state) const { return states.contains(state); }
    // Shown on the screen and meant to be operated: a role a user acts on.
    bool Interactive() const;
};

class AtspiClient {
public:
    // Sets the session's environment for accessibility (its own bus); call before starting
    // the program. Error() says why when it could not.
    explicit AtspiClient(E2eSession& session);
    ~AtspiClient();

    QString Error() const { return error_; }

    // The program's whole tree; empty when the client could not read it.
    QList<AtspiNode> Tree();
    // Waits up to timeoutMs until the tree has a node that `match` accepts; that node.
    std::optional<AtspiNode> WaitFor(const std::function<bool(const AtspiNode&)>& match,
                                     int timeoutMs = 15000);
    std::optional<AtspiNode> WaitForNamed(const QString& role, const QString& name,
                                          int timeoutMs = 15000);
    bool Action(const AtspiNode& node, const QString& action);
    bool SetValue(const AtspiNode& node, double value);
    // The items of the popup menu that last had a focused item (a popup is no child of the
    // application: the client finds it by its focus events); paths are the item indices.
    QList<AtspiNode> Menu();
    bool MenuAction(const AtspiNode& item, const QString& action);
    // The events seen since the last call: "type|role|name|text|detail1".
    QStringList Events();
    // From now on the client notes each window of the program as it shows, also between calls;
    // Watched() gives the windows noted so far (paths empty), each once.
    bool Watch();
    QList<AtspiNode> Watched();

private:
    QJsonValue Run(const QString& command);

    E2eSession& session_;
    std::unique_ptr<brevak::test::PrivateSessionBus> bus_;
    QProcess walker_;
    QString error_;
};

// Sets the language of the session's profiles ("DE") in their text files; the program must not
// be running. False when no text file was there to change.
bool SetProfileLanguage(E2eSession& session, const QString& language);
// A fresh session with the client beside it and the program started, in `language` ("EN",
// "DE"); false with `error` when any of them could not be had.
bool StartWithClient(std::unique_ptr<E2eSession>& session, std::unique_ptr<AtspiClient>& client,
                     const QString& language, QString& error);
// Opens the section header named `header` through its action, unless it is open; true when it
// is then.
bool OpenSection(AtspiClient& client, const QString& header);

}  // namespace brevak::e2e
