#pragma once

#include "model/ClipboardItem.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quillet {

class AppConfigHolder;
class EncryptorService;
class OfflinePersistanceHolder;

// The card action of an encrypted item. With a vault key on this device, the item is decrypted
// and stored as synced (it came from the account, so it is not pushed back); a failure to
// decrypt is told in a snackbar and nothing is stored, as is an item that stays encrypted: it
// has no text or link to decrypt (a file or media item), or the encryptor is not running.
// Without a vault key the snackbar says "E2EE not setup yet.".
QCoro::Task<void> decryptItemChecked(ClipboardItem item, std::shared_ptr<EncryptorService> encryptor,
                                     std::shared_ptr<AppConfigHolder> config,
                                     std::shared_ptr<OfflinePersistanceHolder> offline);

} // namespace quillet
