#pragma once

#include "cloud/backend/BackendClient.h"
#include "model/DateTime.h"
#include "model/Result.h"
#include "model/json/JsonValue.h"
#include "store/worker/Background.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace quillet {

inline const QString kItemsTable = QStringLiteral("clipboard_items");
inline const QString kCollectionsTable = QStringLiteral("clip_collections");

// A time in a filter: five seconds earlier, as UTC ISO-8601 text, so rows written by a clock
// slightly behind are not missed.
QString filterTime(const DateTime &time);

// Where one row of a select's answer lies in the answer's bytes.
struct RowSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// Where each row of a select's answer lies, in order, without reading the rows. Throws
// FormatError "The backend's answer is not a list of rows" unless `body` is one JSON list whose
// elements can be told apart; an element that is not a readable row is the caller's to judge.
QList<RowSpan> splitRows(QByteArrayView body);

// Orders `query` newest first (rows never modified last) and asks for `size` rows from `offset`.
inline TableQuery &newestFirst(TableQuery &query, qint64 offset, qint64 size) {
    return query.orderDescNullsLast(QStringLiteral("modified")).range(offset, size);
}

// The rows `query` selects, each read by `read`; more may follow when the page has `size` rows.
// A row that cannot be read fails the page with the reader's error. A page of a thousand rows
// takes tens of milliseconds to read, so it is read off the main thread: `read` must touch
// nothing but its row.
template <class T, class Read>
QCoro::Task<PagedResult<T>> readPage(BackendClient &client, TableQuery query, qint64 size, Read read) {
    auto answering = client.selectBody(std::move(query));
    AnswerPieces pieces = co_await std::move(answering);
    auto job = [pieces = std::move(pieces), size, read]() mutable {
        const QByteArray body = joinAnswer(std::move(pieces));
        PagedResult<T> page;
        for (const QJsonValue &row : BackendClient::parseRows(body)) page.items << read(row.toObject());
        page.hasMore = page.items.size() == size;
        return page;
    };
    auto reading = runInBackground(std::move(job));
    co_return co_await std::move(reading);
}

} // namespace quillet
