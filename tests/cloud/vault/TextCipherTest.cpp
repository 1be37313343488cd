/*
 * Checks the text encryption against fixed cipher texts, against the sizes its padding must give,
 * and against input it has to refuse. A serialized secret is parsed into a key and an IV, a cipher
 * is built from them, and text travels out as Base64 and back. Because the IV belongs to the
 * secret, encrypting is repeatable, which is what lets the tests compare exact strings. The
 * refusal tests damage or re-encode a known cipher text and compare the exact error message, so
 * they also show which check turned the input away.
 */
#include "cloud/vault/TextCipher.h"
#include "cloud/vault/VaultErrors.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Both secrets have the serialized form of a 32-character key, the separator "-+-" and a 16-byte
// IV as 24 Base64 characters, 59 characters in all. They must stay above kVectors, which copies
// them during start-up in order of definition.
const QString kFirstSecret = QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODw==");
const QString kSecondSecret = QStringLiteral("Zy0(aB1)cD2_eF3=gH4?iJ5:kL6;mN7~-+-//79/Pv6+fj39vX08/Lx8A==");

// One known answer: encrypting plain under secret must give exactly cipher, and decrypting cipher
// must give plain again. The first vector encrypts one serialized secret under another: 59 bytes
// plus 5 of padding make 64, or 88 Base64 characters.
struct Vector {
    QString secret;
    QString plain;
    QString cipher;
};

// Made with an independent implementation of the same format.
const Vector kVectors[] = {
    {kFirstSecret, kSecondSecret,
     QStringLiteral("UP8vvLU9sOIpbs8Zqse1lNiT4HKNQAl0m1FRIcz/lOVLjC29od3hqWoZbE/J1vXuEvPyGlBveFbWG51B/uy6Lw==")},
    {kSecondSecret, QStringLiteral("abc"), QStringLiteral("YMrLlQB0NFc=")},
    {kSecondSecret, QStringLiteral("12345678"), QStringLiteral("MJwalRHVBiwg8e5O/xgrnP==")},
    {kSecondSecret, QStringLiteral("https://example.org/a?b=c"),
     QStringLiteral("adzc4HZLHn3Vag5P7UuxOY47wSrbt+LSEF5wk+vqWOQ=")},
    {kSecondSecret, QStringLiteral("Grüße ✓"), QStringLiteral("RtbjISmgWFUr+t5t0MlJwt==")},
};

} // namespace

TEST(TextCipherFormat, ReproducesThePeersCipherTextsBothWays) {
    for (const Vector &v : kVectors) {
        // Both directions are compared with the stored strings. A mere round trip would still pass
        // if encryption and decryption changed in the same way, yet texts already written by a
        // peer would no longer open.
        TextCipher cipher(parseVaultSecret(v.secret));
        EXPECT_EQ(cipher.encryptWithVault(v.plain), v.cipher) << v.plain.toStdString();
        EXPECT_EQ(cipher.decryptWithVault(v.cipher), v.plain) << v.plain.toStdString();
    }
}

TEST(TextCipherFormat, PaddingAddsOneToEightBytesAndEqualTextsGiveEqualCipherTexts) {
    TextCipher cipher(parseVaultSecret(kSecondSecret));
    struct Case {
        int bytes;
        int cipherBytes;
    };
    // The size is (bytes / 8 + 1) * 8: 7 bytes gain one and become 8, while 8 bytes gain a whole
    // segment and become 16. Without that extra segment a text of full length would have no
    // padding to remove, and its own last bytes would be taken for it.
    const Case cases[] = {{0, 8}, {1, 8}, {3, 8}, {7, 8}, {8, 16}, {9, 16}, {16, 24}, {1000, 1008}, {1024, 1032}};
    for (const Case &c : cases) {
        // One Latin letter is one byte in UTF-8, so here the number of characters is also the
        // number of bytes.
        const QString text(c.bytes, QLatin1Char('x'));
        const QString once = cipher.encryptWithVault(text);
        EXPECT_EQ(QByteArray::fromBase64(once.toLatin1()).size(), c.cipherBytes) << c.bytes;
        EXPECT_EQ(cipher.encryptWithVault(text), once) << c.bytes;
        EXPECT_EQ(cipher.decryptWithVault(once), text) << c.bytes;
    }
    EXPECT_EQ(cipher.encryptWithVault(QStringLiteral("abc")).size(), 12);
}

TEST(TextCipherFormat, TextsOfAnyLengthAndScriptComeBack) {
    const VaultSecret secret = generateVaultSecret();
    TextCipher cipher(secret);
    QString text;
    // Each round tests the text first and then lengthens it, so round 0 covers the empty text. The
    // UTF-8 sizes run 0, 4, 5, 6, 10, 11, 12, 16, 17 and so on, reaching every remainder modulo 8.
    // Some emoji straddle two segments, as the one in bytes 6 to 9 does.
    for (int length = 0; length < 70; ++length) {
        ASSERT_EQ(cipher.decryptWithVault(cipher.encryptWithVault(text)), text) << length;
        text += QString::fromUtf8(length % 3 ? "a" : "\xF0\x9F\x98\x80"); // a letter or an emoji
    }
    // A cipher of the same secret made elsewhere reads what this one wrote.
    TextCipher other(parseVaultSecret(serializeVaultSecret(secret)));
    EXPECT_EQ(other.decryptWithVault(cipher.encryptWithVault(text)), text);
}

TEST(TextCipherDecryption, RefusesWhatItCannotHaveWritten) {
    TextCipher cipher(parseVaultSecret(kSecondSecret));
    const QString notBase64 = QStringLiteral("The cipher text is not Base64");
    const QString length = QStringLiteral("The cipher text is not a whole number of 8-byte segments");
    const QString padding = QStringLiteral("The cipher text's padding is wrong");
    const QByteArray abc = QByteArray::fromBase64("YMrLlQB0NFc=");
    QByteArray lastFlipped = abc;
    // The plain segment is "abc" and five bytes of value 5. Flipping a cipher bit flips the same
    // plain bit, so the last byte becomes 4 while the three bytes before it stay 5, and the
    // padding contradicts itself.
    lastFlipped[7] = char(lastFlipped[7] ^ 0x01);
    QByteArray innerFlipped = abc;
    // The last byte still says 5 here, but byte 4 within those five becomes 0x45. The case fails
    // only if all the padding bytes are compared, not just the last one.
    innerFlipped[4] = char(innerFlipped[4] ^ 0x40); // a padding byte that is not the last one
    struct Case {
        const char *name;
        QString input;
        QString error;
    };
    // Base64 is judged before the length, and the length before the padding. Empty input counts as
    // a wrong length, since even an empty text is written as one 8-byte segment.
    const Case cases[] = {
        {"empty", QString(), length},
        {"not Base64", QStringLiteral("YMrLlQB0NFc!"), notBase64},
        {"Base64 with a blank", QStringLiteral("YMrLlQB0 NFc="), notBase64},
        {"non-ASCII", QStringLiteral("YMrLlQB0NFé="), notBase64},
        // Forms a lenient decoder reads as the bytes of "abc", which no writer produces.
        {"unpadded", QStringLiteral("YMrLlQB0NFc"), notBase64},
        {"unused bits set", QStringLiteral("YMrLlQB0NFd="), notBase64},
        {"padded too far", QStringLiteral("YMrLlQB0NFc=="), notBase64},
        {"a line break", QStringLiteral("YMrLlQB0\nNFc="), notBase64},
        {"not a multiple of 8", QString::fromLatin1(abc.left(7).toBase64()), length},
        {"one byte", QString::fromLatin1(QByteArray(1, 'a').toBase64()), length},
        {"last padding byte damaged", QString::fromLatin1(lastFlipped.toBase64()), padding},
        {"inner padding byte damaged", QString::fromLatin1(innerFlipped.toBase64()), padding},
        // A text of another secret: what comes out ends in bytes that are no padding.
        {"another secret's text",
         QStringLiteral("UP8vvLU9sOIpbs8Zqse1lNiT4HKNQAl0m1FRIcz/lOVLjC29od3hqWoZbE/J1vXuEvPyGlBveFbWG51B/uy6Lw=="),
         padding},
    };
    for (const Case &c : cases) {
        try {
            const QString out = cipher.decryptWithVault(c.input);
            ADD_FAILURE() << c.name << ": decrypted";
        } catch (const CipherError &error) {
            EXPECT_EQ(error.message(), c.error) << c.name;
        }
    }
}

// Decrypting under the wrong key yields bytes that seldom end in valid padding, though a last byte
// of 1 would be enough. Fixed secrets and a fixed text keep the outcome the same on each run.
TEST(TextCipherDecryption, AWrongKeyIsToldByThePadding) {
    TextCipher right(parseVaultSecret(kSecondSecret));
    TextCipher wrong(parseVaultSecret(kFirstSecret));
    const QString cipherText = right.encryptWithVault(QStringLiteral("https://example.org/a?b=c"));
    EXPECT_THROW(wrong.decryptWithVault(cipherText), CipherError);
}

TEST(TextCipherDecryption, MalformedUtf8ComesBackWithReplacementCharacters) {
    // The first segment is the plain text XOR a key stream that depends on the IV alone, so a
    // known pair gives the cipher text of any other first segment: here 0xFF, which is no UTF-8,
    // followed by its padding.
    TextCipher cipher(parseVaultSecret(kSecondSecret));
    QByteArray segment = QByteArray::fromBase64("YMrLlQB0NFc=");
    const QByteArray known = QByteArray("abc") + QByteArray(5, char(5));
    const QByteArray wanted = QByteArray(1, char(0xff)) + QByteArray(7, char(7));
    // Cipher XOR known gives the key stream, and XOR wanted then encrypts the new bytes with it.
    // The last byte, for example, changes by 5 ^ 7 = 2, which turns padding 5 into padding 7.
    for (int i = 0; i < 8; ++i) segment[i] = char(segment[i] ^ known[i] ^ wanted[i]);
    EXPECT_EQ(cipher.decryptWithVault(QString::fromLatin1(segment.toBase64())), QString(QChar(0xFFFD)));
}
