/*
 * Carries changes of clipboard items to the cloud, rows through the repository and file contents
 * through the drive. syncItem goes through pushInTurn, which runs one push per stored item and
 * merges later changes into one that waits, to pushNow, which picks an update, a create or an
 * upload followed by a create. deleteItem marks the item's entry in `m_pushes`; a push that finds
 * the mark after an await removes what it made. A stop raises `m_generation`, and coroutines that
 * resume with an older number end quietly. Writes the clock forbids are held in the gate and come
 * back through sendHeld.
 */
#include "CloudPersistanceHolder.h"

#include "clipboard/blurhash/BlurHashWorker.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/drive/DriveService.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/BackendWriteGate.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

namespace quillet {

namespace {

Q_LOGGING_CATEGORY(cloudPersistenceLog, "quillet.cloud.persistence")

using S = CloudPersistanceState;

// The id is the key of `m_pushes` and of held writes, so a copy without its source's id would be
// handled as another item or an unstored one.
ClipboardItem keepingId(ClipboardItem copy, const ClipboardItem &source) {
    copy.id = source.id;
    return copy;
}

// `change` with what a push of the same item gave it: the row's id and sync time, the drive
// file and its blur hash, and a downloaded file's path, where the change has none of its own.
ClipboardItem withRowOf(ClipboardItem change, const ClipboardItem &pushed) {
    if (!change.serverId) change.serverId = pushed.serverId;
    // The later sync time wins: a change with 10:00 takes 10:05 from the push, but keeps its own
    // 10:00 when the push brings 09:55.
    if (pushed.lastSynced && (!change.lastSynced || pushed.lastSynced->isAfter(*change.lastSynced)))
        change.lastSynced = pushed.lastSynced;
    if (!change.driveFileId) change.driveFileId = pushed.driveFileId;
    if (!change.imgBlurHash) change.imgBlurHash = pushed.imgBlurHash;
    if (!change.localPath) change.localPath = pushed.localPath;
    return change;
}

// The gate's key of the writes of a stored item: a later one stands for an earlier one.
QString heldItemKey(const ClipboardItem &item) {
    // Unstored items have no id to tell them apart, so each call counts up and makes a new key; no
    // held write of one then replaces that of another.
    static quint64 unstored = 0;
    if (!item.isPersisted()) return QStringLiteral("item:unstored:%1").arg(++unstored);
    return QStringLiteral("item:%1").arg(item.id);
}

// The size the upload limit is held to: the recorded one, else the local file's.
qint64 sizeForLimit(const ClipboardItem &item) {
    // A recorded size is taken as it stands, without a look at the file. With neither a size nor a
    // path the answer is 0, as it is for a path whose file is missing.
    if (item.fileSize) return *item.fileSize;
    return item.localPath ? QFileInfo(*item.localPath).size() : 0;
}

} // namespace

DriveTokenSource DriveTokenSource::of(std::shared_ptr<DriveSetupHolder> setup) {
    DriveTokenSource source;
    // The shared pointer keeps the set-up alive as long as a copy of the source exists. A
    // coroutine lambda reads its captures from the lambda object, not from its own frame, so the
    // functions have to outlive their tasks; that is why callers copy `m_driveSetup` into a local
    // before they await one.
    source.waitSettled = [setup]() -> QCoro::Task<void> { co_await setup->waitDriveSettled(); };
    source.validToken = [setup]() -> QCoro::Task<Opt<QString>> { co_return co_await setup->getValidAccessToken(); };
    return source;
}

CloudPersistanceHolder::CloudPersistanceHolder(std::shared_ptr<AuthHolder> auth, DriveTokenSource driveSetup,
                                               std::shared_ptr<ClipboardRepository> cloudRepository,
                                               std::shared_ptr<DriveService> drive,
                                               std::shared_ptr<AppConfigHolder> config, QString deviceId,
                                               std::shared_ptr<BackendWriteGate> gate,
                                               std::shared_ptr<ClipboardRepository> localItems, QObject *parent)
    : QObject(parent), StateHolder<CloudPersistanceState>(S::Initial{}), m_auth(std::move(auth)),
      m_driveSetup(std::move(driveSetup)), m_cloudRepository(std::move(cloudRepository)), m_drive(std::move(drive)),
      m_config(std::move(config)), m_deviceId(std::move(deviceId)), m_gate(std::move(gate)),
      m_localItems(std::move(localItems)) {
    // Reads the member because the `config` parameter has already been moved from.
    if (!m_gate && m_config) m_gate = std::make_shared<BackendWriteGate>(m_config);
    // Without a drive set-up there is never a token.
    if (!m_driveSetup.waitSettled) m_driveSetup.waitSettled = []() -> QCoro::Task<void> { co_return; };
    if (!m_driveSetup.validToken)
        m_driveSetup.validToken = []() -> QCoro::Task<Opt<QString>> { co_return std::nullopt; };
}

CloudPersistanceHolder::~CloudPersistanceHolder() {
    // Callers still waiting for a change of theirs resume now and find the holder stopped.
    ++m_generation;
    dropWaitingChanges();
}

QCoro::Task<void> CloudPersistanceHolder::syncItem(ClipboardItem item) {
    QCoro::Task<PushOutcome> pushing = pushInTurn(std::move(item));
    // The outcome is dropped: a caller of syncItem learns how the push went from the emitted
    // states.
    co_await std::move(pushing);
}

QCoro::Task<CloudPersistanceHolder::PushOutcome> CloudPersistanceHolder::pushInTurn(ClipboardItem item) {
    // Without an id there is no entry in `m_pushes`, so pushes of an unstored item neither wait
    // for each other nor notice a delete.
    if (!item.isPersisted()) {
        QCoro::Task<PushOutcome> pushing = pushNow(std::move(item));
        co_return co_await std::move(pushing);
    }
    const qint64 id = item.id;
    // A push of this item is already running, so this change waits. If A is being sent when B and
    // then C arrive, C is merged over B, one push sends the result, and the callers of B and C
    // both resume with its outcome.
    if (const auto found = m_pushes.find(id); found != m_pushes.end()) {
        if (found->second.deleted) co_return PushOutcome{.deleted = true};
        std::shared_ptr<WaitingChange> &waiting = found->second.waiting;
        // The newest change holds the earlier ones; a path a download gave stays with it.
        if (waiting) {
            // Taken before `item` is moved from. A request by the user survives an automatic
            // change merged over it, since `userIntent` lets an upload pass the size limit and
            // makes a push report that sync is off.
            const bool asked = item.userIntent || waiting->item.userIntent;
            waiting->item = withRowOf(std::move(item), waiting->item);
            waiting->item.userIntent = asked;
        } else {
            waiting = std::make_shared<WaitingChange>(WaitingChange{std::move(item), {}});
        }
        // A copy of the completion: the change may be dropped, and the holder go, meanwhile.
        const Completion<PushOutcome> done = waiting->done;
        const PushOutcome outcome = co_await done;
        co_return outcome;
    }

    QPointer<CloudPersistanceHolder> self(this);
    const quint64 generation = m_generation;
    // The entry is what tells later changes that a push is running, so it has to exist before
    // pushNow starts and first suspends.
    m_pushes[id] = ItemPushes{};
    QCoro::Task<PushOutcome> first = pushNow(std::move(item));
    const PushOutcome own = co_await std::move(first);
    PushOutcome last = own;
    // After a stop `m_pushes` has been emptied and may already hold a newer push of the same id,
    // so an outdated loop leaves without touching the map. For the same reason the entry is looked
    // up again in each round.
    while (self && isCurrent(generation)) {
        const auto found = m_pushes.find(id);
        if (found == m_pushes.end()) break;
        // Taking the change out lets an edit that arrives during the next send start a new waiting
        // change instead of altering the one on its way.
        std::shared_ptr<WaitingChange> change = std::exchange(found->second.waiting, nullptr);
        if (!change || found->second.deleted) {
            settle(change, PushOutcome{.deleted = true});
            m_pushes.erase(found);
            break;
        }
        // Kept in the entry while it is sent: if a stop comes meanwhile, this loop breaks before
        // its own settle, and dropWaitingChanges releases the callers through this pointer.
        found->second.sending = change;
        // The row the last push made or wrote is the one the change updates.
        ClipboardItem next = last.saved ? withRowOf(change->item, *last.saved) : change->item;
        QCoro::Task<PushOutcome> sending = pushNow(std::move(next));
        last = co_await std::move(sending);
        if (!self || !isCurrent(generation)) break;
        settle(change, last);
    }
    // The first caller gets the outcome of its own push, although it resumes only after the
    // changes that queued up behind it have been dealt with.
    co_return own;
}

QCoro::Task<CloudPersistanceHolder::PushOutcome> CloudPersistanceHolder::pushNow(ClipboardItem item) {
    // A local user's items stay on the device: the push ends with an empty outcome and no state,
    // which endDownload relies on finding out.
    if (m_auth->isLocalUser()) co_return PushOutcome{};
    // A device-time check under way first decides whether the clock lets anything out.
    const QPointer<CloudPersistanceHolder> guard(this);
    const std::shared_ptr<BackendWriteGate> gate = m_gate;
    QCoro::Task<bool> asking = gate->mayWrite();
    const bool clockRight = co_await std::move(asking);
    if (!guard) co_return PushOutcome{};
    // The gate may have taken a while, and a delete can have marked the item in that time.
    if (deletedWhilePushing(item)) co_return PushOutcome{.deleted = true};
    if (!m_config->isSyncEnabled()) {
        if (item.userIntent) emitState(S::Error{Failure::syncNotEnabled(), item});
        // Sync can be off because of the clock alone. When the clock is wrong but the setting is
        // on, the push is kept for later; with the setting off it is dropped.
        if (!clockRight && m_config->config().enableSync) holdPush(item);
        co_return PushOutcome{};
    }
    const Opt<QString> userId = m_auth->signedInUserId();
    if (!userId) co_return PushOutcome{};
    const ClipboardItem owned = item.withUserId(*userId);
    // A server id means the row exists, so the item is updated whatever its type, and its file is
    // not uploaded again.
    if (owned.serverId) {
        QCoro::Task<PushOutcome> updating = writeItemRow(owned, false);
        co_return co_await std::move(updating);
    }
    // A file that is up already (its row was held while the clock was off) is not sent again.
    if (owned.type == ClipItemType::text || owned.type == ClipItemType::url || owned.driveFileId) {
        QCoro::Task<PushOutcome> creating = writeItemRow(owned, true);
        co_return co_await std::move(creating);
    }
    if (m_config->isFileSyncEnabled()) {
        QCoro::Task<PushOutcome> uploading = uploadThenCreate(owned);
        co_return co_await std::move(uploading);
    }
    emitState(S::Error{Failure::fileSyncNotEnabled(), owned});
    co_return PushOutcome{};
}

QCoro::Task<void> CloudPersistanceHolder::createItemInCloud(ClipboardItem item) {
    QCoro::Task<PushOutcome> creating = writeItemRow(std::move(item), true);
    co_await std::move(creating);
}

QCoro::Task<CloudPersistanceHolder::PushOutcome> CloudPersistanceHolder::writeItemRow(ClipboardItem item, bool create) {
    QPointer<CloudPersistanceHolder> self(this);
    const quint64 generation = m_generation;
    auto repository = m_cloudRepository;
    // Looked at before any state goes out, so that a deleted item does not appear as being created
    // or updated.
    if (deletedWhilePushing(item)) co_return PushOutcome{.deleted = true};
    if (create)
        emitState(S::CreatingItem{item});
    else
        emitState(S::UpdatingItem{item});
    QCoro::Task<Result<CreatedItem>> writing = create ? repository->createItem(item) : updatedRow(repository, item);
    const Result<CreatedItem> made = co_await std::move(writing);
    if (!self || !isCurrent(generation)) co_return PushOutcome{};
    const Result<ClipboardItem> written =
        made.isFailure() ? Result<ClipboardItem>(made.failure()) : Result<ClipboardItem>(made.value().item);
    const QStringList unnamedDriveFiles = made.isFailure() ? QStringList() : made.value().unnamedDriveFiles;
    // Comes before the failure test: when the item was deleted, a failed write has nothing left to
    // remove and is not reported as an error either.
    if (deletedWhilePushing(item)) {
        // The delete wins: the row that was just made or written goes as well.
        if (!written.isFailure()) {
            // A create that already carries a drive file means the file went up before a row named
            // it. The delete may have started from a copy without that id, so here the file has to
            // go along with the row.
            QCoro::Task<void> removing = removeRowOfDeleted(written.value(), create && item.driveFileId.has_value());
            co_await std::move(removing);
        }
        co_return PushOutcome{.deleted = true};
    }
    if (written.isFailure()) {
        qCWarning(cloudPersistenceLog).noquote()
            << (create ? "The item's row could not be created:" : "The item's row could not be updated:")
            << written.failure().message();
        emitState(S::Error{written.failure(), item.finishTransfer(written.failure())});
        co_return PushOutcome{};
    }
    const ClipboardItem saved = written.value().finishTransfer();
    // A change that waits to be sent next is what the local row holds by now: it is stored
    // with this row's id rather than put back to what was just sent.
    ClipboardItem shown = saved;
    if (const auto found = m_pushes.find(item.id); found != m_pushes.end() && found->second.waiting)
        shown = withRowOf(found->second.waiting->item, saved).finishTransfer();
    // Goes out before the leftover drive files are removed, so that a slow drive does not delay
    // the saved state.
    emitState(S::Saved{shown, create});
    if (!unnamedDriveFiles.isEmpty()) {
        QCoro::Task<void> removing = removeDriveFiles(
            saved, unnamedDriveFiles, QStringLiteral("An earlier upload's drive file of the item stays:"));
        co_await std::move(removing);
    }
    // Answers `saved`, not `shown`: pushInTurn merges it into the waiting change and needs what
    // the row itself holds now, without the edits still to be sent.
    co_return PushOutcome{.saved = saved};
}

QCoro::Task<void> CloudPersistanceHolder::removeDriveFiles(ClipboardItem item, QStringList driveFileIds,
                                                           QString stays) {
    QPointer<CloudPersistanceHolder> self(this);
    const DriveTokenSource driveSetup = m_driveSetup;
    QCoro::Task<Opt<QString>> asking = driveSetup.validToken();
    const Opt<QString> token = co_await std::move(asking);
    if (!self) co_return;
    // Removal is best effort. Without a token, or when a delete throws, the file stays on the
    // drive with a log line, and the row written before is not undone.
    if (!token) {
        qCWarning(cloudPersistenceLog).noquote() << stays << "no drive token";
        co_return;
    }
    auto drive = m_drive;
    for (const QString &fileId : driveFileIds) {
        // Set again in every round, because the drive keeps a single current token and another
        // operation may have replaced or cleared it during the last await.
        drive->setAccessToken(token);
        const ClipboardItem earlier = keepingId(item.copyWith({.driveFileId = fileId}), item);
        try {
            QCoro::Task<void> deleting = drive->deleteDriveFile(earlier);
            co_await std::move(deleting);
        } catch (...) {
            qCWarning(cloudPersistenceLog).noquote() << stays << Failure::fromCurrentException().message();
        }
        if (!self) co_return;
    }
}

QCoro::Task<void> CloudPersistanceHolder::removeRowOfDeleted(ClipboardItem written, bool madeByUpload) {
    // A drive file the row had before this push is the delete's own to remove.
    ClipboardItem row = madeByUpload ? written : keepingId(written.copyWith({.driveFileId = Opt<QString>()}), written);
    return sendDelete(std::move(row), m_generation);
}

// Deletes the drive file and then the row without emitting a state, so failures show only in the
// log. It serves pushes that found their item deleted as well as held deletes. The clock is asked
// each time, and a replayed delete that meets a wrong clock again is held once more.
QCoro::Task<void> CloudPersistanceHolder::sendDelete(ClipboardItem item, quint64 generation) {
    QPointer<CloudPersistanceHolder> self(this);
    const std::shared_ptr<BackendWriteGate> gate = m_gate;
    QCoro::Task<bool> asking = gate->mayWrite();
    const bool clockRight = co_await std::move(asking);
    if (!self || !isCurrent(generation)) co_return;
    if (!clockRight) {
        holdDelete(item);
        co_return;
    }
    // The file goes before the row that names it: a stop between the two leaves a row that still
    // leads to the item, not a drive file that no row mentions.
    if (item.driveFileId) {
        QCoro::Task<void> removingFile =
            removeDriveFiles(item, {*item.driveFileId}, QStringLiteral("The drive file of a deleted item stays:"));
        co_await std::move(removingFile);
        if (!self || !isCurrent(generation)) co_return;
    }
    // Without a server id there is no known row, for example when the delete came after the upload
    // but before the create.
    if (!item.serverId) co_return;
    auto repository = m_cloudRepository;
    ClipboardItem row = keepingId(item.copyWith({.deviceId = m_deviceId}), item);
    QCoro::Task<Result<bool>> removing = repository->remove(row);
    const Result<bool> removed = co_await std::move(removing);
    if (removed.isFailure())
        qCWarning(cloudPersistenceLog).noquote()
            << "The row of a deleted item could not be deleted:" << removed.failure().message();
}

void CloudPersistanceHolder::holdPush(const ClipboardItem &item) {
    // The generation is captured when the push is held, not when it is replayed, so sendHeld can
    // tell that a logout came in between.
    m_gate->hold(heldItemKey(item), [self = QPointer<CloudPersistanceHolder>(this), generation = m_generation, item] {
        return sendHeld(self, generation, item, false);
    });
}

void CloudPersistanceHolder::holdDelete(const ClipboardItem &item) {
    // Uses the same key as holdPush, so a delete held after a push of a stored item takes its
    // place, and the push is not replayed first.
    m_gate->hold(heldItemKey(item), [self = QPointer<CloudPersistanceHolder>(this), generation = m_generation, item] {
        return sendHeld(self, generation, item, true);
    });
}

// Takes its arguments by value, so the coroutine has copies of its own and does not depend on the
// gate's function object after the call.
QCoro::Task<void> CloudPersistanceHolder::sendHeld(QPointer<CloudPersistanceHolder> self, quint64 generation,
                                                   ClipboardItem item, bool deletion) {
    // What a logout stopped stays unsent.
    if (!self || !self->isCurrent(generation)) co_return;
    if (deletion) {
        QCoro::Task<void> deleting = self->sendDelete(std::move(item), generation);
        co_await std::move(deleting);
    } else {
        // Goes the whole way through syncItem, so the replayed push takes its turn and meets the
        // clock, the settings and the signed-in user as they are by then.
        QCoro::Task<void> pushing = self->syncItem(std::move(item));
        co_await std::move(pushing);
    }
}

QCoro::Task<Result<CreatedItem>> CloudPersistanceHolder::updatedRow(std::shared_ptr<ClipboardRepository> repository,
                                                                    ClipboardItem item) {
    QCoro::Task<Result<ClipboardItem>> updating = repository->update(std::move(item));
    const Result<ClipboardItem> updated = co_await std::move(updating);
    // The answer takes the shape of a create's, with an empty list of drive files, so that
    // writeItemRow handles both kinds of write in one path.
    if (updated.isFailure()) co_return updated.failure();
    co_return CreatedItem{updated.value(), {}};
}

bool CloudPersistanceHolder::deletedWhilePushing(const ClipboardItem &item) const {
    if (!item.isPersisted()) return false;
    const auto found = m_pushes.find(item.id);
    return found != m_pushes.end() && found->second.deleted;
}

bool CloudPersistanceHolder::transfersStoppedByDelete(const ClipboardItem &item) const {
    if (!item.isPersisted()) return false;
    const auto found = m_pushes.find(item.id);
    // A delete that fails clears `deleted` but leaves `transfersStopped` set. An upload it had
    // already stopped is therefore still recognised as stopped on purpose and does not show up as
    // a failed one.
    return found != m_pushes.end() && (found->second.deleted || found->second.transfersStopped);
}

void CloudPersistanceHolder::settle(const std::shared_ptr<WaitingChange> &change, PushOutcome outcome) {
    if (change) change->done.complete(std::move(outcome));
}

void CloudPersistanceHolder::dropWaitingChanges() {
    // The map is emptied before anyone is released, since a resumed caller may start a new push
    // and must not change the map while it is being walked. An entry may lack either change;
    // settle skips a null one.
    for (auto &[id, pushes] : std::exchange(m_pushes, {}))
        for (const auto &change : {pushes.waiting, pushes.sending}) settle(change, PushOutcome{});
}

QCoro::Task<void> CloudPersistanceHolder::uploadFileItem(ClipboardItem item) {
    QCoro::Task<PushOutcome> uploading = uploadThenCreate(std::move(item));
    co_await std::move(uploading);
}

QCoro::Task<CloudPersistanceHolder::PushOutcome> CloudPersistanceHolder::uploadThenCreate(ClipboardItem item) {
    // Only automatic uploads are held to the limit. A size of 0 stands for an empty file or an
    // unknown size and passes.
    if (sizeForLimit(item) > 0 && !m_config->isWithinUploadLimit(sizeForLimit(item)) && !item.userIntent) {
        qCInfo(cloudPersistenceLog) << "Auto upload is disabled for files over the limit.";
        emitState(S::Error{Failure::autoUploadRestriction(), item});
        co_return PushOutcome{};
    }
    QPointer<CloudPersistanceHolder> self(this);
    const quint64 generation = m_generation;
    ClipboardItem uploading = keepingId(item.copyWith({.uploading = true}), item);
    emitState(S::UploadingFile{uploading});
    if (!m_auth->repository().currentUserId()) {
        emitState(S::Error{Failure::notLoggedIn(), item.finishTransfer(Failure::notLoggedIn())});
        co_return PushOutcome{};
    }
    const DriveTokenSource driveSetup = m_driveSetup;
    // The token source answers none while a load or refresh is running, so that is waited out
    // first; otherwise an upload at start-up would fail as if there were no drive.
    QCoro::Task<void> settling = driveSetup.waitSettled();
    co_await std::move(settling);
    if (!self || !isCurrent(generation)) co_return PushOutcome{};
    QCoro::Task<bool> handing = handDriveToken(item, generation);
    const bool tokenHanded = co_await std::move(handing);
    // On false there is nothing to report here: either the work was stopped, or handDriveToken has
    // already emitted the error.
    if (!self || !tokenHanded) co_return PushOutcome{};
    // Deleted while the drive was being made ready: nothing goes up.
    if (deletedWhilePushing(item)) co_return PushOutcome{.deleted = true};
    auto drive = m_drive;

    // Both run at once; the row waits for both.
    std::function<void(qint64, qint64)> progress = [self, item, generation](qint64 sent, qint64 total) {
        if (self && self->isCurrent(generation)) self->onUploadProgress(item, sent, total);
    };
    // The task starts as soon as it is made, so the hash is worked out while the file goes up; the
    // later co_await only collects it.
    QCoro::Task<Opt<QString>> hashing = blurHashForItem(item);
    Opt<Result<ClipboardItem>> uploaded;
    Opt<Failure> thrown;
    try {
        QCoro::Task<Result<ClipboardItem>> sending = drive->uploadDriveFile(item, std::move(progress));
        uploaded = co_await std::move(sending);
    } catch (...) {
        // Kept rather than passed on, so that the hash is still collected and a throw ends in the
        // same error state as an ordinary failure.
        thrown = Failure::fromCurrentException();
    }
    Opt<QString> blurHash;
    try {
        // The hash is optional: if it fails, the row is created without one, and the upload still
        // counts.
        blurHash = co_await std::move(hashing);
    } catch (...) {
        qCWarning(cloudPersistenceLog) << "The blur hash of the uploaded item could not be made";
    }
    if (!self || !isCurrent(generation)) co_return PushOutcome{};
    if (thrown) uploaded = Result<ClipboardItem>(*thrown);
    if (uploaded->isFailure()) {
        // The user asked for the stop: the delete tells how it went.
        if (transfersStoppedByDelete(item)) co_return PushOutcome{.deleted = true};
        ClipboardItem failed = keepingId(item.copyWith({.imgBlurHash = blurHash}), item);
        emitState(S::Error{uploaded->failure(), failed.finishTransfer(uploaded->failure())});
        co_return PushOutcome{};
    }
    ClipboardItem withHash = keepingId(uploaded->value().copyWith({.imgBlurHash = blurHash}), item);
    if (!withHash.driveFileId) co_return PushOutcome{};
    // The clock may have been found off while the file went up: then the row waits for it.
    const std::shared_ptr<BackendWriteGate> gate = m_gate;
    QCoro::Task<bool> asking = gate->mayWrite();
    const bool clockRight = co_await std::move(asking);
    if (!self || !isCurrent(generation)) co_return PushOutcome{};
    if (deletedWhilePushing(item)) {
        // The file is up but has no row yet, and deleteItem may not have known its new id, so this
        // push has to remove it.
        QCoro::Task<void> removingFile = sendDelete(withHash, generation);
        co_await std::move(removingFile);
        co_return PushOutcome{.deleted = true};
    }
    if (!clockRight) {
        holdPush(withHash);
        co_return PushOutcome{};
    }
    QCoro::Task<PushOutcome> creating = writeItemRow(withHash, true);
    co_return co_await std::move(creating);
}

void CloudPersistanceHolder::onUploadProgress(const ClipboardItem &item, qint64 sent, qint64 total) {
    // 5,242,880 of 20,971,520 bytes give 0.25; a total of 0 gives 0.0 instead of a division by
    // zero.
    const double progress = total > 0 ? double(sent) / double(total) : 0.0;
    emitState(S::UploadingFile{keepingId(item.copyWith({.uploading = true, .uploadProgress = progress}), item)});
}

QCoro::Task<void> CloudPersistanceHolder::downloadFile(ClipboardItem item) {
    if (m_drive->pendingDownloadOf(item)) co_return;
    // A recorded path counts only while its file exists; if the file has been removed from the
    // disk, it is fetched again.
    if (item.localPath && !item.localPath->isEmpty() && QFileInfo::exists(*item.localPath)) co_return;
    QPointer<CloudPersistanceHolder> self(this);
    const quint64 generation = m_generation;
    emitState(S::DownloadingFile{keepingId(item.copyWith({.downloading = true}), item)});
    const Opt<QString> userId = m_auth->repository().currentUserId();
    if (!userId) {
        emitState(S::Error{Failure::notLoggedIn(), item.finishTransfer(Failure::notLoggedIn())});
        co_return;
    }
    QCoro::Task<bool> handing = handDriveToken(item, generation);
    const bool tokenHanded = co_await std::move(handing);
    if (!self || !tokenHanded) co_return;
    auto drive = m_drive;
    // Only a starting value: both the answer and a caught exception replace it.
    Result<ClipboardItem> downloaded = Failure::driveNotAvailable();
    try {
        QCoro::Task<Result<ClipboardItem>> fetching = drive->downloadDriveFile(item.withUserId(*userId));
        downloaded = co_await std::move(fetching);
    } catch (...) {
        downloaded = Failure::fromCurrentException();
    }
    if (!self || !isCurrent(generation)) co_return;
    if (downloaded.isFailure()) {
        emitState(S::Error{downloaded.failure(), item});
        co_return;
    }
    // Not awaited: its states follow on their own.
    endDownload(std::move(item), downloaded.value(), generation);
}

// Gives the new file to the item as it is stored now and pushes the result. On the ways out where
// no item will take the path, the downloaded file is removed, since nothing would lead to it any
// more.
QCoro::Task<void> CloudPersistanceHolder::endDownload(ClipboardItem called, ClipboardItem downloaded,
                                                      quint64 generation) {
    QPointer<CloudPersistanceHolder> self(this);
    const QString path = downloaded.localPath.value_or(QString());
    // The item may have been edited while its file came: the row as it is now takes the path,
    // so the push and the local store do not put the edit back.
    ClipboardItem current = downloaded;
    if (m_localItems && downloaded.isPersisted()) {
        auto localItems = m_localItems;
        QCoro::Task<Result<Opt<ClipboardItem>>> reading = localItems->get(downloaded.id);
        const Result<Opt<ClipboardItem>> read = co_await std::move(reading);
        if (!self || !isCurrent(generation)) co_return;
        if (read.isFailure()) {
            qCWarning(cloudPersistenceLog).noquote()
                << "The downloaded item's row could not be read:" << read.failure().message();
            QFile::remove(path);
            emitState(S::Error{read.failure(), called});
            co_return;
        }
        if (!read.value()) {
            // Deleted while its file came: nothing brings it back.
            QFile::remove(path);
            co_return;
        }
        const ClipboardItem &stored = *read.value();
        // A file another download of it stored first stays the item's.
        const bool hasFile = stored.localPath && !stored.localPath->isEmpty() && *stored.localPath != path &&
                             QFileInfo::exists(*stored.localPath);
        // `hasFile` requires a path other than the new one. Were the two equal, this would delete
        // the very file the item points to.
        if (hasFile) QFile::remove(path);
        current = keepingId(stored.copyWith({.localPath = hasFile ? *stored.localPath : path}), stored);
    }
    if (deletedWhilePushing(current)) {
        QFile::remove(path);
        co_return;
    }
    // Takes its turn like any edit. If a push of the item is running, the path waits with the
    // merged change, and withRowOf keeps it there when a later edit has none.
    QCoro::Task<PushOutcome> pushing = pushInTurn(current);
    const PushOutcome pushed = co_await std::move(pushing);
    // A push that saved has already emitted `Saved`, and a deleted item must not be shown again.
    // What goes on is the empty outcome, as for a local user or with sync off.
    if (!self || !isCurrent(generation) || pushed.deleted || pushed.saved) co_return;
    // The push stored nothing, yet the file is here: the download ends all the same, and the
    // root listener keeps its path with the item.
    emitState(S::Saved{current.finishTransfer(), false});
}

// The order matters: mark the entry, stop the transfers, drop the held push, ask the clock, delete
// the drive file, delete the row. Everything up to the clock happens before the first await, so a
// running push sees the mark whenever it resumes.
QCoro::Task<void> CloudPersistanceHolder::deleteItem(ClipboardItem item) {
    QPointer<CloudPersistanceHolder> self(this);
    const quint64 generation = m_generation;
    emitState(S::DeletingItem{item});
    // A push of the item under way gives way: what it answers is removed too, and a change
    // that waits for it is not sent. Should this delete fail, later pushes go ahead again.
    bool stoppedPush = false;
    if (const auto found = item.isPersisted() ? m_pushes.find(item.id) : m_pushes.end(); found != m_pushes.end()) {
        found->second.deleted = true;
        found->second.transfersStopped = true;
        settle(std::exchange(found->second.waiting, nullptr), PushOutcome{.deleted = true});
        stoppedPush = true;
    }
    // Lifts the mark after a failed delete; changes already answered as deleted are not brought
    // back. It uses `this`, so it may be called only after `self` has been tested.
    const auto keepPushing = [this, stoppedPush, id = item.id] {
        if (!stoppedPush) return;
        if (const auto found = m_pushes.find(id); found != m_pushes.end()) found->second.deleted = false;
    };
    auto drive = m_drive;
    // Comes after the marking: the stopped upload ends with a failure, and uploadThenCreate needs
    // the mark to tell this stop from a real error.
    drive->forgetItemTransfers(item);
    // A push held for the clock is moot now.
    const std::shared_ptr<BackendWriteGate> gate = m_gate;
    gate->drop(heldItemKey(item));
    ClipboardItem current = item;
    // An item with neither id has nothing in the cloud to delete, so the clock is not asked.
    if (item.driveFileId || item.serverId) {
        QCoro::Task<bool> asking = gate->mayWrite();
        const bool clockRight = co_await std::move(asking);
        if (!self || !isCurrent(generation)) co_return;
        if (!clockRight) {
            // Gone here at once; the drive file and the row go once the clock is right.
            holdDelete(item);
            // The held delete keeps `item` with its ids, which it needs later; only the copy shown
            // here loses them.
            emitState(S::DeletedItem{keepingId(
                current.copyWith(
                    {.serverId = Opt<qint64>(), .lastSynced = Opt<DateTime>(), .driveFileId = Opt<QString>()}),
                current)});
            co_return;
        }
    }
    if (item.driveFileId) {
        QCoro::Task<bool> handing = handDriveToken(item, generation);
        const bool tokenHanded = co_await std::move(handing);
        if (!self) co_return;
        if (!tokenHanded) {
            // Without a token the delete is given up while the row is still there, so it can be
            // tried again. handDriveToken has emitted the error, and later pushes may go ahead.
            if (isCurrent(generation)) keepPushing();
            co_return;
        }
        try {
            QCoro::Task<void> deleting = drive->deleteDriveFile(item);
            co_await std::move(deleting);
        } catch (...) {
            // A file that cannot be deleted does not stop the delete; the row goes all the same.
            qCWarning(cloudPersistenceLog).noquote()
                << "The drive file could not be deleted:" << Failure::fromCurrentException().message();
        }
        if (!self || !isCurrent(generation)) co_return;
        current = keepingId(item.copyWith({.driveFileId = Opt<QString>()}), item);
    }
    if (!current.serverId) {
        emitState(S::DeletedItem{keepingId(current.copyWith({.lastSynced = Opt<DateTime>()}), current)});
        co_return;
    }
    current = keepingId(current.copyWith({.deviceId = m_deviceId}), current);
    auto repository = m_cloudRepository;
    QCoro::Task<Result<bool>> removing = repository->remove(current);
    const Result<bool> removed = co_await std::move(removing);
    if (!self || !isCurrent(generation)) co_return;
    if (removed.isFailure()) {
        keepPushing();
        // `current` has no drive file id any more once that step is past, so another delete made
        // with it goes straight to the row.
        emitState(S::Error{removed.failure(), current});
        co_return;
    }
    emitState(S::DeletedItem{
        keepingId(current.copyWith({.serverId = Opt<qint64>(), .lastSynced = Opt<DateTime>()}), current)});
}

QCoro::Task<bool> CloudPersistanceHolder::handDriveToken(ClipboardItem item, quint64 generation) {
    QPointer<CloudPersistanceHolder> self(this);
    const DriveTokenSource driveSetup = m_driveSetup;
    QCoro::Task<Opt<QString>> asking = driveSetup.validToken();
    const Opt<QString> token = co_await std::move(asking);
    // A stop answers false without a state, while a missing token answers false after an error
    // state, so callers can simply return on false.
    if (!self || !isCurrent(generation)) co_return false;
    if (!token) {
        emitState(S::Error{Failure::driveNotAvailable(), item.finishTransfer(Failure::driveNotAvailable())});
        co_return false;
    }
    // The drive holds one token for all transfers, and a transfer keeps the one it starts with.
    // Callers therefore start theirs right after this, with no further wait in which the token
    // could change.
    m_drive->setAccessToken(token);
    co_return true;
}

void CloudPersistanceHolder::forgetItemTransfers() {
    // Raised before anything is released or stopped: whatever resumes from the next two calls must
    // already find its number outdated, or it would emit states for work that was called off.
    ++m_generation;
    dropWaitingChanges();
    m_drive->forgetAllTransfers();
}

} // namespace quillet
