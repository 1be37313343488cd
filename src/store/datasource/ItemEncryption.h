#pragma once

#include "model/ClipboardItem.h"

#include <QCoro/QCoroTask>

namespace quillet {

// End-to-end encryption of item texts. An item that cannot be handled (no vault, the
// encryptor not running, a file item) comes back unchanged.
class ItemEncryption {
public:
    virtual ~ItemEncryption() = default;
    // The item with its text or link encrypted when encryption is active, else the item itself.
    virtual QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) = 0;
    // The item with its text or link decrypted, `encrypted` false; unchanged when it cannot be.
    virtual QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) = 0;
};

} // namespace quillet
