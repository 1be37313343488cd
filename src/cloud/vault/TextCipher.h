#pragma once

#include "VaultSecret.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct evp_cipher_ctx_st;

namespace quillet {

// The text cipher that every device of an account shares: AES-256 in cipher-feedback mode with
// 64-bit segments (CFB-64, NIST SP 800-38A), the secret's 16 bytes as initial register, PKCS7
// padding to 8 bytes (always 1 to 8 bytes added), Base64 out.
//
// The IV is the same for every text of one secret, so equal texts give equal cipher texts, and
// nothing authenticates a cipher text. Both are weaker than a fresh IV and an AEAD mode, and
// both stay: other devices, rows already in the backend and the account's enc1 are in exactly
// this format.
//
// One cipher is not safe to use from two threads at once; copies of it are not made.
class TextCipher {
public:
    // Throws Error when OpenSSL cannot set up the block function.
    explicit TextCipher(const VaultSecret &secret);
    ~TextCipher();
    TextCipher(TextCipher &&) noexcept;
    TextCipher &operator=(TextCipher &&) noexcept;

    // The Base64 of the text's UTF-8, padded and encrypted.
    QString encryptWithVault(const QString &text);

    // The text of a Base64 cipher text, malformed UTF-8 replaced by U+FFFD. Throws CipherError
    // for text that is not strict Base64, for a cipher text that is empty or not a whole number
    // of 8-byte segments, and for wrong padding (a text of another secret, or a damaged one).
    QString decryptWithVault(const QString &base64);

private:
    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st *context) const;
    };
    // AES-256 of whole 16-byte blocks, always in the encrypt direction (CFB never uses the
    // inverse cipher).
    void encryptBlocks(const unsigned char *in, unsigned char *out, qsizetype length);

    QByteArray m_iv;
    std::unique_ptr<evp_cipher_ctx_st, ContextDeleter> m_context;
};

} // namespace quillet
