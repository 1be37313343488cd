/*
 * Checks the layer above the data sources, where the outcome of a call arrives as a Result holding
 * either a value or a failure. The item and collection repositories work on the fixture's data
 * sources, the settings repository on the database itself. Damaged rows, missing rows, a throwing
 * encryption and a read-only connection provoke the failures.
 */
#include "LocalStoreFixture.h"

#include "store/repository/AppConfigRepository.h"
#include "store/repository/ClipCollectionRepository.h"
#include "store/repository/OfflineClipboardRepository.h"

using namespace quillet;
using quillet::testsupport::LocalStoreTest;

namespace {

class RepositoryTest : public LocalStoreTest {
protected:
    // Replaces the stored object with two bytes that do not decode, while the row stays in the
    // table. Reading it then fails in the decoder instead of finding nothing.
    void corruptRow(const char *table, qint64 id) {
        db->sql().exec(
            QStringLiteral("UPDATE \"%1\" SET obj = x'0100' WHERE id = %2").arg(QLatin1String(table)).arg(id));
    }
};

// Fails the bulk decryption by throwing plain text, as a neighbour might.
class ThrowingEncryption : public ItemEncryption {
public:
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override { co_return item; }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem) override {
        // Throws a QString, which is not derived from std::exception, so a handler for standard
        // exceptions alone would miss it.
        throw QStringLiteral("the vault is locked");
        // Never reached, but needed: without a co_return the function would not be a coroutine,
        // and the exception would leave the call itself instead of the awaited task.
        co_return ClipboardItem();
    }
};

} // namespace

TEST_F(RepositoryTest, OfflineRepositoryAnswersValuesOrFailures) {
    OfflineClipboardRepository repo(items);
    const Result<ClipboardItem> created = run(repo.create(ClipboardItem::fromText("x")));
    ASSERT_TRUE(created.isValue());
    EXPECT_TRUE(run(repo.get(created.value().id)).value().has_value());

    EXPECT_TRUE(run(repo.remove(created.value())).value());
    // Deleting what is not (or no longer) stored is a failure, not a success.
    for (const ClipboardItem &gone : {ClipboardItem::fromText("never stored"), created.value()}) {
        const Result<bool> removed = run(repo.remove(gone));
        ASSERT_TRUE(removed.isFailure());
        EXPECT_EQ(removed.failure().code(), "NotDeleted");
        EXPECT_EQ(removed.failure().message(), "The item was not deleted, because it is not stored.");
    }

    QList<ClipboardItem> many;
    for (int i = 0; i < 60; ++i) many << ClipboardItem::fromText(QStringLiteral("n%1").arg(i));
    // store returns the list with its ids, which the damaged row below is picked by.
    many = store(many);
    EXPECT_EQ(run(repo.getItems({})).value().items.size(), 50);

    // An engine error becomes a failure instead of an exception.
    // A list leaves the damaged row out and shows the rest of its page.
    corruptRow("ClipboardItem", many[59].id);
    const auto broken = run(repo.get(many[59].id));
    ASSERT_TRUE(broken.isFailure());
    EXPECT_EQ(broken.failure().code(), "FormatError");
    const auto page = run(repo.getItems());
    ASSERT_FALSE(page.isFailure());
    // The damaged row still takes its place in the page: 50 rows are read, 49 are shown, and
    // hasMore stays true because the page was full.
    EXPECT_EQ(page.value().items.size(), 49);
    EXPECT_TRUE(page.value().hasMore);

    // What a neighbour throws for one row keeps only that row encrypted: it is counted, and
    // the bulk decryption is no failure.
    ThrowingEncryption throwing;
    items->setEncryption(&throwing);
    ClipboardItem enc = ClipboardItem::fromText("cipher");
    enc.encrypted = true;
    // Put directly, so that exactly one row is marked encrypted when the bulk decryption starts.
    db->clipboardItems().put(enc);
    const Result<int> decrypted = run(repo.decryptAll());
    ASSERT_FALSE(decrypted.isFailure());
    EXPECT_EQ(decrypted.value(), 1);
    EXPECT_EQ(db->clipboardItems().query().where(ItemWhere::encryptedEqualTo(true)).count(), 1);
}

TEST_F(RepositoryTest, CollectionRepositoryWithoutBackend) {
    // The first argument is null, so the calls below have to be answered from the local data
    // source alone.
    ClipCollectionRepository repo(nullptr, collections);
    ClipCollection c;
    // A time this close to the epoch lets the check below see that creating a collection sets a
    // new modified time.
    c.created = c.modified = DateTime::fromMicrosecondsSinceEpoch(5);
    c.title = QStringLiteral("Local");
    c.emoji = QStringLiteral("x");
    const ClipCollection created = run(repo.createCollection(c)).value();
    EXPECT_TRUE(created.isPersisted());
    EXPECT_TRUE(created.modified.isAfter(c.modified));
    EXPECT_EQ(run(repo.getCollectionById(created.id)).value(), created);
    // An unknown id is a successful answer without a collection, not a failure.
    EXPECT_FALSE(run(repo.getCollectionById(created.id + 9)).value());
    ClipCollection edit = created.copyWith({.title = QStringLiteral("Renamed")});
    // The id is not part of the copy; without it the update and the deletion below would not
    // address the stored row.
    edit.id = created.id;
    EXPECT_EQ(run(repo.updateCollection(edit)).value().title, "Renamed");
    EXPECT_EQ(run(repo.getCollections(10)).value().items.size(), 1);
    EXPECT_TRUE(run(repo.deleteCollection(edit)).value());
    EXPECT_TRUE(run(repo.getCollections(10)).value().items.isEmpty());
    // Deleting what is no longer (or never was) stored is a failure, not a success.
    for (const ClipCollection &gone : {edit, c}) {
        const Result<bool> removed = run(repo.deleteCollection(gone));
        ASSERT_TRUE(removed.isFailure());
        EXPECT_EQ(removed.failure().code(), "NotDeleted");
        EXPECT_EQ(removed.failure().message(), "The collection was not deleted, because it is not stored.");
    }

    corruptRow("ClipCollection", run(repo.createCollection(c)).value().id);
    // One damaged collection fails the whole list, unlike the item list, which leaves such a row
    // out.
    EXPECT_TRUE(run(repo.getCollections(10)).isFailure());
}

TEST_F(RepositoryTest, SettingsRowIsCreatedOnceWithDefaults) {
    LocalAppConfigRepository repo(db);
    // The first read finds no row, so it stores the defaults and answers with them.
    const AppConfig first = run(repo.getConfig()).value();
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first, AppConfig());
    EXPECT_EQ(db->appConfigs().count(), 1);

    // The copy has no id of its own, and the saving below must not add a second settings row
    // because of it.
    AppConfig changed = first.copyWith({.themeMode = ThemeMode::dark});
    // A record that never had the row's id still lands in row 1.
    EXPECT_EQ(run(repo.saveConfig(changed)).value().id, 1);
    EXPECT_EQ(db->appConfigs().count(), 1);
    EXPECT_EQ(run(repo.getConfig()).value().themeMode, ThemeMode::dark);

    corruptRow("AppConfig", 1);
    // A row that cannot be read is reported, not passed off as the defaults.
    EXPECT_TRUE(run(repo.getConfig()).isFailure());
}

TEST_F(RepositoryTest, AReadOnlyHistoryReadsItsSettingsAndRefusesToSaveThem) {
    // Both data sources were built on the database, so they go first; otherwise they could keep
    // the connection open past the db.reset() below.
    items.reset();
    collections.reset();
    AppConfig dark;
    dark.id = 1;
    dark.themeMode = ThemeMode::dark;
    // The order matters: the first pass needs a table without a row, the second one adds it.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "a stored row" : "no settings row");
        if (stored) db->appConfigs().put(dark);
        db.reset();
        {
            // The repository holds the read-only connection: both go before the next open.
            auto readOnly = std::shared_ptr<ObjectDatabase>(
                ObjectDatabase::open(allSchemas(), dir.path(), kDatabaseInstanceName, {.readOnly = true}));
            LocalAppConfigRepository repo(readOnly);
            const Result<AppConfig> config = run(repo.getConfig());
            ASSERT_TRUE(config.isValue()) << config.failure().message().toStdString();
            EXPECT_EQ(config.value().themeMode, stored ? ThemeMode::dark : AppConfig().themeMode);
            // Reading the defaults from a read-only database must not try to create the row, so
            // the count stays 0 in the first pass.
            EXPECT_EQ(readOnly->appConfigs().count(), stored ? 1 : 0);
            EXPECT_TRUE(run(repo.saveConfig(dark)).isFailure());
        }
        // Opened for writing again, since the next pass stores its row through db.
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.path()));
    }
}
