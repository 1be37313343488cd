/*
 * Starts the drive consent, with a confirmation first if a drive is already connected. Declining
 * ends the coroutine before the set-up is touched.
 */
#include "DriveReconnect.h"

#include "cloud/drive/DriveSetupHolder.h"
#include "ui/common/ConfirmDialog.h"

#include <QWidget>

namespace quillet {

// The holder is taken by value, so the coroutine keeps it alive while the question is open.
QCoro::Task<void> confirmDriveReconnect(std::shared_ptr<DriveSetupHolder> driveSetup, bool connected,
                                        QWidget *context) {
    if (connected) {
        // These two texts exist in English only.
        ConfirmDialog dialog{QStringLiteral("⚠️ Re-Connect Google Drive?"),
                             QStringLiteral("Your drive is already connected! Would you like to reconnect?\n\n"
                                            "To avoid any data loss, please ensure you use the same account as "
                                            "before.")};
        const bool confirmed = co_await showConfirmDialog(std::move(dialog), context);
        if (!confirmed) co_return;
    }
    co_await driveSetup->startDriveConsent();
}

} // namespace quillet
