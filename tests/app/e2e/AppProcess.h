#pragma once

// The real program as a child process for the end-to-end tests, and the command-line tools
// they drive the display with.

#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "support/AwaitTask.h"
#include "support/ChildProcess.h"
#include "support/PrivateHome.h"
#include "support/WindowManagerProcess.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <optional>

#ifndef QUILLET_APP_EXECUTABLE
#error "QUILLET_APP_EXECUTABLE must name the program"
#endif

namespace quillet::testsupport {

// A widget the program shows: the X window that shows it and its place in that window.
struct ShownWidget {
    QByteArray window;
    QRect rect;
};

// The program as a child process with a home of its own; its log is collected as it comes.
// It answers where its widgets are on a probe socket in that home (see WidgetProbe).
class AppProcess {
public:
    explicit AppProcess(QProcessEnvironment environment)
        : m_probePath(QDir(environment.value(QStringLiteral("HOME"))).filePath(QStringLiteral("widget-probe"))) {
        environment.insert(QStringLiteral("QUILLET_WIDGET_PROBE"), m_probePath);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(QUILLET_APP_EXECUTABLE));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        endWithTest(m_process);
    }
    ~AppProcess() { stop(); }

    void start(const QStringList &arguments = {}) {
        m_process.setArguments(arguments);
        m_process.start();
        ASSERT_TRUE(m_process.waitForStarted(5000));
    }
    const QByteArray &log() {
        m_log += m_process.readAll();
        return m_log;
    }
    bool waitForLog(const QByteArray &line) {
        return waitUntil([&] { return log().contains(line); }, std::chrono::milliseconds(20000));
    }
    // Asks the program to stop as the session would; answers its exit code.
    int stop() {
        if (m_process.state() == QProcess::NotRunning) return m_process.exitCode();
        m_process.terminate();
        if (!waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, std::chrono::milliseconds(10000))) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
        log();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QProcess &process() { return m_process; }

    // Where the program shows the widget `request` names (see WidgetProbe); waits until it
    // is shown, and answers nothing when it is not in time.
    std::optional<ShownWidget> waitForShown(const QString &request,
                                            std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
        std::optional<ShownWidget> found;
        waitUntil(
            [&] {
                found = askProbe(request);
                return found.has_value();
            },
            limit);
        return found;
    }

    // Waits until the program answers that it does not show the widget `request` names; false
    // when it still does (or does not answer) after `limit`.
    bool waitForGone(const QString &request, std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
        return waitUntil([&] { return probeAnswer(request) == "none"; }, limit);
    }

private:
    // The probe's answer line, empty when it gave none.
    QByteArray probeAnswer(const QString &request) {
        if (m_probe.state() != QLocalSocket::ConnectedState) {
            m_probe.abort();
            m_probe.connectToServer(m_probePath);
            if (!m_probe.waitForConnected(2000)) return {};
        }
        m_probe.write(request.toUtf8() + '\n');
        if (!m_probe.waitForBytesWritten(2000)) return {};
        while (!m_probe.canReadLine())
            if (!m_probe.waitForReadyRead(5000)) return {};
        return m_probe.readLine().trimmed();
    }
    std::optional<ShownWidget> askProbe(const QString &request) {
        const QList<QByteArray> parts = probeAnswer(request).split(' ');
        if (parts.size() != 5) return std::nullopt;
        return ShownWidget{parts[0], QRect(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt())};
    }

    QString m_probePath;
    QProcess m_process;
    QLocalSocket m_probe;
    QByteArray m_log;
};

inline QByteArray runTool(const QString &program, const QStringList &arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(20000)) return {};
    return tool.readAllStandardOutput().trimmed();
}

// The visible window titled `title`, as an X window id; empty when none shows in time.
inline QByteArray visibleWindow(const QString &title = QStringLiteral("^Quillet Clipboard$")) {
    QByteArray id;
    waitUntil(
        [&] {
            id = runTool("xdotool", {"search", "--onlyvisible", "--name", title});
            return !id.isEmpty();
        },
        std::chrono::milliseconds(20000));
    return id.split('\n').value(0);
}

// Waits for `first` in the log of `app` written after `from`, and then for `then` after it.
inline bool waitForLogs(AppProcess &app, qsizetype from, const QByteArray &first, const QByteArray &then,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    return waitUntil(
        [&] {
            const QByteArray since = app.log().mid(from);
            const qsizetype at = since.indexOf(first);
            return at >= 0 && since.indexOf(then, at) > at;
        },
        limit);
}

// Clicks the middle of the widget `request` names (see WidgetProbe) once it is shown.
inline bool clickShown(AppProcess &app, const QString &request,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    const std::optional<ShownWidget> shown = app.waitForShown(request, limit);
    if (!shown) return false;
    const QPoint at = shown->rect.center();
    runTool("xdotool", {"mousemove", "--window", QString::fromLatin1(shown->window), QString::number(at.x()),
                        QString::number(at.y()), "click", "1"});
    return true;
}

// The program's window: presses on its widgets, found by their object names (see
// WidgetProbe) once they are shown, and keys.
struct ProgramWindow {
    QByteArray id;

    static ProgramWindow find() { return ProgramWindow{visibleWindow()}; }
    // Presses the middle of the widget `request` names; the window is focused first unless
    // `focus` is false (a popup menu would close).
    bool press(AppProcess &app, const QString &request, const char *button = "1", bool focus = true) const {
        const std::optional<ShownWidget> shown = app.waitForShown(request);
        if (!shown) return false;
        if (focus) runTool("xdotool", {"windowfocus", "--sync", QString::fromLatin1(id)});
        const QPoint at = shown->rect.center();
        runTool("xdotool", {"mousemove", "--window", QString::fromLatin1(shown->window), QString::number(at.x()),
                            QString::number(at.y()), "click", button});
        return true;
    }
    void key(const QString &keys) const {
        runTool("xdotool", {"windowfocus", "--sync", QString::fromLatin1(id)});
        runTool("xdotool", {"key", keys});
    }
    void type(const QString &text) const { runTool("xdotool", {"type", "--delay", "30", text}); }
};

// The text on the clipboard, as xclip reads it.
inline QByteArray clipboardText() { return runTool("xclip", {"-o", "-selection", "clipboard"}); }

// Presses Enter in `window`, whose focused card copies itself, until the clipboard holds
// `text`; a key that did not arrive is pressed again. False when it never did.
inline bool copyFocusedCard(const QByteArray &window, const QByteArray &text) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        runTool("xdotool", {"windowactivate", "--sync", QString::fromLatin1(window)});
        runTool("xdotool", {"key", "Return"});
        if (waitUntil([&] { return clipboardText() == text; }, std::chrono::milliseconds(3000))) return true;
    }
    return false;
}

// Starts `app`, waits for `ready` in its log, opens its settings tab with Ctrl+X and answers
// its window; empty (with the failed step reported) when the window or the tab did not come.
inline QByteArray openSettings(AppProcess &app, const QByteArray &ready) {
    app.start();
    if (!app.waitForLog(ready)) return {};
    const QByteArray window = visibleWindow();
    EXPECT_FALSE(window.isEmpty()) << "without a tray the window is shown";
    if (window.isEmpty()) return {};
    runTool("xdotool", {"windowactivate", "--sync", QString::fromLatin1(window)});
    runTool("xdotool", {"key", "ctrl+x"});
    if (!app.waitForLog("go /settings")) return {};
    return window;
}

// The environment of the program under test: this one's, with a home of its own below
// `home` and no backend, so it runs in the local mode only.
inline QProcessEnvironment appTestEnvironment(const QString &home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    addPrivateHome(environment, home);
    environment.remove(QStringLiteral("SUPABASE_URL"));
    environment.remove(QStringLiteral("SUPABASE_KEY"));
    return environment;
}

// The environment of a program signed in against a test backend at `url` with `key`, which
// compares its clock with the time server named by `ntpHost` ("127.0.0.1:<port>").
inline QProcessEnvironment withBackend(QProcessEnvironment environment, const QUrl &url, const QString &key,
                                       const QString &ntpHost) {
    environment.insert(QStringLiteral("SUPABASE_URL"), url.toString());
    environment.insert(QStringLiteral("SUPABASE_KEY"), key);
    environment.insert(QStringLiteral("QUILLET_NTP_HOST"), ntpHost);
    return environment;
}

// Presses "Use Locally", which has the focus of the sign-in page in `window`; true once the
// program went home. The key goes to the focused window: it is focused again when a key did
// not arrive.
inline bool pressUseLocally(AppProcess &app, const QByteArray &window) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        runTool("xdotool", {"windowfocus", "--sync", QString::fromLatin1(window)});
        runTool("xdotool", {"key", "space"});
        if (waitUntil([&] { return app.log().contains("go /home"); }, std::chrono::milliseconds(3000))) return true;
    }
    return false;
}

// The first start goes to the sign-in page; "Use Locally" there is remembered for the next.
inline void chooseLocalMode(const QProcessEnvironment &environment) {
    AppProcess app(environment);
    app.start();
    ASSERT_TRUE(app.waitForLog("go /login")) << app.log().toStdString();
    const QByteArray window = visibleWindow();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pressUseLocally(app, window)) << app.log().toStdString();
    ASSERT_EQ(app.stop(), 0) << app.log().toStdString();
}

#ifdef QUILLET_STORE_TOOL
// Writes settings with quillet-store before the program starts.
inline void setConfig(const QProcessEnvironment &environment, const QString &dataFolder,
                      const QStringList &assignments) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(QUILLET_STORE_TOOL),
               QStringList{QStringLiteral("--data-dir"), dataFolder, QStringLiteral("set-config")} + assignments);
    ASSERT_TRUE(tool.waitForFinished(20000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}
#endif

// What the program has stored in `dataFolder` (`read` picks the rows from the database), read
// while it runs; empty when the database cannot be opened (yet).
template <class Read>
auto storedIn(const QString &dataFolder, Read read) -> decltype(read(std::declval<ObjectDatabase &>())) {
    DatabaseOptions options;
    options.readOnly = true;
    try {
        auto db = ObjectDatabase::open(allSchemas(), dataFolder, kDatabaseInstanceName, options);
        return read(*db);
    } catch (const std::exception &) {
        return {};
    }
}
inline QList<ClipboardItem> storedItemsIn(const QString &dataFolder) {
    return storedIn(dataFolder, [](ObjectDatabase &db) { return db.clipboardItems().query().findAll(); });
}
inline QList<ClipCollection> storedCollectionsIn(const QString &dataFolder) {
    return storedIn(dataFolder, [](ObjectDatabase &db) { return db.clipCollections().query().findAll(); });
}

// The program in a home of its own on a display that a window manager runs on.
class WindowManagedAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(home.isValid());
        environment = appTestEnvironment(home.path());
        ASSERT_TRUE(windowManager.ensureRunning()) << "openbox did not start";
    }

    QString dataFolder() const { return home.filePath(QStringLiteral("data")); }

    QTemporaryDir home;
    QProcessEnvironment environment;
    WindowManagerProcess windowManager;
};

} // namespace quillet::testsupport
