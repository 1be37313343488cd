/*
 * Decrypts one item and stores the result, or tells in a snackbar why it could not. The checks run
 * from cheap to costly: the vault key in the settings, then the encryptor, then whether its answer
 * is still marked encrypted. Each failed check ends the coroutine before the save, so the stored
 * item stays untouched.
 */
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
    // Unchanged: the item has no cipher text (only texts and links are ever encrypted), or the
    // encryptor is not running (the account's key is not open on this device yet).
    if (plain->encrypted) {
        // Picks the field that would hold the cipher text. Other types get an empty optional, so a
        // media item ends with the first message below. The mixed branches yield a temporary copy,
        // which the const reference keeps alive.
        const Opt<QString> &cipherText = item.type == ClipItemType::text  ? item.text
                                         : item.type == ClipItemType::url ? item.url
                                                                          : Opt<QString>();
        const bool nothingToDecrypt = !cipherText || cipherText->isEmpty();
        showFailureSnackbar(Failure(
            nothingToDecrypt
                ? QCoreApplication::translate("CardActions", "This item holds no encrypted text or link to decrypt.")
                : QCoreApplication::translate("CardActions", "Encryptor is not running"),
            QStringLiteral("EncryptorError")));
        co_return;
    }
    co_await offline->saveItem(*plain, true);
}

} // namespace quillet
