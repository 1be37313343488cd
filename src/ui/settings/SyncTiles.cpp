/*
 * Builds the settings rows for syncing and encryption. Each row pairs a control with a reader of
 * AppConfig, and a choice goes through the config holder and comes back to the row as changed
 * settings. Conditions and computed descriptions are attached after construction, so showAgain()
 * has to follow them. FileSyncTile and EncryptionVaultTile stack such rows in one column, and
 * FileSyncTile also listens to the settings itself to show or hide its lower rows.
 */
#include "SyncTiles.h"

#include "model/text/TextUtil.h"
#include "store/settings/AppConfigHolder.h"

#include "ui/common/PaintedIcon.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace quillet {

namespace {
// 1024 * 1024, so the smallest upload limit, 5 * kMiB, is 5242880 bytes.
constexpr qint64 kMiB = 1048576;
// Has to stay one of autoSyncIntervalChoices(), or a negative stored interval would map to a value
// without an entry in the drop-down.
constexpr qint64 kBalancedInterval = 45;

bool syncOn(const AppConfig &c) { return c.enableSync; }
bool bothOn(const AppConfig &c) { return c.enableSync && c.enableFileSync; }
} // namespace

QList<qint64> autoSyncIntervalChoices() { return {5, 10, 20, 45, 60}; }

// Only negative values are replaced: -1 gives 45, while 0 and 30 come back unchanged although the
// choices hold neither.
qint64 shownAutoSyncInterval(qint64 stored) { return stored < 0 ? kBalancedInterval : stored; }

QList<qint64> uploadLimitChoices() { return {5 * kMiB, 10 * kMiB, 20 * kMiB, 50 * kMiB, 100 * kMiB}; }

SwitchTile *makeEnableSyncTile(const SettingsServices &services) {
    auto *tile =
        new SwitchTile(services.config, QT_TRANSLATE_NOOP("Settings", "Enable Sync"),
                       QT_TRANSLATE_NOOP("Settings", "Keep your clips synced across devices"), &AppConfig::enableSync);
    tile->setObjectName(QStringLiteral("EnableSyncTile"));
    return tile;
}

ChoiceTile *makeAutoSyncIntervalTile(const SettingsServices &services) {
    // Paired with autoSyncIntervalChoices() by position: index 3 joins "Balanced" to 45. An
    // interval added there needs a label here at the same place, or the loop reads past the array.
    const char *labels[] = {QT_TRANSLATE_NOOP("Settings", "Instant"), QT_TRANSLATE_NOOP("Settings", "Rapid"),
                            QT_TRANSLATE_NOOP("Settings", "Swift"), QT_TRANSLATE_NOOP("Settings", "Balanced"),
                            QT_TRANSLATE_NOOP("Settings", "Casual")};
    QList<SettingChoice> choices;
    const QList<qint64> seconds = autoSyncIntervalChoices();
    for (int i = 0; i < seconds.size(); ++i) choices << SettingChoice{labels[i], QVariant(seconds[i])};
    // The writer below keeps its own share of the holder, so it doesn't depend on how long
    // `services` lives.
    auto config = services.config;
    auto *tile = new ChoiceTile(
        services.config, QT_TRANSLATE_NOOP("Settings", "Auto Sync Interval"),
        QT_TRANSLATE_NOOP("Settings", "Clipboard will be automatically synced"), choices,
        [](const AppConfig &c) { return QVariant(shownAutoSyncInterval(c.autoSyncInterval)); },
        [config](const QVariant &value) { config->setAutoSyncInterval(value.toLongLong()); });
    tile->setObjectName(QStringLiteral("AutoSyncIntervalTile"));
    // Only stores the condition; the showAgain() after it applies it to the row.
    tile->setEnabledWhen(syncOn);
    tile->showAgain();
    return tile;
}

ChoiceTile *makeAutoUploadLimitTile(const SettingsServices &services) {
    QList<SettingChoice> choices;
    const char *labels[] = {"5 MB", "10 MB", "20 MB", "50 MB", "100 MB"};
    const QList<qint64> limits = uploadLimitChoices();
    // The final false keeps a label such as "5 MB" out of translation. Labels and limits are
    // matched by index here too.
    for (int i = 0; i < limits.size(); ++i) choices << SettingChoice{labels[i], QVariant(limits[i]), false};
    auto config = services.config;
    auto *tile = new ChoiceTile(
        services.config, QT_TRANSLATE_NOOP("Settings", "Don't Auto Upload Over"), nullptr, choices,
        [](const AppConfig &c) { return QVariant(c.dontUploadOver); },
        [config](const QVariant &value) { config->setDontUploadOver(value.toLongLong()); });
    tile->setObjectName(QStringLiteral("AutoUploadLimitTile"));
    // Stands in for the fixed description, which is null above. The text is translated and filled
    // in when the tile asks for it, so it names the limit stored at that moment in the current
    // language.
    tile->setDescribe([](const AppConfig &c) {
        return QCoreApplication::translate(
                   "Settings", "Files and Media over a certain size (%1) will not be uploaded automatically.")
            .arg(formatBytes(c.dontUploadOver, false));
    });
    tile->showAgain();
    return tile;
}

FileSyncTile::FileSyncTile(const SettingsServices &services, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FileSyncTile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_switch = new SwitchTile(services.config, QT_TRANSLATE_NOOP("Settings", "Sync Files and Medias"),
                              QT_TRANSLATE_NOOP("Settings", "Keep your files and media items updated across devices."),
                              &AppConfig::enableFileSync);
    m_switch->setObjectName(QStringLiteral("FileSyncSwitchTile"));
    // Blocks the switch without touching the stored enableFileSync, which keeps its value for when
    // sync is on again.
    m_switch->setEnabledWhen(syncOn);
    m_switch->showAgain();
    column->addWidget(m_switch);

    // Holds the drive and upload-limit rows together, so that one setVisible() hides or shows
    // both.
    m_details = new QWidget;
    m_details->setObjectName(QStringLiteral("fileSyncDetails"));
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    // The services may lack the factory, or the factory may answer null. In both cases m_drive
    // stays null and the upload limit is the only row here.
    if (services.driveConnectionTile) {
        m_drive = services.driveConnectionTile();
        if (m_drive) details->addWidget(m_drive);
    }
    m_uploadLimit = makeAutoUploadLimitTile(services);
    details->addWidget(m_uploadLimit);
    column->addWidget(m_details);

    // The listener acts only when bothOn() changes, so the state at the start has to be applied
    // here.
    showDetails(services.config->config());
    // Compares the combined condition, not the single fields: with sync off, switching file sync
    // changes nothing here, as bothOn() is false before and after.
    m_listener = services.config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        if (bothOn(previous.config()) != bothOn(current.config())) showDetails(current.config());
    });
}

// The selection is the same empty QVariant for every config, so no change of the settings counts
// as a change for this row.
OpeningTile::OpeningTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description,
                         std::function<void(QWidget *context)> open, QWidget *parent)
    : SettingsTile(
          std::move(config), title, description, [](const AppConfig &) { return QVariant(); }, parent),
      m_open(std::move(open)) {
    setCursor(Qt::PointingHandCursor);
    setTrailing(new PaintedIcon(IconId::chevronRight, 24));
    // The first showing has to wait for this constructor: while the base one runs, the virtual
    // refresh() can't reach this class's override.
    showAgain();
}

// Without an `open` function a tap does nothing. The row hands itself over as the context widget.
void OpeningTile::tap() {
    if (m_open && isEnabled()) m_open(this);
}

// Counts as a tap only when the left button is released inside the row, so dragging off it before
// letting go cancels.
void OpeningTile::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
    SettingsTile::mouseReleaseEvent(event);
}

EncryptionVaultTile::EncryptionVaultTile(const SettingsServices &services, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EncryptionVaultTile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_vault = new OpeningTile(services.config, QT_TRANSLATE_NOOP("Settings", "End-to-End Encryption Vault"),
                              QT_TRANSLATE_NOOP("Settings", "Access your E2EE vault settings"), services.openVault);
    m_vault->setObjectName(QStringLiteral("EncryptionVaultRow"));
    column->addWidget(m_vault);
    // An unset enc2 and an empty one both mean that there is no key, the same test
    // VaultHolder::view() makes.
    const auto hasVaultKey = [](const AppConfig &c) { return c.enc2.has_value() && !c.enc2->isEmpty(); };
    m_encrypt = new SwitchTile(services.config, QT_TRANSLATE_NOOP("Settings", "Encrypt Clipboard"),
                               QT_TRANSLATE_NOOP("Settings", "Encrypt clipboard before syncing with the cloud."),
                               &AppConfig::autoEncrypt);
    m_encrypt->setObjectName(QStringLiteral("EncryptClipboardTile"));
    m_encrypt->setEnabledWhen(hasVaultKey);
    m_encrypt->showAgain();
    column->addWidget(m_encrypt);
}

// Works on the container's own hidden flag, which showsDetails() reads, so that answer is right
// even before the window is on screen.
void FileSyncTile::showDetails(const AppConfig &config) { m_details->setVisible(bothOn(config)); }

} // namespace quillet
