#include "HomeListeners.h"

#include "ClipboardHolder.h"
#include "ui/common/Snackbars.h"

#include <QPointer>

namespace quillet {

HomeListeners::HomeListeners(std::shared_ptr<ClipboardHolder> list, const ItemListSources &sources)
    : m_list(std::move(list)) {
    listen(sources);
}

HomeListeners::~HomeListeners() = default;

void HomeListeners::onOfflineState(const OfflinePersistanceState &state) {
    if (const auto *deleted = state.as<OfflinePersistanceState::DeletedItem>()) {
        m_list->removeItem(deleted->item);
        SnackbarOptions options;
        options.hideCurrent = true;
        showAppSnackbar(tr("Item Deleted"), options);
    } else if (const auto *saved = state.as<OfflinePersistanceState::Saved>()) {
        m_list->upsertItem(saved->item, saved->created);
    }
}

void HomeListeners::onCloudState(const CloudPersistanceState &state) {
    using S = CloudPersistanceState;
    if (const auto *s = state.as<S::CreatingItem>())
        m_list->upsertItem(s->item);
    else if (const auto *s = state.as<S::UpdatingItem>())
        m_list->upsertItem(s->item);
    else if (const auto *s = state.as<S::UploadingFile>())
        m_list->upsertItem(s->item);
    else if (const auto *s = state.as<S::DownloadingFile>())
        m_list->upsertItem(s->item);
    else if (const auto *s = state.as<S::DeletingItem>()) {
        m_list->upsertItem(s->item);
        SnackbarOptions options;
        options.loading = true;
        options.hideCurrent = true;
        showAppSnackbar(tr("Deleting from Cloud"), options);
    } else if (const auto *s = state.as<S::Error>()) {
        showFailureSnackbar(s->failure);
        if (s->item) m_list->upsertItem(*s->item);
    }
}

void HomeListeners::onSyncState(const SyncManagerState &state) {
    using S = SyncManagerState;
    QPointer<ClipboardHolder> list(m_list.get());
    if (const auto *s = state.as<S::PartlySynced>()) {
        if (s->clipboard) m_list->load(true);
    } else if (const auto *s = state.as<S::Synced>()) {
        if (s->refreshLocalCache) m_list->load(true);
    } else if (const auto *s = state.as<S::ClipboardSynced>()) {
        if (!s->silent || (s->added <= 0 && s->updated <= 0 && s->deleted <= 0)) return;
        if (m_list->current().items.size() <= kQuietReloadLimit) {
            m_list->load(true);
            return;
        }
        SnackbarOptions options;
        options.seconds = 30;
        options.hideCurrent = true;
        options.action = SnackbarAction{tr("Refresh Now"), [list] {
                                            if (list) list->load(true);
                                        }};
        showAppSnackbar(tr("Changes Available:") + QStringLiteral("\n ") +
                            tr("%1 Added, %2 Updated and %3 Deleted").arg(s->added).arg(s->updated).arg(s->deleted),
                        options);
    }
}

} // namespace quillet
