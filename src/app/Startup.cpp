/*
 * Takes the program from a main window to registered services, or stops when the user quits over a
 * damaged history. The desktop set-up comes first, then the look at the history file, the open
 * mark and the registrations, so no service is registered before the file has passed. A quick look
 * up front is completed by a full read on a worker thread after the first paint; a thorough one
 * needs no second read. Damage found that late is not acted on in the running program but marked
 * for the next start.
 */
#include "Startup.h"

#include "AppLogger.h"

#include "base/i18n/RelativeTime.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PackageInfo.h"
#include "desktop/WindowOptions.h"
#include "desktop/x11/XdgLaunchAtStartup.h"
#include "desktop/x11/XdgUrlScheme.h"
#include "store/Paths.h"
#include "store/db/DatabaseFile.h"
#include "store/worker/Background.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QTimer>

namespace quillet {

// Nothing is awaited here, so the body runs through in one go. The link scheme and launch at
// startup get the same executable path, so both point at the running program.
QCoro::Task<DesktopServices> setUpDesktop(QWidget *window) {
    const QString executable = QCoreApplication::applicationFilePath();
    registerUrlScheme(executable);
    auto package = std::make_shared<PackageInfo>(readPackageInfo());
    DesktopServices desktop;
    desktop.packageInfo = package;
    desktop.launchAtStartup = std::make_shared<XdgLaunchAtStartup>(package->appName, executable);
    // Prepared now, shown later by whoever needs the window.
    applyWindowOptions(window);
    desktop.window = std::make_shared<DesktopWindow>(window);
    co_return desktop;
}

MessageBoxRequest damagedHistoryQuestion(const QString &path) {
    MessageBoxRequest request;
    request.title = QStringLiteral("Quillet Clipboard");
    request.text = QCoreApplication::translate("Startup", "The history file is damaged and cannot be read:\n%1\n\n"
                                                          "It can be kept aside under a new name, never deleted, "
                                                          "and a new history started.")
                       .arg(QDir::toNativeSeparators(path));
    request.positiveButton = QCoreApplication::translate("Startup", "Keep It Aside and Start a New History");
    request.negativeButton = QCoreApplication::translate("Startup", "Quit");
    return request;
}

// Anything but the positive button maps to quit, so the file is moved only after a clear yes.
QCoro::Task<DamagedHistoryChoice> askAboutDamagedHistory(QString path) {
    const MessageBoxButton answer = co_await showNativeMessageBox(damagedHistoryQuestion(path));
    co_return answer == MessageBoxButton::positive ? DamagedHistoryChoice::keepAsideAndStartNew
                                                   : DamagedHistoryChoice::quit;
}

MessageBoxRequest notKeptAsideNotice(const QString &reason) {
    MessageBoxRequest request;
    request.title = QStringLiteral("Quillet Clipboard");
    request.text = QCoreApplication::translate("Startup", "The damaged history file could not be kept aside:\n%1\n\n"
                                                          "Quillet Clipboard quits now. Move the file away by hand, "
                                                          "or free the folder, and start it again.")
                       .arg(reason);
    request.positiveButton = QCoreApplication::translate("Startup", "Quit");
    return request;
}

// True lets the start go on, false ends it. Every state other than damaged passes; for a damaged
// file the answer is true only once it has been moved aside.
QCoro::Task<bool> checkHistoryFile(QString folder, DamagedHistoryQuestion ask, DamageCheck check,
                                   std::function<QCoro::Task<void>(MessageBoxRequest)> tell) {
    if (inspectDatabaseFile(allSchemas(), folder, kDatabaseInstanceName, mayWriteFile, check) !=
        DatabaseFileState::damaged)
        co_return true;
    const QString path = QDir(folder).filePath(kDatabaseInstanceName + QStringLiteral(".sqlite"));
    qCCritical(appLogger).noquote() << "The history file is damaged:" << path;
    const DamagedHistoryChoice choice = co_await ask(path);
    if (choice != DamagedHistoryChoice::keepAsideAndStartNew) co_return false;
    // Declared outside the try because C++ allows no co_await inside a catch block: the handler
    // stores the text and the notice is awaited after it. Only DatabaseError becomes a notice;
    // other exceptions leave through the task.
    QString failure;
    try {
        const QString aside = keepDamagedDatabaseAside(folder);
        qCWarning(appLogger).noquote() << "The damaged history file was kept as" << aside << "; a new history starts";
        co_return true;
    } catch (const DatabaseError &e) {
        failure = QString::fromUtf8(e.what());
    }
    qCCritical(appLogger).noquote() << "The damaged history file was not kept aside:" << failure;
    co_await tell(notKeptAsideNotice(failure));
    co_return false;
}

QCoro::Task<void> showNotice(MessageBoxRequest request) { co_await showNativeMessageBox(std::move(request)); }

void checkHistoryAfterFirstPaint(QWidget *window, QString folder) {
    // Watches the window's events until it has painted once, then reads the history on a
    // thread of its own, so a long history never holds up the first frame.
    class FirstPaint : public QObject {
    public:
        // The window is the parent, so the filter is deleted with it and no pointer has to be
        // kept.
        FirstPaint(QWidget *window, QString folder) : QObject(window), m_folder(std::move(folder)) {}
        // The filter sees the paint event before the window does. It returns false so the painting
        // goes ahead, and the zero timer starts the check from the event loop afterwards. With the
        // filter as the timer's context, a window destroyed in between cancels the call.
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (event->type() == QEvent::Paint && !m_started) {
                m_started = true;
                watched->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] { run(); });
            }
            return false;
        }

    private:
        QCoro::Task<void> run() {
            // This local copy serves both the job on the other thread and the lines after the
            // wait, so neither reads a member.
            const QString folder = m_folder;
            auto job = [folder] {
                try {
                    return findDamageThoroughly(allSchemas(), folder);
                } catch (const std::exception &e) {
                    qCWarning(appLogger).noquote() << "The history file could not be checked:" << e.what();
                    return false;
                }
            };
            QCoro::Task<bool> reading = runInBackground(std::move(job), &m_pool);
            const bool damaged = co_await std::move(reading);
            if (!damaged) {
                qCInfo(appLogger) << "The history file was read whole: no damage";
                co_return;
            }
            // The next start looks at the file before opening it and asks what to do.
            qCCritical(appLogger).noquote() << "The history file is damaged; the next start offers to keep it aside";
            markDatabaseDamaged(folder);
        }
        QString m_folder;
        bool m_started = false;
        // The pool's destructor waits for a running job, so deleting the filter during a long read
        // blocks until that read ends.
        QThreadPool m_pool;
    };
    window->installEventFilter(new FirstPaint(window, std::move(folder)));
}

QCoro::Task<bool> startApp(QWidget *window) {
    DesktopServices desktop = co_await setUpDesktop(window);
    const QString folder = Paths::dataFolder();
    // Only a program that ended without closing the history can have left it damaged
    // half-way; then the whole file is read before it opens. Otherwise the first pages are
    // looked at now and the rest after the first frame.
    const DamageCheck check = databaseNeedsThoroughCheck(folder) ? DamageCheck::thorough : DamageCheck::quick;
    const bool goOn = co_await checkHistoryFile(folder, askAboutDamagedHistory, check);
    if (!goOn) co_return false;
    // Set only after the kind of check has been chosen, since that choice depends on how the last
    // run ended, and after the question, so that a start the user quits sets no open mark.
    markDatabaseOpen(folder);
    // Installed before the registrations are awaited, as the window may paint for the first time
    // while they run.
    if (check == DamageCheck::quick) checkHistoryAfterFirstPaint(window, folder);
    co_await configureDependencies(std::move(desktop));
    registerRelativeTimeLocales();
    co_return true;
}

} // namespace quillet
