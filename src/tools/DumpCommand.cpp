/*
 * Prints the stored objects of the selected collections as JSON lines. The selection is checked
 * first, then the database is opened and each chosen target runs inside one shared read. Failures
 * are handled at three levels: a bad row becomes an error line, a collection that cannot be
 * scanned becomes a message on stderr, and a failed open or read ends the command. The first two
 * let the dump go on and are carried up as a false result that decides the exit code.
 */
#include "DumpCommand.h"

#include "DataFolder.h"
#include "StoredValueJson.h"
#include "ToolErrors.h"
#include "ToolOutput.h"
#include "model/AppConfig.h"
#include "store/db/ObjectDatabase.h"

#include <functional>
#include <vector>

namespace quillet::storetool {

namespace {

const QString kMaskedSecret = QStringLiteral("<set>");

struct DumpOptions {
    bool showSecrets = false;
};

// Stored properties holding a secret (the settings the settings table marks secret): printed
// as "<set>" unless asked for.
bool isSecret(const QString &collection, const QString &property) {
    if (collection != QLatin1String("AppConfig")) return false;
    bool secret = false;
    // The visit covers the whole settings table without an early exit, so the match is kept in a
    // flag.
    forEachSetting([&](const auto &field) {
        if (field.kind == SettingKind::secret && property == QLatin1String(field.name)) secret = true;
    });
    return secret;
}

// Error carries its message as a QString; the text of other exceptions is taken as UTF-8.
QString messageOf(const std::exception &e) {
    if (const auto *error = dynamic_cast<const Error *>(&e)) return error->message();
    return QString::fromUtf8(e.what());
}

// One object as its JSON line; throws when a property cannot be read.
template <class E>
JsonObject objectJson(const Collection<E> &collection, const CollectionSchema &schema, qint64 id, QByteArrayView buffer,
                      const DumpOptions &options) {
    JsonObject line{{QStringLiteral("collection"), schema.name}, {QStringLiteral("id"), id}};
    // The position in the schema's list serves as the property id, so names and values pair up by
    // that index.
    for (int propertyId = 0; propertyId < schema.properties.size(); ++propertyId) {
        const PropertyDef &property = schema.properties[propertyId];
        const PropValue value = collection.deserializeProp(buffer, propertyId);
        // A secret is masked when it holds text, even an empty one. A null secret falls through
        // and prints as null, so the dump still shows whether one is stored.
        if (!options.showSecrets && isSecret(schema.name, property.name) && std::holds_alternative<QString>(value))
            line.insert(property.name, kMaskedSecret);
        else
            line.insert(property.name, storedValueJson(value, property.type));
    }
    return line;
}

JsonObject errorJson(const CollectionSchema &schema, qint64 id, const QString &message) {
    return JsonObject{
        {QStringLiteral("collection"), schema.name}, {QStringLiteral("id"), id}, {QStringLiteral("error"), message}};
}

// Prints every object of the collection in id order; false when something could not be read.
template <class E> bool dumpCollection(ObjectDatabase &db, const DumpOptions &options) {
    Collection<E> &collection = db.collection<E>();
    const CollectionSchema &schema = collection.store().schema();
    bool allRead = true;
    try {
        collection.store().select(CollectionStore::Selection{}, [&](qint64 id, QByteArrayView buffer) {
            try {
                // The line is built completely before it is printed, so a property that throws
                // halfway leaves no partial output, just the error line below.
                printLine(objectJson(collection, schema, id, buffer, options).toJson());
            } catch (const std::exception &e) {
                printLine(errorJson(schema, id, messageOf(e)).toJson());
                allRead = false;
            }
        });
    } catch (const std::exception &e) {
        // Reached when the scan itself fails, for instance between rows; lines already printed
        // stay printed.
        printError(QStringLiteral("Cannot read the %1 collection: %2").arg(schema.name, messageOf(e)));
        allRead = false;
    }
    return allRead;
}

struct DumpTarget {
    QString selector;
    std::function<bool(ObjectDatabase &, const DumpOptions &)> dump;
};

// The order here is the order of the output when everything is dumped, and of the names in the
// help text.
const std::vector<DumpTarget> &targets() {
    static const std::vector<DumpTarget> table = {
        {QStringLiteral("items"), dumpCollection<ClipboardItem>},
        {QStringLiteral("collections"), dumpCollection<ClipCollection>},
        {QStringLiteral("settings"), dumpCollection<AppConfig>},
        {QStringLiteral("sync-status"), dumpCollection<SyncStatus>},
    };
    return table;
}

// Has no row in the table: selectedTargets matches it against every target and dumpSelectors adds
// it at the end.
const QString kAll = QStringLiteral("all");

QList<const DumpTarget *> selectedTargets(const QStringList &arguments) {
    if (arguments.size() > 1)
        throw UsageError(
            QStringLiteral("dump takes at most one of %1").arg(dumpSelectors().join(QStringLiteral(", "))));
    const QString selector = arguments.isEmpty() ? kAll : arguments.first();
    QList<const DumpTarget *> selected;
    for (const DumpTarget &t : targets())
        if (selector == kAll || selector == t.selector) selected << &t;
    // Empty means that the selector matched no target, since "all" matches each of them.
    if (selected.isEmpty())
        throw UsageError(QStringLiteral("Unknown dump selection \"%1\"; choose one of %2")
                             .arg(selector, dumpSelectors().join(QStringLiteral(", "))));
    return selected;
}

} // namespace

QStringList dumpSelectors() {
    QStringList selectors;
    for (const DumpTarget &t : targets()) selectors << t.selector;
    return selectors << kAll;
}

int runDump(const ToolRequest &request) {
    // Stays outside the try blocks so that a UsageError reaches run(), before a database is
    // opened.
    const QList<const DumpTarget *> selected = selectedTargets(request.arguments);
    const DumpOptions options{request.showSecrets};

    std::unique_ptr<ObjectDatabase> db;
    try {
        DatabaseOptions readOnly;
        readOnly.readOnly = true;
        db = ObjectDatabase::open(allSchemas(), dataFolderForReading(request.dataDir), kDatabaseInstanceName, readOnly);
    } catch (const std::exception &e) {
        printError(messageOf(e));
        return exitWith(ExitCode::DatabaseUnavailable);
    }

    // One read transaction: every line comes from the same state of the database.
    try {
        const bool allRead = db->read([&] {
            bool ok = true;
            // The dump call stands before && on purpose: with ok first, one unreadable collection
            // would keep the later ones from being dumped.
            for (const DumpTarget *target : selected) ok = target->dump(*db, options) && ok;
            return ok;
        });
        return exitWith(allRead ? ExitCode::Ok : ExitCode::RowsUnreadable);
    } catch (const std::exception &e) {
        printError(messageOf(e));
        return exitWith(ExitCode::DatabaseUnavailable);
    }
}

} // namespace quillet::storetool
