/*
 * Builds the main window over virtual devices and a data folder of its own, and supplies the
 * helpers that edit, click and wait in it. Create() starts the services, lets the test write its
 * files through beforeStartup, and only then builds and starts the window. The hooks put message
 * boxes, the updater and the browser aside: they record each call in the fixture's lists and
 * return preset answers, so a test sets the answer first and reads the list afterwards.
 */
#include "WindowSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "app/SimControlBridge.h"
#include "app/VirtualServices.h"
#include "panels/CConfigDialog.h"
#include "profile/FactoryDefaults.h"
#include "profile/RecordFile.h"

namespace brevak::test {

void WindowFixture::Create(bool m10800, bool m3360, bool pad, const QString& skinDir,
                           const std::function<void(WindowFixture&)>& beforeStartup)
{
    AppServicesConfig config = VirtualServicesConfig(dir.path(), m10800, m3360, pad);
    config.wireLog = WireLogPath().toStdString();
    // Takes the place of the NoPointer from VirtualServicesConfig, so that tests can look at
    // pointerCalls. It has to be set before config is moved into AppServices.
    config.pointer = std::make_unique<RecordingPointer>(&pointerCalls);
    services = std::make_unique<AppServices>(std::move(config));
    // QVERIFY returns from Create() when it fails, so window then stays null.
    QVERIFY(services->Provision());
    skins = std::make_unique<SkinImages>(skinDir);
    notifier = std::make_unique<DeviceNotifier>();
    ConnectVirtualPlugs(Sim(), *notifier);

    WindowHooks hooks;
    hooks.askOkCancel = [this](QWidget*, const QString& text, const QString& caption) {
        questions << caption + "|" + text;
        return okCancelAnswer;
    };
    hooks.askYesNo = [this](QWidget*, const QString& text, const QString& caption) {
        questions << caption + "|" + text;
        return yesNoAnswer;
    };
    hooks.askUnapplied = [this](QWidget*, const QString& text, const QString& caption,
                                const QString& apply, const QString& discard, const QString& keep) {
        questions << caption + "|" + text + "|" + apply + "/" + discard + "/" + keep;
        return unappliedAnswer;
    };
    hooks.showError = [this](QWidget*, const QString& text, const QString&) { errors << text; };
    hooks.windowExists = [](const QString&) { return false; };
    hooks.startUpdater = [this](const QString& path) {
        updatersStarted << path;
        return updaterStarts;
    };
    hooks.openUrl = [this](const QUrl& url) { urlsOpened << url; };
    hooks.showSplash = false;
    hooks.trayAvailable = false;
    hooks.programFolder = programFolder;
    if (beforeStartup)
        beforeStartup(*this);
    window = std::make_unique<CMouseConfigurationDlg>(*services, *skins, hooks, notifier.get());
    QVERIFY(window->RunStartup());
}

WindowFixture::~WindowFixture()
{
    // The window was given references to the services and skins and a pointer to the notifier, so
    // it goes first. The simulator's plug callback is cleared next, before the members are
    // destroyed. services is null if Create() never ran.
    window.reset();
    if (services)
        Sim().SetPlugCallback({});
}

// The notice is queued, so it runs after the caller has written through the returned reference.
// Call this again for a later edit: writing through a kept reference notifies nobody.
SettingsRecord& WindowFixture::Working()
{
    SettingsStore& settings = services->Settings();
    // The window is the listener; the store outlives it.
    if (window)
        QMetaObject::invokeMethod(
            window.get(), [&settings] { settings.NotifyWorkingChanged(); }, Qt::QueuedConnection);
    return settings.Working();
}

QByteArray WindowFixture::WireLog() const
{
    QFile f(WireLogPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// wait() counts only signals that arrive after it starts, so applyFinished must come after click()
// has returned. Without it the result is false after 20 seconds.
bool WindowFixture::ApplyAndWait(const std::function<void()>& click)
{
    QSignalSpy done(window.get(), &CMouseConfigurationDlg::applyFinished);
    click();
    return done.wait(20000);
}

// Call this before the step that opens the menu, since a menu run with exec() blocks its caller.
// The timer stops before act runs, so act happens once, and the menu is closed afterwards so that
// a blocked caller can go on.
void WhenMenuOpens(std::function<void(QMenu* menu)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(menu);
        if (menu->isVisible())
            menu->close();
    });
    timer->start();
}

void ClickAt(QWidget* widget, QPoint pos)
{
    // An event sent straight to a parent doesn't reach its children, so the child under the point
    // is looked up and the point converted to its coordinates.
    QWidget* target = widget->childAt(pos);
    if (!target)
        target = widget;
    const QPoint local = target->mapFrom(widget, pos);
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseRelease(target, Qt::LeftButton, {}, local);
}

CConfigDialog* OpenPanel(WindowFixture& f)
{
    f.window->OnConfig();
    for (CConfigDialog* p : f.window->findChildren<CConfigDialog*>())
        if (p->isVisible())
            return p;
    return nullptr;
}

void ClickLine(CConfigDialog* panel, int row)
{
    QListWidget* list = panel->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// For i = 5 the sensitivity is 12 and the last byte 0xA5. The other bytes are the same for each i.
SettingsRecord MarkedRecord(int i)
{
    SettingsRecord r{};
    ApplyFactoryDefaults(r);
    r.sensitivityX = static_cast<uint8_t>(7 + i);
    r.Bytes()[kRecordSize - 1] = static_cast<uint8_t>(0xA0 + i);
    return r;
}

// current must be a valid index into names. The keys are collected first and replace the section
// as a whole, so Item entries of an earlier, longer list don't remain.
void WriteProfileLines(WindowFixture& f, const QStringList& names, int current,
                       const std::string& code)
{
    PrivateProfile& ini = f.services->Ini();
    const std::string folder = f.services->Profiles().DataFolder();
    std::vector<std::pair<std::string, std::string>> keys{
        {"CurProfileName", names[current].toStdString()},
        {"ItemCount", std::to_string(names.size())}};
    for (int i = 0; i < names.size(); ++i) {
        const std::string n = std::to_string(i);
        const std::string labels = folder + "str" + n + ".ini";
        keys.emplace_back("Item" + n, names[i].toStdString());
        QVERIFY(f.services->Fs().WriteFileAtomic(folder + "config" + n + ".bin",
                                                 EncodeRecordFile(MarkedRecord(i))));
        QVERIFY(ini.WriteString(labels, "Skins", "Lan", code));
        QVERIFY(ini.WriteString(labels, "Profile", "IsDefault", "Y"));
        QVERIFY(ini.WriteString(labels, "Setting-" + code, "Item1", "Label " + n));
    }
    QVERIFY(ini.ReplaceSection(folder + "str.ini", "Profile", keys));
    QVERIFY(ini.WriteString(folder + "str.ini", "Skins", "Lan", code));
}

}  // namespace brevak::test
