#pragma once

#include "../ClipboardItem.h"
#include "StateUnion.h"

namespace quillet {

#define QUILLET_ITEM_FIELD(X) X(ClipboardItem, item, {})

namespace OfflinePersistanceStates {
QUILLET_STATE_VARIANT(OfflinePersistanceState, initial, Initial, QUILLET_NO_FIELDS)
QUILLET_STATE_VARIANT(OfflinePersistanceState, creatingItem, CreatingItem, QUILLET_ITEM_FIELD)
QUILLET_STATE_VARIANT(OfflinePersistanceState, updatingItem, UpdatingItem, QUILLET_ITEM_FIELD)
QUILLET_STATE_VARIANT(OfflinePersistanceState, deletingItem, DeletingItem, QUILLET_ITEM_FIELD)
QUILLET_STATE_VARIANT(OfflinePersistanceState, deletedItem, DeletedItem, QUILLET_ITEM_FIELD)
#define QUILLET_FIELDS(X)                                                                                              \
    X(ClipboardItem, item, {}) X(bool, created, false) X(bool, synced, false) X(Opt<QStringList>, updatedFields, {})
QUILLET_STATE_VARIANT(OfflinePersistanceState, saved, Saved, QUILLET_FIELDS)
#undef QUILLET_FIELDS
QUILLET_STATE_VARIANT(OfflinePersistanceState, decrypting, Decrypting, QUILLET_NO_FIELDS)
QUILLET_STATE_VARIANT(OfflinePersistanceState, decrypted, Decrypted, QUILLET_NO_FIELDS)
#define QUILLET_FIELDS(X) X(Failure, failure, {}) X(Opt<ClipboardItem>, item, {})
QUILLET_STATE_VARIANT(OfflinePersistanceState, error, Error, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace OfflinePersistanceStates

// The local storing of captured and edited items.
struct OfflinePersistanceState
    : StateUnion<OfflinePersistanceStates::Initial, OfflinePersistanceStates::CreatingItem,
                 OfflinePersistanceStates::UpdatingItem, OfflinePersistanceStates::DeletingItem,
                 OfflinePersistanceStates::DeletedItem, OfflinePersistanceStates::Saved,
                 OfflinePersistanceStates::Decrypting, OfflinePersistanceStates::Decrypted,
                 OfflinePersistanceStates::Error> {
    using StateUnion::StateUnion;
    using Initial = OfflinePersistanceStates::Initial;
    using CreatingItem = OfflinePersistanceStates::CreatingItem;
    using UpdatingItem = OfflinePersistanceStates::UpdatingItem;
    using DeletingItem = OfflinePersistanceStates::DeletingItem;
    using DeletedItem = OfflinePersistanceStates::DeletedItem;
    using Saved = OfflinePersistanceStates::Saved;
    using Decrypting = OfflinePersistanceStates::Decrypting;
    using Decrypted = OfflinePersistanceStates::Decrypted;
    using Error = OfflinePersistanceStates::Error;
};

namespace CloudPersistanceStates {
QUILLET_STATE_VARIANT(CloudPersistanceState, initial, Initial, QUILLET_NO_FIELDS)
QUILLET_STATE_VARIANT(CloudPersistanceState, creatingItem, CreatingItem, QUILLET_ITEM_FIELD)
QUILLET_STATE_VARIANT(CloudPersistanceState, updatingItem, UpdatingItem, QUILLET_ITEM_FIELD)
QUILLET_STATE_VARIANT(CloudPersistanceState, deletingItem, DeletingItem, QUILLET_ITEM_FIELD)
QUILLET_STATE_VARIANT(CloudPersistanceState, deletedItem, DeletedItem, QUILLET_ITEM_FIELD)
QUILLET_STATE_VARIANT(CloudPersistanceState, uploadingFile, UploadingFile, QUILLET_ITEM_FIELD)
QUILLET_STATE_VARIANT(CloudPersistanceState, downloadingFile, DownloadingFile, QUILLET_ITEM_FIELD)
#define QUILLET_FIELDS(X) X(ClipboardItem, item, {}) X(bool, created, false)
QUILLET_STATE_VARIANT(CloudPersistanceState, saved, Saved, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(Failure, failure, {}) X(Opt<ClipboardItem>, item, {})
QUILLET_STATE_VARIANT(CloudPersistanceState, error, Error, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace CloudPersistanceStates

// The backend copy of single items.
struct CloudPersistanceState : StateUnion<CloudPersistanceStates::Initial, CloudPersistanceStates::CreatingItem,
                                          CloudPersistanceStates::UpdatingItem, CloudPersistanceStates::DeletingItem,
                                          CloudPersistanceStates::DeletedItem, CloudPersistanceStates::UploadingFile,
                                          CloudPersistanceStates::DownloadingFile, CloudPersistanceStates::Saved,
                                          CloudPersistanceStates::Error> {
    using StateUnion::StateUnion;
    using Initial = CloudPersistanceStates::Initial;
    using CreatingItem = CloudPersistanceStates::CreatingItem;
    using UpdatingItem = CloudPersistanceStates::UpdatingItem;
    using DeletingItem = CloudPersistanceStates::DeletingItem;
    using DeletedItem = CloudPersistanceStates::DeletedItem;
    using UploadingFile = CloudPersistanceStates::UploadingFile;
    using DownloadingFile = CloudPersistanceStates::DownloadingFile;
    using Saved = CloudPersistanceStates::Saved;
    using Error = CloudPersistanceStates::Error;
};

#undef QUILLET_ITEM_FIELD

} // namespace quillet
