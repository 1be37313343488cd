/*
 * Turns typed values such as ids, dates, enum values and words into Condition objects, and sort
 * keys into property names, for callers to hand to a collection's query. Dates are compared as
 * microseconds since the epoch, enum values by name and flags as 0 or 1. Property names are plain
 * strings that the compiler does not check, so they must match the names in the binding tables of
 * StoredCollections.cpp, and a rename has to be made in both places.
 */
#pragma once

// The parts from which the data sources and the sync code build their queries.

#include "Condition.h"
#include "model/DateTime.h"
#include "model/Enums.h"

namespace quillet {

// Conditions on the item collection.
struct ItemWhere {
    static Condition collectionIdEqualTo(qint64 id) { return eq("collectionId", id); }
    // A qint64 argument cannot express a missing value, so items without a collection need a
    // condition of their own.
    static Condition collectionIdIsNull() { return Condition::isNull(QStringLiteral("collectionId")); }
    static Condition serverCollectionIdEqualTo(qint64 id) { return eq("serverCollectionId", id); }
    static Condition serverCollectionIdIsNotNull() { return Condition::notNull(QStringLiteral("serverCollectionId")); }
    static Condition serverIdEqualTo(qint64 id) { return eq("serverId", id); }
    // SqlValue has no bool alternative, so the flag is compared as the integer 1 or 0.
    static Condition encryptedEqualTo(bool flag) { return eq("encrypted", qint64(flag ? 1 : 0)); }
    static Condition deletedAtIsNull() { return Condition::isNull(QStringLiteral("deletedAt")); }
    static Condition createdBetween(const DateTime &from, const DateTime &to) {
        return Condition::between(QStringLiteral("created"), from.microsecondsSinceEpoch(),
                                  to.microsecondsSinceEpoch());
    }
    // The bound is included.
    static Condition createdGreaterThan(const DateTime &from) {
        return Condition::compare(Condition::Kind::GreaterOrEqual, QStringLiteral("created"),
                                  from.microsecondsSinceEpoch());
    }
    // The bound is included.
    static Condition createdLessThan(const DateTime &to) {
        return Condition::compare(Condition::Kind::LessOrEqual, QStringLiteral("created"), to.microsecondsSinceEpoch());
    }
    static Condition typeEqualTo(ClipItemType type) { return eq("type", enumName(type)); }
    static Condition textCategoryEqualTo(TextCategory category) { return eq("textCategory", enumName(category)); }
    static Condition titleContains(const QString &word) { return Condition::contains(QStringLiteral("title"), word); }
    static Condition descriptionContains(const QString &word) {
        return Condition::contains(QStringLiteral("description"), word);
    }
    static Condition urlContains(const QString &word) { return Condition::contains(QStringLiteral("url"), word); }
    static Condition textContains(const QString &word) { return Condition::contains(QStringLiteral("text"), word); }
    static Condition fileMimeTypeContains(const QString &word) {
        return Condition::contains(QStringLiteral("fileMimeType"), word);
    }

private:
    static Condition eq(const char *property, SqlValue v) {
        return Condition::compare(Condition::Kind::Equal, QString::fromLatin1(property), std::move(v));
    }
};

// Conditions on the collection collection.
struct CollectionWhere {
    // ItemWhere has a serverId condition too, but there the property is the item's own; this one
    // belongs in a query on collections.
    static Condition clipCollectionServerIdEqualTo(qint64 id) {
        return Condition::compare(Condition::Kind::Equal, QStringLiteral("serverId"), id);
    }
    static Condition clipCollectionServerIdIsNotNull() { return Condition::notNull(QStringLiteral("serverId")); }
};

// The stored property an item sort key orders by.
inline QString sortProperty(ClipboardSortKey key) {
    switch (key) {
    case ClipboardSortKey::modified:
        return QStringLiteral("modified");
    case ClipboardSortKey::created:
        return QStringLiteral("created");
    case ClipboardSortKey::copyCount:
        return QStringLiteral("copiedCount");
    case ClipboardSortKey::lastCopied:
        return QStringLiteral("lastCopied");
    }
    // Reached only for a value that no case names. A new key needs a case here and in sortValue of
    // ClipboardItemLocalDataSource.cpp, because paging compares that value with the property named
    // here.
    return QStringLiteral("modified");
}

} // namespace quillet
