/*
 * Makes a new vault's keys, writes the vault secret to a key file and checks such a file on its
 * way back in. Generation encrypts a serialised data secret with a fresh vault secret. Import runs
 * the same chain backwards: it parses the file's secret, decrypts the account's enc1 with it and
 * accepts the key only if the result parses as a secret too.
 */
#include "VaultKeys.h"

#include "TextCipher.h"
#include "VaultErrors.h"
#include "VaultSecret.h"
#include "model/json/JsonValue.h"
#include "model/text/TextUtil.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

GeneratedVaultKeys generateVaultKeys() {
    const VaultSecret vault = generateVaultSecret();
    const VaultSecret data = generateVaultSecret();
    TextCipher cipher(vault);
    return GeneratedVaultKeys{serializeVaultSecret(vault), newItemId(),
                              cipher.encryptWithVault(serializeVaultSecret(data))};
}

QByteArray vaultKeyFileBytes(const QString &keyId, const QString &enc2) {
    return JsonObject{{QStringLiteral("enc2Id"), keyId}, {QStringLiteral("enc2"), enc2}}.toJson();
}

void writeVaultKeyFile(const QString &path, const QString &keyId, const QString &enc2) {
    const QByteArray bytes = vaultKeyFileBytes(keyId, enc2);
    const QByteArray native = QFile::encodeName(path);
    const auto fail = [&path](int error) {
        throw Error(QStringLiteral("The key file %1 could not be written: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    };
    // Created owner-only, so the secret is never readable by others, not even for a moment.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) fail(errno);
    // The mode given to open counts only when the file is created; an existing file keeps its old
    // one. Narrowing it has to come before the first write, while the truncated file is still
    // empty.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    qsizetype written = 0;
    // write may take fewer bytes than offered, so the loop goes on from the first byte not yet
    // taken.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            fail(error);
        }
        written += n;
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    if (::close(fd) != 0) fail(errno);
}

bool vaultKeyOpens(const QString &enc2, const QString &enc1) {
    try {
        TextCipher cipher(parseVaultSecret(enc2));
        // Only whether this throws matters. A wrong key can leave valid-looking padding by chance,
        // such as a last byte of 1, so the decrypted text must also parse as a secret.
        parseVaultSecret(cipher.decryptWithVault(enc1));
        return true;
    } catch (const Error &) {
        return false;
    }
}

QString importedVaultSecret(const QByteArray &fileBytes, const QString &keyId, const QString &enc1) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(fileBytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw VaultKeyFileError(QStringLiteral("The key file is not a JSON object"));
    const QJsonObject file = document.object();
    const QJsonValue id = file.value(QStringLiteral("enc2Id"));
    const QJsonValue secret = file.value(QStringLiteral("enc2"));
    if (!id.isString() || !secret.isString())
        throw VaultKeyFileError(QStringLiteral("The key file has no key id or no key"));
    // Without the empty check, an account with no key id would match a file whose enc2Id is empty.
    if (keyId.isEmpty() || id.toString() != keyId)
        throw VaultKeyFileError(QStringLiteral("The key file belongs to another vault"));
    if (!vaultKeyOpens(secret.toString(), enc1))
        throw VaultKeyFileError(QStringLiteral("The key file's key does not open this account's vault"));
    return secret.toString();
}

} // namespace quillet
