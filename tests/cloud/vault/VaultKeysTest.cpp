// The vault's key pair and its key file: what is generated, the exact bytes and mode of the
// file, and the checks an imported file passes before its key is taken.

#include "cloud/vault/VaultKeys.h"
#include "cloud/vault/TextCipher.h"
#include "cloud/vault/VaultErrors.h"
#include "cloud/vault/VaultSecret.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace quillet;

namespace {

// Accepts 32 printable ASCII characters without blanks, the separator, and 22 Base64 characters
// with "==", the length that 16 bytes take.
const QRegularExpression kSerializedSecret(QStringLiteral("^[\\x21-\\x7e]{32}-\\+-[A-Za-z0-9+/]{22}==$"));
// A random UUID in lower case: the third group starts with the version digit 4, and the fourth
// with 8, 9, a or b for the variant.
const QRegularExpression kUuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

// Builds the expected file by hand, with no blanks, no final line break and enc2Id first, so a
// change of order or spacing in the writer shows up. Nothing is escaped, which works because
// secret keys hold no quotes or backslashes. Both values go in through one arg call, so a "%1"
// inside a value is not replaced in turn.
QByteArray fileBytes(const QString &keyId, const QString &enc2) {
    return QStringLiteral(R"({"enc2Id":"%1","enc2":"%2"})").arg(keyId, enc2).toUtf8();
}

} // namespace

TEST(VaultKeysTest, GeneratedKeysAreASecretAnIdAndTheDataSecretUnderTheVaultSecret) {
    const GeneratedVaultKeys keys = generateVaultKeys();
    EXPECT_TRUE(kSerializedSecret.match(keys.vaultSecret).hasMatch()) << "the form only, never the secret, is shown";
    EXPECT_TRUE(kUuid.match(keys.keyId).hasMatch()) << keys.keyId.toStdString();
    // enc1 is opened with the vault secret alone, and what comes out must itself be a serialized
    // secret, different from the one that opened it.
    TextCipher cipher(parseVaultSecret(keys.vaultSecret));
    const QString data = cipher.decryptWithVault(keys.enc1);
    EXPECT_TRUE(kSerializedSecret.match(data).hasMatch());
    EXPECT_NE(data, keys.vaultSecret);
    const GeneratedVaultKeys other = generateVaultKeys();
    EXPECT_NE(other.vaultSecret, keys.vaultSecret);
    EXPECT_NE(other.keyId, keys.keyId);
}

TEST(VaultKeysTest, TheKeyFileHoldsExactlyItsTwoMembersInOrderAndOnlyItsOwnerMayReadIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const GeneratedVaultKeys keys = generateVaultKeys();
    const QString path = dir.filePath(kVaultKeyFileName);
    EXPECT_EQ(kVaultKeyFileName, "quillet-e2ee-vault-key.enc2");

    // An earlier file readable by everybody is replaced and loses that.
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an older and much longer key file that must not leave a tail behind");
    earlier.close();
    // Setting the mode explicitly makes the starting point independent of the umask. The 0600
    // found later can then only come from writeVaultKeyFile.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

    writeVaultKeyFile(path, keys.keyId, keys.vaultSecret);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), fileBytes(keys.keyId, keys.vaultSecret));
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_THROW(writeVaultKeyFile(dir.filePath("no/such/folder/key.enc2"), keys.keyId, keys.vaultSecret), Error);
}

TEST(VaultKeysTest, AnImportedFileMustBelongToTheAccountAndOpenItsVault) {
    const GeneratedVaultKeys keys = generateVaultKeys();
    // A well-formed secret that belongs to another vault. Paired with the right key id it passes
    // the checks of form and id, so only trying it on enc1 can tell that it is wrong.
    const QString otherSecret = generateVaultKeys().vaultSecret;
    const QByteArray good = fileBytes(keys.keyId, keys.vaultSecret);
    EXPECT_EQ(importedVaultSecret(good, keys.keyId, keys.enc1), keys.vaultSecret);
    const QByteArray extra = QStringLiteral(R"({"note":"kept on a stick","enc2Id":"%1","enc2":"%2","v":2})")
                                 .arg(keys.keyId, keys.vaultSecret)
                                 .toUtf8();
    EXPECT_EQ(importedVaultSecret(extra, keys.keyId, keys.enc1), keys.vaultSecret) << "other members are ignored";

    QString changedKey = keys.vaultSecret;
    // Swaps one key character for a letter that is sure to differ. The length and the form stay
    // valid, so this case too has to be caught by opening enc1.
    changedKey[3] = changedKey[3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    struct Case {
        const char *name;
        QByteArray file;
    };
    // Each file departs from the good one in a single respect or is not the expected JSON object
    // at all. All of them must end in VaultKeyFileError; an exception of another type, such as one
    // from parsing the secret, would escape the catch below and fail the test.
    const Case refused[] = {
        {"another key id", fileBytes(QStringLiteral("0b7c1a52-3a43-4a8e-9d7e-5b1d2e3f4a5b"), keys.vaultSecret)},
        {"another vault's key", fileBytes(keys.keyId, otherSecret)},
        {"a changed key", fileBytes(keys.keyId, changedKey)},
        {"a key that is no secret", fileBytes(keys.keyId, QStringLiteral("not-a-secret"))},
        {"no key", QStringLiteral(R"({"enc2Id":"%1"})").arg(keys.keyId).toUtf8()},
        {"no key id", QStringLiteral(R"({"enc2":"%1"})").arg(keys.vaultSecret).toUtf8()},
        {"a key that is a number", QStringLiteral(R"({"enc2Id":"%1","enc2":7})").arg(keys.keyId).toUtf8()},
        {"not JSON", QByteArray("enc2Id=") + keys.keyId.toUtf8()},
        {"a JSON array", QByteArray("[\"enc2Id\",\"enc2\"]")},
        {"empty", QByteArray()},
    };
    for (const Case &c : refused) {
        try {
            importedVaultSecret(c.file, keys.keyId, keys.enc1);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const VaultKeyFileError &error) {
            // The message may say what is wrong with the file but must not carry the secret
            // itself, since error texts get shown and logged.
            EXPECT_FALSE(error.message().contains(keys.vaultSecret)) << c.name;
            EXPECT_FALSE(error.message().contains(otherSecret)) << c.name;
        }
    }
    // The file is the good one from above, so the refusal is due to the empty key id alone.
    EXPECT_THROW(importedVaultSecret(good, QString(), keys.enc1), VaultKeyFileError) << "no vault on the account";
}
