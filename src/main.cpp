#include "clipboard/OfflinePersistanceHolder.h"
#include "clipboard/system/SystemClipboardPort.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/OfflineClipboardRepository.h"

#include <QApplication>
#include <QLabel>
#include <QSysInfo>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace quillet;

namespace {

// The local clipboard history: the database, the settings and the capture road.
struct LocalHistory {
    std::shared_ptr<ObjectDatabase> database;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<ClipboardMonitorService> monitor;
    std::unique_ptr<OfflinePersistanceHolder> persistence;
};

QCoro::Task<void> startLocalHistory(LocalHistory &history) {
    try {
        history.database = co_await openLocalDatabase();
        auto repository = std::make_shared<OfflineClipboardRepository>(
            std::make_shared<ClipboardItemLocalDataSource>(history.database));
        history.config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(history.database),
                                                           nullptr);
        co_await history.config->loadConfig();
        history.monitor = std::make_shared<ClipboardMonitorService>(std::make_shared<SystemClipboardPort>());
        history.persistence = std::make_unique<OfflinePersistanceHolder>(
            nullptr, repository, history.monitor, history.config, QString::fromUtf8(QSysInfo::machineUniqueId()));
        co_await history.persistence->startWatchingClipboard();
    } catch (const std::exception &e) {
        qCritical("Starting the clipboard history failed: %s", e.what());
    }
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet Clipboard"));
    QApplication::setOrganizationName(QStringLiteral("Quillet"));

    LocalHistory history;
    startLocalHistory(history);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillet Clipboard"));
    window.resize(1280, 720);
    auto *layout = new QVBoxLayout(&window);
    auto *empty = new QLabel(QObject::tr("Your clipboard history is recorded. Copy something to add to it."));
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty);
    window.show();
    const int status = app.exec();
    history.persistence.reset();
    return status;
}
