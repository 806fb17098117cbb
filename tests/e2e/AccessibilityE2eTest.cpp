// The main program through a real AT-SPI client (pyatspi on the accessibility bus of the test's
// own session bus): every control named in the window's language, one object per control the
// window draws, values in the user's units, and actions that do what the click does.
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

#include "e2e/AtspiSupport.h"
#include "e2e/E2eSupport.h"

using brevak::e2e::AtspiClient;
using brevak::e2e::AtspiNode;
using brevak::e2e::E2eSession;

namespace {

struct Expected {
    const char* role;
    const char* english;
    const char* german;
};

// The section headers that the walk opens.
const Expected kSections[] = {
    {"push button", "Button Assignment", "Tastenbelegung"},
    {"push button", "Axis Sensitivity", "Achsenempfindlichkeit"},
    {"push button", "DPI Setting", "DPI-Einstellung"},
    {"push button", "Lighting", "Beleuchtung"},
    {"push button", "Polling Rate", "Abfragerate"},
    {"push button", "Mouse Speed", "Mausgeschwindigkeit"},
    {"push button", "Double-Click Speed", "Doppelklick-Geschwindigkeit"},
    {"push button", "Scroll Speed", "Scrollgeschwindigkeit"},
    {"push button", "Angle Snapping", "Winkelkorrektur"},
};

// The controls the main window draws, with those sections open.
const Expected kMainWindowControls[] = {
    {"push button", "Apply", "Übernehmen"},
    {"push button", "Reset", "Zurücksetzen"},
    {"push button", "Cancel", "Abbrechen"},
    {"push button", "Config", "Profile"},
    {"radio button", "Top View", "Draufsicht"},
    {"radio button", "Side View", "Seitenansicht"},
    {"push button", "Button Assignment", "Tastenbelegung"},
    {"push button", "Axis Sensitivity", "Achsenempfindlichkeit"},
    {"push button", "DPI Setting", "DPI-Einstellung"},
    {"push button", "Polling Rate", "Abfragerate"},
    {"slider", "DPI stage 1", "DPI-Stufe 1"},
    {"slider", "DPI stage 7", "DPI-Stufe 7"},
    {"check box", "DPI stage 3 on", "DPI-Stufe 3 ein"},
    {"push button", "DPI stage 3 colour", "Farbe der DPI-Stufe 3"},
    {"push button", "DPI stage 2 value", "Wert der DPI-Stufe 2"},
    {"slider", "x-Axis", "X-Achse"},
    {"slider", "y-Axis", "Y-Achse"},
    // The German labels live in a section of their own that this profile, made in English,
    // lacks: the drop-down then has no caption and says only its number.
    {"push button", "Button 1: Click", "Taste 1"},
    {"radio button", "Neon", "Neon"},
    {"radio button", "Colour 3", "Farbe 3"},
    {"slider", "Polling Rate", "Abfragerate"},
    {"slider", "Mouse Speed", "Mausgeschwindigkeit"},
    {"slider", "Double-Click Speed", "Doppelklick-Geschwindigkeit"},
    {"radio button", "Number of Rows", "Anzahl Zeilen"},
    {"push button", "One line more per notch", "Eine Zeile mehr pro Raste"},
    {"radio button", "ON", "EIN"},
    {"radio button", "OFF", "AUS"},
};

// The macro manager's controls, painted or not.
const Expected kMacroManagerControls[] = {
    {"push button", "OK", "OK"},
    {"push button", "Cancel", "Abbrechen"},
    {"push button", "New", "Neu"},
    {"push button", "Delete", "Löschen"},
    {"push button", "Close", "Schließen"},
    {"check box", "Record delay between keystrokes",
     "Verzögerungen zwischen Tastenbefehlen aufzeichnen"},
    {"check box", "Number of Loops", "Wiederholungen"},
    {"check box", "Start Recording", "Aufzeichnung starten"},
    {"list", "Select Macro", "Auswahl Makro"},
};

QJsonObject ShowJson(E2eSession& session)
{
    QByteArray out;
    if (session.Ctl({"show", "--json"}, &out) != 0)
        return {};
    return QJsonDocument::fromJson(out).object().value("view").toObject();
}

}  // namespace

class AccessibilityE2eTest : public QObject {
    Q_OBJECT

private:
    // A fresh session with the AT-SPI client; the program runs in `language` ("EN", "DE").
    bool Start(const QString& language = QStringLiteral("EN"))
    {
        session_ = std::make_unique<E2eSession>();
        if (!session_->Error().isEmpty()) {
            error_ = session_->Error();
            return false;
        }
        client_ = std::make_unique<AtspiClient>(*session_);
        if (!client_->Error().isEmpty()) {
            error_ = client_->Error();
            return false;
        }
        if (!session_->StartProgram()) {
            error_ = session_->Error();
            return false;
        }
        if (language != QStringLiteral("EN")) {
            // The language is the profile's: its text files say it.
            session_->QuitProgram();
            QDir data(session_->DataDir());
            for (const QString& name : data.entryList({"str*.ini"}, QDir::Files)) {
                QFile f(data.filePath(name));
                f.open(QIODevice::ReadOnly);
                QByteArray text = f.readAll();
                f.close();
                text.replace("Lan=EN", "Lan=" + language.toLatin1());
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(text);
            }
            if (!session_->StartProgram()) {
                error_ = session_->Error();
                return false;
            }
        }
        return true;
    }

    std::optional<AtspiNode> Named(const QString& role, const QString& name)
    {
        return client_->WaitForNamed(role, name);
    }

    // Opens a section header through its action, unless it is open; true when it is then.
    bool Open(const QString& header)
    {
        const auto node = Named("push button", header);
        if (!node)
            return false;
        if (!node->Has("expanded") && !client_->Action(*node, "Press"))
            return false;
        return client_
            ->WaitFor([&](const AtspiNode& n) { return n.name == header && n.Has("expanded"); })
            .has_value();
    }

    // Puts the keyboard on `node` through its SetFocus action; true once the node says so.
    bool Focus(const AtspiNode& node)
    {
        return client_->Action(node, "SetFocus") &&
               client_
                   ->WaitFor([&](const AtspiNode& n) { return n.path == node.path && n.Has("focused"); })
                   .has_value();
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

    void everyControlNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "EN";
        QTest::newRow("German") << "DE";
    }
    void everyControlNamed()
    {
        QFETCH(QString, language);
        if (!Start(language))
            QFAIL(qPrintable(error_));
        const bool german = language == QStringLiteral("DE");
        for (const Expected& header : kSections) {
            const QString name = QString::fromUtf8(german ? header.german : header.english);
            QVERIFY2(Open(name), qPrintable(name + ": " + client_->Error()));
        }
        const QList<AtspiNode> tree = client_->Tree();
        QVERIFY2(tree.size() > 50, qPrintable(client_->Error()));
        QStringList nameless;
        for (const AtspiNode& n : tree)
            if (n.Interactive() && n.name.trimmed().isEmpty())
                nameless << n.path + ' ' + n.role;
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
        for (const Expected& e : kMainWindowControls) {
            const QString name = QString::fromUtf8(german ? e.german : e.english);
            const bool found = std::any_of(tree.begin(), tree.end(), [&](const AtspiNode& n) {
                return n.role == QLatin1String(e.role) && n.name == name && n.Has("showing");
            });
            QStringList sameRole;
            for (const AtspiNode& n : tree)
                if (n.role == QLatin1String(e.role) && n.Has("showing"))
                    sameRole << n.name;
            QVERIFY2(found, qPrintable(QStringLiteral("no %1 \"%2\" among %3")
                                           .arg(e.role, name, sameRole.join(", "))));
        }
        // Every slider has its range and value in the unit the user reads.
        for (const AtspiNode& n : tree) {
            if (n.role != QLatin1String("slider") || !n.Has("showing"))
                continue;
            QVERIFY2(n.hasValue && n.maximum > n.minimum && n.step > 0, qPrintable(n.name));
            QVERIFY2(n.current >= n.minimum && n.current <= n.maximum, qPrintable(n.name));
        }
        const auto stage7 = std::find_if(tree.begin(), tree.end(), [&](const AtspiNode& n) {
            return n.role == QLatin1String("slider") && n.name.endsWith(QLatin1String(" 7"));
        });
        QVERIFY(stage7 != tree.end());
        QCOMPARE(stage7->maximum, 10800.0);
        QCOMPARE(stage7->current, 10800.0);
    }

    // The macro manager opened from its header through AT-SPI: a window of its own, named, with
    // every control an object; its close button's action closes it.
    void macroManagerThroughItsActions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "EN";
        QTest::newRow("German") << "DE";
    }
    void macroManagerThroughItsActions()
    {
        QFETCH(QString, language);
        if (!Start(language))
            QFAIL(qPrintable(error_));
        const bool german = language == QStringLiteral("DE");
        const QString title = german ? QStringLiteral("Makro-Manager") : QStringLiteral("Macro Manager");
        auto header = Named("push button", german ? "Makroverwaltung" : "Macro Manager");
        QVERIFY(header && client_->Action(*header, "Press"));
        const auto window = client_->WaitFor([&](const AtspiNode& n) {
            return n.path.count('/') == 0 && n.name == title && n.Has("showing");
        });
        QVERIFY2(window, qPrintable(client_->Error()));
        const QList<AtspiNode> tree = client_->Tree();
        QStringList nameless;
        for (const AtspiNode& n : tree)
            if (n.path.startsWith(window->path + '/') && n.Interactive() && n.name.isEmpty())
                nameless << n.path + ' ' + n.role;
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
        for (const Expected& e : kMacroManagerControls) {
            const QString name = QString::fromUtf8(german ? e.german : e.english);
            const bool found = std::any_of(tree.begin(), tree.end(), [&](const AtspiNode& n) {
                return n.path.startsWith(window->path + '/') && n.role == QLatin1String(e.role) &&
                       n.name == name;
            });
            QVERIFY2(found, qPrintable(QStringLiteral("no %1 \"%2\"").arg(e.role, name)));
        }
        const auto close = client_->WaitFor([&](const AtspiNode& n) {
            return n.path.startsWith(window->path + '/') &&
                   n.name == (german ? QStringLiteral("Schließen") : QStringLiteral("Close"));
        });
        QVERIFY(close && client_->Action(*close, "Press"));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QList<AtspiNode> now = client_->Tree();
                return std::none_of(now.begin(), now.end(), [&](const AtspiNode& n) {
                    return n.path.count('/') == 0 && n.name == title && n.Has("showing");
                });
            }(),
            15000);
    }

    // A DPI value set through the slider's value, a toggle and the view options, each through
    // AT-SPI alone, change what the click changes; Apply's action saves them.
    void actionsDoWhatTheClickDoes()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        QVERIFY(Open("DPI Setting"));
        auto bar = Named("slider", "DPI stage 2");
        QVERIFY(bar);
        QVERIFY(client_->SetValue(*bar, 3000));
        QVERIFY(client_->WaitFor(
            [](const AtspiNode& n) { return n.name == "DPI stage 2" && n.current == 3000; }));
        auto toggle = Named("check box", "DPI stage 4 on");
        QVERIFY(toggle && toggle->Has("checked"));
        QVERIFY(client_->Action(*toggle, "Toggle"));
        QVERIFY(client_->WaitFor(
            [](const AtspiNode& n) { return n.name == "DPI stage 4 on" && !n.Has("checked"); }));

        auto side = Named("radio button", "Side View");
        QVERIFY(side && !side->Has("checked"));
        QVERIFY(client_->Action(*side, "Press"));
        QVERIFY(client_->WaitFor(
            [](const AtspiNode& n) { return n.name == "Side View" && n.Has("checked"); }));
        const auto top = Named("radio button", "Top View");
        QVERIFY(top && !top->Has("checked"));

        auto apply = Named("push button", "Apply");
        QVERIFY(apply);
        QVERIFY(client_->Action(*apply, "Press"));
        QTRY_VERIFY_WITH_TIMEOUT(
            ShowJson(*session_).value("dpi").toArray().at(1).toObject().value("dpi").toInt() ==
                3000,
            15000);
        const QJsonArray dpi = ShowJson(*session_).value("dpi").toArray();
        QCOMPARE(dpi.at(3).toObject().value("enabled").toBool(), false);
    }

    // A button's function picked from the menu its drop-down's ShowMenu opens: the arrow key
    // reaches the menu's items, their Press action picks one, Apply sends it.
    void buttonFunctionFromItsMenu()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        QVERIFY(Open("Button Assignment"));
        auto dropdown = Named("push button", "Button 2: Menu");
        QVERIFY(dropdown && dropdown->actions.contains("ShowMenu"));
        QVERIFY(client_->Action(*dropdown, "ShowMenu"));
        QList<AtspiNode> items;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                session_->Key("Down");
                items = client_->Menu();
                return !items.isEmpty();
            }(),
            15000);
        const auto forward = std::find_if(items.begin(), items.end(),
                                          [](const AtspiNode& n) { return n.name == "Forward"; });
        QVERIFY2(forward != items.end(), qPrintable(client_->Error()));
        QVERIFY(client_->MenuAction(*forward, "Press"));
        QVERIFY(Named("push button", "Button 2: Forward"));
        auto apply = Named("push button", "Apply");
        QVERIFY(apply && client_->Action(*apply, "Press"));
        QTRY_COMPARE_WITH_TIMEOUT(ShowJson(*session_)
                                      .value("buttons")
                                      .toArray()
                                      .at(1)
                                      .toObject()
                                      .value("function")
                                      .toString(),
                                  QStringLiteral("forward"), 15000);
    }

    // A profile switch through the list alone: the line selected through AT-SPI is the one the
    // panel's close button switches to.
    void profileSwitchThroughTheList()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        auto config = Named("push button", "Config");
        QVERIFY(config && client_->Action(*config, "Press"));
        // A fresh folder holds one profile: New makes two more lines, so that the middle one is
        // neither the line in use nor one New may have selected.
        const auto newButton = Named("push button", "New");
        QVERIFY(newButton && client_->Action(*newButton, "Press"));
        QVERIFY(client_->WaitFor([](const AtspiNode& n) {
            return n.role == "list item" && n.path.endsWith("/1") && !n.name.isEmpty();
        }));
        QVERIFY(client_->Action(*newButton, "Press"));
        QVERIFY(client_->WaitFor([](const AtspiNode& n) {
            return n.role == "list item" && n.path.endsWith("/2") && !n.name.isEmpty();
        }));
        const auto second = client_->WaitFor([](const AtspiNode& n) {
            return n.role == "list item" && n.path.endsWith("/1");
        });
        QVERIFY2(second, qPrintable(client_->Error()));
        // Qt's list items take a selection through their Toggle action.
        QVERIFY(client_->Action(*second, "Toggle"));
        const auto selected = client_->WaitFor([&](const AtspiNode& n) {
            return n.path == second->path && n.Has("selected");
        });
        QStringList lines;
        for (const AtspiNode& n : client_->Tree())
            if (n.role == "list item" || n.role == "text")
                lines << n.path + ' ' + n.role + ' ' + n.name + ' ' + n.states.join(',');
        QVERIFY2(selected, qPrintable(lines.join('\n')));
        auto close = Named("push button", "Close");
        QVERIFY(close && client_->Action(*close, "Press"));
        QTRY_COMPARE_WITH_TIMEOUT(ShowJson(*session_).value("profile").toInt(), 2, 15000);
    }

    // Tab visits every control that takes the focus once per round, sections open or not, and
    // each is an object with a name.
    void tabVisitsEveryControlOncePerRound_data()
    {
        QTest::addColumn<bool>("sectionsOpen");
        QTest::newRow("as opened") << false;
        QTest::newRow("sections open") << true;
    }
    void tabVisitsEveryControlOncePerRound()
    {
        QFETCH(bool, sectionsOpen);
        if (!Start())
            QFAIL(qPrintable(error_));
        if (sectionsOpen)
            for (const char* header : {"Button Assignment", "Axis Sensitivity", "DPI Setting",
                                       "Lighting", "Polling Rate", "Mouse Speed", "Scroll Speed",
                                       "Angle Snapping"})
                QVERIFY(Open(header));
        const QList<AtspiNode> tree = client_->Tree();
        QStringList expected;
        // A panel that paints its controls takes the focus on the way to one of them: the round
        // is about the controls.
        for (const AtspiNode& n : tree)
            if (n.Has("focusable") && n.Has("showing") && n.Has("enabled") &&
                n.role != QLatin1String("filler") && n.role != QLatin1String("list item") &&
                n.role != QLatin1String("panel"))
                expected << n.name;
        QVERIFY(expected.size() >= (sectionsOpen ? 60 : 12));
        client_->Events();
        QStringList visited;
        for (int i = 0; i < 2 * expected.size() + 2; ++i) {
            session_->Key("Tab");
            E2eSession::Settle(40);
        }
        E2eSession::Settle(500);
        session_->SaveShot(QStringLiteral("tab-round-%1").arg(sectionsOpen ? "open" : "closed"));
        for (const QString& e : client_->Events()) {
            const QStringList f = e.split('|');
            if (f.at(0).startsWith("object:state-changed:focused") && f.at(4) == "1" &&
                f.at(1) != QLatin1String("panel"))
                visited << f.at(2);
        }
        QVERIFY2(visited.size() >= 2 * expected.size(), qPrintable(visited.join(", ")));
        // One round from the second visit (the first may start anywhere).
        const QStringList round = visited.mid(1, expected.size());
        QVERIFY2(!round.contains(QString()), qPrintable(round.join(", ")));
        QStringList sortedRound = round, sortedExpected = expected;
        sortedRound.sort();
        sortedExpected.sort();
        QCOMPARE(sortedRound, sortedExpected);
        QCOMPARE(visited.mid(1 + expected.size(), expected.size()), round);
    }

    // What the window says without being asked reaches the bus: a stage the mouse switched to,
    // the end of an Apply and a profile switch, each in words.
    void announcementsReachTheBus()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        QVERIFY(Named("push button", "Apply"));
        const QString change = QStringLiteral("object:property-change:accessible-description");
        const auto said = [&](const QString& words) {
            QStringList seen;
            QDeadlineTimer deadline(15000);
            do {
                for (const QString& e : client_->Events()) {
                    const QStringList f = e.split('|');
                    if (f.at(0) == change)
                        seen << f.at(3);
                }
                if (std::any_of(seen.begin(), seen.end(),
                                [&](const QString& s) { return s.contains(words); }))
                    return QString();
                E2eSession::Settle(200);
            } while (!deadline.hasExpired());
            return QStringLiteral("not said; said were: ") + seen.join(" / ");
        };
        client_->Events();
        QCOMPARE(session_->Ctl({"sim", "dpi", "3"}), 0);
        QCOMPARE(said("third stage (2400)"), QString());

        auto apply = Named("push button", "Apply");
        QVERIFY(apply && client_->Action(*apply, "Press"));
        QCOMPARE(said("Settings applied"), QString());

        auto config = Named("push button", "Config");
        QVERIFY(config && client_->Action(*config, "Press"));
        auto newButton = Named("push button", "New");
        QVERIFY(newButton && client_->Action(*newButton, "Press"));
        const auto second = client_->WaitFor([](const AtspiNode& n) {
            return n.role == "list item" && n.path.endsWith("/1") && !n.name.isEmpty();
        });
        QVERIFY(second && client_->Action(*second, "Toggle"));
        auto close = Named("push button", "Close");
        QVERIFY(close && client_->Action(*close, "Press"));
        QCOMPARE(said(QStringLiteral("Profile %1 in use").arg(second->name)), QString());
    }

    // The keyboard alone: Right on a DPI bar steps its value and leaves the column where it
    // was; End takes it to the top of the scale.
    void arrowsStepValuesWithoutScrolling()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        QVERIFY(Open("DPI Setting"));
        const auto header = Named("push button", "DPI Setting");
        auto bar = Named("slider", "DPI stage 1");
        QVERIFY(header && bar);
        QVERIFY(Focus(*bar));
        session_->Key("Right");
        QVERIFY(client_->WaitFor([&](const AtspiNode& n) {
            return n.name == "DPI stage 1" && n.current == bar->current + bar->step;
        }));
        session_->Key("End");
        QVERIFY(client_->WaitFor(
            [&](const AtspiNode& n) { return n.name == "DPI stage 1" && n.current == 10800; }));
        const auto after = Named("push button", "DPI Setting");
        QVERIFY(after);
        QCOMPARE(after->extents.x(), header->extents.x());
    }

    // The arrows move among a group's options and pick as they move: an effect and the scroll
    // mode, each reached through the keyboard alone once the first option has the focus; the
    // program then sends them, and the column has not moved sideways.
    void arrowsPickAmongOptions()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        QVERIFY(Open("Lighting"));
        QVERIFY(Open("Scroll Speed"));
        const auto header = Named("push button", "Lighting");
        auto neon = Named("radio button", "Neon");
        QVERIFY(header && neon);
        QVERIFY(Focus(*neon));
        session_->Key("Down");
        QVERIFY2(client_->WaitFor([](const AtspiNode& n) {
            return n.name == "Stream" && n.Has("checked") && n.Has("focused");
        }),
                 qPrintable(client_->Error()));
        E2eSession::Settle(300);
        session_->SaveShot(QStringLiteral("option-focused"));
        auto rows = Named("radio button", "Number of Rows");
        QVERIFY(rows && rows->Has("checked"));
        QVERIFY(Focus(*rows));
        session_->Key("Right");
        QVERIFY(client_->WaitFor([](const AtspiNode& n) {
            return n.name == "Scroll One screenn" && n.Has("checked");
        }));
        // At the group's end an arrow stays where it is and moves nothing around it.
        session_->Key("Right");
        session_->Key("Down");
        const auto after = Named("push button", "Lighting");
        QVERIFY(after);
        QCOMPARE(after->extents.x(), header->extents.x());
        auto apply = Named("push button", "Apply");
        QVERIFY(apply && client_->Action(*apply, "Press"));
        QTRY_COMPARE_WITH_TIMEOUT(
            ShowJson(*session_).value("light").toObject().value("effect").toString(),
            QStringLiteral("stream"), 15000);
        QCOMPARE(ShowJson(*session_).value("pointer").toObject().value("wheelLines").toString(),
                 QStringLiteral("screen"));
    }

    // A DPI toggle flipped with the pointer says so: its checked state's change reaches the bus.
    void mouseToggleFlipIsTold()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        QVERIFY(Open("DPI Setting"));
        const auto toggle = Named("check box", "DPI stage 3 on");
        QVERIFY(toggle && toggle->Has("checked"));
        client_->Events();
        session_->ClickScreen(toggle->extents.center());
        QStringList seen;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QString& e : client_->Events())
                    seen << e;
                return std::any_of(seen.begin(), seen.end(), [](const QString& e) {
                    const QStringList f = e.split('|');
                    return f.at(0).startsWith("object:state-changed:checked") &&
                           f.at(2) == "DPI stage 3 on" && f.at(4) == "0";
                });
            }(),
            15000);
        QVERIFY(Named("check box", "DPI stage 3 on").value_or(AtspiNode{}).Has("checked") ==
                false);
    }

    // A stage colour chosen through the swatch's own action, in the desktop's colour dialog
    // that the click opens, lands in the profile.
    void swatchColourThroughItsAction()
    {
        if (!Start())
            QFAIL(qPrintable(error_));
        QVERIFY(Open("DPI Setting"));
        auto swatch = Named("push button", "DPI stage 2 colour");
        QVERIFY(swatch && swatch->actions.contains("Choose colour"));
        QVERIFY(client_->Action(*swatch, "Choose colour"));
        // The desktop's dialog: its field for the colour's HTML notation.
        const auto html = client_->WaitFor([&](const AtspiNode& n) {
            return n.role == "text" && n.name.startsWith("HTML") && n.Has("showing");
        });
        QStringList names;
        for (const AtspiNode& n : client_->Tree())
            if (n.path.count('/') <= 1 || n.role == "text")
                names << n.path + ' ' + n.role + ' ' + n.name;
        const QString inDialog = html ? html->path.section('/', 0, 0) + '/' : QString();
        QVERIFY2(html, qPrintable(names.join(", ")));
        QVERIFY(Focus(*html));
        session_->Key("ctrl+a");
        session_->Type("#123456");
        const auto ok = client_->WaitFor([&](const AtspiNode& n) {
            return n.path.startsWith(inDialog) && n.role == "push button" && n.name == "OK";
        });
        QVERIFY2(ok, qPrintable(names.join(", ")));
        QVERIFY(client_->Action(*ok, "Press"));
        auto apply = Named("push button", "Apply");
        QVERIFY(apply && client_->Action(*apply, "Press"));
        QTRY_COMPARE_WITH_TIMEOUT(
            ShowJson(*session_).value("dpi").toArray().at(1).toObject().value("color").toString(),
            QStringLiteral("123456"), 15000);
    }
};

QTEST_MAIN(AccessibilityE2eTest)
#include "AccessibilityE2eTest.moc"
