/*
 * Checks how a vault secret is generated, written as one string, and read back. Generation draws
 * key characters from four classes and random bytes for the IV; serializing joins the key and the
 * Base64 IV with "-+-", and parsing splits there again. Since the key alphabet contains both "-"
 * and "+", a key could imitate the separator, and several tests guard the rule that keeps such
 * keys out. The rest cover the evenness of the random draws, the refusal of malformed strings, and
 * reading the secret from the settings.
 */
#include "cloud/vault/VaultSecret.h"
#include "cloud/vault/SecureRandom.h"
#include "cloud/vault/VaultErrors.h"

#include <gtest/gtest.h>

#include <QSet>

#include <array>
#include <vector>

using namespace quillet;

namespace {

const QString kPeerSecret = QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODw==");

// Returns the index of the class that holds the character, or -1 for none. Characters outside
// Latin-1 convert to 0, and the test for values below 128 keeps the upper half of Latin-1 from
// matching. The classes share no characters, so the first match is the only one.
int classOf(QChar c) {
    for (int i = 0; i < int(kSecretKeyClasses.size()); ++i)
        if (kSecretKeyClasses[std::size_t(i)].find(char(c.toLatin1())) != std::string_view::npos && c.unicode() < 128)
            return i;
    return -1;
}

} // namespace

TEST(VaultSecretKeys, TheAlphabetHasFourClassesOf26_26_10_26WithoutQuotesOrBackslashes) {
    EXPECT_EQ(kSecretKeyClasses[0].size(), 26u);
    EXPECT_EQ(kSecretKeyClasses[1].size(), 26u);
    EXPECT_EQ(kSecretKeyClasses[2].size(), 10u);
    EXPECT_EQ(kSecretKeyClasses[3].size(), 26u);
    // One set spans all four classes, so a character repeated in a different class is found too. A
    // repeat would be drawn more often than the others and make the alphabet smaller than its 88
    // places.
    QSet<QChar> seen;
    for (std::string_view characters : kSecretKeyClasses)
        for (char c : characters) {
            EXPECT_TRUE(c > ' ' && c < 127) << c;
            EXPECT_FALSE(seen.contains(QChar::fromLatin1(c))) << "twice: " << c;
            seen.insert(QChar::fromLatin1(c));
        }
    // These two characters make up the separator, which is why a random key can contain it and has
    // to be checked before use.
    EXPECT_NE(kSecretKeyClasses[3].find('-'), std::string_view::npos);
    EXPECT_NE(kSecretKeyClasses[3].find('+'), std::string_view::npos);
    EXPECT_EQ(kSecretKeyClasses[3].find('"'), std::string_view::npos);
    EXPECT_EQ(kSecretKeyClasses[3].find('\\'), std::string_view::npos);
}

TEST(VaultSecretKeys, GeneratedSecretsHaveEveryClassAndReadBackFromTheir59Characters) {
    QSet<QString> keys;
    // Many rounds are needed to notice a missing class. With 32 even draws from 88 characters, a
    // key has no digit with chance (78/88)^32, about 2 percent, so some 40 of 2000 keys would fail
    // if generation did not enforce the classes.
    for (int round = 0; round < 2000; ++round) {
        const VaultSecret secret = generateVaultSecret();
        ASSERT_EQ(secret.key.size(), 32);
        std::array<int, 4> perClass{};
        for (QChar c : secret.key) {
            const int cls = classOf(c);
            // This has to stop the test before the next line, where -1 would index outside the
            // array.
            ASSERT_GE(cls, 0) << "not a key character: " << int(c.unicode());
            ++perClass[std::size_t(cls)];
        }
        for (int count : perClass) ASSERT_GE(count, 1) << secret.key.toStdString();
        EXPECT_FALSE(secret.key.contains(QStringLiteral("-+-")));
        // Chance alone produces such an ending in only about one key of 7744, so the fixed cases
        // of the next test pin the rule more firmly than these rounds do.
        EXPECT_FALSE(secret.key.endsWith(QStringLiteral("-+")));
        EXPECT_EQ(secret.cipherKey.size(), 32);
        ASSERT_EQ(secret.iv.size(), 24);
        EXPECT_EQ(secret.ivBytes.size(), 16);
        EXPECT_EQ(QByteArray::fromBase64(secret.iv.toLatin1()), secret.ivBytes);

        const QString text = serializeVaultSecret(secret);
        // 32 key characters, 3 for the separator and 24 for the IV.
        ASSERT_EQ(text.size(), 59);
        const VaultSecret back = parseVaultSecret(text);
        EXPECT_EQ(back.key, secret.key);
        EXPECT_EQ(back.iv, secret.iv);
        keys.insert(secret.key);
    }
    EXPECT_EQ(keys.size(), 2000);
}

TEST(VaultSecretKeys, KeysThatWouldSplitInTheWrongPlaceAreNotSerializable) {
    struct Case {
        const char *key;
        bool serializable;
    };
    const Case cases[] = {
        {"Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%", true},  {"ab-+-cdefghijklmnopqrstuvwxyz012", false}, // holds the separator
        {"abcdefghijklmnopqrstuvwxyz0123-+", false}, // "-+" + "-+-" splits two characters early
        {"abcdefghijklmnopqrstuvwxyz01234-", true},  {"abcdefghijklmnopqrstuvwxyz01234+", true},
        {"+-cdefghijklmnopqrstuvwxyz012345", true},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(isSerializableKey(key), c.serializable) << c.key;
        // The predicate says exactly whether the key survives its serialised form.
        const QString text = key + QStringLiteral("-+-AAECAwQFBgcICQoLDA0ODw==");
        const QStringList parts = text.split(QStringLiteral("-+-"));
        // Counting the parts is not enough. A key ending in "-+" still gives two parts, but the
        // first has lost its last two characters and the second starts with "+-". A key with the
        // separator inside gives three.
        EXPECT_EQ(parts.size() == 2 && parts[0] == key, c.serializable) << c.key;
    }
}

TEST(VaultSecretKeys, DrawsAreUniformOverEveryBoundWithoutModuloBias) {
    // With `byte % 88` the values 0-79 would come 3/256 of the time and 80-87 only 2/256:
    // a chi-square near 1000. A fair draw stays near 87 (the degrees of freedom); 200 is
    // passed by chance less than once in 10^10 runs.
    for (int bound : {88, 26, 10, 32, 256, 1}) {
        const int draws = 100000;
        std::vector<int> counts(std::size_t(bound), 0);
        for (int i = 0; i < draws; ++i) {
            const int value = secureRandomBelow(bound);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, bound);
            ++counts[std::size_t(value)];
        }
        // With bound 1 the range checks above already force the value 0, so there is no spread to
        // measure.
        if (bound == 1) continue;
        const double expected = double(draws) / bound;
        double chiSquare = 0;
        for (int count : counts) chiSquare += (count - expected) * (count - expected) / expected;
        // A chi-square with k degrees of freedom has mean k and standard deviation sqrt(2k), so
        // the limit lies 12 deviations and 10 more above the mean. For bound 88 that is 87 + 158 +
        // 10, about 255: far above a fair result, far below a biased one.
        const double limit = bound - 1 + 12.0 * std::sqrt(2.0 * (bound - 1)) + 10;
        EXPECT_LT(chiSquare, limit) << "bound " << bound;
    }
    // Valid bounds run from 1 to 256: nothing lies below 0, and one byte has no more than 256
    // values.
    EXPECT_THROW(secureRandomBelow(0), ArgumentError);
    EXPECT_THROW(secureRandomBelow(257), ArgumentError);
}

TEST(VaultSecretParsing, MalformedFormsAreRefusedWithAClearErrorThatDoesNotQuoteThem) {
    struct Case {
        QString text;
        QString error;
    };
    const QString separator = QStringLiteral("Invalid serialized secret");
    const QString keyLength = QStringLiteral("The secret's key is not 32 bytes long");
    const QString ivLength = QStringLiteral("The secret's IV is not 16 bytes in Base64");
    // The expected messages show the order of the checks: exactly one separator, then the key's
    // length in bytes, then the IV. The text "-+--+-" holds two separators and fails at the first
    // check, although its key and IV are empty as well.
    const Case cases[] = {
        {QStringLiteral(""), separator},
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%AAECAwQFBgcICQoLDA0ODw=="), separator},
        {QStringLiteral("Qx7#mK2$vL9@pR4&-+-tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODw=="), separator},
        {QStringLiteral("-+--+-"), separator},
        {QStringLiteral("short-+-AAECAwQFBgcICQoLDA0ODw=="), keyLength},
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%X-+-AAECAwQFBgcICQoLDA0ODw=="), keyLength},
        // 32 characters, but "ü" takes two bytes: the key would be 33 bytes.
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3ü-+-AAECAwQFBgcICQoLDA0ODw=="), keyLength},
        {QStringLiteral("-+-AAECAwQFBgcICQoLDA0ODw=="), keyLength},
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-"), ivLength},
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0O"), ivLength},      // 12 bytes
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODxA="), ivLength},  // 17 bytes
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0OD*=="), ivLength},  // not Base64
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcI CQoLDA0ODw=="), ivLength}, // a blank
        // Forms a lenient decoder reads as the same 16 bytes, which no writer of an IV produces.
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODw"), ivLength},     // unpadded
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODx=="), ivLength},   // unused bits set
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODw==="), ivLength},  // padded too far
        {QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODw==\n"), ivLength}, // a line break
    };
    for (const Case &c : cases) {
        try {
            parseVaultSecret(c.text);
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const VaultSecretError &error) {
            // Comparing the whole message with a fixed string also proves that no part of the
            // refused text is quoted in it.
            EXPECT_EQ(error.message(), c.error) << c.text.toStdString();
            EXPECT_EQ(error.typeName(), QStringLiteral("VaultSecretError"));
        }
    }
}

TEST(VaultSecretParsing, APeersSecretReadsAsItsKeyAndIvBytes) {
    const VaultSecret secret = parseVaultSecret(kPeerSecret);
    EXPECT_EQ(secret.key, QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%"));
    EXPECT_EQ(secret.iv, QStringLiteral("AAECAwQFBgcICQoLDA0ODw=="));
    // The key's characters serve directly as the 32 key bytes, with no decoding or hashing
    // between; only the IV is decoded from Base64.
    EXPECT_EQ(secret.cipherKey, QByteArray("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%"));
    EXPECT_EQ(secret.ivBytes, QByteArray::fromHex("009e604a6e419cd6a010ed980eea3d8a"));
    EXPECT_EQ(serializeVaultSecret(secret), kPeerSecret);
}

TEST(VaultSecretParsing, TheSettingsGiveTheirVaultSecretOrNone) {
    AppConfig config;
    EXPECT_FALSE(vaultSecretFromConfig(config));
    // An empty setting counts as having no vault, just like an unset one. A malformed value,
    // tested last, throws instead, so a damaged secret is not mistaken for a missing one.
    config.enc2 = QString();
    EXPECT_FALSE(vaultSecretFromConfig(config));
    config.enc2 = kPeerSecret;
    ASSERT_TRUE(vaultSecretFromConfig(config));
    EXPECT_EQ(*vaultSecretFromConfig(config), parseVaultSecret(kPeerSecret));
    config.enc2 = QStringLiteral("not a secret");
    EXPECT_THROW(vaultSecretFromConfig(config), VaultSecretError);
}
