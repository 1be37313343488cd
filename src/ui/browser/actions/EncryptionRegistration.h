#pragma once

namespace quillet {

class AppRegistry;

// The end-to-end encryption: the one EncryptorService, which is also the program's
// ItemEncryption (pushes, pulls and the local bulk decryption go through it).
void registerEncryption(AppRegistry &registry);

} // namespace quillet
