/*
 * Maps an entity type to its schema and binding table at compile time, so generic code can reach
 * both through StoredCollection<E>. The primary template is declared but not defined, so using an
 * entity type without a specialization fails to compile. A new stored type needs a specialization
 * here and both functions in StoredCollections.cpp.
 */
#pragma once

// The four stored collections: their schemas and binding tables.

#include "CollectionSchema.h"
#include "PropertyBinding.h"
#include "model/AppConfig.h"
#include "model/ClipCollection.h"
#include "model/ClipboardItem.h"

#include <vector>

namespace quillet {

// Each stored entity type names its schema and binding table.
template <class E> struct StoredCollection;

template <> struct StoredCollection<ClipboardItem> {
    static const CollectionSchema &schema();
    static const std::vector<PropertyBinding<ClipboardItem>> &bindings();
};
template <> struct StoredCollection<ClipCollection> {
    static const CollectionSchema &schema();
    static const std::vector<PropertyBinding<ClipCollection>> &bindings();
};
template <> struct StoredCollection<AppConfig> {
    static const CollectionSchema &schema();
    static const std::vector<PropertyBinding<AppConfig>> &bindings();
};
template <> struct StoredCollection<SyncStatus> {
    static const CollectionSchema &schema();
    static const std::vector<PropertyBinding<SyncStatus>> &bindings();
};

// Shorthands for code that works with one known type, as the item search does to get its search
// texts. They return references to statics, so the result may be kept.
inline const CollectionSchema &ClipboardItemSchema() { return StoredCollection<ClipboardItem>::schema(); }
inline const CollectionSchema &ClipCollectionSchema() { return StoredCollection<ClipCollection>::schema(); }
inline const CollectionSchema &AppConfigSchema() { return StoredCollection<AppConfig>::schema(); }
inline const CollectionSchema &SyncStatusSchema() { return StoredCollection<SyncStatus>::schema(); }

} // namespace quillet
