/*
 * Carries clipboard contents from the monitor to the repository and reports each stage as a state.
 * A change runs handleClipboardChange, which reads the clipboard; the subscription made in
 * startWatchingClipboard passes contents to addCapturedContents, which filters them, builds items
 * and awaits saveItem for one after another. User captures and copy counts end in saveItem too.
 * The work is done in coroutines that may resume after the holder is destroyed, so several keep a
 * QPointer to it and check that before touching members again.
 */
#include "OfflinePersistanceHolder.h"

#include <limits>

#include "ClipboardLog.h"
#include "ContentFileStore.h"
#include "ItemFiles.h"
#include "store/db/ObjectBuffer.h"
#include "store/repository/Guarded.h"

#include <QLocale>

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace quillet {

namespace {
// Counted in UTF-16 units, as QString::left does, whereas the limit below is in bytes.
constexpr qsizetype kFileTextLimit = 1024;
// A stored object holds at most this many bytes; a text item is a little more than its text.
constexpr qsizetype kTextByteLimit = objectbuffer::kMaxLength - 4096;
} // namespace

// m_writer is built from the member m_monitor, because the parameter has been moved from by then.
// This relies on m_monitor being declared before m_writer in the class.
OfflinePersistanceHolder::OfflinePersistanceHolder(std::shared_ptr<CurrentUser> user,
                                                   std::shared_ptr<ClipboardRepository> repository,
                                                   std::shared_ptr<ClipboardMonitorService> monitor,
                                                   std::shared_ptr<AppConfigHolder> config, QString deviceId,
                                                   QObject *parent)
    : QObject(parent), m_user(std::move(user)), m_repository(std::move(repository)), m_monitor(std::move(monitor)),
      m_config(std::move(config)), m_writer(m_monitor), m_deviceId(std::move(deviceId)) {
    // A copied file over the limit would be refused anyway; it is not even copied.
    std::weak_ptr<AppConfigHolder> weakConfig = m_config;
    if (m_monitor && m_config) {
        // The monitor gets a function, not a number, so the limit is looked up at each call. The
        // weak pointer keeps the monitor from holding the configuration alive; once that is gone,
        // no limit applies.
        m_monitor->setAutomaticSizeLimit([weakConfig] {
            const auto config = weakConfig.lock();
            return config ? config->config().dontCopyOver : std::numeric_limits<qint64>::max();
        });
    }
}

// The monitor is shared and may outlive the holder, so the subscription is ended here.
OfflinePersistanceHolder::~OfflinePersistanceHolder() { stopWatchingClipboard(); }

QCoro::Task<void> OfflinePersistanceHolder::startWatchingClipboard() {
    if (m_isWatching) co_return;
    // Set before the await, so a second call made while the monitor is still starting returns at
    // once and does not subscribe twice.
    m_isWatching = true;
    QPointer<OfflinePersistanceHolder> self(this);
    m_subscription = m_monitor->subscribe([self](const CapturedContents &contents) {
        // The callback only has a reference, but addCapturedContents takes its list by value: the
        // coroutine can go on after the callback has returned. The contents come from watching,
        // hence no user intent.
        if (self) self->addCapturedContents(contents, false);
    });
    std::function<void()> onChange = [self] {
        if (self) self->handleClipboardChange();
    };
    // Started only after subscribing, so contents captured during the start already find their
    // listener.
    co_await m_monitor->start(std::move(onChange));
}

void OfflinePersistanceHolder::stopWatchingClipboard() {
    if (!m_isWatching) return;
    // Cleared first; together with the check above, this makes repeated calls, such as close()
    // followed by the destructor, harmless.
    m_isWatching = false;
    m_monitor->unsubscribe(m_subscription);
    m_monitor->stop();
}

QCoro::Task<void> OfflinePersistanceHolder::handleClipboardChange() {
    // Each change starts from Initial, also one that ends in the paused error right after.
    emitState(OfflinePersistanceState::Initial{});
    if (m_config->isCopyingPaused()) {
        qCInfo(clipboardLog) << "Copying is paused!";
        const OfflinePersistanceState paused = OfflinePersistanceState::Error{Failure::copyPaused(), std::nullopt};
        emitState(paused);
        co_return;
    }
    try {
        // The result is not used: storing is left to the subscription's callback. Exceptions end
        // here because the monitor's change callback drops this task, so nobody would receive
        // them.
        co_await m_monitor->read(false);
    } catch (const std::exception &e) {
        // A failed read ends the change without a state.
        qCWarning(clipboardLog) << "Reading the clipboard failed:" << e.what();
    }
}

// Missing optional values become empty strings, and without a signed-in user the item gets no user
// id. The caller must be ready for an exception, which addCapturedContents turns into an error
// state.
ClipboardItem OfflinePersistanceHolder::buildItemFromContent(const ClipContent &content) const {
    const Opt<QString> userId = m_user ? m_user->signedInUserId() : std::nullopt;
    switch (content.type()) {
    case ClipItemType::text:
        return ClipboardItem::fromText(content.textValue().value_or(QString()), content.textCategory(), userId);
    case ClipItemType::media:
        return ClipboardItem::fromMedia(content.file().value_or(QString()), content.extension().value_or(QString()),
                                        content.mimeType().value_or(QString()), content.name(), content.size(), userId);
    case ClipItemType::file: {
        Opt<QString> text = content.textValue();
        // A file's text is only an extract: 5000 units are cut to 1024. Contents of type text are
        // not cut; addCapturedContents refuses them when they are too large.
        if (text) *text = text->left(kFileTextLimit);
        return ClipboardItem::fromFile(content.file().value_or(QString()), content.extension().value_or(QString()),
                                       content.mimeType().value_or(QString()), content.name(), content.size(), text,
                                       userId);
    }
    case ClipItemType::url:
        return ClipboardItem::fromUrl(content.urlValue().value_or(QUrl()).toString(), userId);
    }
    // Reached only for a type value that no case handles; gives an empty text item.
    return ClipboardItem::fromText(QString(), std::nullopt, userId);
}

// Both parameters are held by value because the loop suspends at every save and reads them again
// afterwards.
QCoro::Task<void> OfflinePersistanceHolder::addCapturedContents(CapturedContents contents, bool userIntent) {
    QPointer<OfflinePersistanceHolder> self(this);
    if (recordsNothing()) {
        if (!m_toldRecordsNothing) qCWarning(clipboardLog) << "The history is read-only: nothing new is recorded";
        m_toldRecordsNothing = true;
        // No item will refer to these files, so they would stay on disk without an owner.
        for (const auto &content : contents)
            if (content) contentfiles::deleteContentFile(*content);
        co_return;
    }
    for (qsizetype i = 0; i < contents.size(); ++i) {
        // Checked at the top of each pass because the save of the pass before may have outlived
        // the holder, and m_config is read below.
        if (!self) co_return;
        if (!contents[i]) continue;
        const ClipContent &content = *contents[i];
        const bool isFile = content.type() == ClipItemType::file || content.type() == ClipItemType::media;
        // A size equal to the limit passes. With a limit of 10 MB, the list text, 50 MB file, link
        // stores the text, refuses the file and never reaches the link. Contents added by the user
        // skip this check.
        if (!userIntent && isFile && content.size() > m_config->config().dontCopyOver) {
            qCInfo(clipboardLog) << "Auto copy is disabled for files over the limit.";
            // The refused content and the ones after it are not stored: none keeps a file.
            for (qsizetype rest = i; rest < contents.size(); ++rest)
                if (contents[rest]) contentfiles::deleteContentFile(*contents[rest]);
            const OfflinePersistanceState refused =
                OfflinePersistanceState::Error{Failure::autoCopyRestriction(), std::nullopt};
            emitState(refused);
            co_return;
        }
        if (content.type() == ClipItemType::text && content.textValue()) {
            // The limit is on stored bytes, so the UTF-8 length is measured: 1000 times "é" is
            // 1000 units but 2000 bytes. Unlike the copy limit, this also holds for contents added
            // by the user, and it skips only this content while the ones after it are still
            // stored.
            const qsizetype bytes = content.textValue()->toUtf8().size();
            if (bytes > kTextByteLimit) {
                qCWarning(clipboardLog) << "A copied text of" << bytes << "bytes is too large to keep";
                const Failure tooLarge(
                    tr("This text is too large to keep (%1)").arg(QLocale().formattedDataSize(bytes)),
                    QStringLiteral("textTooLarge"));
                emitState(OfflinePersistanceState::Error{tooLarge, std::nullopt});
                continue;
            }
        }
        ClipboardItem item;
        try {
            item = buildItemFromContent(content);
        } catch (const std::exception &e) {
            // A link that cannot be decoded: reported like a failed save.
            const OfflinePersistanceState failed =
                OfflinePersistanceState::Error{Failure::fromCurrentException(), std::nullopt};
            emitState(failed);
            contentfiles::deleteContentFile(content);
            continue;
        }
        if (userIntent) {
            // Every copyWith in this file is followed by setting the id again, so the copy still
            // stands for the same row.
            const qint64 id = item.id;
            item = item.copyWith({.userIntent = true});
            item.id = id;
        }
        // Awaited, so the items are stored in list order, one at a time.
        co_await saveItem(std::move(item));
    }
}

// Stamps the item with this device's id and stores it. Listeners see CreatingItem or UpdatingItem
// first, then Saved with the repository's version of the item, or Error with the version that was
// sent. `synced` and `updatedFields` do not affect the storing; they are only passed on in Saved.
QCoro::Task<void> OfflinePersistanceHolder::saveItem(ClipboardItem item, bool synced, Opt<QStringList> updatedFields) {
    QPointer<OfflinePersistanceHolder> self(this);
    ClipboardItem copy = item.copyWith({.deviceId = m_deviceId});
    copy.id = item.id;
    // Decided once, before storing, because it selects the state and the repository call and is
    // reported in Saved.
    const bool isNew = !copy.isPersisted();
    if (isNew)
        emitState(OfflinePersistanceState::CreatingItem{copy});
    else
        emitState(OfflinePersistanceState::UpdatingItem{copy});
    // Two plain awaits: see "GCC 12 and co_await" in ARCHITECTURE.md.
    Opt<Result<ClipboardItem>> stored;
    if (isNew)
        stored.emplace(co_await m_repository->create(copy));
    else
        stored.emplace(co_await m_repository->update(copy));
    // If the holder is gone, the store has already been asked, but no state is announced.
    if (!self) co_return;
    if (stored->isFailure()) {
        qCCritical(clipboardLog).noquote() << "Storing the item failed:" << stored->failure().message();
        const OfflinePersistanceState failed = OfflinePersistanceState::Error{stored->failure(), copy};
        emitState(failed);
        co_return;
    }
    const OfflinePersistanceState saved =
        OfflinePersistanceState::Saved{stored->value(), isNew, synced, std::move(updatedFields)};
    emitState(saved);
}

// The result tells only whether the writer succeeded. A failure while counting the copy is emitted
// as a state and does not change it.
QCoro::Task<bool> OfflinePersistanceHolder::copyToClipboard(ClipboardItem item, bool asFile) {
    QPointer<OfflinePersistanceHolder> self(this);
    bool copied = false;
    switch (item.type) {
    case ClipItemType::text:
        copied = co_await m_writer.copyText(item.text.value_or(QString()));
        break;
    case ClipItemType::media:
    case ClipItemType::file:
        // Without a local file there is nothing to hand over, so the writer is not called and no
        // state is emitted.
        if (!item.localPath) co_return false;
        if (asFile)
            copied = co_await m_writer.saveFileAs(*item.localPath, item.fileName);
        else
            copied = co_await m_writer.copyFile(*item.localPath, item.fileMimeType, item.fileName);
        break;
    case ClipItemType::url: {
        Opt<QUrl> uri;
        if (item.url) {
            // Stored links hold their escapes decoded; the tolerant parser encodes them again.
            const QUrl parsed(*item.url, QUrl::TolerantMode);
            // A link without a scheme, such as "example.com/a", parses as a valid relative URL. It
            // is treated like a missing link, and the writer is then called with an empty value.
            if (parsed.isValid() && !parsed.scheme().isEmpty()) uri = parsed;
        }
        copied = co_await m_writer.copyUrl(uri);
        break;
    }
    }
    // Items that were never stored have no row to count on.
    if (copied && self && item.isPersisted()) {
        // An export counts as a copy too. The count is raised on the stored row, not on the
        // caller's copy, which may be older than copies and edits made since.
        const Result<Opt<ClipboardItem>> current = co_await m_repository->get(item.id);
        if (!self) co_return copied;
        if (current.isFailure()) {
            qCCritical(clipboardLog).noquote() << "Reading the copied item failed:" << current.failure().message();
            emitState(OfflinePersistanceState::Error{current.failure(), item});
        } else if (current.value()) {
            // A row deleted in the meantime gives an empty value and is not created again. If the
            // caller's item says 2 copies and the row says 5, the row is saved with 6.
            const ClipboardItem &stored = *current.value();
            ClipboardItem counted =
                stored.copyWith({.copiedCount = stored.copiedCount + 1, .lastCopied = DateTime::now()});
            counted.id = stored.id;
            const QStringList fields{QStringLiteral("copiedCount")};
            // Deliberately not awaited: the task runs on by itself with its own copies of the
            // arguments, and the caller gets its answer without waiting for the store.
            saveItem(std::move(counted), false, fields);
        }
    }
    co_return copied;
}

QCoro::Task<void> OfflinePersistanceHolder::captureFromClipboard() {
    // A failed read is passed on: the user asked for this capture and must not be told it worked.
    const Opt<CapturedContents> contents = co_await m_monitor->read(true);
    // An empty read stores nothing and raises no error. User intent lifts the copy limit and marks
    // the items.
    if (contents) co_await addCapturedContents(*contents, true);
}

// An unknown id and a failed read both give an empty result; only the log tells them apart.
QCoro::Task<Opt<ClipboardItem>> OfflinePersistanceHolder::getItemById(qint64 id) {
    const Result<Opt<ClipboardItem>> found = co_await m_repository->get(id);
    if (found.isFailure()) {
        qCCritical(clipboardLog).noquote() << "Reading item" << id << "failed:" << found.failure().message();
        co_return std::nullopt;
    }
    co_return found.value();
}

QCoro::Task<bool> OfflinePersistanceHolder::deleteIfNeverSynced(ClipboardItem item) {
    // True means that nothing failed, not that a row was deleted: a synced item is left in place
    // and no state is emitted.
    if (item.lastSynced) co_return true;
    QPointer<OfflinePersistanceHolder> self(this);
    emitState(OfflinePersistanceState::DeletingItem{item});
    const Result<bool> removed = co_await m_repository->remove(item);
    if (!self) co_return !removed.isFailure();
    if (removed.isFailure()) {
        // The row is still stored, so its file stays too.
        qCCritical(clipboardLog).noquote() << "Deleting the item failed:" << removed.failure().message();
        emitState(OfflinePersistanceState::Error{removed.failure(), item});
        co_return false;
    }
    // Deleted only after the row is gone, so a stored row is not left pointing at a file that was
    // removed here.
    deleteLocalFile(item);
    emitState(OfflinePersistanceState::DeletedItem{item});
    co_return true;
}

QCoro::Task<void> OfflinePersistanceHolder::decryptAll() {
    QPointer<OfflinePersistanceHolder> self(this);
    emitState(OfflinePersistanceState::Decrypting{});
    // The timer lives in the coroutine's frame, so it stays alive across the await.
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(m_decryptDelay);
    co_await wait;
    if (!self) co_return;
    const Result<int> decrypted = co_await m_repository->decryptAll();
    if (!self) co_return;
    // Stays 0 when the store as a whole fails, so a Decrypted state with 0 can follow an Error
    // state.
    int failed = 0;
    if (decrypted.isFailure()) {
        qCCritical(clipboardLog).noquote()
            << "The stored texts could not be decrypted:" << decrypted.failure().message();
        emitState(OfflinePersistanceState::Error{decrypted.failure(), std::nullopt});
    } else if ((failed = decrypted.value()) > 0) {
        qCWarning(clipboardLog).noquote()
            << QStringLiteral("%1 of the stored texts could not be decrypted and stay encrypted").arg(failed);
    } else {
        qCInfo(clipboardLog) << "The stored texts are decrypted";
    }
    // Sent after each of the three outcomes, so a listener that saw Decrypting also sees it end.
    emitState(OfflinePersistanceState::Decrypted{failed});
}

} // namespace quillet
