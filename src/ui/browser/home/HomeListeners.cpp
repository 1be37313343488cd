#include "HomeListeners.h"

#include "ClipboardHolder.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "ui/common/Snackbars.h"

namespace quillet {

HomeListeners::HomeListeners(std::shared_ptr<ClipboardHolder> list, std::shared_ptr<OfflinePersistanceHolder> offline,
                             QObject *parent)
    : QObject(parent), m_list(std::move(list)), m_offline(std::move(offline)) {
    m_offlineListener =
        m_offline->listen([this](const OfflinePersistanceState &, const OfflinePersistanceState &state) {
            if (const auto *deleted = state.as<OfflinePersistanceState::DeletedItem>()) {
                m_list->removeItem(deleted->item);
                SnackbarOptions options;
                options.hideCurrent = true;
                showAppSnackbar(tr("Item Deleted"), options);
            } else if (const auto *saved = state.as<OfflinePersistanceState::Saved>()) {
                m_list->upsertItem(saved->item, saved->created);
            }
        });
}

HomeListeners::~HomeListeners() { m_offline->unlisten(m_offlineListener); }

} // namespace quillet
