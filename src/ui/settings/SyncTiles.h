#pragma once

#include "SettingsServices.h"
#include "SettingsTile.h"
#include "model/state/Subscription.h"

#include <QWidget>

namespace quillet {

// The auto-sync intervals the settings offer, in seconds: 5, 10, 20, 45 and 60.
QList<qint64> autoSyncIntervalChoices();
// The interval the tile shows for a stored value: a negative one counts as 45 ("Balanced").
qint64 shownAutoSyncInterval(qint64 stored);
// The upload limits the settings offer, in bytes: 5, 10, 20, 50 and 100 MiB.
QList<qint64> uploadLimitChoices();

// "Enable Sync".
SwitchTile *makeEnableSyncTile(const SettingsServices &services);
// "Auto Sync Interval": its five intervals, shown disabled while sync is off.
ChoiceTile *makeAutoSyncIntervalTile(const SettingsServices &services);
// "Don't Auto Upload Over": the five limits, the chosen one in the description.
ChoiceTile *makeAutoUploadLimitTile(const SettingsServices &services);

// "Sync Files and Medias": a switch that can be changed only while sync is on and, while
// both sync and file sync are on, the drive connection (when the services give one) and the
// upload limit below it.
class FileSyncTile : public QWidget {
    Q_OBJECT
public:
    explicit FileSyncTile(const SettingsServices &services, QWidget *parent = nullptr);

    SwitchTile *switchTile() const { return m_switch; }
    // The drive connection, or null when the services give none.
    QWidget *driveTile() const { return m_drive; }
    ChoiceTile *uploadLimitTile() const { return m_uploadLimit; }
    // Whether the drive and upload-limit rows are shown.
    bool showsDetails() const { return !m_details->isHidden(); }

private:
    void showDetails(const AppConfig &config);

    SwitchTile *m_switch;
    QWidget *m_details;
    QWidget *m_drive = nullptr;
    ChoiceTile *m_uploadLimit;
    Subscription m_listener;
};

// A row that opens more: a title, a description and an arrow at its end.
class OpeningTile : public SettingsTile {
    Q_OBJECT
public:
    OpeningTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description,
                std::function<void(QWidget *context)> open, QWidget *parent = nullptr);
    // What a tap does.
    void tap();

protected:
    void refresh(const AppConfig &) override {}
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void(QWidget *context)> m_open;
};

// The "Encryption" tab: "End-to-End Encryption Vault", which opens the vault dialog, and
// "Encrypt Clipboard", which can be changed only while a vault key is stored.
class EncryptionVaultTile : public QWidget {
    Q_OBJECT
public:
    explicit EncryptionVaultTile(const SettingsServices &services, QWidget *parent = nullptr);

    OpeningTile *vaultTile() const { return m_vault; }
    SwitchTile *encryptTile() const { return m_encrypt; }

private:
    OpeningTile *m_vault;
    SwitchTile *m_encrypt;
};

} // namespace quillet
