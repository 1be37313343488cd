#pragma once

#include "model/Failure.h"
#include "model/state/CollectionStates.h"
#include "model/state/StateHolder.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>

#include <memory>

namespace quillet {

class ClipCollectionRepository;
class CurrentUser;

// The user's collections for the whole app: read from the local store 100 first, then 50 a
// page, and created, changed and deleted through the repository (the backend first for a
// signed-in user, then the local store). Entries are matched by their local id. Calls that
// overlap each apply their change to the list as it is when their answer arrives, so none is
// lost.
class ClipCollectionHolder : public QObject, public StateHolder<ClipCollectionState> {
    Q_OBJECT
public:
    static constexpr qint64 kFirstPageSize = 100;
    static constexpr qint64 kPageSize = 50;

    // Without a signed-in account the writes go to `localRepository` when one is given, so
    // the local mode never waits for a backend it has no account with.
    ClipCollectionHolder(std::shared_ptr<CurrentUser> user, std::shared_ptr<ClipCollectionRepository> repository,
                         QString deviceId, std::shared_ptr<ClipCollectionRepository> localRepository = nullptr,
                         QObject *parent = nullptr);

    // The first page again (`initial`, then `loaded` or `error`) when nothing is loaded or
    // with `refresh`; otherwise the next 50 appended, whatever `hasMore` says. Rows listed
    // already are not listed twice.
    QCoro::Task<void> load(bool refresh = false);
    // The listed collection with this local id, else the repository's answer; a failed lookup
    // is logged and answers nothing.
    QCoro::Task<Opt<ClipCollection>> getCollectionById(qint64 id);
    // Stamps the device and the user ("local_user" without an account) and creates the
    // collection (an unsaved one) or updates it. It is always written; the list shows a new
    // one first and a changed one in its place only when it is loaded. Answers the failure.
    QCoro::Task<Opt<Failure>> saveCollection(ClipCollection collection);
    // Deletes the collection and drops it from the list. A failed deletion leaves the list as
    // it was and answers the failure. Nothing happens unless the list is loaded.
    QCoro::Task<Opt<Failure>> deleteCollection(ClipCollection collection);

    // Back to the first state, `initial`, as at start; a page still being read is dropped.
    void reset();

private:
    void emitLoaded(ClipCollectionState::Loaded next);
    std::shared_ptr<ClipCollectionRepository> writer() const;

    std::shared_ptr<CurrentUser> m_user;
    std::shared_ptr<ClipCollectionRepository> m_repository;
    QString m_deviceId;
    std::shared_ptr<ClipCollectionRepository> m_localRepository;
    // Raised by every reset, so that a page read before it is not listed after it.
    quint64 m_generation = 0;
};

} // namespace quillet
