#include "app/AppLogger.h"
#include "app/AppShutdown.h"
#include "app/Startup.h"
#include "app/WidgetProbe.h"
#include "app/root/AppRoot.h"
#include "app/view/AppWindow.h"
#include "base/i18n/AppFonts.h"
#include "base/locator/ServiceLocator.h"
#include "desktop/AppLinkChannel.h"
#include "desktop/QuitOnSignals.h"
#include "desktop/SingleInstance.h"
#include "store/Paths.h"
#include "store/db/DatabaseFile.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

using namespace quillet;

namespace {

MessageBoxRequest startFailureNotice(const QString &failure) {
    MessageBoxRequest request;
    request.title = QStringLiteral("Quillet Clipboard");
    request.text = QCoreApplication::translate("Startup", "Quillet Clipboard could not start:\n%1").arg(failure);
    request.positiveButton = QCoreApplication::translate("Startup", "Quit");
    return request;
}

// Runs the start-up, then the root view; a failed step ends the program after a window that
// says what went wrong, and a quit chosen during the start-up ends it plainly.
QCoro::Task<void> startAndRun(AppWindow *window, AppLinkChannel *links, std::unique_ptr<AppRoot> *root, bool *running) {
    QString failure;
    try {
        const bool started = co_await startApp(window);
        if (!started) {
            qCInfo(appLogger) << "Quit at start";
            QCoreApplication::exit(0);
            co_return;
        }
        *running = true;
        *root = std::make_unique<AppRoot>(serviceLocator(), window, links);
        qCInfo(appLogger) << "Started";
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        qCCritical(appLogger).noquote() << "The start-up failed:" << failure;
        co_await showNotice(startFailureNotice(failure));
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[]) {
    installAppLogFormat();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet Clipboard"));
    QApplication::setOrganizationName(QStringLiteral("Quillet"));
    QApplication::setDesktopFileName(QStringLiteral("quillet-clipboard"));
    // The window hides instead of closing; only "Quit" (or the session) ends the program, not
    // the last shown window going away.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start hands its link to the running one and ends.
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    SingleInstance instance;
    if (!instance.tryBecomePrimary()) {
        return instance.sendToPrimary(argument) ? 0 : 1;
    }

    QuitOnSignals quitOnSignals;
    quitOnSignals.setQuitAction([] { shutDownInOrder(&serviceLocator(), 0); });
    loadAppFonts(appFontsFolder());
    AppWindow window;
    std::unique_ptr<AppRoot> root;
    QPointer<AppWindow> guardedWindow(&window);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [guardedWindow] {
        if (guardedWindow) guardedWindow->showAndFocus();
    });
    // The links of this start and of later ones wait in the channel until the views exist.
    AppLinkChannel links;
    QObject::connect(&instance, &SingleInstance::deepLinkReceived, &links, &AppLinkChannel::deliver);
    if (!argument.isEmpty()) links.deliver(QUrl(argument, QUrl::StrictMode));

    WidgetProbe::startWhenAsked(&window);
    bool running = false;
    QTimer::singleShot(0, &window,
                       [&window, &links, &root, &running] { startAndRun(&window, &links, &root, &running); });
    const int status = app.exec();
    // Holders and listeners go first, then the services they were built from, newest first.
    root.reset();
    serviceLocator().clear();
    // The history was closed as it should be: the next start need not read all of it.
    if (running) markDatabaseClosed(Paths::dataFolder());
    return status;
}
