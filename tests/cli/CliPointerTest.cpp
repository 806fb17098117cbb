// `show` names the backend that takes the pointer settings on this desktop and what it cannot take.
#include <QJsonArray>
#include <QProcess>
#include <QtTest>
#include <memory>

#include "CliSupport.h"

namespace brevak::test {

// Starts `brevakctl show` under a chosen desktop name and checks which pointer backend it reports.
// Each row gives the desktop, the expected backend and the settings that backend cannot take. The
// test runs the command twice in one sandbox, with --json and then as text: the JSON run checks
// the whole list, the text run only the backend's line.
class CliPointerTest : public QObject {
    Q_OBJECT

private slots:
    void showNamesThePointerBackend_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("unavailable");
        QTest::newRow("no desktop")
            << ""
            << "none"
            << QStringList{"speed", "precision", "doubleClick", "wheelLines", "oneScreen"};
        // No session bus and no X display: only kdeglobals' settings can be taken.
        QTest::newRow("KDE without KWin")
            << "KDE"
            << "kde" << QStringList{"speed", "precision", "oneScreen"};
    }

    void showNamesThePointerBackend()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, backend);
        QFETCH(QStringList, unavailable);
        CliSandbox box;
        QVERIFY(box.IsValid());
        QProcessEnvironment env = box.Environment();
        // The socket path lies inside the sandbox and nothing here creates it, so the session bus
        // of the machine running the test cannot change the result.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + box.Root() + "/no-bus");
        if (!desktop.isEmpty())
            env.insert("XDG_CURRENT_DESKTOP", desktop);
        for (const bool json : {true, false}) {
            QProcess p;
            p.setProcessEnvironment(env);
            QStringList args{"--data-dir", box.DataDir(), "--simulate=10800", "--no-waits", "show"};
            if (json)
                args << "--json";
            p.start(CliSandbox::Program("brevakctl"), args);
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            const QByteArray out = p.readAllStandardOutput();
            if (!json) {
                QVERIFY2(out.contains("Desktop       " + backend.toUtf8()), out.constData());
                continue;
            }
            // CliRun is filled by hand to reuse its JSON parsing. A missing "view" or "pointer"
            // turns into an empty object, so the backend comparison below fails instead of
            // crashing.
            const QJsonObject pointer =
                CliRun{0, out, {}}.Json().value("view").toObject().value("pointer").toObject();
            QCOMPARE(pointer.value("backend").toString(), backend);
            QStringList got;
            for (const QJsonValue& v : pointer.value("unavailable").toArray()) got << v.toString();
            // Order counts too: the settings must come out in the sequence the row gives.
            QCOMPARE(got, unavailable);
            // Nothing was written to the desktop's settings by a show.
            QVERIFY(!QFile::exists(box.Root() + "/config/kdeglobals"));
        }
    }
};

}  // namespace brevak::test

QTEST_MAIN(brevak::test::CliPointerTest)
#include "CliPointerTest.moc"
