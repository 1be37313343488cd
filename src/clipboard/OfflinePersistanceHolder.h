#pragma once

#include "ClipboardMonitorService.h"
#include "clipboard/writer/ClipboardWriterService.h"
#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"
#include "store/CurrentUser.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace quillet {

// Turns captured contents into stored items: starts and stops the clipboard monitor,
// applies the pause and the automatic size limit, builds items with the current user and
// device and saves new and changed items, announcing every save as a state.
class OfflinePersistanceHolder : public QObject, public StateHolder<OfflinePersistanceState> {
    Q_OBJECT
public:
    OfflinePersistanceHolder(std::shared_ptr<CurrentUser> user, std::shared_ptr<ClipboardRepository> repository,
                             std::shared_ptr<ClipboardMonitorService> monitor, std::shared_ptr<AppConfigHolder> config,
                             QString deviceId, QObject *parent = nullptr);
    ~OfflinePersistanceHolder() override;

    QCoro::Task<void> startWatchingClipboard();
    void stopWatchingClipboard();
    void close() { stopWatchingClipboard(); }
    bool isWatching() const { return m_isWatching; }
    // Whether nothing new is recorded, because the history could only be opened read-only.
    bool recordsNothing() const { return m_repository->storesNothing(); }

    // The monitor's change callback: nothing is read while copying is paused.
    QCoro::Task<void> handleClipboardChange();
    // Stores the contents one after another. Without `userIntent`, a file or media content over
    // the copy limit stops the list. A history that records nothing (opened read-only) stores
    // none of them, says so once in the log and removes their copied files.
    QCoro::Task<void> addCapturedContents(CapturedContents contents, bool userIntent = false);
    ClipboardItem buildItemFromContent(const ClipContent &content) const;
    QCoro::Task<void> saveItem(ClipboardItem item, bool synced = false, Opt<QStringList> updatedFields = {});
    // Reads the clipboard now and stores what it holds as added by the user; throws when the
    // clipboard cannot be read.
    QCoro::Task<void> captureFromClipboard();
    QCoro::Task<Opt<ClipboardItem>> getItemById(qint64 id);
    // Deletes an item that never reached the backend, then its file; a synced one is left
    // alone. When the row cannot be deleted, the file stays, the failure is logged and
    // emitted as an error state, and the answer is false.
    QCoro::Task<bool> deleteIfNeverSynced(ClipboardItem item);
    // Decrypts every encrypted row, 3 s (the decrypt delay) after it is asked, between the
    // states `decrypting` and `decrypted`; `decrypted` counts the rows whose text did not
    // decrypt and stays encrypted (each row is decrypted on its own). A failure of the store is
    // logged and emitted as an error state before `decrypted`.
    QCoro::Task<void> decryptAll();
    void setDecryptDelay(std::chrono::milliseconds delay) { m_decryptDelay = delay; }

    // Puts the item back on the clipboard (or, `asFile`, exports its file); a success raises
    // its copy count and last-copied time, saved without waiting. Throws when the item's file
    // is gone.
    QCoro::Task<bool> copyToClipboard(ClipboardItem item, bool asFile = false);

    ClipboardMonitorService &monitor() { return *m_monitor; }
    ClipboardWriterService &writer() { return m_writer; }

private:
    std::shared_ptr<CurrentUser> m_user;
    std::shared_ptr<ClipboardRepository> m_repository;
    std::shared_ptr<ClipboardMonitorService> m_monitor;
    std::shared_ptr<AppConfigHolder> m_config;
    ClipboardWriterService m_writer;
    QString m_deviceId;
    std::chrono::milliseconds m_decryptDelay{3000};
    bool m_isWatching = false;
    bool m_toldRecordsNothing = false;
    int m_subscription = 0;
};

} // namespace quillet
