#include "SyncRemoteDataSource.h"

#include "BackendTables.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "model/Failure.h"
#include "model/json/JsonRead.h"
#include "store/repository/Guarded.h"
#include "store/worker/Background.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <vector>

namespace quillet {

namespace {

// The owner filter comes first.
TableQuery syncQuery(const QString &table, const SyncQuery &q) {
    TableQuery query(table);
    query.eq(QStringLiteral("userId"), q.userId);
    return query;
}

void otherDevice(TableQuery &query, const SyncQuery &q) {
    if (q.deviceId && !q.deviceId->isEmpty()) query.neq(QStringLiteral("deviceId"), *q.deviceId);
}

void page(TableQuery &query, const SyncQuery &q, qint64 size) { newestFirst(query, q.offset, size); }

// The row's "id", when it is an integer.
Opt<qint64> rowId(const QJsonObject &row) {
    try {
        return json::optionalInteger(row, QStringLiteral("id"));
    } catch (...) {
        return std::nullopt;
    }
}

// How many bytes of a read answer are given back at once: often enough that the answer shrinks
// while its items grow, rarely enough that the copies the shrinking may make stay cheap.
constexpr qsizetype kReleaseStep = qsizetype(4) << 20;

// Reads the rows of `body` with `read`, from the last row to the first, giving back the bytes
// of the rows read as it goes (when nothing else shares `body`), so the answer and its items
// are never held twice. Leaves `body` empty.
template <class T, class Read> PulledPage<T> readRows(QByteArray &body, qint64 size, const Read &read) {
    const QList<RowSpan> spans = splitRows(body);
    PulledPage<T> page;
    page.hasMore = spans.size() == size;
    page.rowIds.resize(spans.size());
    page.items.reserve(spans.size());
    const bool mayShrink = body.isDetached();
    qsizetype released = 0;
    bool anyRowId = false;
    for (qsizetype i = spans.size() - 1; i >= 0; --i) {
        const RowSpan span = spans[i];
        {
            QJsonParseError error{};
            const QJsonDocument doc =
                QJsonDocument::fromJson(QByteArray::fromRawData(body.constData() + span.start, span.length), &error);
            if (!doc.isObject()) {
                const QString reason = error.error != QJsonParseError::NoError
                                           ? error.errorString()
                                           : QStringLiteral("The row is not a JSON object");
                page.unreadable << UnreadableRow{std::nullopt, reason};
            } else {
                const QJsonObject row = doc.object();
                page.rowIds[i] = rowId(row);
                anyRowId = anyRowId || page.rowIds[i].has_value();
                try {
                    page.items << read(row);
                } catch (...) {
                    page.unreadable << UnreadableRow{page.rowIds[i], Failure::fromCurrentException().message(),
                                                     row.value(QStringLiteral("modified")).toString()};
                }
            }
        }
        if (mayShrink) {
            released += body.size() - span.start;
            body.truncate(span.start);
            if (released >= kReleaseStep) {
                body.squeeze();
                released = 0;
            }
        }
    }
    body = QByteArray();
    if (!spans.isEmpty() && !anyRowId) throw FormatError(QStringLiteral("The backend's answer is not a list of rows"));
    std::reverse(page.items.begin(), page.items.end());
    std::reverse(page.unreadable.begin(), page.unreadable.end());
    return page;
}

// The rows `query` selects, read off the main thread, one page of `size` rows.
template <class T, class Read>
QCoro::Task<PulledPage<T>> readPulledPage(BackendClient &client, TableQuery query, qint64 size, Read read) {
    AnswerPieces pieces;
    {
        // Only `pieces` keeps the answer once the request is gone, so reading can give it back.
        auto answering = client.selectBody(std::move(query));
        pieces = co_await std::move(answering);
    }
    auto job = [pieces = std::move(pieces), size, read]() mutable {
        QByteArray body = joinAnswer(std::move(pieces));
        return readRows<T>(body, size, read);
    };
    auto reading = runInBackground(std::move(job));
    co_return co_await std::move(reading);
}

// Rows marked deleted since the last pass, from other devices.
TableQuery deletedSince(const QString &table, const SyncQuery &q, qint64 size) {
    TableQuery query = syncQuery(table, q);
    query.gte(QStringLiteral("deletedAt"), filterTime(*q.since));
    otherDevice(query, q);
    page(query, q, size);
    return query;
}

// Nothing before a first pass: there is no deletion to apply yet.
template <class T, class Read>
QCoro::Task<PulledPage<T>> deletedPage(BackendClient &client, QString table, SyncQuery q, qint64 size, Read read) {
    if (!q.since) {
        const PulledPage<T> none;
        co_return none;
    }
    co_return co_await readPulledPage<T>(client, deletedSince(table, q, size), size, read);
}

ClipboardItem pulledItem(const QJsonObject &row) {
    ClipboardItem item = ClipboardItem::fromJson(row);
    item.lastSynced = DateTime::now();
    return item;
}

ClipCollection collectionRowToLocal(const QJsonObject &row) {
    ClipCollection c = ClipCollection::fromJson(row);
    c.lastSynced = DateTime::now();
    return c;
}

} // namespace

QCoro::Task<PulledPage<ClipboardItem>> SyncRemoteDataSource::fetchChangedItemsPage(SyncQuery q) {
    if (!q.since) throw ArgumentError(QStringLiteral("A changed-items read needs the time of the last pass"));
    TableQuery query = syncQuery(kItemsTable, q);
    query.isNull(QStringLiteral("deletedAt")).gt(QStringLiteral("modified"), filterTime(*q.since));
    otherDevice(query, q);
    page(query, q, kSyncItemPage);
    co_return co_await readPulledPage<ClipboardItem>(m_client, query, kSyncItemPage, pulledItem);
}

QCoro::Task<PulledPage<ClipboardItem>> SyncRemoteDataSource::fetchDeletedItemsPage(SyncQuery q) {
    return deletedPage<ClipboardItem>(m_client, kItemsTable, std::move(q), kSyncItemPage, &ClipboardItem::fromJson);
}

QCoro::Task<PulledPage<ClipCollection>> SyncRemoteDataSource::fetchChangedCollectionsPage(SyncQuery q) {
    TableQuery query = syncQuery(kCollectionsTable, q);
    query.isNull(QStringLiteral("deletedAt"));
    if (q.since) query.gt(QStringLiteral("modified"), filterTime(*q.since));
    otherDevice(query, q);
    page(query, q, kSyncCollectionPage);
    co_return co_await readPulledPage<ClipCollection>(m_client, query, kSyncCollectionPage, collectionRowToLocal);
}

QCoro::Task<PulledPage<ClipCollection>> SyncRemoteDataSource::fetchDeletedCollectionsPage(SyncQuery q) {
    return deletedPage<ClipCollection>(m_client, kCollectionsTable, std::move(q), kSyncCollectionPage,
                                       &ClipCollection::fromJson);
}

QCoro::Task<PulledPage<ClipboardItem>> SyncRepository::changedAndDecrypted(SyncQuery query) {
    auto fetching = m_remote->fetchChangedItemsPage(std::move(query));
    PulledPage<ClipboardItem> page = co_await std::move(fetching);
    // Started together, awaited one by one: an item that does not decrypt is left out alone.
    std::vector<QCoro::Task<ClipboardItem>> running;
    QList<std::pair<Opt<qint64>, QString>> ids;
    running.reserve(page.items.size());
    ids.reserve(page.items.size());
    for (const ClipboardItem &item : std::as_const(page.items)) {
        ids << std::pair(item.serverId, item.modified.toUtc().toIso8601());
        running.push_back(m_encryption->decryptItem(item));
    }
    page.items.clear();
    for (std::size_t i = 0; i < running.size(); ++i) {
        try {
            page.items << co_await std::move(running[i]);
        } catch (...) {
            const auto &[id, modified] = ids[qsizetype(i)];
            page.unreadable << UnreadableRow{id, Failure::fromCurrentException().message(), modified};
        }
    }
    co_return page;
}

QCoro::Task<Result<PulledPage<ClipboardItem>>> SyncRepository::fetchChangedItems(SyncQuery q) {
    co_return co_await guarded(changedAndDecrypted(std::move(q)));
}
QCoro::Task<Result<PulledPage<ClipboardItem>>> SyncRepository::fetchDeletedItems(SyncQuery q) {
    co_return co_await guarded(m_remote->fetchDeletedItemsPage(std::move(q)));
}
QCoro::Task<Result<PulledPage<ClipCollection>>> SyncRepository::fetchChangedCollections(SyncQuery q) {
    co_return co_await guarded(m_remote->fetchChangedCollectionsPage(std::move(q)));
}
QCoro::Task<Result<PulledPage<ClipCollection>>> SyncRepository::fetchDeletedCollections(SyncQuery q) {
    co_return co_await guarded(m_remote->fetchDeletedCollectionsPage(std::move(q)));
}

} // namespace quillet
