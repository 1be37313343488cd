#include "ClipboardItemLocalDataSource.h"

#include "model/text/TextUtil.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/db/QueryParts.h"
#include "store/worker/Background.h"

namespace quillet {

namespace {

// The texts a search word may be found in: those of the item collection's search index.
const QStringList &searchedTexts() { return ClipboardItemSchema().searchTexts; }

constexpr qint64 kDecryptBatch = 50;

// The value of the sort property on an item; none for an item never copied back, which has no
// "Last Copied".
Opt<qint64> sortValue(ClipboardSortKey key, const ClipboardItem &item) {
    switch (key) {
    case ClipboardSortKey::created:
        return item.created.microsecondsSinceEpoch();
    case ClipboardSortKey::modified:
        return item.modified.microsecondsSinceEpoch();
    case ClipboardSortKey::copyCount:
        return item.copiedCount;
    case ClipboardSortKey::lastCopied:
        if (item.lastCopied) return item.lastCopied->microsecondsSinceEpoch();
        return std::nullopt;
    }
    return std::nullopt;
}

// The rows after `after` in the order (sort property, then id) both ascending or both
// descending: a range on the property's index with ties broken by id.
Condition rowsAfter(const QString &property, qint64 value, qint64 id, bool ascending) {
    using Kind = Condition::Kind;
    Condition past = Condition::compare(ascending ? Kind::Greater : Kind::Less, property, value);
    Condition laterId = Condition::compare(ascending ? Kind::Greater : Kind::Less, Condition::idProperty(), id);
    return Condition::allOf({Condition::compare(ascending ? Kind::GreaterOrEqual : Kind::LessOrEqual, property, value),
                             Condition{Kind::Or, {}, {}, {std::move(past), std::move(laterId)}}});
}

// The rest of the list after the row (`value`, `id`), as ranges read one after another. The
// store orders rows without a value before every value when ascending and after them when
// descending, each run of them by id; each range is one walk along the property's index.
QList<Condition> rangesAfter(const QString &property, Opt<qint64> value, qint64 id, bool ascending) {
    using Kind = Condition::Kind;
    if (value) {
        QList<Condition> ranges{rowsAfter(property, *value, id, ascending)};
        if (!ascending) ranges << Condition::isNull(property);
        return ranges;
    }
    QList<Condition> ranges{
        Condition::allOf({Condition::isNull(property),
                          Condition::compare(ascending ? Kind::Greater : Kind::Less, Condition::idProperty(), id)})};
    if (ascending) ranges << Condition::notNull(property);
    return ranges;
}

// One page of the item list, read through `database`.
PagedResult<ClipboardItem> readItemPage(ObjectDatabase &database, const ItemListQuery &query,
                                        const QStringList &words) {
    auto q = database.clipboardItems().query();
    if (query.searchText || query.collectionId) {
        q.where(query.collectionId ? ItemWhere::collectionIdEqualTo(*query.collectionId)
                                   : ItemWhere::encryptedEqualTo(false));
        // Every word must be found in one of the item's texts; words may be found in different texts.
        for (const QString &word : words) q.where(Condition::search(searchedTexts(), word));
    }
    if (query.types) q.where(Condition::anyOf(*query.types, ItemWhere::typeEqualTo));
    if (query.from && query.to)
        q.where(ItemWhere::createdBetween(*query.from, *query.to));
    else if (query.from)
        q.where(ItemWhere::createdGreaterThan(*query.from));
    else if (query.to)
        q.where(ItemWhere::createdLessThan(*query.to));
    if (query.textCategories) q.where(Condition::anyOf(*query.textCategories, ItemWhere::textCategoryEqualTo));
    q.where(ItemWhere::deletedAtIsNull());
    const ClipboardSortKey key = query.sortKey.value_or(ClipboardSortKey::created);
    const bool ascending = query.order != SortOrder::desc;
    q.sortBy(sortProperty(key), ascending);
    // A page after a listed row is read from that row on, so deep pages cost no more than
    // the first and a listed row that moved since does not shift the page; without one it is
    // read from the offset.
    PagedResult<ClipboardItem> page;
    // One damaged row does not hide the rest of the page.
    qint64 rowsRead = 0;
    if (query.after && query.offset > 0 && query.after->id > 0) {
        const QList<Condition> ranges =
            rangesAfter(sortProperty(key), sortValue(key, *query.after), query.after->id, ascending);
        for (const Condition &range : ranges) {
            if (rowsRead == kItemPageSize) break;
            auto part = q;
            part.where(range);
            part.limit(kItemPageSize - rowsRead);
            qint64 partRows = 0;
            page.items += part.findAllDecodable(&partRows);
            rowsRead += partRows;
        }
    } else {
        q.offset(query.offset);
        q.limit(kItemPageSize);
        page.items = q.findAllDecodable(&rowsRead);
    }
    page.hasMore = rowsRead == kItemPageSize;
    return page;
}

} // namespace

ClipboardItemLocalDataSource::ClipboardItemLocalDataSource(std::shared_ptr<ObjectDatabase> database,
                                                           ItemEncryption *encryption)
    : m_database(std::move(database)), m_encryption(encryption) {}

QCoro::Task<ClipboardItem> ClipboardItemLocalDataSource::create(ClipboardItem item) {
    m_database->clipboardItems().put(item);
    co_return item;
}

QCoro::Task<ClipboardItem> ClipboardItemLocalDataSource::update(ClipboardItem item) {
    ClipboardItem copy = item.copyWith({.modified = DateTime::now()});
    copy.id = item.id;
    // Run-time fields travel with the copy, although they are not stored.
    m_database->clipboardItems().put(copy);
    co_return copy;
}

QCoro::Task<Opt<ClipboardItem>> ClipboardItemLocalDataSource::get(Opt<qint64> id) {
    if (!id) co_return std::nullopt;
    co_return m_database->clipboardItems().get(*id);
}

QCoro::Task<PagedResult<ClipboardItem>> ClipboardItemLocalDataSource::getItems(ItemListQuery query) {
    QStringList words = splitWords(query.searchText.value_or(QString()));
    // A page runs on a thread of the pool, over that thread's own connection, and the main
    // thread goes on meanwhile: a word search may read many rows, and fifty rows of long texts
    // are many megabytes to read and decode.
    auto read = [file = DatabaseFile::of(*m_database), query, words] {
        return readItemPage(readConnectionOnThisThread(file), query, words);
    };
    // Named before the co_await: see "GCC 12 and co_await" in ARCHITECTURE.md.
    QCoro::Task<PagedResult<ClipboardItem>> reading = runInBackground(std::move(read));
    PagedResult<ClipboardItem> page = co_await std::move(reading);
    co_return page;
}

QCoro::Task<bool> ClipboardItemLocalDataSource::remove(ClipboardItem item) {
    co_return m_database->clipboardItems().removeAll({item.id}) == 1;
}

QCoro::Task<int> ClipboardItemLocalDataSource::decryptAll() {
    if (!m_encryption) co_return 0;
    auto &items = m_database->clipboardItems();
    // Every batch is decrypted first and the results stored in one write at the end. No
    // transaction is held while the encryptor works: other writes of this connection would
    // otherwise join it and be undone with it. An item whose text does not decrypt (a text of
    // another secret, a damaged one) only keeps itself encrypted.
    QList<ClipboardItem> tried;
    QList<ClipboardItem> decrypted;
    int failed = 0;
    qint64 lastTried = 0;
    for (;;) {
        // Pages past the items already tried, so items that stay encrypted cannot loop forever.
        const QList<ClipboardItem> batch =
            items.query()
                .where(ItemWhere::encryptedEqualTo(true))
                .where(Condition::compare(Condition::Kind::Greater, Condition::idProperty(), lastTried))
                .limit(kDecryptBatch)
                .findAll();
        if (batch.isEmpty()) break;
        lastTried = batch.last().id;

        // All decryptions of the batch run together, and each is awaited, failed or not.
        std::vector<QCoro::Task<ClipboardItem>> running;
        running.reserve(std::size_t(batch.size()));
        for (const ClipboardItem &item : batch) running.push_back(m_encryption->decryptItem(item));
        for (std::size_t i = 0; i < running.size(); ++i) {
            Opt<ClipboardItem> plain;
            try {
                plain = co_await running[i];
            } catch (...) {
                ++failed;
                continue;
            }
            plain->id = batch[qsizetype(i)].id;
            if (plain->encrypted) continue;
            tried << batch[qsizetype(i)];
            decrypted << *plain;
        }
        if (batch.size() < kDecryptBatch) break;
    }
    if (decrypted.isEmpty()) co_return failed;

    // A row is replaced only while it is still the version that was decrypted.
    m_database->write([&] {
        QList<ClipboardItem> changed;
        for (qsizetype i = 0; i < tried.size(); ++i) {
            const Opt<ClipboardItem> stored = items.get(tried[i].id);
            if (stored && *stored == tried[i]) changed << decrypted[i];
        }
        if (!changed.isEmpty()) items.putAll(changed);
    });
    co_return failed;
}

bool ClipboardItemLocalDataSource::storesNothing() const { return m_database->isReadOnly(); }

} // namespace quillet
