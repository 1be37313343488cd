#pragma once

#include <QByteArray>
#include <QString>

namespace quillet {

// The two secrets of a new vault, as they are stored: the vault secret for this device's
// settings (enc2), its id and the data secret encrypted with it for the account (enc1).
struct GeneratedVaultKeys {
    QString vaultSecret; // serialised
    QString keyId;       // a version-4 UUID
    QString enc1;        // Base64
};

// A new vault secret and data secret. Throws Error when the secure generator fails.
GeneratedVaultKeys generateVaultKeys();

inline const QString kVaultKeyFileName = QStringLiteral("quillet-e2ee-vault-key.enc2");
inline const QString kVaultKeyFileExtension = QStringLiteral("enc2");

// The key file's bytes: {"enc2Id":…,"enc2":…}, in that order, as UTF-8 JSON.
QByteArray vaultKeyFileBytes(const QString &keyId, const QString &enc2);

// Writes the key file readable and writable by its owner only (an existing file is replaced
// and gets that mode too). Throws Error when it cannot be written.
void writeVaultKeyFile(const QString &path, const QString &keyId, const QString &enc2);

// Whether the serialised vault secret `enc2` decrypts the account's `enc1` into a secret.
bool vaultKeyOpens(const QString &enc2, const QString &enc1);

// The vault secret of a key file, checked before anything is stored: the file must be a JSON
// object whose "enc2Id" is `keyId` and whose "enc2" is a secret that decrypts the account's
// `enc1` into a secret. Other members are ignored. Throws VaultKeyFileError otherwise; its
// message never quotes the file.
QString importedVaultSecret(const QByteArray &fileBytes, const QString &keyId, const QString &enc1);

} // namespace quillet
