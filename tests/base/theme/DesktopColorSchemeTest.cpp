// The desktop's colour-scheme preference over a real, private session bus (a dbus-daemon
// of the test's own) with a stand-in for the desktop portal's settings interface.

#include "base/theme/DesktopColorScheme.h"

#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using namespace quillet::theme;
using quillet::testsupport::waitUntil;

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// A session bus for this process alone, started before anything asks for the session bus.
class PrivateSessionBus : public testing::Environment {
public:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid()) return;
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                                  "<allow receive_sender=\"*\"/></policy></busconfig>")
                       .arg(m_dir.path())
                       .toUtf8());
        file.close();
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000)) return;
        QByteArray line;
        while (!line.contains('\n') && m_daemon.waitForReadyRead(5000)) line += m_daemon.readAllStandardOutput();
        address = QString::fromUtf8(line).trimmed();
        if (!address.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    void TearDown() override {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    static inline QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

// The portal's settings interface as far as the app uses it. Lives in a thread of its own:
// the app's read blocks the main thread until the answer comes.
class PortalStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    std::atomic<uint> colorScheme{0};
    // An old portal has only Read, which wraps the value in one more variant.
    std::atomic<bool> hasReadOne{true};
    // A portal that does not know the setting.
    std::atomic<bool> knowsSetting{true};
    std::atomic<int> calls{0};

public Q_SLOTS:
    QDBusVariant ReadOne(const QString &settingNamespace, const QString &key) {
        ++calls;
        if (!hasReadOne) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
            return {};
        }
        if (!check(settingNamespace, key)) return {};
        return QDBusVariant(uint(colorScheme));
    }
    QDBusVariant Read(const QString &settingNamespace, const QString &key) {
        ++calls;
        if (!check(settingNamespace, key)) return {};
        return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(colorScheme))));
    }

private:
    bool check(const QString &settingNamespace, const QString &key) {
        if (knowsSetting && settingNamespace == u"org.freedesktop.appearance" && key == u"color-scheme") return true;
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return false;
    }
};

// Counts the SettingChanged signals that reach this process's session-bus connection.
class SettingChangedLog : public QObject {
    Q_OBJECT

public:
    int received = 0;

public Q_SLOTS:
    void onSettingChanged(const QString &, const QString &, const QDBusVariant &) { ++received; }
};

class DesktopColorScheme : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (PrivateSessionBus::address.isEmpty()) return;
        s_thread = new QThread;
        s_thread->start();
        s_portal = new PortalStandIn;
        s_portal->moveToThread(s_thread);
        s_connection = new QDBusConnection(
            QDBusConnection::connectToBus(PrivateSessionBus::address, QStringLiteral("portal-stand-in")));
    }
    static void TearDownTestSuite() {
        if (!s_connection) return;
        s_connection->unregisterService(kService);
        delete s_connection;
        s_connection = nullptr;
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-stand-in"));
        QMetaObject::invokeMethod(s_portal, &QObject::deleteLater);
        s_thread->quit();
        s_thread->wait();
        delete s_thread;
    }

    void SetUp() override {
        if (!s_connection || !s_connection->isConnected()) GTEST_SKIP() << "no dbus-daemon for a private session bus";
        s_portal->colorScheme = 0;
        s_portal->hasReadOne = true;
        s_portal->knowsSetting = true;
        s_portal->calls = 0;
    }
    void TearDown() override { setPortalPresent(false); }

    static void setPortalPresent(bool present) {
        if (!s_connection) return;
        if (present) {
            ASSERT_TRUE(s_connection->registerObject(kPath, s_portal, QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(s_connection->registerService(kService));
        } else {
            s_connection->unregisterService(kService);
            s_connection->unregisterObject(kPath);
        }
    }

    // Sends the portal's change signal and waits until it has reached this process, so that
    // the signals arrive in the order they were sent (queued sends may overtake each other).
    static void announce(SettingChangedLog &log, uint value, const QString &key = QStringLiteral("color-scheme")) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << key << QVariant::fromValue(QDBusVariant(value));
        const int before = log.received;
        ASSERT_TRUE(s_connection->send(signal));
        ASSERT_TRUE(waitUntil([&] { return log.received > before; }));
    }

    static inline QThread *s_thread = nullptr;
    static inline PortalStandIn *s_portal = nullptr;
    static inline QDBusConnection *s_connection = nullptr;
};

TEST_F(DesktopColorScheme, DarkOnlyWhenThePortalPrefersDark) {
    setPortalPresent(true);
    struct Case {
        uint value;
        bool dark;
    };
    // 0 no preference, 1 prefer dark, 2 prefer light; anything else counts as light.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{7, false}}) {
        s_portal->colorScheme = c.value;
        EXPECT_EQ(desktopPrefersDark(), c.dark) << c.value;
    }
}

TEST_F(DesktopColorScheme, OlderPortalsAnswerThroughRead) {
    setPortalPresent(true);
    s_portal->hasReadOne = false;
    s_portal->colorScheme = 1;
    EXPECT_TRUE(desktopPrefersDark());
    EXPECT_EQ(s_portal->calls, 2);
}

TEST_F(DesktopColorScheme, LightWithoutPortalOrSetting) {
    // The bus is there, the portal is not.
    EXPECT_FALSE(desktopPrefersDark());
    // The portal is there but does not know the setting.
    setPortalPresent(true);
    s_portal->knowsSetting = false;
    s_portal->colorScheme = 1;
    EXPECT_FALSE(desktopPrefersDark());
}

TEST_F(DesktopColorScheme, WatcherFollowsTheColorSchemeSetting) {
    setPortalPresent(true);
    s_portal->colorScheme = 1;
    SystemColorSchemeWatcher watcher;
    EXPECT_TRUE(watcher.isListening());
    EXPECT_TRUE(watcher.prefersDark());
    QSignalSpy changes(&watcher, &SystemColorSchemeWatcher::systemSchemeChanged);
    // The bus connection hands each signal to the watcher and the log before it reads the next.
    SettingChangedLog log;
    ASSERT_TRUE(QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"),
                                                      &log, SLOT(onSettingChanged(QString, QString, QDBusVariant))));

    // Other keys and an unchanged preference say nothing.
    announce(log, 2, QStringLiteral("accent-color"));
    announce(log, 1);
    announce(log, 2);
    ASSERT_TRUE(waitUntil([&] { return changes.size() >= 1; }));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toBool(), false);
    EXPECT_FALSE(watcher.prefersDark());

    announce(log, 1);
    ASSERT_TRUE(waitUntil([&] { return changes.size() >= 2; }));
    EXPECT_EQ(changes.at(1).at(0).toBool(), true);
    EXPECT_TRUE(watcher.prefersDark());
}

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new PrivateSessionBus);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

#include "DesktopColorSchemeTest.moc"
