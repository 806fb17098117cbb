// The rules window in the real program, beside brevakctl apps on a private session bus: a change
// is refused while the window is open (its OK would write its table over it), hand-written rules
// it cannot use are listed and kept, and an unreadable apps.ini is told once, in FocusBackend
// and in the window, which then writes nothing.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "../app/PrivateSessionBus.h"
#include "E2eSupport.h"
#include "TrayHost.h"

using brevak::e2e::E2eSession;
using brevak::e2e::TrayHost;

namespace {

constexpr const char* kWindowName = "^Profiles for applications$";

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class AppRulesE2eTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<brevak::test::PrivateSessionBus> bus_;
    std::unique_ptr<E2eSession> session_;
    std::unique_ptr<TrayHost> tray_;

    QString AppsIni() const { return session_->DataDir() + "apps.ini"; }

    // The program with a tray host and its window shown, on the test's own bus.
    void Start()
    {
        session_->SetEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
        session_->SetEnvironment("BREVAK_TRACE", "1");
        QVERIFY(tray_->Start() != 0);
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
    }

    // Opens the rules window from the tray menu; its X id.
    unsigned long OpenRulesWindow()
    {
        if (!tray_->OpenMenu())
            return 0;
        tray_->ChooseFromEnd(2);
        return session_->WaitForWindow(QString::fromLatin1(kWindowName), 15000);
    }

    QString FocusBackend()
    {
        QProcess gdbus;
        gdbus.setProcessEnvironment(session_->Environment());
        gdbus.start("gdbus", {"call", "--session", "--dest", "org.brevak.Manager1",
                              "--object-path", "/org/brevak/Manager1", "--method",
                              "org.freedesktop.DBus.Properties.Get", "org.brevak.Manager1",
                              "FocusBackend"});
        gdbus.waitForFinished(15000);
        return QString::fromUtf8(gdbus.readAllStandardOutput());
    }

    void SetActiveApplication(const QString& id)
    {
        QProcess gdbus;
        gdbus.setProcessEnvironment(session_->Environment());
        gdbus.start("gdbus", {"call", "--session", "--dest", "org.brevak.Manager1",
                              "--object-path", "/org/brevak/Manager1", "--method",
                              "org.brevak.Manager1.SetActiveApplication", id});
        gdbus.waitForFinished(15000);
    }

    QJsonObject AppsJson(int* code = nullptr)
    {
        QByteArray out;
        const int c = session_->Ctl({"apps", "--json"}, &out);
        if (code)
            *code = c;
        return QJsonDocument::fromJson(out).object();
    }

private slots:
    void init()
    {
        if (const QString missing = TrayHost::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (QStandardPaths::findExecutable("gdbus").isEmpty())
            QSKIP("gdbus is not installed (scripts/deps)");
        bus_ = std::make_unique<brevak::test::PrivateSessionBus>();
        if (bus_->Address().isEmpty())
            QSKIP("no private session bus");
        session_ = std::make_unique<E2eSession>();
        if (!session_->Error().isEmpty())
            QSKIP(qPrintable(session_->Error()));
        tray_ = std::make_unique<TrayHost>(*session_);
    }
    void cleanup()
    {
        tray_.reset();
        session_.reset();
        bus_.reset();
    }

    void theWindowAndAppsSeeEachOther()
    {
        // Two lines, and rules of which two cannot be used.
        QCOMPARE(session_->Ctl({"switch", "2"}), 0);
        QCOMPARE(session_->Ctl({"switch", "1"}), 0);
        const QByteArray written("[Apps]\nApp1=xeyes\nProfile1=1\nApp2=steam\nProfile2=9\n"
                                 "App3=XEYES\nProfile3=2\n");
        QVERIFY(WriteAll(AppsIni(), written));
        Start();
        // The backend is one word, the same with and without the running program.
        int code = -1;
        const QJsonObject running = AppsJson(&code);
        QCOMPARE(code, 0);
        const QString word = running.value("backend").toString();
        QVERIFY2(QStringList({"x11", "kwin", "gnome", "wlroots", "manual"}).contains(word),
                 qPrintable(word));
        QVERIFY(!running.value("backendStatus").toString().isEmpty());
        QCOMPARE(running.value("unusable").toArray().size(), 2);

        const unsigned long window = OpenRulesWindow();
        QVERIFY2(window != 0, session_->ProgramStderr().right(800).constData());
        session_->SaveShot("app-rules-unusable");
        QByteArray out, err;
        QCOMPARE(session_->Ctl({"apps", "set", "xclock", "2"}, &out, &err), 5);
        QVERIFY2(err.contains("dialog"), err.constData());
        QCOMPARE(ReadAll(AppsIni()), written);
        // OK writes what the window shows: the rules it cannot use are kept.
        session_->Key("Return");
        QTRY_VERIFY_WITH_TIMEOUT(!session_->VisibleTopLevels().contains(window), 10000);
        const QByteArray saved = ReadAll(AppsIni());
        QVERIFY2(saved.contains("=steam\n") && saved.contains("=9\n") && saved.contains("=XEYES\n"),
                 saved.constData());
        // With the window closed the change goes ahead and the window shows it.
        QCOMPARE(session_->Ctl({"apps", "set", "xclock", "2"}, &out, &err), 0);
        QVERIFY(ReadAll(AppsIni()).contains("=xclock\n"));
        QVERIFY(OpenRulesWindow() != 0);
        session_->Key("Escape");

        QCOMPARE(session_->QuitProgram(), 0);
        const QJsonObject alone = AppsJson(&code);
        QCOMPARE(code, 0);
        QCOMPARE(alone.value("backend").toString(), word);
        QVERIFY(alone.value("backendStatus").toString().contains("not running"));
    }

    void anUnreadableFileIsToldOnceAndNotWrittenOver()
    {
        const QByteArray damaged("[Apps]\nApp1=\0\x01\x02", 15);
        QVERIFY(WriteAll(AppsIni(), damaged));
        Start();
        QVERIFY2(FocusBackend().contains("apps.ini cannot be read"), qPrintable(FocusBackend()));
        // Each report reads the rules again; the notice came once.
        for (const char* app : {"xeyes", "xclock", "xeyes"}) SetActiveApplication(app);
        QTest::qWait(1000);
        QCOMPARE(session_->ProgramStderr().count("apps.ini cannot be read:"), 1);
        session_->SaveShot("app-rules-unreadable-notice");

        const unsigned long window = OpenRulesWindow();
        QVERIFY(window != 0);
        session_->SaveShot("app-rules-unreadable");
        // OK is off: Return takes Cancel (or nothing), and the file stays as it was.
        session_->Key("Return");
        QTest::qWait(500);
        if (session_->VisibleTopLevels().contains(window))
            session_->Key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!session_->VisibleTopLevels().contains(window), 10000);
        QCOMPARE(ReadAll(AppsIni()), damaged);
        int code = -1;
        AppsJson(&code);
        QCOMPARE(code, 4);
    }
};

QTEST_GUILESS_MAIN(AppRulesE2eTest)
#include "AppRulesE2eTest.moc"
