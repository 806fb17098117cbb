// The program's other windows through a real AT-SPI client (pyatspi on the accessibility bus of
// the test's own session bus): the key-assignment dialog, the macro manager and the dialogs it
// leads to, the splash, the tray menu and the boxes that start-up may show. Each is named, its
// controls are objects with names, and its task is done with the keyboard and AT-SPI actions
// alone.
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

#include "e2e/AtspiSupport.h"
#include "e2e/E2eSupport.h"
#include "e2e/TrayHost.h"

using brevak::e2e::AtspiClient;
using brevak::e2e::AtspiNode;
using brevak::e2e::E2eSession;

namespace {

// The texts a window shows in one language.
struct KeyDialogTexts {
    const char* language;
    const char* menuItem;  // the button menu's item that opens the dialog
    const char* title;
    const char* ok;
    const char* cancel;
    const char* close;
    const char* prompt;
    const char* dropdown;  // button 2's drop-down, before and after
    const char* assigned;
    const char* apply;
};

const KeyDialogTexts kKeyDialog[] = {
    {"EN", "Assign Keyboard Key", "Assign a key", "Ok", "Cancel", "Close", "Please assign a key",
     "Button 2: Menu", "Button 2: Assign Keyboard Key-B", "Apply"},
    // The German labels live in a section of their own that this profile, made in English,
    // lacks: the drop-down then says only its number.
    {"DE", "Keyboard-Taste zuweisen +", "Taste zuweisen", "OK", "Abbrechen", "Schließen",
     "Bitte wählen Sie eine Taste aus.", "Taste 2", "Taste 2: Keyboard-Taste zuweisen +-B",
     "Übernehmen"},
};

QJsonObject ShowJson(E2eSession& session)
{
    QByteArray out;
    if (session.Ctl({"show", "--json"}, &out) != 0)
        return {};
    return QJsonDocument::fromJson(out).object().value("view").toObject();
}

QString ButtonFunction(E2eSession& session, int button)
{
    return ShowJson(session)
        .value("buttons")
        .toArray()
        .at(button)
        .toObject()
        .value("function")
        .toString();
}

bool IsTopLevel(const AtspiNode& n)
{
    return !n.path.contains('/');
}

bool Inside(const AtspiNode& n, const AtspiNode& window)
{
    return n.path.startsWith(window.path + '/');
}

// "role 'name' states" for each node inside `window`, for a failure's message.
QString Listing(const QList<AtspiNode>& tree, const AtspiNode& window)
{
    QStringList lines;
    for (const AtspiNode& n : tree)
        if (Inside(n, window))
            lines << QStringLiteral("%1 '%2' %3").arg(n.role, n.name, n.states.join(','));
    return lines.join('\n');
}

}  // namespace

class AccessibilityWindowsE2eTest : public QObject {
    Q_OBJECT

private:
    bool Start(const QString& language = QStringLiteral("EN"))
    {
        return brevak::e2e::StartWithClient(session_, client_, language, error_);
    }

    std::optional<AtspiNode> Named(const QString& role, const QString& name)
    {
        return client_->WaitForNamed(role, name);
    }

    // The shown top-level window named `title`.
    std::optional<AtspiNode> Window(const QString& title)
    {
        return client_->WaitFor(
            [&](const AtspiNode& n) { return IsTopLevel(n) && n.name == title && n.Has("showing"); });
    }

    // Presses the macro manager's OK and reads back what it saved: the macros of
    // `brevakctl macros --json`, empty (with the reason in error_) when that fails.
    QJsonArray SaveMacros(const AtspiNode& manager)
    {
        const auto ok = In(manager, "push button", "OK");
        if (!ok || !client_->Action(*ok, "Press") || !Gone("Macro Manager")) {
            error_ = QStringLiteral("the macro manager did not take its OK");
            return {};
        }
        QByteArray out;
        if (session_->Ctl({"macros", "--json"}, &out) != 0) {
            error_ = QString::fromUtf8(out);
            return {};
        }
        error_ = QString::fromUtf8(out);
        return QJsonDocument::fromJson(out).object().value("macros").toArray();
    }

    // Waits until no shown top-level window is named `title`.
    bool Gone(const QString& title)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<AtspiNode> now = client_->Tree();
                return std::none_of(now.begin(), now.end(), [&](const AtspiNode& n) {
                    return IsTopLevel(n) && n.name == title && n.Has("showing");
                });
            },
            15000);
    }

    // The node inside `window` of `role` named `name`, waited for.
    std::optional<AtspiNode> In(const AtspiNode& window, const QString& role, const QString& name)
    {
        return client_->WaitFor([&](const AtspiNode& n) {
            return Inside(n, window) && n.role == role && n.name == name && n.Has("showing");
        });
    }

    // The names of the shown nodes of `role`, for a failure's message.
    QString Shown(const QString& role)
    {
        QStringList names;
        for (const AtspiNode& n : client_->Tree())
            if (n.role == role && n.Has("showing"))
                names << n.name;
        return names.join(", ");
    }

    bool Open(const QString& header) { return brevak::e2e::OpenSection(*client_, header); }

    // The items of the popup menu that just opened; a popup is found by its focused item, and
    // Down gives it one.
    QList<AtspiNode> OpenedMenu()
    {
        QList<AtspiNode> items;
        const bool found = QTest::qWaitFor(
            [&] {
                session_->Key("Down");
                items = client_->Menu();
                return !items.isEmpty();
            },
            15000);
        return found ? items : QList<AtspiNode>();
    }

    // Opens `dropdown`'s function menu through ShowMenu and presses its item `item`.
    bool ChooseFromButtonMenu(const QString& dropdown, const QString& item)
    {
        const auto node = Named("push button", dropdown);
        if (!node || !client_->Action(*node, "ShowMenu"))
            return false;
        const QList<AtspiNode> items = OpenedMenu();
        const auto chosen = std::find_if(items.begin(), items.end(),
                                         [&](const AtspiNode& n) { return n.name == item; });
        return chosen != items.end() && client_->MenuAction(*chosen, "Press");
    }

    // The macro manager opened from its header, with "Macro_1" made by its New; the window.
    std::optional<AtspiNode> OpenManagerWithNewMacro()
    {
        const auto header = Named("push button", "Macro Manager");
        if (!header || !client_->Action(*header, "Press"))
            return std::nullopt;
        const auto manager = Window("Macro Manager");
        if (!manager)
            return std::nullopt;
        const auto newButton = In(*manager, "push button", "New");
        if (!newButton || !client_->Action(*newButton, "Press") ||
            !In(*manager, "list item", "Macro_1"))
            return std::nullopt;
        return manager;
    }

    // The names of what took the focus, in order, over `presses` Tabs: "role name" of each
    // focus event, the windows and panels that hold the focused control left out.
    QStringList TabRound(int presses)
    {
        client_->Events();
        for (int i = 0; i < presses; ++i) {
            session_->Key("Tab");
            E2eSession::Settle(60);
        }
        E2eSession::Settle(500);
        QStringList visited;
        for (const QString& e : client_->Events()) {
            const QStringList f = e.split('|');
            if (f.at(0).startsWith("object:state-changed:focused") && f.at(4) == "1" &&
                f.at(1) != QLatin1String("panel") && f.at(1) != QLatin1String("dialog"))
                visited << f.at(1) + ' ' + f.at(2);
        }
        return visited;
    }

    // Two whole rounds of `expected` in `visited`, each beginning with expected's first stop.
    static QString TwoRounds(const QStringList& visited, const QStringList& expected)
    {
        const qsizetype at = visited.indexOf(expected.front());
        if (at < 0 || visited.mid(at, expected.size()) != expected ||
            visited.mid(at + expected.size(), expected.size()) != expected)
            return QStringLiteral("visited: ") + visited.join(", ");
        return {};
    }

    std::unique_ptr<E2eSession> session_;
    std::unique_ptr<AtspiClient> client_;
    QString error_;

private slots:
    // Each test function is one shard's: the shards run side by side.
    void init()
    {
        BREVAK_SKIP_OTHER_SHARDS();
    }
    void cleanup()
    {
        client_.reset();
        session_.reset();
        error_.clear();
    }

    // The tables come first, so that the test functions follow each other and each shard
    // takes one.
    void keyAssignedThroughTheDialog_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kKeyDialog)); ++i)
            QTest::newRow(kKeyDialog[i].language) << i;
    }
    void startupBoxFocusedOnItsButton_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");  // empty: a folder instead of the file
        QTest::newRow("short record") << "config0.bin" << QByteArray(100, '\1');
        QTest::newRow("unknown language")
            << "str0.ini" << QByteArray("[Skins]\r\nLan=XX\r\n[Profile]\r\nIsDefault=Y\r\n");
        QTest::newRow("unreadable macro file") << "record.ini" << QByteArray();
    }

    // A key given to a button through the key-assignment dialog, without the pointer: the
    // dialog opens from the button's menu, is named, says what it asks, takes a typed key and
    // its Ok action; Apply's action sends the key.
    void keyAssignedThroughTheDialog()
    {
        QFETCH(int, row);
        const KeyDialogTexts& t = kKeyDialog[row];
        const auto u = [](const char* s) { return QString::fromUtf8(s); };
        if (!Start(u(t.language)))
            QFAIL(qPrintable(error_));
        QVERIFY(Open(row == 0 ? "Button Assignment" : "Tastenbelegung"));
        QVERIFY2(ChooseFromButtonMenu(u(t.dropdown), u(t.menuItem)), qPrintable(client_->Error()));
        const auto dialog = Window(u(t.title));
        QVERIFY2(dialog, qPrintable(client_->Error()));
        const QList<AtspiNode> tree = client_->Tree();
        for (const auto& [role, name] : {std::pair{"push button", t.ok},
                                         {"push button", t.cancel},
                                         {"push button", t.close},
                                         {"label", t.prompt}}) {
            const bool found = std::any_of(tree.begin(), tree.end(), [&](const AtspiNode& n) {
                return Inside(n, *dialog) && n.role == QLatin1String(role) && n.name == u(name) &&
                       n.Has("showing");
            });
            QVERIFY2(found, qPrintable(QStringLiteral("no %1 '%2' among\n%3")
                                           .arg(role, u(name), Listing(tree, *dialog))));
        }
        session_->Key("b");
        QVERIFY2(In(*dialog, "label", "B"), qPrintable(Listing(client_->Tree(), *dialog)));
        const auto ok = In(*dialog, "push button", u(t.ok));
        QVERIFY(ok && client_->Action(*ok, "Press"));
        QVERIFY(Gone(u(t.title)));
        QVERIFY2(Named("push button", u(t.assigned)), qPrintable(Shown("push button")));
        const auto apply = Named("push button", u(t.apply));
        QVERIFY(apply && client_->Action(*apply, "Press"));
        QTRY_COMPARE_WITH_TIMEOUT(ButtonFunction(*session_, 1), QStringLiteral("key B"), 15000);
    }

    // The splash is an object of its own while it is up, named like the program (start-up shows
    // it before it has read the profile's language), and gone once the window is there.
    void splashNamedWhileItIsUp()
    {
        session_ = std::make_unique<E2eSession>();
        QVERIFY2(session_->Error().isEmpty(), qPrintable(session_->Error()));
        client_ = std::make_unique<AtspiClient>(*session_);
        QVERIFY2(client_->Error().isEmpty(), qPrintable(client_->Error()));
        QVERIFY(client_->Watch());
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
        const auto isSplash = [](const AtspiNode& n) {
            return n.extents.size() == QSize(537, 423) && n.Has("showing");
        };
        QStringList seen;
        std::optional<AtspiNode> splash;
        for (const AtspiNode& n : client_->Watched()) {
            seen << QStringLiteral("%1 '%2' %3x%4").arg(n.role, n.name).arg(n.extents.width())
                        .arg(n.extents.height());
            if (isSplash(n))
                splash = n;
        }
        QVERIFY2(splash, qPrintable(seen.join(", ")));
        QCOMPARE(splash->name, QStringLiteral("Brevak-10800dpi"));
        QVERIFY(Named("push button", "Apply"));
        const QList<AtspiNode> after = client_->Tree();
        QVERIFY(std::none_of(after.begin(), after.end(), [&](const AtspiNode& n) {
            return IsTopLevel(n) && isSplash(n);
        }));
    }

    // A box that start-up shows about a damaged file has the keyboard on its OK button, so that
    // a screen reader says it; its Press action lets start-up go on.
    void startupBoxFocusedOnItsButton()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        if (!Start())
            QFAIL(qPrintable(error_));
        session_->QuitProgram();
        const QString path = session_->DataDir() + file;
        QFile::remove(path);
        if (content.isEmpty()) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        }
        // The box carries the program's name: the session takes it for the window.
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
        const auto box = client_->WaitFor([](const AtspiNode& n) {
            return IsTopLevel(n) && n.name == "Brevak-10800dpi" && n.Has("showing") &&
                   (n.role == "alert" || n.role == "dialog");
        });
        QVERIFY2(box, qPrintable(client_->Error()));
        const auto ok = client_->WaitFor([&](const AtspiNode& n) {
            return Inside(n, *box) && n.role == "push button" && n.name == "OK" &&
                   n.Has("focused");
        });
        QVERIFY2(ok, qPrintable(Listing(client_->Tree(), *box)));
        QVERIFY(client_->Action(*ok, "Press"));
        QVERIFY(Named("push button", "Apply"));
    }

    // The tray menu's items are objects with names and a Press action; Open shows the window
    // and Exit ends the program, each through its action alone.
    void trayMenuThroughItsActions()
    {
        if (const QString missing = brevak::e2e::TrayHost::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        session_ = std::make_unique<E2eSession>();
        QVERIFY2(session_->Error().isEmpty(), qPrintable(session_->Error()));
        client_ = std::make_unique<AtspiClient>(*session_);
        QVERIFY2(client_->Error().isEmpty(), qPrintable(client_->Error()));
        brevak::e2e::TrayHost tray(*session_);
        QVERIFY(tray.Start());
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
        // To the tray through the window's own close button, so that Open has a window to show.
        const auto close = Named("push button", "Close (the program stays in the tray)");
        QVERIFY(close && client_->Action(*close, "Press"));
        QVERIFY(Gone("Brevak-10800dpi"));
        const auto menu = [&] {
            return tray.OpenMenu() ? OpenedMenu() : QList<AtspiNode>();
        };
        const auto press = [&](const QList<AtspiNode>& items, const QString& name) {
            const auto item = std::find_if(items.begin(), items.end(),
                                           [&](const AtspiNode& n) { return n.name == name; });
            return item != items.end() && client_->MenuAction(*item, "Press");
        };
        QList<AtspiNode> items = menu();
        QStringList names;
        for (const AtspiNode& n : items) {
            if (n.role == QLatin1String("separator"))
                continue;
            names << n.name;
            QVERIFY2(!n.name.isEmpty() && n.actions.contains("Press"),
                     qPrintable(n.path + ' ' + n.role + ' ' + n.actions.join(',')));
        }
        for (const char* expected : {"Open", "Profile 1", "Exit"})
            QVERIFY2(names.contains(expected), qPrintable(names.join(", ")));
        QVERIFY(press(items, "Open"));
        QVERIFY(Named("push button", "Apply"));

        items = menu();
        QVERIFY2(press(items, "Exit"), qPrintable(client_->Error()));
        QVERIFY(session_->Program()->waitForFinished(15000));
        QCOMPARE(session_->Program()->exitCode(), 0);
    }

    // A macro recorded and saved without the pointer: the manager opened from its header, New,
    // Start Recording, keys typed, Stop Recording and OK, each through its action; the macro
    // file has it. The assignment dialog then gives it to a button with a run mode, named and
    // operated the same way, and Apply sends it.
    void macroRecordedAndAssignedThroughActions()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        const auto manager = OpenManagerWithNewMacro();
        QVERIFY2(manager, qPrintable(client_->Error()));
        const auto record = In(*manager, "check box", "Start Recording");
        QVERIFY(record && client_->Action(*record, "Toggle"));
        const auto stop = In(*manager, "check box", "Stop Recording");
        QVERIFY2(stop, qPrintable(Listing(client_->Tree(), *manager)));
        session_->Key("a");
        session_->Key("b");
        QVERIFY2(client_->WaitFor([&](const AtspiNode& n) {
            return Inside(n, *manager) && n.role == "list item" && n.name.startsWith("B") &&
                   n.name.endsWith("Up");
        }),
                 qPrintable(Listing(client_->Tree(), *manager)));
        QVERIFY(client_->Action(*stop, "Toggle"));
        QVERIFY(In(*manager, "check box", "Start Recording"));
        const QJsonArray macros = SaveMacros(*manager);
        QVERIFY2(macros.size() == 1, qPrintable(error_));
        QCOMPARE(macros.at(0).toObject().value("name").toString(), QStringLiteral("Macro_1"));
        QVERIFY2(QJsonDocument(macros.at(0).toObject()).toJson().contains("\"B"), qPrintable(error_));

        QVERIFY(Open("Button Assignment"));
        QVERIFY2(ChooseFromButtonMenu("Button 2: Menu", "Macro"), qPrintable(client_->Error()));
        const auto dialog = Window("Assign a macro");
        QVERIFY2(dialog, qPrintable(Shown("dialog")));
        const QList<AtspiNode> tree = client_->Tree();
        QStringList nameless;
        for (const AtspiNode& n : tree)
            if (Inside(n, *dialog) && n.Interactive() && n.name.isEmpty())
                nameless << n.path + ' ' + n.role;
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
        for (const auto& [role, name] :
             {std::pair{"push button", "OK"}, {"push button", "Cancel"}, {"push button", "Close"},
              {"label", "Please select a macro!"}, {"combo box", "Please select a macro!"},
              {"radio button", "Macro runs one-time after pressing the button."},
              {"radio button", "Macro runs endless loop until button is released."}}) {
            const bool found = std::any_of(tree.begin(), tree.end(), [&](const AtspiNode& n) {
                return Inside(n, *dialog) && n.role == QLatin1String(role) &&
                       n.name == QLatin1String(name);
            });
            QVERIFY2(found, qPrintable(QStringLiteral("no %1 '%2' among\n%3")
                                           .arg(role, name, Listing(tree, *dialog))));
        }
        // The drop-down's press opens the list; the entry's Toggle selects it; the second
        // press takes it.
        const auto dropdown = In(*dialog, "combo box", "Please select a macro!");
        QVERIFY(dropdown && client_->Action(*dropdown, "Press"));
        const auto entry = In(*dialog, "list item", "Macro_1");
        QVERIFY2(entry, qPrintable(Listing(client_->Tree(), *dialog)));
        QVERIFY(client_->Action(*entry, "Toggle"));
        QVERIFY(client_->WaitFor(
            [&](const AtspiNode& n) { return n.path == entry->path && n.Has("selected"); }));
        QVERIFY(client_->Action(*dropdown, "Press"));
        QVERIFY(In(*dialog, "combo box", "Macro_1"));
        const auto released =
            In(*dialog, "radio button", "Macro runs endless loop until button is released.");
        QVERIFY(released && !released->Has("checked"));
        QVERIFY(client_->Action(*released, "Press"));
        QVERIFY(client_->WaitFor(
            [&](const AtspiNode& n) { return n.path == released->path && n.Has("checked"); }));
        session_->SaveShot(QStringLiteral("macro-assignment-dialog"));
        const auto dialogOk = In(*dialog, "push button", "OK");
        QVERIFY(dialogOk && client_->Action(*dialogOk, "Press"));
        QVERIFY(Gone("Assign a macro"));
        const auto apply = Named("push button", "Apply");
        QVERIFY(apply && client_->Action(*apply, "Press"));
        QTRY_COMPARE_WITH_TIMEOUT(ButtonFunction(*session_, 1),
                                  QStringLiteral("macro Macro_1 while-held"), 15000);
    }

    // The macro manager's three tasks that once needed the pointer, through the lists' items
    // and the keyboard alone: the event list's ShowMenu and its menu's items insert a click and
    // a delay, the delay's value is set, the Menu key opens the menu of the item the keyboard
    // is on, and a name's Rename opens it for typing; OK keeps all of it.
    void macroRenamedAndEditedThroughItsItems()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        const auto manager = OpenManagerWithNewMacro();
        QVERIFY2(manager, qPrintable(client_->Error()));

        const auto menuItem = [&](const QString& name) {
            const QList<AtspiNode> items = OpenedMenu();
            const auto found = std::find_if(items.begin(), items.end(),
                                            [&](const AtspiNode& n) { return n.name == name; });
            return found != items.end() && client_->MenuAction(*found, "Press");
        };
        // The empty list's own menu, then the menu of its second item.
        const auto events = In(*manager, "list", "Keystroke Sequence");
        QVERIFY2(events && events->actions.contains("ShowMenu"),
                 qPrintable(Listing(client_->Tree(), *manager)));
        QVERIFY(client_->Action(*events, "ShowMenu"));
        QVERIFY2(menuItem("Insert Left Button"), qPrintable(client_->Error()));
        const auto up = In(*manager, "list item", "L-Button   Up");
        QVERIFY2(up && up->actions.contains("ShowMenu"),
                 qPrintable(Listing(client_->Tree(), *manager)));
        QVERIFY(client_->Action(*up, "ShowMenu"));
        QVERIFY2(menuItem("Insert Delay"), qPrintable(client_->Error()));

        const auto delay = In(*manager, "list item", "50 ms");
        QVERIFY2(delay && delay->hasValue, qPrintable(Listing(client_->Tree(), *manager)));
        QCOMPARE(delay->current, 50.0);
        QCOMPARE(delay->maximum, 65535.0);
        QVERIFY(client_->SetValue(*delay, 250));
        QVERIFY2(In(*manager, "list item", "250 ms"), qPrintable(Listing(client_->Tree(), *manager)));
        // The keyboard's way to the same menu: the Menu key on the current item, the delay.
        QVERIFY(client_->Action(*events, "SetFocus"));
        QVERIFY(client_->WaitFor([&](const AtspiNode& n) {
            return Inside(n, *manager) && n.role == "list item" && n.name == "250 ms" &&
                   n.Has("focused");
        }));
        // Away and back with the keyboard, so that the item shows the keyboard's mark.
        session_->Key("Tab");
        session_->Key("shift+Tab");
        QVERIFY(client_->WaitFor([&](const AtspiNode& n) {
            return Inside(n, *manager) && n.role == "list item" && n.name == "250 ms" &&
                   n.Has("focused");
        }));
        session_->SaveShot(QStringLiteral("macro-manager-keyboard-on-an-item"));
        session_->Key("Menu");
        QVERIFY2(menuItem("Insert Right Button"), qPrintable(client_->Error()));
        QVERIFY2(In(*manager, "list item", "R-Button   Up"),
                 qPrintable(Listing(client_->Tree(), *manager)));

        const auto name = In(*manager, "list item", "Macro_1");
        QVERIFY2(name && name->actions.contains("Rename"), qPrintable(name ? name->actions.join(',') : ""));
        QVERIFY(client_->Action(*name, "Rename"));
        QVERIFY2(client_->WaitFor([&](const AtspiNode& n) {
            return Inside(n, *manager) && n.role == "text" && n.name == "Select Macro" &&
                   n.Has("focused");
        }),
                 qPrintable(Listing(client_->Tree(), *manager)));
        session_->SaveShot(QStringLiteral("macro-manager-renaming"));
        session_->Type(QStringLiteral("Quick"));
        session_->Key("Tab");
        QVERIFY2(In(*manager, "list item", "Quick"), qPrintable(Listing(client_->Tree(), *manager)));
        const QJsonArray macros = SaveMacros(*manager);
        QVERIFY2(macros.size() == 1, qPrintable(error_));
        const QJsonObject macro = macros.at(0).toObject();
        QCOMPARE(macro.value("name").toString(), QStringLiteral("Quick"));
        QStringList items;
        for (const QJsonValue& item : macro.value("items").toArray()) items << item.toString();
        QCOMPARE(items, (QStringList{"L-Button   Dn", "250 ms", "R-Button   Dn", "R-Button   Up",
                                     "L-Button   Up"}));
    }

    // The real keyboard's Tab goes round every control of the macro manager and of the macro
    // assignment dialog once per round, in reading order, as the focus events on the bus say.
    void tabGoesRoundTheMacroWindows()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        const auto manager = OpenManagerWithNewMacro();
        QVERIFY2(manager, qPrintable(client_->Error()));
        const auto loops = In(*manager, "check box", "Number of Loops");
        QVERIFY(loops);
        if (!loops->Has("checked"))
            QVERIFY(client_->Action(*loops, "Toggle"));
        QVERIFY(In(*manager, "text", "Number of Loops"));
        const QStringList managerRound = {
            "push button Close",  "list Select Macro", "list Keystroke Sequence",
            "check box Start Recording", "check box Record delay between keystrokes", "check box Number of Loops",
            "text Number of Loops", "push button New",   "push button Delete",
            "push button OK",     "push button Cancel"};
        const QStringList visited = TabRound(3 * int(managerRound.size()));
        session_->SaveShot(QStringLiteral("macro-manager-tab-round"));
        const QString managerFault = TwoRounds(visited, managerRound);
        QVERIFY2(managerFault.isEmpty(), qPrintable(managerFault));
        const auto ok = In(*manager, "push button", "OK");
        QVERIFY(ok && client_->Action(*ok, "Press"));
        QVERIFY(Gone("Macro Manager"));

        QVERIFY(Open("Button Assignment"));
        QVERIFY2(ChooseFromButtonMenu("Button 2: Menu", "Macro"), qPrintable(client_->Error()));
        const auto dialog = Window("Assign a macro");
        QVERIFY2(dialog, qPrintable(Shown("dialog")));
        const QStringList dialogRound = {
            "push button Close",
            "radio button Macro runs one-time after pressing the button.",
            "combo box Please select a macro!",
            "radio button Macro runs endless loop until any button is pressed.",
            "radio button Macro runs endless loop until button is released.",
            "push button OK",
            "push button Cancel"};
        const QStringList dialogVisited = TabRound(3 * int(dialogRound.size()));
        session_->SaveShot(QStringLiteral("macro-assignment-tab-round"));
        const QString dialogFault = TwoRounds(dialogVisited, dialogRound);
        QVERIFY2(dialogFault.isEmpty(), qPrintable(dialogFault));
        // A reader puts the keyboard on a painted button through its SetFocus action.
        const auto dialogOk = In(*dialog, "push button", "OK");
        QVERIFY(dialogOk && client_->Action(*dialogOk, "SetFocus"));
        QVERIFY(client_->WaitFor([&](const AtspiNode& n) {
            return n.path == dialogOk->path && n.Has("focused");
        }));
        const auto cancel = In(*dialog, "push button", "Cancel");
        QVERIFY(cancel && client_->Action(*cancel, "Press"));
        QVERIFY(Gone("Assign a macro"));
    }
};

QTEST_MAIN(AccessibilityWindowsE2eTest)
#include "AccessibilityWindowsE2eTest.moc"
