#include "DecryptItem.h"

#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/vault/EncryptorService.h"
#include "model/Failure.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>

namespace quillet {

QCoro::Task<void> decryptItemChecked(ClipboardItem item, std::shared_ptr<EncryptorService> encryptor,
                                     std::shared_ptr<AppConfigHolder> config,
                                     std::shared_ptr<OfflinePersistanceHolder> offline) {
    const Opt<QString> &vaultKey = config->config().enc2;
    if (!vaultKey || vaultKey->isEmpty()) {
        showFailureSnackbar(Failure::vaultNotSetUp(QCoreApplication::translate("CardActions", "E2EE not setup yet.")));
        co_return;
    }
    Opt<ClipboardItem> plain;
    try {
        plain = co_await encryptor->decryptItem(item);
    } catch (...) {
        showFailureSnackbar(Failure::fromCurrentException());
        co_return;
    }
    // Unchanged: the encryptor is not running (no account key opened on this device yet).
    if (plain->encrypted) {
        showFailureSnackbar(Failure(QStringLiteral("Encryptor is not running"), QStringLiteral("EncryptorError")));
        co_return;
    }
    co_await offline->saveItem(*plain, true);
}

} // namespace quillet
