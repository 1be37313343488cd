#include "CloudPersistanceHolder.h"

#include "clipboard/blurhash/BlurHashWorker.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/drive/DriveService.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

namespace quillet {

namespace {

Q_LOGGING_CATEGORY(cloudPersistenceLog, "quillet.cloud.persistence")

using S = CloudPersistanceState;

ClipboardItem keepingId(ClipboardItem copy, const ClipboardItem &source) {
    copy.id = source.id;
    return copy;
}

// The size the upload limit is held to: the recorded one, else the local file's.
qint64 sizeForLimit(const ClipboardItem &item) {
    if (item.fileSize) return *item.fileSize;
    return item.localPath ? QFileInfo(*item.localPath).size() : 0;
}

} // namespace

DriveTokenSource DriveTokenSource::of(std::shared_ptr<DriveSetupHolder> setup) {
    DriveTokenSource source;
    source.waitSettled = [setup]() -> QCoro::Task<void> { co_await setup->waitDriveSettled(); };
    source.validToken = [setup]() -> QCoro::Task<Opt<QString>> { co_return co_await setup->getValidAccessToken(); };
    return source;
}

CloudPersistanceHolder::CloudPersistanceHolder(std::shared_ptr<AuthHolder> auth, DriveTokenSource driveSetup,
                                               std::shared_ptr<ClipboardRepository> cloudRepository,
                                               std::shared_ptr<DriveService> drive,
                                               std::shared_ptr<AppConfigHolder> config, QString deviceId,
                                               QObject *parent)
    : QObject(parent), StateHolder<CloudPersistanceState>(S::Initial{}), m_auth(std::move(auth)),
      m_driveSetup(std::move(driveSetup)), m_cloudRepository(std::move(cloudRepository)), m_drive(std::move(drive)),
      m_config(std::move(config)), m_deviceId(std::move(deviceId)) {
    // Without a drive set-up there is never a token.
    if (!m_driveSetup.waitSettled) m_driveSetup.waitSettled = []() -> QCoro::Task<void> { co_return; };
    if (!m_driveSetup.validToken)
        m_driveSetup.validToken = []() -> QCoro::Task<Opt<QString>> { co_return std::nullopt; };
}

QCoro::Task<void> CloudPersistanceHolder::syncItem(ClipboardItem item) {
    if (m_auth->isLocalUser()) co_return;
    if (!m_config->isSyncEnabled()) {
        if (item.userIntent) emitState(S::Error{Failure::syncNotEnabled(), item});
        co_return;
    }
    const Opt<QString> userId = m_auth->signedInUserId();
    if (!userId) co_return;
    const ClipboardItem owned = item.withUserId(*userId);
    if (owned.serverId) {
        co_await updateItemInCloud(owned);
        co_return;
    }
    if (owned.type == ClipItemType::text || owned.type == ClipItemType::url) {
        co_await createItemInCloud(owned);
    } else if (m_config->isFileSyncEnabled()) {
        co_await uploadFileItem(owned);
    } else {
        emitState(S::Error{Failure::fileSyncNotEnabled(), owned});
    }
}

QCoro::Task<void> CloudPersistanceHolder::updateItemInCloud(ClipboardItem item) {
    return writeItemRow(std::move(item), false);
}

QCoro::Task<void> CloudPersistanceHolder::createItemInCloud(ClipboardItem item) {
    return writeItemRow(std::move(item), true);
}

QCoro::Task<void> CloudPersistanceHolder::writeItemRow(ClipboardItem item, bool create) {
    QPointer<CloudPersistanceHolder> self(this);
    const quint64 generation = m_generation;
    auto repository = m_cloudRepository;
    if (create)
        emitState(S::CreatingItem{item});
    else
        emitState(S::UpdatingItem{item});
    QCoro::Task<Result<ClipboardItem>> writing = create ? repository->create(item) : repository->update(item);
    const Result<ClipboardItem> written = co_await std::move(writing);
    if (!self || !isCurrent(generation)) co_return;
    if (written.isFailure()) {
        qCWarning(cloudPersistenceLog).noquote()
            << (create ? "The item's row could not be created:" : "The item's row could not be updated:")
            << written.failure().message();
        emitState(S::Error{written.failure(), item.finishTransfer(written.failure())});
        co_return;
    }
    emitState(S::Saved{written.value().finishTransfer(), create});
}

QCoro::Task<void> CloudPersistanceHolder::uploadFileItem(ClipboardItem item) {
    if (sizeForLimit(item) > 0 && !m_config->isWithinUploadLimit(sizeForLimit(item)) && !item.userIntent) {
        qCInfo(cloudPersistenceLog) << "Auto upload is disabled for files over the limit.";
        emitState(S::Error{Failure::autoUploadRestriction(), item});
        co_return;
    }
    QPointer<CloudPersistanceHolder> self(this);
    const quint64 generation = m_generation;
    ClipboardItem uploading = keepingId(item.copyWith({.uploading = true}), item);
    emitState(S::UploadingFile{uploading});
    if (!m_auth->repository().currentUserId()) {
        emitState(S::Error{Failure::notLoggedIn(), item.finishTransfer(Failure::notLoggedIn())});
        co_return;
    }
    const DriveTokenSource driveSetup = m_driveSetup;
    QCoro::Task<void> settling = driveSetup.waitSettled();
    co_await std::move(settling);
    if (!self || !isCurrent(generation)) co_return;
    QCoro::Task<bool> handing = handDriveToken(item, generation);
    const bool tokenHanded = co_await std::move(handing);
    if (!self || !tokenHanded) co_return;
    auto drive = m_drive;

    // Both run at once; the row waits for both.
    std::function<void(qint64, qint64)> progress = [self, item, generation](qint64 sent, qint64 total) {
        if (self && self->isCurrent(generation)) self->onUploadProgress(item, sent, total);
    };
    QCoro::Task<Opt<QString>> hashing = blurHashForItem(item);
    Opt<Result<ClipboardItem>> uploaded;
    Opt<Failure> thrown;
    try {
        QCoro::Task<Result<ClipboardItem>> sending = drive->uploadDriveFile(item, std::move(progress));
        uploaded = co_await std::move(sending);
    } catch (...) {
        thrown = Failure::fromCurrentException();
    }
    Opt<QString> blurHash;
    try {
        blurHash = co_await std::move(hashing);
    } catch (...) {
        qCWarning(cloudPersistenceLog) << "The blur hash of the uploaded item could not be made";
    }
    if (!self || !isCurrent(generation)) co_return;
    if (thrown) uploaded = Result<ClipboardItem>(*thrown);
    if (uploaded->isFailure()) {
        ClipboardItem failed = keepingId(item.copyWith({.imgBlurHash = blurHash}), item);
        emitState(S::Error{uploaded->failure(), failed.finishTransfer(uploaded->failure())});
        co_return;
    }
    ClipboardItem withHash = keepingId(uploaded->value().copyWith({.imgBlurHash = blurHash}), item);
    if (!withHash.driveFileId) co_return;
    co_await createItemInCloud(withHash);
}

void CloudPersistanceHolder::onUploadProgress(const ClipboardItem &item, qint64 sent, qint64 total) {
    const double progress = total > 0 ? double(sent) / double(total) : 0.0;
    emitState(S::UploadingFile{keepingId(item.copyWith({.uploading = true, .uploadProgress = progress}), item)});
}

QCoro::Task<void> CloudPersistanceHolder::downloadFile(ClipboardItem item) {
    if (m_drive->pendingDownloadOf(item)) co_return;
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
    syncItem(downloaded.value());
}

QCoro::Task<void> CloudPersistanceHolder::deleteItem(ClipboardItem item) {
    QPointer<CloudPersistanceHolder> self(this);
    const quint64 generation = m_generation;
    emitState(S::DeletingItem{item});
    auto drive = m_drive;
    drive->forgetItemTransfers(item);
    ClipboardItem current = item;
    if (item.driveFileId) {
        QCoro::Task<bool> handing = handDriveToken(item, generation);
        const bool tokenHanded = co_await std::move(handing);
        if (!self || !tokenHanded) co_return;
        try {
            QCoro::Task<void> deleting = drive->deleteDriveFile(item);
            co_await std::move(deleting);
        } catch (...) {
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
    const Result<bool> removed = co_await repository->remove(current);
    if (!self || !isCurrent(generation)) co_return;
    if (removed.isFailure()) {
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
    if (!self || !isCurrent(generation)) co_return false;
    if (!token) {
        emitState(S::Error{Failure::driveNotAvailable(), item.finishTransfer(Failure::driveNotAvailable())});
        co_return false;
    }
    m_drive->setAccessToken(token);
    co_return true;
}

void CloudPersistanceHolder::forgetItemTransfers() {
    ++m_generation;
    m_drive->forgetAllTransfers();
}

} // namespace quillet
