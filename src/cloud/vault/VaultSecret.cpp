/*
 * Creates, checks and serialises vault secrets. Generated and parsed secrets both pass through the
 * VaultSecret constructor, which enforces the key and IV sizes, so the cipher can copy its 32 and
 * 16 bytes without checking again. Generation also redraws keys that the separator would cut in
 * the wrong place.
 */
#include "VaultSecret.h"

#include "SecureRandom.h"
#include "VaultErrors.h"

#include <utility>

namespace quillet {

namespace {

constexpr int kKeyLength = 32;
constexpr int kIvLength = 16;

QChar drawFrom(std::string_view characters) {
    return QChar::fromLatin1(characters[std::size_t(secureRandomBelow(int(characters.size())))]);
}

QString drawKey() {
    std::string all;
    for (std::string_view characters : kSecretKeyClasses) all += characters;
    QString key;
    key.reserve(kKeyLength);
    // One draw per class puts all four kinds in the key; the shuffle then hides which positions
    // they came from.
    for (std::string_view characters : kSecretKeyClasses) key += drawFrom(characters);
    while (key.size() < kKeyLength) key += drawFrom(all);
    // Fisher-Yates, each swap partner drawn uniformly.
    for (int i = kKeyLength - 1; i > 0; --i) std::swap(key[i], key[secureRandomBelow(i + 1)]);
    return key;
}

} // namespace

// cipherKey is built from the member key, since keyText has already been moved from. This relies
// on key being declared before cipherKey in the struct.
VaultSecret::VaultSecret(QString keyText, QString ivText)
    : key(std::move(keyText)), iv(std::move(ivText)), cipherKey(key.toUtf8()) {
    if (cipherKey.size() != kKeyLength) throw VaultSecretError(QStringLiteral("The secret's key is not 32 bytes long"));
    const Opt<QByteArray> decoded = strictBase64(iv);
    if (!decoded || decoded->size() != kIvLength)
        throw VaultSecretError(QStringLiteral("The secret's IV is not 16 bytes in Base64"));
    ivBytes = *decoded;
}

Opt<QByteArray> strictBase64(const QString &text) {
    // A character outside Latin-1 becomes "?", which the decoder refuses.
    const QByteArray latin = text.toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    // Qt's decoder takes a missing padding and unused bits that are set; the one form that
    // encodes back to the same text is the one every writer of these texts produces.
    if (!decoded || decoded.decoded.toBase64() != latin) return std::nullopt;
    return decoded.decoded;
}

bool isSerializableKey(const QString &key) {
    // A key ending in "-+" joins the separator as "-+-+-". The split matches at the first "-", so
    // a 32-character key would come back with 30 and the IV would start with "+-".
    return !key.contains(kVaultSecretSeparator) && !key.endsWith(QStringLiteral("-+"));
}

QString randomSecretString() {
    for (;;) {
        QString key = drawKey();
        if (isSerializableKey(key)) return key;
    }
}

VaultSecret generateVaultSecret() {
    return VaultSecret(randomSecretString(), QString::fromLatin1(secureRandomBytes(kIvLength).toBase64()));
}

QString serializeVaultSecret(const VaultSecret &secret) { return secret.key + kVaultSecretSeparator + secret.iv; }

VaultSecret parseVaultSecret(const QString &text) {
    const QStringList parts = text.split(kVaultSecretSeparator);
    // Standard Base64 has no "-", so a third part means that the key holds the separator. Empty
    // parts count here and fail on their length in the constructor.
    if (parts.size() != 2) throw VaultSecretError(QStringLiteral("Invalid serialized secret"));
    return VaultSecret(parts[0], parts[1]);
}

Opt<VaultSecret> vaultSecretFromConfig(const AppConfig &config) {
    if (!config.enc2 || config.enc2->isEmpty()) return std::nullopt;
    return parseVaultSecret(*config.enc2);
}

} // namespace quillet
