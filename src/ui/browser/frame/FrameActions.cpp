/*
 * Wraps the clipboard paste in an action that shares ownership of the holder and does nothing when
 * the holder is null.
 */
#include "FrameActions.h"

#include "ui/browser/PasteClipboard.h"

namespace quillet {

std::function<void()> pasteClipboardAction(std::shared_ptr<OfflinePersistanceHolder> holder) {
    return [holder = std::move(holder)] {
        if (holder) pasteClipboardIntoApp(holder);
    };
}

} // namespace quillet
