#include "EncryptionRegistration.h"

#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "cloud/vault/EncryptorService.h"
#include "store/local/ClipboardItemLocalDataSource.h"

namespace quillet {

void registerEncryption(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    l.registerLazySingleton<EncryptorService>([] { return std::make_shared<EncryptorService>(); });
    l.registerLazySingleton<ItemEncryption>(
        [&l]() -> std::shared_ptr<ItemEncryption> { return l.get<EncryptorService>(); });
    // A logout ends the worker and its data secret before the account's data goes.
    registry.addSignOutStep(SignOutStage::stop, QStringLiteral("encryptor"),
                            [&l] { l.get<EncryptorService>()->forgetEncryptor(); });
    // The bulk decryption of stored rows goes through the same encryptor.
    if (l.isRegistered<ClipboardItemDataSource>(tags::local)) {
        auto local =
            std::dynamic_pointer_cast<ClipboardItemLocalDataSource>(l.get<ClipboardItemDataSource>(tags::local));
        if (local) local->setEncryption(l.get<ItemEncryption>().get());
    }
}

} // namespace quillet
