/*
 * Supplies the parts retryingCreate and the look-ups of the create methods rely on: the timer
 * between attempts, the check that the account is still the same, the sorting of errors into
 * retryable or final, and the ordering of rows found.
 */
#include "CreateRetry.h"

#include "cloud/backend/BackendClient.h"
#include "cloud/backend/BackendError.h"

#include <QCoro/QCoroTimer>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace quillet {

CreateRetry CreateRetry::standard() {
    CreateRetry retry;
    retry.wait = [](std::chrono::milliseconds interval) -> QCoro::Task<void> {
        // The timer lives in the coroutine's frame, so it survives the suspension until it fires.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(interval);
        co_await timer;
    };
    return retry;
}

std::function<bool()> whileSignedInAs(BackendClient &client) {
    // The guard turns null when the client is destroyed, so the check can still be called then and
    // answers false.
    const QPointer<BackendClient> guard(&client);
    const Opt<QString> user = client.currentUserId();
    return [guard, user] { return guard && guard->currentUserId() == user; };
}

bool isConnectionFailure(const std::exception_ptr &error) {
    if (!error) return false;
    try {
        // Rethrowing is how the stored exception's type is found; types not listed count as final.
        std::rethrow_exception(error);
    } catch (const BackendError &) {
        return false;
    } catch (const NetworkClientError &) {
        return true;
    } catch (const TimeoutError &) {
        return true;
    } catch (const SocketError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// A missing or non-numeric id gives 0, so pass rows that rowsWithIdOldestFirst has filtered.
qint64 rowIdOf(const QJsonValue &row) { return row.toObject().value(QStringLiteral("id")).toInteger(); }

QJsonArray rowsWithIdOldestFirst(const QJsonArray &rows) {
    QList<QJsonValue> found;
    for (const QJsonValue &row : rows)
        if (row.toObject().value(QStringLiteral("id")).isDouble()) found.append(row);
    std::sort(found.begin(), found.end(),
              [](const QJsonValue &a, const QJsonValue &b) { return rowIdOf(a) < rowIdOf(b); });
    QJsonArray oldestFirst;
    for (const QJsonValue &row : found) oldestFirst.append(row);
    return oldestFirst;
}

} // namespace quillet
