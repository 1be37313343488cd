/*
 * Describes how four entity types are stored: for each, a binding table ties property names to C++
 * members, and a schema combines the collection's name and id with the properties derived from
 * that table. Tables and schemas are function-local statics, built on first use and then shared by
 * reference for the rest of the run. Three tables are written out by hand, while the one for
 * AppConfig is generated from the settings list. A schema's first use builds its table, so a table
 * must not ask for its own schema.
 */
#include "StoredCollections.h"

#include <algorithm>

namespace quillet {

using namespace binding;

// ---- ClipboardItem --------------------------------------------------------------------------

const std::vector<PropertyBinding<ClipboardItem>> &StoredCollection<ClipboardItem>::bindings() {
    using I = ClipboardItem;
    // Rows are kept in name order, the order that the AppConfig table below gets by sorting,
    // because a property's position serves as its id. A new property goes to its place by name,
    // not to the end: "text" stands before "textCategory", and "title" follows both. The extra
    // argument of copiedCount, os and type is the value for a record that lacks the property.
    static const std::vector<PropertyBinding<I>> table = {
        optLong("collectionId", &I::collectionId),
        reqLong("copiedCount", &I::copiedCount, 0),
        reqDate("created", &I::created),
        optDate("deletedAt", &I::deletedAt),
        optString("description", &I::description),
        optString("deviceId", &I::deviceId),
        optString("driveFileId", &I::driveFileId),
        boolean("encrypted", &I::encrypted),
        optString("fileExtension", &I::fileExtension),
        optString("fileMimeType", &I::fileMimeType),
        optString("fileName", &I::fileName),
        optLong("fileSize", &I::fileSize),
        optString("imgBlurHash", &I::imgBlurHash),
        isPersisted<I>(),
        optDate("lastCopied", &I::lastCopied),
        optDate("lastSynced", &I::lastSynced),
        boolean("localOnly", &I::localOnly),
        optString("localPath", &I::localPath),
        reqDate("modified", &I::modified),
        reqEnum("os", &I::os, PlatformOS::android),
        optLong("serverCollectionId", &I::serverCollectionId),
        optLong("serverId", &I::serverId),
        optString("sourceApp", &I::sourceApp),
        optString("sourceUrl", &I::sourceUrl),
        optString("text", &I::text),
        optEnum("textCategory", &I::textCategory),
        optString("title", &I::title),
        reqEnum("type", &I::type, ClipItemType::text),
        optString("url", &I::url),
        reqString("userId", &I::userId),
    };
    return table;
}

const CollectionSchema &StoredCollection<ClipboardItem>::schema() {
    // The properties come from the binding table, so the two cannot drift apart; the names in the
    // lists below are repeated by hand and must match it. The entries marked true are the four
    // properties that sortProperty can return, so a new sort key concerns that list too. The last
    // list holds the texts in which the item list looks for search words: a property added there
    // is searched as well.
    static const CollectionSchema schema{
        QStringLiteral("ClipboardItem"),
        7228975801377184843,
        propertiesOf(bindings()),
        {
            {QStringLiteral("collectionId"), -7489395134515229581, QStringLiteral("collectionId")},
            {QStringLiteral("serverCollectionId"), -546079356141212449, QStringLiteral("serverCollectionId")},
            {QStringLiteral("textCategory"), -1046666033776057913, QStringLiteral("textCategory")},
            {QStringLiteral("encrypted"), -5171473955020626441, QStringLiteral("encrypted")},
            {QStringLiteral("deletedAt"), -8969437169173379604, QStringLiteral("deletedAt")},
            {QStringLiteral("type"), 5117122708147080838, QStringLiteral("type")},
            {QStringLiteral("serverId"), -7950187970872907662, QStringLiteral("serverId")},
        },
        {
            {QStringLiteral("collectionId")},
            {QStringLiteral("serverCollectionId")},
            {QStringLiteral("serverId")},
            {QStringLiteral("encrypted")},
            {QStringLiteral("deletedAt")},
            {QStringLiteral("type")},
            {QStringLiteral("textCategory")},
            {QStringLiteral("created"), true},
            {QStringLiteral("modified"), true},
            {QStringLiteral("lastCopied"), true},
            {QStringLiteral("copiedCount"), true},
        },
        QStringLiteral("deletedAt"),
        {QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("url"), QStringLiteral("text"),
         QStringLiteral("fileMimeType")},
    };
    return schema;
}

// ---- ClipCollection -------------------------------------------------------------------------

const std::vector<PropertyBinding<ClipCollection>> &StoredCollection<ClipCollection>::bindings() {
    using C = ClipCollection;
    // Kept in name order like the item table, so "description" comes before "descriptionWords" and
    // "title" before "titleWords".
    static const std::vector<PropertyBinding<C>> table = {
        reqDate("created", &C::created),
        optDate("deletedAt", &C::deletedAt),
        optString("description", &C::description),
        words("descriptionWords", &C::descriptionWords),
        optString("deviceId", &C::deviceId),
        reqString("emoji", &C::emoji),
        isPersisted<C>(),
        optDate("lastSynced", &C::lastSynced),
        reqDate("modified", &C::modified),
        optLong("serverId", &C::serverId),
        reqString("title", &C::title),
        words("titleWords", &C::titleWords),
        reqString("userId", &C::userId),
    };
    return table;
}

const CollectionSchema &StoredCollection<ClipCollection>::schema() {
    // The entry "collection-server-id" is the one whose name differs from its property; conditions
    // use the property name, serverId. The entry marked true, created, is the property by which
    // getCollections sorts. No search texts are given, unlike in the item schema.
    static const CollectionSchema schema{
        QStringLiteral("ClipCollection"),
        442837445801629852,
        propertiesOf(bindings()),
        {
            {QStringLiteral("titleWords"), 80481505061976672, QStringLiteral("titleWords")},
            {QStringLiteral("descriptionWords"), 4013375675557855679, QStringLiteral("descriptionWords")},
            {QStringLiteral("collection-server-id"), 5681499332743652391, QStringLiteral("serverId")},
        },
        {
            {QStringLiteral("serverId")},
            {QStringLiteral("created"), true},
        },
    };
    return schema;
}

// ---- AppConfig ------------------------------------------------------------------------------
// Made from the settings table. A setting missing from an older record reads as its default,
// so an upgrade never turns a limit or the sync period into nonsense; a missing locale reads
// as empty, which shows as "en".

namespace {

using A = AppConfig;
// The overload is chosen by the exact type of the member pointer, and the last argument is the
// setting's default. Flags, numbers and enums pass it on to their binding.
PropertyBinding<A> settingBinding(const char *name, bool A::*m, bool d) { return boolean(name, m, d); }
PropertyBinding<A> settingBinding(const char *name, qint64 A::*m, qint64 d) { return reqLong(name, m, d); }
// The default is not passed on for a string, so a default text set in AppConfig has no effect on a
// record that lacks the setting.
PropertyBinding<A> settingBinding(const char *name, QString A::*m, const QString &) { return reqString(name, m); }
// The optional overloads ignore the default as well; the parameter is there so that one call form
// fits each setting type.
PropertyBinding<A> settingBinding(const char *name, Opt<QString> A::*m, const Opt<QString> &) {
    return optString(name, m);
}
PropertyBinding<A> settingBinding(const char *name, Opt<DateTime> A::*m, const Opt<DateTime> &) {
    return optDate(name, m);
}
PropertyBinding<A> settingBinding(const char *name, Opt<qint64> A::*m, const Opt<qint64> &) { return optLong(name, m); }
// Covers the enum settings, with E taken from both the member and the default, so the two must
// agree.
template <DescribedEnum E> PropertyBinding<A> settingBinding(const char *name, E A::*m, E d) {
    return reqEnum(name, m, d);
}

} // namespace

const std::vector<PropertyBinding<AppConfig>> &StoredCollection<AppConfig>::bindings() {
    static const std::vector<PropertyBinding<A>> table = [] {
        // A default-constructed AppConfig supplies the defaults. Changing an initial value there
        // therefore also changes what older records without that setting read as.
        const AppConfig d;
        // isPersisted is not one of the settings, so it is put in by hand; the sort below moves it
        // to its place.
        std::vector<PropertyBinding<A>> built{isPersisted<A>()};
        forEachSetting([&](const auto &field) {
            // This is a plain if, not if constexpr, so the call is compiled for settings that are
            // not stored too. A setting of a new type needs a settingBinding overload in either
            // case.
            if (field.isStored()) built.push_back(settingBinding(field.name, field.member, d.*field.member));
        });
        // Property ids are the positions in name order, as the stored layout has them.
        std::sort(built.begin(), built.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
        // A setting added later shifts the position, and with it the id, of each name that sorts
        // after it.
        return built;
    }();
    return table;
}

const CollectionSchema &StoredCollection<AppConfig>::schema() {
    // Both lists are empty: unlike items and collections, the configuration names no properties to
    // be looked up or sorted by.
    static const CollectionSchema schema{
        QStringLiteral("AppConfig"), -7085420701237142207, propertiesOf(bindings()), {}, {}};
    return schema;
}

// ---- SyncStatus -----------------------------------------------------------------------------

const std::vector<PropertyBinding<SyncStatus>> &StoredCollection<SyncStatus>::bindings() {
    // Written in name order, like the longer tables above.
    static const std::vector<PropertyBinding<SyncStatus>> table = {
        isPersisted<SyncStatus>(),
        optDate("lastSync", &SyncStatus::lastSync),
    };
    return table;
}

const CollectionSchema &StoredCollection<SyncStatus>::schema() {
    // The lists are empty here too, as for AppConfig.
    static const CollectionSchema schema{
        QStringLiteral("SyncStatus"), -6770449623075495653, propertiesOf(bindings()), {}, {}};
    return schema;
}

} // namespace quillet
