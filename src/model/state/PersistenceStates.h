/*
 * Defines two parallel unions that report the progress of storing an item, one for the local store
 * and one for the backend. Most variants carry the item they are about, so a listener can tell
 * which row a state concerns without keeping its own record. The local union also covers a
 * decryption run, and the backend one covers file transfers. The variant names repeat in both, and
 * the two namespaces keep them apart.
 */
#pragma once

#include "../ClipboardItem.h"
#include "StateUnion.h"

namespace quillet {

// The field list shared by the variants that carry nothing but an item. A macro ignores
// namespaces, so it serves both unions and is undefined after the second.
#define QUILLET_ITEM_FIELD(X) X(ClipboardItem, item, {})

namespace OfflinePersistanceStates {
// Saved tells a new item from an updated one by `created`, and an absent `updatedFields` is
// distinct from an empty list. The item in Error is optional, so a failure tied to no single item
// can be reported too.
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
// `failed`: the stored items whose text did not decrypt; they stay encrypted.
#define QUILLET_FIELDS(X) X(int, failed, 0)
QUILLET_STATE_VARIANT(OfflinePersistanceState, decrypted, Decrypted, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(Failure, failure, {}) X(Opt<ClipboardItem>, item, {})
QUILLET_STATE_VARIANT(OfflinePersistanceState, error, Error, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace OfflinePersistanceStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(OfflinePersistanceStates, Initial) \
    X(OfflinePersistanceStates, CreatingItem) \
    X(OfflinePersistanceStates, UpdatingItem) \
    X(OfflinePersistanceStates, DeletingItem) \
    X(OfflinePersistanceStates, DeletedItem) \
    X(OfflinePersistanceStates, Saved) \
    X(OfflinePersistanceStates, Decrypting) \
    X(OfflinePersistanceStates, Decrypted) \
    X(OfflinePersistanceStates, Error)
// clang-format on
// The local storing of captured and edited items.
struct OfflinePersistanceState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    // A new variant must be added to the list above as well as to the namespace, since the union
    // is built from that list.
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
};
#undef QUILLET_VARIANTS

namespace CloudPersistanceStates {
// Saved has neither `synced` nor `updatedFields` here, so code written for the local union's Saved
// does not fit this one unchanged.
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

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(CloudPersistanceStates, Initial) \
    X(CloudPersistanceStates, CreatingItem) \
    X(CloudPersistanceStates, UpdatingItem) \
    X(CloudPersistanceStates, DeletingItem) \
    X(CloudPersistanceStates, DeletedItem) \
    X(CloudPersistanceStates, UploadingFile) \
    X(CloudPersistanceStates, DownloadingFile) \
    X(CloudPersistanceStates, Saved) \
    X(CloudPersistanceStates, Error)
// clang-format on
// The backend copy of single items.
struct CloudPersistanceState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
};
#undef QUILLET_VARIANTS

#undef QUILLET_ITEM_FIELD

} // namespace quillet
