#include "TextCipher.h"

#include "VaultErrors.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>

namespace quillet {

namespace {

constexpr int kBlock = 16;  // the AES block: the shift register
constexpr int kSegment = 8; // the CFB-64 segment and the padding's block

} // namespace

void TextCipher::ContextDeleter::operator()(evp_cipher_ctx_st *context) const { EVP_CIPHER_CTX_free(context); }

TextCipher::TextCipher(const VaultSecret &secret) : m_iv(secret.ivBytes), m_context(EVP_CIPHER_CTX_new()) {
    if (!m_context) throw Error(QStringLiteral("The cipher could not be set up"));
    const auto *key = reinterpret_cast<const unsigned char *>(secret.cipherKey.constData());
    // OpenSSL has no CFB with 64-bit segments: the mode is built below over the bare block
    // function, AES-256-ECB without padding.
    if (EVP_EncryptInit_ex(m_context.get(), EVP_aes_256_ecb(), nullptr, key, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(m_context.get(), 0) != 1)
        throw Error(QStringLiteral("The cipher could not be set up"));
}

TextCipher::~TextCipher() = default;
TextCipher::TextCipher(TextCipher &&) noexcept = default;
TextCipher &TextCipher::operator=(TextCipher &&) noexcept = default;

void TextCipher::encryptBlocks(const unsigned char *in, unsigned char *out, qsizetype length) {
    if (length > INT_MAX) throw CipherError(QStringLiteral("The text is too long for the cipher"));
    int written = 0;
    if (EVP_EncryptUpdate(m_context.get(), out, &written, in, int(length)) != 1 || written != length)
        throw Error(QStringLiteral("The block cipher failed"));
}

QString TextCipher::encryptWithVault(const QString &text) {
    QByteArray data = text.toUtf8();
    const int padding = kSegment - int(data.size() % kSegment);
    data.append(padding, char(padding));

    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    unsigned char reg[kBlock];
    unsigned char output[kBlock];
    std::memcpy(reg, m_iv.constData(), kBlock);
    // Each segment depends on the one before: one block at a time, in place.
    for (qsizetype at = 0; at < data.size(); at += kSegment) {
        encryptBlocks(reg, output, kBlock);
        for (int i = 0; i < kSegment; ++i) bytes[at + i] ^= output[i];
        std::memmove(reg, reg + kSegment, kSegment);
        std::memcpy(reg + kSegment, bytes + at, kSegment);
    }
    return QString::fromLatin1(data.toBase64());
}

QString TextCipher::decryptWithVault(const QString &base64) {
    const Opt<QByteArray> decoded = strictBase64(base64);
    if (!decoded) throw CipherError(QStringLiteral("The cipher text is not Base64"));
    QByteArray data = *decoded;
    const qsizetype length = data.size();
    if (length == 0 || length % kSegment != 0)
        throw CipherError(QStringLiteral("The cipher text is not a whole number of 8-byte segments"));

    // Every register is known from the cipher text alone (the IV, then the two segments before),
    // so all of them go through the block function in one call.
    const qsizetype segments = length / kSegment;
    QByteArray registers(segments * kBlock, Qt::Uninitialized);
    auto *regs = reinterpret_cast<unsigned char *>(registers.data());
    const auto *cipher = reinterpret_cast<const unsigned char *>(data.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(m_iv.constData());
    for (qsizetype k = 0; k < segments; ++k) {
        unsigned char *reg = regs + k * kBlock;
        if (k == 0) {
            std::memcpy(reg, iv, kBlock);
        } else if (k == 1) {
            std::memcpy(reg, iv + kSegment, kSegment);
            std::memcpy(reg + kSegment, cipher, kSegment);
        } else {
            std::memcpy(reg, cipher + (k - 2) * kSegment, kBlock);
        }
    }
    encryptBlocks(regs, regs, registers.size());

    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    for (qsizetype k = 0; k < segments; ++k)
        for (int i = 0; i < kSegment; ++i) bytes[k * kSegment + i] ^= regs[k * kBlock + i];

    const int padding = bytes[length - 1];
    bool padded = padding >= 1 && padding <= kSegment;
    for (int i = 1; padded && i <= padding; ++i) padded = bytes[length - i] == padding;
    if (!padded) throw CipherError(QStringLiteral("The cipher text's padding is wrong"));
    return QString::fromUtf8(data.constData(), length - padding);
}

} // namespace quillet
