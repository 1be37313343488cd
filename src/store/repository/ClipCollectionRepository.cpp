/*
 * Keeps collections in two stores, the backend first and then the local database, and turns what
 * either throws into a failure. The public methods run a private step coroutine, or for pages the
 * local read itself, through guarded. The write steps ask backendWritable first; when a backend
 * exists but may not be written now, they change the local row and leave a closure with the gate
 * under a key made from the collection's id. That closure owns shared pointers to the sources and
 * the gate, so it does not depend on this repository when it runs, and it asks the gate again
 * before sending.
 */
#include "ClipCollectionRepository.h"

#include "Guarded.h"
#include "store/StoreLog.h"
#include "store/settings/BackendWriteGate.h"

#include <QCoreApplication>

namespace quillet {

ClipCollectionRepository::ClipCollectionRepository(std::shared_ptr<ClipCollectionDataSource> remote,
                                                   std::shared_ptr<ClipCollectionDataSource> local,
                                                   std::shared_ptr<BackendWriteGate> gate)
    : m_remote(std::move(remote)), m_local(std::move(local)), m_gate(std::move(gate)) {}

namespace {

// The id is assigned apart from copyWith, so the stamped copy names the same local row as the
// original.
ClipCollection stampedModified(const ClipCollection &c) {
    ClipCollection copy = c.copyWith({.modified = DateTime::now()});
    copy.id = c.id;
    return copy;
}

// Collection 7 gives "collection:7". Sends and deletes share this key, which is how deleteSteps
// can drop a create or update still held for the same collection.
QString heldCollectionKey(qint64 id) { return QStringLiteral("collection:%1").arg(id); }

// The held write of a stored collection: the backend gets the collection as the local database
// holds it now (created when it has no row there yet), and the local one the row's id.
QCoro::Task<void> sendHeldCollection(std::shared_ptr<ClipCollectionDataSource> remote,
                                     std::shared_ptr<ClipCollectionDataSource> local,
                                     std::shared_ptr<BackendWriteGate> gate, qint64 id) {
    // No caller receives the outcome of a held send, so an error ends here in the log. An error
    // does not put the send back into the gate; only a refusal by the gate does.
    try {
        QCoro::Task<bool> asking = gate->mayWrite();
        const bool writable = co_await std::move(asking);
        // The clock may be flagged again by the time the closure runs, so the send is held once
        // more under the same key. The lambda only calls this function, whose by-value parameters
        // live in the coroutine's own frame and outlast the lambda.
        if (!writable) {
            gate->hold(heldCollectionKey(id),
                       [remote, local, gate, id] { return sendHeldCollection(remote, local, gate, id); });
            co_return;
        }
        // Read only after the gate has agreed, so edits made during the wait are part of what is
        // sent.
        QCoro::Task<Opt<ClipCollection>> reading = local->get(id);
        const Opt<ClipCollection> stored = co_await std::move(reading);
        // The row was deleted locally in the meantime, so there is nothing to send.
        if (!stored) co_return;
        const ClipCollection c = stampedModified(*stored);
        // The server id decides: a collection created and then edited twice while held still has
        // none, so it goes out as one create with its latest content.
        QCoro::Task<ClipCollection> sending = c.serverId ? remote->update(c) : remote->create(c);
        const ClipCollection sent = co_await std::move(sending);
        // Written straight to the local source, not through updateSteps, so it starts no further
        // send. Without the stored server id the next held send would create a second backend row.
        QCoro::Task<ClipCollection> keeping = local->update(sent);
        co_await std::move(keeping);
    } catch (...) {
        qCWarning(storeLog).noquote() << "A held collection could not be sent:"
                                      << Failure::fromCurrentException().message();
    }
}

// The held delete of a collection whose row the backend has.
QCoro::Task<void> sendHeldCollectionDelete(std::shared_ptr<ClipCollectionDataSource> remote,
                                           std::shared_ptr<BackendWriteGate> gate, ClipCollection collection) {
    // Works on the collection captured at delete time, because the local row is gone by now and
    // can no longer supply the server id.
    try {
        QCoro::Task<bool> asking = gate->mayWrite();
        const bool writable = co_await std::move(asking);
        if (!writable) {
            gate->hold(heldCollectionKey(collection.id),
                       [remote, gate, collection] { return sendHeldCollectionDelete(remote, gate, collection); });
            co_return;
        }
        QCoro::Task<bool> removing = remote->remove(collection);
        co_await std::move(removing);
    } catch (...) {
        qCWarning(storeLog).noquote() << "The delete of a collection could not be sent:"
                                      << Failure::fromCurrentException().message();
    }
}

} // namespace

// False has two meanings, no backend or a write to be held, so callers test m_remote as well. When
// a remote exists and this answers false, m_gate is not null, which holdSending and deleteSteps
// rely on.
QCoro::Task<bool> ClipCollectionRepository::backendWritable() {
    if (!m_remote) co_return false;
    if (!m_gate) co_return true;
    const std::shared_ptr<BackendWriteGate> gate = m_gate;
    QCoro::Task<bool> asking = gate->mayWrite();
    co_return co_await std::move(asking);
}

// Needs a non-null gate. Only the id is captured, not the content, since the row is read again at
// sending time.
void ClipCollectionRepository::holdSending(qint64 id) {
    m_gate->hold(heldCollectionKey(id), [remote = m_remote, local = m_local, gate = m_gate, id] {
        return sendHeldCollection(remote, local, gate, id);
    });
}

// The local row wins and the backend is asked only on a miss; what the backend answers is not
// stored locally.
QCoro::Task<Opt<ClipCollection>> ClipCollectionRepository::findSteps(qint64 id) {
    Opt<ClipCollection> local = co_await m_local->get(id);
    if (local) co_return local;
    if (!m_remote) co_return std::nullopt;
    co_return co_await m_remote->get(id);
}

QCoro::Task<ClipCollection> ClipCollectionRepository::createSteps(ClipCollection collection) {
    ClipCollection c = stampedModified(collection);
    QCoro::Task<bool> asking = backendWritable();
    const bool writable = co_await std::move(asking);
    // The backend's answer replaces c, so its server id reaches the local row. If this throws,
    // nothing is stored locally.
    if (writable) c = co_await m_remote->create(c);
    const ClipCollection created = co_await m_local->create(c);
    // Held only after the local create, because the key and the later read need the id of the
    // stored row.
    if (m_remote && !writable) holdSending(created.id);
    co_return created;
}

QCoro::Task<ClipCollection> ClipCollectionRepository::updateSteps(ClipCollection collection) {
    ClipCollection c = stampedModified(collection);
    QCoro::Task<bool> asking = backendWritable();
    const bool writable = co_await std::move(asking);
    // A throw here leaves the local row as it was, so the two stores do not drift apart through a
    // failed backend update.
    if (writable) c = co_await m_remote->update(c);
    const ClipCollection updated = co_await m_local->update(c);
    if (m_remote && !writable) holdSending(updated.id);
    co_return updated;
}

QCoro::Task<bool> ClipCollectionRepository::deleteSteps(ClipCollection collection) {
    // A collection never sent to the backend is removed there by nobody: the local row decides.
    bool remoteRemoved = false;
    QCoro::Task<bool> asking = backendWritable();
    const bool writable = co_await std::move(asking);
    // The backend goes first: if it throws, the local row remains and the delete can be tried
    // again.
    if (writable) remoteRemoved = co_await m_remote->remove(collection);
    if (m_remote && !writable && !collection.serverId) {
        // A held create may have given the stored collection its row since it was read.
        QCoro::Task<Opt<ClipCollection>> reading = m_local->get(collection.id);
        // Must come before the local remove. If the caller's copy has no server id but the row has
        // since received 12, the delete is held with 12; otherwise the backend row would stay.
        const Opt<ClipCollection> stored = co_await std::move(reading);
        if (stored) collection.serverId = stored->serverId;
    }
    const bool localRemoved = co_await m_local->remove(collection);
    if (m_remote && !writable) {
        // The held delete replaces a held create or update; without a backend row nothing is
        // left to send.
        m_gate->drop(heldCollectionKey(collection.id));
        if (collection.serverId) {
            m_gate->hold(heldCollectionKey(collection.id), [remote = m_remote, gate = m_gate, collection] {
                return sendHeldCollectionDelete(remote, gate, collection);
            });
            // A held delete counts as removed, so deleteCollection does not report NotDeleted even
            // when no local row went.
            remoteRemoved = true;
        }
    }
    co_return remoteRemoved || localRemoved;
}

QCoro::Task<Result<Opt<ClipCollection>>> ClipCollectionRepository::getCollectionById(qint64 id) {
    co_return co_await guarded(findSteps(id));
}

// Pages come from the local database alone; a collection that only the backend has does not appear
// in them.
QCoro::Task<Result<PagedResult<ClipCollection>>> ClipCollectionRepository::getCollections(qint64 limit, qint64 offset) {
    co_return co_await guarded(m_local->getCollections(limit, offset));
}

QCoro::Task<Result<ClipCollection>> ClipCollectionRepository::createCollection(ClipCollection collection) {
    co_return co_await guarded(createSteps(std::move(collection)));
}

QCoro::Task<Result<ClipCollection>> ClipCollectionRepository::updateCollection(ClipCollection collection) {
    co_return co_await guarded(updateSteps(std::move(collection)));
}

QCoro::Task<Result<bool>> ClipCollectionRepository::deleteCollection(ClipCollection collection) {
    const Result<bool> removed = co_await guarded(deleteSteps(std::move(collection)));
    if (removed.isFailure()) co_return removed.failure();
    // Nothing went: the caller must not go on as if the collection were deleted.
    if (!removed.value())
        co_return Failure(QCoreApplication::translate("ClipCollectionRepository",
                                                      "The collection was not deleted, because it is not stored."),
                          QStringLiteral("NotDeleted"));
    co_return true;
}

} // namespace quillet
