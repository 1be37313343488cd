#pragma once

#include "model/AppConfig.h"
#include "model/Value.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <string_view>

namespace quillet {

// One secret of the end-to-end encryption: the vault secret, which only the user's devices
// hold (the settings' enc2 and the key file), or the data secret, which encrypts item texts
// and links and reaches the backend only encrypted with the vault secret ("enc1").
//
// Secrets never reach a log: this type has no text form of its own, and no error message
// quotes one.
struct VaultSecret {
    QString key;          // as generated: 32 printable ASCII characters
    QString iv;           // standard Base64 of 16 bytes
    QByteArray cipherKey; // the UTF-8 of `key`: 32 bytes, an AES-256 key
    QByteArray ivBytes;   // `iv` decoded: 16 bytes

    // Throws VaultSecretError when the key's UTF-8 is not 32 bytes or the IV is not strict
    // Base64 of 16 bytes (a shorter key would make the block cipher read past it).
    VaultSecret(QString key, QString iv);

    friend bool operator==(const VaultSecret &a, const VaultSecret &b) { return a.key == b.key && a.iv == b.iv; }
};

// The bytes of `text` when it is standard Base64 exactly as an encoder writes it: the alphabet
// with "+" and "/", "=" padding to a whole number of 4 characters, the unused bits zero and
// nothing else (no blanks, no line breaks). None for any other text, so that one cipher text
// or IV has one written form only.
Opt<QByteArray> strictBase64(const QString &text);

inline const QString kVaultSecretSeparator = QStringLiteral("-+-");

// The four classes of key characters, in the order a key draws from them. The 26 symbols
// hold neither '"' nor '\', so a key goes into the JSON key file without escapes.
inline constexpr std::array<std::string_view, 4> kSecretKeyClasses = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "abcdefghijklmnopqrstuvwxyz",
    "0123456789",
    "!#$%&()*+-./:;<=>?@[]^_{}~",
};

// A new key of 32 characters: one from each class in order, 28 from all 88 characters, then
// shuffled; every draw is uniform and from the secure generator. A key that would not come
// back unchanged from its serialised form (see isSerializableKey) is drawn again.
QString randomSecretString();

// Whether `key` followed by "-+-" and an IV splits back into that key: not when the key holds
// "-+-" or ends in "-+".
bool isSerializableKey(const QString &key);

// A new secret: randomSecretString as key, 16 secure random bytes as IV.
VaultSecret generateVaultSecret();

// key + "-+-" + iv: 59 characters for a generated secret. This is what enc2 holds, what the key
// file carries and what the data secret is before it becomes enc1.
QString serializeVaultSecret(const VaultSecret &secret);

// The secret of a serialised form. Throws VaultSecretError "Invalid serialized secret" unless
// the text holds the separator exactly once, and VaultSecret's errors for a key or IV of the
// wrong length. Any key a peer wrote is accepted.
VaultSecret parseVaultSecret(const QString &text);

// The vault secret in the settings' enc2; none when enc2 is empty. Throws parseVaultSecret's
// errors for a malformed enc2.
Opt<VaultSecret> vaultSecretFromConfig(const AppConfig &config);

} // namespace quillet
